// The picker's OK as the user meets it: a stop leaves everything as it was, the questions, the
// copies in the editor's photo strip in date order, a photo that cannot be copied told and left
// out, and the hand-over the composition reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include "album/DatiAlbum.h"
#include "autocompose/ConfermaSceltaAuto.h"
#include "autocompose/StatoComposizione.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/ControlliFoto.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/StatoProgetto.h"
#include "tests/support/AlbumDiProva.h"
#include "tests/support/FotoProva.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

// Runs ConfermaSceltaAuto on real files in a temporary home and checks its return value, the
// messages shown, the strip and the folder of copies. A test fills a SceltaAuto and calls the
// function; the modal hook set in SetUp answers the dialogs that open meanwhile. The hook takes
// its answers from risposte and annullaElenco and records message texts in visti and listed photos
// in elencate. These members last for the whole test, so a test that calls the function again
// clears the logs it checks first. The application's state is global and outlives the fixture,
// hence the reset on both sides of a test.
class Conferma : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    // The reset has to come first: run later, it would wipe the limits and page counts set below.
    Azzera();
    ASSERT_FALSE(PreparaCartelleLavoro(*casa).isEmpty());
    StatoFondazione& f = fondazione();
    // The usual 300x200 test photo passes this minimum, while a 90x60 one falls short on both
    // sides.
    f.MinimoFoto = {100, 70};
    nuovoAlbum().PagineDialogo = 4;  // 3 pages
    // With 3 pages this gives room for 3 x 3 = 9 photos, and one photo a page makes 3 the least
    // accepted.
    nuovoAlbum().FotoPerPagina = 3;
    nuovoAlbum().PagineRichieste = 3;
    ui::testing::SetModalHook([this](ui::Form& form) {
      QApplication::processEvents();
      if (auto* m = dynamic_cast<FormMsg*>(&form)) {
        visti.push_back(fondazione().MsgRiga1);
        // Answers are used up front to back, one for each FormMsg; with none left the answer is
        // OK. The photo list does not draw on them, it follows annullaElenco.
        const bool ok = risposte.empty() ? true : risposte.front();
        if (!risposte.empty()) risposte.erase(risposte.begin());
        // A message that shows no Annulla is closed with OK even when the scripted answer was
        // false, and that answer is spent all the same.
        QTest::mouseClick(ok || !m->PictAnnulla->isVisible() ? m->PictOK : m->PictAnnulla,
                          Qt::LeftButton);
        return;
      }
      if (auto* m = dynamic_cast<FormMsgFotoMin*>(&form)) {
        visti.push_back(fondazione().MsgRiga1);
        // The photos start at index 1 of the global list, so entry 0 is dropped to let tests
        // compare with a plain list of paths.
        elencate.push_back(fondazione().FotoFuoriMisura.mid(1));
        QTest::mouseClick(annullaElenco && m->PictAnnulla->isVisible() ? m->PictAnnulla : m->PictOK,
                          Qt::LeftButton);
        return;
      }
      // A form of another kind is closed without an answer, otherwise the modal call would keep
      // the test waiting.
      form.Unload();
    });
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    ui::testing::SetModalHook({});
    Azzera();
    ConTempHome::TearDown();
  }
  static void Azzera() {
    resetForms();
    resetFondazione();
    resetAlbum();
    resetEditor();
    resetStatoPagine();
    resetNuovoAlbum();
    resetProgetto();
    resetComposizione();
  }
  // Saves a plain JPEG at a path relative to the temporary home and dates the file to noon of the
  // given day of March 2022. The tests in date order rest on that file time, so giorno must be a
  // real day, 1 to 31.
  QString Foto(QStringView rel, QSize d, int giorno) {
    const QString p = casa->percorso(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QImage im(d, QImage::Format_RGB32);
    im.fill(QColor(20, 160, 90));
    EXPECT_TRUE(im.save(p, "JPEG", 90));
    QFile f(p);
    // ReadWrite keeps the saved bytes, where WriteOnly alone would truncate them. The time is set
    // after the save, since writing the file would bring it back to the present.
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2022, 3, giorno), QTime(12, 0)),
                  QFileDevice::FileModificationTime);
    return p;
  }
  imaging::ThumbStripModel striscia;
  std::vector<QString> visti;
  std::vector<QStringList> elencate;
  std::vector<bool> risposte;
  bool annullaElenco = false;  // the photo list's Annulla, where it offers one
};

// A name made of one space counts as missing even with enough photos, and 2 photos are one short
// of the 3 pages. The hook answers OK to both messages and the call still returns false, so these
// stops leave the user no way on.
TEST_F(Conferma, StopsTellWhyAndLeaveEverythingAsItWas) {
  QStringList tre;
  for (int i = 1; i <= 3; ++i) tre << Foto(QStringLiteral("P/f%1.jpg").arg(i), {300, 200}, i);
  const struct {
    const char* nome;
    int foto;
    const char* riga1;
  } casi[] = {
      {" ", 3, "Devi inserire il nome dell'album!"},
      {"mare", 2, "Impossibile continuare!\rNumero insufficiente di foto selezionate (min. 3)"},
  };
  for (const auto& c : casi) {
    visti.clear();
    SceltaAuto s;
    s.nomeAlbum = QString::fromUtf8(c.nome);
    s.scelte = tre.mid(0, c.foto);
    EXPECT_FALSE(ConfermaSceltaAuto(s, striscia));
    ASSERT_EQ(visti.size(), 1u);
    EXPECT_EQ(visti[0], QString::fromUtf8(c.riga1));
    EXPECT_EQ(striscia.ThumbCount(), 0);
    EXPECT_TRUE(QDir(fondazione().PercorsoFotoOrigine).isEmpty());
  }
  // the orientation question answered Annulla: no copy
  visti.clear();
  // The single false is meant for the orientation question, which must therefore be the first
  // message of this call: an earlier one would use it up.
  risposte = {false};
  SceltaAuto s;
  s.nomeAlbum = "mare";
  s.scelte = tre;
  bool spenti = false, riaccesi = false;
  // Notes that comandi was called with false and with true; the order of the two calls is not
  // recorded.
  s.comandi = [&](bool on) { (on ? riaccesi : spenti) = true; };
  EXPECT_FALSE(ConfermaSceltaAuto(s, striscia));
  EXPECT_TRUE(spenti);
  EXPECT_TRUE(riaccesi);
  EXPECT_EQ(striscia.ThumbCount(), 0);
  EXPECT_TRUE(QDir(fondazione().PercorsoFotoOrigine).isEmpty());
}

// The size checks read headers only. Above 80 megapixels the photo is refused with its size told,
// before any question; 80 passes that check and OK goes on to its questions. A photo under the
// print minimum is asked about, and Annulla stops. Each stop leaves no copy and an empty strip.
TEST_F(Conferma, TheSizeChecksStopOrAskAndLeaveNoCopy) {
  QStringList due;
  for (int i = 1; i <= 2; ++i) due << Foto(QStringLiteral("P/f%1.jpg").arg(i), {300, 200}, i);
  // Writes a file that declares the given dimensions, so no image of 80 megapixels has to be
  // painted and encoded here.
  const auto falsa = [this](const char* nome, int w, int h) {
    const QString p = casa->percorso(u"P/") + QString::fromLatin1(nome);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(JpegConDimensioni(w, h));
    return p;
  };
  const QString orientamento = QStringLiteral(
      "Hai controllato l'orientamento delle foto?\rLe "
      "foto mal orientate influenzeranno negativamente il "
      "layout della pagina!");
  // The limit is tried on both sides: 9000 x 9000 is 81 million pixels and is refused, 10000 x
  // 8000 is exactly 80 million and passes.
  const struct {
    QString foto;
    QString elenco;  // the first line of the photo list shown; empty: none
    bool domandaOrientamento;
  } casi[] = {
      {falsa("81.jpg", 9000, 9000), MessaggioFotoTroppoGrande(81), false},
      {falsa("80.jpg", 10000, 8000), QString(), true},
      {Foto(u"P/piccola.jpg", {90, 60}, 9),
       QStringLiteral("Queste immagini sono di bassa qualità!\rIl risultato nella stampa può "
                      "essere insoddisfacente"),
       false},
  };
  annullaElenco = true;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.foto.toStdString());
    visti.clear();
    elencate.clear();
    // Filled again for each case, because a case that stops at the photo list leaves answers
    // unused and they would go to the next case's questions.
    risposte = {true, false};  // the mixed-format question OK, the orientation one Annulla
    SceltaAuto s;
    s.nomeAlbum = "mare";
    s.scelte = due;
    // The photo under test goes between the two good ones, which also brings the count to the
    // minimum of 3, so the call gets past the count check.
    s.scelte.insert(1, c.foto);
    EXPECT_FALSE(ConfermaSceltaAuto(s, striscia));
    if (c.elenco.isEmpty()) {
      EXPECT_TRUE(elencate.empty());
    } else {
      ASSERT_EQ(elencate.size(), 1u);
      EXPECT_EQ(elencate.front(), QStringList{c.foto});
      EXPECT_NE(std::find(visti.begin(), visti.end(), c.elenco), visti.end());
    }
    // The orientation question shows how far the call went: it appears only for the photo that
    // passes the size checks.
    EXPECT_EQ(std::find(visti.begin(), visti.end(), orientamento) != visti.end(),
              c.domandaOrientamento);
    EXPECT_EQ(striscia.ThumbCount(), 0);
    EXPECT_TRUE(QDir(fondazione().PercorsoFotoOrigine).isEmpty());
  }
}

TEST_F(Conferma, AmongManyPhotosTheFirstTooLargeIsNamedAndTheSmallOnesListedInOrder) {
  // Enough photos for their headers to be read on several workers: what the user is told
  // follows the order of the choice.
  nuovoAlbum().PagineDialogo = 11;  // 10 pages of up to 3
  nuovoAlbum().FotoPerPagina = 3;
  QStringList scelte;
  for (int i = 1; i <= 24; ++i)
    scelte << Foto(QStringLiteral("M/f%1.jpg").arg(i), i % 5 == 2 ? QSize(90, 60) : QSize(300, 200),
                   1 + i % 28);
  const auto grande = [this](const QString& nome, int w, int h) {
    const QString p = casa->percorso(u"M/") + nome;
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(JpegConDimensioni(w, h));
    return p;
  };
  QStringList piccole;
  // The small photos are those with i % 5 == 2, that is f2, f7, f12, f17 and f22, collected in the
  // order of the choice.
  for (const QString& p : scelte)
    if (QImageReader(p).size().width() == 90) piccole << p;
  ASSERT_EQ(piccole.size(), 5);
  const QByteArray prima = qgetenv("QUARNELO4_THREAD_COPIA");
  // The same choice runs with one worker and with six; the expected messages are identical,
  // whichever header is read first.
  for (const char* lavoratori : {"1", "6"}) {
    SCOPED_TRACE(lavoratori);
    qputenv("QUARNELO4_THREAD_COPIA", lavoratori);
    // Two too large, the smaller one first: it is the one named.
    SceltaAuto s;
    s.nomeAlbum = "mare";
    s.scelte = scelte;
    // The later position is filled first. Inserting a.jpg at 9 then pushes b.jpg from 17 to 18, so
    // a.jpg is the first too large one in the choice. The 26 photos still fit the 10 x 3 places.
    s.scelte.insert(17, grande(QStringLiteral("b.jpg"), 10000, 9000));
    s.scelte.insert(9, grande(QStringLiteral("a.jpg"), 9000, 9000));
    visti.clear();
    elencate.clear();
    EXPECT_FALSE(ConfermaSceltaAuto(s, striscia));
    ASSERT_EQ(elencate.size(), 1u);
    EXPECT_EQ(elencate.front(), QStringList{s.scelte[9]});
    EXPECT_EQ(visti.back(), MessaggioFotoTroppoGrande(81));
    // None too large: the small ones listed in the order chosen, and Annulla stops there.
    s.scelte = scelte;
    visti.clear();
    elencate.clear();
    annullaElenco = true;
    EXPECT_FALSE(ConfermaSceltaAuto(s, striscia));
    annullaElenco = false;
    ASSERT_EQ(elencate.size(), 1u);
    EXPECT_EQ(elencate.front(), piccole);
    EXPECT_EQ(striscia.ThumbCount(), 0);
    EXPECT_TRUE(QDir(fondazione().PercorsoFotoOrigine).isEmpty());
  }
  qputenv("QUARNELO4_THREAD_COPIA", prima);
  // An unset variable reads as empty, and putting that back would leave it defined, so it is
  // removed instead.
  if (prima.isEmpty()) qunsetenv("QUARNELO4_THREAD_COPIA");
}

TEST_F(Conferma, FullPagePhotosAreOneAPage) {
  // The same 3 pages that take 9 photos otherwise now take 3 x 1, so the fourth photo is one too
  // many.
  composizione().TuttaPagina = Vero;
  QStringList quattro;
  for (int i = 1; i <= 4; ++i) quattro << Foto(QStringLiteral("P/t%1.jpg").arg(i), {300, 200}, i);
  SceltaAuto s;
  s.nomeAlbum = "mare";
  s.scelte = quattro;  // 3 pages hold 3 full-page photos
  EXPECT_FALSE(ConfermaSceltaAuto(s, striscia));
  ASSERT_EQ(visti.size(), 1u);
  EXPECT_EQ(visti[0], QStringLiteral("Impossibile continuare!\rTroppe foto selezionate (max. 3)"));
  EXPECT_EQ(striscia.ThumbCount(), 0);
}

TEST_F(Conferma, CopiesInDateOrderIntoTheStripAndADamagedPhotoLeftOut) {
  const QString c = Foto(u"P/a/c.jpg", {300, 200}, 3);
  const QString a = Foto(u"P/a/a.jpg", {300, 200}, 1);
  // Same file name as the photo above but from another folder: its copy has to be renamed, here to
  // a__copia_1.jpg, instead of replacing the first.
  const QString b = Foto(u"P/b/a.jpg", {200, 300}, 2);
  const QString rotta = casa->percorso(u"P/b/rotta.jpg");
  {
    QFile f(rotta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64, 'x'));
  }
  // Two more whose header reads but whose data are damaged.
  const QString rimescolata = casa->percorso(u"P/b/rimescolata.jpg");
  const QString meta = casa->percorso(u"P/b/meta.jpg");
  for (const QString& p : {rimescolata, meta}) {
    ASSERT_TRUE(ScriviFoto(p, Trama(300, 200)));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray buona = f.readAll();
    f.seek(0);
    f.write(p == meta ? JpegMetaConFine(buona) : JpegScansioneRimescolata(buona));
    // Cuts what is left of the good file when the damaged bytes are fewer.
    f.resize(f.pos());
  }
  const QString d = Foto(u"P/a/d.jpg", {300, 200}, 4);
  SceltaAuto s;
  s.nomeAlbum = "  mare ";
  // Chosen out of order on purpose. By day the readable ones are a (1), b (2), c (3) and d (4),
  // which gives the four names expected below.
  s.scelte = {c, rotta, a, rimescolata, b, meta, d};
  s.perData = true;
  ASSERT_TRUE(ConfermaSceltaAuto(s, striscia));
  ASSERT_EQ(striscia.ThumbCount(), 4);
  const QStringList attesi = {"a.jpg", "a__copia_1.jpg", "c.jpg", "d.jpg"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(QFileInfo(striscia.ThumbFileName(i)).fileName(), attesi[i]) << i;
  EXPECT_EQ(composizione().FotoSelezionate, 4);
  EXPECT_EQ(album().NomeAlbum, QStringLiteral("mare"));
  EXPECT_EQ(album().NumeroPagine, 7);
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  // the damaged photos were told as not copied, the unreadable one in the quality list too
  ASSERT_FALSE(elencate.empty());
  QStringList nonCopiate = elencate.back();
  // Sorted because the test fixes which photos are told, not their order.
  nonCopiate.sort();
  EXPECT_EQ(nonCopiate, (QStringList{meta, rimescolata, rotta}));
  EXPECT_EQ(visti.back(), QStringLiteral("Queste foto non possono essere lette o copiate:"));
}

// Three sizes, one of them portrait, all end 1600 wide and lower than wide: the 3000x2000 photo
// shrinks, the 600x400 one grows, and the 800x1200 one is turned. Two sources share the name
// IMG_7.jpg, so three files in FotoTemp prove that neither reduction replaced the other.
TEST_F(Conferma, ContactSheetsCopyReductionsUniqueAndLandscapeAtTheirFinalSize) {
  progetto().AlbumProvini = Vero;
  const QString a = Foto(u"P/a/IMG_7.jpg", {3000, 2000}, 1);
  const QString b = Foto(u"P/b/IMG_7.jpg", {800, 1200}, 2);
  const QString c = Foto(u"P/c/x.jpg", {600, 400}, 3);
  SceltaAuto s;
  s.nomeAlbum = "provini";
  s.scelte = {a, b, c};
  ASSERT_TRUE(ConfermaSceltaAuto(s, striscia));
  EXPECT_TRUE(visti.empty());  // no orientation question for contact sheets
  ASSERT_EQ(striscia.ThumbCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const QSize d = QImageReader(striscia.ThumbFileName(i)).size();
    EXPECT_EQ(d.width(), 1600) << i;
    EXPECT_LT(d.height(), d.width()) << i;
  }
  EXPECT_EQ(QDir(fondazione().PercorsoLavoro + "/FotoTemp").entryList(QDir::Files).size(), 3);
  EXPECT_NE(QFileInfo(striscia.ThumbFileName(0)).fileName(),
            QFileInfo(striscia.ThumbFileName(1)).fileName());
}

// The names and the chosen order both give a, m, z, and so would the times at which the reductions
// are written. Only the dates of the source photos, days 1, 2 and 3 for z, m and a, give the order
// expected.
TEST_F(Conferma, ContactSheetsInDateOrderGoByThePhotosTheReductionsWereMadeFrom) {
  progetto().AlbumProvini = Vero;
  const QString z = Foto(u"P/a/z.jpg", {600, 400}, 1);
  const QString m = Foto(u"P/b/m.jpg", {600, 400}, 2);
  const QString a = Foto(u"P/c/a.jpg", {400, 600}, 3);
  SceltaAuto s;
  s.nomeAlbum = "provini";
  s.scelte = {a, m, z};  // the reductions are made now, in this order
  s.perData = true;
  ASSERT_TRUE(ConfermaSceltaAuto(s, striscia));
  ASSERT_EQ(striscia.ThumbCount(), 3);
  const QStringList attesi = {"z.jpg", "m.jpg", "a.jpg"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(QFileInfo(striscia.ThumbFileName(i)).fileName(), attesi[i]) << i;
}

}  // namespace
}  // namespace q4::prova
