// The intake's dialogs driven as the user drives them: the photo-folder dialog from a folder to
// the copies on the page editor's strip, its refusals and notices, the new-album dialogs, the
// photo-delete dialog and the single photo chooser.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "autocompose/FormNuovoAutoComponi.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/BloccoInput.h"
#include "intake/FormCancellaFotoNavig.h"
#include "intake/FormCartelle.h"
#include "intake/FormNuovoAlbum.h"
#include "intake/FormSceltaFoto.h"
#include "intake/FormSceltaNuovoAlbum.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/StatoProgetto.h"
#include "tests/intake/Intake.h"
#include "tests/support/Immutabile.h"

namespace q4::prova {
namespace {

// QTest hands the press and release straight to `w`, at 5,5 from its top left corner, so this
// click reaches the control even where another widget lies over it. The tests that care about
// covering controls click on the window or ask `childAt` instead.
void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
void Tasto(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

QStringList Didascalie(const imaging::ThumbStripModel& s) {
  QStringList l;
  for (int i = 0; i < s.ThumbCount(); ++i) l << s.ThumbGetText(i, 2);
  return l;
}

// A click on the thumbnail with the caption given, as the user makes it, keys held.
void ClicFoto(imaging::ThumbStrip& s, const QString& nome, Qt::KeyboardModifiers tasti = {}) {
  // `indexOf` gives -1 for a missing caption and the first match for a repeated one. The assert
  // leaves this helper alone, not the test that called it, so the steps after a missing photo
  // still run.
  const int i = Didascalie(s).indexOf(nome);
  ASSERT_GE(i, 0) << nome.toStdString();
  // `ThumbRect` is in the coordinates of the whole strip, and the click goes to the viewport, so
  // the scroll offset is taken off. With the strip scrolled 100 to the right, a centre at x 250 is
  // clicked at x 150.
  QTest::mouseClick(s.viewport(), Qt::LeftButton, tasti,
                    s.ThumbRect(i).center() - QPoint(s.ScrollX(), s.ScrollY()));
}

// The fixture for all the dialog tests. Two members of its base do the work: `altraModale` is
// called with a dialog once it is up and plays the user, while `modali` keeps a record of the
// message windows, with their texts, photos and buttons. The dialogs handled by `altraModale` are
// not in that record, so a test can count the messages alone.
class Dialoghi : public ConIntake {
 protected:
  // The photo-folder dialog shown, `agisci` run in it.
  void MostraCartelle(const std::function<void(FormCartelle&)>& agisci) {
    // A form of another type is unloaded at once, so that an unexpected dialog ends instead of
    // waiting for a user who never comes.
    altraModale = [&](ui::Form& f) {
      if (auto* c = dynamic_cast<FormCartelle*>(&f))
        agisci(*c);
      else
        f.Unload();
    };
    // `ShowModal` comes back when the dialog has closed, so `agisci` has to end by closing it,
    // through OK, the exit button, Esc or `Unload`.
    forms().FormCartelle().ShowModal();
    // The hook holds a reference to `agisci`, which lives no longer than this call. It is emptied
    // so that a later dialog can't run it.
    altraModale = {};
  }
  // Sets the modification time of an existing file. `setFileTime` needs the file open, and
  // `ReadWrite` opens it without cutting its content, where `WriteOnly` alone would empty it.
  void Data(const QString& p, QDateTime quando) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
  }
  // Counts the recorded message windows of one name, so a test can tell the `FormMsg` question
  // from the `FormMsgFotoMin` notice whatever their order.
  int Conta(const QString& finestra) const {
    return int(std::count_if(modali.begin(), modali.end(),
                             [&](const Modale& m) { return m.finestra == finestra; }));
  }
};

// The whole path in one run: folder, date order, chosen strip, one rotation, copy, notice, editor
// strip. Later steps rest on earlier ones, since the indexes used below hold only for the order
// that the date button has made.
TEST_F(Dialoghi, PhotosGoFromAFolderToUprightCopiesInDateOrderOnThePageEditorsStrip) {
  // The editor form is fetched before the dialog runs, because its strip is where the copies are
  // looked for at the end.
  FormAlbum_libero& editorPagine = forms().FormAlbum_libero();
  ASSERT_EQ(fondazione().PercorsoFotoOrigine, fotoOrigine());
  QDir().mkpath(fotoOrigine());
  const QString vac = cartella(QStringLiteral("vacanze")), mare = cartella(QStringLiteral("mare"));
  // The file names carry the EXIF orientation, and the dates run against the names: d8 is of 2009,
  // b3 of 2010, c6 of 2011, a1 of 2012, so name order and date order can't be mistaken for each
  // other. The stored quadrants are RGBW in each; what differs is how the tag asks to see them.
  ASSERT_TRUE(ScriviFoto(vac + u"/a1.jpg"_qs, 80, 60, 1, QStringLiteral("2012:01:01 10:00:00")));
  ASSERT_TRUE(ScriviFoto(vac + u"/b3.jpg"_qs, 80, 60, 3, QStringLiteral("2010:01:01 10:00:00")));
  ASSERT_TRUE(ScriviFoto(vac + u"/c6.jpg"_qs, 80, 60, 6, QStringLiteral("2011:01:01 10:00:00")));
  ASSERT_TRUE(ScriviFoto(vac + u"/d8.jpg"_qs, 80, 60, 8, QStringLiteral("2009:01:01 10:00:00")));
  ASSERT_TRUE(ScriviFoto(vac + u"/mare.jpg"_qs, 80, 60, 1, QStringLiteral("2013:01:01 10:00:00")));
  // The same file name as in the other folder, with a later date, to force a clash of names in the
  // copy.
  ASSERT_TRUE(ScriviFoto(mare + u"/mare.jpg"_qs, 80, 60, 1, QStringLiteral("2014:01:01 10:00:00")));
  const QByteArray intera = Leggi(vac + u"/a1.jpg"_qs);
  // The first half of a real photo: it begins as a JPEG and breaks off. The next file is no
  // picture at all, and `note.txt` must not be listed because of its extension.
  ASSERT_TRUE(Scrivi(vac + u"/tagliata.jpg"_qs, intera.left(intera.size() / 2)));
  ASSERT_TRUE(Scrivi(vac + u"/testo.jpg"_qs, "una lista della spesa"));
  ASSERT_TRUE(Scrivi(vac + u"/note.txt"_qs, "non una foto"));
  // These file times put the two bad files after mare.jpg of 2013 and in a fixed order between
  // themselves. Left with the time of writing they could tie.
  Data(vac + u"/tagliata.jpg"_qs, QDateTime(QDate(2015, 1, 1), QTime(1, 0)));
  Data(vac + u"/testo.jpg"_qs, QDateTime(QDate(2015, 1, 2), QTime(1, 0)));

  MostraCartelle([&](FormCartelle& f) {
    // The mode is set while the dialog is up and must be empty again once it has closed, as
    // checked after the run.
    EXPECT_EQ(fondazione().ModoNuovoAlbum, "NuovoAlbum");
    // OK is hidden while nothing is chosen and appears when the lower strip has photos.
    // `isVisibleTo` asks about the button's own state, whether or not the form is on screen.
    EXPECT_FALSE(f.PictOK->isVisibleTo(&f));
    f.CnTreeView1->SetCurrentFolder(vac);
    EXPECT_EQ(f.LabPercorso->Caption(), vac);
    EXPECT_EQ(Didascalie(*f.ImageEnMultiX1),
              (QStringList{u"a1.jpg"_qs, u"b3.jpg"_qs, u"c6.jpg"_qs, u"d8.jpg"_qs, u"mare.jpg"_qs,
                           u"tagliata.jpg"_qs, u"testo.jpg"_qs}));
    // Five whole photos and the two bad files: a bad file is still shown and counted here, and is
    // turned down at the copy.
    EXPECT_EQ(f.Label1->Caption(), "totale foto = 7");
    // Every orientation shows upright: the quadrants as the EXIF tag asks to see them.
    const QStringList upright{u"RGBW"_qs, u"WBGR"_qs, u"BRWG"_qs, u"GWRB"_qs, u"RGBW"_qs};
    // Only the first five are compared, as the last two are the bad files. From a stored RGBW,
    // read row by row, tag 3 is a half turn and gives WBGR, tag 6 a quarter clockwise and gives
    // BRWG, tag 8 a quarter the other way and gives GWRB.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Quadranti(f.ImageEnMultiX1->ThumbPicture(i)), upright[i]) << i;

    Clic(f.Pict_ordina);  // date order
    EXPECT_EQ(Didascalie(*f.ImageEnMultiX1),
              (QStringList{u"d8.jpg"_qs, u"b3.jpg"_qs, u"c6.jpg"_qs, u"a1.jpg"_qs, u"mare.jpg"_qs,
                           u"tagliata.jpg"_qs, u"testo.jpg"_qs}));
    // The move keeps the order of the upper strip, so d8, the oldest, becomes index 0 below and b3
    // index 1.
    Clic(f.Pict_tutte_giu);  // all moved down
    EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 0);
    EXPECT_EQ(f.Label2->Caption(), "totale foto = 7");
    EXPECT_TRUE(f.PictOK->isVisibleTo(&f));
    // The chosen strip names each photo by its file name; the path stays with the thumbnail.
    EXPECT_EQ(f.ImageEnMultiX2->ThumbGetText(0, 2), u"d8.jpg"_qs);
    // The full path has to stay with the thumbnail, since the caption alone could not tell the two
    // mare.jpg apart.
    EXPECT_EQ(f.ImageEnMultiX2->ThumbFileName(0), vac + u"/d8.jpg"_qs);

    f.CnTreeView1->SetCurrentFolder(mare);  // the same name from another folder
    ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
    // The click handler comes first, as it does in a real double click, which then sends the photo
    // down. The eighth photo joins the seven already there although its name is among them.
    f.ImageEnMultiX1_ThumbClick(0);
    f.ImageEnMultiX1_ThumbDblClick(0);
    EXPECT_EQ(f.ImageEnMultiX2->ThumbCount(), 8);

    // One turned: b3, a quarter clockwise from its upright view (WBGR).
    f.ImageEnMultiX2->SelectedThumb(1);
    // `SelectedThumb` picks the photo and the click handler then brings the dialog in line with
    // it, which is what makes the rotate button appear.
    f.ImageEnMultiX2_ThumbClick(1);
    EXPECT_TRUE(f.PictRuota->isVisibleTo(&f));
    Clic(f.PictRuota);
    // The turned picture is a new file under FotoTemp and the thumbnail now points to it, no
    // longer to the photo in the user's folder.
    EXPECT_TRUE(f.ImageEnMultiX2->ThumbFileName(1).contains(u"FotoTemp"_qs));
    // A clockwise quarter takes the quadrants in the order bottom left, top left, bottom right,
    // top right: WBGR becomes GWRB.
    EXPECT_EQ(Quadranti(f.ImageEnMultiX2->ThumbPicture(1)), u"GWRB"_qs);

    // This one click runs the checks, the question and the copy, and closes the dialog. The
    // messages it raises are examined after `MostraCartelle` returns.
    Clic(f.PictOK);
  });
  // The orientation question, then one notice of the two bad files, OK alone.
  ASSERT_EQ(Conta(u"FormMsg"_qs), 1);
  ASSERT_EQ(Conta(u"FormMsgFotoMin"_qs), 1);
  // The notice is the last window shown, after the copy has ended, because its second line depends
  // on whether other photos were copied.
  const Modale& avviso = modali.back();
  EXPECT_EQ(avviso.finestra, "FormMsgFotoMin");
  EXPECT_EQ(avviso.riga1,
            u"Queste foto non sono state caricate:\ril file è illeggibile, "
            u"danneggiato o non si può scrivere."_qs);
  EXPECT_EQ(avviso.riga2, u"Le altre foto sono state caricate nell'album."_qs);
  EXPECT_TRUE(avviso.soloOk);
  EXPECT_EQ(avviso.foto, (QStringList{vac + u"/tagliata.jpg"_qs, vac + u"/testo.jpg"_qs}));
  EXPECT_EQ(avviso.miniature, 2) << "both shown in the notice";
  // -1 stands for a dialog that copied at least one photo. The tests where nothing is copied
  // expect 0.
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
  EXPECT_FALSE(forms().FormCartelle.loaded());
  EXPECT_TRUE(fondazione().ModoNuovoAlbum.isEmpty());

  // The copies, named uniquely, in date order on the strip, upright, and all three agree.
  EXPECT_EQ(fileOrigine(), (QStringList{u"a1.jpg"_qs, u"b3.jpg"_qs, u"c6.jpg"_qs, u"d8.jpg"_qs,
                                        u"mare.jpg"_qs, u"mare__copia_1.jpg"_qs}));
  imaging::ThumbStripModel& strip = *editorPagine.ImageEnMultiX1;
  // The editor's captions drop the extension that the files keep. The second mare photo took a
  // numbered name instead of overwriting the first.
  EXPECT_EQ(Didascalie(strip),
            (QStringList{u"d8"_qs, u"b3"_qs, u"c6"_qs, u"a1"_qs, u"mare"_qs, u"mare__copia_1"_qs}));
  // `FotoAlbum` counts from 1: entry 0 is an empty string, so six photos make a list of seven. The
  // strip counts from 0, which makes strip index 0 the same photo as album entry 1.
  QStringList attese(1);
  for (int i = 0; i < strip.ThumbCount(); ++i) attese << strip.ThumbFileName(i);
  EXPECT_EQ(album().FotoAlbum, attese);
  EXPECT_EQ(album().NumeroFotoInserite, 6);
  EXPECT_EQ(Quadranti(strip.ThumbPicture(1)), u"GWRB"_qs) << "the strip shows the copy as stored";
  // The strip has to point to the copies in the project, so that the album doesn't depend on the
  // folder the photos came from.
  EXPECT_EQ(QFileInfo(strip.ThumbFileName(0)).absolutePath(),
            QFileInfo(fotoOrigine()).absoluteFilePath());
  // Stored upright: each as its tag asked to see it, b3 as the user turned it.
  const struct {
    const char* nome;
    const char* quadranti;
  } copie[] = {{"a1.jpg", "RGBW"},
               {"b3.jpg", "GWRB"},
               {"c6.jpg", "BRWG"},
               {"d8.jpg", "GWRB"},
               {"mare.jpg", "RGBW"}};
  // `QImage` reads the pixels as they are stored and doesn't apply the EXIF tag, so these values
  // show that the pixels themselves were turned. An upright look that came from a tag left in the
  // file would fail here.
  for (const auto& c : copie)
    EXPECT_EQ(Quadranti(QImage(fotoOrigine() + u'/' + QString::fromLatin1(c.nome))),
              QString::fromLatin1(c.quadranti))
        << c.nome;
  // The mare photo from the "mare" folder is the later one.
  EXPECT_EQ(QImage(fotoOrigine() + u"/mare__copia_1.jpg"_qs).width(), 1600);
}

// A photo whose markers are whole but whose data are damaged reads like a good one from its
// header: it shows in the folder without picture, is not copied, and the notice names it with
// the others that were not taken in.
TEST_F(Dialoghi, DamagedPhotosAmongGoodOnesAreLeftOutAndNamed) {
  FormAlbum_libero& editorPagine = forms().FormAlbum_libero();
  QDir().mkpath(fotoOrigine());
  const QString c = cartella(QStringLiteral("scheda"));
  ASSERT_TRUE(ScriviFoto(c + u"/a.jpg"_qs, Trama(320, 240)));
  ASSERT_TRUE(ScriviFoto(c + u"/d.jpg"_qs, Trama(2000, 1500)));
  // Each damaged file is made from the bytes of a good one, b from the large photo and c from the
  // small one. In name order the damaged two stand at indexes 1 and 2, between the good ones, so a
  // stop at the first bad file would lose d.jpg.
  const QByteArray buona = Leggi(c + u"/a.jpg"_qs), grande = Leggi(c + u"/d.jpg"_qs);
  ASSERT_TRUE(Scrivi(c + u"/b_rimescolata.jpg"_qs, JpegScansioneRimescolata(grande)));
  ASSERT_TRUE(Scrivi(c + u"/c_meta.jpg"_qs, JpegMetaConFine(buona)));
  MostraCartelle([&](FormCartelle& f) {
    f.CnTreeView1->SetCurrentFolder(c);
    ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 4) << "in view, to be told";
    EXPECT_FALSE(f.ImageEnMultiX1->ThumbPicture(0).isNull());
    // A null picture with the thumbnail still in place: the failed decoding must not take the
    // entry out, or the indexes and the notice would lose the file.
    EXPECT_TRUE(f.ImageEnMultiX1->ThumbPicture(1).isNull());
    EXPECT_TRUE(f.ImageEnMultiX1->ThumbPicture(2).isNull());
    EXPECT_FALSE(f.ImageEnMultiX1->ThumbPicture(3).isNull());
    Clic(f.Pict_tutte_giu);
    // The damaged files go down with the others. They are dropped by the copy, which OK starts.
    EXPECT_EQ(f.ImageEnMultiX2->ThumbCount(), 4);
    Clic(f.PictOK);
  });
  ASSERT_EQ(Conta(u"FormMsgFotoMin"_qs), 1);
  const Modale& avviso = modali.back();
  EXPECT_EQ(avviso.riga1,
            u"Queste foto non sono state caricate:\ril file è illeggibile, "
            u"danneggiato o non si può scrivere."_qs);
  // The notice names the files by full path in the order of the chosen strip, and the good photos
  // are not among them.
  EXPECT_EQ(avviso.foto, (QStringList{c + u"/b_rimescolata.jpg"_qs, c + u"/c_meta.jpg"_qs}));
  EXPECT_EQ(fileOrigine(), (QStringList{u"a.jpg"_qs, u"d.jpg"_qs}));
  EXPECT_EQ(editorPagine.ImageEnMultiX1->ThumbCount(), 2);
  EXPECT_EQ(album().NumeroFotoInserite, 2);
  // Two photos out of four were copied, which is enough for the result -1.
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
}

TEST_F(Dialoghi, APhotoAbove80MegapixelsIsRefusedAndNothingIsCopied) {
  const QString c = cartella(QStringLiteral("grandi"));
  // 9000 x 9000 is 81,000,000 pixels, just over the limit, and gives the 81 in the message.
  ASSERT_TRUE(Scrivi(c + u"/enorme.jpg"_qs, JpegConDimensioni(9000, 9000)));
  ASSERT_TRUE(ScriviFoto(c + u"/piccola.jpg"_qs, 80, 60));
  MostraCartelle([&](FormCartelle& f) {
    f.CnTreeView1->SetCurrentFolder(c);
    Clic(f.Pict_tutte_giu);
    // One photo over the limit stops the whole choice: piccola.jpg isn't copied either, and the
    // dialog stays open so the user can change the list. That is why Esc is needed to end it.
    Clic(f.PictOK);
    EXPECT_EQ(f.ImageEnMultiX2->ThumbCount(), 2) << "the chosen list stays";
    Tasto(&f, Qt::Key_Escape);
  });
  // A single window means that the size check comes before the orientation question, which is
  // never reached.
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1,
            u"Questa foto é troppo grande: 81Mega pixel!\rLa foto non deve "
            u"superare i 80Mega  pixel"_qs);
  EXPECT_EQ(modali[0].riga2, u"Riduci la foto prima di inserirla nel fotolibro."_qs);
  EXPECT_TRUE(modali[0].soloOk);
  EXPECT_EQ(modali[0].foto, QStringList{c + u"/enorme.jpg"_qs});
  EXPECT_EQ(fondazione().RisultatoDialogo, 0);
  EXPECT_TRUE(fileOrigine().isEmpty());
}

TEST_F(Dialoghi, LowQualityIsAskedAndAnnullaCopiesNothing) {
  // The minimum is set here so that 700 x 500 falls under it and 1024 x 768 doesn't. The third
  // file has no size to compare.
  fondazione().MinimoFoto = {800, 600};
  const QString c = cartella(QStringLiteral("basse"));
  ASSERT_TRUE(ScriviFoto(c + u"/a.jpg"_qs, 700, 500));
  ASSERT_TRUE(ScriviFoto(c + u"/b.jpg"_qs, 1024, 768));
  ASSERT_TRUE(Scrivi(c + u"/c.jpg"_qs, "testo"));
  // The queued answer for the next question: false is Annulla.
  risposte = {false};
  MostraCartelle([&](FormCartelle& f) {
    f.CnTreeView1->SetCurrentFolder(c);
    Clic(f.Pict_tutte_giu);
    Clic(f.PictOK);
    // Annulla gives up the copy but not the dialog, which stays loaded with its choice until the
    // user leaves it.
    EXPECT_TRUE(forms().FormCartelle.loaded());
    Clic(f.PictEsci);
  });
  ASSERT_EQ(modali.size(), 1u) << "no orientation question after Annulla";
  EXPECT_EQ(modali[0].riga1,
            u"Queste immagini sono di bassa qualità!\rIl risultato nella stampa "
            u"può essere insoddisfacente"_qs);
  EXPECT_EQ(modali[0].foto, QStringList{c + u"/a.jpg"_qs})
      << "an unreadable header is no low quality";
  // This window is a question with a way to refuse, unlike the 80 megapixel refusal, which has OK
  // alone.
  EXPECT_FALSE(modali[0].soloOk);
  EXPECT_TRUE(fileOrigine().isEmpty());
  EXPECT_EQ(fondazione().RisultatoDialogo, 0);
}

TEST_F(Dialoghi, TheTickBoxAnswersTheQuestionAndNoCopyMeansResultZero) {
  // With this flag set the orientation question counts as answered and isn't shown, so the only
  // window left to expect is the notice of the bad file.
  fondazione().NonMostrareSessione = Vero;
  const QString c = cartella(QStringLiteral("rotte"));
  ASSERT_TRUE(Scrivi(c + u"/solo testo.jpg"_qs, "testo"));
  MostraCartelle([&](FormCartelle& f) {
    f.CnTreeView1->SetCurrentFolder(c);
    ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
    f.ImageEnMultiX1_ThumbClick(0);
    f.ImageEnMultiX1_ThumbDblClick(0);
    // OK closes the dialog even though its single file can't be copied. The result is then 0, the
    // same as leaving without a choice.
    Clic(f.PictOK);
  });
  EXPECT_EQ(Conta(u"FormMsg"_qs), 0) << "the question answered itself";
  ASSERT_EQ(Conta(u"FormMsgFotoMin"_qs), 1);
  EXPECT_TRUE(modali.back().riga2.isEmpty()) << "no other photo was copied";
  EXPECT_EQ(fondazione().RisultatoDialogo, 0);
  EXPECT_EQ(album().NumeroFotoInserite, 0);
  EXPECT_TRUE(fileOrigine().isEmpty());
}

// ---- the new-album dialogs -------------------------------------------------------------------

TEST_F(Dialoghi, TheChoiceDialogsRecordTheirChoiceAndEscStepsBack) {
  // The editor form holds `ListaScelte`, the list where the choices gather, and it is read at the
  // end of the test.
  FormAlbum_libero& e = forms().FormAlbum_libero();
  // Takes the holder of a form, so one helper can show dialogs of different types. Each `agisci`
  // casts to the type it expects, and a cast to a reference throws if another form comes up.
  const auto mostra = [&](auto& slot, const std::function<void(ui::Form&)>& agisci) {
    altraModale = agisci;
    slot().ShowModal();
    altraModale = {};
  };
  // Start values opposite to what the square format sets, so the checks below see a change and not
  // a value that was already there.
  album().TipoStampante = Falso;
  progetto().SuffissoLayout = u"_Lab"_qs;
  mostra(forms().FormFormatoPagina, [](ui::Form& f) {
    auto& d = dynamic_cast<FormFormatoPagina&>(f);
    EXPECT_FALSE(d.Pict_Provini->isVisibleTo(&d));
    // Return must neither choose nor close: the click on the next line still has to find the
    // dialog open.
    Tasto(&d, Qt::Key_Return);  // dropped
    Clic(d.Pict_Q_off);
  });
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(album().FormatoAlbum, "quad");
  // The square format settles the printer as well: type, print model 0 and an empty layout suffix
  // all follow from it, with no printer dialog shown.
  EXPECT_EQ(album().TipoStampante, Vero) << "a square album prints on the laser type";
  EXPECT_EQ(progetto().NumeroModelloStampa, 0);
  EXPECT_TRUE(progetto().SuffissoLayout.isEmpty());
  EXPECT_EQ(progetto().RigheInfoAlbum[1], "formato: quadrato");

  // The format is changed in the album directly, to allow the photographic printer. The format
  // dialog isn't involved, so the list still says square at the end of the test.
  album().FormatoAlbum = u"orizz"_qs;
  mostra(forms().FormTipoStampante,
         [](ui::Form& f) { Clic(dynamic_cast<FormTipoStampante&>(f).Pict_fotografica); });
  EXPECT_EQ(album().TipoStampante, Falso);
  EXPECT_EQ(progetto().NumeroModelloStampa, 30);
  EXPECT_EQ(progetto().SuffissoLayout, "_Lab");
  // Esc after a choice marks the dialog as cancelled and leaves the earlier choice in the list,
  // which still reads "stampa: fotografica" below.
  mostra(forms().FormTipoStampante, [](ui::Form& f) { Tasto(&f, Qt::Key_Escape); });
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);

  // Esc comes first here, so that the flag is seen going back to `Falso` when a choice follows. A
  // flag that was only ever set would pass in the other order.
  mostra(forms().FormTipoComposizione, [](ui::Form& f) { Tasto(&f, Qt::Key_Escape); });
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  mostra(forms().FormTipoComposizione,
         [](ui::Form& f) { Clic(dynamic_cast<FormTipoComposizione&>(f).PictAutocomp); });
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(foto().ComposizioneAutomatica, Vero);

  QStringList righe;
  for (int i = 0; i < e.ListaScelte->ListCount(); ++i) righe << e.ListaScelte->List(i);
  EXPECT_EQ(righe, (QStringList{u"formato: quadrato"_qs, u"stampa: fotografica"_qs,
                                u"Composizione: automatica"_qs}));
}

// A choice button is its picture and nothing more: a box larger than the picture would show a
// band of its own ground under it, a smaller one would cut its caption, at rest and in yellow
// under the mouse. The bottom buttons of the photo-delete dialog stay clear of its other controls.
TEST_F(Dialoghi, EachChoiceButtonIsTheSizeOfItsPicture) {
  // Checks each button at rest and again after its mouse handler has run, since that handler may
  // swap the picture for one of another size. It unloads the form at the end, so it has to be the
  // last step made on a dialog.
  const auto controlla = [](ui::Form& f, std::initializer_list<ui::PictureBox*> pulsanti) {
    for (ui::PictureBox* p : pulsanti) {
      SCOPED_TRACE(p->objectName().toStdString());
      ASSERT_FALSE(p->Picture().isNull());
      EXPECT_EQ(p->size(), p->Picture().size());
      // The handler is called directly, with no real mouse, and only if the button has one:
      // calling an empty `std::function` would throw.
      if (p->MouseMove) p->MouseMove(0, 0, 1, 1);
      EXPECT_EQ(p->size(), p->Picture().size()) << "under the mouse";
    }
    f.Unload();
  };
  {
    // `Form_Load` is run by hand because the layout is all that matters here: no modal loop starts
    // and nothing has to close the dialog.
    FormFormatoPagina& d = forms().FormFormatoPagina();
    d.Form_Load();
    controlla(d, {d.Pict_O_off, d.Pict_V_off, d.Pict_Q_off});
  }
  {
    FormTipoStampante& d = forms().FormTipoStampante();
    d.Form_Load();
    controlla(d, {d.Pict_Laser, d.Pict_fotografica});
  }
  {
    FormTipoComposizione& d = forms().FormTipoComposizione();
    d.Form_Load();
    controlla(d, {d.PictAutocomp, d.PictCompLibera});
  }
  {
    // With no photo in the project there would be nothing to delete and the button could stay
    // hidden, so one is written before the form loads.
    ASSERT_TRUE(ScriviFoto(fotoOrigine() + u"/a.jpg"_qs, 40, 30));  // the delete button shows
    FormCancellaFotoNavig& d = forms().FormCancellaFotoNavig();
    d.Form_Load();
    ASSERT_TRUE(d.Pict_cancella_tutto->isVisibleTo(&d));
    for (ui::PictureBox* p : {d.PictTutte, d.Pict_cancella_tutto, d.PictAnnulla}) {
      SCOPED_TRACE(p->objectName().toStdString());
      EXPECT_TRUE(d.rect().contains(p->geometry()));
      // Direct children only, since their geometry is in the form's coordinates like the button's
      // own. A widget nested deeper has coordinates relative to its parent, and comparing them
      // would mean nothing.
      for (QWidget* w : d.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != p && w->isVisibleTo(&d)) {
          EXPECT_FALSE(w->geometry().intersects(p->geometry())) << w->objectName().toStdString();
        }
    }
    controlla(d, {d.PictTutte, d.Pict_cancella_tutto, d.PictAnnulla});
  }
}

TEST_F(Dialoghi, TheNameDialogKeepsItsLimitsAndChecksTheNameWhole) {
  forms().FormAlbum_libero();
  // The dialog stays open through several refused names, so one `agisci` can make all the attempts
  // and the messages are read afterwards, in the order of the attempts.
  const auto mostra = [&](const std::function<void(FormNuovoAlbum&)>& agisci) {
    altraModale = [&](ui::Form& f) { agisci(dynamic_cast<FormNuovoAlbum&>(f)); };
    forms().FormNuovoAlbum().ShowModal();
    altraModale = {};
  };
  mostra([&](FormNuovoAlbum& d) {
    EXPECT_EQ(d.TexNomeAlbum->Text(), "reraridad");
    // One entry for each even number from 16 to 60: (60 - 16) / 2 + 1 = 23. Entry 0 is 16, which
    // makes entry 2, clicked below, 20.
    EXPECT_EQ(d.MenuNumeroPagine.Mn_pagine.size(), 23u);
    // More clicks than the way to each end takes: the number has to stop at 16 and then at 60,
    // with no wrapping and no step beyond.
    for (int i = 0; i < 5; ++i) Clic(d.PictIndietro);
    EXPECT_EQ(d.LabPag->Caption(), "16");
    for (int i = 0; i < 40; ++i) Clic(d.PictAvanti);
    EXPECT_EQ(d.LabPag->Caption(), "60");
    d.Mn_pagine_Click(2);
    EXPECT_EQ(d.LabPag->Caption(), "20");
    EXPECT_EQ(d.LabMin->Caption(), "20");
    EXPECT_EQ(d.LabMax->Caption(), "120");
    EXPECT_EQ(d.LabMax_classico->Caption(), "60");

    d.TexNomeAlbum->selectAll();
    // Typed key by key, so the filter sees one character at a time: the slash and the dot are
    // dropped. The blanks stay for now and are trimmed when the name is accepted.
    QTest::keyClicks(d.TexNomeAlbum, u"  mare/2.0 "_qs);
    EXPECT_EQ(d.TexNomeAlbum->Text(), u"  mare20 "_qs) << "refused keys dropped";
    // Text set as a whole doesn't pass through the key filter, so it is cleaned separately. The
    // accented letter is a valid one and stays.
    d.TexNomeAlbum->SetText(u"a:b|cà"_qs);  // pasted
    EXPECT_EQ(d.TexNomeAlbum->Text(), u"abcà"_qs);
    d.TexNomeAlbum->SetText(u"   "_qs);
    // A name of blanks alone counts as empty once trimmed, and raises the first message.
    Clic(d.PictOK);
    // Trimmed and compared without regard to case, this is the working folder's own name, so it is
    // refused with the second message.
    d.TexNomeAlbum->SetText(u" temp "_qs);
    Clic(d.PictOK);
    EXPECT_TRUE(forms().FormNuovoAlbum.loaded());
    // Too long for the names the program makes from it on disk.
    d.TexNomeAlbum->SetFocus();
    d.TexNomeAlbum->selectAll();
    // The field takes all 260 characters, and the limit of 65 is applied on OK. This way the user
    // is told the length instead of losing the end of the name unseen.
    QTest::keyClicks(d.TexNomeAlbum, QString(260, u'v'));
    ASSERT_EQ(d.TexNomeAlbum->Text().size(), 260);
    Clic(d.PictOK);
    EXPECT_TRUE(forms().FormNuovoAlbum.loaded());
    d.TexNomeAlbum->SetText(u"  vacanze 2024 "_qs);
    // Here Return does the work of OK, unlike in the format dialog, where it is dropped.
    Tasto(&d, Qt::Key_Return);
  });
  // Three refused attempts, three messages. The fourth name raises none.
  ASSERT_EQ(modali.size(), 3u);
  EXPECT_EQ(modali[0].riga1, "Devi inserire il nome dell'album!");
  EXPECT_FALSE(modali[1].riga1.isEmpty()) << "Temp names the working folder";
  EXPECT_EQ(modali[2].riga1, "ATTENZIONE: il nome dell'album non è valido!");
  EXPECT_EQ(modali[2].riga2,
            "Il nome dell'album è troppo lungo: al massimo 65 caratteri, ne ha 260.");
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(album().NomeAlbum, "vacanze 2024");
  // The album stores four pages more than the number picked: 20 picked, 24 stored. The line of
  // information shows the number the user picked.
  EXPECT_EQ(album().NumeroPagine, 24);
  EXPECT_EQ(progetto().RigheInfoAlbum[6], "nr. pagine: 20");
  EXPECT_TRUE(QFileInfo(fotoOrigine()).isDir());
}

TEST_F(Dialoghi, TheNameDialogStaysOpenWhenTheWorkingFolderCannotBeMade) {
  // A relative working path can't be prepared, which makes the failure come on any machine without
  // touching the rights of a folder.
  fondazione().PercorsoLavoro = u"relativo/Temp"_qs;
  altraModale = [&](ui::Form& f) {
    auto& d = dynamic_cast<FormNuovoAlbum&>(f);
    // The name already in the field is valid, so the working folder is what stops OK.
    Clic(d.PictOK);
    EXPECT_TRUE(forms().FormNuovoAlbum.loaded());
    Tasto(&d, Qt::Key_Escape);
  };
  forms().FormNuovoAlbum().ShowModal();
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1, "Non è possibile preparare la cartella di lavoro:");
  EXPECT_EQ(modali[0].riga2, "relativo/Temp");
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  // The failure comes before the album is filled in: the page count is still 0, and no half-made
  // album is left behind.
  EXPECT_EQ(album().NumeroPagine, 0);
}

// The customer picks some photos of a folder with Ctrl+click and a run of them with Shift+click:
// the add button takes every one picked down, and the give-back button the ones picked below.
TEST_F(Dialoghi, CtrlAndShiftClicksPickSeveralPhotosAndTheArrowsMoveThemAll) {
  const QString vac = cartella(QStringLiteral("vacanze"));
  for (int i = 1; i <= 12; ++i)
    ASSERT_TRUE(ScriviFoto(vac + QStringLiteral("/foto_%1.jpg").arg(i), 40, 30));
  MostraCartelle([&](FormCartelle& f) {
    f.CnTreeView1->SetCurrentFolder(vac);
    imaging::ThumbStrip& sopra = *f.ImageEnMultiX1;
    imaging::ThumbStrip& sotto = *f.ImageEnMultiX2;
    ASSERT_EQ(sopra.ThumbCount(), 12);
    // The plain click starts a new selection and each Ctrl+click adds to it: three picked, so 12
    // photos become 9 above and 3 below.
    ClicFoto(sopra, u"foto_1.jpg"_qs);
    ClicFoto(sopra, u"foto_10.jpg"_qs, Qt::ControlModifier);
    ClicFoto(sopra, u"foto_11.jpg"_qs, Qt::ControlModifier);
    EXPECT_EQ(sopra.SelectedCount(), 3);
    Clic(f.Pict_giu);
    EXPECT_EQ(Didascalie(sotto),
              (QStringList{u"foto_1.jpg"_qs, u"foto_10.jpg"_qs, u"foto_11.jpg"_qs}));
    EXPECT_EQ(f.Label1->Caption(), "totale foto = 9");
    EXPECT_EQ(f.Label2->Caption(), "totale foto = 3");
    EXPECT_FALSE(Didascalie(sopra).contains(u"foto_10.jpg"_qs));

    // A run, from the photo clicked to the one Shift+clicked, backwards too.
    ClicFoto(sopra, u"foto_5.jpg"_qs);
    // The run goes backwards, from 5 to 3, yet the photos go down in strip order: 3, 4, 5. They
    // are added after the three already there, leaving 6 above.
    ClicFoto(sopra, u"foto_3.jpg"_qs, Qt::ShiftModifier);
    EXPECT_EQ(sopra.SelectedCount(), 3);
    Clic(f.Pict_giu);
    EXPECT_EQ(Didascalie(sotto),
              (QStringList{u"foto_1.jpg"_qs, u"foto_10.jpg"_qs, u"foto_11.jpg"_qs, u"foto_3.jpg"_qs,
                           u"foto_4.jpg"_qs, u"foto_5.jpg"_qs}));
    EXPECT_EQ(sopra.ThumbCount(), 6);

    // Two picked below: no turn offered; both go back up.
    ClicFoto(sotto, u"foto_10.jpg"_qs);
    EXPECT_TRUE(f.PictRuota->isVisibleTo(&f));
    ClicFoto(sotto, u"foto_4.jpg"_qs, Qt::ControlModifier);
    // A rotation works on a single photo, so the buttons hide as soon as a second one is picked.
    EXPECT_FALSE(f.PictRuota->isVisibleTo(&f));
    // One taken out again: the turn is for the photo still picked.
    ClicFoto(sotto, u"foto_10.jpg"_qs, Qt::ControlModifier);
    EXPECT_EQ(sotto.SelectedCount(), 1);
    EXPECT_TRUE(f.PictRuota->isVisibleTo(&f));
    // The last click was on foto_10, which it took out. The index must follow the photo still
    // picked, or the rotation would turn the wrong one.
    EXPECT_EQ(sotto.ThumbGetText(f.IndiceScelta, 2), u"foto_4.jpg"_qs);
    // Picked again, so that two photos go back: 6 - 2 = 4 below and 6 + 2 = 8 above.
    ClicFoto(sotto, u"foto_10.jpg"_qs, Qt::ControlModifier);
    Clic(f.Pict_su);
    EXPECT_EQ(Didascalie(sotto), (QStringList{u"foto_1.jpg"_qs, u"foto_11.jpg"_qs, u"foto_3.jpg"_qs,
                                              u"foto_5.jpg"_qs}));
    EXPECT_EQ(sopra.ThumbCount(), 8);
    f.Unload();
  });
}

// ---- deleting project photos ------------------------------------------------------------------

TEST_F(Dialoghi, OnlyUnusedPhotosAreListedAndAnUndeletableOneIsTold) {
  album().NumeroPagine = 24;
  // Pages are addressed by their number, so 24 pages need 25 entries to make index 24 valid.
  album().Pagine.resize(25);
  // The page stores the name with a leading backslash, which has to be left out of account when it
  // is matched with the file in_pagina.jpg.
  album().Pagine[5].Foto[1].NomeFotoOrigine = u"\\in_pagina.jpg"_qs;
  for (const char* n :
       {"in_pagina.jpg", "storia.jpg", "copertina.jpg", "libera.jpg", "a.jpg", "ferma.jpg"})
    ASSERT_TRUE(ScriviFoto(fotoOrigine() + u'/' + QString::fromLatin1(n), 40, 30));
  // A photo also counts as used when a preview in the history bears its name followed by two
  // numbers: storia_5_2.jpg keeps storia.jpg. The content is a single letter, since the name is
  // what counts.
  ASSERT_TRUE(Scrivi(lavoro() + u"/Storia/3/storia_5_2.jpg"_qs, "x"));
  ASSERT_TRUE(Scrivi(lavoro() + u"/StoriaCopertina/ANTEPRIME/copertina_1_1.jpg"_qs, "x"));
  // Without its two numbers this name gives a_b. Matching on the beginning alone, "a_", would take
  // it for a preview of a.jpg and wrongly keep that photo off the list.
  ASSERT_TRUE(Scrivi(lavoro() + u"/a_b_3_2.jpg"_qs, "x"));  // a preview of a_b, not of a
  // An immutable file cannot be deleted, even by the superuser.
  const bool immutabile = Immutabile(fotoOrigine() + u"/ferma.jpg"_qs, true);
  altraModale = [&](ui::Form& f) {
    auto& d = dynamic_cast<FormCancellaFotoNavig&>(f);
    QStringList atteso{u"a.jpg"_qs, u"ferma.jpg"_qs, u"libera.jpg"_qs};
    EXPECT_EQ(Didascalie(*d.ImageEnMultiX1), atteso);
    // The dialog opens with one photo already selected, before any click.
    EXPECT_EQ(d.Label1->Caption(), "selezionate: 1");
    Clic(d.PictTutte);
    EXPECT_EQ(d.ImageEnMultiX1->SelectedCount(), 3);
    Tasto(&d, Qt::Key_Delete);
    // If ferma.jpg can't be deleted it stays in the list, the dialog stays open and Esc has to
    // close it. If all three go, nothing is left to choose and the dialog closes by itself.
    if (immutabile) {
      EXPECT_EQ(Didascalie(*d.ImageEnMultiX1), QStringList{u"ferma.jpg"_qs});
      Tasto(&d, Qt::Key_Escape);
    }
  };
  // Checked beforehand, so that the `Vero` expected after the deletion is known to come from it.
  ASSERT_EQ(album().AlbumModificato, Falso);
  forms().FormCancellaFotoNavig().ShowModal();
  ASSERT_GE(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1, "confermi la cancellazione delle foto selezionate?");
  EXPECT_EQ(album().AlbumModificato, Vero) << "a deletion is a change the save must apply";
  if (immutabile) {
    ASSERT_EQ(modali.size(), 2u);
    EXPECT_EQ(modali[1].riga1, "Queste foto non sono state cancellate:");
    EXPECT_EQ(modali[1].foto, QStringList{fotoOrigine() + u"/ferma.jpg"_qs});
    // The mark is taken off again, or the test's folder could not be removed afterwards.
    Immutabile(fotoOrigine() + u"/ferma.jpg"_qs, false);
  }
  EXPECT_EQ(fileOrigine(),
            immutabile ? (QStringList{u"copertina.jpg"_qs, u"ferma.jpg"_qs, u"in_pagina.jpg"_qs,
                                      u"storia.jpg"_qs})
                       : (QStringList{u"copertina.jpg"_qs, u"in_pagina.jpg"_qs, u"storia.jpg"_qs}));
  // The skip comes last, so the rest of the test has already been checked and only the missing
  // case is reported.
  if (!immutabile) GTEST_SKIP() << "no immutable files here: the undeletable case is not run";
}

// The customer picks the photos to delete with Ctrl+click and Shift+click: the count tells how
// many, and the delete takes every one picked.
TEST_F(Dialoghi, SeveralPhotosPickedByCtrlAndShiftAreDeletedTogether) {
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"})
    ASSERT_TRUE(ScriviFoto(fotoOrigine() + u'/' + QString::fromLatin1(n), 40, 30));
  altraModale = [&](ui::Form& f) {
    auto& d = dynamic_cast<FormCancellaFotoNavig&>(f);
    imaging::ThumbStrip& s = *d.ImageEnMultiX1;
    EXPECT_EQ(d.Label1->Caption(), "selezionate: 1");
    // Ctrl adds to the photo selected at the opening, a.jpg, which makes two.
    ClicFoto(s, u"c.jpg"_qs, Qt::ControlModifier);
    EXPECT_EQ(d.Label1->Caption(), "selezionate: 2");
    // A plain click drops the earlier selection and starts again from e. Shift then adds f, so the
    // count is 2 and not 4.
    ClicFoto(s, u"e.jpg"_qs);
    ClicFoto(s, u"f.jpg"_qs, Qt::ShiftModifier);
    EXPECT_EQ(d.Label1->Caption(), "selezionate: 2");
    // Ctrl+click adds a photo away from the run, so the deletion has to handle a, e and f, which
    // are not all side by side.
    ClicFoto(s, u"a.jpg"_qs, Qt::ControlModifier);
    EXPECT_EQ(d.Label1->Caption(), "selezionate: 3");
    Tasto(&d, Qt::Key_Delete);
    EXPECT_EQ(Didascalie(s), (QStringList{u"b.jpg"_qs, u"c.jpg"_qs, u"d.jpg"_qs}));
    // After a deletion nothing is selected, so a second press of the key can't take a photo the
    // user didn't pick.
    EXPECT_EQ(d.Label1->Caption(), "selezionate: 0");
    Tasto(&d, Qt::Key_Escape);
  };
  forms().FormCancellaFotoNavig().ShowModal();
  ASSERT_EQ(modali.size(), 1u);
  EXPECT_EQ(modali[0].riga1, "confermi la cancellazione delle foto selezionate?");
  EXPECT_EQ(fileOrigine(), (QStringList{u"b.jpg"_qs, u"c.jpg"_qs, u"d.jpg"_qs}));
}

// ---- the single photo chooser ---------------------------------------------------------------

TEST_F(Dialoghi, TheChooserReturnsTheClickedPhotoAndItsIndexRestartsWithEachFolder) {
  const QString uno = cartella(QStringLiteral("uno")), due = cartella(QStringLiteral("due"));
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
    ASSERT_TRUE(ScriviFoto(uno + u'/' + QString::fromLatin1(n), 40, 30));
  ASSERT_TRUE(ScriviFoto(due + u"/z.jpg"_qs, 40, 30));
  const QString vuota = cartella(QStringLiteral("vuota"));
  altraModale = [&](ui::Form& f) {
    auto& d = dynamic_cast<FormSceltaFoto&>(f);
    d.CnTreeView1->SetCurrentFolder(uno);
    EXPECT_EQ(d.ImageEnMultiX1->ThumbGetText(0, 2), u"a.jpg"_qs) << "the file name, not a path";
    EXPECT_EQ(d.ImageEnMultiX1->ThumbFileName(0), uno + u"/a.jpg"_qs);
    // One photo is chosen here: Ctrl and Shift pick no second one.
    ClicFoto(*d.ImageEnMultiX1, u"a.jpg"_qs);
    ClicFoto(*d.ImageEnMultiX1, u"b.jpg"_qs, Qt::ControlModifier);
    // With a single choice each click replaces the one before, whatever key is held, so the last
    // photo clicked, index 2, is the one chosen.
    ClicFoto(*d.ImageEnMultiX1, u"c.jpg"_qs, Qt::ShiftModifier);
    EXPECT_EQ(d.ImageEnMultiX1->SelectedCount(), 1);
    EXPECT_TRUE(d.ImageEnMultiX1->ThumbIsSelected(2));
    EXPECT_EQ(d.IndiceFotoScelta, 2);
    d.ImageEnMultiX1->ThumbClick(2);
    d.CnTreeView1->SetCurrentFolder(vuota);
    // The index of the folder before was 2, and here there is no photo at all. Return must not use
    // the old index, nor close the dialog without a photo.
    Tasto(&d, Qt::Key_Return);  // no photo there: nothing happens
    EXPECT_TRUE(forms().FormSceltaFoto.loaded());
    d.CnTreeView1->SetCurrentFolder(due);
    // The new folder holds one photo, so the old index 2 would point past its end. Starting again
    // from 0 makes Return give z.jpg.
    EXPECT_EQ(d.IndiceFotoScelta, 0);
    Tasto(&d, Qt::Key_Return);
  };
  // `ScegliUnaFoto` shows the dialog itself and returns the path of the photo, so the hook has to
  // be in place before this call.
  EXPECT_EQ(ScegliUnaFoto(), std::optional<QString>(due + u"/z.jpg"_qs));
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
}

}  // namespace
}  // namespace q4::prova

namespace q4::prova {
namespace {

// While a long step runs the dialog takes no key or click (Esc included), and after it does.
TEST_F(Dialoghi, ALongStepTakesNoInputUntilItEnds) {
  altraModale = [&](ui::Form& f) {
    auto& d = dynamic_cast<FormCartelle&>(f);
    {
      // The input is held back for as long as this object lives. The inner braces end its life
      // before the last Esc.
      BloccoInput blocco;
      Tasto(&d, Qt::Key_Escape);
      Clic(d.PictEsci);
      // Lets events still in the queue arrive while the block is on: a close that had merely been
      // put off would show here.
      QApplication::processEvents();
      EXPECT_TRUE(forms().FormCartelle.loaded());
      EXPECT_TRUE(d.isVisible());
    }
    // The same key as before, now with the block gone: it closes the dialog, so the earlier
    // refusal was due to the block alone.
    Tasto(&d, Qt::Key_Escape);
  };
  forms().FormCartelle().ShowModal();
  EXPECT_FALSE(forms().FormCartelle.loaded());
  EXPECT_EQ(fondazione().RisultatoDialogo, 0);
}

// The controls on the bar between the strips sit side by side: the add button, the select-all
// box and the date switch each stay clear of the others.
TEST_F(Dialoghi, TheBarsBetweenTheStripsHoldNoOverlappingControl) {
  MostraCartelle([](FormCartelle& d) {
    const std::vector<QWidget*> barra = {d.Pict_tutte_giu, d.Picture6_0, d.Pict_giu, d.PictOrdina,
                                         d.Pict_tutte_su,  d.Picture6_1, d.Pict_su};
    // Each pair is compared once, as `j` starts after `i`: 7 controls make 21 pairs.
    for (std::size_t i = 0; i < barra.size(); ++i)
      for (std::size_t j = i + 1; j < barra.size(); ++j)
        EXPECT_FALSE(barra[i]->geometry().intersects(barra[j]->geometry()))
            << barra[i]->objectName().toStdString() << " / "
            << barra[j]->objectName().toStdString();
    d.Unload();
  });
}

// The rotate buttons share the bottom row with the folder's path: a click anywhere on a button's
// face, sent to the window as the mouse sends it, turns the chosen photo.
TEST_F(Dialoghi, ARotateButtonTurnsThePhotoWhereverItsFaceIsClicked) {
  const QString vac = cartella(u"vacanze"_qs);
  ASSERT_TRUE(ScriviFoto(vac + u"/verticale.jpg"_qs, 60, 80));
  // The quadrants read top left, top right, bottom left, bottom right.
  const auto orario = [](const QString& q) { return QString(q[2]) + q[0] + q[3] + q[1]; };
  // The inverse of `orario`. From RGBW, `orario` gives BRWG and this gives GWRB, and one after the
  // other they return to RGBW.
  const auto antiorario = [](const QString& q) { return QString(q[1]) + q[3] + q[0] + q[2]; };
  MostraCartelle([&](FormCartelle& f) {
    f.CnTreeView1->SetCurrentFolder(vac);
    f.ImageEnMultiX1_ThumbClick(0);
    f.ImageEnMultiX1_ThumbDblClick(0);
    f.ImageEnMultiX2->SelectedThumb(0);
    f.ImageEnMultiX2_ThumbClick(0);
    ASSERT_TRUE(f.PictRuota->isVisible() && f.PictRuota_sx->isVisible());
    EXPECT_EQ(f.LabPercorso->Caption(), vac) << "the path shows in the same row";
    ASSERT_EQ(Quadranti(f.ImageEnMultiX2->ThumbPicture(0)), u"RGBW"_qs);
    for (ui::PictureBox* p : {f.PictRuota, f.PictRuota_sx}) {
      const QRect r = p->geometry();
      const QPoint c = r.center();
      // The centre and four points 2 pixels inside the middle of each edge, so that a neighbour
      // covering just a strip of the button is found too.
      for (const QPoint punto : {c, QPoint(c.x(), r.top() + 2), QPoint(c.x(), r.bottom() - 2),
                                 QPoint(r.left() + 2, c.y()), QPoint(r.right() - 2, c.y())}) {
        SCOPED_TRACE(p->objectName().toStdString() + " at " + std::to_string(punto.x()) + "," +
                     std::to_string(punto.y()));
        // Read again before each click because the turns add up: after five quarters clockwise the
        // second button starts from BRWG, not from RGBW.
        const QString prima = Quadranti(f.ImageEnMultiX2->ThumbPicture(0));
        // Sent to the window and not to the button, so Qt decides which widget is under the point.
        // A caption lying over the button would take the click, which `Clic` would not notice.
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, punto);
        EXPECT_EQ(Quadranti(f.ImageEnMultiX2->ThumbPicture(0)),
                  p == f.PictRuota ? orario(prima) : antiorario(prima));
        EXPECT_TRUE(f.ImageEnMultiX2->ThumbFileName(0).contains(u"FotoTemp"_qs));
      }
    }
    Clic(f.PictEsci);
  });
}

// In every intake dialog no caption lies over a control that answers the mouse, made before it
// or not: the window sends a click anywhere on the control's face to the control.
TEST_F(Dialoghi, NoCaptionLiesOverAControlThatAnswersTheMouse) {
  forms().FormAlbum_libero();
  const QString vac = cartella(u"vacanze"_qs);
  ASSERT_TRUE(ScriviFoto(vac + u"/a.jpg"_qs, 80, 60));
  ASSERT_TRUE(ScriviFoto(fotoOrigine() + u"/b.jpg"_qs, 40, 30));  // one photo to delete
  // The names of the dialogs the hook has worked on, compared at the end with the full list.
  QStringList viste;
  altraModale = [&](ui::Form& f) {
    if (auto* d = dynamic_cast<FinestraDueStrisce*>(&f)) {
      // A photo chosen, so the rotate buttons show.
      d->CnTreeView1->SetCurrentFolder(vac);
      d->ImageEnMultiX1_ThumbClick(0);
      d->ImageEnMultiX1_ThumbDblClick(0);
      d->ImageEnMultiX2->SelectedThumb(0);
      d->ImageEnMultiX2_ThumbClick(0);
      EXPECT_TRUE(d->PictRuota->isVisible()) << f.objectName().toStdString();
    } else if (auto* d = dynamic_cast<FormSceltaFoto*>(&f)) {
      d->CnTreeView1->SetCurrentFolder(vac);
    }
    // Lets the pending show and layout events run, so the positions examined below are the final
    // ones.
    QApplication::processEvents();
    viste << f.objectName();
    for (QWidget* w : f.findChildren<QWidget*>()) {
      // A cast across to the controls' event interface. It is null for the plain Qt widgets inside
      // the form, which are passed over.
      const auto* e = dynamic_cast<const ui::ControlEvents*>(w);
      if (!e || !w->isVisible()) continue;
      // A control with none of these handlers set has nothing to lose if a caption covers it.
      if (!e->Click && !e->DblClick && !e->MouseDown && !e->MouseUp) continue;
      // Brought into the form's coordinates, because a control may sit inside another one, and cut
      // to the form, since a part outside it can't be clicked.
      const QRect faccia = QRect(w->mapTo(&f, QPoint(0, 0)), w->size()) & f.rect();
      int coperti = 0;
      QString sopra;
      // Asks pixel by pixel which widget is on top, so an overlap of a single pixel counts.
      // `childAt` passes over widgets transparent to the mouse, as a real click does.
      // `isAncestorOf` is also true for the widget itself, so a label that answers the mouse isn't
      // counted as covering itself.
      for (int y = faccia.top(); y <= faccia.bottom(); ++y)
        for (int x = faccia.left(); x <= faccia.right(); ++x)
          if (QWidget* c = f.childAt(x, y); dynamic_cast<ui::Label*>(c) && !w->isAncestorOf(c)) {
            ++coperti;
            sopra = c->objectName();
          }
      EXPECT_EQ(coperti, 0) << f.objectName().toStdString() << ": " << w->objectName().toStdString()
                            << " lies under " << sopra.toStdString();
    }
    f.Unload();
  };
  // Each call runs the hook above, which examines the dialog and unloads it before the next one
  // opens.
  forms().FormCartelle().ShowModal();
  forms().FormNuovoAutoComponi().ShowModal();
  forms().FormSceltaFoto().ShowModal();
  forms().FormCancellaFotoNavig().ShowModal();
  forms().FormFormatoPagina().ShowModal();
  forms().FormTipoStampante().ShowModal();
  forms().FormTipoComposizione().ShowModal();
  forms().FormNuovoAlbum().ShowModal();
  // Without this a dialog that never reached the hook would pass unseen, as the checks are all
  // made inside it.
  EXPECT_EQ(viste, (QStringList{u"FormCartelle"_qs, u"FormNuovoAutoComponi"_qs,
                                u"FormSceltaFoto"_qs, u"FormCancellaFotoNavig"_qs,
                                u"FormFormatoPagina"_qs, u"FormTipoStampante"_qs,
                                u"FormTipoComposizione"_qs, u"FormNuovoAlbum"_qs}));
}

}  // namespace
}  // namespace q4::prova
