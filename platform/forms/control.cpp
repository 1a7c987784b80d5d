#include "platform/forms/control.h"

#include "platform/forms/delivery_p.h"
#include "platform/forms/form.h"
#include "platform/forms/outofmemory.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace ui::detail {

bool Live(const QWidget* w) {
  const auto* f = dynamic_cast<const Form*>(w->window());
  return !f || !f->BeingDestroyed();
}

namespace {

bool isMouse(QEvent::Type t) {
  return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
         t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
}

// The mouse part shared by controls and viewports; `w` is the control, `pos` in its pixels.
// Returns false when the control was deleted by a handler.
bool mouseHandlers(QWidget* w, QMouseEvent* me, QPointF pos, ControlEvents& ev, bool clickOnRelease,
                   bool& afterDbl, bool beforeBase) {
  QPointer<QWidget> guard(w);
  const int shift = ShiftState(me->modifiers());
  switch (me->type()) {
    case QEvent::MouseButtonPress:
      if (beforeBase) afterDbl = false;  // a new press ends any double click
      if (beforeBase && ev.MouseDown)
        ev.MouseDown(ButtonCode(me->button()), shift, pos.x(), pos.y());
      break;
    case QEvent::MouseButtonDblClick:
      // The system raises DblClick in place of the second press.
      if (beforeBase && me->button() == Qt::LeftButton) {
        afterDbl = true;
        if (ev.DblClick) ev.DblClick();
      }
      break;
    case QEvent::MouseMove:
      if (beforeBase && ev.MouseMove)
        ev.MouseMove(ButtonCode(me->buttons()), shift, pos.x(), pos.y());
      break;
    case QEvent::MouseButtonRelease:
      if (!beforeBase) {
        if (ev.MouseUp) ev.MouseUp(ButtonCode(me->button()), shift, pos.x(), pos.y());
        if (!guard) return false;
        const bool second = afterDbl;
        afterDbl = false;
        if (clickOnRelease && !second && me->button() == Qt::LeftButton &&
            w->rect().contains(pos.toPoint()) && ev.Click)
          ev.Click();
      }
      break;
    default:
      break;
  }
  return !guard.isNull();
}

}  // namespace

namespace {

bool routeEvent(QWidget* w, QEvent* e, ControlEvents& ev, bool clickOnRelease, bool& afterDbl,
                const std::function<bool(QEvent*)>& base) {
  QPointer<QWidget> guard(w);
  const QEvent::Type t = e->type();
  // A disabled control raises nothing (the window system would not deliver to it either).
  if (!w->isEnabled() || !Live(w)) return base(e);
  if (isMouse(t)) {
    auto* me = static_cast<QMouseEvent*>(e);
    const QPointF pos = me->position();
    if (!mouseHandlers(w, me, pos, ev, clickOnRelease, afterDbl, true)) return true;
    base(e);
    if (!guard) return true;
    // A control takes its mouse events: the window under it does not see them as its own.
    e->accept();
    mouseHandlers(w, me, pos, ev, clickOnRelease, afterDbl, false);
    return true;
  }
  switch (t) {
    case QEvent::FocusIn: {
      const bool r = base(e);
      if (guard && ev.GotFocus) ev.GotFocus();
      return r;
    }
    case QEvent::FocusOut: {
      const bool r = base(e);
      if (guard && ev.LostFocus) ev.LostFocus();
      return r;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(e);
      if (ev.KeyDown) {
        // Only a handler that sets a code to 0 drops its key; a key without a code goes on.
        const int codice = VirtualKey(*ke);
        int code = codice;
        ev.KeyDown(code, ShiftState(ke->modifiers()));
        if (!guard || (codice != 0 && code == 0)) {
          e->accept();
          return true;
        }
      }
      const QString text = ke->text();
      if (ev.KeyPress && !text.isEmpty()) {
        const int orig = text.at(0).unicode();
        int c = orig;
        ev.KeyPress(c);
        if (!guard || c == 0) {
          e->accept();
          return true;
        }
        if (c != orig) {
          QKeyEvent repl(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(QChar(c)),
                         ke->isAutoRepeat(), ke->count());
          const bool r = base(&repl);
          e->setAccepted(repl.isAccepted());
          return r;
        }
      }
      return base(e);
    }
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      if (ev.KeyUp) {
        const int codice = VirtualKey(*ke);
        int code = codice;
        ev.KeyUp(code, ShiftState(ke->modifiers()));
        if (!guard || (codice != 0 && code == 0)) {
          e->accept();
          return true;
        }
      }
      return base(e);
    }
    default:
      return base(e);
  }
}

}  // namespace

bool RouteEvent(QWidget* w, QEvent* e, ControlEvents& ev, bool clickOnRelease, bool& afterDbl,
                const std::function<bool(QEvent*)>& base) {
  DeliveryScope delivering;
  // A handler that ran out of memory has its event taken as handled.
  return ui::Delivered([&] { return routeEvent(w, e, ev, clickOnRelease, afterDbl, base); }, true);
}

namespace {
class ViewportRouter : public QObject {
 public:
  ViewportRouter(QWidget* control, QWidget* viewport, ControlEvents& ev, bool clickOnRelease)
      : QObject(viewport),
        control_(control),
        viewport_(viewport),
        ev_(ev),
        clickOnRelease_(clickOnRelease) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (obj != viewport_ || inside_ || !isMouse(e->type()) || !control_->isEnabled() ||
        !Live(control_))
      return false;
    DeliveryScope delivering;
    return ui::Delivered([&] { return route(static_cast<QMouseEvent*>(e)); }, true);
  }

 private:
  bool route(QMouseEvent* me) {
    const QPointF pos = me->position() + QPointF(viewport_->mapTo(control_, QPoint(0, 0)));
    if (me->type() == QEvent::MouseButtonRelease) {
      // Let the view finish the click (selection) before MouseUp and Click run.
      QPointer<QObject> guard(this);
      inside_ = true;
      QCoreApplication::sendEvent(viewport_, me);
      if (!guard) return true;
      inside_ = false;
      mouseHandlers(control_, me, pos, ev_, clickOnRelease_, afterDbl_, false);
      return true;
    }
    mouseHandlers(control_, me, pos, ev_, clickOnRelease_, afterDbl_, true);
    return false;
  }

  QWidget* control_;
  QWidget* viewport_;
  ControlEvents& ev_;
  bool clickOnRelease_;
  bool afterDbl_ = false;
  bool inside_ = false;
};
}  // namespace

void RouteViewport(QWidget* control, QWidget* viewport, ControlEvents& ev, bool clickOnRelease) {
  viewport->setMouseTracking(true);
  viewport->installEventFilter(new ViewportRouter(control, viewport, ev, clickOnRelease));
}

}  // namespace ui::detail
