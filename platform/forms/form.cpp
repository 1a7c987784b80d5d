#include "platform/forms/form.h"

#include <cxxabi.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "platform/forms/delivery_p.h"
#include "platform/forms/outofmemory.h"
#include "platform/forms/testhook_p.h"

namespace ui {

int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }

namespace {

// The order of input. A handler that lets events run while it handles a key (DoEvents) must
// not have the keys typed after it delivered first: a fast typist's "123" would reach the box
// as "321". So while a key is being handled, the input behind it waits: the keyboard's and the
// mouse's in the window system's queue (DoEvents leaves it there), and a key sent or posted
// meanwhile in the line below, delivered once the key before it is through. A loop of its own
// opened meanwhile (a modal window, a pop-up menu) takes input as usual: its level is above
// the level of the key being handled.
int inputLoopLevel = 0;  // 0 the application's loop, one more for each modal or menu loop open
int keyLevel = -1;       // the loop level of the key being handled, -1 when none is

bool keyHandledInThisLoop() { return keyLevel == inputLoopLevel; }

// Sets a variable for a scope and puts its value back however the scope ends: a handler stopped
// for want of memory must not leave the delivery's state behind it.
template <class T>
class Held {
 public:
  Held(T& v, T during) : v_(v), before_(v) { v_ = during; }
  ~Held() { v_ = before_; }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  T& v_;
  T before_;
};

}  // namespace

void DoEvents() {
  // Painting, timers, posted work and the other windows' events still run; only the input
  // typed after the key being handled stays queued, in its order, for after it.
  QCoreApplication::processEvents(keyHandledInThisLoop()
                                      ? QEventLoop::AllEvents | QEventLoop::ExcludeUserInputEvents
                                      : QEventLoop::AllEvents);
}

namespace {

// Forms their slot let go of, waiting to be deleted.
//
// A form is never deleted while an event for any form or control is being delivered: a
// handler that unloads a window and then lets events run (DoEvents) must not pull the window
// from under Qt. Qt's activation handling keeps plain pointers to the window going inactive and
// to the one coming up (and their widgets) while it runs Form_Activate, and the window system
// may still deliver the activation of a window that was unloaded before it came: deleting a
// window there is a crash. Qt's own deferred deletion does not know those frames (it counts
// event loops and notification levels, which a nested DoEvents or a test's direct
// notifications get past), so the deletion waits for a sweep that runs only once no
// delivery is open.
std::vector<QPointer<Form>>& pendingDeletes() {
  static std::vector<QPointer<Form>> v;
  return v;
}

int openDeliveries = 0;
bool sweepPosted = false;

void deletePending() {
  auto pending = std::move(pendingDeletes());
  pendingDeletes().clear();
  for (auto& p : pending) delete p.data();
}

// Asks the event loop for a sweep; a sweep that finds a delivery open leaves the forms, and
// the outermost delivery asks again as it ends.
void requestSweep() {
  if (sweepPosted || openDeliveries > 0 || pendingDeletes().empty() || !qApp) return;
  sweepPosted = true;
  QMetaObject::invokeMethod(
      qApp,
      [] {
        sweepPosted = false;
        if (openDeliveries == 0) deletePending();
      },
      Qt::QueuedConnection);
}

QString formName(const Form& f) {
  if (!f.objectName().isEmpty()) return f.objectName();
  int status = 0;
  char* n = abi::__cxa_demangle(typeid(f).name(), nullptr, nullptr, &status);
  QString s = QString::fromLatin1(status == 0 && n ? n : typeid(f).name());
  std::free(n);
  return s;
}

// Every key for a window of the program goes through here, so that keys are handled one at a
// time in the order typed (see inputLoopLevel above): a key that comes while another of the same
// loop is being handled waits in line and is delivered once that one is through.
//
// Key preview: the form sees each key before the widget it is meant for. The filter runs the
// form's handlers once, then delivers the key itself (perhaps replaced by another character) and
// marks it taken, so the propagation to parent widgets cannot run the handlers a second time.
class KeyPreviewFilter : public QObject {
 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    const QEvent::Type t = e->type();
    if ((t != QEvent::KeyPress && t != QEvent::KeyRelease) || e == delivering_) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (keyHandledInThisLoop()) {
      waiting_.push_back(
          {inputLoopLevel, QPointer<QWidget>(w), std::unique_ptr<QKeyEvent>(ke->clone())});
      return swallow(e);
    }
    Form* f = dynamic_cast<Form*>(w->window());
    if (!f) return false;
    {
      detail::DeliveryScope delivering;
      const Held<int> key(keyLevel, inputLoopLevel);
      Delivered([&] { handle(f, w, ke); });
    }
    deliverWaiting();
    return swallow(e);
  }

 private:
  struct Waiting {
    int level;
    QPointer<QWidget> target;
    std::unique_ptr<QKeyEvent> event;
  };

  // The form's handlers when it previews keys, then the key to its widget.
  void handle(Form* f, QWidget* w, QKeyEvent* ke) {
    if (!f->KeyPreview() || !f->isEnabled()) {
      deliver(w, ke);
      return;
    }
    QPointer<Form> fg(f);
    QPointer<QWidget> wg(w);
    const int shift = ShiftState(ke->modifiers());
    int code = VirtualKey(*ke);
    std::optional<QKeyEvent> repl;
    // A key without a virtual-key code ("!", "è", a quote) is not dropped for having none: only
    // a handler that sets a code to 0 drops its key.
    const int codice = code;
    if (ke->type() == QEvent::KeyPress) {
      f->Form_KeyDown(code, shift);
      if (!fg || !wg || (codice != 0 && code == 0)) return;
      const QString text = ke->text();
      if (!text.isEmpty()) {
        const int orig = text.at(0).unicode();
        int c = orig;
        f->Form_KeyPress(c);
        if (!fg || !wg || c == 0) return;
        if (c != orig)
          repl.emplace(QEvent::KeyPress, ke->key(), ke->modifiers(), QString(QChar(c)),
                       ke->isAutoRepeat(), ke->count());
      }
    } else {
      f->Form_KeyUp(code, shift);
      if (!fg || !wg || (codice != 0 && code == 0)) return;
    }
    deliver(w, repl ? &*repl : ke);
  }

  void deliver(QWidget* w, QKeyEvent* ev) {
    const Held<QEvent*> key(delivering_, ev);
    QCoreApplication::sendEvent(w, ev);
  }

  // The keys that waited in this loop, first come first delivered; one that comes while they
  // are delivered joins the end of the line.
  void deliverWaiting() {
    const int level = inputLoopLevel;
    if (draining_ == level) return;  // the delivery below this one goes on with the line
    const Held<int> draining(draining_, level);
    for (;;) {
      auto it = std::find_if(waiting_.begin(), waiting_.end(),
                             [level](const Waiting& x) { return x.level == level; });
      if (it == waiting_.end()) break;
      Waiting next = std::move(*it);
      waiting_.erase(it);
      if (next.target) QCoreApplication::sendEvent(next.target, next.event.get());
    }
  }

  static bool swallow(QEvent* e) {
    e->accept();
    return true;
  }
  QEvent* delivering_ = nullptr;
  std::deque<Waiting> waiting_;
  int draining_ = -1;
};

void ensureKeyPreview() {
  static KeyPreviewFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new KeyPreviewFilter;
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace

namespace detail {
InputLoopScope::InputLoopScope() { ++inputLoopLevel; }
InputLoopScope::~InputLoopScope() { --inputLoopLevel; }

DeliveryScope::DeliveryScope() { ++openDeliveries; }
DeliveryScope::~DeliveryScope() {
  if (--openDeliveries == 0) requestSweep();
}
}  // namespace detail

void DeleteUnloadedForms() {
  // From inside a handler the forms wait for the sweep, as they would without this call.
  if (openDeliveries > 0) return;
  deletePending();
}

Form::Form() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setMouseTracking(true);
  setAttribute(Qt::WA_DeleteOnClose, false);
  ensureKeyPreview();
}

Form::~Form() {
  dying_ = true;
  // Hiding moves the focus and deleting the controls may emit their signals; both happen
  // here, with events muted, rather than in ~QWidget after the muting is gone.
  hide();
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Form::Load() {
  // A form its slot has let go of is on its way out: showing it must not load it again (a
  // Form_Load that unloads the form would otherwise run twice).
  if (loaded_ || released_) return;
  loaded_ = true;
  try {
    Form_Load();
  } catch (...) {
    // A load stopped for want of memory leaves the form half made: it goes, and the next use
    // loads a fresh one.
    loaded_ = false;
    hide();
    letGo();
    throw;
  }
}

void Form::placeForShow(Form* owner) {
  if (shownOnce_) return;
  shownOnce_ = true;
  if (startUp_ == StartUpPosition::Manual) return;
  QRect area;
  if (startUp_ == StartUpPosition::CenterOwner && owner && owner->isVisible())
    area = owner->geometry();
  else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    area = s->availableGeometry();
  if (area.isValid()) move(area.center() - QPoint(Width() / 2, Height() / 2) + QPoint(1, 1));
}

void Form::Show() {
  Load();
  if (!loaded_) return;
  placeForShow(nullptr);
  show();
  if (!Headless()) raise();  // the offscreen platform has no stacking to change
  activateWindow();
}

void Form::ShowModal(Form* owner) {
  Load();
  if (!loaded_) return;  // Form_Load closed it: the caller's show returns at once
  // The dialog takes the keys and clicks typed into it, also when a key's handler opened it.
  detail::InputLoopScope ownLoop;
  QPointer<Form> self(this);
  if (!owner) owner = dynamic_cast<Form*>(QApplication::activeWindow());
  if (owner == this) owner = nullptr;
  if (isVisible() && windowModality() != Qt::ApplicationModal) hide();
  setWindowModality(Qt::ApplicationModal);
  placeForShow(owner);
  modal_ = true;
  show();
  if (self) activateWindow();
  QPointer<Form> ownerGuard(owner);
  const auto stillOpen = [&] { return self && loaded_ && isVisible(); };
  if (Headless()) {
    // Nobody can answer a modal here: the hook does, or the run fails fast.
    if (auto hook = detail::CurrentModalHook()) {
      if (stillOpen()) hook(*this);
      if (stillOpen()) DoEvents();  // what the hook posted
      if (stillOpen())
        detail::Unhandled(
            QStringLiteral("ShowModal: %1 still open after the modal hook").arg(formName(*this)));
    } else if (stillOpen()) {
      detail::Unhandled(QStringLiteral("ShowModal: %1 shown with no modal hook set; a test "
                                       "must answer every modal (ui::testing::SetModalHook)")
                            .arg(formName(*this)));
    }
    if (stillOpen()) hide();
  } else if (stillOpen()) {
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (self) modalLoop_ = nullptr;
  }
  // The window the dialog came from is active again (its Form_Activate runs).
  if (ownerGuard && ownerGuard->isVisible()) ownerGuard->activateWindow();
  if (!self) return;
  modal_ = false;
  if (!isVisible()) setWindowModality(Qt::NonModal);
}

void Form::Hide() { hide(); }

bool Form::Unload() {
  if (unloading_) return true;
  if (loaded_) {
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0) return false;
  }
  QPointer<Form> self(this);
  unloading_ = true;
  loaded_ = false;
  hide();
  if (!self) return true;
  try {
    Form_Terminate();
  } catch (...) {
    // Stopped for want of memory: the form stays unloaded, and can be loaded and unloaded again.
    if (self) unloading_ = false;
    throw;
  }
  unloading_ = false;
  shownOnce_ = false;
  letGo();
  return true;
}

void Form::letGo() {
  if (auto release = std::move(release_)) {
    release_ = nullptr;
    released_ = true;
    release();
    pendingDeletes().push_back(this);
    requestSweep();
  }
}

void Form::SetPicture(const QPixmap& p) {
  picture_ = p;
  update();
}

void Form::SetBackColor(const QColor& c) {
  backColor_ = c;
  update();
}

WindowState Form::State() const {
  if (windowState() & Qt::WindowMinimized) return WindowState::Minimized;
  return maximized_ ? WindowState::Maximized : WindowState::Normal;
}

void Form::SetWindowState(WindowState s) {
  switch (s) {
    case WindowState::Minimized:
      showMinimized();
      break;
    case WindowState::Maximized:
      if (windowState() & Qt::WindowMinimized) showNormal();
      if (!maximized_) {
        normalGeometry_ = geometry();
        maximized_ = true;
      }
      // The form draws its own frame, so maximising is just taking the whole work area,
      // done here at once so the layout that follows reads the new size.
      if (QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(sc->availableGeometry());
      break;
    case WindowState::Normal:
      if (windowState() & Qt::WindowMinimized) showNormal();
      if (maximized_) {
        maximized_ = false;
        setGeometry(normalGeometry_);
      }
      break;
  }
}

void Form::raiseActivate() {
  // The window system may deliver an activation after the form was hidden or unloaded (it was
  // queued when the form showed): a window nobody sees raises nothing.
  if (dying_ || !isVisible()) return;
  // A Form_Activate that lets events run may see the form become active again (a dialog it
  // opened closed): that activation runs once this one has returned, never inside it.
  if (activating_) {
    activateAgain_ = true;
    return;
  }
  QPointer<Form> self(this);
  activating_ = true;
  try {
    do {
      activateAgain_ = false;
      Form_Activate();
      if (!self) return;
    } while (activateAgain_ && isVisible() && isActiveWindow());
  } catch (...) {
    // Stopped for want of memory: the next activation runs again.
    if (self) activating_ = false;
    throw;
  }
  activating_ = false;
}

namespace testing {
void Activate(Form& form) { form.raiseActivate(); }
}  // namespace testing

bool Form::event(QEvent* e) {
  detail::DeliveryScope delivering;
  // A handler that ran out of memory has its event taken as handled.
  return Delivered([&] { return handleEvent(e); }, true);
}

bool Form::handleEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate: {
      const bool r = ControlBase<QWidget>::event(e);
      raiseActivate();
      return r;
    }
    case QEvent::WindowStateChange: {
      const bool r = ControlBase<QWidget>::event(e);
      auto* sc = static_cast<QWindowStateChangeEvent*>(e);
      if ((sc->oldState() ^ windowState()) & Qt::WindowMinimized) Form_Resize();
      return r;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (keyPreview_) break;  // the preview already ran the handlers
      auto* ke = static_cast<QKeyEvent*>(e);
      int code = VirtualKey(*ke);
      const int shift = ShiftState(ke->modifiers());
      if (e->type() == QEvent::KeyRelease) {
        Form_KeyUp(code, shift);
        return true;
      }
      Form_KeyDown(code, shift);
      if (code != 0 && !ke->text().isEmpty()) {
        int c = ke->text().at(0).unicode();
        Form_KeyPress(c);
      }
      return true;
    }
    default:
      break;
  }
  return ControlBase<QWidget>::event(e);
}

void Form::paintEvent(QPaintEvent*) {
  // A surface that could not be had (memory short) is not painted.
  QPainter p;
  if (!p.begin(this)) return;
  if (backColor_.isValid()) p.fillRect(rect(), backColor_);
  if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
}

void Form::resizeEvent(QResizeEvent* e) {
  ControlBase<QWidget>::resizeEvent(e);
  Form_Resize();
}

void Form::closeEvent(QCloseEvent* e) {
  if (unloading_ || Unload())
    e->accept();
  else
    e->ignore();
}

void Form::hideEvent(QHideEvent* e) {
  ControlBase<QWidget>::hideEvent(e);
  if (modalLoop_) modalLoop_->quit();
}

void Form::mousePressEvent(QMouseEvent* e) {
  Form_MouseDown(ButtonCode(e->button()), ShiftState(e->modifiers()), e->position().x(),
                 e->position().y());
}

void Form::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  afterDbl_ = true;
  Form_DblClick();
}

void Form::mouseReleaseEvent(QMouseEvent* e) {
  QPointer<Form> self(this);
  Form_MouseUp(ButtonCode(e->button()), ShiftState(e->modifiers()), e->position().x(),
               e->position().y());
  if (!self) return;
  const bool second = afterDbl_;
  afterDbl_ = false;
  if (!second && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    Form_Click();
}

void Form::mouseMoveEvent(QMouseEvent* e) {
  Form_MouseMove(ButtonCode(e->buttons()), ShiftState(e->modifiers()), e->position().x(),
                 e->position().y());
}

}  // namespace ui
