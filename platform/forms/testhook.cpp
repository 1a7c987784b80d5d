/*
 * Keeps the process-wide state that lets a test stand in for the user: two hooks, an action for
 * what no hook answers, and a forced answer to Headless(). The setters and the scoped classes
 * write it, and the detail accessors pass it on. ChooseMenuItem and DismissMenu are the moves a
 * popup hook can make on the menu it receives.
 */
#include "platform/forms/testhook.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <cstdio>
#include <cstdlib>

#include "platform/forms/testhook_p.h"

namespace ui {

namespace {
std::optional<bool> forcedHeadless;
testing::ModalHook modalHook;
testing::PopupHook popupHook;
testing::UnhandledAction unhandledAction;
}  // namespace

bool Headless() {
  // A forced value wins over both the environment and the platform, so a test can also force false
  // under the offscreen platform.
  if (forcedHeadless) return *forcedHeadless;
  if (!qEnvironmentVariableIsEmpty("Q4_TEST")) return true;
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

namespace detail {
// Returned by value: a hook that sets or clears the hook while it runs does not destroy the
// function being executed.
testing::ModalHook CurrentModalHook() { return modalHook; }
testing::PopupHook CurrentPopupHook() { return popupHook; }

void Unhandled(const QString& what) {
  if (unhandledAction) {
    unhandledAction(what);
    return;
  }
  // Nobody is at the screen: blocking here would hang the run forever.
  std::fprintf(stderr, "%s\n", qPrintable(what));
  std::fflush(stderr);
  std::abort();
}
}  // namespace detail

namespace testing {

void SetModalHook(ModalHook hook) { modalHook = std::move(hook); }
void SetPopupHook(PopupHook hook) { popupHook = std::move(hook); }
void SetUnhandledAction(UnhandledAction action) { unhandledAction = std::move(action); }
void SetHeadless(std::optional<bool> on) { forcedHeadless = on; }

// The old hook is moved out before the body overwrites it. Nested scopes must therefore end in
// reverse order, as locals do.
ScopedModalHook::ScopedModalHook(ModalHook hook) : previous_(std::move(modalHook)) {
  modalHook = std::move(hook);
}
ScopedModalHook::~ScopedModalHook() { modalHook = std::move(previous_); }

ScopedPopupHook::ScopedPopupHook(PopupHook hook) : previous_(std::move(popupHook)) {
  popupHook = std::move(hook);
}
ScopedPopupHook::~ScopedPopupHook() { popupHook = std::move(previous_); }

namespace {
QAction* findAction(QMenu& menu, const QString& caption) {
  for (QAction* a : menu.actions())
    if (!a->isSeparator() && a->text() == caption) return a;
  return nullptr;
}
}  // namespace

bool ChooseMenuItem(QMenu& menu, const QStringList& captionPath) {
  QMenu* level = &menu;
  QAction* chosen = nullptr;
  // For {"A", "B"}, A must open a submenu, which becomes the level searched for B, and B must open
  // none. An empty path chooses nothing and gives false.
  for (int i = 0; i < captionPath.size(); ++i) {
    QAction* a = findAction(*level, captionPath.at(i));
    if (!a || !a->isVisible() || !a->isEnabled()) break;
    if (i + 1 == captionPath.size()) {
      if (!a->menu()) chosen = a;
      break;
    }
    if (!a->menu()) break;
    level = a->menu();
  }
  if (chosen) chosen->trigger();
  menu.close();
  return chosen != nullptr;
}

void DismissMenu(QMenu& menu) { menu.close(); }

}  // namespace testing
}  // namespace ui
