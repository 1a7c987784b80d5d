#pragma once
// Painting spared while a window is disabled or a step rebuilds what a widget shows.
//
// A page step of the editor (a layout applied, pages added) takes a page and the page strip
// through several states on its way, and every event pass in between painted each of them: the
// canvas three times, the strip twice, none of those pictures seen for more than a moment. While
// a PaintHeld lives its widgets ask for no painting of their own; the page canvas and the
// thumbnail strip also leave their last picture in place when the window around them is
// repainted. When the hold ends they are painted once, as the step left them.

#include <QAccessible>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <vector>

namespace ui {

// A window is disabled around most long steps, and Qt repaints every widget of it when it is:
// a widget that draws the same either way is told of the change without being painted again.
// Only what Qt does beside the repaint is kept: the accessibility notice.
inline void EnabledChangeUnpainted(QWidget* w) {
  QAccessible::State s;
  s.disabled = true;
  QAccessibleStateChangeEvent notice(w, s);
  QAccessible::updateAccessibility(&notice);
}

// True when these colours of the palette are the same for a disabled widget as for an enabled
// one, in an active window or not.
inline bool SameWhenDisabled(const QWidget* w, std::initializer_list<QPalette::ColorRole> roles) {
  const QPalette& p = w->palette();
  for (const QPalette::ColorRole r : roles) {
    const QColor disabled = p.color(QPalette::Disabled, r);
    if (p.color(QPalette::Active, r) != disabled || p.color(QPalette::Inactive, r) != disabled)
      return false;
  }
  return true;
}

class PaintHeld {
 public:
  explicit PaintHeld(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
      if (!w || !w->updatesEnabled()) continue;
      w->setUpdatesEnabled(false);
      held_.emplace_back(w);
    }
  }
  // Turned on again, each widget is marked to be painted whole at the next event pass.
  ~PaintHeld() {
    for (const QPointer<QWidget>& w : held_)
      if (w) w->setUpdatesEnabled(true);
  }
  PaintHeld(const PaintHeld&) = delete;
  PaintHeld& operator=(const PaintHeld&) = delete;

 private:
  // Only the widgets this hold turned off: one held already by an outer hold stays off.
  std::vector<QPointer<QWidget>> held_;
};

}  // namespace ui
