// The one-time notices (rotation, key combinations) with their marker files in the per-user
// overlay of the program folder, and the history notice.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/CartellaProgramma.h"
#include "foundation/FormCRTLavviso.h"
#include "foundation/FormMsgInput.h"
#include "foundation/FormMsgRotate.h"
#include "foundation/Marcatori.h"
#include "tests/foundation/dialoghi.h"

namespace q4::prova {
namespace {

// Opens each notice through its slot and lets a callback act as the user while it is modal. The
// path helpers tell the per-user overlay from the installation folder, since the tests check which
// of the two holds a marker.
class AvvisiTest : public ConDialoghi {
 protected:
  template <class F>
  bool Mostra(ui::FormSlot<F>& slot, const std::function<void(F&)>& agisci) {
    bool mostrato = false;
    // The hook captures locals by reference and lasts until this function returns, which covers
    // the ShowModal call below.
    ui::testing::ScopedModalHook hook([&](ui::Form& f) {
      auto* avviso = dynamic_cast<F*>(&f);
      // A different window ends only this callback; mostrato then stays false, so the caller's
      // EXPECT_TRUE fails as well.
      ASSERT_NE(avviso, nullptr) << f.objectName().toStdString();
      mostrato = true;
      agisci(*avviso);
    });
    slot().ShowModal();
    return mostrato;
  }
  // A lambda does not let the compiler deduce F from a std::function parameter. Naming the form's
  // type here spares the tests from writing it, as the direct calls to Mostra have to.
  bool MostraRotazione(const std::function<void(FormMsgRotate&)>& agisci) {
    return Mostra(forms().FormMsgRotate, agisci);
  }
  bool MostraTasti(const std::function<void(FormCRTLavviso&)>& agisci) {
    return Mostra(forms().FormCRTLavviso, agisci);
  }
  static QString NellaSovrapposta(const char* nome) {
    return QDir(CartellaSovrapposta()).filePath(QString::fromLatin1(nome));
  }
  static QString NellInstallazione(const char* nome) {
    return QDir(QString::fromStdString(CartellaInstallazione().string()))
        .filePath(QString::fromLatin1(nome));
  }
  // A new start of the program: the switches of the run are off again, the files stay.
  static void NuovaEsecuzione() {
    // The temporary home is left as it is, so the marker files written before remain for the next
    // "run".
    resetFondazione();
    resetForms();
  }
};

// ---- rotation notice ----------------------------------------------------------------------

TEST_F(AvvisiTest, RotationNoticeLayout) {
  // Starts from a value other than -1, so the check at the end proves that OK stored the result.
  fondazione().RisultatoDialogo = 0;
  EXPECT_TRUE(MostraRotazione([&](FormMsgRotate& f) {
    EXPECT_EQ(fondazione().FormAttivo, "FormMsgRotate");
    EXPECT_EQ(f.size(), QSize(406, 400));
    // The borders are 8 pixels thick: 406 - 8 = 398 and 400 - 8 = 392. The close button ends 5
    // pixels from the right edge: 377 + 24 + 5 = 406.
    EXPECT_EQ(f.PictAngolo->pos(), QPoint(398, 392));
    EXPECT_EQ(f.PictFineDX->pos(), QPoint(398, 0));
    EXPECT_EQ(f.PictFineBasso->pos(), QPoint(0, 392));
    EXPECT_EQ(f.PictChiudi->geometry(), QRect(377, 5, 24, 22));
    EXPECT_EQ(f.PictChiudi->ToolTipText(), "chiude la videata");
    EXPECT_EQ(f.PictOK->geometry(), QRect(304, 354, 92, 31));
    EXPECT_EQ(f.Label1->Caption(),
              "per ruotare la foto, posizionarsi sul bordo tratteggiato, cliccare e spostare il "
              "mouse nel senso della rotazione desiderata.");
    EXPECT_TRUE(f.Label1->FontBold());
    EXPECT_EQ(f.Label1->FontSize(), 12);
    EXPECT_TRUE(f.Check1->Visible());
    EXPECT_FALSE(f.Check1->isChecked());
    EXPECT_EQ(f.Label2->Caption(), "non visualizzare più");
    EXPECT_TRUE(f.Label2->FontItalic());
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_press")));
    // A move with no button held is a hover. The highlight goes off only when another control gets
    // a move, so the pointer passes over OK, the close button and then the label.
    Muovi(f.PictOK, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_giallo")));
    Muovi(f.PictChiudi, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_press")));
    EXPECT_TRUE(StessaImmagine(f.PictChiudi->Picture(), ImmaginePulsanti("PictEsci_Giallo")));
    Muovi(f.Label1, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictChiudi->Picture(), ImmaginePulsanti("PictEsci_press")));
    Clic(f.PictOK, {46, 15});
  }));
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
}

TEST_F(AvvisiTest, RotationNoticeShowsOnceThenNeverAgainAndItsMarkerLandsInTheOverlay) {
  ASSERT_TRUE(AvvisoRotazioneDaMostrare());
  EXPECT_TRUE(MostraRotazione([](FormMsgRotate& f) {
    Clic(f.Check1, {8, 8});
    EXPECT_TRUE(f.Check1->isChecked());
    Clic(f.PictOK, {46, 15});
  }));
  EXPECT_EQ(fondazione().NonMostrareRotazione, Vero);
  EXPECT_FALSE(AvvisoRotazioneDaMostrare());

  const QFileInfo marcatore(NellaSovrapposta("TestRotate.dat"));
  EXPECT_TRUE(marcatore.isFile()) << marcatore.filePath().toStdString();
  // The marker is an empty file: its presence alone carries the choice.
  EXPECT_EQ(marcatore.size(), 0);
  EXPECT_TRUE(marcatore.filePath().startsWith(casa->home())) << "a per-user folder";
  EXPECT_FALSE(QFileInfo::exists(NellInstallazione("TestRotate.dat")))
      << "the installed program folder is left alone";

  NuovaEsecuzione();
  // The switch is off again after the restart, so only the marker file can be what keeps the
  // notice away in the next check.
  EXPECT_EQ(fondazione().NonMostrareRotazione, Falso);
  EXPECT_FALSE(AvvisoRotazioneDaMostrare()) << "the marker keeps it away in later runs";
}

// Ticking writes the marker at once. Unticking clears only the switch in memory and does not
// delete the file, so the notice stays away all the same.
TEST_F(AvvisiTest, UntickingClearsTheRunSwitchButLeavesTheMarker) {
  EXPECT_TRUE(MostraRotazione([](FormMsgRotate& f) {
    Clic(f.Check1, {8, 8});
    Clic(f.Check1, {8, 8});
    EXPECT_EQ(fondazione().NonMostrareRotazione, Falso);
    Clic(f.PictOK, {46, 15});
  }));
  EXPECT_TRUE(QFileInfo::exists(NellaSovrapposta("TestRotate.dat")));
  EXPECT_FALSE(AvvisoRotazioneDaMostrare());
}

// Ticks by way of the label, then closes without OK. The choice must already be stored by then,
// whichever way the window goes.
TEST_F(AvvisiTest, TheLabelTicksTheBoxAndTheChoiceSurvivesEveryWayOfClosing) {
  const std::pair<const char*, std::function<void(FormMsgRotate&)>> chiusure[] = {
      {"chiudi",
       [](FormMsgRotate& f) {
         Clic(f.PictChiudi, {12, 11});
       }},
      {"esc", [](FormMsgRotate& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
      {"invio", [](FormMsgRotate& f) { QTest::keyClick(&f, Qt::Key_Return); }},
  };
  for (const auto& [nome, chiudi] : chiusure) {
    // Each way of closing starts with no marker and cleared switches, otherwise the traces of the
    // previous pass would satisfy the checks.
    QFile::remove(NellaSovrapposta("TestRotate.dat"));
    NuovaEsecuzione();
    fondazione().RisultatoDialogo = 0;
    EXPECT_TRUE(MostraRotazione([&](FormMsgRotate& f) {
      Clic(f.Label2, {5, 5});
      EXPECT_TRUE(f.Check1->isChecked()) << nome;
      chiudi(f);
    }));
    EXPECT_FALSE(forms().FormMsgRotate.loaded()) << nome;
    EXPECT_EQ(fondazione().NonMostrareRotazione, Vero) << nome;
    EXPECT_TRUE(QFileInfo::exists(NellaSovrapposta("TestRotate.dat"))) << nome;
    // Enter gives -1 as OK does; the close button and Esc leave the 0 set before opening.
    EXPECT_EQ(fondazione().RisultatoDialogo, std::string(nome) == "invio" ? -1 : 0) << nome;
  }
}

TEST_F(AvvisiTest, AMarkerThatCannotBeWrittenStillKeepsTheNoticeAwayForThisRunOnly) {
  // A file where the overlay folder should be: nothing can be written there (root included).
  const QString sovrapposta = CartellaSovrapposta();
  // Only the parent folder is made, so that the overlay's own name is free for the file that
  // blocks it.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(sovrapposta).path()));
  {
    QFile ostacolo(sovrapposta);
    ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
  }
  EXPECT_FALSE(CreaMarcatore(QStringLiteral("TestRotate.dat")));
  EXPECT_TRUE(MostraRotazione([](FormMsgRotate& f) {
    Clic(f.Check1, {8, 8});
    Clic(f.PictOK, {46, 15});
  }));
  // The switch in memory is set although the marker could not be written, and it alone hides the
  // notice until the restart below clears it.
  EXPECT_EQ(fondazione().NonMostrareRotazione, Vero);
  EXPECT_FALSE(AvvisoRotazioneDaMostrare());
  NuovaEsecuzione();
  EXPECT_TRUE(AvvisoRotazioneDaMostrare()) << "back at the next start";
}

TEST_F(AvvisiTest, AMarkerOfTheInstallationCountsToo) {
  QTemporaryDir installazione;
  ASSERT_TRUE(installazione.isValid());
  // Takes the old value when constructed, before the variable changes, and puts it back when the
  // test ends, even if an ASSERT returns early.
  struct Ripristina {
    QByteArray prima = qgetenv("QUARNELO4_PROGRAMMA");
    ~Ripristina() { qputenv("QUARNELO4_PROGRAMMA", prima); }
  } ripristina;
  qputenv("QUARNELO4_PROGRAMMA", QFile::encodeName(installazione.path()));
  // Both notices are due while the folder is empty, so the change seen further down comes from the
  // marker added in between.
  EXPECT_TRUE(AvvisoRotazioneDaMostrare());
  EXPECT_TRUE(AvvisoTastiDaMostrare());
  {
    // Only the marker of the key notice is created; the rotation notice must stay due, which shows
    // that the two are kept apart.
    QFile f(QDir(installazione.path()).filePath(QStringLiteral("TestCtrl.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_TRUE(AvvisoRotazioneDaMostrare());
  EXPECT_FALSE(AvvisoTastiDaMostrare());
}

// ---- key-combination notice ---------------------------------------------------------------

TEST_F(AvvisiTest, KeyNoticeAfterOpeningShowsOnceWithItsMarkerInTheOverlay) {
  ASSERT_TRUE(AvvisoTastiDaMostrare());
  EXPECT_TRUE(MostraTasti([](FormCRTLavviso& f) {
    EXPECT_EQ(f.size(), QSize(891, 500));
    // The same 8-pixel borders as the rotation notice: 891 - 8 = 883 and 500 - 8 = 492.
    EXPECT_EQ(f.PictAngolo->pos(), QPoint(883, 492));
    EXPECT_EQ(f.PictFineDX->pos(), QPoint(883, 0));
    EXPECT_EQ(f.PictFineBasso->pos(), QPoint(0, 492));
    EXPECT_EQ(f.PictEsci->geometry(), QRect(862, 5, 24, 22));
    EXPECT_EQ(f.PictOK->Top(), 454);
    EXPECT_EQ(f.Label6->Caption(),
              "il testo, una volta confermato, potrà essere ruotato con i tasti + e - della "
              "tastiera");
    EXPECT_EQ(f.Label6->ForeColor(), QColor(255, 0, 0));
    EXPECT_TRUE(f.Check1->Visible());
    EXPECT_TRUE(f.Label2->Visible());
    // At rest this OK button uses "PictOK_norm", while the one of the rotation notice uses
    // "PictOK_press".
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_norm")));
    Muovi(f.PictOK, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_giallo")));
    Muovi(f.PictEsci, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictEsci->Picture(), ImmaginePulsanti("PictEsci_press")));
    Clic(f.Check1, {8, 8});
    Clic(f.PictOK, {46, 15});
  }));
  // The switches of the key notice are an array; the tick in this window sets entry 0.
  EXPECT_EQ(fondazione().NonMostrareAvvisoTasti[0], Vero);
  EXPECT_TRUE(QFileInfo::exists(NellaSovrapposta("TestCtrl.dat")));
  EXPECT_FALSE(QFileInfo::exists(NellaSovrapposta("TestRotate.dat")));
  NuovaEsecuzione();
  EXPECT_FALSE(AvvisoTastiDaMostrare());
}

TEST_F(AvvisiTest, FromTheMenuTheKeyNoticeShowsWithoutItsTickBox) {
  // The marker is already there and the window opens all the same: the form does not look at it,
  // AvvisoTastiDaMostrare does.
  ASSERT_TRUE(CreaMarcatore(QStringLiteral("TestCtrl.dat")));
  fondazione().AvvisoDaMenu = Vero;
  EXPECT_TRUE(MostraTasti([](FormCRTLavviso& f) {
    EXPECT_FALSE(f.Check1->Visible());
    EXPECT_FALSE(f.Label2->Visible());
    QTest::keyClick(&f, Qt::Key_Return);
  }));
  EXPECT_FALSE(forms().FormCRTLavviso.loaded());
}

TEST_F(AvvisiTest, TheWholeSurfaceOfTheKeyNoticeDragsIt) {
  EXPECT_TRUE(MostraTasti([](FormCRTLavviso& f) {
    const QPoint inizio = f.pos();
    // Between the pictures: the window's own surface.
    ASSERT_EQ(f.childAt(442, 200), nullptr);
    // The move is 472 - 442 = 30 to the right and 210 - 200 = 10 down, and the window must shift
    // by just that much.
    Premi(&f, {442, 200}, Qt::LeftButton, Qt::LeftButton);
    Muovi(&f, {472, 210}, Qt::LeftButton);
    Rilascia(&f, {472, 210}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.pos(), inizio + QPoint(30, 10));
    // A picture of the panel drags as well; the right button does not.
    Premi(f.Picture[0], {100, 100}, Qt::LeftButton, Qt::LeftButton);
    Muovi(f.Picture[0], {90, 95}, Qt::LeftButton);
    Rilascia(f.Picture[0], {90, 95}, Qt::LeftButton, Qt::NoButton);
    // The second drag moves by (-10, -5), which from (30, 10) leaves the window at (20, 5) from
    // the start.
    EXPECT_EQ(f.pos(), inizio + QPoint(20, 5));
    Premi(&f, {442, 200}, Qt::RightButton, Qt::RightButton);
    Muovi(&f, {500, 260}, Qt::RightButton);
    // Had the right button dragged, the window would have moved by another (58, 60).
    EXPECT_EQ(f.pos(), inizio + QPoint(20, 5));
    QTest::keyClick(&f, Qt::Key_Escape);
  }));
}

TEST_F(AvvisiTest, KeyNoticeClosesByOkCloseEscAndEnter) {
  const std::pair<const char*, std::function<void(FormCRTLavviso&)>> gesti[] = {
      {"ok",
       [](FormCRTLavviso& f) {
         Clic(f.PictOK, {46, 15});
       }},
      {"chiudi",
       [](FormCRTLavviso& f) {
         Clic(f.PictEsci, {12, 11});
       }},
      {"esc", [](FormCRTLavviso& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
      {"invio", [](FormCRTLavviso& f) { QTest::keyClick(&f, Qt::Key_Return); }},
  };
  for (const auto& [nome, gesto] : gesti) {
    EXPECT_TRUE(MostraTasti(gesto)) << nome;
    // The slot must be empty after each gesture: the window is unloaded and not merely hidden, so
    // the next pass opens a new one.
    EXPECT_FALSE(forms().FormCRTLavviso.loaded()) << nome;
  }
}

// ---- history notice -----------------------------------------------------------------------

TEST_F(AvvisiTest, HistoryNoticeClosesAsTheButtonGoesDownAndIgnoresTheKeys) {
  fondazione().MsgRiga1 = QStringLiteral("non mostrata");
  // 5 is neither the 0 nor the -1 seen with the other notices, so finding it again at the end
  // shows that this window stores no result.
  fondazione().RisultatoDialogo = 5;
  EXPECT_TRUE(Mostra<FormMsgInput>(forms().FormMsgInput, [](FormMsgInput& f) {
    EXPECT_EQ(f.size(), QSize(594, 469));
    EXPECT_EQ(f.PictAngolo->pos(), QPoint(586, 461));
    EXPECT_EQ(f.PictFineDX->pos(), QPoint(586, 0));
    EXPECT_EQ(f.PictFineBasso->pos(), QPoint(0, 461));
    EXPECT_EQ(f.PictChiudi->geometry(), QRect(565, 5, 24, 22));
    QTest::keyClick(&f, Qt::Key_Return);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible()) << "Enter and Esc do nothing";
    Muovi(f.PictOK, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_giallo")));
    // The title bar takes the hover away from OK, which goes back to its resting picture.
    Muovi(f.PictTitoloFinestra, {100, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_norm")));
    // Only the press is sent. A button that waited for the release would leave the window visible
    // at the next check.
    Premi(f.PictOK, {40, 15}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible()) << "closed at the press, before any release";
  }));
  EXPECT_EQ(fondazione().RisultatoDialogo, 5) << "no result";
  EXPECT_FALSE(forms().FormMsgInput.loaded());

  // Opened a second time to try the close button, which also shows that the slot can load the
  // window again after an unload.
  EXPECT_TRUE(Mostra<FormMsgInput>(forms().FormMsgInput, [](FormMsgInput& f) {
    Clic(f.PictChiudi, {12, 11});
  }));
  EXPECT_FALSE(forms().FormMsgInput.loaded());
}

}  // namespace
}  // namespace q4::prova

namespace q4::prova {
namespace {

// What the user sees of the rotation notice; with Q4_SCREENSHOT_DIR set it is also written there
// as "FormMsgRotate.png".
TEST_F(AvvisiTest, RotationNoticeLooksAsItShould) {
  EXPECT_TRUE(MostraRotazione([](FormMsgRotate& f) {
    // Draws the window with its children into an image, so the checks below look at what is
    // painted and not at properties.
    const QImage vista = f.grab().toImage();
    if (const QByteArray dir = qgetenv("Q4_SCREENSHOT_DIR"); !dir.isEmpty())
      vista.save(QDir(QString::fromLocal8Bit(dir)).filePath("FormMsgRotate.png"));
    ASSERT_EQ(vista.size(), QSize(406, 400));
    const QImage ok = ImmaginePulsanti("PictOK_press").toImage();
    const QImage chiudi = ImmaginePulsanti("PictEsci_press").toImage();
    // Point (10, 15) of the button falls at (314, 369) of the window. Equal colours there mean
    // that the picture is drawn, and in its place.
    EXPECT_EQ(vista.pixelColor(304 + 10, 354 + 15), ok.pixelColor(10, 15));
    EXPECT_EQ(vista.pixelColor(377 + 12, 5 + 11), chiudi.pixelColor(12, 11));
    // Counts dark pixels in a square of 210 by 210, that is 44100. Text needs only about one in a
    // hundred to pass 400, so small differences in font drawing do not matter.
    int testo = 0;
    for (int y = 62; y < 272; ++y)
      for (int x = 20; x < 230; ++x) testo += vista.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(testo, 400) << "the text beside the picture is missing";
    Clic(f.PictOK, {46, 15});
  }));
}

}  // namespace
}  // namespace q4::prova

namespace q4::prova {
namespace {

// The key-combination notice as the user sees it; with Q4_SCREENSHOT_DIR set it is also written
// there as "FormCRTLavviso.png".
TEST_F(AvvisiTest, KeyNoticeLooksAsItShould) {
  EXPECT_TRUE(MostraTasti([](FormCRTLavviso& f) {
    const QImage vista = f.grab().toImage();
    if (const QByteArray dir = qgetenv("Q4_SCREENSHOT_DIR"); !dir.isEmpty())
      vista.save(QDir(QString::fromLocal8Bit(dir)).filePath("FormCRTLavviso.png"));
    ASSERT_EQ(vista.size(), QSize(891, 500));
    const QImage ok = ImmaginePulsanti("PictOK_norm").toImage();
    // The top is the 454 checked in the other key notice test, while the left edge is asked of the
    // button.
    EXPECT_EQ(vista.pixelColor(f.PictOK->Left() + 10, 454 + 15), ok.pixelColor(10, 15));
    // Counts the pixels of the red text line in a band of 861 by 24. The limits leave room for
    // edges blended with the background, where the red is not a pure (255, 0, 0).
    int rosso = 0;
    for (int y = 414; y < 438; ++y)
      for (int x = 15; x < 876; ++x) {
        const QColor c = vista.pixelColor(x, y);
        rosso += c.red() > 180 && c.green() < 90 && c.blue() < 90;
      }
    EXPECT_GT(rosso, 100) << "the red line under the pictures is missing";
    // The window is modal, so the callback has to close it itself once the checks are done.
    QTest::keyClick(&f, Qt::Key_Escape);
  }));
}

}  // namespace
}  // namespace q4::prova
