// Windows that let events run (DoEvents) while they become active, and dialogs unloaded before
// or after the window system delivered their activation: in every order no window is deleted
// under Qt's feet, an unloaded window raises no activation, and Form_Activate never nests.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <tuple>

#include "tests/platform/forms/fixture.h"

namespace finestre {

// A dialog with an OK button that unloads it, like the program's message box.
struct Dialogo : ui::Form {
  ui::PictureBox* PictOK;
  int activations = 0;
  bool pumpOnActivate = false;
  Dialogo() {
    setObjectName("Dialogo");
    SetWidth(200);
    SetHeight(100);
    PictOK = new ui::PictureBox(this, "PictOK");
    PictOK->Move(10, 60, 80, 30);
    PictOK->Click = [this] { Unload(); };
  }
  void Form_Activate() override {
    ++activations;
    // The repaint of the window behind, with pending events let run.
    if (pumpOnActivate) ui::DoEvents();
  }
};

}  // namespace finestre

namespace {

using finestre::Dialogo;

// The member has the form's name, so the type is named qualified.
struct Registry {
  ui::FormSlot<finestre::Dialogo> Dialogo;
};

// The main window: its button opens the dialog; its Form_Activate may let events run, as the
// program's main window does when it comes up.
struct Principale : ui::Form {
  ui::PictureBox* PictApri;
  Registry* reg;
  int activations = 0;
  bool pumpOnActivate = false;
  bool dialogPumps = false;
  // What the button's handler saw of the dialog once it had closed and events had run.
  bool dialogAliveInHandler = false;
  QString okNameInHandler;
  explicit Principale(Registry* r) : reg(r) {
    setObjectName("Principale");
    SetWidth(400);
    SetHeight(300);
    PictApri = new ui::PictureBox(this, "PictApri");
    PictApri->Move(0, 0, 60, 20);
    PictApri->Click = [this] { ApriDialogo(); };
  }
  void ApriDialogo() {
    Dialogo& d = reg->Dialogo();
    d.pumpOnActivate = dialogPumps;
    QPointer<Dialogo> guard(&d);
    d.ShowModal(this);
    ui::DoEvents();
    // The reference a slot gave stays good through the handler that used it.
    dialogAliveInHandler = !guard.isNull();
    if (guard) okNameInHandler = guard->PictOK->objectName();
  }
  void Form_Activate() override {
    ++activations;
    if (pumpOnActivate) ui::DoEvents();
  }
};

class FormsActivation
    : public FormsTest,
      public ::testing::WithParamInterface<std::tuple<bool, bool, bool, bool, bool>> {
 protected:
  void TearDown() override {
    reg.Dialogo.reset();
    FormsTest::TearDown();
  }
  Registry reg;
};

TEST_P(FormsActivation, ADialogClosesSafelyWhateverItsActivationDid) {
  const auto [fromClick, activationFirst, closeByClick, mainPumps, dialogPumps] = GetParam();
  Principale main(&reg);
  main.pumpOnActivate = mainPumps;
  main.dialogPumps = dialogPumps;
  main.Show();
  ui::DoEvents();
  ASSERT_TRUE(main.isActiveWindow());
  const int before = main.activations;

  QPointer<Dialogo> shown;
  int dialogActivationsWhileOpen = -1;
  ui::testing::ScopedModalHook hook([&](ui::Form& f) {
    auto& d = dynamic_cast<Dialogo&>(f);
    shown = &d;
    if (activationFirst) QApplication::processEvents();
    dialogActivationsWhileOpen = d.activations;
    if (closeByClick)
      QTest::mouseClick(d.PictOK, Qt::LeftButton);
    else
      d.Unload();
  });
  if (fromClick) {
    QTest::mouseClick(main.PictApri, Qt::LeftButton);
    EXPECT_TRUE(main.dialogAliveInHandler);
    EXPECT_EQ(main.okNameInHandler, "PictOK");
  } else {
    main.dialogPumps = dialogPumps;
    reg.Dialogo().pumpOnActivate = dialogPumps;
    reg.Dialogo().ShowModal(&main);
  }
  ASSERT_FALSE(shown.isNull());  // still there until events run at top level
  EXPECT_FALSE(reg.Dialogo.loaded());
  const int dialogActivations = shown->activations;
  ui::DoEvents();
  ui::DoEvents();

  // Shown and active: one activation; unloaded before the window system got to it: none,
  // not even when the queued activation arrives later.
  EXPECT_EQ(dialogActivationsWhileOpen, activationFirst ? 1 : 0);
  EXPECT_EQ(dialogActivations, activationFirst ? 1 : 0);
  EXPECT_TRUE(shown.isNull());  // gone once events ran outside every handler
  EXPECT_TRUE(main.isActiveWindow());
  EXPECT_GT(main.activations, before);
  // A fresh dialog after it.
  EXPECT_EQ(reg.Dialogo().activations, 0);
}

std::string NomeCaso(const ::testing::TestParamInfo<FormsActivation::ParamType>& info) {
  const auto [fromClick, activationFirst, closeByClick, mainPumps, dialogPumps] = info.param;
  std::string n = fromClick ? "DaClic" : "Diretta";
  n += activationFirst ? "_AttivataPrima" : "_ChiusaPrimaDiAttivarsi";
  n += closeByClick ? "_ChiusaConOK" : "_Scaricata";
  if (mainPumps) n += "_PrincipaleDoEvents";
  if (dialogPumps) n += "_DialogoDoEvents";
  return n;
}

INSTANTIATE_TEST_SUITE_P(OgniOrdine, FormsActivation,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool(), ::testing::Bool()),
                         NomeCaso);

// The main window's first activation asks a question in a dialog and lets events run after
// it; the window becoming active again when the dialog closes raises Form_Activate once more,
// after the first one has returned, not inside it.
TEST_F(FormsTest, AnActivationDuringForm_ActivateRunsAfterItNotInsideIt) {
  Registry reg;
  struct Finestra : ui::Form {
    Registry* reg = nullptr;
    int runs = 0, depth = 0, deepest = 0;
    bool asked = false;
    void Form_Activate() override {
      ++runs;
      deepest = std::max(deepest, ++depth);
      if (!asked) {
        asked = true;
        reg->Dialogo().ShowModal(this);
        ui::DoEvents();
      }
      --depth;
    }
  } main;
  main.reg = &reg;
  main.SetWidth(400);
  main.SetHeight(300);
  ui::testing::ScopedModalHook hook([](ui::Form& f) {
    QApplication::processEvents();
    QTest::mouseClick(dynamic_cast<Dialogo&>(f).PictOK, Qt::LeftButton);
  });
  main.Show();
  ui::DoEvents();
  ui::DoEvents();
  EXPECT_TRUE(main.asked);
  EXPECT_EQ(main.runs, 2);
  EXPECT_EQ(main.deepest, 1);
  EXPECT_TRUE(main.isActiveWindow());
  reg.Dialogo.reset();
}

// A handler that unloads its own window and lets events run still finds its window there;
// cleaning up from inside a handler deletes nothing either.
TEST_F(FormsTest, AWindowUnloadedByItsOwnHandlerOutlivesTheHandler) {
  struct Registro {
    ui::FormSlot<finestre::Dialogo> Dialogo;
  } reg;
  Dialogo& d = reg.Dialogo();
  QPointer<Dialogo> guard(&d);
  bool aliveAfterEvents = false, aliveAfterCleanUp = false;
  QString caption;
  d.PictOK->Click = [&] {
    d.Unload();
    ui::DoEvents();
    aliveAfterEvents = !guard.isNull();
    ui::DeleteUnloadedForms();
    aliveAfterCleanUp = !guard.isNull();
    if (guard) caption = d.PictOK->objectName();
  };
  d.Show();
  ui::DoEvents();
  // Delivered the way the window system delivers a click, through the event loop.
  QPoint at = d.PictOK->rect().center();
  QCoreApplication::postEvent(
      d.PictOK, new QMouseEvent(QEvent::MouseButtonPress, at, d.PictOK->mapToGlobal(at),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      d.PictOK, new QMouseEvent(QEvent::MouseButtonRelease, at, d.PictOK->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  ui::DoEvents();
  EXPECT_TRUE(aliveAfterEvents);
  EXPECT_TRUE(aliveAfterCleanUp);
  EXPECT_EQ(caption, "PictOK");
  EXPECT_FALSE(reg.Dialogo.loaded());
  ui::DoEvents();
  EXPECT_TRUE(guard.isNull());
}

}  // namespace
