// The photo tools on a page of photos: layer order, restore, shadow, lock, delete, rotation,
// grow and shrink, each with its scope.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>

#include "album/FilePagina.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/navigators/StrisceEffetti.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/ComandiFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "tests/editing/photos/AmbienteFoto.h"

// Readable places in test failures.
static void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << ',' << p.y(); }

namespace q4::prova {
namespace {

const QColor Rosso(200, 40, 40), Verde(40, 180, 60), Blu(40, 60, 200), Giallo(220, 200, 40);

class Comandi : public AmbienteFoto {
 protected:
  void SetUp() override {
    AmbienteFoto::SetUp();
    statoCanvas().StoriaAttiva = Vero;
    CreaCartellaSoria(pagina);
  }
  // Photos A, B, C (and D) on the page shown, each at its own place.
  void TreFoto(int quante = 3) {
    const QColor colori[] = {Rosso, Verde, Blu, Giallo};
    for (int i = 0; i < quante; ++i) {
      const int k = Piazza(QStringLiteral("%1.jpg").arg(QChar(u'A' + i)), 60, 40, colori[i]);
      ASSERT_EQ(k, i + 1);
      DatiFoto& s = Slot(k);
      s.PosX = static_cast<std::int16_t>(100 + 50 * i);
      s.PosY = 80;
      s.Larghezza = 150;
      s.Altezza = 100;
      Rivesti(k);
    }
    base = statoCanvas().NumeroPasso;
  }
  // The steps recorded since the page was made.
  int Passi() const { return statoCanvas().NumeroPasso - base; }
  int base = 0;
  QString Origine(int k) { return Slot(k).NomeFotoOrigine; }
};

// ---- layer order --------------------------------------------------------------------------

TEST_F(Comandi, LOrdineMuoveSlotELivelliInsieme) {
  TreFoto();
  // Every field travels with its photo.
  Slot(1).Cornice = QStringLiteral("legno\\01");
  Slot(1).Trasparenza = 128;
  Slot(1).Bloccata = Vero;
  Slot(1).IndiceElenco = 7;
  Slot(1).ParamRitaglio = QStringLiteral("ritaglio|1,5");
  const DatiFoto a = Slot(1), b = Slot(2), c = Slot(3);
  const QString nomeA = x1.LayersGetName(1);

  LivelliFotoPrimoPiano(ff, 1);
  EXPECT_EQ(Slot(1), b);
  EXPECT_EQ(Slot(2), c);
  EXPECT_EQ(Slot(3), a);
  EXPECT_EQ(x1.LayersGetName(3), nomeA);
  EXPECT_TRUE(Simile(Pixel(3, 10, 10), Rosso));
  EXPECT_EQ(Passi(), 1);

  LivelliFotoInFonfo(ff, 2);  // C to the back: C, B, A
  EXPECT_EQ(Slot(1), c);
  EXPECT_EQ(Slot(2), b);
  EXPECT_EQ(Slot(3), a);
  EXPECT_EQ(Passi(), 2);

  // Already in front: nothing moves, the step is still recorded.
  LivelliFotoPrimoPiano(ff, 3);
  EXPECT_EQ(Slot(3), a);
  EXPECT_EQ(Passi(), 3);
}

TEST_F(Comandi, UnPostoSuEGiuSoloPerLaFotoScelta) {
  TreFoto();
  const DatiFoto a = Slot(1), b = Slot(2), c = Slot(3);
  x1.LayersCurrent(2);
  Pict_PortaSu_Click(ff);  // A, C, B
  EXPECT_EQ(Slot(2), c);
  EXPECT_EQ(Slot(3), b);
  EXPECT_EQ(album().FotoCorrente, x1.LayersCurrent());
  EXPECT_EQ(Passi(), 1);
  Pict_PortaSu_Click(ff);  // B is at the top: nothing
  EXPECT_EQ(Passi(), 1);
  x1.LayersCurrent(1);
  Pict_PortaGiu_Click(ff);  // the bottom photo: nothing
  EXPECT_EQ(Slot(1), a);
  album().AmbitoFoto = QStringLiteral("pagina");
  x1.LayersCurrent(2);
  Pict_PortaGiu_Click(ff);
  Pict_PortaSu_Click(ff);
  EXPECT_EQ(Slot(2), c);
  EXPECT_EQ(Passi(), 1);
}

// ---- restore -----------------------------------------------------------------------------

TEST_F(Comandi, IlRipristinoTornaAllaSorgenteETieneLAngolo) {
  ASSERT_EQ(Piazza(QStringLiteral("orig.jpg"), 3000, 2990, Verde), 1);
  DatiFoto& s = Slot(1);
  ASSERT_EQ(s.Orientamento, QStringLiteral("O")) << "placed: the letter of the source";
  // A crop left a portrait processed copy; the photo carries every effect and is locked.
  const QString copia = lavoro + QStringLiteral("/CopiaFoto/orig.jpg");
  QImage ritaglio(400, 600, QImage::Format_RGB32);
  ritaglio.fill(Rosso);
  ASSERT_TRUE(ritaglio.save(copia));
  ASSERT_TRUE(ritaglio.save(AnteprimaFoto(s.NomeFotoLocale)));
  s.ParamRitaglio = QStringLiteral("ritaglio|0,6");
  s.Orientamento = QStringLiteral("V");
  s.Cornice = QStringLiteral("legno\\01");
  s.Ombra = 1;
  s.Rotazione = 30;
  s.Trasparenza = 100;
  s.Grigio = Vero;
  s.Bloccata = Vero;
  s.PosX = -35;
  s.PosY = 60;
  s.Larghezza = 400;
  Rivesti(1);
  base = statoCanvas().NumeroPasso;

  Pict_ripristina_Click(ff);
  EXPECT_FALSE(QFileInfo::exists(copia));
  EXPECT_EQ(s.ParamRitaglio, QString());
  EXPECT_EQ(s.Cornice, QString());
  EXPECT_EQ(s.Ombra, 0);
  EXPECT_EQ(s.Rotazione, 0);
  EXPECT_EQ(s.Trasparenza, 255);
  EXPECT_EQ(s.Grigio, Falso);
  EXPECT_EQ(s.Bloccata, Falso);
  // The photo's own corner: its shadow grew its picture by 5 pixels up and left of it.
  EXPECT_EQ(s.PosX, 10);
  EXPECT_EQ(s.PosY, 65);
  // The letter of the new screen copy, 700 x 698: within the tolerance of a square photo, as
  // the record (and so "dati.txt") and the layer's string keep it.
  EXPECT_EQ(QImageReader(AnteprimaFoto(s.NomeFotoLocale)).size(), QSize(700, 698));
  EXPECT_EQ(s.Orientamento, QStringLiteral("Q"));
  EXPECT_EQ(CampiDaStringa(x1.LayersGetName(1))[CampoOrientamento], QStringLiteral("Q"));
  EXPECT_EQ(s.Larghezza, 180);
  EXPECT_TRUE(Simile(Pixel(1, 90, 90), Verde));
  EXPECT_EQ(x1.LayersGetPosX(1), 10);
  EXPECT_EQ(CampiDaStringa(x1.LayersGetName(1))[CampoCornice], QString());
  EXPECT_EQ(Passi(), 1);
  EXPECT_EQ(x1.LayersCurrent(), 0);
}

// A processed copy is one file per source photo: the restore deletes it only when no other
// placement of the photo (another page, the cover) shows its crop; the page draws the source.
TEST_F(Comandi, IlRipristinoTieneLaCopiaCheUnAltraPaginaMostra) {
  struct Caso {
    const char* nome;
    int record;  // the other placement
    const char* nota;
    bool resta;
  };
  const Caso casi[] = {{"pagina 3 ritagliata", 3, "ritaglio|", true},
                       {"copertina con occhi rossi", 1, "occhi rossi|1,5", true},
                       {"pagina 3 senza ritaglio", 3, "", false}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const int n = Piazza(QStringLiteral("mare.jpg"), 300, 200, Verde);
    ASSERT_GE(n, 1);
    const QString copia = lavoro + QStringLiteral("/CopiaFoto/mare.jpg");
    QImage ritaglio(100, 200, QImage::Format_RGB32);
    ritaglio.fill(Rosso);
    ASSERT_TRUE(ritaglio.save(copia));
    Slot(n).ParamRitaglio = QStringLiteral("ritaglio|");
    DatiFoto& altra = album().Pagine[size_t(k.record)].Foto[2];
    altra = Slot(n);
    altra.ParamRitaglio = QString::fromLatin1(k.nota);
    album().FotoCorrente = static_cast<std::uint8_t>(n);
    x1.LayersCurrent(n);
    Pict_ripristina_Click(ff);
    EXPECT_EQ(QFileInfo::exists(copia), k.resta);
    EXPECT_EQ(Slot(n).ParamRitaglio, QString());
    EXPECT_EQ(altra.ParamRitaglio, QString::fromLatin1(k.nota));
    EXPECT_TRUE(Simile(Pixel(n, 10, 10), Verde)) << "the restored photo shows its source";
    SvuotaSlotFoto(altra);
  }
}

TEST_F(Comandi, UnaSorgenteIlleggibileLasciaLaFotoComEra) {
  TreFoto(1);
  DatiFoto& s = Slot(1);
  s.Cornice = QStringLiteral("legno\\01");
  Rivesti(1);
  QFile anteprima(AnteprimaFoto(s.NomeFotoLocale));
  ASSERT_TRUE(anteprima.open(QIODevice::ReadOnly));
  const QByteArray copiaPrima = anteprima.readAll();
  anteprima.close();
  {
    QFile f(fondazione().PercorsoFotoOrigine + QStringLiteral("/A.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("rovinata");
  }
  const DatiFoto prima = s;
  x1.LayersCurrent(1);
  Pict_ripristina_Click(ff);
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0], QStringLiteral("impossibile leggere la foto A.jpg"));
  EXPECT_EQ(Slot(1), prima);
  ASSERT_TRUE(anteprima.open(QIODevice::ReadOnly));
  EXPECT_EQ(anteprima.readAll(), copiaPrima);
  EXPECT_EQ(x1.LayersCount(), 2);
  EXPECT_TRUE(Simile(Pixel(1, 4, 4), Pixel(1, 4, 4)));
}

TEST_F(Comandi, IlRipristinoDellaPaginaRaggiungeLeFotoBloccate) {
  TreFoto();
  for (int k = 1; k <= 3; ++k) {
    Slot(k).Cornice = QStringLiteral("legno\\01");
    Rivesti(k);
  }
  Slot(2).Bloccata = Vero;
  Rivesti(2);
  x1.LayersSetLocked(2, true);
  album().AmbitoFoto = QStringLiteral("pagina");
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  Pict_ripristina_Click(ff);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Slot(k).Cornice, QString());
    EXPECT_EQ(Slot(k).Bloccata, Falso);
    EXPECT_FALSE(x1.LayersGetLocked(k));
    EXPECT_EQ(CampiDaStringa(x1.LayersGetName(k))[CampoBloccata], QStringLiteral("False"));
  }
  EXPECT_EQ(Slot(2).NomeFotoOrigine, QStringLiteral("\\B.jpg")) << "the order kept";
  EXPECT_EQ(Passi(), 1);

  // The album scope restores nothing.
  Slot(1).Cornice = QStringLiteral("legno\\02");
  Rivesti(1);
  base = statoCanvas().NumeroPasso;
  album().AmbitoFoto = QStringLiteral("album");
  x1.LayersCurrent(1);
  album().FotoCorrente = 1;
  Pict_ripristina_Click(ff);
  EXPECT_EQ(Slot(1).Cornice, QStringLiteral("legno\\02"));
  EXPECT_EQ(Passi(), 0);
}

// ---- shadow -------------------------------------------------------------------------------

TEST_F(Comandi, LOmbraTogleCorniceEMascheraESpostaDiCinque) {
  TreFoto(1);
  Slot(1).Cornice = QStringLiteral("legno\\01");
  Slot(1).Maschera = QStringLiteral("classiche\\1");
  Rivesti(1);
  Pict_ombra_Click(ff);
  EXPECT_EQ(Slot(1).Ombra, 1);
  EXPECT_EQ(Slot(1).Cornice, QString());
  EXPECT_EQ(Slot(1).Maschera, QString());
  EXPECT_EQ(Slot(1).PosX, 95);
  EXPECT_EQ(Slot(1).PosY, 75);
  EXPECT_EQ(CampiDaStringa(x1.LayersGetName(1))[CampoOmbra], QStringLiteral("1"));
  EXPECT_EQ(x1.LayersGetWidth(1), 150) << "the photo with its shadow keeps its width";
  EXPECT_GT(x1.LayersGetHeight(1), 100) << "the shadow below it";

  Pict_ombra_OFF_Click(ff);
  EXPECT_EQ(Slot(1).Ombra, 0);
  EXPECT_EQ(Slot(1).PosX, 100);
  EXPECT_EQ(Slot(1).PosY, 80);
  EXPECT_EQ(x1.LayersGetWidth(1), 150);
  EXPECT_EQ(CampiDaStringa(x1.LayersGetName(1))[CampoOmbra], QStringLiteral("0"));
  EXPECT_EQ(Passi(), 2);

  // Nothing to take away: no step.
  Pict_ombra_OFF_Click(ff);
  EXPECT_EQ(Passi(), 2);
}

// The page's shadow reaches its locked photos too; a locked photo chosen refuses both commands
// in every scope.
TEST_F(Comandi, LOmbraDellaPaginaRaggiungeAncheLeFotoBloccate) {
  TreFoto();
  Slot(2).Bloccata = Vero;
  x1.LayersSetLocked(2, true);
  album().AmbitoFoto = QStringLiteral("pagina");
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  Pict_ombra_Click(ff);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Slot(k).Ombra, 1);
    EXPECT_EQ(Slot(k).PosX, 95 + 50 * (k - 1));
    EXPECT_EQ(CampiDaStringa(x1.LayersGetName(k))[CampoOmbra], QStringLiteral("1"));
  }
  EXPECT_EQ(Slot(2).Bloccata, Vero) << "the shadow leaves the lock as it was";
  EXPECT_EQ(Passi(), 1);

  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  Pict_ombra_OFF_Click(ff);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Slot(k).Ombra, 0);
    EXPECT_EQ(Slot(k).PosX, 100 + 50 * (k - 1));
  }
  EXPECT_EQ(Passi(), 2);

  for (const char* ambito : {"foto", "pagina", "album"}) {
    SCOPED_TRACE(ambito);
    album().AmbitoFoto = QString::fromLatin1(ambito);
    album().FotoCorrente = 2;
    x1.LayersCurrent(2);
    Pict_ombra_Click(ff);
    EXPECT_EQ(Slot(1).Ombra, 0);
    EXPECT_EQ(Slot(2).Ombra, 0);
    Slot(2).Ombra = 1;
    album().FotoCorrente = 2;
    x1.LayersCurrent(2);
    Pict_ombra_OFF_Click(ff);
    EXPECT_EQ(Slot(2).Ombra, 1);
    Slot(2).Ombra = 0;
  }
  EXPECT_EQ(Passi(), 2);
}

TEST_F(Comandi, LOmbraDellAlbumToccaSoloLePagineDellAlbum) {
  TreFoto(1);
  auto metti = [](int record, int k, Flag bloccata) {
    DatiFoto& s = album().Pagine[static_cast<size_t>(record)].Foto[static_cast<size_t>(k)];
    s.NomeFotoOrigine = QStringLiteral("\\x.jpg");
    s.NomeFotoLocale = QStringLiteral("\\x_%1_%2.jpg").arg(record).arg(k);
    s.Orientamento = QStringLiteral("O");
    s.RapportoDim = 1.5f;
    s.Larghezza = 90;
    s.Cornice = QStringLiteral("legno\\01");
    s.Bloccata = bloccata;
  };
  for (int r : {2, 3, 8, 9}) metti(r, 1, Falso);
  metti(3, 2, Vero);
  int mostrata = 0;
  pagina.PulsantiNavigPagine = [&mostrata] { mostrata = album().PaginaCorrente; };
  album().AmbitoFoto = QStringLiteral("album");
  Pict_ombra_Click(ff);
  auto ombra = [](int r, int k) {
    return album().Pagine[static_cast<size_t>(r)].Foto[static_cast<size_t>(k)].Ombra;
  };
  EXPECT_EQ(ombra(3, 1), 1);
  EXPECT_EQ(ombra(8, 1), 1);
  EXPECT_EQ(ombra(5, 1), 1);  // the page shown
  EXPECT_EQ(ombra(2, 1), 0);
  EXPECT_EQ(ombra(9, 1), 0);
  EXPECT_EQ(ombra(3, 2), 1);  // locked, and given the shadow all the same
  EXPECT_EQ(album().Pagine[3].Foto[1].Cornice, QString());
  EXPECT_EQ(album().Pagine[3].Foto[2].Cornice, QString());
  EXPECT_EQ(album().Pagine[3].Foto[2].Bloccata, Vero);
  // The kept page is shown again before the step saves the canvas.
  EXPECT_EQ(album().PaginaCorrente, 5);
  EXPECT_EQ(mostrata, 5);

  // Off over the album: the locked photo's shadow goes as well.
  ASSERT_TRUE(CaricaDaiFilePagina(pagina, *RecordPagina(5), 5));
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  Pict_ombra_OFF_Click(ff);
  EXPECT_EQ(ombra(3, 1), 0);
  EXPECT_EQ(ombra(3, 2), 0);
  EXPECT_EQ(ombra(5, 1), 0);
}

// Where the user sees photo k of the page shown: its layer's corner and the first pixel of its
// colour along the middle row and column of its picture (a shadow grows the picture up and left,
// so the photo starts inside it).
QPoint PostoVisto(const imaging::ImageCanvas& tela, int k, QColor colore) {
  const QImage& im = tela.LayerAt(k).image;
  const auto suo = [&](int x, int y) {
    return Simile(QColor::fromRgba(im.pixel(x, y)), colore, 30);
  };
  int x = 0, y = 0;
  while (x < im.width() && !suo(x, im.height() / 2)) ++x;
  while (y < im.height() && !suo(im.width() / 2, y)) ++y;
  return {tela.LayersGetPosX(k) + x, tela.LayersGetPosY(k) + y};
}

// The shadow keeps the photo where the user put it in every scope and in any mix of scopes: the
// picture grown by the shadow stands 5 pixels up and left, the photo itself does not move, on
// the page built again from its records (the album scope) as on the page shown; nor does it move
// when the shadow goes with the restore.
struct AmbitiOmbra {
  const char* mette;       // the shadow put on
  const char* toglie;      // taken off
  const char* ripristina;  // put on again in `mette`, then the restore
};

void PrintTo(const AmbitiOmbra& c, std::ostream* os) {
  *os << c.mette << ", " << c.toglie << ", " << c.ripristina;
}

class OmbraNegliAmbiti : public Comandi, public testing::WithParamInterface<AmbitiOmbra> {
 protected:
  // The shadow on or off for A in `ambito`, A chosen on page 5 afterwards: the album scope
  // builds every album page again, and the window shows page 5 from its files.
  void Ombra(const char* ambito, bool ombra) {
    Scegli(ambito);
    ombra ? Pict_ombra_Click(ff) : Pict_ombra_OFF_Click(ff);
    if (album().AmbitoFoto == u"album") {
      ASSERT_TRUE(CaricaDaiFilePagina(pagina, *RecordPagina(5), 5));
      album().FotoCorrente = 1;
      x1.LayersCurrent(1);
    }
  }
  void Scegli(const char* ambito) {
    album().AmbitoFoto = QString::fromLatin1(ambito);
    album().FotoCorrente = 1;
    x1.LayersCurrent(1);
  }
};

TEST_P(OmbraNegliAmbiti, LaFotoRestaDoveLUtenteLaMise) {
  const AmbitiOmbra& caso = GetParam();
  TreFoto(1);
  ASSERT_EQ(PostoVisto(x1, 1, Rosso), QPoint(100, 80));

  ASSERT_NO_FATAL_FAILURE(Ombra(caso.mette, true));
  EXPECT_EQ(Slot(1).Ombra, 1);
  EXPECT_EQ(QPoint(Slot(1).PosX, Slot(1).PosY), QPoint(95, 75)) << "the grown picture's corner";
  EXPECT_EQ(QPoint(x1.LayersGetPosX(1), x1.LayersGetPosY(1)), QPoint(95, 75));
  const QPoint conOmbra = PostoVisto(x1, 1, Rosso);
  EXPECT_LE((conOmbra - QPoint(100, 80)).manhattanLength(), 2)
      << "the photo with its shadow stands at " << conOmbra.x() << "," << conOmbra.y();

  ASSERT_NO_FATAL_FAILURE(Ombra(caso.toglie, false));
  EXPECT_EQ(Slot(1).Ombra, 0);
  EXPECT_EQ(QPoint(Slot(1).PosX, Slot(1).PosY), QPoint(100, 80));
  EXPECT_EQ(PostoVisto(x1, 1, Rosso), QPoint(100, 80));

  ASSERT_NO_FATAL_FAILURE(Ombra(caso.mette, true));
  ASSERT_EQ(Slot(1).Ombra, 1);
  Scegli(caso.ripristina);
  Pict_ripristina_Click(ff);
  EXPECT_EQ(Slot(1).Ombra, 0);
  EXPECT_EQ(QPoint(Slot(1).PosX, Slot(1).PosY), QPoint(100, 80));
  EXPECT_EQ(PostoVisto(x1, 1, Rosso), QPoint(100, 80));
}

INSTANTIATE_TEST_SUITE_P(
    , OmbraNegliAmbiti,
    testing::Values(AmbitiOmbra{"foto", "foto", "foto"}, AmbitiOmbra{"pagina", "pagina", "pagina"},
                    AmbitiOmbra{"album", "album", "foto"}, AmbitiOmbra{"album", "pagina", "pagina"},
                    AmbitiOmbra{"pagina", "album", "foto"}, AmbitiOmbra{"foto", "album", "pagina"}),
    [](const auto& info) {
      return std::string(info.param.mette) + "_" + info.param.toglie + "_" + info.param.ripristina;
    });

// A frame or a mask from the strips, given to the chosen photo, takes its shadow away and the
// photo stays where it stood: on the canvas (no longer grown, its layer's corner is the photo's),
// in its record, on the page read back from the files written for it (an album saved and opened
// again) and on the page built again from its record. A photo without a shadow does not move.
struct EffettoDallaStriscia {
  const char* nome;
  bool cornice;  // a frame, else a mask
  bool ombra;    // the photo had its shadow
};

void PrintTo(const EffettoDallaStriscia& c, std::ostream* os) { *os << c.nome; }

class EffettoSullOmbra : public Comandi, public testing::WithParamInterface<EffettoDallaStriscia> {
 protected:
  void TearDown() override {
    resetNavigatori();
    Comandi::TearDown();
  }
  QPoint Angolo() const { return {x1.LayersGetPosX(1), x1.LayersGetPosY(1)}; }
};

TEST_P(EffettoSullOmbra, LaFotoRestaDoveStava) {
  const EffettoDallaStriscia& caso = GetParam();
  TreFoto(1);
  const QPoint foto(100, 80);
  if (caso.ombra) {
    Pict_ombra_Click(ff);
    ASSERT_EQ(QPoint(Slot(1).PosX, Slot(1).PosY), QPoint(95, 75)) << "the grown picture's corner";
  }
  ASSERT_LE((PostoVisto(x1, 1, Rosso) - foto).manhattanLength(), 2);

  imaging::ThumbStripModel effetti;
  effetti.ThumbInsertFile(0, QString());
  effetti.ThumbSetText(0, 2, QStringLiteral("01"));
  navigatori().CategoriaCornici = QStringLiteral("legno\\");
  navigatori().CategoriaMaschere = QStringLiteral("classiche\\");
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  ASSERT_TRUE(caso.cornice ? ClicCorniceFoto(ff, effetti, 0, 0, false)
                           : ClicMascheraFoto(ff, effetti, 0, 0));
  ASSERT_EQ(caso.cornice ? Slot(1).Cornice : Slot(1).Maschera,
            caso.cornice ? QStringLiteral("legno\\01") : QStringLiteral("classiche\\1"));
  EXPECT_EQ(Slot(1).Ombra, 0);
  EXPECT_EQ(QPoint(Slot(1).PosX, Slot(1).PosY), foto) << "the record";
  EXPECT_EQ(Angolo(), foto) << "the canvas";
  EXPECT_EQ(x1.LayersGetWidth(1), 150) << "the photo keeps its size";
  EXPECT_EQ(x1.LayersGetHeight(1), 100) << "no shadow below it";

  salvaNavigPagina(pagina);
  ASSERT_TRUE(CaricaDaiFilePagina(pagina, *RecordPagina(5), 5));
  EXPECT_EQ(Angolo(), foto) << "read back from the page files";
  EXPECT_EQ(QPoint(Slot(1).PosX, Slot(1).PosY), foto) << "the record from the page files";

  statoPagine().RicostruisciDaRecord = Vero;
  CostruisceLaPagina(pagina);
  statoPagine().RicostruisciDaRecord = Falso;
  ASSERT_GE(x1.LayersCount(), 2);
  EXPECT_EQ(Angolo(), foto) << "built again from the record";
}

INSTANTIATE_TEST_SUITE_P(, EffettoSullOmbra,
                         testing::Values(EffettoDallaStriscia{"cornice_ombra", true, true},
                                         EffettoDallaStriscia{"cornice", true, false},
                                         EffettoDallaStriscia{"maschera_ombra", false, true},
                                         EffettoDallaStriscia{"maschera", false, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- lock and delete -----------------------------------------------------------------------

TEST_F(Comandi, IlBloccoCambiaConLoStatoDellaFotoScelta) {
  TreFoto();
  Slot(3).Bloccata = Vero;
  album().AmbitoFoto = QStringLiteral("pagina");
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  Pict_BloccaFoto_Click(ff);  // the selected one is unlocked: all get locked
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(Slot(k).Bloccata, Vero);
    EXPECT_TRUE(x1.LayersGetLocked(k));
    EXPECT_EQ(CampiDaStringa(x1.LayersGetName(k))[CampoBloccata], QStringLiteral("True"));
  }
  album().Pagine[4].Foto[1].NomeFotoLocale = QStringLiteral("\\y.jpg");
  album().Pagine[9].Foto[1].NomeFotoLocale = QStringLiteral("\\z.jpg");
  album().AmbitoFoto = QStringLiteral("album");
  Pict_BloccaFoto_Click(ff);  // now locked: all unlocked, the album's records too
  EXPECT_EQ(Slot(2).Bloccata, Falso);
  EXPECT_FALSE(x1.LayersGetLocked(2));
  EXPECT_EQ(album().Pagine[4].Foto[1].Bloccata, Falso);
  album().Pagine[9].Foto[1].Bloccata = Vero;
  Pict_BloccaFoto_Click(ff);
  EXPECT_EQ(album().Pagine[4].Foto[1].Bloccata, Vero);
  EXPECT_EQ(album().Pagine[9].Foto[1].Bloccata, Vero);
}

TEST_F(Comandi, LaCancellazioneRiportaLaFotoNellaStriscia) {
  TreFoto(4);
  const DatiFoto c = Slot(3), d = Slot(4);
  const QString copia = lavoro + QStringLiteral("/CopiaFoto/B.jpg");
  CreaFile(copia);
  const QString anteprima = AnteprimaFoto(Slot(2).NomeFotoLocale);
  album().NumeroFotoInserite = 0;
  album().FotoCorrente = 2;
  x1.LayersCurrent(2);

  risposte = {false};
  Pict_cancellaFoto_Click(ff);
  EXPECT_EQ(x1.LayersCount(), 5);
  EXPECT_EQ(Passi(), 0);

  Pict_cancellaFoto_Click(ff);
  ASSERT_EQ(messaggi.size(), 2u);
  EXPECT_EQ(messaggi[1], QStringLiteral("confermi la cancellazione della foto selezionata??"));
  EXPECT_EQ(x1.LayersCount(), 4);
  EXPECT_EQ(Slot(2).NomeFotoOrigine, c.NomeFotoOrigine);
  EXPECT_EQ(Slot(2).PosX, c.PosX);
  EXPECT_EQ(Slot(3).NomeFotoOrigine, d.NomeFotoOrigine);
  EXPECT_EQ(Slot(4).NomeFotoOrigine, QString());
  ASSERT_EQ(striscia.ThumbCount(), 1);
  EXPECT_TRUE(striscia.ThumbFileName(0).endsWith(QStringLiteral("FotoOrigine/B.jpg")));
  EXPECT_EQ(striscia.ThumbGetText(0, 2), QStringLiteral("B.jpg"));
  EXPECT_FALSE(QFileInfo::exists(copia));
  EXPECT_FALSE(QFileInfo::exists(anteprima));
  EXPECT_TRUE(QFileInfo::exists(fondazione().PercorsoFotoOrigine + QStringLiteral("/B.jpg")));
  EXPECT_EQ(album().NumeroFotoInserite, 1);
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_EQ(x1.LayersCurrent(), 0);
  EXPECT_EQ(Passi(), 1);

  // Locked: no question, nothing.
  Slot(1).Bloccata = Vero;
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  Pict_cancellaFoto_Click(ff);
  EXPECT_EQ(messaggi.size(), 2u);
  EXPECT_EQ(x1.LayersCount(), 4);
}

// A processed copy is one file per source photo and serves every placement of it; a screen copy
// serves every slot that names it (the cover's backup names those of the cover). The delete
// takes either away only when no slot left in the album uses it.
TEST_F(Comandi, LaCancellazioneTieneLeCopieCheAltriUsano) {
  struct Caso {
    const char* nome;
    int record;  // the other placement of the photo
    const char* nota;
    bool stessaAnteprima;  // it names the deleted photo's screen copy
    bool copiaResta, anteprimaResta;
  };
  const Caso casi[] = {
      {"pagina 3 ritagliata", 3, "ritaglio|", false, true, false},
      {"copertina con occhi rossi", 1, "occhi rossi|1,5", false, true, false},
      {"pagina 3 senza ritaglio", 3, "", false, false, false},
      {"la copia della copertina con la stessa anteprima", 2, "", true, false, true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const int n = Piazza(QStringLiteral("mare.jpg"), 300, 200, Verde);
    ASSERT_GE(n, 1);
    const QString copia = lavoro + QStringLiteral("/CopiaFoto/mare.jpg");
    CreaFile(copia);
    const QString anteprima = AnteprimaFoto(Slot(n).NomeFotoLocale);
    ASSERT_TRUE(QFileInfo::exists(anteprima));
    DatiFoto& altra = album().Pagine[size_t(k.record)].Foto[2];
    altra = Slot(n);
    altra.ParamRitaglio = QString::fromLatin1(k.nota);
    if (!k.stessaAnteprima) altra.NomeFotoLocale = QStringLiteral("\\mare_%1_2.jpg").arg(k.record);
    album().FotoCorrente = static_cast<std::uint8_t>(n);
    x1.LayersCurrent(n);
    Pict_cancellaFoto_Click(ff);
    ASSERT_EQ(x1.LayersCount(), n) << "the photo left the page";
    EXPECT_EQ(QFileInfo::exists(copia), k.copiaResta);
    EXPECT_EQ(QFileInfo::exists(anteprima), k.anteprimaResta);
    EXPECT_EQ(altra.ParamRitaglio, QString::fromLatin1(k.nota));
    SvuotaSlotFoto(altra);
    QFile::remove(copia);
  }
}

TEST_F(Comandi, FuoriPaginaSenzaDomandaSalvoUnRisultatoElaborato) {
  TreFoto(2);
  // Dropped off the page without a processed result: straight back to the strip.
  album().FotoCorrente = 2;
  x1.LayersCurrent(2);
  x1.LayersSetPosX(2, 900);
  CancellaFotoFuoriPagina(ff);
  EXPECT_TRUE(messaggi.empty());
  EXPECT_EQ(x1.LayersCount(), 2);
  EXPECT_EQ(striscia.ThumbCount(), 1);

  // With a crop: the question first; on Annulla the photo goes back to its place.
  Slot(1).ParamRitaglio = QStringLiteral("ritaglio|");
  const QString copia = lavoro + QStringLiteral("/CopiaFoto/A.jpg");
  CreaFile(copia);
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  x1.LayersSetPosX(1, -500);
  risposte = {false};
  CancellaFotoFuoriPagina(ff);
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(x1.LayersCount(), 2);
  EXPECT_EQ(x1.LayersGetPosX(1), Slot(1).PosX);
  EXPECT_TRUE(QFileInfo::exists(copia));
  EXPECT_EQ(statoCanvas().CancellaSenzaConferma, Falso);

  CancellaFotoFuoriPagina(ff);
  EXPECT_EQ(messaggi.size(), 2u);
  EXPECT_EQ(x1.LayersCount(), 1);
  EXPECT_FALSE(QFileInfo::exists(copia));
}

// ---- rotation ------------------------------------------------------------------------------

TEST_F(Comandi, RuotaEAnnullaRuota) {
  TreFoto(1);
  x1.LayersCurrent(1);
  Pict_ruota_Click(ff);
  EXPECT_EQ(statoCanvas().RotazioneInCorso, Vero);
  EXPECT_TRUE(x1.InteractionOption(QStringLiteral("ROTATELAYERS")));
  ASSERT_EQ(altreFinestre.size(), 1u);
  EXPECT_EQ(altreFinestre[0], QStringLiteral("FormMsgRotate"));
  fondazione().NonMostrareRotazione = Vero;
  statoCanvas().RotazioneInCorso = Falso;
  Pict_ruota_Click(ff);
  EXPECT_EQ(altreFinestre.size(), 1u);
  EXPECT_EQ(Passi(), 2);

  // Rotation off: nothing while the angle is 0.
  Pict_ruota_off_Click(ff);
  EXPECT_EQ(Passi(), 2);
  // As the drag on the canvas leaves it: the layer turned, the angle in the slot.
  Slot(1).Rotazione = 30;
  Slot(1).ParamRitaglio = QStringLiteral("occhi rossi|1,2");
  x1.LayersSetRotation(1, 30);
  ui::TextBox gradi(nullptr, QStringLiteral("TextGradi"));
  ff.TextGradi = &gradi;
  // The size boxes still say the turned photo's box.
  ui::TextBox larga(nullptr, QStringLiteral("Text_L")), alta(nullptr, QStringLiteral("Text_A"));
  larga.SetText(QStringLiteral("99"));
  alta.SetText(QStringLiteral("99"));
  ff.Text_L = &larga;
  ff.Text_A = &alta;
  Pict_ruota_off_Click(ff);
  EXPECT_EQ(Slot(1).Rotazione, 0);
  EXPECT_EQ(Slot(1).ParamRitaglio, QStringLiteral("occhi rossi"));
  const CampiLivello campi = CampiDaStringa(x1.LayersGetName(1));
  EXPECT_EQ(campi[CampoRotazione], QStringLiteral("0"));
  EXPECT_EQ(gradi.Text(), QStringLiteral("0"));
  EXPECT_EQ(x1.LayersGetWidth(1), 150);
  EXPECT_EQ(x1.LayersGetRotation(1), 0);
  // They say the size the photo has again.
  const auto mm = [this](int pixel) {
    return QString::number(std::lround(pixel * ff.Millimetri()));
  };
  EXPECT_EQ(larga.Text(), mm(x1.LayersGetWidth(1)));
  EXPECT_EQ(alta.Text(), mm(x1.LayersGetHeight(1)));
  EXPECT_EQ(Passi(), 3);
  ff.TextGradi = nullptr;
  ff.Text_L = ff.Text_A = nullptr;

  // Another scope, or a locked photo: neither command acts.
  album().AmbitoFoto = QStringLiteral("pagina");
  statoCanvas().RotazioneInCorso = Falso;
  Pict_ruota_Click(ff);
  EXPECT_EQ(statoCanvas().RotazioneInCorso, Falso);
  album().AmbitoFoto = QStringLiteral("foto");
  Slot(1).Bloccata = Vero;
  Pict_ruota_Click(ff);
  EXPECT_EQ(statoCanvas().RotazioneInCorso, Falso);
}

// ---- grow and shrink --------------------------------------------------------------------

TEST_F(Comandi, CresceEDiminuisceACicliDelTimer) {
  TreFoto(1);
  Slot(1).Larghezza = 300;
  Rivesti(1);
  ASSERT_EQ(x1.LayersGetHeight(1), 200);
  x1.LayersCurrent(1);
  ASSERT_TRUE(Ridimensiona_Premi(ff, true));  // a press is one cycle at once
  EXPECT_EQ(x1.LayersGetWidth(1), 301);
  EXPECT_EQ(x1.LayersGetHeight(1), 201);
  Ridimensiona_Ciclo(ff);
  EXPECT_EQ(x1.LayersGetWidth(1), 302);
  EXPECT_EQ(x1.LayersGetHeight(1), 201);
  Ridimensiona_Ciclo(ff);
  EXPECT_EQ(x1.LayersGetHeight(1), 202);
  Ridimensiona_Rilascia(ff, true);
  EXPECT_EQ(Slot(1).Larghezza, 303);
  EXPECT_EQ(Slot(1).Altezza, 202);
  EXPECT_EQ(foto().StatoPulsantiFoto[1], Falso);
  Ridimensiona_Ciclo(ff);  // released: a late tick changes nothing
  EXPECT_EQ(x1.LayersGetWidth(1), 303);
  EXPECT_EQ(Passi(), 1);

  // Never below 8 pixels.
  Slot(1).Larghezza = 9;
  Rivesti(1);
  ASSERT_TRUE(Ridimensiona_Premi(ff, false));
  Ridimensiona_Ciclo(ff);
  Ridimensiona_Ciclo(ff);
  EXPECT_EQ(x1.LayersGetWidth(1), 8);
  Ridimensiona_Rilascia(ff, false);
  EXPECT_EQ(Slot(1).Larghezza, 8);
  EXPECT_EQ(Passi(), 2);

  // Nor beyond three page widths.
  const int massima = static_cast<int>(std::floor(3 * fondazione().PaginaLarghezza));
  Slot(1).Larghezza = static_cast<float>(massima - 1);
  Rivesti(1);
  ASSERT_TRUE(Ridimensiona_Premi(ff, true));
  Ridimensiona_Ciclo(ff);
  EXPECT_EQ(x1.LayersGetWidth(1), massima);
  Ridimensiona_Rilascia(ff, true);
}

// A photo with its shadow: each press of the shrink button makes it smaller and each press of the
// grow button larger, by the step; the boxes read the size the photo has on the page, and
// drawing the photo again with its effects leaves that size as it is.
TEST_F(Comandi, UnaFotoConLOmbraCresceEDiminuisceDelPasso) {
  TreFoto(1);
  Slot(1).Larghezza = 200;
  Slot(1).Ombra = 1;
  Rivesti(1);
  x1.LayersCurrent(1);
  album().FotoCorrente = 1;
  const int prima = x1.LayersGetWidth(1);
  EXPECT_EQ(static_cast<int>(Slot(1).Larghezza), prima) << "the stored size is the one on view";
  const struct {
    bool cresce;
    int dopo;  // the width after the press, from the width before it
  } pressioni[] = {{false, -1}, {false, -1}, {false, -1}, {true, +1}, {true, +1}};
  int larghezza = prima;
  for (const auto& p : pressioni) {
    SCOPED_TRACE(p.cresce ? "cresce" : "diminuisce");
    ASSERT_TRUE(Ridimensiona_Premi(ff, p.cresce));
    Ridimensiona_Rilascia(ff, p.cresce);
    larghezza += p.dopo;
    EXPECT_EQ(x1.LayersGetWidth(1), larghezza);
    EXPECT_EQ(static_cast<int>(Slot(1).Larghezza), larghezza);
    // Drawn again, as every effect command does: the same size.
    Rivesti(1);
    EXPECT_EQ(x1.LayersGetWidth(1), larghezza);
  }
}

TEST_F(Comandi, CrescereSoloConLaFotoSceltaSbloccata) {
  TreFoto(1);
  x1.LayersCurrent(1);
  album().AmbitoFoto = QStringLiteral("pagina");
  EXPECT_FALSE(Ridimensiona_Premi(ff, true));
  album().AmbitoFoto = QStringLiteral("foto");
  Slot(1).Bloccata = Vero;
  EXPECT_FALSE(Ridimensiona_Premi(ff, true));
  Ridimensiona_Ciclo(ff);
  Ridimensiona_Rilascia(ff, true);
  EXPECT_EQ(x1.LayersGetWidth(1), 150);
  EXPECT_EQ(Passi(), 0);
}

}  // namespace
}  // namespace q4::prova
