// The help file binding (the commands and data each operation hands to the help system) and
// the busy pointer.
#include <QDir>
#include <QFile>

#include "foundation/CMouseBusy.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/cHtmlHelp.h"
#include "platform/shell/Apertura.h"
#include "tests/foundation/dialoghi.h"

namespace q4::prova {
namespace {

// Checks what each help operation hands to the help system, and when the busy pointer is shown and
// restored. The fixture replaces the help function with a recorder that stores the call and
// returns 77, so the tests read the last stored call and no help window opens. The start-up test
// removes that recorder and puts a recording file opener in place, to follow a request down to the
// path that would be opened. The pointer test uses no fixture and works on the global screen
// pointer.
class GuidaTest : public ConDialoghi {
 protected:
  void SetUp() override {
    ConDialoghi::SetUp();
    ImpostaFunzioneGuida([this](const ChiamataGuida& c) {
      chiamate.push_back(c);
      // An unlikely result, so that a 77 coming back from an operation shows it passed on the help
      // function's own return value.
      return 77;
    });
    guida.hWnd = &finestra;
    guida.HelpFile = QStringLiteral("/opt/q4/guida.chm ::/pagine/foto.htm");
  }
  void TearDown() override {
    // The recorder holds this fixture's address and lives outside it, so it has to go before the
    // fixture does.
    ImpostaFunzioneGuida({});
    ConDialoghi::TearDown();
  }
  // Needs at least one recorded call. The reference is good only until the next call or clear(),
  // since the vector may reallocate.
  const ChiamataGuida& Ultima() { return chiamate.back(); }

  std::vector<ChiamataGuida> chiamate;
  ui::Form finestra;
  cHtmlHelp guida;
};

TEST_F(GuidaTest, TheDisplayOperationsOpenTheFileWithoutItsTopic) {
  const QString file = QStringLiteral("/opt/q4/guida.chm");
  EXPECT_EQ(guida.NomeFileGuida(), file);

  EXPECT_EQ(guida.DisplayTOC(), 77);
  EXPECT_EQ(Ultima().comando, ComandoGuida::DisplayToc);
  EXPECT_EQ(Ultima().file, file);
  EXPECT_EQ(Ultima().finestra, &finestra);

  guida.DisplayTopic(QStringLiteral("pagine/testi.htm"));
  EXPECT_EQ(Ultima().comando, ComandoGuida::DisplayTopic);
  EXPECT_EQ(Ultima().testo, "pagine/testi.htm");
  guida.DisplayTopic({});
  EXPECT_TRUE(Ultima().testo.isEmpty()) << "no topic";

  guida.DisplayIndex(QStringLiteral("copertina"));
  EXPECT_EQ(Ultima().comando, ComandoGuida::DisplayIndex);
  EXPECT_EQ(Ultima().testo, "copertina");
  guida.DisplayIndex({});
  EXPECT_TRUE(Ultima().testo.isEmpty()) << "no keyword";

  guida.DisplaySearch();
  EXPECT_EQ(Ultima().comando, ComandoGuida::DisplaySearch);
  EXPECT_EQ(Ultima().file, file);
  // Asserted, not expected, because the lines below dereference the optional.
  ASSERT_TRUE(Ultima().ricerca.has_value());
  EXPECT_EQ(Ultima().ricerca->cbStruct, 32);
  EXPECT_EQ(Ultima().ricerca->fExecute, 1);
  EXPECT_EQ(Ultima().ricerca->fTitleOnly, 0);
  EXPECT_TRUE(Ultima().ricerca->pszSearchQuery.isEmpty());

  guida.DisplayContext(1203);
  EXPECT_EQ(Ultima().comando, ComandoGuida::HelpContext);
  EXPECT_EQ(Ultima().numero, 1203);
  EXPECT_EQ(Ultima().file, file);

  guida.HelpContext(15, QStringLiteral("principale"));
  // The window name follows the bare file name after " >", giving "/opt/q4/guida.chm >principale";
  // an empty name adds nothing.
  EXPECT_EQ(Ultima().file, file + " >principale");
  EXPECT_EQ(Ultima().numero, 15);
  guida.HelpContext(15, {});
  EXPECT_EQ(Ultima().file, file);

  // Without a topic suffix the whole file.
  guida.HelpFile = QStringLiteral("/opt/q4/guida.chm");
  guida.DisplayTOC();
  EXPECT_EQ(Ultima().file, "/opt/q4/guida.chm");
}

TEST_F(GuidaTest, PopupPassesTheWholeHelpFileAndPlacesTheTextBesideTheActiveWindow) {
  finestra.Move(150, 90, 400, 300);
  finestra.Show();
  finestra.activateWindow();
  // Activation arrives as an event, so the queue is run before the active window is checked.
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &finestra);
  EXPECT_EQ(guida.PopUp(QStringLiteral("scegli la foto")), 77);
  const ChiamataGuida& c = Ultima();
  EXPECT_EQ(c.comando, ComandoGuida::DisplayTextPopup);
  // Unlike the display operations, the popup keeps the " ::/pagine/foto.htm" suffix.
  EXPECT_EQ(c.file, guida.HelpFile);
  ASSERT_TRUE(c.popup.has_value());
  EXPECT_EQ(c.popup->cbStruct, 52);
  EXPECT_EQ(c.popup->pszText, "scegli la foto");
  const QRect g = finestra.geometry();
  // For a window at 150, 90 of 400 x 300 this is (174, 256): 24 in from the left, 16 below the
  // middle. The real geometry is read because the window system may place the window elsewhere.
  EXPECT_EQ(c.popup->pt, QPoint(g.left() + 24, g.top() + g.height() / 2 + 16));
  EXPECT_EQ(c.popup->clrForeground, -1);
  EXPECT_EQ(c.popup->clrBackground, -1);
  // Built from two corners so that all four edges are -1; QRect(-1, -1, -1, -1) would take a width
  // and height and put the right edge at -3.
  EXPECT_EQ(c.popup->rcMargins, QRect(QPoint(-1, -1), QPoint(-1, -1)));
  EXPECT_EQ(c.popup->pszFont, "Verdana,8");
}

TEST_F(GuidaTest, ContextPopupGoesThroughTheControlItself) {
  ui::PictureBox controllo(&finestra, QStringLiteral("PictSalva"));
  controllo.setProperty("IdControllo", 31);
  controllo.setProperty("HelpContextID", 4005);
  guida.HelpContextPop(&controllo);
  const ChiamataGuida& c = Ultima();
  EXPECT_EQ(c.comando, ComandoGuida::ContextPopup);
  EXPECT_EQ(c.finestra, &controllo);
  EXPECT_EQ(c.coppie, (std::array<std::int32_t, 4>{31, 4005, 0, 0}));
  // No control given and none focused: nothing to ask for.
  chiamate.clear();
  if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(guida.HelpContextPop(), 0);
  EXPECT_TRUE(chiamate.empty());
}

TEST_F(GuidaTest, StartUpBindsTheHelpFileOfTheProgramFolderAndNothingOpensIt) {
  ImpostaFunzioneGuida({});
  auto registro = std::make_unique<shell::RegistroAperture>();
  // Taken before the move empties registro; not to be used once another opener is installed.
  shell::RegistroAperture* aperture = registro.get();
  shell::ImpostaApritore(std::move(registro));

  ImpostaGuidaHtml(&finestra);
  const QString atteso = QDir(QString::fromStdString(CartellaInstallazione().string()))
                             .filePath(QStringLiteral("guida.chm"));
  EXPECT_EQ(fondazione().FileGuida, atteso);
  EXPECT_EQ(fondazione().GuidaHtml.HelpFile, atteso);
  EXPECT_EQ(fondazione().GuidaHtml.hWnd, &finestra);
  EXPECT_TRUE(aperture->aperti.isEmpty()) << "binding opens nothing";

  // Were a command to ask for the contents, the file would open in the user's program, and a
  // missing file is a failed call.
  cHtmlHelp locale;
  locale.HelpFile = QDir(casa->home()).filePath(QStringLiteral("guida.chm"));
  EXPECT_EQ(locale.DisplayTOC(), 0);
  EXPECT_TRUE(aperture->aperti.isEmpty());
  {
    // Opening for writing creates the empty file, and the scope closes it before the call looks
    // for it.
    QFile f(locale.HelpFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The opener gets the path alone: neither the number 3 nor the window name shows up in the
  // recorded list.
  EXPECT_EQ(locale.HelpContext(3, QStringLiteral("principale")), 1);
  EXPECT_EQ(aperture->aperti, QStringList{locale.HelpFile});
  shell::ImpostaApritore(nullptr);
}

// ---- busy pointer -------------------------------------------------------------------------

TEST(CursoreOccupato, ShowsTheHourglassForItsLifetimeAndRestoresOnce) {
  // Arrow rather than Default, so that restoring the previous pointer can be told from resetting
  // it.
  ui::SetScreenPointer(ui::MousePointer::Arrow);
  {
    CMouseBusy occupato;
    EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Arrow);

  {
    CMouseBusy occupato;
    // Revert restores Arrow early. If the destructor restored again, it would overwrite the
    // SizeAll set below.
    occupato.Revert();
    EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Arrow);
    ui::SetScreenPointer(ui::MousePointer::SizeAll);  // a later change by someone else
  }
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::SizeAll) << "restored once only";
  ui::SetScreenPointer(ui::MousePointer::Default);
}

}  // namespace
}  // namespace q4::prova
