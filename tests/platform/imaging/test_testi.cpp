// A text object's letters have the same shape at every size: on the canvas at 100 % and ten or
// five times larger, as the print draws them, the ink they leave is centred on the same place and
// spread as far, scaled. Letters fitted to the screen's whole pixels at the canvas's size would
// show up to a pixel taller, shorter or moved against the print: on the cover, whose canvas
// pixel is eleven print pixels, a few per cent of a title's height.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/imaging/ImageCanvasWidget.h"
#include "tests/support/Inchiostro.h"

namespace q4::imaging {
namespace {

// Where the ink lies: its weighted centre and its spread about it, along x and y, in canvas pixels
// of a picture `unit` times the canvas's.
struct Ink {
  double cx = 0, cy = 0, sx = 0, sy = 0;
};
Ink Measure(const QImage& im, double unit) {
  double m = 0, mx = 0, my = 0, mxx = 0, myy = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const double d = 255 - qGray(im.pixel(x, y));
      if (d <= 0) continue;
      const double X = (x + 0.5) / unit, Y = (y + 0.5) / unit;
      m += d, mx += d * X, my += d * Y, mxx += d * X * X, myy += d * Y * Y;
    }
  Ink r;
  if (m <= 0) return r;
  r.cx = mx / m, r.cy = my / m;
  r.sx = std::sqrt(std::max(0.0, mxx / m - r.cx * r.cx));
  r.sy = std::sqrt(std::max(0.0, myy / m - r.cy * r.cy));
  return r;
}

struct Case {
  const char* name;
  const char* kind;
  const char* text;
  bool bold;
  int height, x, y, w, h;
};

// The object on a white canvas, its font and box `k` times those of the case.
void Put(ImageCanvas& c, const Case& t, int k) {
  QImage white(400 * k, 160 * k, QImage::Format_RGB32);
  white.fill(Qt::white);
  c.SetCurrentImage(white);
  const int i = c.AddObject();
  const auto set = [&](const char* key, const QString& v) {
    c.SetObjectProperty(i, QString::fromLatin1(key), v);
  };
  set("KIND", QString::fromLatin1(t.kind));
  set("TEXT", QString::fromUtf8(t.text));
  set("FONTNAME", QStringLiteral("Arial"));
  set("FONTBOLD", QString::fromLatin1(t.bold ? "1" : "0"));
  set("FONTHEIGHT", QString::number(t.height * k));
  set("LEFT", QString::number(t.x * k));
  set("TOP", QString::number(t.y * k));
  set("WIDTH", QString::number(t.w * k));
  set("HEIGHT", QString::number(t.h * k));
  set("PENSTYLE", QStringLiteral("5"));
}

TEST(TextAtEverySize, AtHundredPercentTheLettersHaveTheShapeTheyPrintWith) {
  const Case cases[] = {
      {"a title on one line, bold 36", "6", "Liguria 2026", true, 36, 10, 10, 320, 35},
      {"one line, bold 14", "6", "Liguria 2026", true, 14, 10, 60, 160, 20},
      {"memo 20", "11", "Venti foto", false, 20, 0, 10, 117, 52},
      {"memo 12", "11", "Venti foto", false, 12, 20, 20, 150, 30},
      {"memo 20 on three lines", "11", "Venti foto\nal mare\ncon i nonni", false, 20, 20, 20, 200,
       90},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    ImageCanvasWidget screen;
    Put(screen, t, 1);
    screen.DeselectObjects();  // no frame round it
    screen.resize(400, 160);
    screen.Zoom(100);
    const Ink a = Measure(screen.grab().toImage(), 1);
    ASSERT_GT(a.sy, 1);
    for (const int k : {5, 10}) {
      SCOPED_TRACE(k);
      ImageCanvas print;
      Put(print, t, k);
      print.MergeObjectsIntoImage();
      const Ink b = Measure(print.CurrentImage(), k);
      EXPECT_NEAR(b.sx / a.sx, 1, 0.01) << "across";
      EXPECT_NEAR(b.sy / a.sy, 1, 0.01) << "down";
      // A memo's letters keep a margin of fixed pixels inside its box at any size: only a single
      // line stands where its scaled box puts it. The screen sets a line on a whole pixel.
      if (QByteArray(t.kind) == "11") continue;
      EXPECT_NEAR(b.cx, a.cx, 0.55);
      EXPECT_NEAR(b.cy, a.cy, 0.55);
    }
  }
}

// ---- at any zoom, where the print puts them
// ------------------------------------------------------------------

struct Placed {
  const char* name;
  const char* kind;
  const char* text;
  bool bold;
  int height, x, y, w, h, align, angle;
  double scale;  // print pixels per canvas pixel
};

// The object at `k` times the case's size, every number kept whole or not as it scales; a memo
// box brought in by what its fixed letter margin lacks at that size, as the print brings it.
void PutScaled(ImageCanvas& c, QSize canvas, const Placed& t, double k) {
  QImage white(QSize(int(std::ceil(canvas.width() * k)), int(std::ceil(canvas.height() * k))),
               QImage::Format_RGB32);
  white.fill(Qt::white);
  c.SetCurrentImage(white);
  const int i = c.AddObject();
  const auto set = [&](const char* key, const QString& v) {
    c.SetObjectProperty(i, QString::fromLatin1(key), v);
  };
  const auto num = [](double v) { return QString::number(v, 'g', 12); };
  const bool memo = QByteArray(t.kind) == "11";
  const double in = memo ? kMemoMargin * (k - 1) : 0;
  set("KIND", QString::fromLatin1(t.kind));
  set("TEXT", QString::fromUtf8(t.text));
  set("FONTNAME", QStringLiteral("Arial"));
  set("FONTBOLD", QString::fromLatin1(t.bold ? "1" : "0"));
  set("FONTHEIGHT", num(t.height * k));
  set("LEFT", num(t.x * k + in));
  set("TOP", num(t.y * k + in));
  set("WIDTH", num(t.w * k - 2 * in));
  set("HEIGHT", num(t.h * k - 2 * in));
  set("TEXTALIGN", QString::number(t.align));
  set("FONTANGLE", QString::number(t.angle));
  set("PENSTYLE", QStringLiteral("5"));
}

// The letters the canvas shows at the zooms the editors use (100 %, the maximized windows'
// 108 % and 152 %, twice) and those the print draws at a page's or the cover's scale leave their
// ink in the same box, within 2.5 print pixels on every side and in width, measured on the
// print brought down to the screen's pixels. Drawn as glyphs on whole pixels, the screen put a
// cover title up to 4 print pixels higher or lower and a page line up to 5 narrower; a print at
// the nearest whole size drew a line up to half a per cent wider or narrower.
TEST(TextAtEverySize, AtAnyZoomTheLettersStandWhereThePrintPutsThem) {
  const double page = 3508 / 668.95715, cover = 7016.0 / 640;
  const Placed cases[] = {
      {"a page's memo, bold 20", "11", "Vacanze in Liguria 2026", true, 20, 0, 10, 322, 52, 0, 0,
       page},
      {"a page's line centred, bold 20", "6", "Vacanze in Liguria 2026", true, 20, 20, 20, 320, 35,
       2, 0, page},
      {"a page's memo right-aligned, 14", "11", "al mare con i nonni", false, 14, 60, 30, 250, 40,
       1, 0, page},
      {"the cover's title, bold 36", "6", "Liguria 2026", true, 36, 20, 20, 320, 50, 2, 0, cover},
      {"a cover line, 14", "6", "Liguria 2026", false, 14, 20, 20, 320, 50, 2, 0, cover},
      {"a line turned for the spine, 14", "6", "Liguria 2026", false, 14, 150, 38, 100, 24, 0, 90,
       cover},
  };
  const QSize canvas(400, 100);
  for (const Placed& t : cases) {
    SCOPED_TRACE(t.name);
    ImageCanvas print;
    PutScaled(print, canvas, t, t.scale);
    print.MergeObjectsIntoImage();
    for (const double z : {1.0, 1.0767, 1.52, 2.0}) {
      SCOPED_TRACE(z);
      ImageCanvasWidget screen;
      PutScaled(screen, canvas, t, 1);
      screen.DeselectObjects();
      screen.resize(int(std::ceil(canvas.width() * z)), int(std::ceil(canvas.height() * z)));
      screen.Zoom(100 * z);
      const q4::prova::InchiostroAccanto m = q4::prova::MisuraSulloSchermo(
          screen, QRect(QPoint(), screen.size()), print.CurrentImage(), t.scale, 0);
      ASSERT_GT(m.stampa.height(), 5 * t.scale);
      EXPECT_TRUE(q4::prova::StessoRiquadro(m, 2.5));
    }
  }
}

// ---- shown again at once
// ------------------------------------------------------------------

// The canvas shows every change of its texts or of its view at the next paint, as a canvas made
// anew in the same state shows them: a text moved, retyped, turned, coloured or removed, one
// added, the zoom or the scroll changed. The screen keeps the texts it last drew while nothing of
// them changed, and a picture kept past its change would show the page as it was.
TEST(TextsOnTheScreen, EveryChangeShowsAtTheNextPaint) {
  const auto build = [](ImageCanvasWidget& c) {
    QImage white(400, 160, QImage::Format_RGB32);
    white.fill(Qt::white);
    c.SetCurrentImage(white);
    for (const int y : {10, 80}) {
      const int i = c.AddObject();
      c.SetObjectProperty(i, QStringLiteral("KIND"), QStringLiteral("6"));
      c.SetObjectProperty(i, QStringLiteral("TEXT"), QStringLiteral("Liguria 2026"));
      c.SetObjectProperty(i, QStringLiteral("FONTHEIGHT"), QStringLiteral("24"));
      c.SetObjectProperty(i, QStringLiteral("LEFT"), QStringLiteral("20"));
      c.SetObjectProperty(i, QStringLiteral("TOP"), QString::number(y));
      c.SetObjectProperty(i, QStringLiteral("WIDTH"), QStringLiteral("250"));
      c.SetObjectProperty(i, QStringLiteral("HEIGHT"), QStringLiteral("40"));
    }
    c.DeselectObjects();
    c.resize(300, 120);
    c.Zoom(100);
  };
  const auto set = [](const char* key, const char* value) {
    return [=](ImageCanvasWidget& c) {
      c.SetObjectProperty(1, QString::fromLatin1(key), QString::fromLatin1(value));
    };
  };
  const std::vector<std::pair<const char*, std::function<void(ImageCanvasWidget&)>>> changes = {
      {"moved", set("LEFT", "35")},
      {"retyped", set("TEXT", "Liguria 2027")},
      {"turned", set("FONTANGLE", "15")},
      {"coloured", set("PENCOLOR", "200,0,0")},
      {"removed", [](ImageCanvasWidget& c) { c.RemoveObject(1); }},
      {"added",
       [](ImageCanvasWidget& c) {
         const int i = c.AddObject();
         c.SetObjectProperty(i, QStringLiteral("TEXT"), QStringLiteral("al mare"));
         c.SetObjectProperty(i, QStringLiteral("TOP"), QStringLiteral("50"));
       }},
      {"zoomed", [](ImageCanvasWidget& c) { c.Zoom(130); }},
      {"scrolled", [](ImageCanvasWidget& c) { c.SetViewXY(20, 15); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    ImageCanvasWidget shown, fresh;
    build(shown);
    const QImage before = shown.grab().toImage();
    change(shown);
    build(fresh);
    change(fresh);
    const QImage after = shown.grab().toImage();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh.grab().toImage());
  }
}

}  // namespace
}  // namespace q4::imaging
