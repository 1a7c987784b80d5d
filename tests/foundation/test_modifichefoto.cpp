// The stored edits of a photo slot applied to a picture: grey, mirrors, colour coefficients,
// brightness/contrast/saturation, in the one order every caller relies on.
#include <gtest/gtest.h>
#include <QImage>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/foundation/FixtureRoutine.h"

namespace q4 {
namespace {

using imaging::ImageCanvas;

// A 2 x 2 picture of known pixels: red, green / blue, white; or one colour all over.
QImage DueXDue() { return prova::Quadranti(2, 2); }
QImage Tinta(QRgb c) {
  QImage img(3, 2, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

QImage Applica(const QImage& sorgente, const DatiFoto& foto) {
  ImageCanvas tela;
  tela.SetCurrentImage(sorgente);
  ApplicaModificheFoto(tela, foto);
  return tela.CurrentImage();
}

DatiFoto Slot(QString riflette, QString colori, QString lcs, bool grigio = false) {
  DatiFoto f;
  f.Riflette = std::move(riflette);
  f.VariazioneColori = std::move(colori);
  f.LumContrSatur = std::move(lcs);
  f.Grigio = ComeFlag(grigio);
  return f;
}

struct CasoSpecchio {
  const char* riflette;
  QRgb altoSinistra, altoDestra, bassoSinistra;
};

TEST(ApplicaModificheFoto, Specchi) {
  const QRgb R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255), W = qRgb(255, 255, 255);
  const CasoSpecchio casi[] = {
      {"", R, G, B},       // nothing stored
      {"0;0", R, G, B},    // even counts
      {"2;3", B, W, R},    // vertical only
      {"1;0", G, R, W},    // horizontal only
      {"1;1", W, B, G},    // both
      {"3", G, R, W},      // the vertical count missing counts as 0
      {"1.0;2", G, R, W},  // leading numbers
      {"x;y", R, G, B},    // no numbers: 0
  };
  for (const CasoSpecchio& c : casi) {
    SCOPED_TRACE(c.riflette);
    const QImage r = Applica(DueXDue(), Slot(QString::fromLatin1(c.riflette), {}, {}));
    EXPECT_EQ(r.pixel(0, 0), c.altoSinistra);
    EXPECT_EQ(r.pixel(1, 0), c.altoDestra);
    EXPECT_EQ(r.pixel(0, 1), c.bassoSinistra);
  }
}

TEST(ApplicaModificheFoto, Grigio) {
  // (299 x 200 + 587 x 100 + 114 x 50 + 500) / 1000 = 124.
  const QImage r = Applica(Tinta(qRgb(200, 100, 50)), Slot({}, {}, {}, true));
  EXPECT_EQ(r.pixel(1, 1), qRgb(124, 124, 124));
  EXPECT_EQ(Applica(Tinta(qRgb(200, 100, 50)), Slot({}, {}, {}, false)).pixel(1, 1),
            qRgb(200, 100, 50));
}

TEST(ApplicaModificheFoto, CoefficientiDiColore) {
  EXPECT_EQ(Applica(Tinta(qRgb(100, 100, 100)), Slot({}, u"1.5;0.5;1"_qs, {})).pixel(0, 0),
            qRgb(150, 50, 100));
  // A missing part counts as 0.
  EXPECT_EQ(Applica(Tinta(qRgb(100, 100, 100)), Slot({}, u"2;1"_qs, {})).pixel(0, 0),
            qRgb(200, 100, 0));
  // Coefficients that add up to 0 are no change (0;0;0 would black the photo out).
  EXPECT_EQ(Applica(Tinta(qRgb(100, 100, 100)), Slot({}, u"0;0;0"_qs, {})).pixel(0, 0),
            qRgb(100, 100, 100));
}

struct CasoLcs {
  const char* lcs;
  int atteso;  // the grey level 100 becomes
};

TEST(ApplicaModificheFoto, LuminositaContrastoSaturazioneQuandoUnValoreNonE0) {
  // On a grey pixel saturation changes nothing; v1 = v + 2.55 b, v2 = (v1 - 127.5) f + 127.5.
  const CasoLcs casi[] = {
      {"10;0;0", 126},    // 100 + 25.5 = 125.5, rounded 126
      {"10;-10;0", 126},  // adds up to 0, still a change: (125.5 - 127.5) x 0.9 + 127.5 = 125.7
      {"-20;20;0", 29},   // (49 - 127.5) x 1.25 + 127.5 = 29.375
      {"0;0;0", 100},     // no change
      {"0;0;50", 100},    // grey stays grey
      {"", 100},          // nothing stored
      {"500;0;0", 255},   // held to 100
  };
  for (const CasoLcs& c : casi) {
    SCOPED_TRACE(c.lcs);
    const QImage r = Applica(Tinta(qRgb(100, 100, 100)), Slot({}, {}, QString::fromLatin1(c.lcs)));
    EXPECT_EQ(qRed(r.pixel(0, 0)), c.atteso);
  }
}

TEST(ApplicaModificheFoto, LOrdineDeiPassi) {
  // Grey, then the coefficients, then brightness: (200,100,50) -> 124 grey -> (124, 62, 248)
  // -> + 51 each -> (175, 113, 255). Coefficients before grey would give a grey pixel, and
  // brightness before the coefficients (175, 88, 255).
  const QImage r = Applica(Tinta(qRgb(200, 100, 50)), Slot({}, u"1;0.5;2"_qs, u"20;0;0"_qs, true));
  EXPECT_EQ(r.pixel(0, 0), qRgb(175, 113, 255));
}

TEST(ApplicaModificheFoto, SlotCorrenteDellAlbum) {
  resetAlbum();
  StatoAlbum& a = album();
  RidimensionaPagine(8);
  a.PaginaCorrente = 3;
  a.FotoCorrente = 2;
  a.Pagine[3].Foto[2].Riflette = u"1;0"_qs;
  a.Pagine[3].Foto[2].Orientamento = u"V"_qs;

  ImageCanvas tela;
  tela.SetCurrentImage(DueXDue());
  ApplicaModificheFoto(tela);
  EXPECT_EQ(tela.CurrentImage().pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(CartellaOrientamento(), u"/Verticali"_qs);

  // A slot above 20 or a record outside the album applies nothing.
  for (auto [pagina, foto] :
       {std::pair{3, 21}, std::pair{3, 255}, std::pair{9, 2}, std::pair{0, 2}}) {
    a.PaginaCorrente = std::int16_t(pagina);
    a.FotoCorrente = std::uint8_t(foto);
    tela.SetCurrentImage(DueXDue());
    ApplicaModificheFoto(tela);
    EXPECT_EQ(tela.CurrentImage().pixel(0, 0), qRgb(255, 0, 0)) << pagina << " " << foto;
    EXPECT_EQ(CartellaOrientamento(), u"/Orizzontali"_qs);
  }
  resetAlbum();
}

TEST(CartellaOrientamento, SoloVDaVerticali) {
  resetAlbum();
  RidimensionaPagine(8);
  album().PaginaCorrente = 4;
  album().FotoCorrente = 1;
  for (const auto& [lettera, atteso] :
       {std::pair{u"V"_qs, u"/Verticali"_qs}, std::pair{u"O"_qs, u"/Orizzontali"_qs},
        std::pair{u"Q"_qs, u"/Orizzontali"_qs}, std::pair{u""_qs, u"/Orizzontali"_qs},
        std::pair{u"v"_qs, u"/Orizzontali"_qs}, std::pair{u"V "_qs, u"/Orizzontali"_qs}}) {
    album().Pagine[4].Foto[1].Orientamento = lettera;
    EXPECT_EQ(CartellaOrientamento(), atteso) << lettera.toStdString();
  }
  resetAlbum();
}

}  // namespace
}  // namespace q4
