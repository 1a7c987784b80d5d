// The cover's geometry without a window: the spine, the two layouts, the marker, the area test.
#include <gtest/gtest.h>

#include "album/DatiAlbum.h"
#include "album/GeometriaFormato.h"
#include "cover/GeometriaCopertina.h"
#include "foundation/StatoFondazione.h"

namespace q4 {
namespace {

void Formato(const char* formato, bool laser) {
  resetFondazione();
  resetAlbum();
  album().FormatoAlbum = QString::fromLatin1(formato);
  album().TipoStampante = laser ? Vero : Falso;
  ImpostaFormatoCopertina();
}

TEST(DorsoCopertina, ParentesiEPixelDaPagineCartaEFogli) {
  const struct {
    int N;
    float t;
    int p;
    float parentesi, pixel;  // landscape laser: 640 / 7016 screen pixels a print pixel
  } casi[] = {
      {4, 0.2f, 2, 23.62f, 23.62f * 640 / 7016},  // no album page: the 2 mm alone
      {28, 0.2f, 2, 51.964f, 4.7402f},
      {29, 0.2f, 2, 53.145f, 4.8479f},  // an odd count on the laser: half a sheet
      {28, 0.2f, 1, 80.308f, 7.3257f},  // photographic: one page a sheet, twice as thick
      {28, 0.4f, 2, 80.308f, 7.3257f},
      {28, 0.0f, 2, 23.62f, 23.62f * 640 / 7016},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << "N " << c.N << " t " << c.t << " p " << c.p);
    const Dorso d = CalcolaDorso(c.N, c.t, c.p, 640.0f / 7016);
    EXPECT_NEAR(d.parentesi, c.parentesi, 1e-3);
    EXPECT_NEAR(d.larghezza, c.pixel, 1e-3);
  }
}

TEST(DisposizioneCopertina, NormaleEMassimizzataPerFormato) {
  const struct {
    const char* formato;
    bool laser;
    double W, H;  // maximised window
  } casi[] = {{"orizz", true, 1366, 768},
              {"orizz", false, 1280, 1024},
              {"vert", true, 1366, 768},
              {"quad", true, 1366, 768}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.formato);
    Formato(c.formato, c.laser);
    const StatoFondazione& f = fondazione();
    const float dorso = CalcolaDorso(28, 0.2f, c.laser ? 2 : 1, f.RapportoCopertina).larghezza;
    const MisureCopertinaFinestra m = MisureCopertinaCorrenti(dorso);

    const DisposizioneCopertina n =
        DisponiCopertina(m, false, 1016, 1016, 738, QString::fromLatin1(c.formato), 259);
    EXPECT_FLOAT_EQ(n.zoom, 1);
    EXPECT_NEAR(n.modello.width(), f.CopertinaTelaioLarghezza + dorso, 1e-4);
    EXPECT_NEAR(n.tela.width(), f.CopertinaLarghezza + dorso, 1e-4);
    EXPECT_NEAR(n.tela.height(), f.CopertinaAltezza, 1e-4);

    const DisposizioneCopertina x =
        DisponiCopertina(m, true, 1016, c.W, c.H, QString::fromLatin1(c.formato), 259);
    const float z = static_cast<float>(c.W / 1016) + 0.22f;
    EXPECT_FLOAT_EQ(x.zoom, z);
    EXPECT_NEAR(x.tela.width(), (f.CopertinaLarghezza + dorso) * z, 1e-3);
    EXPECT_NEAR(x.modello.height(), f.CopertinaTelaioAltezza * z, 1e-3);
    // The canvas sits in the middle of the template across, 6 % of its height above its middle
    // (the square format 6 pixels lower); the template in the window's middle less the tool
    // column, the vertical one less 30, the square 50 pixels higher.
    EXPECT_NEAR(x.tela.center().x(), x.modello.center().x(), 1e-6);
    const bool quad = std::string(c.formato) == "quad";
    EXPECT_NEAR(x.tela.center().y(),
                x.modello.center().y() + (quad ? 6 : 0) - x.modello.height() * 0.06, 1e-6);
    if (std::string(c.formato) == "vert")
      EXPECT_NEAR(x.modello.left(), (c.W - x.modello.width()) / 2 - 30, 1e-6);
    else
      EXPECT_NEAR(x.modello.left(), (c.W - x.modello.width() - 259) / 2, 1e-6);
    EXPECT_NEAR(x.modello.top(), c.H / 2 - x.modello.height() / 2 - (quad ? 50 : 0), 1e-6);
  }
}

TEST(DisposizioneCopertina, EsempioDelloSchermoDa1280) {
  Formato("orizz", true);
  const MisureCopertinaFinestra m = MisureCopertinaCorrenti(4.74f);
  EXPECT_NEAR(DisponiCopertina(m, true, 1016, 1280, 1024, "orizz", 259).zoom, 1.4798f, 1e-4);
}

TEST(MarcatoreDorso, CentratoEUnPercentoPiuLargo) {
  for (float zoom : {1.0f, 1.56f}) {
    const Marcatore m = MarcatoreDorso(640, 4.74f, zoom);
    EXPECT_NEAR(m.larghezza, 4.74 * zoom / 0.99, 1e-3);
    EXPECT_NEAR(m.sinistra + m.larghezza / 2, (640 + 4.74) * zoom / 2, 1e-3);
  }
}

TEST(FuoriCampoCopertina, SoloUnRettangoloDelTuttoFuori) {
  resetFondazione();
  fondazione().CopertinaLarghezza = 500;
  fondazione().CopertinaAltezza = 300;
  const struct {
    double x, y, w, h;
    bool fuori;
  } casi[] = {
      {-50, 10, 50, 20, false},                             // its right edge touches x = 0
      {-51, 10, 50, 20, true},                              // one pixel further left
      {10, -20, 50, 20, false},                             // its bottom edge touches y = 0
      {10, -21, 50, 20, true},   {520, 10, 50, 20, false},  // its left on the far edge of the spine
      {520.5, 10, 50, 20, true},                            //
      {10, 300, 50, 20, false},                             // its top on the bottom edge
      {10, 300.5, 50, 20, true}, {100, 100, 50, 20, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(controlloFuoriCampo(c.x, c.y, c.w, c.h, 20), c.fuori);
  }
}

}  // namespace
}  // namespace q4
