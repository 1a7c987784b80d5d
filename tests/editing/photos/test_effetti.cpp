// A photo layer dressed from its slot: frame (none, fillet, ".png", ".psd", shaped) x mask x
// shadow x rotation on a small photo, with the installed frames and masks.
#include <gtest/gtest.h>

#include <QFile>

#include "album/StringaDatiLivello.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/Effetti.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "tests/editing/photos/AmbienteFoto.h"

namespace q4::prova {
namespace {

const QColor Blu(40, 120, 200);

enum class Atteso { Foto, Bianco, Trasparente, Cornice, Ombra };

struct Sonda {
  int x, y;
  Atteso atteso;
};

struct Vestito {
  const char* nome;
  int w, h;  // the source photo; the slot's box is its size
  const char* cornice;
  const char* maschera;
  int ombra;
  float rotazione;
  int larghezza, altezza;  // the layer afterwards
  std::vector<Sonda> sonde;
};

bool Rispetta(QColor c, Atteso a) {
  switch (a) {
    case Atteso::Foto:
      return Simile(c, Blu, 14);
    case Atteso::Bianco:
      return c.alpha() > 230 && c.red() > 230 && c.green() > 230 && c.blue() > 220;
    case Atteso::Trasparente:
      return c.alpha() < 40;
    case Atteso::Cornice:
      return c.alpha() > 200 && !Simile(c, Blu, 40);
    case Atteso::Ombra:
      return c.alpha() > 40 && c.red() < 110 && c.green() < 110 && c.blue() < 110;
  }
  return false;
}

class Effetti : public AmbienteFoto, public ::testing::WithParamInterface<Vestito> {};

TEST_P(Effetti, IlLivelloPrendeIlSuoAspettoDalloSlot) {
  const Vestito& v = GetParam();
  ASSERT_EQ(Piazza(QStringLiteral("foto.jpg"), v.w, v.h, Blu), 1);
  DatiFoto& s = Slot(1);
  s.Larghezza = static_cast<float>(v.w);
  s.Altezza = static_cast<float>(v.h);
  s.PosX = 100;
  s.PosY = 80;
  s.Cornice = QString::fromUtf8(v.cornice);
  s.Maschera = QString::fromUtf8(v.maschera);
  s.Ombra = static_cast<std::uint8_t>(v.ombra);
  s.Rotazione = v.rotazione;
  s.Trasparenza = 200;
  const QString dati = x1.LayersGetName(1);
  aggiornaLivello(pagina);

  EXPECT_EQ(x1.LayersCount(), 2);
  EXPECT_EQ(x1.LayersGetWidth(1), v.larghezza);
  EXPECT_EQ(x1.LayersGetHeight(1), v.altezza);
  for (const Sonda& p : v.sonde) {
    const QColor c = Pixel(1, p.x, p.y);
    EXPECT_TRUE(Rispetta(c, p.atteso)) << "(" << p.x << ", " << p.y << ") = " << c.red() << ","
                                       << c.green() << "," << c.blue() << " alpha " << c.alpha();
  }
  // The record holds the place: a rebuild puts the layer there whatever the effects.
  if (v.rotazione == 0) {
    EXPECT_EQ(x1.LayersGetPosX(1), 100);
    EXPECT_EQ(x1.LayersGetPosY(1), 80);
  }
  // A frame makes the photo opaque again; the layer shows the slot's opacity.
  EXPECT_EQ(s.Trasparenza, *v.cornice ? 255 : 200);
  EXPECT_EQ(x1.LayersGetTransparency(1), s.Trasparenza);
  if (v.rotazione == 0) {
    EXPECT_EQ(x1.LayersGetName(1), dati);  // the frame keeps the layer's data string
  } else {
    EXPECT_EQ(CampiDaStringa(x1.LayersGetName(1))[CampoParamRitaglio], s.ParamRitaglio);
  }
}

using A = Atteso;
const Vestito kVestiti[] = {
    {"nulla", 300, 200, "", "", 0, 0, 300, 200, {{1, 1, A::Foto}, {150, 100, A::Foto}}},
    // Fillet 3 on 300 x 200: 314 x 214 composed, the photo at 6, 6, back to 300 wide.
    {"filetto_O",
     300,
     200,
     "filetti\\03",
     "",
     0,
     0,
     300,
     204,
     {{1, 1, A::Bianco}, {150, 100, A::Foto}, {298, 202, A::Bianco}}},
    // On a portrait photo the fillet is a little wider: 203.
    {"filetto_V",
     200,
     300,
     "filetti\\3",
     "",
     0,
     0,
     203,
     298,
     {{1, 1, A::Bianco}, {100, 150, A::Foto}}},
    {"filetto_7_come_3", 300, 200, "filetti\\07", "", 0, 0, 300, 204, {{1, 1, A::Bianco}}},
    {"legno_png",
     300,
     200,
     "legno\\01",
     "",
     0,
     0,
     300,
     200,
     {{3, 3, A::Cornice}, {150, 100, A::Foto}, {296, 196, A::Cornice}}},
    {"classica_psd",
     300,
     200,
     "classiche\\01",
     "",
     0,
     0,
     300,
     200,
     {{2, 2, A::Cornice}, {150, 100, A::Foto}}},
    {"francobollo",
     300,
     200,
     "sagomate\\01",
     "",
     0,
     0,
     300,
     200,
     {{5, 0, A::Trasparente}, {6, 50, A::Bianco}, {150, 100, A::Foto}}},
    {"ovale",
     300,
     200,
     "",
     "classiche\\1",
     0,
     0,
     300,
     200,
     {{1, 1, A::Trasparente}, {150, 100, A::Foto}}},
    // An overlay frame is merged onto the masked photo: the band covers the masked corner.
    {"ovale_legno",
     300,
     200,
     "legno\\01",
     "classiche\\1",
     0,
     0,
     300,
     200,
     {{3, 3, A::Cornice}, {150, 100, A::Foto}, {20, 20, A::Trasparente}}},
    // A fillet reloads the photo: the mask is gone.
    {"ovale_filetto", 300, 200, "filetti\\03", "classiche\\1", 0, 0, 300, 204, {{1, 1, A::Bianco}}},
    // The photo with its shadow keeps the slot's width: the shadow along the right and bottom
    // edges, the corner it leaves clear.
    {"ombra",
     300,
     200,
     "",
     "",
     1,
     0,
     300,
     204,
     {{150, 100, A::Foto}, {294, 190, A::Ombra}, {150, 198, A::Ombra}, {299, 2, A::Trasparente}}},
    {"cuore_quadrata",
     200,
     200,
     "",
     "fantasia\\1",
     0,
     0,
     200,
     200,
     {{1, 1, A::Trasparente}, {100, 100, A::Foto}}},
    // Turned by 90 degrees: the turned picture back to the stored width.
    {"ruotata", 300, 200, "", "", 0, 90, 300, 450, {{150, 225, A::Foto}}},
};

INSTANTIATE_TEST_SUITE_P(Tabella, Effetti, ::testing::ValuesIn(kVestiti),
                         [](const auto& info) { return std::string(info.param.nome); });

class Effetti1 : public AmbienteFoto {};

TEST_F(Effetti1, UnaFotoQuadrataPrendeMaschereECorniciOrizzontali) {
  ASSERT_EQ(Piazza(QStringLiteral("q.jpg"), 200, 200), 1);
  ASSERT_EQ(Slot(1).Orientamento, QStringLiteral("Q"));
  Slot(1).Maschera = QStringLiteral("fantasia\\2");
  aggiornaLivello(pagina);
  EXPECT_EQ(fondazione().SottocartellaCornice, QStringLiteral("/Orizzontali"));
  // The squares of the masks strip are the very masks a square photo takes.
  const QString radice = foto().PercorsoMaschere + QStringLiteral("pagine/");
  for (const char* m : {"classiche/01.jpg", "fantasia/02.jpg", "fantasia/03.jpg"}) {
    QFile o(radice + QStringLiteral("Orizzontali/") + QLatin1String(m));
    QFile q(radice + QStringLiteral("quadrate/") + QLatin1String(m));
    ASSERT_TRUE(o.open(QIODevice::ReadOnly) && q.open(QIODevice::ReadOnly)) << m;
    EXPECT_EQ(o.readAll(), q.readAll()) << m;
  }
}

TEST_F(Effetti1, LaRotazioneScriveIlRapportoDopoLaBarra) {
  ASSERT_EQ(Piazza(QStringLiteral("r.jpg"), 300, 200), 1);
  Slot(1).Larghezza = 300;
  Slot(1).ParamRitaglio = QStringLiteral("ritaglio|");
  Slot(1).Rotazione = 90;
  aggiornaLivello(pagina);
  EXPECT_EQ(Slot(1).ParamRitaglio, QStringLiteral("ritaglio|0,666666666666667"));
  EXPECT_EQ(Slot(1).Larghezza, 300);
  EXPECT_EQ(Slot(1).Altezza, 450);
}

TEST_F(Effetti1, ControllaPngPsd) {
  ASSERT_EQ(Piazza(QStringLiteral("a.jpg")), 1);
  Slot(1).NomeFotoOrigine = QStringLiteral("\\LOGO.PNG");
  EXPECT_TRUE(controllaPNG_PSB(QStringLiteral("la CORNICE"), QStringLiteral("silent")));
  EXPECT_TRUE(messaggi.empty());
  EXPECT_FALSE(controllaPNG_PSB(QStringLiteral("la CORNICE"), QStringLiteral("altro")));
  EXPECT_TRUE(controllaPNG_PSB(QStringLiteral("la CORNICE"), QString()));
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0], QStringLiteral("NON puoi applicare la CORNICE a questa immagine!"));
  Slot(1).NomeFotoOrigine = QStringLiteral("\\disegno.psd.jpg");  // anywhere in the name
  EXPECT_TRUE(controllaPNG_PSB(QStringLiteral("la MASCHERA"), QStringLiteral("silent")));
  Slot(1).NomeFotoOrigine = QStringLiteral("\\foto.jpg");
  EXPECT_FALSE(controllaPNG_PSB(QStringLiteral("la MASCHERA"), QString()));
  EXPECT_EQ(messaggi.size(), 1u);
}

}  // namespace
}  // namespace q4::prova
