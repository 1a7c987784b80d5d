#include "platform/imaging/TextObjects.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "platform/imaging/NumberText.h"

namespace q4::imaging {

namespace {

struct KeyDefault {
  const char* key;
  const char* value;
};
constexpr KeyDefault kDefaults[] = {
    {"KIND", "11"},        {"TEXT", ""},
    {"FONTNAME", "Arial"}, {"FONTHEIGHT", "20"},
    {"FONTBOLD", "0"},     {"FONTITALIC", "0"},
    {"FONTANGLE", "0"},    {"PENCOLOR", "0,0,0"},
    {"TEXTALIGN", "0"},    {"LEFT", "0"},
    {"TOP", "0"},          {"WIDTH", "100"},
    {"HEIGHT", "30"},      {"MEMOLINESPACE", "0"},
    {"SOFTSHADOW", "0"},   {"MEMOBORDERSTYLE", "5"},
    {"BRUSHSTYLE", "1"},   {"BRUSHCOLOR", "255,255,255"},
    {"PENSTYLE", "0"},     {"TEXTAUTOSIZE", "0"},
    {"PUTMEMO", "0"},      {"MEMOCHARSBRUSHSTYLE", "1"},
    {"FONTLOCKED", "0"},
};

FontResolver& Resolver() {
  static FontResolver r;
  return r;
}

// Every object's letters are laid out and outlined at this one size, then scaled to the
// object's: the canvas's small sizes and the print's large ones keep the same advances, line
// breaks and baseline, which each size's own metrics round apart (a page's line some print
// pixels narrower on the screen than it prints).
constexpr int kLayoutSize = 2048;

struct Letters {
  QFont font;    // the object's face at kLayoutSize
  double scale;  // object pixels per layout pixel
};

Letters LettersOf(const TextObject& o) {
  Letters l{TextObjectFont(o), 1.0};
  // The size as written: a fraction (the print's scaled size) is kept.
  const double size = std::max(1.0, o.Number(QStringLiteral("FONTHEIGHT")));
  l.font.setPixelSize(kLayoutSize);
  l.scale = size / kLayoutSize;
  return l;
}

QColor ColorOf(const QString& text) {
  int r, g, b;
  ParseRgb(text, r, g, b);
  return QColor(r, g, b);
}

QStringList Paragraphs(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t.split(u'\n');
}

Qt::Alignment AlignOf(const TextObject& o) {
  switch (int(o.Number(QStringLiteral("TEXTALIGN")))) {
    case 1:
      return Qt::AlignRight;
    case 2:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

struct LaidLine {
  QString text;
  double y;  // baseline
  double width;
};

// The memo's lines, wrapped to the box width, with their baselines from the box top, all in
// layout pixels. Laying out stops at the box's bottom: lines below it are never drawn, and a
// long text would otherwise be wrapped to its end at every drawing.
std::vector<LaidLine> LayOutMemo(const TextObject& o, const Letters& letters, double boxWidth,
                                 double boxHeight) {
  std::vector<LaidLine> out;
  const QFont& font = letters.font;
  QFontMetricsF fm(font);
  const double step = fm.lineSpacing() + o.Number(QStringLiteral("MEMOLINESPACE")) / letters.scale;
  double y = fm.ascent();
  const auto nelRiquadro = [&] { return y - fm.ascent() < boxHeight && (step > 0 || out.empty()); };
  // Narrower than any letter a line holds many of: a bound on the characters a line can take.
  const double strettissimo =
      std::max(0.25, std::min({fm.horizontalAdvance(u'i'), fm.horizontalAdvance(u'.'),
                               fm.horizontalAdvance(u' '), fm.horizontalAdvance(u'l')}) /
                         4);
  for (const QString& para : Paragraphs(o.Get(QStringLiteral("TEXT")))) {
    if (!nelRiquadro()) break;
    if (para.isEmpty()) {
      out.push_back({QString(), y, 0});
      y += step;
      continue;
    }
    // Only as much of the paragraph as the rest of the box could show goes to the layout: it
    // shapes all it is given, however few lines are then taken.
    const double righe = std::max(1.0, std::ceil((boxHeight - (y - fm.ascent())) / step) + 1);
    const double perRiga = std::ceil(std::max(1.0, boxWidth) / strettissimo) + 1;
    qsizetype fino = para.size();
    if (double(fino) > righe * perRiga) {
      fino = qsizetype(righe * perRiga);
      if (fino > 0 && para[fino - 1].isHighSurrogate()) --fino;
    }
    QTextLayout layout(para.left(fino), font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    while (nelRiquadro()) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(std::max(1.0, boxWidth));
      const QString piece = layout.text().mid(line.textStart(), line.textLength());
      out.push_back({piece, y, fm.horizontalAdvance(piece.trimmed())});
      y += step;
    }
    layout.endLayout();
  }
  return out;
}

// Each line of the object's letters with the point its baseline starts at, in layout pixels of
// the box's own frame scaled down by letters.scale (the drawing's, and the bounds' of what it
// paints). `objectBox` is in object pixels.
template <typename Line>
void ForEachLine(const TextObject& o, const Letters& letters, const QRectF& objectBox,
                 const Line& line) {
  const Qt::Alignment al = AlignOf(o);
  const QFont& font = letters.font;
  const double s = letters.scale;
  const QRectF box(objectBox.topLeft() / s, objectBox.size() / s);
  if (o.IsMemo()) {
    const double m = kMemoMargin / s;
    const QRectF inner = box.adjusted(m, m, -m, -m);
    for (const LaidLine& l : LayOutMemo(o, letters, inner.width(), inner.height())) {
      const QString t = l.text.trimmed();
      double x = inner.left();
      if (al == Qt::AlignRight) x = inner.right() - l.width;
      if (al == Qt::AlignHCenter) x = inner.left() + (inner.width() - l.width) / 2;
      line(t, QPointF(x, inner.top() + l.y));
    }
  } else {
    QFontMetricsF fm(font);
    const QString t = o.Get(QStringLiteral("TEXT"));
    const double tw = fm.horizontalAdvance(t);
    double x = -box.width() / 2;
    if (al == Qt::AlignRight) x = box.width() / 2 - tw;
    if (al == Qt::AlignHCenter) x = -tw / 2;
    const double base = (fm.ascent() - fm.descent()) / 2;
    line(t, QPointF(x, base));
  }
}

// The outlines of the object's letters, in object pixels of the box's frame.
QPainterPath LetterOutlines(const TextObject& o, const Letters& letters, const QRectF& box) {
  QPainterPath path;
  ForEachLine(o, letters, box,
              [&](const QString& t, QPointF at) { path.addText(at, letters.font, t); });
  return QTransform::fromScale(letters.scale, letters.scale).map(path);
}

// Where the object's box stands and how it is turned: a single line turns about the centre of
// its box, which `local` is then centred on.
QTransform Placing(const TextObject& o, const QRectF& box, QRectF& local) {
  QTransform t;
  local = box;
  if (!o.IsMemo()) {
    t.translate(box.center().x(), box.center().y());
    t.rotate(-o.Number(QStringLiteral("FONTANGLE")));
    local = QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height());
  }
  return t;
}

// The offset of the soft shadow's faintest copy of the letters, down and to the right.
double ShadowStep(const Letters& l) { return std::max(1.0, kLayoutSize * l.scale / 14.0); }

}  // namespace

void SetFontResolver(FontResolver resolver) { Resolver() = std::move(resolver); }

QFont TextObjectFont(const TextObject& o) {
  const QString name = o.Get(QStringLiteral("FONTNAME")).trimmed();
  const bool bold = o.Get(QStringLiteral("FONTBOLD")).trimmed() == u"1";
  const bool italic = o.Get(QStringLiteral("FONTITALIC")).trimmed() == u"1";
  QFont f = Resolver() ? Resolver()(name, bold, italic) : QFont(name);
  f.setPixelSize(std::max(1, int(std::lround(o.Number(QStringLiteral("FONTHEIGHT"))))));
  // The font's own outlines and metrics at every size: fitted to the screen's whole pixels, the
  // letters on the canvas at 100 % would stand up to a pixel taller or shorter, higher or lower
  // than the print draws them many times larger.
  f.setHintingPreference(QFont::PreferNoHinting);
  // The resolver may turn bold or italic on from the font's own name; the object's flags add.
  if (bold) f.setBold(true);
  if (italic) f.setItalic(true);
  if (!Resolver()) {
    f.setBold(bold);
    f.setItalic(italic);
  }
  return f;
}

QString DefaultProperty(const QString& key) {
  for (const KeyDefault& d : kDefaults)
    if (key == QLatin1String(d.key)) return QString::fromLatin1(d.value);
  return QString();
}

QString TextObject::Get(const QString& key) const {
  for (const auto& kv : props)
    if (kv.first == key) return kv.second;
  return DefaultProperty(key);
}

bool TextObject::Has(const QString& key) const {
  for (const auto& kv : props)
    if (kv.first == key) return true;
  return false;
}

void TextObject::Set(const QString& key, const QString& value) {
  for (auto& kv : props)
    if (kv.first == key) {
      kv.second = value;
      return;
    }
  props.emplace_back(key, value);
}

double TextObject::Number(const QString& key) const { return LeadingNumber(Get(key), 0.0); }

bool TextObject::IsMemo() const { return Get(QStringLiteral("KIND")).trimmed() == u"11"; }

QSizeF NaturalTextSize(const TextObject& o) {
  const Letters l = LettersOf(o);
  QFontMetricsF fm(l.font);
  const double step =
      fm.lineSpacing() * l.scale + (o.IsMemo() ? o.Number(QStringLiteral("MEMOLINESPACE")) : 0);
  if (!o.IsMemo())
    return {fm.horizontalAdvance(o.Get(QStringLiteral("TEXT"))) * l.scale + 4,
            fm.height() * l.scale + 4};
  double w = 0;
  const QStringList paras = Paragraphs(o.Get(QStringLiteral("TEXT")));
  for (const QString& s : paras) w = std::max(w, fm.horizontalAdvance(s) * l.scale);
  return {w + 4, step * paras.size() + 4};
}

QRectF TextObject::Box() const {
  const bool autoSize = Get(QStringLiteral("TEXTAUTOSIZE")).trimmed() == u"1";
  double w = Number(QStringLiteral("WIDTH")), h = Number(QStringLiteral("HEIGHT"));
  if (autoSize && (!Has(QStringLiteral("WIDTH")) || !Has(QStringLiteral("HEIGHT")))) {
    const QSizeF n = NaturalTextSize(*this);
    if (!Has(QStringLiteral("WIDTH"))) w = n.width();
    if (!Has(QStringLiteral("HEIGHT"))) h = n.height();
  }
  return {Number(QStringLiteral("LEFT")), Number(QStringLiteral("TOP")), w, h};
}

void DrawTextObject(QPainter& p, const TextObject& o) {
  const QRectF box = o.Box();
  const Letters letters = LettersOf(o);
  const QColor pen = ColorOf(o.Get(QStringLiteral("PENCOLOR")));
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  QRectF local;
  Placing(o, box, local);
  if (!o.IsMemo()) {
    p.translate(box.center());
    p.rotate(-o.Number(QStringLiteral("FONTANGLE")));
  }
  if (o.Get(QStringLiteral("BRUSHSTYLE")).trimmed() == u"0")
    p.fillRect(local, ColorOf(o.Get(QStringLiteral("BRUSHCOLOR"))));
  // The letters filled as outlines at every size: drawn as glyphs, small ones would stand on the
  // screen's whole pixels, a line's baseline up to half a pixel higher or lower than the print
  // puts it.
  const QPainterPath outlines = LetterOutlines(o, letters, local);
  if (o.Get(QStringLiteral("SOFTSHADOW")).trimmed() == u"1") {
    // A soft shadow: the letters drawn faintly around a point down and to the right.
    const double d = ShadowStep(letters);
    QColor sh(0, 0, 0, 40);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        p.fillPath(outlines.translated(d + dx * d / 2, d + dy * d / 2), sh);
  }
  p.fillPath(outlines, pen);
  const int border = int(o.Number(QStringLiteral("MEMOBORDERSTYLE")));
  if (border >= 0 && border <= 4) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    p.setPen(QPen(pen, 1, styles[border]));
    p.setBrush(Qt::NoBrush);
    p.drawRect(local);
  }
  p.restore();
}

QRectF TextObjectPaintBounds(const TextObject& o) {
  const QRectF box = o.Box();
  const Letters letters = LettersOf(o);
  QRectF local;
  const QTransform placing = Placing(o, box, local);
  // The box (its fill and border) and every line's letters as the metrics bound them.
  QRectF ink = local;
  QFontMetricsF fm(letters.font);
  const double s = letters.scale;
  ForEachLine(o, letters, local, [&](const QString& t, QPointF at) {
    const QRectF r = fm.boundingRect(t).translated(at);
    ink |= QRectF(r.topLeft() * s, r.size() * s);
  });
  if (o.Get(QStringLiteral("SOFTSHADOW")).trimmed() == u"1") {
    const double d = ShadowStep(letters);
    ink |= ink.translated(1.5 * d, 1.5 * d).united(ink.translated(0.5 * d, 0.5 * d));
  }
  // Beyond the metrics: the smoothing of the edges, a letter leaning past its advance, the
  // border's pen.
  const double margin = 2 + kLayoutSize * s / 4.0;
  return placing.mapRect(ink.adjusted(-margin, -margin, margin, margin));
}

bool TextObjectContains(const TextObject& o, QPointF pt) {
  const QRectF box = o.Box();
  if (o.IsMemo()) return box.contains(pt);
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.rotate(-o.Number(QStringLiteral("FONTANGLE")));
  const QPointF q = t.inverted().map(pt);
  return QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height()).contains(q);
}

}  // namespace q4::imaging
