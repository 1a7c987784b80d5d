// The mouse and key work of the canvas. Each press first raises CanvasMouseDown, so the
// window's handler can choose the current layer and switch the interaction options; the canvas
// then starts the drag those options allow. Moves and the release finish the canvas's own work
// before they raise CanvasMouseMove and CanvasMouseUp, so a handler reads the new boxes.
// The selection changes when a press makes another layer current or changes the text
// selection, when a drag ends with a layer's box changed, and when a rectangle or circle
// selection is drawn: CanvasSelectionChanged comes after the press's or the release's own
// handler, so it reads what they wrote.

#include <QLineF>
#include <QTransform>
#include <cmath>

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/NumberText.h"

namespace q4::imaging {

namespace {
constexpr double kGrip = 5.0;  // view pixels around a grip that grab it

// Grips: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left.
QPointF GripPoint(const QRectF& r, int g) {
  switch (g) {
    case 0:
      return r.topLeft();
    case 1:
      return {r.center().x(), r.top()};
    case 2:
      return r.topRight();
    case 3:
      return {r.right(), r.center().y()};
    case 4:
      return r.bottomRight();
    case 5:
      return {r.center().x(), r.bottom()};
    case 6:
      return r.bottomLeft();
    default:
      return {r.left(), r.center().y()};
  }
}

// The box after dragging grip g by d; corners keep the aspect ratio when `keepAspect`.
QRectF Resized(const QRectF& box, int g, QPointF d, bool keepAspect) {
  double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
  if (g == 0 || g == 6 || g == 7) l += d.x();
  if (g == 2 || g == 3 || g == 4) r += d.x();
  if (g == 0 || g == 1 || g == 2) t += d.y();
  if (g == 4 || g == 5 || g == 6) b += d.y();
  if (r - l < 1) (g == 0 || g == 6 || g == 7) ? l = r - 1 : r = l + 1;
  if (b - t < 1) (g == 0 || g == 1 || g == 2) ? t = b - 1 : b = t + 1;
  if (keepAspect && (g % 2 == 0) && box.height() > 0) {
    const double ratio = box.width() / box.height();
    const double w = r - l, h = w / ratio;
    if (g == 0 || g == 2)
      t = b - h;
    else
      b = t + h;
  }
  return QRectF(QPointF(l, t), QPointF(r, b));
}

double AngleAt(QPointF c, QPointF p) {
  return std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180.0 / M_PI;
}
}  // namespace

int ImageCanvas::GripAt(QRectF box, QPointF viewPt) const {
  const QRectF vbox(CanvasToView(box.topLeft()), CanvasToView(box.bottomRight()));
  for (int g = 0; g < 8; ++g)
    if (QLineF(GripPoint(vbox, g), viewPt).length() <= kGrip) return g;
  return -1;
}

void ImageCanvas::MouseDown(int button, int shift, int x, int y) {
  const int before = current_;
  if (CanvasMouseDown) CanvasMouseDown(button, shift, x, y);
  if (current_ != before && CanvasSelectionChanged) CanvasSelectionChanged();
  drag_ = Drag::None;
  dragMoved_ = false;
  if (button != 0) return;
  const QPointF view(x, y);
  const QPointF pt = ViewToCanvas(view);
  dragStart_ = pt;

  if (InteractionOption(QStringLiteral("SELECTRECT")) ||
      InteractionOption(QStringLiteral("SELECTCIRCLE"))) {
    const Layer& l = Cur();
    // Selections are kept in pixels of the current picture.
    const QPointF pic = pt - QPointF(l.posX, l.posY);
    const QRectF sel(selection_);
    dragBox_ = sel;
    const int g = hasSelection_ ? GripAt(sel.translated(l.posX, l.posY), view) : -1;
    if (g >= 0) {
      drag_ = Drag::ResizeSelection;
      dragGrip_ = g;
    } else if (hasSelection_ && sel.contains(pic)) {
      drag_ = Drag::MoveSelection;
    } else {
      drag_ = Drag::NewSelection;
      selectionCircle_ = InteractionOption(QStringLiteral("SELECTCIRCLE"));
      dragBox_ = QRectF(pic, QSizeF(0, 0));
    }
    return;
  }
  if (InteractionOption(QStringLiteral("SCROLL"))) {
    drag_ = Drag::Scroll;
    dragBox_ = QRectF(viewX_, viewY_, 0, 0);
    dragStart_ = view;
    return;
  }
  if (InteractionOption(QStringLiteral("OBJECTSELECT"))) {
    const int oi = ObjectAtPos(x, y);
    if (oi >= 0) {
      if (!objects_[size_t(oi)].selected) {
        SelectObject(oi, (shift & 1) != 0);
        if (CanvasSelectionChanged) CanvasSelectionChanged();
      }
      const TextObject& o = objects_[size_t(oi)];
      dragIndex_ = oi;
      dragBox_ = o.Box();
      dragGrip_ = o.IsMemo() ? GripAt(dragBox_, view) : -1;
      drag_ = dragGrip_ >= 0 ? Drag::ResizeObject : Drag::MoveObject;
      return;
    }
    bool any = false;
    for (const TextObject& o : objects_) any = any || o.selected;
    if (any) {
      DeselectObjects();
      if (CanvasSelectionChanged) CanvasSelectionChanged();
    }
  }
  if (!Valid(current_)) return;
  const Layer& l = layers_[size_t(current_)];
  if (l.locked || l.width <= 0 || l.height <= 0) return;
  const QRectF box(l.posX, l.posY, l.width, l.height);
  dragIndex_ = current_;
  dragBox_ = box;
  dragAngle_ = l.rotation;
  const bool inside = LayerOutline(l).containsPoint(pt, Qt::OddEvenFill);
  if (InteractionOption(QStringLiteral("ROTATELAYERS")) && inside) {
    drag_ = Drag::RotateLayer;
    return;
  }
  if (InteractionOption(QStringLiteral("RESIZELAYERS")) && l.rotation == 0) {
    const int g = GripAt(box, view);
    if (g >= 0) {
      drag_ = Drag::ResizeLayer;
      dragGrip_ = g;
      return;
    }
  }
  if (InteractionOption(QStringLiteral("MOVELAYERS")) && inside) drag_ = Drag::MoveLayer;
}

void ImageCanvas::MouseMove(int shift, int x, int y) {
  const QPointF view(x, y);
  const QPointF pt = ViewToCanvas(view);
  const QPointF d = pt - dragStart_;
  switch (drag_) {
    case Drag::None:
      break;
    case Drag::MoveLayer:
      if (Valid(dragIndex_)) {
        Layer& l = layers_[size_t(dragIndex_)];
        l.posX = int(RoundEven(dragBox_.left() + d.x()));
        l.posY = int(RoundEven(dragBox_.top() + d.y()));
      }
      break;
    case Drag::ResizeLayer:
      if (Valid(dragIndex_)) {
        Layer& l = layers_[size_t(dragIndex_)];
        const QRectF r = Resized(dragBox_, dragGrip_, d, true).normalized();
        l.posX = int(RoundEven(r.left()));
        l.posY = int(RoundEven(r.top()));
        l.width = std::max(1, int(RoundEven(r.width())));
        l.height = std::max(1, int(RoundEven(r.height())));
      }
      break;
    case Drag::RotateLayer:
      if (Valid(dragIndex_)) {
        const QPointF c = dragBox_.center();
        layers_[size_t(dragIndex_)].rotation = dragAngle_ + AngleAt(c, pt) - AngleAt(c, dragStart_);
      }
      break;
    case Drag::MoveObject:
      if (dragIndex_ >= 0 && dragIndex_ < int(objects_.size())) {
        objects_[size_t(dragIndex_)].Set(QStringLiteral("LEFT"),
                                         IntText(RoundEven(dragBox_.left() + d.x())));
        objects_[size_t(dragIndex_)].Set(QStringLiteral("TOP"),
                                         IntText(RoundEven(dragBox_.top() + d.y())));
      }
      break;
    case Drag::ResizeObject:
      if (dragIndex_ >= 0 && dragIndex_ < int(objects_.size())) {
        const QRectF r = Resized(dragBox_, dragGrip_, d, false).normalized();
        TextObject& o = objects_[size_t(dragIndex_)];
        o.Set(QStringLiteral("LEFT"), IntText(RoundEven(r.left())));
        o.Set(QStringLiteral("TOP"), IntText(RoundEven(r.top())));
        o.Set(QStringLiteral("WIDTH"), IntText(RoundEven(r.width())));
        o.Set(QStringLiteral("HEIGHT"), IntText(RoundEven(r.height())));
      }
      break;
    case Drag::NewSelection:
    case Drag::MoveSelection:
    case Drag::ResizeSelection: {
      const Layer& l = Cur();
      const QRectF bounds(0, 0, ImageWidth(), ImageHeight());
      QRectF r;
      if (drag_ == Drag::NewSelection) {
        const QPointF a = dragBox_.topLeft(), b = pt - QPointF(l.posX, l.posY);
        r = QRectF(a, b).normalized();
      } else if (drag_ == Drag::MoveSelection) {
        r = dragBox_.translated(d);
        r.moveLeft(std::clamp(r.left(), 0.0, std::max(0.0, bounds.width() - r.width())));
        r.moveTop(std::clamp(r.top(), 0.0, std::max(0.0, bounds.height() - r.height())));
      } else {
        // Alt held keeps the selection's proportions.
        r = Resized(dragBox_, dragGrip_, d, (shift & 4) != 0).normalized();
      }
      r = r.intersected(bounds);
      selection_ = r.toRect();
      hasSelection_ = !selection_.isEmpty();
      break;
    }
    case Drag::Scroll:
      viewX_ = int(RoundEven(dragBox_.left() - (view.x() - dragStart_.x())));
      viewY_ = int(RoundEven(dragBox_.top() - (view.y() - dragStart_.y())));
      if (CanvasViewChanged) CanvasViewChanged();
      break;
  }
  if (drag_ != Drag::None) {
    dragMoved_ = dragMoved_ || d.manhattanLength() > 0;
    ViewChanged();
  }
  if (CanvasMouseMove) CanvasMouseMove(shift, x, y);
}

void ImageCanvas::MouseUp(int button, int shift, int x, int y) {
  const Drag finished = drag_;
  drag_ = Drag::None;
  bool boxChanged = false;
  if ((finished == Drag::MoveLayer || finished == Drag::ResizeLayer ||
       finished == Drag::RotateLayer) &&
      Valid(dragIndex_)) {
    const Layer& l = layers_[size_t(dragIndex_)];
    boxChanged = QRectF(l.posX, l.posY, l.width, l.height) != dragBox_ || l.rotation != dragAngle_;
  }
  if (finished == Drag::NewSelection && selection_.isEmpty()) ClearSelection();
  if ((finished == Drag::NewSelection || finished == Drag::MoveSelection ||
       finished == Drag::ResizeSelection) &&
      CanvasSelectionChanged)
    CanvasSelectionChanged();
  if ((finished == Drag::MoveObject || finished == Drag::ResizeObject) && dragMoved_ &&
      CanvasObjectsChanged)
    CanvasObjectsChanged();
  if (CanvasMouseUp) CanvasMouseUp(button, shift, x, y);
  if (boxChanged && CanvasSelectionChanged) CanvasSelectionChanged();
}

void ImageCanvas::DoubleClick(int x, int y) {
  // The second press of a double click comes as the double click alone. It selects the text
  // object under the pointer as a press would, so a handler that edits "the selected object"
  // (SetDefaultObjectProperty) reaches the one clicked, also after the first release reloaded
  // the objects file and with it cleared the selection.
  if (InteractionOption(QStringLiteral("OBJECTSELECT"))) {
    const int oi = ObjectAtPos(x, y);
    if (oi >= 0 && !(objects_[size_t(oi)].selected && SelectedObjectCount() == 1)) {
      SelectObject(oi);
      if (CanvasSelectionChanged) CanvasSelectionChanged();
    }
  }
  if (CanvasDblClick) CanvasDblClick();
}

void ImageCanvas::KeyDown(int keyCode, int shift) {
  if (CanvasKeyDown) CanvasKeyDown(keyCode, shift);
}

void ImageCanvas::KeyUp(int keyCode, int shift) {
  if (CanvasKeyUp) CanvasKeyUp(keyCode, shift);
}

void ImageCanvas::KeyPress(int keyAscii) {
  if (CanvasKeyPress) CanvasKeyPress(keyAscii);
}

}  // namespace q4::imaging
