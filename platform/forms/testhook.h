#pragma once
// How tests drive the program's windows, without anyone at the screen and without waiting on
// real time.
//
// Headless() is true under the offscreen (or minimal) platform, or when Q4_TEST is set. Then:
//   - ShowModal() hands the shown form to the modal hook before its loop would block; the
//     hook checks the layout, clicks or types (QTest) and lets the form close. When no hook is
//     set, or the form is still open after the hook and the events it posted, ShowModal calls
//     the unhandled action (by default: abort with a message naming the form), then hides the
//     form and returns: a forgotten modal fails fast instead of hanging the test.
//   - PopupMenu::Popup() hands the shown QMenu to the popup hook the same way; ChooseMenuItem
//     makes the user's choice.
//   - Timers never tick by themselves: Timer::Fire() ticks by hand.
// A hook receives nested modals too (a click in the hook that opens FormMsg calls the hook
// again for FormMsg), so it dispatches on the form's type.

#include <QStringList>
#include <functional>
#include <optional>

class QMenu;

namespace ui {

class Form;
class PopupMenu;

bool Headless();

namespace testing {

using ModalHook = std::function<void(Form&)>;
using PopupHook = std::function<void(PopupMenu&, QMenu&)>;
using UnhandledAction = std::function<void(const QString& what)>;

void SetModalHook(ModalHook hook);
void SetPopupHook(PopupHook hook);
// Empty: back to the default (abort with the message).
void SetUnhandledAction(UnhandledAction action);
// Forces Headless() on or off; nullopt: back to what the platform says.
void SetHeadless(std::optional<bool> on);

// Sets a hook for a scope and puts the previous one back.
class ScopedModalHook {
 public:
  explicit ScopedModalHook(ModalHook hook);
  ~ScopedModalHook();
  ScopedModalHook(const ScopedModalHook&) = delete;
  ScopedModalHook& operator=(const ScopedModalHook&) = delete;

 private:
  ModalHook previous_;
};

class ScopedPopupHook {
 public:
  explicit ScopedPopupHook(PopupHook hook);
  ~ScopedPopupHook();
  ScopedPopupHook(const ScopedPopupHook&) = delete;
  ScopedPopupHook& operator=(const ScopedPopupHook&) = delete;

 private:
  PopupHook previous_;
};

// Chooses an item of a shown menu as the user would: the captions name the path through the
// submenus ({"formato foto 3:2", "classico"}). False, and nothing chosen, when an item on the
// path is missing, hidden, disabled or a separator. The menu closes either way.
bool ChooseMenuItem(QMenu& menu, const QStringList& captionPath);
// Closes a shown menu with nothing chosen (Esc).
void DismissMenu(QMenu& menu);

// Runs the form's activation as the window system's does, for a platform that sends none: an
// activation the system delivers while this one lets events run comes after it, never inside.
void Activate(Form& form);

}  // namespace testing
}  // namespace ui
