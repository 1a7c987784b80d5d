// Drawing methods of the writer: colours and line style, paths and shapes, graphic spaces, tables,
// bar codes and annotations.
#include <algorithm>
#include <cmath>

#include "pdfwriter/clsScrittorePDF.h"

using q4pdf::FormatInt;
using q4pdf::FormatNumber;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Keeps the low eight bits and writes them as two capital hex digits: 128 gives "80", 256 gives
// "00" and -1 gives "FF".
std::string Hex2(long long v) {
  static const char* kHex = "0123456789ABCDEF";
  const unsigned b = static_cast<unsigned>(v & 0xFF);
  return std::string{kHex[b >> 4], kHex[b & 15]};
}

// The leading number of a text, "." as decimal point; 0 when there is none.
double LeadingNumber(std::string_view s) {
  // `scale` stays 0 while whole digits are read and then holds the weight of the next decimal
  // digit. "12.5%" reaches 12, the point sets the scale to 0.1, the 5 adds 0.5, and "%" ends the
  // reading. A second point ends it too.
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  double v = 0, scale = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (scale == 0) {
        v = v * 10 + (c - '0');
      } else {
        v += (c - '0') * scale;
        scale /= 10;
      }
    } else if (c == '.' && scale == 0) {
      scale = 0.1;
    } else {
      break;
    }
  }
  return neg ? -v : v;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ---- colours and line style --------------------------------------------------------------------

std::string clsScrittorePDF::prParseColor(const std::string& t) {
  if (t.empty()) return {};
  if (t[0] == '#') return t;
  if (t[0] == '%') {
    const double p = LeadingNumber(std::string_view(t).substr(1));
    // The percentage is the amount of black: "%0" is white and "%100" is black. For "%50", 127.5
    // is cut to 127, which leaves 128 and so "#808080".
    const long long g = 255 - static_cast<long long>(std::floor(p * 255 / 100));
    const std::string h = Hex2(g);
    return std::string("#").append(h).append(h).append(h);
  }
  static const struct {
    const char* name;
    const char* color;
  } kNames[] = {{"BLACK", "#000000"}, {"GRAY", "#808080"},    {"SILVER", "#C0C0C0"},
                {"WHITE", "#FFFFFF"}, {"FUCHSIA", "#FF00FF"}, {"MAGENTA", "#FF00FF"},
                {"RED", "#FF0000"},   {"YELLOW", "#FFFF00"},  {"GREEN", "#00FF00"},
                {"AQUA", "#00FFFF"},  {"CYAN", "#00FFFF"},    {"BLUE", "#0000FF"}};
  // The capitals serve the comparison alone. The text itself keeps its case, since PDF names are
  // case-sensitive.
  const std::string u = Upper(t);
  for (const auto& n : kNames)
    if (u == n.name) return n.color;
  return t;
}

// The number of values picks the colour model: one is a grey level, three are red, green and blue,
// each 0 to 255, and four are cyan, magenta, yellow and black in percent. Any other count gives
// black.
std::string clsScrittorePDF::ToColor(std::initializer_list<double> values) {
  std::vector<double> v(values);
  auto r = [](double x) { return static_cast<long long>(std::nearbyint(x)); };
  if (v.size() == 1) {
    const std::string h = Hex2(r(v[0]));
    return std::string("#").append(h).append(h).append(h);
  }
  if (v.size() == 3)
    return std::string("#").append(Hex2(r(v[0]))).append(Hex2(r(v[1]))).append(Hex2(r(v[2])));
  if (v.size() == 4) {
    double c[4];
    for (int k = 0; k < 4; ++k) c[k] = std::min<double>(static_cast<double>(r(v[k])), 100);
    // Black first scales the full 255, then each ink takes its share from its complement. For {0,
    // 50, 100, 20}, `keep` is 204, so red is 204, green 102 and blue 0: "#CC6600".
    const double keep = (1 - c[3] / 100) * 255;
    return std::string("#")
        .append(Hex2(r(keep * (1 - c[0] / 100))))
        .append(Hex2(r(keep * (1 - c[1] / 100))))
        .append(Hex2(r(keep * (1 - c[2] / 100))));
  }
  return "#000000";
}

// A negative width, cap or join and a miter limit below 1 mean "leave as it is", so one call can
// change a single property. The dash has no such value: each call sets it, and two zeros make the
// line solid again. Nothing is written or stored when a number doesn't fit.
bool clsScrittorePDF::SetLineStyle(float width, std::int32_t cap, std::int32_t join,
                                   float miterLimit, float dashLength, float gapLength) {
  if (!prFits({ScaleFactor * width, miterLimit, ScaleFactor * dashLength, ScaleFactor * gapLength}))
    return false;
  if (width >= 0) {
    // LineWidth stays in the caller's units, and the scale is applied only on output. Tables rely
    // on this when they inherit the width or put it back.
    LineWidth = width;
    prOp("#s w", {ScaleFactor * width});
  }
  if (cap >= 0) prOp("#i J", {cap});
  if (join >= 0) prOp("#i j", {join});
  if (miterLimit >= 1) prOp("#i M", {miterLimit});
  if (dashLength == 0 && gapLength == 0)
    prOp("[ ] 0 d");
  else
    prOp("[#s #s] 0 d", {ScaleFactor * dashLength, ScaleFactor * gapLength});
  return true;
}

// An empty colour changes nothing. A "#" colour becomes a plain RGB fill, and anything else is
// taken as a pattern name: without `patternColor` the pattern brings its own colours, with it the
// pattern is painted in that colour through the /xxCSxx colour space.
void clsScrittorePDF::SetColorFill(const std::string& color, const std::string& patternColor) {
  if (color.empty()) return;
  FillColor = prParseColor(color);
  if (FillColor[0] == '#') {
    prOp("#c #c #c rg", {q4pdf::HexPair(FillColor, 1), q4pdf::HexPair(FillColor, 3),
                         q4pdf::HexPair(FillColor, 5)});
  } else if (patternColor.empty()) {
    prOp("/Pattern cs /#t scn", {q4pdf::EscapeName(FillColor)});
  } else {
    // The colour under a pattern is written as three components, so it must resolve to the "#"
    // form. A second pattern name can't serve here.
    const std::string pc = prParseColor(patternColor);
    if (pc[0] != '#') return;
    prOp("/xxCSxx cs #c #c #c /#t scn", {q4pdf::HexPair(pc, 1), q4pdf::HexPair(pc, 3),
                                         q4pdf::HexPair(pc, 5), q4pdf::EscapeName(FillColor)});
  }
}

// The stroking twin of SetColorFill. PDF keeps separate colours for lines and areas, with capital
// operators (RG, CS, SCN) for lines, so the two methods must stay in step.
void clsScrittorePDF::SetColorLine(const std::string& color, const std::string& patternColor) {
  if (color.empty()) return;
  LineColor = prParseColor(color);
  if (LineColor[0] == '#') {
    prOp("#c #c #c RG", {q4pdf::HexPair(LineColor, 1), q4pdf::HexPair(LineColor, 3),
                         q4pdf::HexPair(LineColor, 5)});
  } else if (patternColor.empty()) {
    prOp("/Pattern CS /#t SCN", {q4pdf::EscapeName(LineColor)});
  } else {
    const std::string pc = prParseColor(patternColor);
    if (pc[0] != '#') return;
    prOp("/xxCSxx CS #c #c #c /#t SCN", {q4pdf::HexPair(pc, 1), q4pdf::HexPair(pc, 3),
                                         q4pdf::HexPair(pc, 5), q4pdf::EscapeName(LineColor)});
  }
}

// ---- paths and shapes --------------------------------------------------------------------------

void clsScrittorePDF::prPaintPath(std::int32_t o) {
  if ((o & 7) == 7) {
    prOp("b");
  } else if ((o & 5) == 5) {
    prOp("B");
  } else if (o & 4) {
    prOp("f");
  } else {
    if (o & 2) prOp("h");
    if (o & 1) prOp("S");
  }
}

// The current point is stored already scaled, in page units, while the arguments are in the
// caller's units. It changes after the range check, so a refused call leaves both the point and
// the page as they were.
bool clsScrittorePDF::MoveTo(float x, float y) {
  if (!prFits({ScaleFactor * x, ScaleFactor * y})) return false;
  CurrentX = ScaleFactor * x;
  CurrentY = ScaleFactor * y;
  prOp("#s #s m", {CurrentX, CurrentY});
  return true;
}

// Adds a segment to the path in progress, so a MoveTo or another segment must come first. Pass 0
// for every segment but the last, because painting ends the path.
bool clsScrittorePDF::DrawLineTo(float x, float y, std::int32_t options) {
  if (!prFits({ScaleFactor * x, ScaleFactor * y})) return false;
  CurrentX = ScaleFactor * x;
  CurrentY = ScaleFactor * y;
  prOp("#s #s l", {CurrentX, CurrentY});
  prPaintPath(options);
  return true;
}

bool clsScrittorePDF::DrawLine(float x1, float y1, float x2, float y2, std::int32_t options) {
  const float s = ScaleFactor;
  if (!prFits({s * x1, s * y1, s * x2, s * y2})) return false;
  // The remembered point is the start of the line, not its end, although the path in the page
  // stream ends at the second point.
  CurrentX = ScaleFactor * x1;
  CurrentY = ScaleFactor * y1;
  prOp("#s #s m #s #s l", {CurrentX, CurrentY, ScaleFactor * x2, ScaleFactor * y2});
  prPaintPath(options);
  return true;
}

// The corner (x, y) is the remembered point afterwards, whichever way the outline was drawn. A
// radius of 0 or less gives square corners.
bool clsScrittorePDF::DrawRect(float x, float y, float w, float h, std::int32_t options, float r) {
  const float s = ScaleFactor;
  // Every corner is checked, so a rounded rectangle is drawn whole or not at all.
  if (!prFits({s * x, s * y, s * w, s * h, s * (x + w), s * (y + h), s * r})) return false;
  // Drops any path left open, so that the paint operator at the end applies to this rectangle
  // alone.
  prOp("n");
  if (r <= 0) {
    prOp("#s #s #s #s re", {ScaleFactor * x, ScaleFactor * y, ScaleFactor * w, ScaleFactor * h});
  } else {
    // The radius is cut to half the shorter side so that opposite corners can't overlap. With w =
    // 10, h = 4 and r = 3 it becomes 2, and the short ends turn into half circles.
    if (r > w / 2) r = w / 2;
    if (r > h / 2) r = h / 2;
    // Distance of the control points from the ends of each corner curve. About 0.55 of the radius
    // makes a Bézier curve follow a quarter circle closely.
    const float k = 0.55f * r;
    MoveTo(x + r, y);
    DrawLineTo(x + w - r, y, 0);
    DrawCurveA(x + w - r + k, y, x + w, y + r - k, x + w, y + r, 0);
    DrawLineTo(x + w, y + h - r, 0);
    DrawCurveA(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h, 0);
    DrawLineTo(x + r, y + h, 0);
    DrawCurveA(x + r - k, y + h, x, y + h - r + k, x, y + h - r, 0);
    DrawLineTo(x, y + r, 0);
    DrawCurveA(x, y + r - k, x + r - k, y, x + r, y, 0);
  }
  // The segments above moved the current point around the outline, so it is set back to the
  // corner.
  CurrentX = ScaleFactor * x;
  CurrentY = ScaleFactor * y;
  prPaintPath(options);
  return true;
}

// A Bézier curve from the current point to (x3, y3) with both control points given. The two
// methods below save one control point each.
bool clsScrittorePDF::DrawCurveA(float x1, float y1, float x2, float y2, float x3, float y3,
                                 std::int32_t options) {
  const float s = ScaleFactor;
  if (!prFits({s * x1, s * y1, s * x2, s * y2, s * x3, s * y3})) return false;
  prOp("#s #s #s #s #s #s c", {s * x1, s * y1, s * x2, s * y2, s * x3, s * y3});
  CurrentX = s * x3;
  CurrentY = s * y3;
  prPaintPath(options);
  return true;
}

// The "v" operator takes the current point as the first control point, so the curve leaves its
// start without a handle there.
bool clsScrittorePDF::DrawCurveB(float x2, float y2, float x3, float y3, std::int32_t options) {
  const float s = ScaleFactor;
  if (!prFits({s * x2, s * y2, s * x3, s * y3})) return false;
  prOp("#s #s #s #s v", {s * x2, s * y2, s * x3, s * y3});
  CurrentX = s * x3;
  CurrentY = s * y3;
  prPaintPath(options);
  return true;
}

// The "y" operator takes the end point (x3, y3) as the second control point as well.
bool clsScrittorePDF::DrawCurveC(float x1, float y1, float x3, float y3, std::int32_t options) {
  const float s = ScaleFactor;
  if (!prFits({s * x1, s * y1, s * x3, s * y3})) return false;
  prOp("#s #s #s #s y", {s * x1, s * y1, s * x3, s * y3});
  CurrentX = s * x3;
  CurrentY = s * y3;
  prPaintPath(options);
  return true;
}

bool clsScrittorePDF::DrawCircle(float x, float y, float radius, std::int32_t options) {
  return DrawEllipse(x, y, radius, radius, options);
}

// Draws four Bézier quarters, starting and ending at (x + rx, y). Unlike DrawRect it doesn't drop
// an open path first, so an ellipse drawn with option 0 can be joined with further shapes before
// painting. The centre becomes the current point.
bool clsScrittorePDF::DrawEllipse(float x, float y, float rx, float ry, std::int32_t options) {
  const float s = ScaleFactor;
  if (!prFits({s * x, s * y, s * (x + rx), s * (x - rx), s * (y + ry), s * (y - ry)})) return false;
  CurrentX = s * x;
  CurrentY = s * y;
  // The factor is 4/3 * (sqrt(2) - 1), which puts the middle of each quarter curve exactly on the
  // ellipse. It is below 1, so the control points stay inside the extents checked above.
  const float kx = 0.5522847498f * rx, ky = 0.5522847498f * ry;
  prOp("#s #s m", {s * (x + rx), s * y});
  prOp("#s #s #s #s #s #s c",
       {s * (x + rx), s * (y - ky), s * (x + kx), s * (y - ry), s * x, s * (y - ry)});
  prOp("#s #s #s #s #s #s c",
       {s * (x - kx), s * (y - ry), s * (x - rx), s * (y - ky), s * (x - rx), s * y});
  prOp("#s #s #s #s #s #s c",
       {s * (x - rx), s * (y + ky), s * (x - kx), s * (y + ry), s * x, s * (y + ry)});
  prOp("#s #s #s #s #s #s c",
       {s * (x + kx), s * (y + ry), s * (x + rx), s * (y + ky), s * (x + rx), s * y});
  prPaintPath(options);
  return true;
}

// Approximates the arc by straight lines between points `step` degrees apart, from a0 to a1. `q`
// is the ratio of the vertical to the horizontal radius and `rho` turns the whole ellipse about
// its centre. A negative step runs downwards and needs a1 below a0.
bool clsScrittorePDF::DrawArc(float x, float y, float r, float a0, float a1, float q, bool pie,
                              float rho, std::int32_t step, std::int32_t o) {
  // A step of 0 would repeat the first point for ever: such an arc draws nothing.
  if (step == 0) return false;
  // Every point of the arc lies within the radius (times the ratio) of its centre.
  const float reach = std::fabs(r) * std::max(1.0f, std::fabs(q));
  const float s = ScaleFactor;
  // Turning by `rho` adds two products, each no larger than `reach`, hence twice the reach on
  // either side of the centre. With this checked first, the MoveTo and DrawLineTo calls below need
  // no check of their results.
  if (!prFits({s * x, s * y, s * (std::fabs(x) + 2 * reach), s * (std::fabs(y) + 2 * reach), a0, a1,
               rho}))
    return false;
  prOp("n");
  MoveTo(x, y);
  // A filled arc is always drawn as a pie slice, with its sides meeting at the centre.
  if (o & 4) pie = true;
  const double rr = kPi * rho / 180;
  const float by = static_cast<float>(step);
  float a = a0;
  // Bounded like the float steps themselves: once a + by no longer moves a, the loop stops.
  for (int guard = 0; guard < 1000000 && (by > 0 ? a <= a1 : a >= a1); ++guard) {
    const double t = kPi * a / 180;
    const double px = r * std::cos(t), py = r * q * std::sin(t);
    const float X = static_cast<float>(x + px * std::cos(rr) - py * std::sin(rr));
    const float Y = static_cast<float>(y + px * std::sin(rr) + py * std::cos(rr));
    // A plain arc starts at its first point, so this move replaces the one to the centre. A pie
    // keeps the centre as its start and gets its first side from the line that follows.
    if (!pie && a == a0) MoveTo(X, Y);
    DrawLineTo(X, Y, 0);
    const float next = a + by;
    if (next == a) break;
    a = next;
  }
  if (pie) DrawLineTo(x, y, 0);
  CurrentX = ScaleFactor * x;
  CurrentY = ScaleFactor * y;
  prPaintPath(o);
  return true;
}

// ---- graphic spaces ----------------------------------------------------------------------------

bool clsScrittorePDF::BeginGraphicSpace(float ox, float oy, float sx, float sy, float rotation) {
  if (!prFits({ScaleFactor * ox, ScaleFactor * oy, sx, sy, rotation})) return false;
  CurrentX = ScaleFactor * ox;
  CurrentY = ScaleFactor * oy;
  prOp("q");
  // A matrix that would change nothing is left out. The "q" is written regardless, so the closing
  // "Q" has its partner.
  if (!(ox == 0 && oy == 0 && sx == 1 && sy == 1))
    prOp("#s 0 0 #s #s #s cm", {sx, sy, CurrentX, CurrentY});
  if (rotation != 0) MakeAxisRotation(rotation);
  return true;
}

// "Q" restores the graphics state in the page stream. The fields FillColor, LineColor, LineWidth
// and the current point aren't touched, so code that changes them inside a space has to put them
// back itself, as prCell does.
void clsScrittorePDF::EndGraphicSpace() { prOp("Q"); }

// The axis methods multiply into the matrix in force and save nothing. Their effect adds up and
// lasts until the enclosing graphic space ends.
bool clsScrittorePDF::MakeAxisTranslation(float x, float y) {
  if (!prFits({ScaleFactor * x, ScaleFactor * y})) return false;
  CurrentX = ScaleFactor * x;
  CurrentY = ScaleFactor * y;
  prOp("1 0 0 1 #s #s cm", {CurrentX, CurrentY});
  return true;
}

bool clsScrittorePDF::MakeAxisScaling(float sx, float sy) {
  if (!prFits({sx, sy})) return false;
  prOp("#s 0 0 #s 0 0 cm", {sx, sy});
  return true;
}

bool clsScrittorePDF::MakeAxisRotation(float angle) {
  if (!prFits({angle})) return false;
  // An angle that rounds to a full turn, such as 0, 360 or 0.4, writes no matrix and still counts
  // as success.
  if (std::fmod(std::nearbyint(angle), 360.0f) == 0) return true;
  const float s = static_cast<float>(std::sin(kPi * angle / 180));
  const float c = static_cast<float>(std::cos(kPi * angle / 180));
  prOp("#s #s #s #s 0 0 cm", {c, s, -s, c});
  return true;
}

bool clsScrittorePDF::MakeAxisSkewing(float ax, float ay) {
  // An odd multiple of 90 degrees has no finite tangent: no skew is written for it.
  auto vertical = [](float a) { return std::fmod(std::fabs(a), 180.0f) == 90.0f; };
  if (!prFits({ax, ay}) || vertical(ax) || vertical(ay)) return false;
  const float tx = static_cast<float>(std::tan(kPi * ax / 180));
  const float ty = static_cast<float>(std::tan(kPi * ay / 180));
  // Close to 90 degrees the tangent leaves any range a reader takes.
  if (!prFits({tx, ty})) return false;
  // `ax` tilts the x axis and `ay` the y axis: a point (x, y) goes to (x + ty * y, y + tx * x). An
  // `ax` of 45 degrees therefore raises y by the full x.
  prOp("1 #s #s 1 0 0 cm", {tx, ty});
  return true;
}

// ---- tables ------------------------------------------------------------------------------------

bool clsScrittorePDF::BeginTable(float x, float y, const std::string& backColor, float borderWidth,
                                 const std::string& borderColor) {
  if (!prFits({ScaleFactor * x, ScaleFactor * y, ScaleFactor * borderWidth})) return false;
  TableBackColor = prParseColor(backColor.empty() ? FillColor : backColor);
  TableBorderWidth = borderWidth == -1 ? LineWidth : borderWidth;
  TableBorderColor = prParseColor(borderColor.empty() ? LineColor : borderColor);
  TableX = x;
  TableY = y;
  // Three cursors start at the table's corner: Row and Column mark where the next outer element
  // begins, and Cell marks the next cell inside it.
  RowX = ColumnX = CellX = x;
  RowY = ColumnY = CellY = y;
  CurrentX = ScaleFactor * x;
  CurrentY = ScaleFactor * y;
  InRow = InColumn = false;
  // Paired with the "Q" in EndTable, so every cell must be closed before the table is.
  prOp("q");
  prOp("#s w", {ScaleFactor * TableBorderWidth});
  return true;
}

// Draws a cell's background and border and leaves its graphic space open, so the content that
// follows counts from the cell's corner. The EndRow or EndColumn of the inner element closes it.
void clsScrittorePDF::prCell(float cx, float cy, float w, float h, const std::string& c, float b,
                             const std::string& k) {
  BeginGraphicSpace(cx, cy, 1, 1, 0);
  if (!c.empty()) {
    const std::string kept = FillColor;
    SetColorFill(c, "");
    // The border is centred on the cell's edge, so half its width lies inside. The fill starts
    // there: a 50 by 20 cell with a border of 2 is filled from (1, 1) with 48 by 18.
    DrawRect(b / 2, b / 2, w - b, h - b, 4, 0);
    // The caller's colours and width are put back inside the open space, so the cell's content is
    // drawn with them and not with those of the cell.
    SetColorFill(kept, "");
  }
  if (b != 0) {
    const float keptWidth = LineWidth;
    SetLineStyle(b, -1, -1, 0, 0, 0);
    const std::string keptColor = LineColor;
    SetColorLine(k, "");
    DrawRect(0, 0, w, h, 1, 0);
    SetColorLine(keptColor, "");
    SetLineStyle(keptWidth, -1, -1, 0, 0, 0);
  }
  // Inside the new space the cell's corner is the origin, so the current point must be zero there.
  CurrentX = 0;
  CurrentY = 0;
}

// Outside a column this opens an outer row: it notes the height and puts the cell cursor at the
// row's start. Inside a column it draws a cell of ColumnWidth by `height` and moves the cell
// cursor down by `height`.
bool clsScrittorePDF::BeginRow(float height, const std::string& backColor, float borderWidth,
                               const std::string& borderColor) {
  const float s = ScaleFactor;
  if (!prFits({s * height, s * borderWidth, s * (RowY + height), s * (CellY + height)}))
    return false;
  RowBackColor = backColor.empty() ? TableBackColor : backColor;
  RowBorderWidth = borderWidth == -1 ? TableBorderWidth : borderWidth;
  RowBorderColor = borderColor.empty() ? TableBorderColor : borderColor;
  RowHeight = height;
  if (!InColumn) {
    CurrentX = ScaleFactor * RowX;
    CurrentY = ScaleFactor * RowY;
    CellX = RowX;
    CellY = RowY;
    InRow = true;
    return true;
  }
  prCell(CellX, CellY, ColumnWidth, height, RowBackColor, RowBorderWidth, RowBorderColor);
  CellY += height;
  return true;
}

// An inner row just closes its cell, as BeginRow has already moved the cursor. An outer row moves
// RowY down by its height and takes ColumnY along, so a column begun next starts below it.
void clsScrittorePDF::EndRow() {
  if (InColumn) {
    EndGraphicSpace();
  } else {
    RowY += RowHeight;
    ColumnY = RowY;
  }
  InRow = false;
}

// The mirror of BeginRow. With rows of height 20 and columns of 50 and 30, the cells land at x and
// x + 50, each 20 high, and EndRow then moves the next row to y + 20.
bool clsScrittorePDF::BeginColumn(float width, const std::string& backColor, float borderWidth,
                                  const std::string& borderColor) {
  const float s = ScaleFactor;
  if (!prFits({s * width, s * borderWidth, s * (ColumnX + width), s * (CellX + width)}))
    return false;
  ColumnBackColor = backColor.empty() ? TableBackColor : backColor;
  ColumnBorderWidth = borderWidth == -1 ? TableBorderWidth : borderWidth;
  ColumnBorderColor = borderColor.empty() ? TableBorderColor : borderColor;
  ColumnWidth = width;
  if (!InRow) {
    CurrentX = ScaleFactor * ColumnX;
    CurrentY = ScaleFactor * ColumnY;
    CellX = ColumnX;
    CellY = ColumnY;
    InColumn = true;
    return true;
  }
  prCell(CellX, CellY, width, RowHeight, ColumnBackColor, ColumnBorderWidth, ColumnBorderColor);
  CellX += width;
  return true;
}

void clsScrittorePDF::EndColumn() {
  if (InRow) {
    EndGraphicSpace();
  } else {
    // The next outer column starts to the right of this one, and so does a row begun after it.
    ColumnX += ColumnWidth;
    RowX = ColumnX;
  }
  InColumn = false;
}

void clsScrittorePDF::EndTable() {
  prOp("Q");
  CurrentX = ScaleFactor * TableX;
  CurrentY = ScaleFactor * TableY;
}

// ---- bar codes ---------------------------------------------------------------------------------

namespace {

// Patterns of seven modules indexed by digit, where "1" is a bar. Digits in the left half use this
// table for parity "A" and kEanG for "B". The right half has no table of its own, because its
// patterns are those of kEanG read backwards.
const char* const kEanL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kEanG[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                               "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kEanParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// The position of a character is both its row in kCode39 and its value in the check sum. "*", at
// position 43, marks start and stop and has no value.
const char* const kCode39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// Nine elements for each character, bars ("b") alternating with spaces ("w"), with a capital for a
// wide one. Order must match kCode39Set.
const char* const kCode39[44] = {
    "bwbWBwBwb", "BwbWbwbwB", "bwBWbwbwB", "BwBWbwbwb", "bwbWBwbwB", "BwbWBwbwb", "bwBWBwbwb",
    "bwbWbwBwB", "BwbWbwBwb", "bwBWbwBwb", "BwbwbWbwB", "bwBwbWbwB", "BwBwbWbwb", "bwbwBWbwB",
    "BwbwBWbwb", "bwBwBWbwb", "bwbwbWBwB", "BwbwbWBwb", "bwBwbWBwb", "bwbwBWBwb", "BwbwbwbWB",
    "bwBwbwbWB", "BwBwbwbWb", "bwbwBwbWB", "BwbwBwbWb", "bwBwBwbWb", "bwbwbwBWB", "BwbwbwBWb",
    "bwBwbwBWb", "bwbwBwBWb", "BWbwbwbwB", "bWBwbwbwB", "BWBwbwbwb", "bWbwBwbwB", "BWbwBwbwb",
    "bWBwBwbwb", "bWbwbwBwB", "BWbwbwBwb", "bWBwbwBwb", "bWbWbWbwb", "bWbWbwbWb", "bWbwbWbWb",
    "bwbWbWbWb", "bWbwBwBwb"};

// The full-ASCII form of a character outside the Code 39 set; empty for codes above 127.
std::string FullAscii(unsigned char c) {
  if (std::string_view(kCode39Set).find(static_cast<char>(c)) != std::string_view::npos && c != 0)
    return std::string(1, static_cast<char>(c));
  // Characters outside the set become two symbols, a shift sign and a letter: "a" gives "+A", code
  // 13 gives "$M" and code 27 gives "%A".
  if (c >= 'a' && c <= 'z') return std::string{'+', static_cast<char>(c - 32)};
  if (c == 0) return "%U";
  if (c >= 1 && c <= 26) return std::string{'$', static_cast<char>('A' + c - 1)};
  if (c >= 27 && c <= 31) return std::string{'%', static_cast<char>('A' + c - 27)};
  switch (c) {
    case '!':
      return "/A";
    case '"':
      return "/B";
    case '#':
      return "/C";
    case '&':
      return "/F";
    case '\'':
      return "/G";
    case '(':
      return "/H";
    case ')':
      return "/I";
    case ',':
      return "/L";
    case ':':
      return "/Z";
    case ';':
      return "%F";
    case '<':
      return "%G";
    case '=':
      return "%H";
    case '>':
      return "%I";
    case '?':
      return "%J";
    case '@':
      return "%V";
    case '[':
      return "%K";
    case '\\':
      return "%L";
    case ']':
      return "%M";
    case '^':
      return "%N";
    case '_':
      return "%O";
    case '`':
      return "%W";
    case '{':
      return "%P";
    case '|':
      return "%Q";
    case '}':
      return "%R";
    case '~':
      return "%S";
    case 127:
      return "%T";
    default:
      return {};
  }
}

}  // namespace

// Draws an EAN-13 code from the first 12 characters and returns its full width with the quiet
// zones, or 0 when it doesn't fit. The 13th digit is computed, so one supplied by the caller is
// ignored.
float clsScrittorePDF::DrawEAN13(const std::string& code, float x, float y, bool showText,
                                 float zoom, float height) {
  const float z = std::clamp(zoom, 0.8f, 2.0f);
  const float s = ScaleFactor;
  // The width of one module: 0.013 inch at zoom 1, as 72 points to the inch, divided by the scale
  // to give the caller's units.
  const float m = 0.013f * 72 * z / s;
  const float t = showText ? 0.065f * 72 * z / s : 0;
  // A given height includes the strip of height `t` by which the guard bars reach down beside the
  // text, so it is taken off here. If nothing is left, the bars become one module high.
  float h = height == 0 ? 0.9f * 72 * z / s : height - t;
  if (h <= 0) h = m;
  // The whole code, bars and text, is checked before its first bar.
  if (!prFits({s * x, s * (x + 113 * m), s * y, s * (y + h + 2 * t)})) return 0;
  // The code is 113 modules wide: 11 of quiet zone, 95 of bars and 7 of quiet zone.
  const float start = x + 11 * m;
  auto digit = [&](std::size_t i) {  // i from 1
    // Missing positions and characters that aren't digits count as 0, so a short code is filled up
    // with zeros on the right.
    if (i > code.size()) return 0;
    const char c = code[i - 1];
    return c >= '0' && c <= '9' ? c - '0' : 0;
  };
  int sum = 0;
  // Odd positions weigh 1 and even ones 3. For "123456789012" the sum is 26 + 3 * 22 = 92, so the
  // check digit is 8. The second "% 10" below turns a 10 into 0.
  for (std::size_t i = 1; i <= 12; ++i) sum += digit(i) * (i % 2 == 0 ? 3 : 1);
  const int check = (10 - sum % 10) % 10;
  if (showText) {
    const std::string keptName = FontName;
    const float keptSize = FontSize;
    const std::int32_t keptStyle = FontStyle, keptIndex = FontIndex;
    const std::string keptRes = FontResName;
    SetFont("CourierNew", 0.14f * 72 * z, 0);
    const float base = y + h + 1.6f * t;
    DrawText(x + 3 * m, base, code.substr(0, 1), 1, 0);
    // 24 and 71 are the middles of the two halves, counted in modules from the first bar. The
    // first digit stands alone in the left quiet zone.
    DrawText(start + 24 * m, base, code.size() > 1 ? code.substr(1, 6) : "", 4, 0);
    DrawText(start + 71 * m, base, (code.size() > 7 ? code.substr(7, 5) : "") + FormatInt(check), 4,
             0);
    if (keptIndex == 0) {
      // No font was chosen before: the caller's state comes back as it was.
      FontName = keptName;
      FontSize = keptSize;
      FontStyle = keptStyle;
      FontIndex = 0;
      FontResName = keptRes;
      FontUnderline = FontOverline = FontStrikeout = false;
    } else {
      SetFont(keptName, keptSize, keptStyle);
    }
  }
  // The guard pairs at the start, middle and end, longer than the digit bars by `t`.
  for (int g : {0, 2, 46, 48, 92, 94}) DrawRect(start + g * m, y, m, h + t, 4, 0);
  // The first digit has no bars of its own. It is carried by the mix of tables used for the next
  // six: a 1 selects "AABABB".
  const char* parity = kEanParity[digit(1)];
  for (int i = 1; i <= 6; ++i) {
    const int d = digit(static_cast<std::size_t>(i) + 1);
    const char* pat = parity[i - 1] == 'A' ? kEanL[d] : kEanG[d];
    for (int j = 1; j <= 7; ++j)
      if (pat[j - 1] == '1') DrawRect(start + (7 * i + j - 5) * m, y, m, h, 4, 0);
  }
  for (int i = 1; i <= 6; ++i) {
    const int d = i < 6 ? digit(static_cast<std::size_t>(i) + 7) : check;
    const char* g = kEanG[d];
    for (int j = 1; j <= 7; ++j)
      if (g[7 - j] == '1') DrawRect(start + (7 * i + j + 42) * m, y, m, h, 4, 0);
  }
  return 113 * m;
}

// Draws a Code 39 symbol of any length, using two symbols for characters outside the basic set,
// and returns the width with its quiet zones, or 0 when it doesn't fit.
float clsScrittorePDF::DrawCODE39(const std::string& code, float x, float y, bool showText,
                                  bool addCheck, float zoom, float height) {
  const float z = std::clamp(zoom, 0.8f, 2.0f);
  const float s = ScaleFactor;
  const float n = 0.01f * 72 * z / s;
  const float t = showText ? 0.065f * 72 * z / s : 0;
  float h = height == 0 ? 0.2f * 72 * z / s : height - t;
  if (h <= 0) h = n;
  // Each character is at most 16 narrow bars wide, plus the start, stop and check characters.
  const float widest = x + (16 * 4 * static_cast<float>(code.size()) + 80) * n;
  if (!prFits({s * x, s * widest, s * y, s * (y + h + 2 * t)})) return 0;
  float pen = x + 10 * n;
  int sum = 0;
  // Draws one symbol and moves the pen past it. Six narrow and three wide elements of triple width
  // plus the gap make 16 narrow widths. The check sum grows here, after expansion, so "a" adds the
  // values of "+" and "A".
  auto draw = [&](char c) {
    const std::size_t v = std::string_view(kCode39Set).find(c);
    if (v == std::string_view::npos) return;
    if (v != 43) sum += static_cast<int>(v);
    for (const char* p = kCode39[v]; *p; ++p) {
      const float w = (*p == 'B' || *p == 'W') ? 3 * n : n;
      if (*p == 'b' || *p == 'B') DrawRect(pen, y, w, h, 4, 0);
      pen += w;
    }
    pen += n;
  };
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (i == 0) draw('*');
    for (char c : FullAscii(static_cast<unsigned char>(code[i]))) draw(c);
  }
  if (!code.empty()) {  // an empty code has no start character, so no stop character either
    // The index is worked out before the call, so the check symbol's own value isn't in it. "AB1"
    // sums to 10 + 11 + 1 = 22, which is "M".
    if (addCheck) draw(kCode39Set[sum % 43]);
    draw('*');
  }
  // The pen already stands one narrow width past the stop symbol, so 9 more complete a quiet zone
  // of 10, like the one on the left. "A" without a check symbol is 10 + 3 * 16 + 9 = 67 narrow
  // widths.
  const float right = pen + 9 * n;
  if (showText) {
    const std::string keptName = FontName;
    const float keptSize = FontSize;
    const std::int32_t keptStyle = FontStyle, keptIndex = FontIndex;
    const std::string keptRes = FontResName;
    SetFont("CourierNew", 0.14f * 72 * z, 0);
    DrawText(x + (right - x) / 2, y + h + 1.6f * t, code, 4, 0);
    if (keptIndex == 0) {
      FontName = keptName;
      FontSize = keptSize;
      FontStyle = keptStyle;
      FontIndex = 0;
      FontResName = keptRes;
      FontUnderline = FontOverline = FontStrikeout = false;
    } else {
      SetFont(keptName, keptSize, keptStyle);
    }
  }
  return right - x;
}

// ---- annotations -------------------------------------------------------------------------------

void clsScrittorePDF::prAnchor(float X, float Y, float& x, float& y) const {
  x = X == 0 ? CurrentX : ScaleFactor * X;
  // The current point is held from the top of the page; PDF default space counts from the bottom.
  y = Y == 0 ? PageHeight - CurrentY : PageHeight - ScaleFactor * Y;
}

// Writes the colour as three numbers from 0 to 1: "#FF8000" becomes "/C [ 1 0.502 0 ]". It reads
// digit pairs after the first character, so the colour should resolve to the "#" form.
std::string clsScrittorePDF::prColorEntry(const std::string& color) const {
  const std::string c = prParseColor(color);
  std::string s = "/C [ ";
  for (int k = 0; k < 3; ++k) {
    const float v =
        static_cast<float>(q4pdf::HexPair(c, 1 + 2 * static_cast<std::size_t>(k))) / 255.0f;
    s += FormatNumber(v) + (k < 2 ? " " : "");
  }
  return s + " ]";
}

namespace {
// Takes two opposite corners in PDF page units, not a width and height.
std::string Rect(float x, float y, float r, float b) {
  return "/Rect [" + FormatNumber(x) + " " + FormatNumber(y) + " " + FormatNumber(r) + " " +
         FormatNumber(b) + "]";
}
}  // namespace

bool clsScrittorePDF::AddNoteIcon(const std::string& Text, std::int32_t Icon, float X, float Y,
                                  bool Opened, const std::string& IconColor,
                                  const std::string& NoteAuthor, std::int32_t Flag) {
  if (Stream_ != Stream::Page) return false;  // an annotation belongs to the page being written
  float x, y;
  prAnchor(X, Y, x, y);
  if (!prFits({x, y})) return false;
  // The rectangle has no extent because an icon needs just a place.
  std::string t = "<< /Type /Annot\r/Subtype /Text\r" + Rect(x, y, x, y) + "\r/Contents " +
                  q4pdf::PdfTextString(Text) + "\r/F " + FormatInt(Flag);
  if (!NoteAuthor.empty()) t += "\r/T " + q4pdf::PdfTextString(NoteAuthor);
  if (!IconColor.empty()) {
    t += '\r';
    t += prColorEntry(IconColor);
  }
  static const char* const kIcons[] = {" /Name /Note",  " /Name /Comment",   " /Name /Key",
                                       " /Name /Help",  " /Name /Paragraph", " /Name /NewParagraph",
                                       " /Name /Insert"};
  // An index outside the table writes no /Name, which leaves the choice to the PDF default.
  if (Icon >= 0 && Icon <= 6) t += std::string("\r") + kIcons[Icon];
  t += std::string("\r /Open ") + (Opened ? "true" : "false") + " >>";
  ++AnnotCount;
  // The finished dictionary waits in PageAnnots, apart from the page's drawing operators.
  PageAnnots.push_back(t);
  return true;
}

bool clsScrittorePDF::AddNoteBox(const std::string& Text, float X, float Y, float Width,
                                 float Height, std::int32_t TextAlign, const std::string& BackColor,
                                 const std::string& ForeColor, std::int32_t Border,
                                 std::int32_t BorderWidth, float DashOn, float DashOff,
                                 const std::string& NoteAuthor, std::int32_t Flag) {
  if (Stream_ != Stream::Page) return false;
  float x, y;
  prAnchor(X, Y, x, y);
  // The anchor is the top left corner and y now counts upwards, so the lower edge is found by
  // subtracting the height.
  if (!prFits({x, y, x + ScaleFactor * Width, y - ScaleFactor * Height, DashOn, DashOff}))
    return false;
  // The box's default appearance names a font, which the document's form resources hold.
  prEnsureFont();
  HasFreeText_ = true;
  // The box's text is ordinary text: a symbol font would show it as symbols, or a reader would
  // find no glyph for it, so such a current font gives way to regular Arial here.
  std::string daFont = FontResName;
  if (prIsSymbolFont(Fonts[static_cast<std::size_t>(FontIndex - 1)])) {
    // Counts from 1 like FontIndex, so 0 can mean "not found". A newly loaded Arial is the last
    // entry, hence Fonts.size().
    std::size_t arial = 0;
    for (std::size_t i = 0; i < Fonts.size() && arial == 0; ++i)
      if (Fonts[i].Key == "ARIAL") arial = i + 1;
    if (arial == 0) {
      prLoadArialMetrics(0);
      arial = Fonts.size();
    }
    daFont = "_FNT_" + FormatInt(static_cast<std::int64_t>(arial));
  }
  std::string t =
      "<< /Type /Annot\r/Subtype /FreeText\r" +
      Rect(x, y, x + ScaleFactor * Width, y - ScaleFactor * Height) + "\r/Contents " +
      q4pdf::PdfTextString(Text) + "\r/F " + FormatInt(Flag) + "\r/T " +
      q4pdf::PdfTextString(NoteAuthor.empty() ? std::string(kAuthorCredit) : NoteAuthor);
  // The writer's alignment codes differ from PDF's: 2 is right (/Q 2), 4 is centred (/Q 1), and
  // other values stay with the default, left.
  if (TextAlign == 2) t += "\r/Q 2";
  if (TextAlign == 4) t += "\r/Q 1";
  std::string colour;
  if (!ForeColor.empty()) {
    const std::string c = prParseColor(ForeColor);
    for (int k = 0; k < 3; ++k)
      colour +=
          FormatNumber(static_cast<float>(q4pdf::HexPair(c, 1 + 2 * static_cast<std::size_t>(k))) /
                       255.0f) +
          " ";
    colour += "rg ";
  }
  // The appearance string sets colour and then font, for example "(1 0 0 rg /_FNT_1 12 Tf)".
  // Without a ForeColor it holds the font alone.
  t += "\r/DA (" + colour + "/" + daFont + " " + FormatNumber(FontSize) + " Tf) ";
  if (!BackColor.empty()) {
    t += '\r';
    t += prColorEntry(BackColor);
  }
  t += "\r/BS << /Type /Border /W " + FormatInt(BorderWidth);
  // The dash lengths matter for style 1 alone. An unknown style writes no /S, and the PDF default,
  // a solid border, applies.
  switch (Border) {
    case 0:
      t += "/S /S";
      break;
    case 1:
      t += "/S /D/D [ " + FormatNumber(DashOn) + " " + FormatNumber(DashOff) + "]";
      break;
    case 2:
      t += "/S /B";
      break;
    case 3:
      t += "/S /I";
      break;
    case 4:
      t += "/S /U";
      break;
    default:
      break;
  }
  t += ">>\r>>";
  ++AnnotCount;
  PageAnnots.push_back(t);
  return true;
}

bool clsScrittorePDF::AddNoteStamp(const std::string& Text, std::int32_t TypeOfStamp, float X,
                                   float Y, float Width, float Height,
                                   const std::string& TitleBarColor, const std::string& NoteAuthor,
                                   std::int32_t Flag) {
  if (Stream_ != Stream::Page) return false;
  float x, y;
  prAnchor(X, Y, x, y);
  if (!prFits({x, y, x + ScaleFactor * Width, y - ScaleFactor * Height})) return false;
  std::string t = "<< /Type /Annot\r/Subtype /Stamp\r" +
                  Rect(x, y, x + ScaleFactor * Width, y - ScaleFactor * Height) + "\r/Contents " +
                  q4pdf::PdfTextString(Text) + "\r/F " + FormatInt(Flag);
  if (!NoteAuthor.empty()) t += "\r/T " + q4pdf::PdfTextString(NoteAuthor);
  if (!TitleBarColor.empty()) {
    t += '\r';
    t += prColorEntry(TitleBarColor);
  }
  static const char* const kStamps[] = {" /Name /Approved",     " /Name /AsIs",
                                        " /Name /Confidential", " /Name /Departmental",
                                        " /Name /Draft",        " /Name /Experimental",
                                        " /Name /Expired",      " /Name /Final",
                                        " /Name /ForComment",   " /Name /ForPublicRelease",
                                        " /Name /NotApproved",  " /Name /NotForPublicRelease",
                                        " /Name /Sold",         " /Name /TopSecret"};
  // An index from 0 to 13 selects a standard stamp name. Any other leaves /Name out, so the reader
  // falls back to the default.
  if (TypeOfStamp >= 0 && TypeOfStamp <= 13) t += std::string("\r") + kStamps[TypeOfStamp];
  t += ">>";
  ++AnnotCount;
  PageAnnots.push_back(t);
  return true;
}

bool clsScrittorePDF::AddWebLink(const std::string& URL, float X, float Y, float Width,
                                 float Height, std::int32_t BorderWidth, std::int32_t OnMouseDown) {
  if (Stream_ != Stream::Page) return false;
  float x, y;
  prAnchor(X, Y, x, y);
  if (!prFits({x, y, x + ScaleFactor * Width, y - ScaleFactor * Height})) return false;
  std::string t = "<< /Type /Annot\r/Subtype /Link\r" +
                  Rect(x, y, x + ScaleFactor * Width, y - ScaleFactor * Height) +
                  "\r/A << /S /URI /URI (" + prEscapeString(URL) + ") >>\r/Border [ 0 0 " +
                  FormatInt(BorderWidth) + "]";
  static const char* const kHighlight[] = {" /H /N", " /H /I", " /H /O", " /H /P"};
  // The codes 0 to 3 select how the link looks while pressed: none, inverted, outlined or pushed.
  // Other values leave the entry out.
  if (OnMouseDown >= 0 && OnMouseDown <= 3) t += std::string("\r") + kHighlight[OnMouseDown];
  t += ">>";
  ++AnnotCount;
  PageAnnots.push_back(t);
  return true;
}
