// The Form base, its one-instance slot, the modal loop with its test hook, key preview.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "tests/platform/forms/fixture.h"

namespace prova {

// A message-like dialog built the way the application builds its own: controls in the
// constructor, layout in Form_Load from shared variables, the result in a shared variable.
struct Messaggio {
  QString Riga1 = QStringLiteral("riga uno");
  bool ConAnnulla = true;
  bool ChiudeSubito = false;  // Form_Load closes the window before it is shown
  int Risultato = 99;
  int Carichi = 0;
  int Terminati = 0;
  bool Rifiuta = false;  // Form_Unload cancels
} msg;

class FormProva : public ui::Form {
 public:
  ui::PictureBox* PictTitoloFinestra;
  ui::Label* Label1;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::TextBox* Text1;
  int activations = 0;

  FormProva() {
    setObjectName("FormProva");
    PictTitoloFinestra = new ui::PictureBox(this, "PictTitoloFinestra");
    PictTitoloFinestra->SetAutoSize(true);
    PictTitoloFinestra->SetPicture(Tile(3000, 41, QColor(40, 60, 120)));
    Label1 = new ui::Label(this, "Label1");
    Label1->SetAlignment(ui::Alignment::Center);
    PictOK = new ui::PictureBox(this, "PictOK");
    PictOK->SetAutoSize(true);
    PictOK->SetPicture(Tile(92, 31, QColor(200, 210, 230), "OK"));
    PictOK->Click = [this] { PictOK_Click(); };
    PictAnnulla = new ui::PictureBox(this, "PictAnnulla");
    PictAnnulla->SetAutoSize(true);
    PictAnnulla->SetPicture(Tile(92, 31, QColor(200, 210, 230), "Annulla"));
    PictAnnulla->Click = [this] { PictAnnulla_Click(); };
    Text1 = new ui::TextBox(this, "Text1");
    SetKeyPreview(true);
  }

  void Form_Load() override {
    ++msg.Carichi;
    PictTitoloFinestra->Move(0, 0);
    SetWidth(ui::TwipsToPixels(6090));
    SetHeight(ui::TwipsToPixels(4110));
    Label1->SetCaption(msg.Riga1);
    Label1->Move(10, 99, 376, 40);
    Text1->Move(10, 150, 200, 22);
    PictOK->SetLeft(112);
    PictAnnulla->SetLeft(206);
    if (!msg.ConAnnulla) {
      PictAnnulla->SetVisible(false);
      PictOK->SetLeft(159);
    }
    PictOK->SetTop(ScaleHeight() - PictOK->Height() - 15);
    PictAnnulla->SetTop(PictOK->Top() + 1);
    msg.Risultato = 0;
    if (msg.ChiudeSubito) {
      msg.Risultato = -1;
      Unload();
    }
  }
  void Form_Activate() override { ++activations; }
  void Form_Unload(int& Cancel) override {
    if (msg.Rifiuta) Cancel = 1;
  }
  void Form_Terminate() override { ++msg.Terminati; }
  // Enter is OK, Esc is close; every other key is dropped before any control sees it.
  void Form_KeyDown(int& KeyCode, int) override {
    if (KeyCode == ui::vk::Return)
      PictOK_Click();
    else if (KeyCode == ui::vk::Escape)
      Unload();
    if (KeyCode != 'A') KeyCode = 0;
  }

  void PictOK_Click() {
    msg.Risultato = -1;
    Unload();
  }
  void PictAnnulla_Click() {
    msg.Risultato = 0;
    Unload();
  }
};

}  // namespace prova

namespace {

using prova::FormProva;
using prova::Messaggio;
using prova::msg;

// The member has the form's name, so the type is named qualified.
struct Registry {
  ui::FormSlot<prova::FormProva> FormProva;
};

class FormsForm : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    msg = Messaggio{};
  }
  void TearDown() override {
    reg.FormProva.reset();
    FormsTest::TearDown();
  }
  Registry reg;
};

TEST_F(FormsForm, ModalDrivenByTheHookShowsItsLayoutAndReturnsTheClick) {
  msg.ConAnnulla = false;
  bool hookRan = false;
  ui::testing::ScopedModalHook hook([&](ui::Form& f) {
    auto* form = dynamic_cast<FormProva*>(&f);
    ASSERT_NE(form, nullptr);
    hookRan = true;
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->IsModal());
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->size(), QSize(406, 274));
    EXPECT_EQ(form->PictOK->geometry(), QRect(159, 228, 92, 31));
    EXPECT_FALSE(form->PictAnnulla->Visible());
    EXPECT_EQ(form->Label1->Caption(), "riga uno");
    // Centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(form->geometry().center().x(), screen.center().x(), 1);
    QTest::mouseClick(form->PictOK, Qt::LeftButton, {}, QPoint(40, 15));
  });
  reg.FormProva().ShowModal();
  EXPECT_TRUE(hookRan);
  EXPECT_EQ(msg.Risultato, -1);
  EXPECT_FALSE(reg.FormProva.loaded());
  EXPECT_EQ(msg.Terminati, 1);
}

// Every way out of the dialog, and the result each leaves.
TEST_F(FormsForm, EveryWayOutLeavesItsResult) {
  struct Case {
    const char* name;
    std::function<void(FormProva&)> act;
    int result;
  };
  const Case cases[] = {
      {"OK", [](FormProva& f) { QTest::mouseClick(f.PictOK, Qt::LeftButton); }, -1},
      {"Annulla", [](FormProva& f) { QTest::mouseClick(f.PictAnnulla, Qt::LeftButton); }, 0},
      {"Enter", [](FormProva& f) { QTest::keyClick(f.Text1, Qt::Key_Return); }, -1},
      {"Esc", [](FormProva& f) { QTest::keyClick(f.Text1, Qt::Key_Escape); }, 0},
      {"closed by the system", [](FormProva& f) { f.close(); }, 0},
      // A right click is no click.
      {"right click, then Esc",
       [](FormProva& f) {
         QTest::mouseClick(f.PictOK, Qt::RightButton);
         QTest::keyClick(&f, Qt::Key_Escape);
       },
       0},
  };
  for (const Case& c : cases) {
    msg.Risultato = 99;
    ui::testing::ScopedModalHook hook([&](ui::Form& f) { c.act(dynamic_cast<FormProva&>(f)); });
    reg.FormProva().ShowModal();
    EXPECT_EQ(msg.Risultato, c.result) << c.name;
    EXPECT_FALSE(reg.FormProva.loaded()) << c.name;
  }
}

TEST_F(FormsForm, KeyPreviewSwallowsAKeyBeforeTheTextBoxSeesIt) {
  FormProva f;
  f.Load();
  f.Show();
  QStringList seen;
  f.Text1->KeyDown = [&](int& code, int) { seen << QString::number(code); };
  // 'A' passes the window's preview; every other key is dropped there.
  QTest::keyClicks(f.Text1, "xAy");
  EXPECT_EQ(f.Text1->Text(), "A");
  EXPECT_EQ(seen, QStringList{"65"});  // the control saw the passed key once, the others never
  // With the preview off the window sees only what the control left.
  f.SetKeyPreview(false);
  QTest::keyClicks(f.Text1, "xy");
  EXPECT_EQ(f.Text1->Text(), "Axy");
  f.Unload();
}

TEST_F(FormsForm, ControlKeyPressDropsOrReplacesACharacter) {
  ui::Form f;
  auto* t = new ui::TextBox(&f, "TextNome");
  // As the name boxes do: a forbidden character is dropped, and here lower case is raised.
  t->KeyPress = [](int& k) {
    if (k == '!' || k == '/') k = 0;
    if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
  };
  int changes = 0;
  t->Change = [&] { ++changes; };
  f.Show();
  QTest::keyClicks(t, "a!b/c");
  EXPECT_EQ(t->Text(), "ABC");
  EXPECT_EQ(changes, 3);
  t->SetText("Roma");
  EXPECT_EQ(changes, 4);  // a change by code raises Change too
  t->SetSelStart(1);
  t->SetSelLength(2);
  EXPECT_EQ(t->SelText(), "om");
  EXPECT_EQ(t->SelStart(), 1);
  t->SetMaxLength(5);
  QTest::keyClicks(t, "xyz");
  EXPECT_EQ(t->Text().size(), 5);
  t->SetLocked(true);
  QTest::keyClicks(t, "q");
  EXPECT_FALSE(t->Text().contains('q'));
}

TEST_F(FormsForm, UnloadWithCancelKeepsTheForm) {
  msg.Rifiuta = true;
  FormProva& f = reg.FormProva();
  f.Show();
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.close());  // closing by the system asks the same question
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(reg.FormProva.loaded());
  EXPECT_EQ(&reg.FormProva(), &f);
  EXPECT_EQ(msg.Terminati, 0);

  msg.Rifiuta = false;
  EXPECT_TRUE(f.Unload());
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(reg.FormProva.loaded());
  EXPECT_EQ(msg.Terminati, 1);
}

TEST_F(FormsForm, OneInstanceAtATimeLoadedOnFirstUseAndFreshAfterUnload) {
  EXPECT_FALSE(reg.FormProva.loaded());
  FormProva* first = &reg.FormProva();
  EXPECT_TRUE(reg.FormProva.loaded());
  EXPECT_EQ(&reg.FormProva(), first);
  EXPECT_EQ(msg.Carichi, 1);  // a second use does not load again
  first->Text1->SetText("scritto");
  first->Show();
  first->Unload();
  EXPECT_FALSE(reg.FormProva.loaded());
  // Still readable after it unloaded, until the event loop runs.
  EXPECT_EQ(first->Text1->Text(), "scritto");
  ui::DeleteUnloadedForms();

  FormProva& second = reg.FormProva();
  EXPECT_EQ(msg.Carichi, 2);
  EXPECT_EQ(second.Text1->Text(), "");  // a fresh window, not the old one's state
}

TEST_F(FormsForm, AFormThatClosesWhileLoadingReturnsAtOnceWithoutBeingShown) {
  msg.ChiudeSubito = true;
  bool hookRan = false;
  ui::testing::ScopedModalHook hook([&](ui::Form&) { hookRan = true; });
  reg.FormProva().ShowModal();
  EXPECT_FALSE(hookRan);
  EXPECT_EQ(msg.Risultato, -1);
  EXPECT_FALSE(reg.FormProva.loaded());
  // The load step ran once: showing the form its slot let go of does not load it again.
  EXPECT_EQ(msg.Carichi, 1);
  EXPECT_EQ(msg.Terminati, 1);
}

TEST_F(FormsForm, ModalOpenedFromAModalReachesTheHookToo) {
  ui::Form outer;
  outer.setObjectName("Esterna");
  auto* apri = new ui::PictureBox(&outer, "PictApri");
  apri->Move(0, 0, 50, 20);
  apri->Click = [&] { reg.FormProva().ShowModal(&outer); };
  outer.SetWidth(300);
  outer.SetHeight(200);
  QStringList order;
  ui::testing::ScopedModalHook hook([&](ui::Form& f) {
    order << f.objectName();
    if (&f == &outer) {
      QTest::mouseClick(apri, Qt::LeftButton);
      order << QStringLiteral("after inner: %1").arg(msg.Risultato);
      outer.Hide();
    } else {
      QTest::keyClick(&f, Qt::Key_Return);
    }
  });
  outer.ShowModal();
  EXPECT_EQ(order, (QStringList{"Esterna", "FormProva", "after inner: -1"}));
}

TEST_F(FormsForm, AModalWithoutHookFailsFastInsteadOfHanging) {
  FormProva f;
  f.ShowModal();  // would block forever under a real loop
  ASSERT_EQ(unhandled.size(), 1);
  EXPECT_TRUE(unhandled[0].contains("FormProva")) << unhandled[0].toStdString();
  EXPECT_FALSE(f.isVisible());
  unhandled.clear();

  // A hook that leaves the window open fails the same way.
  ui::testing::ScopedModalHook hook([](ui::Form&) {});
  f.ShowModal();
  ASSERT_EQ(unhandled.size(), 1);
  EXPECT_TRUE(unhandled[0].contains("still open")) << unhandled[0].toStdString();
  EXPECT_FALSE(f.isVisible());
  unhandled.clear();
}

TEST_F(FormsForm, AHookMayCloseTheFormThroughAPostedEvent) {
  ui::testing::ScopedModalHook hook([](ui::Form& f) {
    QMetaObject::invokeMethod(
        &f, [&f] { dynamic_cast<FormProva&>(f).PictOK_Click(); }, Qt::QueuedConnection);
  });
  reg.FormProva().ShowModal();
  EXPECT_EQ(msg.Risultato, -1);
}

TEST_F(FormsForm, ActivateRunsWhenTheWindowBecomesActive) {
  FormProva f;
  f.Show();
  ui::DoEvents();
  EXPECT_GE(f.activations, 1);
  f.Unload();
}

// An activation given by hand runs as the window system's: one the system delivers while the
// first lets events run (a first start that lays the window out) comes after it, not inside it,
// so the first start's work is never run twice over itself.
TEST_F(FormsForm, AnActivationByHandTakesTheSystemsOneAfterItNotInsideIt) {
  struct Probe : ui::Form {
    int depth = 0, deepest = 0, activations = 0;
    void Form_Activate() override {
      ++activations;
      deepest = std::max(deepest, ++depth);
      if (activations == 1) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(this, &activate);
      }
      --depth;
    }
  } f;
  f.Show();
  ui::DoEvents();
  f.activations = f.deepest = 0;
  ui::testing::Activate(f);
  EXPECT_EQ(f.deepest, 1);
  EXPECT_GE(f.activations, 1);
  f.Unload();
}

TEST_F(FormsForm, TheWindowBehindIsActiveAgainWhenADialogCloses) {
  struct Main : ui::Form {
    int activations = 0;
    void Form_Activate() override { ++activations; }
  } main;
  main.SetWidth(300);
  main.SetHeight(200);
  main.Show();
  ui::DoEvents();
  const int before = main.activations;
  ui::testing::ScopedModalHook hook([](ui::Form& f) { QTest::keyClick(&f, Qt::Key_Escape); });
  reg.FormProva().ShowModal(&main);
  ui::DoEvents();
  EXPECT_GT(main.activations, before);
}

TEST_F(FormsForm, WindowStatesAndResize) {
  struct Probe : ui::Form {
    QList<QSize> sizes;
    QList<ui::WindowState> states;
    void Form_Resize() override {
      sizes << size();
      states << State();
    }
  } f;
  f.SetStartUpPosition(ui::StartUpPosition::Manual);
  f.Move(10, 20, 1130, 743);
  f.Show();
  ui::DoEvents();
  ASSERT_FALSE(f.sizes.isEmpty());  // raised when first shown
  EXPECT_EQ(f.sizes.last(), QSize(1130, 743));
  f.sizes.clear();

  const QRect area = f.screen()->availableGeometry();
  f.SetWindowState(ui::WindowState::Maximized);
  // At once, so the layout that follows reads the new height.
  EXPECT_EQ(f.geometry(), area);
  EXPECT_EQ(f.State(), ui::WindowState::Maximized);
  ASSERT_FALSE(f.sizes.isEmpty());
  EXPECT_EQ(f.sizes.last(), area.size());

  f.SetWindowState(ui::WindowState::Normal);
  EXPECT_EQ(f.geometry(), QRect(10, 20, 1130, 743));
  EXPECT_EQ(f.State(), ui::WindowState::Normal);

  f.states.clear();
  f.SetWindowState(ui::WindowState::Minimized);
  ui::DoEvents();
  EXPECT_EQ(f.State(), ui::WindowState::Minimized);
  EXPECT_TRUE(f.states.contains(ui::WindowState::Minimized));
  f.SetWindowState(ui::WindowState::Normal);
  ui::DoEvents();
  EXPECT_EQ(f.State(), ui::WindowState::Normal);
  EXPECT_EQ(f.geometry(), QRect(10, 20, 1130, 743));
}

TEST_F(FormsForm, EnabledCoversTheWholeWindow) {
  FormProva f;
  f.Load();
  f.Show();
  int clicks = 0;
  f.PictOK->Click = [&] { ++clicks; };
  f.SetEnabled(false);
  EXPECT_FALSE(f.Enabled());
  EXPECT_TRUE(f.PictOK->Enabled());  // the control's own flag stays
  QTest::mouseClick(f.PictOK, Qt::LeftButton);
  QTest::keyClicks(f.Text1, "A");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(f.Text1->Text(), "");
  f.SetEnabled(true);
  QTest::mouseClick(f.PictOK, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  f.Unload();
}

// The handlers belong to the derived form, gone by the time the base destroys the controls.
TEST_F(FormsForm, DestroyingAFormRunsNoHandlerOfItsControls) {
  struct F : ui::Form {
    std::vector<int> seen{1};
    ui::TextBox* text;
    int* hits;
    explicit F(int* h) : hits(h) {
      text = new ui::TextBox(this, "Text1");
      text->LostFocus = [this] {
        ++*hits;
        seen.push_back(2);
      };
      text->Change = [this] { ++*hits; };
    }
  };
  int hits = 0;
  {
    F f(&hits);
    f.Show();
    f.activateWindow();
    ui::DoEvents();
    f.text->SetFocus();
    ASSERT_TRUE(f.text->hasFocus());
  }
  EXPECT_EQ(hits, 0);
}

TEST(FormsTwips, WindowSizesInTwipsBecomePixels) {
  EXPECT_EQ(ui::TwipsToPixels(6090), 406);
  EXPECT_EQ(ui::TwipsToPixels(4110), 274);
  EXPECT_EQ(ui::TwipsToPixels(15285), 1019);
  EXPECT_EQ(ui::TwipsToPixels(7), 0);
  EXPECT_EQ(ui::TwipsToPixels(8), 1);
  EXPECT_EQ(ui::PixelsToTwips(406), 6090);
}

TEST(FormsKeys, VirtualKeyCodesAndShiftStates) {
  EXPECT_EQ(ui::VirtualKey(Qt::Key_S, {}), 83);
  EXPECT_EQ(ui::VirtualKey(Qt::Key_F12, {}), 123);
  EXPECT_EQ(ui::VirtualKey(Qt::Key_PageUp, {}), 33);
  EXPECT_EQ(ui::VirtualKey(Qt::Key_Delete, {}), 46);
  EXPECT_EQ(ui::VirtualKey(Qt::Key_Plus, Qt::KeypadModifier), 107);
  EXPECT_EQ(ui::VirtualKey(Qt::Key_Minus, Qt::KeypadModifier), 109);
  EXPECT_EQ(ui::VirtualKey(Qt::Key_Minus, {}), 189);
  EXPECT_EQ(ui::VirtualKey(Qt::Key_Control, Qt::ControlModifier), 17);
  EXPECT_EQ(ui::ShiftState(Qt::ControlModifier), 2);
  EXPECT_EQ(ui::ShiftState(Qt::ControlModifier | Qt::ShiftModifier), 3);
  EXPECT_EQ(ui::ShiftState(Qt::AltModifier), 4);
}

// The window sees keys with the system's codes and shift state, Ctrl+Shift+S not as Ctrl+S.
TEST_F(FormsForm, WindowKeysCarryTheSystemCodes) {
  struct K : ui::Form {
    QList<std::pair<int, int>> downs;
    void Form_KeyDown(int& code, int shift) override {
      // QTest presses the modifier keys too; those are not what this test looks at.
      if (code != ui::vk::Shift && code != ui::vk::Control && code != ui::vk::Menu)
        downs << std::pair{code, shift};
    }
  } f;
  f.SetKeyPreview(true);
  auto* t = new ui::TextBox(&f, "Text1");
  f.Show();
  QTest::keyClick(t, Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(t, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(t, Qt::Key_Minus, Qt::KeypadModifier | Qt::AltModifier);
  ASSERT_EQ(f.downs.size(), 3);
  EXPECT_EQ(f.downs[0], (std::pair{83, 2}));
  EXPECT_EQ(f.downs[1], (std::pair{83, 3}));
  EXPECT_EQ(f.downs[2], (std::pair{109, 4}));
}

TEST(FormsMouseBusy, ShowsTheHourglassForItsLifetimeAndRevertsOnce) {
  ASSERT_EQ(ui::ScreenPointer(), ui::MousePointer::Default);
  {
    ui::MouseBusy busy;
    EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    busy.Revert();
    EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::Default);
    ui::SetScreenPointer(ui::MousePointer::SizeAll);
  }
  // The destructor after Revert puts nothing back a second time.
  EXPECT_EQ(ui::ScreenPointer(), ui::MousePointer::SizeAll);
  ui::SetScreenPointer(ui::MousePointer::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormsForm, WindowAndControlPointers) {
  ui::Form f;
  auto* p = new ui::PictureBox(&f, "Pict");
  f.SetMousePointer(ui::MousePointer::SizeAll);
  EXPECT_EQ(f.cursor().shape(), Qt::SizeAllCursor);
  EXPECT_EQ(p->cursor().shape(), Qt::SizeAllCursor);  // a default control shows the window's
  f.SetMousePointer(ui::MousePointer::Hourglass);
  EXPECT_EQ(f.cursor().shape(), Qt::WaitCursor);
  p->SetMouseIcon(Tile(16, 16, Qt::red));
  p->SetMousePointer(ui::MousePointer::Custom);
  EXPECT_EQ(p->cursor().shape(), Qt::BitmapCursor);
  f.SetMousePointer(ui::MousePointer::Default);
  EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
