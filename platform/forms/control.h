#pragma once
// What every window and control of the program shares: placement in pixels, visibility,
// enablement, tooltip, z-order, font, pointer; and, for controls, their events as
// std::function members named like the event.
//
// Naming: PascalCase members are the system's properties and methods (Left, SetLeft, Visible,
// ZOrder); camelCase members are Qt's. The two never mix, so a property never silently means
// Qt's slightly different thing (Qt's isVisible() is false for a control of a hidden window;
// Visible() is the control's own flag, as the program expects while a window loads).
//
// An application form wires its handlers in its constructor:
//   PictOK = new ui::PictureBox(this, "PictOK");
//   PictOK->Click = [this] { PictOK_Click(); };
//   PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
// Control arrays are plain indexed members (std::vector<ui::PictureBox*>), each element's
// handler capturing its index. Controls are owned by their Qt parent (window or container).

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/forms/keys.h"
#include "platform/forms/painthold.h"
#include "platform/forms/pointer.h"

namespace ui {

using Handler = std::function<void()>;
// Button: 1 left, 2 right, 4 middle (for MouseMove: the buttons held, added). Shift: 1 Shift,
// 2 Ctrl, 4 Alt, added. X, Y: pixels inside the control.
using MouseHandler = std::function<void(int Button, int Shift, double X, double Y)>;
// KeyCode is the virtual-key code, by reference: setting it to 0 drops the key.
using KeyHandler = std::function<void(int& KeyCode, int Shift)>;
// KeyAscii is the typed character's code (Unicode; equal to the ANSI code for Latin-1 text),
// by reference: 0 drops the character, another value types that character instead.
using KeyPressHandler = std::function<void(int& KeyAscii)>;

// Text alignment as the system numbers it.
enum class Alignment { Left = 0, Right = 1, Center = 2 };

// Placement and the common properties, for windows and controls alike.
template <class W>
class ControlBase : public W {
 public:
  using W::W;

  int Left() const { return this->pos().x(); }
  int Top() const { return this->pos().y(); }
  int Width() const { return this->size().width(); }
  int Height() const { return this->size().height(); }
  void SetLeft(int v) { this->move(v, Top()); }
  void SetTop(int v) { this->move(Left(), v); }
  void SetWidth(int v) { this->resize(v < 0 ? 0 : v, Height()); }
  void SetHeight(int v) { this->resize(Width(), v < 0 ? 0 : v); }
  void Move(int left, int top) { this->move(left, top); }
  void Move(int left, int top, int width, int height) {
    this->setGeometry(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
  }

  // The control's own flag: true for a shown control of a window not shown yet.
  bool Visible() const { return !this->isHidden(); }
  void SetVisible(bool v) { this->setVisible(v); }
  // The control's own flag: a control inside a disabled container still answers true.
  bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
  void SetEnabled(bool v) { this->setEnabled(v); }

  QString ToolTipText() const { return this->toolTip(); }
  void SetToolTipText(const QString& t) { this->setToolTip(t); }

  // 0 brings the control in front of its siblings, 1 sends it behind them.
  void ZOrder(int position = 0) { position == 0 ? this->raise() : this->lower(); }
  // Repaints now (the program repaints panels between long steps).
  void Refresh() { this->repaint(); }
  void SetFocus() { this->setFocus(Qt::OtherFocusReason); }

  QString FontName() const { return this->font().family(); }
  double FontSize() const { return this->font().pointSizeF(); }
  bool FontBold() const { return this->font().bold(); }
  bool FontItalic() const { return this->font().italic(); }
  void SetFontName(const QString& n) {
    changeFont([&](QFont& f) { f.setFamily(n); });
  }
  void SetFontSize(double pt) {
    changeFont([&](QFont& f) { f.setPointSizeF(pt); });
  }
  void SetFontBold(bool b) {
    changeFont([&](QFont& f) { f.setBold(b); });
  }
  void SetFontItalic(bool i) {
    changeFont([&](QFont& f) { f.setItalic(i); });
  }

  MousePointer Pointer() const { return pointer_; }
  void SetMousePointer(MousePointer p) {
    pointer_ = p;
    ApplyPointer(this, pointer_, icon_, hotSpot_);
  }
  // The picture of MousePointer::Custom; the hot spot defaults to the picture's centre.
  void SetMouseIcon(const QPixmap& icon, QPoint hotSpot = QPoint(-1, -1)) {
    icon_ = icon;
    hotSpot_ = hotSpot;
    ApplyPointer(this, pointer_, icon_, hotSpot_);
  }

 protected:
  // Called after any font property changed (a label that sizes itself to its text re-sizes).
  virtual void fontChanged() {}
  // True for a control that draws the same enabled or disabled: an enabled change then does
  // not paint it again (see EnabledChangeUnpainted).
  virtual bool SameLookDisabled() const { return false; }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::EnabledChange && SameLookDisabled()) {
      EnabledChangeUnpainted(this);
      return;
    }
    W::changeEvent(e);
  }

 private:
  template <class F>
  void changeFont(F&& f) {
    QFont font = this->font();
    f(font);
    this->setFont(font);
    fontChanged();
  }
  MousePointer pointer_ = MousePointer::Default;
  QPixmap icon_;
  QPoint hotSpot_{-1, -1};
};

// The events a control raises. Empty handlers are simply not called.
struct ControlEvents {
  Handler Click;  // left button released over the control after a press on it (see each kind)
  Handler DblClick;
  MouseHandler MouseDown, MouseMove, MouseUp;  // MouseMove fires without a button held too
  Handler GotFocus, LostFocus;
  KeyHandler KeyDown, KeyUp;
  KeyPressHandler KeyPress;
};

namespace detail {
// False while the control's form is being destroyed: no handler may run then.
bool Live(const QWidget* w);
// Routes one Qt event to the handlers; true when the event was consumed (a dropped key).
// `base` delivers an event (the original or a replacement key) to the Qt widget.
bool RouteEvent(QWidget* w, QEvent* e, ControlEvents& ev, bool clickOnRelease, bool& afterDbl,
                const std::function<bool(QEvent*)>& base);
// For scroll areas (lists, trees): mouse events arrive on the viewport; this forwards them
// to the control's handlers with positions in the control's pixels.
void RouteViewport(QWidget* control, QWidget* viewport, ControlEvents& ev, bool clickOnRelease);
}  // namespace detail

// A control: the common properties plus the events. Mouse tracking is on so MouseMove runs
// while the pointer just passes over, which the picture buttons' highlight relies on.
template <class W>
class Control : public ControlBase<W>, public ControlEvents {
 public:
  template <class... A>
  explicit Control(A&&... a) : ControlBase<W>(std::forward<A>(a)...) {
    this->setMouseTracking(true);
  }

 protected:
  // False for kinds whose Click means "value changed" (list, tick box, push button).
  bool clickOnRelease_ = true;

  bool event(QEvent* e) override {
    // Painted with no surface to paint on (none could be had: the memory ran out), Qt's own
    // drawing of the control would run into it (a text box's cursor): nothing is drawn.
    if (e->type() == QEvent::Paint && !this->redirected(nullptr) && !this->sharedPainter())
      return true;
    return detail::RouteEvent(this, e, *this, clickOnRelease_, afterDbl_,
                              [this](QEvent* ev) { return W::event(ev); });
  }

 private:
  bool afterDbl_ = false;
};

}  // namespace ui
