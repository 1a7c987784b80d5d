// The personal backgrounds windows driven as a user would: the collection window (list, delete,
// a new background from a photo or a colour) and the backup, restore and folder-name windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <functional>

#include "album/DatiAlbum.h"
#include "album/SfondiPersonali.h"
#include "backgrounds/ArchivioSfondi.h"
#include "backgrounds/FormSalvaPersonal.h"
#include "backgrounds/FormSfondiPersonali.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "tests/support/RispostaMessaggio.h"
#include "tests/support/TempHome.h"

using namespace q4;
using namespace q4::prova;

namespace {

// The default 60 x 40 size is what the first test later reads back as an image width of 60. The
// ASSERT leaves just this function: a failed write is recorded, but the calling test goes on.
void Jpeg(const QString& file, QSize misura = QSize(60, 40), QColor colore = QColor(30, 120, 200)) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QImage img(misura, QImage::Format_RGB32);
  img.fill(colore);
  ASSERT_TRUE(img.save(file, "JPG")) << file.toStdString();
}

using Messaggio = ModaliDiProva::Messaggio;

// Shared ground for these tests: a temporary home, a separate and initially empty program folder,
// a landscape album, and modal windows driven by the test. A test puts pictures on disk, refills
// the shared tables, then opens the window with its steps already stored in `azione`.
class Finestre : public ConTempHome, protected ModaliDiProva {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    resetForms();
    resetFondazione();
    resetAlbum();
    resetSfondiPersonali();
    entrateSfondiPersonali() = {};
    // Kept so that TearDown can put the variable back; otherwise later tests in the same process
    // would look for the program in a deleted temporary folder.
    precedente_ = qgetenv("QUARNELO4_PROGRAMMA");
    installazione = casa->percorso(u"installazione");
    QDir().mkpath(installazione);
    // The button pictures stay those of the program folder: their stores are read once a run.
    FormPulsanti();
    FormPulsantiBis();
    ArchivioCornice();
    ArchivioFinestra(u"FormSfondiPersonali"_qs);
    qputenv("QUARNELO4_PROGRAMMA", installazione.toUtf8());

    // A landscape album at work: the three PercorsoSfondiPers folders hold the backgrounds of the
    // album itself, apart from the collection that Collezione writes. The 692 x 490 page gives the
    // proportion of about 1.4 that the photo selection must keep.
    StatoFondazione& f = fondazione();
    f.PercorsoDati = casa->documenti() + QStringLiteral("/QUARNELO4");
    f.PercorsoLavoro = f.PercorsoDati + QStringLiteral("/progetti/Temp");
    QDir().mkpath(f.PercorsoLavoro);
    f.SottocartellaModello = QStringLiteral("/Modello_O");
    const QString base = f.PercorsoLavoro + QStringLiteral("/SfondiPersonali/orizzontali");
    f.PercorsoSfondiPersNav = base + QStringLiteral("/nav");
    f.PercorsoSfondiPersPagina = base + QStringLiteral("/pagina");
    f.PercorsoSfondiPersStampa = base + QStringLiteral("/stampa");
    f.PaginaLarghezza = 692;
    f.PaginaAltezza = 490;
    StatoAlbum& a = album();
    a.FormatoAlbum = QStringLiteral("orizz");
    a.NumeroPagine = 20;
    // Pages count from 1, and the cover is Pagine[1], so 20 pages need 21 entries.
    a.Pagine.assign(21, DatiPagina{});

    InstallaModali();
  }
  // The reverse of SetUp: the modal hooks go first and the temporary home last. The entries must
  // be emptied because the tests store lambdas there that capture their own local variables by
  // reference, and these are gone once the test body returns.
  void TearDown() override {
    TogliModali();
    resetForms();
    entrateSfondiPersonali() = {};
    qputenv("QUARNELO4_PROGRAMMA", precedente_);
    ConTempHome::TearDown();
  }

  QString Utente(const QString& rel) const { return CartellaSovrapposta() + u'/' + rel; }
  // Writes the same file name in the three size folders of the landscape collection, since one
  // background is three files. With `utente` false they go to the program folder instead of the
  // user's overlay, which makes a background that came with the installation.
  void Collezione(const QString& nome, bool utente = true) {
    for (int t = 0; t < 3; ++t) {
      const QString rel = CartellaCollezione(u"Modello_O"_qs, t) + u'/' + nome;
      Jpeg(utente ? Utente(rel) : installazione + u'/' + rel);
    }
  }
  // The window shown modally; `passi` runs inside it as the user.
  void Apri(std::function<void(FormSfondiPersonali&)> passi) {
    // Has to be stored before ShowModal, which does not return until the window closes. The cast
    // to a reference throws if a different form turns up, so the steps cannot run on the wrong
    // window. An ASSERT that fails inside `passi` ends just those steps, and the checks after Apri
    // still run.
    azione = [passi](ui::Form& f) { passi(dynamic_cast<FormSfondiPersonali&>(f)); };
    forms().FormSfondiPersonali().ShowModal();
  }
  // `i` counts thumbnails from 0, while the rows of the tables count from 1.
  static QString Didascalia(FormSfondiPersonali& w, int i) {
    return w.ImageEnMultiX1->ThumbGetText(i, 2);
  }

  QString installazione;

 private:
  QByteArray precedente_;
};

// Three backgrounds are in the collection and two others in the album's own folders. The window
// must keep them apart: it counts the album's two but lists the collection's three.
TEST_F(Finestre, LaCollezioneSiVedeNellaStrisciaEIlPrimoAMisuraPagina) {
  for (const char* n : {"600000001.jpg", "600000002.jpg", "600000003.jpg"})
    Collezione(QString::fromLatin1(n));
  for (const char* n : {"600000008.jpg", "600000009.jpg"})
    for (const char* t : {"nav", "pagina", "stampa"})
      Jpeg(fondazione().PercorsoLavoro + QStringLiteral("/SfondiPersonali/orizzontali/%1/%2")
                                             .arg(QLatin1String(t), QLatin1String(n)));
  // Run after the files are written, because the tables are filled from what is on disk at that
  // moment.
  RiempiArraySfondiPersonali();
  Apri([&](FormSfondiPersonali& w) {
    EXPECT_EQ(w.NumeroSfondiAlbum, 2);
    EXPECT_EQ(NumeroRigheSfondi(w.SfondiPersonaliGestione), 3);
    // An ASSERT, because the captions of thumbnails 0 and 2 are read next.
    ASSERT_EQ(w.ImageEnMultiX1->ThumbCount(), 3);
    // Under each picture the background's name, not the row's inner data.
    EXPECT_EQ(Didascalia(w, 0), u"600000001.jpg");
    EXPECT_EQ(Didascalia(w, 2), u"600000003.jpg");
    EXPECT_EQ(w.RigaSfondo, 1);
    EXPECT_TRUE(w.ImageEnMultiX1->isVisible());
    EXPECT_EQ(w.ImageEnMultiX1->Left(), 10);
    EXPECT_EQ(w.ImageEnX1->ImageWidth(), 60);  // the page-size picture of the first row
    EXPECT_EQ(w.PictPagina->Left(), 275);
    EXPECT_EQ(w.ImageEnX1->Width(), 700);
    EXPECT_TRUE(w.PictCancella->isVisible());
  });
}

// Deletes the middle one of three, the case where thumbnail numbers and row numbers stop matching:
// the row stays in the window's table with a mark, while its thumbnail goes away.
TEST_F(Finestre, CancellareIlSecondoToglieITreFileESegnaLaRiga) {
  for (const char* n : {"600000001.jpg", "600000002.jpg", "600000003.jpg"})
    Collezione(QString::fromLatin1(n));
  RiempiArraySfondiPersonali();
  Apri([&](FormSfondiPersonali& w) {
    // Selecting by code is followed by a direct call to the click handler, which is what moves
    // RigaSfondo to row 2.
    w.ImageEnMultiX1->SelectedThumb(1);
    w.ImageEnMultiX1_ThumbClick(1);
    // Read before the deletion, because afterwards RigaSfondo points to another row and the name
    // of the deleted files could no longer be found through it.
    const QString nome = w.SfondiPersonaliGestione[std::size_t(w.RigaSfondo)][ColNomeFile];
    QTest::mouseClick(w.PictCancella, Qt::LeftButton);
    EXPECT_EQ(w.SfondiPersonaliGestione[std::size_t(w.RigaSfondo == 2 ? 2 : 2)][ColCancellato],
              u"C");
    ASSERT_EQ(w.ImageEnMultiX1->ThumbCount(), 2);
    EXPECT_EQ(Didascalia(w, 0), u"600000001.jpg");
    EXPECT_EQ(Didascalia(w, 1), u"600000003.jpg");
    // Two thumbnails are left but the row is 3: the deleted row 2 keeps its place, so thumbnail 0
    // is row 1 and thumbnail 1 is row 3.
    EXPECT_EQ(w.RigaSfondo, 3);  // the last is shown
    for (int t = 0; t < 3; ++t)
      EXPECT_FALSE(QFileInfo::exists(Utente(CartellaCollezione(u"Modello_O"_qs, t) + u'/' + nome)));
  });
  // The one message is the question itself. No reply was queued for it, and the deletion went
  // ahead.
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga1, u"Vuoi veramente cancellare questo sfondo?");
  // Read after the window has closed: the shared table must agree with the disk, not just the
  // window's own copy.
  EXPECT_EQ(NumeroRigheSfondi(sfondiPersonali().SfondiPersonaliAlbum), 2);
}

// Guards against a fixed limit on the number of rows, both when listing and when deleting the very
// last one.
TEST_F(Finestre, UnaCollezioneDiPiuDiDuecentoSiVedeInteraESiCancellaAncheLUltimo) {
  // A restored backup brought 250 backgrounds into the collection.
  const QString modello = casa->percorso(u"modello.jpg");
  // The picture is encoded once and then copied 750 times (250 names in three sizes), which is
  // much quicker than encoding it each time.
  Jpeg(modello);
  for (int i = 0; i < 250; ++i)
    for (int t = 0; t < 3; ++t) {
      // The names run from 700000000 to 700000249, all nine digits long, so their alphabetical
      // order is also their numeric order. Thumbnail 249 is therefore row 250 and file
      // 700000249.jpg, the one looked for at the end.
      const QString file = Utente(CartellaCollezione(u"Modello_O"_qs, t) +
                                  QStringLiteral("/%1.jpg").arg(700000000 + i));
      QDir().mkpath(QFileInfo(file).absolutePath());
      ASSERT_TRUE(QFile::copy(modello, file));
    }
  RiempiArraySfondiPersonali();
  risposte = {true};
  Apri([&](FormSfondiPersonali& w) {
    EXPECT_EQ(NumeroRigheSfondi(w.SfondiPersonaliGestione), 250);
    ASSERT_EQ(w.ImageEnMultiX1->ThumbCount(), 250);
    w.ImageEnMultiX1->SelectedThumb(249);
    w.ImageEnMultiX1_ThumbClick(249);
    EXPECT_EQ(w.RigaSfondo, 250);
    QTest::mouseClick(w.PictCancella, Qt::LeftButton);
    EXPECT_EQ(w.SfondiPersonaliGestione[250][ColCancellato], u"C");
  });
  for (int t = 0; t < 3; ++t)
    EXPECT_FALSE(QFileInfo::exists(
        Utente(CartellaCollezione(u"Modello_O"_qs, t) + QStringLiteral("/700000249.jpg"))));
  EXPECT_EQ(NumeroRigheSfondi(sfondiPersonali().SfondiPersonaliAlbum), 249);
}

TEST_F(Finestre, ApplicaMostraLeImmaginiDelSuoArchivio) {
  // Clears the list of missing pictures, so that what earlier tests in the same run left there
  // does not count against this window.
  AzzeraImmaginiMancanti();
  Apri([&](FormSfondiPersonali& w) {
    w.PictApplicaSfondi->SetVisible(true);
    EXPECT_FALSE(w.PictApplicaSfondi->Picture().isNull());
    // Copies of a Qt picture share one cache key until they are changed, so equal keys prove that
    // the button shows the very picture of the store and not just a similar one.
    EXPECT_EQ(w.PictApplicaSfondi->Picture().cacheKey(),
              ImmaginePulsantiBis(u"PictApplica_norm"_qs).cacheKey());
    // Moving the mouse over the button must swap in the yellow picture.
    QTest::mouseMove(w.PictApplicaSfondi, QPoint(20, 10));
    EXPECT_EQ(w.PictApplicaSfondi->Picture().cacheKey(),
              ImmaginePulsantiBis(u"PictApplica_giallo"_qs).cacheKey());
  });
  // Nothing the window asked for was missing: no warning at its start.
  EXPECT_EQ(ImmaginiMancanti(), QStringList());
}

// Two refusals for different reasons: the first background is used by a page, the second exists
// just in the program folder, which deleting must not touch.
TEST_F(Finestre, UnoSfondoUsatoOSoloInstallatoNonSiCancella) {
  Collezione(u"600000001.jpg"_qs);
  Collezione(u"600000002.jpg"_qs, false);
  album().Pagine[1].Sfondo = QStringLiteral("personalizzati\\");  // the cover uses the first
  // Folder prefix and number together name the background: 600000001 here stands for the file
  // 600000001.jpg written above.
  album().Pagine[1].NumeroModello = 600000001;
  RiempiArraySfondiPersonali();
  Apri([&](FormSfondiPersonali& w) {
    // Neither deletion succeeds, so the strip does not shift and indexes 0 and 1 stay valid for
    // both rounds.
    for (int i = 0; i < 2; ++i) {
      w.ImageEnMultiX1_ThumbClick(i);
      QTest::mouseClick(w.PictCancella, Qt::LeftButton);
    }
    EXPECT_EQ(w.ImageEnMultiX1->ThumbCount(), 2);
  });
  // One message for the background in use, then two for the installed one: the question, followed
  // by the failure. That makes 1 + 2 = 3.
  ASSERT_EQ(messaggi.size(), 3u);  // in use: refused before any question
  EXPECT_EQ(messaggi[0].riga2, u"Questo sfondo é usato nel progetto.");
  EXPECT_EQ(messaggi[1].riga1, u"Vuoi veramente cancellare questo sfondo?");
  EXPECT_EQ(messaggi[2].riga1, u"ATTENZIONE: impossibile cancellare!");
  for (int t = 0; t < 3; ++t)
    EXPECT_TRUE(QFileInfo::exists(installazione + u'/' + CartellaCollezione(u"Modello_O"_qs, t) +
                                  u"/600000002.jpg"_qs));
}

// A camera-sized photo: grey, a coloured square in each corner, a red disc near the top left.
QImage FotoDiProva() {
  QImage img(6000, 4000, QImage::Format_RGB32);
  img.fill(QColor(128, 128, 128));
  QPainter p(&img);
  p.fillRect(0, 0, 400, 400, QColor(0, 0, 255));
  p.fillRect(5600, 0, 400, 400, QColor(0, 255, 0));
  p.fillRect(0, 3600, 400, 400, QColor(255, 255, 0));
  p.fillRect(5600, 3600, 400, 400, QColor(255, 0, 255));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 0, 0));
  // The centre (685, 625) is the middle of the selection drawn later, about 86 to 1286 across and
  // 197 to 1054 down, so the disc must end up in the centre of the saved background.
  p.drawEllipse(QPoint(685, 625), 300, 300);
  return img;
}

// JPEG compression and scaling alter the colours slightly, so each channel may be off by up to 39:
// a grey of 128 accepts 89 to 167. The test colours lie much further apart than that.
bool Vicino(QColor c, QColor atteso) {
  return std::abs(c.red() - atteso.red()) < 40 && std::abs(c.green() - atteso.green()) < 40 &&
         std::abs(c.blue() - atteso.blue()) < 40;
}

TEST_F(Finestre, UnoSfondoDaUnaFotoSiSceglieSullaFotoInteraESiTagliaDaiSuoiPixel) {
  const QString foto = casa->percorso(u"foto/paesaggio.jpg");
  QDir().mkpath(QFileInfo(foto).absolutePath());
  ASSERT_TRUE(FotoDiProva().save(foto, "JPG", 92));
  // Stands in for the window that picks a file, so the test needs no file dialog.
  entrateSfondiPersonali().ScegliFoto = [&] { return std::optional<QString>(foto); };
  int strisciaEditor = 0;
  // Counts how often the editor is asked to refill its own strip; one save must give exactly one
  // call.
  entrateSfondiPersonali().RiempiElencoSfondi = [&] { ++strisciaEditor; };
  RiempiArraySfondiPersonali();
  Apri([&](FormSfondiPersonali& w) {
    EXPECT_FALSE(w.PictCancella->isVisible());  // nothing to delete yet
    EXPECT_FALSE(w.Pict_salva->isVisible());    // nor to save
    QTest::mouseClick(w.Pict_Nuovo, Qt::LeftButton);
    EXPECT_TRUE(w.Picture3->isVisible());
    QTest::mouseClick(w.Picture5, Qt::LeftButton);
    EXPECT_TRUE(w.Pict_salva->isVisible());
    EXPECT_FALSE(w.PictOK->isVisible());

    // The whole photo in the 700 x 500 box: its four corners in view, the bands above and below
    // it shared out evenly (6000 x 4000 fits as 700 x 467).
    const QImage visto = w.ImageEnX1->grab().toImage();
    // At 700 / 6000 a corner square of 400 pixels becomes about 47 on screen, and the bands are
    // about 17 high. The upper squares thus cover roughly y 17 to 63 and the lower ones 437 to
    // 483, so the points at 27 and 473 fall inside them.
    ASSERT_EQ(visto.size(), QSize(700, 500));
    EXPECT_TRUE(Vicino(visto.pixelColor(10, 27), QColor(0, 0, 255)));
    EXPECT_TRUE(Vicino(visto.pixelColor(690, 27), QColor(0, 255, 0)));
    EXPECT_TRUE(Vicino(visto.pixelColor(10, 473), QColor(255, 255, 0)));
    EXPECT_TRUE(Vicino(visto.pixelColor(690, 473), QColor(255, 0, 255)));
    EXPECT_TRUE(Vicino(visto.pixelColor(350, 250), QColor(128, 128, 128)));
    // The starting selection: the most of the photo at the page's 1.4, centred, inside it.
    EXPECT_EQ(w.ImageEnX1->SelectionLeft(), 200);
    EXPECT_EQ(w.ImageEnX1->SelectionTop(), 0);
    EXPECT_EQ(w.ImageEnX1->SelectionRight(), 5800);
    EXPECT_EQ(w.ImageEnX1->SelectionBottom(), 4000);

    // A selection drawn with the mouse at other proportions snaps back at the release.
    QTest::mousePress(w.ImageEnX1, Qt::LeftButton, {}, QPoint(10, 40));
    QTest::mouseMove(w.ImageEnX1, QPoint(150, 250));
    QTest::mouseRelease(w.ImageEnX1, Qt::LeftButton, {}, QPoint(150, 250));
    EXPECT_EQ(w.ImageEnX1->SelectionLeft(), 200);
    EXPECT_EQ(w.ImageEnX1->SelectionRight(), 5800);
    // One at 1.4 around the red disc stays, in the photo's own pixels.
    QTest::mousePress(w.ImageEnX1, Qt::LeftButton, {}, QPoint(10, 40));
    QTest::mouseMove(w.ImageEnX1, QPoint(150, 140));
    QTest::mouseRelease(w.ImageEnX1, Qt::LeftButton, {}, QPoint(150, 140));
    EXPECT_NEAR(w.ImageEnX1->SelectionLeft(), 86, 2);
    EXPECT_NEAR(w.ImageEnX1->SelectionRight(), 1286, 2);
    EXPECT_NEAR(w.ImageEnX1->SelectionTop(), 197, 6);
    EXPECT_NEAR(w.ImageEnX1->SelectionBottom(), 1054, 6);
    QTest::mouseClick(w.Pict_salva, Qt::LeftButton);
    // The strip gains the new background while the window is still open.
    EXPECT_EQ(w.ImageEnMultiX1->ThumbCount(), 1);
    EXPECT_TRUE(w.PictOK->isVisible());
  });
  EXPECT_TRUE(messaggi.empty());
  EXPECT_EQ(strisciaEditor, 1);
  const TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
  ASSERT_EQ(NumeroRigheSfondi(t), 1);
  const QString nome = t[1][ColNomeFile];
  const FileSfondo f = FileSfondoCollezione(u"Modello_O"_qs, nome);
  const QImage stampa(f.stampa), pagina(f.pagina);
  // The cut at 1.4 keeps its proportions at print size: about 2573 high, not stretched to 2480.
  EXPECT_EQ(stampa.width(), 3602);
  EXPECT_NEAR(stampa.height(), 2573, 6);
  EXPECT_EQ(pagina.size(), QSize(692, 490));
  EXPECT_EQ(QImage(f.nav).width(), 136);
  // What was selected, and only that: the blue corner at its top left, the red disc in its
  // middle, grey to the right.
  for (const QImage* img : {&stampa, &pagina}) {
    // The samples lie 2% in from the edges. In the selection the blue square reaches about 26%
    // across and 24% down, so the top left sample hits it, while the samples on the right are past
    // both the square and the disc and must be grey.
    const int W = img->width(), H = img->height();
    EXPECT_TRUE(Vicino(img->pixelColor(W / 50, H / 50), QColor(0, 0, 255)));
    EXPECT_TRUE(Vicino(img->pixelColor(W / 2, H / 2), QColor(255, 0, 0)));
    EXPECT_TRUE(Vicino(img->pixelColor(W - W / 50, H / 50), QColor(128, 128, 128)));
    EXPECT_TRUE(Vicino(img->pixelColor(W - W / 50, H - H / 50), QColor(128, 128, 128)));
  }
  // The new files belong in the user's overlay, and the work must leave no temp.jpg behind in the
  // projects folder.
  EXPECT_TRUE(f.stampa.startsWith(CartellaSovrapposta()));
  EXPECT_FALSE(QFileInfo::exists(fondazione().PercorsoDati + u"/progetti/temp.jpg"_qs));
}

// A plain colour instead of a photo, on a square album. The height of 490 set by SetUp stays, so
// changing the width alone makes the page square.
TEST_F(Finestre, UnoSfondoColoratoQuadrato) {
  album().FormatoAlbum = QStringLiteral("quad");
  fondazione().SottocartellaModello = QStringLiteral("/Modello_Q");
  fondazione().PaginaLarghezza = 490;
  // Replaces the colour picker; the colour it is offered as a starting value is ignored.
  entrateSfondiPersonali().ScegliColore = [](QColor) {
    return std::optional<QColor>(QColor(250, 0, 0));
  };
  RiempiArraySfondiPersonali();
  Apri([&](FormSfondiPersonali& w) {
    QTest::mouseClick(w.Pict_Nuovo, Qt::LeftButton);
    QTest::mouseClick(w.Picture4, Qt::LeftButton);
    EXPECT_FALSE(w.PictRiattiva->isVisible());
    // The canvas is already at the print size of 3508 before saving, and the saved print file must
    // have the same side.
    EXPECT_EQ(w.ImageEnX1->ImageWidth(), 3508);
    QTest::mouseClick(w.Pict_salva, Qt::LeftButton);
  });
  EXPECT_TRUE(messaggi.empty());
  const TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
  ASSERT_EQ(NumeroRigheSfondi(t), 1);
  const FileSfondo f = FileSfondoCollezione(u"Modello_Q"_qs, t[1][ColNomeFile]);
  const QImage stampa(f.stampa);
  EXPECT_EQ(stampa.size(), QSize(3508, 3508));
  EXPECT_NEAR(stampa.pixelColor(1000, 1000).red(), 250, 6);
}

TEST_F(Finestre, SalvareUnaFotoSenzaSelezioneAvvisaENonScriveNulla) {
  const QString foto = casa->percorso(u"foto/p.jpg");
  Jpeg(foto, QSize(1400, 1000));
  entrateSfondiPersonali().ScegliFoto = [&] { return std::optional<QString>(foto); };
  RiempiArraySfondiPersonali();
  Apri([&](FormSfondiPersonali& w) {
    QTest::mouseClick(w.Pict_Nuovo, Qt::LeftButton);
    QTest::mouseClick(w.Picture5, Qt::LeftButton);
    // Removes the selection that opening the photo had set, so that saving finds none.
    w.ImageEnX1->ClearSelection();
    QTest::mouseClick(w.Pict_salva, Qt::LeftButton);
    EXPECT_TRUE(w.ImageEnX1->HasSelection());  // the stored one is back
  });
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga2, u"NON hai fatto nessuna selezione!");
  EXPECT_EQ(NumeroRigheSfondi(sfondiPersonali().SfondiPersonaliAlbum), 0);
}

// ---- backup and restore windows ----------------------------------------------------------

TEST_F(Finestre, IlBackupCopiaNellaCartellaSceltaEDiceComeEAndato) {
  // Just the landscape collection has a picture, yet the copy must also contain the folders of the
  // other shapes, as the check on quadrati/nav shows.
  Collezione(u"600000001.jpg"_qs);
  const QString verso = casa->percorso(u"chiavetta");
  QDir().mkpath(verso);
  azione = [&](ui::Form& f) {
    auto& w = dynamic_cast<FormSalvaPersonal&>(f);
    EXPECT_TRUE(w.Pict_aiuto->isVisible());
    // The tree's handler is called directly with the path, as if the user had picked that folder.
    w.CnTreeView1_SelChanged(verso);
    QTest::mouseClick(w.PictSalva, Qt::LeftButton);
  };
  forms().FormSalvaPersonal().ShowModal();
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga1, u"copia effettuata con successo!");
  EXPECT_TRUE(QFileInfo::exists(verso + u"/orizzontali/stampa/600000001.jpg"_qs));
  EXPECT_TRUE(QFileInfo(verso + u"/quadrati/nav"_qs).isDir());
}

TEST_F(Finestre, IlRipristinoRifiutaUnaCartellaSenzaSfondi) {
  const QString da = casa->percorso(u"chiavetta");
  Jpeg(da + u"/orizzontali/nav/600000001.jpg"_qs);
  // The other two shapes get just an empty nav folder, and that is enough for the parent folder to
  // be accepted as a backup.
  for (const char* c : {"verticali/nav", "quadrati/nav"})
    QDir().mkpath(da + u'/' + QLatin1String(c));
  azione = [&](ui::Form& f) {
    auto& w = dynamic_cast<FormSalvaPersonalRestore&>(f);
    // First a choice one level too deep: it does hold pictures, but not the folders of the shapes.
    // The refusal must leave the window open, so that the second choice works in the same session.
    w.CnTreeView1_SelChanged(da + u"/orizzontali"_qs);
    QTest::mouseClick(w.PictSalva, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());  // another choice can be made
    w.CnTreeView1_SelChanged(da);
    QTest::mouseClick(w.PictSalva, Qt::LeftButton);
  };
  forms().FormSalvaPersonalRestore().ShowModal();
  ASSERT_EQ(messaggi.size(), 2u);
  EXPECT_EQ(messaggi[0].riga2, u"la cartella scelta NON contiene sfondi!");
  EXPECT_EQ(messaggi[1].riga1, u"copia effettuata con successo!");
  EXPECT_TRUE(QFileInfo::exists(
      Utente(CartellaCollezione(u"Modello_O"_qs, TagliaNav) + u"/600000001.jpg"_qs)));
}

// One good file beside two that must be left out: the good one is still restored, and the single
// message lists the others instead of announcing success.
TEST_F(Finestre, IlRipristinoNominaCioCheNonHaPreso) {
  const QString da = casa->percorso(u"chiavetta");
  Jpeg(da + u"/orizzontali/nav/600000001.jpg"_qs);
  Jpeg(da + u"/orizzontali/nav/vacanze.jpg"_qs);
  // This makes a folder, not a picture, under a perfectly valid background name, so checking the
  // name alone would let it through.
  QDir().mkpath(da + u"/orizzontali/nav/600000002.jpg"_qs);
  for (const char* c : {"verticali/nav", "quadrati/nav"})
    QDir().mkpath(da + u'/' + QLatin1String(c));
  azione = [&](ui::Form& f) {
    auto& w = dynamic_cast<FormSalvaPersonalRestore&>(f);
    w.CnTreeView1_SelChanged(da);
    QTest::mouseClick(w.PictSalva, Qt::LeftButton);
  };
  forms().FormSalvaPersonalRestore().ShowModal();
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga1,
            u"ATTENZIONE: 2 file della cartella scelta non sono sfondi e non sono stati "
            "ripristinati:"_qs);
  EXPECT_TRUE(
      messaggi[0].riga2.contains(u"orizzontali/nav/vacanze.jpg: non ha il nome di uno sfondo"_qs))
      << messaggi[0].riga2.toStdString();
  EXPECT_TRUE(messaggi[0].riga2.contains(u"orizzontali/nav/600000002.jpg: non è un file"_qs));
  EXPECT_TRUE(QFileInfo::exists(
      Utente(CartellaCollezione(u"Modello_O"_qs, TagliaNav) + u"/600000001.jpg"_qs)));
  EXPECT_FALSE(QFileInfo::exists(
      Utente(CartellaCollezione(u"Modello_O"_qs, TagliaNav) + u"/vacanze.jpg"_qs)));
}

TEST_F(Finestre, IlNomeDellaCartellaNuovaEControllatoIntero) {
  const QString padre = casa->percorso(u"chiavetta");
  QDir().mkpath(padre);
  sfondiPersonali().PercorsoPadre = padre + u'/';
  // An empty `riga2` means that the wording is not checked, just that one message appeared.
  struct Caso {
    const char* nome;
    bool accettato;
    const char* riga2;
  };
  // Names that would leave the parent folder or go deeper are refused. Three spaces are trimmed to
  // nothing, so the path is the parent itself, which already exists; " nuova " is trimmed to
  // "nuova" and accepted.
  const Caso casi[] = {{"../fuori", false, ""},
                       {"a/b", false, ""},
                       {"   ", false, "la cartella esiste già."},
                       {" nuova ", true, ""}};
  for (const Caso& c : casi) {
    // The messages pile up from one case to the next, so without this the second refusal would
    // find two instead of one.
    messaggi.clear();
    azione = [&](ui::Form& f) {
      auto& w = dynamic_cast<FormSalvaNomeCartella&>(f);
      w.TextNomeCartella->SetText(QString::fromUtf8(c.nome));  // pasted, not typed
      QTest::mouseClick(w.PictSalva, Qt::LeftButton);
      EXPECT_EQ(w.isVisible(), !c.accettato) << c.nome;
    };
    forms().FormSalvaNomeCartella().ShowModal();
    EXPECT_EQ(fondazione().DialogoAnnullato == Falso, c.accettato) << c.nome;
    if (c.accettato) {
      EXPECT_EQ(sfondiPersonali().NomeNuovaCartella, u"nuova");
    } else {
      ASSERT_EQ(messaggi.size(), 1u) << c.nome;
      if (*c.riga2) {
        EXPECT_EQ(messaggi[0].riga2, QString::fromUtf8(c.riga2));
      }
    }
  }
  // "../fuori" under chiavetta would have landed here, beside the parent folder.
  EXPECT_FALSE(QFileInfo::exists(casa->percorso(u"fuori")));
}

}  // namespace
