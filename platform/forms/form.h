#pragma once
// The borderless window every form of the program derives from, and the one-instance registry.
//
// A form builds its controls in its constructor (the design) and lays them out in Form_Load
// (the load step). Lifecycle, as the program expects it:
//   - loaded on first use: FormSlot::get() constructs the form and runs Form_Load;
//   - Show() shows it modeless, ShowModal() shows it and returns once it is hidden or unloaded;
//   - Unload() asks Form_Unload (which may cancel), hides it, runs Form_Terminate, and a form
//     held by a FormSlot is then destroyed, so the next get() loads a fresh one. The
//     destruction waits until events run with no event of any form or control being
//     delivered (a DoEvents inside a handler never destroys a window), so neither the running
//     handler nor the window system's own handling is left with a deleted window. Closing by
//     the window system goes the same way.
// Events are virtual methods named as the program names them (Form_Load, Form_KeyDown, ...).
//
// Geometry is in pixels; the program gives window sizes in twips: use TwipsToPixels.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/forms/control.h"

class QEventLoop;

namespace ui {

constexpr int TwipsPerPixel = 15;
// Twips to whole pixels, to the nearest (6090 -> 406).
int TwipsToPixels(double twips);
constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

// Lets pending events run (the program does this between the steps of long jobs). Inside the
// handling of a key, the keys and clicks typed after that key stay queued, in their order, until
// it is through; painting, timers and posted work still run.
void DoEvents();

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class Form;
namespace testing {
void Activate(Form& form);
}
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2 };

class Form : public ControlBase<QWidget> {
 public:
  Form();
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // ---- lifecycle ----
  // Runs Form_Load once per load; Show and ShowModal call it when the form is not loaded.
  void Load();
  bool Loaded() const { return loaded_; }
  void Show();
  // True shows (loading first), false hides.
  void SetVisible(bool v) { v ? Show() : Hide(); }
  // Shows the form modally over `owner` (the active form when none) and runs a nested event
  // loop until the form is hidden or unloaded. Returns at once when Form_Load unloaded it.
  // Under test (see testhook.h) the modal hook receives the shown form before the loop.
  void ShowModal(Form* owner = nullptr);
  bool IsModal() const { return modal_; }
  // Hides the form; a modal form's ShowModal returns.
  void Hide();
  // False when Form_Unload set Cancel: the form stays as it was.
  bool Unload();

  // ---- window ----
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& c) { setWindowTitle(c); }
  // Background picture, drawn unscaled from the top-left corner over the BackColor.
  QPixmap Picture() const { return picture_; }
  void SetPicture(const QPixmap& p);
  QColor BackColor() const { return backColor_; }
  void SetBackColor(const QColor& c);
  // With key preview on, Form_KeyDown / Form_KeyPress / Form_KeyUp see every key before the
  // focused control and drop it by setting the code to 0. Off: they see only keys that no
  // control took.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  // Maximised fills the available area of the form's screen at once (the layout that follows
  // reads the new size); Normal puts back the geometry from before.
  WindowState State() const;
  void SetWindowState(WindowState s);
  StartUpPosition StartPosition() const { return startUp_; }
  void SetStartUpPosition(StartUpPosition p) { startUp_ = p; }
  // The inner size; the forms have no border, so it is the size.
  int ScaleWidth() const { return Width(); }
  int ScaleHeight() const { return Height(); }

  // ---- events (override in the application's form) ----
  virtual void Form_Load() {}
  // Each time the form becomes the active window: when shown, and when a dialog it opened
  // closes. Not for an activation that arrives once the form is hidden or unloaded; one that
  // arrives while Form_Activate itself lets events run is raised after it returns, not inside.
  virtual void Form_Activate() {}
  virtual void Form_Unload(int& Cancel) { (void)Cancel; }
  virtual void Form_Resize() {}  // every size change, and when first shown
  virtual void Form_Terminate() {}
  virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
  virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
  virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
  virtual void Form_Click() {}
  virtual void Form_DblClick() {}
  virtual void Form_MouseDown(int Button, int Shift, double X, double Y) {
    (void)Button, (void)Shift, (void)X, (void)Y;
  }
  virtual void Form_MouseMove(int Button, int Shift, double X, double Y) {
    (void)Button, (void)Shift, (void)X, (void)Y;
  }
  virtual void Form_MouseUp(int Button, int Shift, double X, double Y) {
    (void)Button, (void)Shift, (void)X, (void)Y;
  }

  // True while the form is being destroyed: its controls raise no more events, since the
  // handlers belong to the derived form, which is already gone by then.
  bool BeingDestroyed() const { return dying_; }

  // For FormSlot: `release` runs when the form unloads; the form then deletes itself later.
  void AdoptBySlot(std::function<void()> release) { release_ = std::move(release); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  // Its ground and picture: a disabled window draws them as an enabled one. Its controls each
  // repaint themselves as their own look asks.
  bool SameLookDisabled() const override {
    return backColor_.isValid() || SameWhenDisabled(this, {QPalette::Window});
  }
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  friend void testing::Activate(Form& form);
  void placeForShow(Form* owner);
  void raiseActivate();
  bool handleEvent(QEvent* e);
  // The slot holding the form lets go of it; the form is deleted once no event is delivered.
  void letGo();
  bool loaded_ = false;
  bool unloading_ = false;
  bool keyPreview_ = false;
  bool afterDbl_ = false;
  bool shownOnce_ = false;
  bool maximized_ = false;
  bool modal_ = false;
  bool dying_ = false;
  bool activating_ = false;
  bool activateAgain_ = false;
  QRect normalGeometry_;
  StartUpPosition startUp_ = StartUpPosition::CenterScreen;
  QPixmap picture_;
  QColor backColor_;
  QEventLoop* modalLoop_ = nullptr;
  std::function<void()> release_;
  bool released_ = false;
};

// Deletes the forms whose FormSlot let go of them and whose deletion is still pending. The
// event loop does this by itself once no event of a form is being delivered; a test calls it
// at its end, at top level (from inside a handler it deletes nothing and leaves the forms to
// the event loop).
void DeleteUnloadedForms();

// One instance of a form at a time, loaded on first use, gone once unloaded:
//   struct Forms { ui::FormSlot<app::FormMsg> FormMsg; ... };   // in the application
// (the type is named qualified because the member bears the same name)
//   forms().FormMsg().ShowModal();   forms().FormMsg.loaded();
template <class T>
class FormSlot {
 public:
  FormSlot() = default;
  ~FormSlot() { reset(); }
  FormSlot(const FormSlot&) = delete;
  FormSlot& operator=(const FormSlot&) = delete;

  // The loaded form, loading it first when needed. The reference stays valid after the form
  // unloaded until events run at top level (outside every handler of a form or control), so
  // a caller may read its controls after ShowModal returned, DoEvents or not.
  T& get() {
    if (form_) return *form_;
    T* f = new T();
    form_ = f;
    f->AdoptBySlot([this] { form_ = nullptr; });
    f->Load();  // Form_Load may unload it at once (then the slot is empty again)
    return *f;
  }
  T& operator()() { return get(); }
  bool loaded() const { return form_ != nullptr; }
  // The form when loaded, without loading it.
  T* peek() const { return form_; }
  // Unloads the form when loaded; false when it refused (Form_Unload set Cancel).
  bool unload() { return !form_ || form_->Unload(); }
  // Destroys the form at once without its events (between tests, at top level only).
  void reset() {
    if (!form_) return;
    T* f = form_;
    form_ = nullptr;
    f->AdoptBySlot({});
    delete f;
  }

 private:
  T* form_ = nullptr;
};

}  // namespace ui
