// Placing a photo of the photo strip on the page shown: the screen copy, the box, the slot and
// the data string; the refusals; the strip's click with its cascade.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "album/FilePagina.h"
#include "album/StringaDatiLivello.h"
#include "editing/photos/InserisciFoto.h"
#include "editing/photos/StatoFoto.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "tests/editing/photos/AmbienteFoto.h"

namespace q4::prova {
namespace {

class Inserimento : public AmbienteFoto {};

// One source size with the values its placing must give: the size of the screen copy file, the
// size of the box on the page, and the orientation letter.
struct CasoInserimento {
  int w, h;
  int copiaW, copiaH;  // the screen copy
  int boxW, boxH;
  const char* lettera;
};

TEST_F(Inserimento, CopiaBoxELetteraDallaFotoSorgente) {
  // The screen copy is at most 700 wide and is never enlarged, while the box has 180 on its long
  // side. So 3000 x 2000 gives 2000 * 700 / 3000 = 467 and 180 * 2 / 3 = 120, and 500 x 400 keeps
  // its size on disk but still gets a box of 180 x 144. The last two rows enclose the tolerance
  // for a square: a ratio of 1.004 is "Q", one of 1.006 is already "O".
  const CasoInserimento casi[] = {
      {3000, 2000, 700, 467, 180, 120, "O"}, {2000, 3000, 700, 1050, 120, 180, "V"},
      {500, 400, 500, 400, 180, 144, "O"},   {1000, 996, 700, 697, 180, 179, "Q"},
      {1000, 994, 700, 696, 180, 179, "O"},
  };
  for (const CasoInserimento& c : casi) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.w).arg(c.h).toStdString());
    // Each case starts without photos, so the new one gets index 1 again and Slot(1) is the slot
    // to read.
    x1.RemoveAllLayers();
    const int k = Piazza(QStringLiteral("f%1x%2.jpg").arg(c.w).arg(c.h), c.w, c.h);
    ASSERT_EQ(k, 1);
    const DatiFoto& s = Slot(1);
    const QSize copia = QImageReader(AnteprimaFoto(s.NomeFotoLocale)).size();
    EXPECT_EQ(copia, QSize(c.copiaW, c.copiaH));
    EXPECT_EQ(x1.LayersGetWidth(1), c.boxW);
    EXPECT_EQ(x1.LayersGetHeight(1), c.boxH);
    EXPECT_EQ(s.Larghezza, c.boxW);
    EXPECT_EQ(s.Altezza, c.boxH);
    EXPECT_EQ(s.Orientamento, QLatin1String(c.lettera));
  }
}

TEST_F(Inserimento, NomiSlotEStringaDelLivello) {
  // Two photos first: the new one is the page's third, on record 5.
  Piazza(QStringLiteral("a.jpg"));
  Piazza(QStringLiteral("b.jpg"));
  // A stale count: it must end as 4, which is the number of layers with the background included,
  // so it is set anew and not raised by one.
  album().NumeroFotoInserite = 5;
  // The insertion point is in zoomed pixels and is divided by the zoom: 30 / 1.5 = 20 and 31 / 1.5
  // = 20.67, rounded to 21.
  zoom = 1.5;
  foto().PuntoInserimentoX = 30;
  foto().PuntoInserimentoY = 31;
  ASSERT_EQ(Piazza(QStringLiteral("IMG_0042.jpg"), 60, 40), 3);
  const DatiFoto& s = Slot(3);
  EXPECT_EQ(s.NomeFotoOrigine, QStringLiteral("\\IMG_0042.jpg"));
  // The local name adds the page's record and the layer's index before the extension, here 5 and
  // 3, so the same source can be placed twice without sharing a screen copy.
  EXPECT_EQ(s.NomeFotoLocale, QStringLiteral("\\IMG_0042_5_3.jpg"));
  EXPECT_TRUE(QFileInfo::exists(lavoro + QStringLiteral("/IMG_0042_5_3.jpg")));
  EXPECT_EQ(x1.LayersGetPosX(3), 20);
  EXPECT_EQ(x1.LayersGetPosY(3), 21);  // 20.67
  EXPECT_EQ(s.PosX, 20);
  EXPECT_FLOAT_EQ(s.RapportoDim, 1.5f);
  EXPECT_EQ(s.ParamRitaglio, QString());
  // The layer's name carries the slot's data as one string, so both must tell the same; numbers
  // are written there with a decimal comma.
  const CampiLivello campi = CampiDaStringa(x1.LayersGetName(3));
  EXPECT_EQ(campi[CampoNomeFotoOrigine], s.NomeFotoOrigine);
  EXPECT_EQ(campi[CampoNomeFotoLocale], s.NomeFotoLocale);
  EXPECT_EQ(campi[CampoRapportoDim], QStringLiteral("1,5"));
  EXPECT_EQ(campi[CampoOrientamento], QStringLiteral("O"));
  EXPECT_EQ(campi[CampoBloccata], QStringLiteral("False"));
  EXPECT_EQ(campi[CampoTrasparenza], QStringLiteral("255"));
  EXPECT_EQ(album().FotoCorrente, 3);
  EXPECT_EQ(album().NumeroFotoInserite, 4);
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_EQ(foto().StatoPulsantiFoto[0], Vero);
}

TEST_F(Inserimento, UnNomeSiDivideAllUltimoPunto) {
  ASSERT_EQ(Piazza(QStringLiteral("estate.mare.jpeg")), 1);
  EXPECT_EQ(Slot(1).NomeFotoOrigine, QStringLiteral("\\estate.mare.jpeg"));
  EXPECT_EQ(Slot(1).NomeFotoLocale, QStringLiteral("\\estate.mare_5_1.jpeg"));
}

TEST_F(Inserimento, VentiFotoBastanoEIlRestoNonCambia) {
  // Bare layers stand in for nineteen photos: their slots are not filled here, so the limit
  // follows the layers on the canvas.
  for (int i = 1; i <= 19; ++i) x1.LayersAdd();
  ASSERT_EQ(Piazza(QStringLiteral("ventesima.jpg")), 20);  // 19 photos shown: the 20th fits
  album().NumeroFotoInserite = 3;
  // A copy of the whole record, so that a field written before the refusal would show in the
  // comparison below.
  const DatiPagina prima = album().Pagine[5];
  EXPECT_EQ(Piazza(QStringLiteral("ventunesima.jpg")), 0);
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0], QStringLiteral("Non puoi inserire più di 20 foto!"));
  EXPECT_EQ(x1.LayersCount(), 21);
  EXPECT_EQ(album().Pagine[5], prima);
  EXPECT_EQ(album().NumeroFotoInserite, 3);
  // The name the screen copy would have had, from record 5 and index 21: the refusal must come
  // before the file is written.
  EXPECT_FALSE(QFileInfo::exists(lavoro + QStringLiteral("/ventunesima_5_21.jpg")));
}

TEST_F(Inserimento, UnaFotoIlleggibileNonCambiaNulla) {
  Piazza(QStringLiteral("buona.jpg"));
  const QString guasta = fondazione().PercorsoFotoOrigine + QStringLiteral("/rotta.jpg");
  {
    QFile f(guasta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non una foto");
  }
  // The unreadable file becomes entry 0 of the strip and IndiceFotoElenco points at it, so
  // InserisciLaFoto tries this one.
  striscia.ThumbInsertFile(0, guasta);
  foto().IndiceFotoElenco = 0;
  album().NumeroFotoInserite = 2;
  const DatiPagina prima = album().Pagine[5];
  EXPECT_FALSE(InserisciLaFoto(ff));
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0], QStringLiteral("impossibile leggere la foto rotta.jpg"));
  EXPECT_EQ(x1.LayersCount(), 2);
  EXPECT_EQ(album().Pagine[5], prima);
  EXPECT_EQ(album().FotoCorrente, 1);
  EXPECT_EQ(album().NumeroFotoInserite, 2);
  EXPECT_FALSE(QFileInfo::exists(lavoro + QStringLiteral("/rotta_5_2.jpg")));
}

TEST_F(Inserimento, IlClicDellaStrisciaCascataERimozione) {
  for (const char* n : {"uno.jpg", "due.jpg", "tre.jpg"})
    striscia.ThumbInsertFile(striscia.ThumbCount(), Sorgente(QString::fromLatin1(n), 60, 40));
  // Both clicks are on index 0: the first placing takes uno.jpg out of the strip, so the second
  // finds due.jpg there and tre.jpg is left.
  ImageEnMultiX1_ThumbClick(ff, 0);
  ImageEnMultiX1_ThumbClick(ff, 0);
  ASSERT_EQ(x1.LayersCount(), 3);
  EXPECT_EQ(x1.LayersGetPosX(1), 10);
  EXPECT_EQ(x1.LayersGetPosY(2), 20);
  EXPECT_EQ(striscia.ThumbCount(), 1);
  EXPECT_TRUE(striscia.ThumbFileName(0).endsWith(QStringLiteral("tre.jpg")));
  EXPECT_EQ(foto().RimozioneMiniatura, Falso);

  // The event of a removal in progress places nothing and only clears the guard.
  foto().RimozioneMiniatura = Vero;
  ImageEnMultiX1_ThumbClick(ff, 0);
  EXPECT_EQ(x1.LayersCount(), 3);
  EXPECT_EQ(foto().RimozioneMiniatura, Falso);

  // Back to 10 before the next step would leave the canvas.
  pagina.ScartoInserimento = 460;
  ImageEnMultiX1_ThumbClick(ff, 0);
  EXPECT_EQ(x1.LayersGetPosX(3), 10);
}

TEST_F(Inserimento, FormatoFotoDalRapportoDeiLatiELaMisuraDelBox) {
  // The measure comes from the slot's box, not from the file: 100 x 50 pixels at 0.5 mm each are
  // 50 x 25 mm.
  Slot(2).Larghezza = 100;
  Slot(2).Altezza = 50;
  fondazione().MmPerPixel = 0.5f;
  // The label comes from the file's own sides: 300 / 200 = 1.5 is 3:2 and 160 / 120 = 1.33 is 4:3,
  // while 1 and 1.78 match neither and become "extra".
  const struct {
    int w, h;
    const char* atteso;
  } casi[] = {{300, 200, "  formato 3:2   (50x25 mm.)"},
              {160, 120, "  formato 4:3   (50x25 mm.)"},
              {100, 100, "  formato extra    (50x25 mm.)"},
              {192, 108, "  formato extra    (50x25 mm.)"}};
  for (const auto& c : casi)
    EXPECT_EQ(FormatoFoto(Sorgente(QStringLiteral("p%1.jpg").arg(c.w), c.w, c.h), 2),
              QString::fromUtf8(c.atteso));
  // A file that is missing has no ratio and falls to "extra", but the measure is still given,
  // since the slot supplies it.
  EXPECT_EQ(FormatoFoto(lavoro + QStringLiteral("/manca.jpg"), 2),
            QStringLiteral("  formato extra    (50x25 mm.)"));
}

}  // namespace
}  // namespace q4::prova
