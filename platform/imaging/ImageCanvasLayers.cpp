// The canvas's layers: added, inserted, moved and removed; drawn, put together and merged;
// their pictures brought to their boxes and turns; their properties, shadows and hit tests.
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/NumberText.h"

namespace q4::imaging {

// A negative index clears the choice to -1, while an index past the end leaves the current layer
// as it was. The view is refreshed in either case.
void ImageCanvas::LayersCurrent(int i) {
  if (i < 0) {
    current_ = -1;
  } else if (Valid(i)) {
    current_ = i;
  }
  ViewChanged();
}

int ImageCanvas::LayersAdd() {
  layers_.emplace_back();
  current_ = int(layers_.size()) - 1;
  ViewChanged();
  return current_;
}

// The index is clamped, so a call cannot fail: with three layers, index 10 becomes 3 and the blank
// layer goes on top, while -4 becomes 0 and it goes to the bottom.
int ImageCanvas::LayersInsert(int index) {
  index = std::clamp(index, 0, int(layers_.size()));
  layers_.insert(layers_.begin() + index, Layer{});
  current_ = index;
  ViewChanged();
  return index;
}

void ImageCanvas::LayersRemove(int index) {
  if (!Valid(index)) return;
  // The last remaining layer is swapped for a blank one instead of being erased, because
  // MergeAllLayers and MergeObjectsIntoImage read layers_[0] without checking that it exists.
  if (layers_.size() == 1) {
    layers_[0] = Layer{};
  } else {
    layers_.erase(layers_.begin() + index);
  }
  if (current_ >= int(layers_.size())) current_ = int(layers_.size()) - 1;
  ViewChanged();
}

// newIndex is the place the layer has after the move, not a gap in the old order. With A, B, C,
// moving 0 to 2 first erases A, leaving B, C, then inserts at 2 and gives B, C, A. Clamping to
// size - 1 keeps the insertion point valid in the list that is shorter by one.
void ImageCanvas::LayersMove(int index, int newIndex) {
  if (!Valid(index)) return;
  newIndex = std::clamp(newIndex, 0, int(layers_.size()) - 1);
  if (newIndex == index) return;
  Layer l = std::move(layers_[size_t(index)]);
  layers_.erase(layers_.begin() + index);
  layers_.insert(layers_.begin() + newIndex, std::move(l));
  current_ = newIndex;
  ViewChanged();
}

void ImageCanvas::RemoveAllLayers() {
  // Resizing to one keeps the bottom layer with its picture and settings; the layers above it are
  // dropped.
  layers_.resize(1);
  current_ = 0;
  ViewChanged();
}

// Gives the four corners of the layer's box as they lie on the canvas, turned about the box's
// centre. Merging takes its bounds from this and LayersAtPos its hit test, so the turn must stay
// the same as the one in DrawLayer.
QPolygonF ImageCanvas::LayerOutline(const Layer& l) const {
  const QRectF box(l.posX, l.posY, l.width, l.height);
  if (l.rotation == 0) return QPolygonF(box);
  QTransform t;
  // QTransform applies the last call first: the centre goes to the origin, the box is turned, then
  // moved back. The angle is negated because Qt turns clockwise for positive values with y
  // pointing down, so a positive rotation here is counter-clockwise. A 100 by 50 box at 0,0 turned
  // by 90 spans x 25 to 75 and y -25 to 75.
  t.translate(box.center().x(), box.center().y());
  t.rotate(-l.rotation);
  t.translate(-box.center().x(), -box.center().y());
  return t.map(QPolygonF(box));
}

void ImageCanvas::DrawLayer(QPainter& p, const Layer& l) const {
  if (l.image.isNull() || l.width <= 0 || l.height <= 0 || l.opacity <= 0) return;
  p.save();
  p.setOpacity(std::clamp(l.opacity, 0, 255) / 255.0);
  const bool scaled = l.image.width() != l.width || l.image.height() != l.height;
  // A canvas shown at another zoom than 100 scales every picture on the way to the screen: a
  // photo copied pixel by pixel there would show steps that its print never has.
  const bool zoomed = p.worldTransform().isScaling();
  // The fast filter means plain pixel copying, with two exceptions: a turned picture already at
  // its box size, and a painter that itself scales. A picture stretched to its box with the fast
  // filter stays unsmoothed at 100 percent.
  p.setRenderHint(QPainter::SmoothPixmapTransform,
                  l.resampleFilter != kFilterFast || (l.rotation != 0 && !scaled) || zoomed);
  const QRectF box(l.posX, l.posY, l.width, l.height);
  if (l.rotation != 0) {
    // With the origin at the box's centre, the turn leaves that centre in place, and the picture
    // is drawn from minus half its size.
    p.translate(box.center());
    p.rotate(-l.rotation);
    p.drawImage(QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()), l.image);
  } else if (!scaled) {
    p.drawImage(QPoint(l.posX, l.posY), l.image);
  } else {
    p.drawImage(box, l.image);
  }
  p.restore();
}

// Paints one area of the canvas into a new picture, either on the background colour without alpha
// or on transparency. The result is null when the area is empty or the memory cannot be had, so
// callers have to expect that.
QImage ImageCanvas::Composite(QRect area, bool withObjects, bool overBackground) const {
  QImage out(area.size(),
             overBackground ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return out;
  out.fill(overBackground ? background_ : QColor(Qt::transparent));
  QPainter p(&out);
  // Shifts the canvas so that the area's top left corner falls on pixel 0,0, also when the area
  // starts at negative coordinates.
  p.translate(-area.topLeft());
  Paint(p, withObjects);
  p.end();
  return out;
}

// The order of the arguments does not matter: the higher layer is drawn over the lower one, and
// the result takes the lower one's slot and its remaining settings, such as name and filter.
void ImageCanvas::LayersMergePair(int a, int b) {
  if (!Valid(a) || !Valid(b) || a == b) return;
  const int lo = std::min(a, b), hi = std::max(a, b);
  const Layer& la = layers_[size_t(lo)];
  const Layer& lb = layers_[size_t(hi)];
  QRectF bounds = LayerOutline(la).boundingRect();
  // A layer without size is kept out of the bounds, since its bare position would otherwise
  // stretch the merged area towards it.
  if (la.width <= 0 || la.height <= 0)
    bounds = LayerOutline(lb).boundingRect();
  else if (lb.width > 0 && lb.height > 0)
    bounds |= LayerOutline(lb).boundingRect();
  // Rounds outwards to whole pixels, so the corners of a turned layer are not cut off: edges at
  // 10.3 and 20.6 become 10 and 21.
  const QRect area = bounds.toAlignedRect();
  Layer merged = la;
  // The copied bytes belong to the lower layer alone and would not match the merged picture.
  merged.sourceJpeg.clear();
  if (!area.isEmpty()) {
    // Into a kept buffer: a framed photo is merged on every page of a print.
    QImage out = LargeImage(area.width(), area.height(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) out = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    // An opaque lower layer that is the whole area, drawn as it is, replaces every pixel: there
    // is nothing to clear first (a framed photo under its frame).
    const bool covered = la.image.format() == QImage::Format_RGB32 && la.opacity >= 255 &&
                         la.rotation == 0 && la.image.size() == QSize(la.width, la.height) &&
                         QRect(la.posX, la.posY, la.width, la.height) == area;
    // A QImage made from a size holds undefined pixels, so whatever the layers do not cover has to
    // be cleared.
    if (!covered) out.fill(Qt::transparent);
    QPainter p(&out);
    p.translate(-area.topLeft());
    DrawLayer(p, la);
    DrawLayer(p, lb);
    p.end();
    merged.image = out;
  }
  merged.posX = area.x();
  merged.posY = area.y();
  merged.width = area.width();
  merged.height = area.height();
  // Turn and opacity are already in the pixels; keeping the old values would apply them a second
  // time at the next drawing.
  merged.rotation = 0;
  merged.opacity = 255;
  // The reference la points into this slot, so it must not be used as the old layer from here on.
  // Erasing hi afterwards does not shift lo, because lo is the smaller index.
  layers_[size_t(lo)] = std::move(merged);
  layers_.erase(layers_.begin() + hi);
  current_ = lo;
  ViewChanged();
}

// Flattens layers and objects into one layer. The area is the bottom layer's box, widened to the
// left and top where other layers reach out, but not to the right or bottom, where they are cut
// off. It needs at least one layer in the list.
void ImageCanvas::MergeAllLayers() {
  const Layer& base = layers_[0];
  QRect area(base.posX, base.posY, base.width, base.height);
  // A bottom layer without size gives no frame, so the joint bounds of the layers that have a size
  // are used instead.
  if (area.isEmpty()) {
    QRectF all;
    for (const Layer& l : layers_)
      if (l.width > 0 && l.height > 0) all |= LayerOutline(l).boundingRect();
    area = all.toAlignedRect();
  }
  int minX = area.left(), minY = area.top();
  for (size_t i = 1; i < layers_.size(); ++i) {
    if (layers_[i].width <= 0 || layers_[i].height <= 0) continue;
    const QRect r = LayerOutline(layers_[i]).boundingRect().toAlignedRect();
    minX = std::min(minX, r.left());
    minY = std::min(minY, r.top());
  }
  // setLeft and setTop keep the opposite edges, so the size grows. A base of 100 by 80 at 0,0 with
  // a layer starting at -10,-5 gives an area of 110 by 85.
  area.setLeft(minX);
  area.setTop(minY);
  Layer flat;
  flat.resampleFilter = base.resampleFilter;
  flat.name = base.name;
  flat.locked = base.locked;
  if (!area.isEmpty()) {
    Layer& b = layers_[0];
    const bool opaqueBase = b.image.format() == QImage::Format_RGB32 && b.rotation == 0 &&
                            b.opacity >= 255 && b.image.size() == area.size() &&
                            QSize(b.width, b.height) == area.size() &&
                            QPoint(b.posX, b.posY) == area.topLeft();
    if (opaqueBase) {
      // An opaque background that is the whole area is the merged picture's bottom as it is:
      // the other layers are painted onto it, with no page-sized copy.
      flat.image = std::move(b.image);
      b.image = QImage();
      QPainter p(&flat.image);
      p.translate(-area.topLeft());
      DrawLayers(p, 1);
      DrawObjects(p);
      p.end();
    } else {
      flat.image = Composite(area, true, true);
    }
    flat.width = area.width();
    flat.height = area.height();
  }
  layers_.clear();
  layers_.push_back(std::move(flat));
  // Noted before the list is emptied; the callback runs last, when layers, objects and current
  // layer already agree with each other.
  const bool hadObjects = !objects_.empty();
  objects_.clear();
  current_ = 0;
  ViewChanged();
  if (hadObjects && CanvasObjectsChanged) CanvasObjectsChanged();
}

// Paints the objects into the bottom layer's own pixels and leaves objects_ as it is. The painter
// is shifted but not scaled or turned, so one canvas unit counts as one picture pixel.
void ImageCanvas::MergeObjectsIntoImage() {
  Layer& l = layers_[0];
  if (l.image.isNull() || objects_.empty()) return;
  // A grey picture has no room for the objects' colours.
  if (l.image.format() == QImage::Format_Grayscale8) l.image.convertTo(QImage::Format_RGB32);
  QPainter p(&l.image);
  p.translate(-l.posX, -l.posY);
  DrawObjects(p);
  p.end();
  PictureChanged(l);
}

// A negative layer means all of them. The picture is resampled to its box and the box stays, after
// which DrawLayer can take its unscaled path. Pictures that already fit are skipped, so repeated
// calls do not soften them.
void ImageCanvas::LayersFixSizes(int layer) {
  for (int i = 0; i < int(layers_.size()); ++i) {
    if (layer >= 0 && i != layer) continue;
    Layer& l = layers_[size_t(i)];
    if (l.image.isNull() || l.width <= 0 || l.height <= 0) continue;
    if (l.image.width() == l.width && l.image.height() == l.height) continue;
    l.image = Resampled(l.image, l.width, l.height, l.resampleFilter);
    PictureChanged(l);
  }
}

void ImageCanvas::LayersFixRotation(int layer) {
  for (int i = 0; i < int(layers_.size()); ++i) {
    if (layer >= 0 && i != layer) continue;
    Layer& l = layers_[size_t(i)];
    if (l.rotation == 0 || l.image.isNull()) continue;
    // The picture is stretched to its box before the turn, because the box's proportions are the
    // ones shown on the canvas.
    if (l.image.width() != l.width || l.image.height() != l.height)
      l.image = Resampled(l.image, l.width, l.height, l.resampleFilter);
    // The centre has to be taken before the box changes. A 100 by 50 box at 0,0 has its centre at
    // 50,25; if the turned picture is 50 by 100, it is placed at 25,-25.
    const double cx = l.posX + l.width / 2.0, cy = l.posY + l.height / 2.0;
    l.image = Rotated(l.image, l.rotation,
                      l.resampleFilter == kFilterFast ? kFilterBilinear : l.resampleFilter);
    l.width = l.image.width();
    l.height = l.image.height();
    l.posX = int(RoundEven(cx - l.width / 2.0));
    l.posY = int(RoundEven(cy - l.height / 2.0));
    l.rotation = 0;
    PictureChanged(l);
  }
}

void ImageCanvas::LayersFixRotationToSize(int layer, int w, int h) {
  if (!Valid(layer)) return;
  Layer& l = layers_[size_t(layer)];
  // These cases go step by step: turn first, then set the box, then resample to it. Setting the
  // box before the turn would distort the picture.
  if (l.rotation == 0 || l.image.isNull() || w <= 0 || h <= 0 || l.resampleFilter == kFilterFast) {
    LayersFixRotation(layer);
    LayersSetWidth(layer, w);
    LayersSetHeight(layer, h);
    LayersFixSizes(layer);
    return;
  }
  if (l.image.width() != l.width || l.image.height() != l.height)
    l.image = Resampled(l.image, l.width, l.height, l.resampleFilter);
  // Placed as LayersFixRotation places the turned picture, about the same centre.
  const QSize turned = TurnedSize(l.image.size(), l.rotation);
  const double cx = l.posX + l.width / 2.0, cy = l.posY + l.height / 2.0;
  l.image = RotatedToSize(l.image, l.rotation, w, h, l.resampleFilter);
  l.posX = int(RoundEven(cx - turned.width() / 2.0));
  l.posY = int(RoundEven(cy - turned.height() / 2.0));
  l.width = l.image.width();
  l.height = l.image.height();
  l.rotation = 0;
  PictureChanged(l);
}

// Each getter answers an invalid index with its fallback, so callers may ask about layer -1 when
// none is current.
#define Q4_LAYER_GET(name, expr, fallback) \
  if (!Valid(i)) return fallback;          \
  const Layer& l = layers_[size_t(i)];     \
  return expr;

int ImageCanvas::LayersGetPosX(int i) const { Q4_LAYER_GET(x, l.posX, 0) }
int ImageCanvas::LayersGetPosY(int i) const { Q4_LAYER_GET(y, l.posY, 0) }
int ImageCanvas::LayersGetWidth(int i) const { Q4_LAYER_GET(w, l.width, 0) }
int ImageCanvas::LayersGetHeight(int i) const { Q4_LAYER_GET(h, l.height, 0) }
double ImageCanvas::LayersGetRotation(int i) const { Q4_LAYER_GET(r, l.rotation, 0.0) }
// The value is an opacity: 255 is fully opaque and at 0 DrawLayer draws nothing.
int ImageCanvas::LayersGetTransparency(int i) const { Q4_LAYER_GET(t, l.opacity, 255) }
bool ImageCanvas::LayersGetLocked(int i) const { Q4_LAYER_GET(k, l.locked, false) }
bool ImageCanvas::LayersGetSelected(int i) const { Q4_LAYER_GET(s, l.selected, false) }
bool ImageCanvas::LayersGetVisible(int i) const { Q4_LAYER_GET(v, l.visible, false) }
int ImageCanvas::LayersGetResampleFilter(int i) const {
    Q4_LAYER_GET(f, l.resampleFilter, 0)} QString ImageCanvas::LayersGetName(int i) const {
  Q4_LAYER_GET(n, l.name, QString())
}
bool ImageCanvas::LayersGetShadow(int i) const { Q4_LAYER_GET(s, l.shadow, false) }
#undef Q4_LAYER_GET

// The macro declares l and may return early, so it fits once in a void function with an index
// named i. The setters change the properties alone; the pixels stay until one of the LayersFix
// methods brings them into line.
#define Q4_LAYER_SET(stmt)       \
  if (!Valid(i)) return;         \
  Layer& l = layers_[size_t(i)]; \
  stmt;                          \
  ViewChanged();

void ImageCanvas::LayersSetPosX(int i, int v) { Q4_LAYER_SET(l.posX = v) }
void ImageCanvas::LayersSetPosY(int i, int v) { Q4_LAYER_SET(l.posY = v) }
// A negative width becomes 0, and a layer without size is skipped by drawing, merging bounds and
// hit tests.
void ImageCanvas::LayersSetWidth(int i, int v) { Q4_LAYER_SET(l.width = std::max(0, v)) }
void ImageCanvas::LayersSetHeight(int i, int v) { Q4_LAYER_SET(l.height = std::max(0, v)) }
void ImageCanvas::LayersSetRotation(int i, double v) { Q4_LAYER_SET(l.rotation = v) }
void ImageCanvas::LayersSetTransparency(int i, int v) {
  Q4_LAYER_SET(l.opacity = std::clamp(v, 0, 255))
}
void ImageCanvas::LayersSetLocked(int i, bool v) { Q4_LAYER_SET(l.locked = v) }
void ImageCanvas::LayersSetSelected(int i, bool v) { Q4_LAYER_SET(l.selected = v) }
void ImageCanvas::LayersSetVisible(int i, bool v) { Q4_LAYER_SET(l.visible = v) }
void ImageCanvas::LayersSetResampleFilter(int i, int f) { Q4_LAYER_SET(l.resampleFilter = f) }
void ImageCanvas::LayersSetName(int i, const QString& n) { Q4_LAYER_SET(l.name = n) }
#undef Q4_LAYER_SET

void ImageCanvas::LayersAddShadow(double radius, int offX, int offY, bool grow,
                                  const QString& color) {
  Layer& l = Cur();
  if (l.image.isNull()) return;
  // Brought to box size first, so that radius and offsets are measured in canvas pixels and not in
  // those of a larger or smaller source picture.
  if (l.image.width() != l.width || l.image.height() != l.height)
    l.image = Resampled(l.image, l.width, l.height, l.resampleFilter);
  int r, g, b;
  ParseRgb(color, r, g, b);
  l.image = WithDropShadow(l.image, radius, offX, offY, grow, QColor(r, g, b));
  // The box follows the picture, which may have grown to hold the shadow; otherwise DrawLayer
  // would squeeze it back into the old box.
  l.width = l.image.width();
  l.height = l.image.height();
  l.shadow = true;
  PictureChanged(l);
}

// Takes view coordinates and searches from the top layer down, so the uppermost of overlapping
// layers wins. The turned outline decides, not the pixels: a transparent spot inside it still
// counts as a hit. The result is -1 when no layer lies there.
int ImageCanvas::LayersAtPos(int x, int y) const {
  const QPointF pt = ViewToCanvas(QPointF(x, y));
  for (int i = int(layers_.size()) - 1; i >= 0; --i) {
    const Layer& l = layers_[size_t(i)];
    if (l.width <= 0 || l.height <= 0) continue;
    if (LayerOutline(l).containsPoint(pt, Qt::OddEvenFill)) return i;
  }
  return -1;
}

}  // namespace q4::imaging
