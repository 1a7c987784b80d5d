/*
 * Sets the pointer of one widget, or one for the whole program through Qt's override cursor. The
 * current screen pointer is remembered here, so that Qt's stack never holds more than one override
 * from this code. The busy guard saves that value and puts it back.
 */
#include "platform/forms/pointer.h"

#include <QGuiApplication>
#include <QWidget>

namespace ui {

namespace {
MousePointer screenPointer = MousePointer::Default;

QCursor cursorFor(MousePointer p, const QPixmap& icon, QPoint hot) {
  switch (p) {
    case MousePointer::Hourglass:
      return QCursor(Qt::WaitCursor);
    case MousePointer::SizeAll:
      return QCursor(Qt::SizeAllCursor);
    case MousePointer::Custom:
      // Custom without a picture falls back to the arrow, which is also what the screen pointer
      // gets, as it passes no icon.
      if (!icon.isNull()) return QCursor(icon, hot.x(), hot.y());
      return QCursor(Qt::ArrowCursor);
    case MousePointer::Arrow:
    case MousePointer::Default:
      break;
  }
  return QCursor(Qt::ArrowCursor);
}
}  // namespace

void ApplyPointer(QWidget* w, MousePointer p, const QPixmap& icon, QPoint hot) {
  if (p == MousePointer::Default)
    w->unsetCursor();
  else
    w->setCursor(cursorFor(p, icon, hot));
}

MousePointer ScreenPointer() { return screenPointer; }

void SetScreenPointer(MousePointer p) {
  // One override at a time: the screen pointer is a single setting, not a stack.
  if (screenPointer != MousePointer::Default) QGuiApplication::restoreOverrideCursor();
  screenPointer = p;
  if (p != MousePointer::Default) QGuiApplication::setOverrideCursor(cursorFor(p, {}, {-1, -1}));
}

MouseBusy::MouseBusy() : saved_(ScreenPointer()) { SetScreenPointer(MousePointer::Hourglass); }

MouseBusy::~MouseBusy() { Revert(); }

void MouseBusy::Revert() {
  // Emptied after the first call, so the destructor can't undo a pointer set since. Nested guards
  // must end in reverse order.
  if (!saved_) return;
  SetScreenPointer(*saved_);
  saved_.reset();
}

}  // namespace ui
