/*
 * Paints the canvas into a Qt widget and turns Qt's mouse, key and wheel events into the plain
 * numbers the canvas works with. The mouse handlers pass button and shift codes with positions in
 * view pixels, the key handlers pass virtual-key codes and characters, and the wheel sets the
 * scroll itself within bounds. A change of view only queues a repaint through ViewChanged.
 * paintEvent then works from back to front: background, layers, the texts from the picture
 * PaintObjects keeps, then frames, grips and selection.
 */
#include "platform/imaging/ImageCanvasWidget.h"

#include <QHashFunctions>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/forms/outofmemory.h"
#include "platform/forms/painthold.h"

namespace q4::imaging {

int ShiftState(Qt::KeyboardModifiers mods) {
  return ((mods & Qt::ShiftModifier) ? 1 : 0) | ((mods & Qt::ControlModifier) ? 2 : 0) |
         ((mods & Qt::AltModifier) ? 4 : 0);
}

// Letters, digits and function keys are contiguous in both codings, so an offset from the first of
// the run is enough: F5 gives 112 + 4 = 116. The keypad flag separates keys Qt reports alike: 5 is
// 53 on the main row and 101 on the keypad.
int VirtualKey(int k, Qt::KeyboardModifiers mods) {
  const bool keypad = mods & Qt::KeypadModifier;
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : 48 + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Plus:
      return keypad ? 107 : 187;
    case Qt::Key_Minus:
      return keypad ? 109 : 189;
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Slash:
      return keypad ? 111 : 191;
    default:
      return 0;
  }
}

ImageCanvasWidget::ImageCanvasWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageCanvasWidget::ViewChanged() { update(); }

void ImageCanvasWidget::changeEvent(QEvent* e) {
  // Returning here skips QWidget::changeEvent, which would call update() for an enabled change.
  if (e->type() == QEvent::EnabledChange && ui::SameWhenDisabled(this, {QPalette::Window})) {
    ui::EnabledChangeUnpainted(this);
    return;
  }
  QWidget::changeEvent(e);
}

void ImageCanvasWidget::resizeEvent(QResizeEvent*) { SetViewSize(width(), height()); }

bool ImageCanvasWidget::event(QEvent* e) {
  return ui::Delivered([&] { return QWidget::event(e); }, true);
}

void ImageCanvasWidget::paintEvent(QPaintEvent*) {
  // Held (ui::PaintHeld): a window repainted around the page leaves the page's last picture in
  // place; the whole page is painted when the hold ends.
  if (!updatesEnabled()) return;
  // A surface that could not be had (memory short) is not painted.
  QPainter p;
  if (!p.begin(this)) return;
  p.fillRect(rect(), palette().color(QPalette::Window));
  const double z = Zoom() / 100.0;
  // The scroll is in view pixels, so it is applied before the scale: at zoom 50 with ViewX 100,
  // canvas x 400 lands at 400 * 0.5 - 100 = 100.
  p.translate(-ViewX(), -ViewY());
  p.scale(z, z);
  const QSize cs = CanvasSize();
  p.fillRect(QRect(QPoint(0, 0), cs), BackgroundColor());
  Paint(p, false);
  // PaintObjects sets its own transform and the frames below are computed in view pixels, so the
  // canvas transform must be gone by now.
  p.resetTransform();
  PaintObjects(p);
  // Boxes and grips drawn in view pixels, so they keep their size at any zoom.
  auto viewRect = [&](QRectF r) {
    return QRectF(CanvasToView(r.topLeft()), CanvasToView(r.bottomRight()));
  };
  QPen dash(QColor(0, 0, 0), 1, Qt::DashLine);
  for (int i = 0; i < LayersCount(); ++i) {
    const Layer& l = LayerAt(i);
    // Only the current layer is framed: the editor marks every photo selected at each key
    // release and before leaving a page, which is no choice of the user's to show.
    const bool shown = i == LayersCurrent() && l.visible && i > 0;
    if (!shown || l.width <= 0 || l.height <= 0) continue;
    const QRectF r = viewRect(QRectF(l.posX, l.posY, l.width, l.height));
    p.save();
    p.translate(r.center());
    // The frame turns about its centre, which is now the origin. Qt's positive angles run
    // clockwise on screen, so the minus sign makes a positive rotation counter-clockwise.
    p.rotate(-l.rotation);
    const QRectF lr(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(lr);
    if (i == LayersCurrent() && !l.locked) {
      p.setPen(GripColor(0));
      p.setBrush(GripColor(1));
      const QPointF pts[8] = {lr.topLeft(),     {lr.center().x(), lr.top()},
                              lr.topRight(),    {lr.right(), lr.center().y()},
                              lr.bottomRight(), {lr.center().x(), lr.bottom()},
                              lr.bottomLeft(),  {lr.left(), lr.center().y()}};
      // Each grip is a 6-pixel square centred on its corner or mid-side; a locked layer gets the
      // frame without them.
      for (const QPointF& g : pts) p.drawRect(QRectF(g.x() - 3, g.y() - 3, 6, 6));
    }
    p.restore();
  }
  for (int i = 0; i < ObjectsCount(); ++i) {
    if (!ObjectIsSelected(i)) continue;
    const TextObject& o = ObjectAt(i);
    const QRectF box = o.Box();
    const QRectF r = viewRect(box);
    p.save();
    p.translate(r.center());
    if (!o.IsMemo()) p.rotate(-o.Number(QStringLiteral("FONTANGLE")));
    p.setPen(QPen(QColor(0, 0, 200), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()));
    p.restore();
  }
  if (HasSelection()) {
    // Selection coordinates are relative to a layer's position: the current layer's, or layer 0's
    // when none is current.
    const Layer& l = LayerAt(LayersCurrent() >= 0 ? LayersCurrent() : 0);
    const QRectF sel(SelectionLeft() + l.posX, SelectionTop() + l.posY,
                     SelectionRight() - SelectionLeft(), SelectionBottom() - SelectionTop());
    const QRectF r = viewRect(sel);
    // The solid line in the first colour goes down first, then the dashes in the second, so the
    // first shows through the gaps.
    for (int pass = 0; pass < 2; ++pass) {
      QPen pen(SelectionColor(pass), 1, pass ? Qt::DashLine : Qt::SolidLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      if (SelectionIsCircle())
        p.drawEllipse(r);
      else
        p.drawRect(r);
    }
  }
}

void ImageCanvasWidget::PaintObjects(QPainter& p) {
  if (ObjectsCount() == 0) return;
  const qreal ratio = devicePixelRatioF();
  // The key chains the view, the widget's size, the pixel ratio and each object's properties with
  // its index. A change that touches none of these leaves the old picture in use, so a new input
  // to the drawing must be hashed here too.
  size_t key = qHashMulti(0, Zoom(), ViewX(), ViewY(), width(), height(), ratio);
  for (int i = 0; i < ObjectsCount(); ++i)
    for (const auto& [k, v] : ObjectAt(i).props) key = qHashMulti(key, i, k, v);
  const double z = Zoom() / 100.0;
  if (objectsPainted_.isNull() || key != objectsKey_) {
    // Sized in device pixels to stay sharp on scaled screens: 800 x 600 at ratio 1.5 makes 1200 x
    // 900. Setting the ratio on the image below lets the drawing go on in view coordinates.
    objectsPainted_ =
        QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (objectsPainted_.isNull()) {
      // No memory for the picture: the texts drawn straight onto the page.
      p.save();
      p.translate(-ViewX(), -ViewY());
      p.scale(z, z);
      DrawObjects(p);
      p.restore();
      return;
    }
    objectsPainted_.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, and the layers must show through wherever there is
    // no text.
    objectsPainted_.fill(Qt::transparent);
    QPainter q(&objectsPainted_);
    q.translate(-ViewX(), -ViewY());
    q.scale(z, z);
    DrawObjects(q);
    // Stored only after the drawing is done: if DrawObjects throws after the key changed, the old
    // key still differs and the next repaint draws the texts again.
    objectsKey_ = key;
  }
  p.drawImage(QPointF(0, 0), objectsPainted_);
}

// Left is 0, right 1; the middle button and any extra ones all become 2.
static int ButtonCode(Qt::MouseButton b) {
  return b == Qt::RightButton ? 1 : b == Qt::LeftButton ? 0 : 2;
}

void ImageCanvasWidget::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const QPoint pt = e->position().toPoint();
  MouseDown(ButtonCode(e->button()), ShiftState(e->modifiers()), pt.x(), pt.y());
}

void ImageCanvasWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  MouseMove(ShiftState(e->modifiers()), pt.x(), pt.y());
}

void ImageCanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  MouseUp(ButtonCode(e->button()), ShiftState(e->modifiers()), pt.x(), pt.y());
}

// Qt sends this in place of the second press, and the base version, which would call
// mousePressEvent, is not called: a double click gives one MouseDown but two MouseUp.
void ImageCanvasWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  DoubleClick(pt.x(), pt.y());
}

void ImageCanvasWidget::keyPressEvent(QKeyEvent* e) {
  const int vk = VirtualKey(e->key(), e->modifiers());
  if (vk) KeyDown(vk, ShiftState(e->modifiers()));
  // Characters follow their KeyDown. Control characters below 32, such as Enter's 13 or those Ctrl
  // produces with a letter, are reported by KeyDown alone, and only the first UTF-16 unit of the
  // text is passed on.
  if (!e->text().isEmpty() && e->text()[0].unicode() >= 32) KeyPress(e->text()[0].unicode());
}

void ImageCanvasWidget::keyReleaseEvent(QKeyEvent* e) {
  // A held key arrives from Qt as repeated release and press pairs; dropping these releases gives
  // the canvas several KeyDown calls and a single KeyUp.
  if (e->isAutoRepeat()) return;
  const int vk = VirtualKey(e->key(), e->modifiers());
  if (vk) KeyUp(vk, ShiftState(e->modifiers()));
}

void ImageCanvasWidget::wheelEvent(QWheelEvent* e) {
  // A usual wheel notch is 120 units, so it scrolls 30 view pixels.
  const QPoint d = e->angleDelta() / 4;
  const bool sideways = e->modifiers() & Qt::ShiftModifier;
  const double z = Zoom() / 100.0;
  const QSize cs = CanvasSize();
  // The picture stays in its frame: the scroll stops at its edges, and along a side where the
  // whole picture is in view the wheel leaves the view as it is.
  const auto bounded = [](int now, int wanted, double content, int view) {
    const int reach = int(std::ceil(content - view));
    if (reach <= 0) return now;
    return std::clamp(wanted, 0, reach);
  };
  // With Shift the vertical wheel movement goes to x and y asks for no change; wheel values are
  // subtracted because turning towards the user is negative and must increase the scroll.
  const int x = bounded(ViewX(), ViewX() - (sideways ? d.y() : d.x()), cs.width() * z, width());
  const int y = bounded(ViewY(), sideways ? ViewY() : ViewY() - d.y(), cs.height() * z, height());
  if (x != ViewX() || y != ViewY()) SetViewXY(x, y);
}

}  // namespace q4::imaging
