#pragma once
// Mouse pointers: of a window or control, and of the whole screen (the busy hourglass).

#include <QCursor>
#include <QPixmap>
#include <optional>

class QWidget;

namespace ui {

// The pointer shapes the program uses, with the system's numbers.
enum class MousePointer {
  Default = 0,  // the control's own (inherits the window's)
  Arrow = 1,
  SizeAll = 15,    // four-headed move arrow, shown over title areas that drag the window
  Hourglass = 11,  // busy
  Custom = 99,     // the picture given with SetMouseIcon
};

// Applies a pointer to one widget (Default: inherit from the container).
void ApplyPointer(QWidget* w, MousePointer p, const QPixmap& icon, QPoint hotSpot);

// The pointer over the whole program, above every window's own (the system's screen pointer).
MousePointer ScreenPointer();
void SetScreenPointer(MousePointer p);

// Shows the hourglass over the whole program while it lives; Revert() puts the previous
// screen pointer back earlier, and the destructor then does nothing more.
class MouseBusy {
 public:
  MouseBusy();
  ~MouseBusy();
  MouseBusy(const MouseBusy&) = delete;
  MouseBusy& operator=(const MouseBusy&) = delete;
  void Revert();

 private:
  std::optional<MousePointer> saved_;
};

}  // namespace ui
