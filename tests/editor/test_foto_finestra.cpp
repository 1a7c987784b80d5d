// The photo tools on the main window: the photo strip's click places a photo, the buttons and the
// popup entries reach the photo commands, grow and shrink run on the window's timer.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/StringaDatiLivello.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class FotoFinestra : public ProvaFinestra {
 protected:
  void SetUp() override {
    ProvaFinestra::SetUp();
    resetFoto();
  }
  void TearDown() override {
    resetFoto();
    ProvaFinestra::TearDown();
  }
  // The window with an album in memory on record 5 and `n` photos in the strip.
  FormAlbum_libero& ConFoto(int n) {
    FormAlbum_libero& f = Avvia();
    AlbumInMemoria(20, 5);
    album().AmbitoFoto = QStringLiteral("foto");
    const QString origine = fondazione().PercorsoFotoOrigine;
    QDir().mkpath(origine);
    for (int i = 0; i < n; ++i) {
      QImage im(90, 60, QImage::Format_RGB32);
      im.fill(QColor(30 * i, 100, 200));
      const QString p = origine + QStringLiteral("/f%1.jpg").arg(i);
      im.save(p);
      f.ImageEnMultiX1->ThumbInsertFile(f.ImageEnMultiX1->ThumbCount(), p);
    }
    return f;
  }
  static DatiFoto& Slot(int k) { return album().Pagine[5].Foto[static_cast<size_t>(k)]; }
};

// The page editor places nothing on the covers and the inside covers.
TEST_F(FotoFinestra, SulleCopertineIlClicNonFaNulla) {
  FormAlbum_libero& f = ConFoto(1);
  imaging::ImageCanvas& x1 = *f.ImageEnX1;
  const int livelli = x1.LayersCount();
  for (int record : {1, 2, 23, 24}) {
    album().PaginaCorrente = static_cast<std::int16_t>(record);
    f.ImageEnMultiX1_ThumbClick(0);
  }
  EXPECT_EQ(x1.LayersCount(), livelli);
  EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
}

TEST_F(FotoFinestra, IlClicDellaStrisciaPosaLeFotoACascata) {
  FormAlbum_libero& f = ConFoto(3);
  imaging::ImageCanvas& c = *f.ImageEnX1;
  f.ImageEnMultiX1->ThumbClick(0);
  f.ImageEnMultiX1->ThumbClick(0);
  ASSERT_EQ(c.LayersCount(), 3);
  // The cascade point is in view pixels: the page's own are that over the zoom.
  const double zoom = editor().ZoomPagina;
  EXPECT_EQ(c.LayersGetPosX(1), std::lround(10 / zoom));
  EXPECT_EQ(c.LayersGetPosX(2), std::lround(20 / zoom));
  EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
  EXPECT_TRUE(f.ImageEnMultiX1->isEnabled());
  EXPECT_TRUE(f.LabNomeFoto->Caption().startsWith(QStringLiteral("foto: F1.JPG  formato 3:2 ")));
  EXPECT_EQ(Slot(2).NomeFotoLocale, QStringLiteral("\\f1_5_2.jpg"));
}

// The boxes and the angle follow the photo just placed, not the one selected before it.
TEST_F(FotoFinestra, LeCaselleMostranoLaFotoAppenaPosata) {
  FormAlbum_libero& f = ConFoto(3);
  imaging::ImageCanvas& c = *f.ImageEnX1;
  fondazione().MmPerPixel = 0.5f;  // 10 view pixels apart are 5 mm apart
  const double mm = fondazione().MmPerPixel;
  const auto millimetri = [&](int pixel) { return QString::number(std::nearbyint(pixel * mm)); };
  f.ImageEnMultiX1->ThumbClick(0);
  EXPECT_EQ(f.Text_X->Text(), millimetri(c.LayersGetPosX(1)));
  // The first photo turned: its angle is in the box when the next one comes.
  Slot(1).Rotazione = -15;
  f.TextGradi->SetText(QStringLiteral("15"));
  f.ImageEnMultiX1->ThumbClick(0);
  ASSERT_EQ(c.LayersCount(), 3);
  ASSERT_NE(c.LayersGetPosX(2), c.LayersGetPosX(1));
  EXPECT_EQ(f.Text_X->Text(), millimetri(c.LayersGetPosX(2)));
  EXPECT_EQ(f.Text_Y->Text(), millimetri(c.LayersGetPosY(2)));
  EXPECT_EQ(f.Text_L->Text(), millimetri(int(Slot(2).Larghezza)));
  EXPECT_EQ(f.Text_A->Text(), millimetri(int(Slot(2).Altezza)));
  EXPECT_EQ(f.TextGradi->Text(), QStringLiteral("0"));
  EXPECT_TRUE(f.Pict_rotazione->Visible());
}

TEST_F(FotoFinestra, PulsantiEVociDelMenuRaggiungonoIComandi) {
  FormAlbum_libero& f = ConFoto(2);
  imaging::ImageCanvas& c = *f.ImageEnX1;
  f.ImageEnMultiX1->ThumbClick(0);
  f.ImageEnMultiX1->ThumbClick(0);
  c.LayersCurrent(2);
  album().FotoCorrente = 2;
  const QString seconda = Slot(2).NomeFotoOrigine;

  f.Mn_opzione_PortaFondo->Click();
  EXPECT_EQ(Slot(1).NomeFotoOrigine, seconda);
  f.Mn_opzione_PortaPrimo->Click();
  EXPECT_EQ(Slot(2).NomeFotoOrigine, seconda);

  c.LayersCurrent(2);
  album().FotoCorrente = 2;
  QTest::mouseClick(f.Pict_ombra, Qt::LeftButton);
  EXPECT_EQ(Slot(2).Ombra, 1);
  f.Mn_opzione_ombraOFF->Click();
  EXPECT_EQ(Slot(2).Ombra, 0);
  f.Mn_opzione_blocca->Click();
  EXPECT_EQ(Slot(2).Bloccata, Vero);
  EXPECT_TRUE(HaImmagine(f.Pict_BloccaFoto, QStringLiteral("Pict_blocca_OFF_press")));
  f.Mn_opzione_Sblocca->Click();
  EXPECT_EQ(Slot(2).Bloccata, Falso);

  // The delete asks, with the photo shown beside the question.
  f.pulsanti_mod_foto_Norm();
  ASSERT_TRUE(HaImmagine(f.Pict_ApplicaFoto, QStringLiteral("Pict_applica_press"), true));
  QTest::mouseClick(f.Pict_cancellaFoto, Qt::LeftButton);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali.back().riga1,
            QStringLiteral("confermi la cancellazione della foto selezionata??"));
  EXPECT_EQ(c.LayersCount(), 2);
  EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
  EXPECT_FALSE(f.Pic_contenitore_puls_foto->isVisible());
  // Nothing of the photo gone stays on view: not its angle, its place, or the scope dot.
  EXPECT_FALSE(f.Pict_rotazione->Visible());
  EXPECT_TRUE(f.Text_X->Text().isEmpty());
  EXPECT_TRUE(HaImmagine(f.Pict_ApplicaFoto, QStringLiteral("Pict_applica_norm"), true));
}

// Over the lock button the tooltip says what a click will do to the selected photo, after each
// lock and unlock.
TEST_F(FotoFinestra, IlSuggerimentoDelLucchettoSegueIlBlocco) {
  FormAlbum_libero& f = ConFoto(1);
  f.ImageEnMultiX1->ThumbClick(0);
  f.ImageEnX1->LayersCurrent(1);
  album().FotoCorrente = 1;
  Passa(f.Pict_BloccaFoto);
  EXPECT_EQ(f.Pict_BloccaFoto->toolTip(), QStringLiteral("blocca la foto selezionata"));
  for (const char* atteso : {"sblocca la foto selezionata", "blocca la foto selezionata"}) {
    QTest::mouseClick(f.Pict_BloccaFoto, Qt::LeftButton);
    Passa(f.Pict_BloccaFoto);
    EXPECT_EQ(f.Pict_BloccaFoto->toolTip(), QString::fromLatin1(atteso));
  }
  EXPECT_EQ(Slot(1).Bloccata, Falso);
}

TEST_F(FotoFinestra, IngrandisceSulTimerFinoAlRilascio) {
  FormAlbum_libero& f = ConFoto(1);
  imaging::ImageCanvas& c = *f.ImageEnX1;
  f.ImageEnMultiX1->ThumbClick(0);
  ASSERT_EQ(c.LayersGetWidth(1), 180);
  QTest::mousePress(f.Pict_ingrandisce, Qt::LeftButton);
  EXPECT_EQ(c.LayersGetWidth(1), 181);
  EXPECT_TRUE(f.TimerRidimensiona->Running());
  f.TimerRidimensiona->Fire();
  f.TimerRidimensiona->Fire();
  EXPECT_EQ(c.LayersGetWidth(1), 183);
  QTest::mouseRelease(f.Pict_ingrandisce, Qt::LeftButton);
  EXPECT_FALSE(f.TimerRidimensiona->Running());
  EXPECT_EQ(Slot(1).Larghezza, 183);
  EXPECT_EQ(Slot(1).Altezza, 122);

  QTest::mousePress(f.Pict_riduce, Qt::LeftButton);
  f.TimerRidimensiona->Fire();
  QTest::mouseRelease(f.Pict_riduce, Qt::LeftButton);
  EXPECT_EQ(Slot(1).Larghezza, 181);
  EXPECT_EQ(foto().StatoPulsantiFoto[1], Falso);
}

// The lock over the album changes the records of every page: each page shown after it, from its
// page files (the go-to box, the page strip, the album opened again) or from its record, has its
// photo layers locked as its records say, the page shown at the lock among them, for the lock
// and for the unlock.
class BloccoAlbum : public ProvaFinestra {
 protected:
  // A 16-page album on disk: one photo on records 5 and 7, two on record 6, every album page
  // built with its files and the page strip filled; record 5 shown.
  FormAlbum_libero& ConAlbum() {
    FormAlbum_libero& f = AvviaAlbumOrizzontale(16, [](int) { return 1; });
    StatoAlbum& a = album();
    ScriviFotoDiProva(3);
    PosaFoto(5, 1, 1, 60, 60);
    PosaFoto(6, 1, 2, 60, 60);
    PosaFoto(6, 2, 3, 330, 200);
    PosaFoto(7, 1, 3, 60, 60);
    for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
      a.PaginaCorrente = static_cast<std::int16_t>(p);
      CostruisceLaPagina(f.FinestraDiPagina());
    }
    f.PosizionaNavigatore();
    f.riempiNavigatore();
    Vai(f, 5);
    a.AlbumModificato = Falso;
    return f;
  }
  // The user types the album page into the go-to box and presses Enter.
  static void Vai(FormAlbum_libero& f, int record) {
    f.TextPagina->SetText(QString::number(record - 2));
    f.TextPagina_InvioUtente();
  }
  // The user presses photo 1 of the page shown, the album scope and the lock button.
  static void BloccaNellAlbum(FormAlbum_libero& f) {
    imaging::ImageCanvas& c = *f.ImageEnX1;
    const QPointF v = c.CanvasToView(QPointF(c.LayersGetPosX(1) + 20, c.LayersGetPosY(1) + 20));
    c.MouseDown(0, 0, v.x(), v.y());
    c.MouseUp(0, 0, v.x(), v.y());
    ASSERT_EQ(album().FotoCorrente, 1);
    f.Pict_ApplicaAlbum_Click();
    ASSERT_EQ(album().AmbitoFoto, QStringLiteral("album"));
    QTest::mouseClick(f.Pict_BloccaFoto, Qt::LeftButton);
  }
  // Every photo of record `record`, shown, locked (or not) in its record and on its layer.
  static void Concorda(FormAlbum_libero& f, int record, bool bloccate, const char* dove) {
    const StatoAlbum& a = album();
    ASSERT_EQ(a.PaginaCorrente, record) << dove;
    const imaging::ImageCanvas& c = *f.ImageEnX1;
    ASSERT_EQ(c.LayersCount(), record == 6 ? 3 : 2) << dove << ", record " << record;
    for (int k = 1; k < c.LayersCount(); ++k) {
      EXPECT_EQ(a.Pagine[std::size_t(record)].Foto[std::size_t(k)].Bloccata, ComeFlag(bloccate))
          << dove << ", record " << record << ", slot " << k;
      EXPECT_EQ(c.LayersGetLocked(k), bloccate)
          << dove << ", the layer of record " << record << ", slot " << k;
      EXPECT_EQ(CampiDaStringa(c.LayersGetName(k))[CampoBloccata],
                bloccate ? QStringLiteral("True") : QStringLiteral("False"))
          << dove << ", the data string of record " << record << ", slot " << k;
    }
  }
};

TEST_F(BloccoAlbum, OgniPaginaMostrataHaLeFotoBloccateComeIlSuoRecord) {
  FormAlbum_libero& f = ConAlbum();
  const auto striscia = [&f](int record) { f.ImageEnMultiX2_ThumbClick(record - 2); };
  const auto dalRecord = [&f](int record) {
    album().PaginaCorrente = static_cast<std::int16_t>(record);
    statoPagine().RicostruisciDaRecord = Vero;
    CostruisceLaPagina(f.FinestraDiPagina());
    statoPagine().RicostruisciDaRecord = Falso;
  };

  ASSERT_NO_FATAL_FAILURE(BloccaNellAlbum(f));
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 5, true, "the page of the lock"));
  Vai(f, 6);
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 6, true, "locked, by the go-to box"));
  striscia(7);
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 7, true, "locked, by the page strip"));
  dalRecord(6);
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 6, true, "locked, from the record"));
  Vai(f, 5);
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 5, true, "locked, back on the page of the lock"));
  Vai(f, 7);
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  for (int r : {5, 6, 7}) {
    Vai(f, r);
    ASSERT_NO_FATAL_FAILURE(Concorda(f, r, true, "locked, opened again"));
  }

  // Unlocked from record 7: the page shown at the lock, record 5, is free again too.
  ASSERT_NO_FATAL_FAILURE(BloccaNellAlbum(f));
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 7, false, "the page of the unlock"));
  Vai(f, 5);
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 5, false, "unlocked, by the go-to box"));
  striscia(6);
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 6, false, "unlocked, by the page strip"));
  dalRecord(5);
  ASSERT_NO_FATAL_FAILURE(Concorda(f, 5, false, "unlocked, from the record"));
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  for (int r : {5, 6, 7}) {
    Vai(f, r);
    ASSERT_NO_FATAL_FAILURE(Concorda(f, r, false, "unlocked, opened again"));
  }
}

}  // namespace
}  // namespace q4::prova
