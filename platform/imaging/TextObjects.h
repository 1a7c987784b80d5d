#pragma once
// Text objects of the canvas: properties by key, all as text, and their drawing.
//
// Keys drawn: "TEXT"; "KIND" ("11" a multi-line box, any other value a single line that turns
// by "FONTANGLE", degrees anticlockwise, about the centre of its box); "FONTNAME", "FONTHEIGHT"
// (pixel size of the letters, a fraction drawn as written), "FONTBOLD", "FONTITALIC" ("1" on);
// "PENCOLOR" "r,g,b" (the text); "TEXTALIGN" 0 left, 1 right, 2 centre; "LEFT", "TOP", "WIDTH",
// "HEIGHT" (the box in canvas pixels); "MEMOLINESPACE" (pixels added between lines); "SOFTSHADOW"
// "1" (a soft grey shadow under the letters); "MEMOBORDERSTYLE" 0..4 a border in the pen colour
// (solid, dash, dot, dash-dot, dash-dot-dot), 5 none; "BRUSHSTYLE" 0 fills the box with
// "BRUSHCOLOR", 1 leaves it clear; "TEXTAUTOSIZE" "1": a box whose "WIDTH" or "HEIGHT" was never
// set takes the size of its text. Every other key is kept and handed back as it was written.

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace q4::imaging {

// The letters of a multi-line box keep this many canvas pixels off its border, at any size.
inline constexpr double kMemoMargin = 2.0;

struct TextObject {
  // The keys in the order they were first written; values as written.
  std::vector<std::pair<QString, QString>> props;
  bool selected = false;

  // The value written for the key, or the control's default for it ("" for unknown keys).
  QString Get(const QString& key) const;
  bool Has(const QString& key) const;
  void Set(const QString& key, const QString& value);

  double Number(const QString& key) const;
  bool IsMemo() const;  // "KIND" "11"
  // The box in canvas pixels (after the automatic size).
  QRectF Box() const;
};

// The value of a key that was never written.
QString DefaultProperty(const QString& key);

// How a text object's font name becomes the face that draws it (the canvas, thumbnails and
// print all draw through DrawTextObject): set once at start-up by the application, which knows
// which fonts stand in for the missing ones. Empty: the name is taken as the family. The size
// is set by the caller.
using FontResolver = std::function<QFont(const QString& name, bool bold, bool italic)>;
void SetFontResolver(FontResolver resolver);
// The face, bold and italic the object is drawn with, at its size to the nearest whole pixel.
QFont TextObjectFont(const TextObject& o);

// The size the text takes on one line (single-line kind) or as its own lines (memo).
QSizeF NaturalTextSize(const TextObject& o);

// Draws the object with the painter's current transform (canvas pixels).
void DrawTextObject(QPainter& p, const TextObject& o);

// A rectangle, in canvas pixels, that holds every pixel DrawTextObject may paint with no
// transform of its own.
QRectF TextObjectPaintBounds(const TextObject& o);

// True when the canvas point lies in the object's box (turned with it for a single line).
bool TextObjectContains(const TextObject& o, QPointF pt);

}  // namespace q4::imaging
