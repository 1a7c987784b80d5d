// The enlargement a print background takes, the reduction a photo takes to its print box and the
// one its copy takes: the pixels against a plain double-precision Lanczos-3 (stretched when
// reducing) and mean of the covered pixels written here, beside the general scalers'; the exact
// sizes, the borders, a factor of one, even colours and premultiplied alpha; a part streamed in
// any band; what it refuses.

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/imaging/ImageOps.h"
#include "platform/imaging/Resampler.h"
#include "platform/imaging/RowScaler.h"
#include "tests/platform/imaging/Fixtures.h"

namespace q4::imaging {
namespace {

using test::Psnr;
using test::ZonePlate;

// Red a ramp across, green the zone plate, blue squares with hard edges, inside a one-pixel frame
// of yellow: every frequency, sharp steps, and edges that only repeated border pixels keep.
QImage Mix(int w, int h) {
  const QImage zp = ZonePlate(w, h);
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      img.setPixel(x, y,
                   frame ? qRgb(250, 240, 0)
                         : qRgb(x * 255 / (w - 1), qGreen(zp.pixel(x, y)),
                                ((x / 5 + y / 5) % 2) * 230 + 10));
    }
  return img;
}

double Lanczos3(double t) {
  if (t == 0) return 1;
  if (std::abs(t) >= 3) return 0;
  return 3 * std::sin(M_PI * t) * std::sin(M_PI * t / 3) / (M_PI * M_PI * t * t);
}

// The weights of result pixel o along a side from `from` to `to` pixels, centres aligned: source
// index and weight, the weights summing to one.
std::vector<std::pair<int, double>> Weights(int from, int to, int o) {
  const double c = (o + 0.5) * from / to - 0.5;
  std::vector<std::pair<int, double>> w;
  double sum = 0;
  for (int i = int(std::floor(c)) - 2; i <= int(std::floor(c)) + 3; ++i) {
    w.emplace_back(std::clamp(i, 0, from - 1), Lanczos3(c - i));
    sum += w.back().second;
  }
  for (auto& p : w) p.second /= sum;
  return w;
}

// A side that shrinks: each source pixel weighed by how much of it result pixel o covers.
std::vector<std::pair<int, double>> MeanWeights(int from, int to, int o) {
  const double a = double(o) * from / to, b = double(o + 1) * from / to;
  std::vector<std::pair<int, double>> w;
  for (int i = int(std::floor(a)); i < from && i < b; ++i)
    w.emplace_back(i, (std::min(b, i + 1.0) - std::max(a, double(i))) / (b - a));
  return w;
}

// A side that shrinks on the Lanczos kernel stretched by the factor: every source pixel within
// its reach, the edge ones standing in for those beyond.
std::vector<std::pair<int, double>> StretchedWeights(int from, int to, int o) {
  const double s = double(from) / to, c = (o + 0.5) * s - 0.5;
  std::vector<std::pair<int, double>> w;
  double sum = 0;
  for (int i = int(std::floor(c - 3 * s)); i <= int(std::ceil(c + 3 * s)); ++i) {
    w.emplace_back(std::clamp(i, 0, from - 1), Lanczos3((c - i) / s));
    sum += w.back().second;
  }
  for (auto& p : w) p.second /= sum;
  return w;
}

using Reduction = RowScaler::Reduction;

std::vector<std::pair<int, double>> SideWeights(int from, int to, int o, Reduction reduction) {
  if (to > from) return Weights(from, to, o);
  return reduction == Reduction::Lanczos && to < from ? StretchedWeights(from, to, o)
                                                      : MeanWeights(from, to, o);
}

// Each result pixel straight from the source pixels under it, in double precision, rounded once.
QImage Reference(const QImage& src, QSize to, Reduction reduction) {
  QImage out(to, QImage::Format_RGB32);
  for (int y = 0; y < to.height(); ++y) {
    const auto wy = SideWeights(src.height(), to.height(), y, reduction);
    for (int x = 0; x < to.width(); ++x) {
      const auto wx = SideWeights(src.width(), to.width(), x, reduction);
      double r = 0, g = 0, b = 0;
      for (const auto& [sy, ky] : wy)
        for (const auto& [sx, kx] : wx) {
          const QRgb p = src.pixel(sx, sy);
          r += ky * kx * qRed(p);
          g += ky * kx * qGreen(p);
          b += ky * kx * qBlue(p);
        }
      const auto v = [](double d) { return std::clamp(int(std::lround(d)), 0, 255); };
      out.setPixel(x, y, qRgb(v(r), v(g), v(b)));
    }
  }
  return out;
}

// The largest difference of one channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b) {
  int d = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      d = std::max(d, test::Distance(a.pixel(x, y), b.pixel(x, y)));
  return d;
}

// The part `part` of src brought to `to`, its rows fed `band` at a time; null when refused or
// left unfinished.
QImage Scaled(RowScaler& e, const QImage& src, QSize to, QRect part, int band,
              Reduction reduction = Reduction::Mean) {
  QImage into(part.size(), QImage::Format_RGB32);
  if (!e.Begin(src.size(), to, into, part.topLeft(), reduction)) return QImage();
  for (int y = 0; y < src.height(); y += band)
    if (!e.Feed(src.constScanLine(y), src.bytesPerLine(), std::min(band, src.height() - y)))
      return QImage();
  return e.End() ? into : QImage();
}

QImage Scaled(const QImage& src, QSize to, Reduction reduction = Reduction::Mean) {
  RowScaler e;
  return Scaled(e, src, to, QRect(QPoint(), to), 16, reduction);
}

// Within one level of the exact filter everywhere, borders included. Enlarged, at least as close
// to it as the general scaler: by the print background's factor, by two and by three, one side
// only, and a picture narrower than the filter's reach. Reduced, within two levels of Qt's smooth
// scale, which makes the same mean: a photo decoded at the DCT scale to its box, close to half,
// one side only, one side each way, and a picture of a few pixels; and Resampled's smooth and
// high-quality reductions are these very pixels. Reduced on the stretched kernel, within one
// level of it too, the same sizes.
TEST(RowScaler, ComesWithinALevelOfTheExactFilterAndNoFurtherThanTheGeneralScalers) {
  const struct {
    QSize from, to;
  } cases[] = {{{97, 67}, {100, 69}}, {{97, 67}, {194, 134}}, {{97, 67}, {301, 203}},
               {{97, 67}, {97, 90}},  {{97, 67}, {140, 67}},  {{4, 3}, {13, 11}},
               {{97, 67}, {76, 53}},  {{97, 67}, {49, 34}},   {{97, 67}, {97, 40}},
               {{97, 67}, {60, 67}},  {{97, 67}, {90, 80}},   {{5, 4}, {3, 2}},
               {{97, 67}, {74, 51}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.width() << "x" << c.from.height() << " to "
                                      << c.to.width() << "x" << c.to.height());
    const QImage src = Mix(c.from.width(), c.from.height());
    const QImage ours = Scaled(src, c.to);
    ASSERT_EQ(ours.size(), c.to);
    const QImage exact = Reference(src, c.to, Reduction::Mean);
    EXPECT_LE(LargestDifference(ours, exact), 1);
    const QImage stretched = Scaled(src, c.to, Reduction::Lanczos);
    ASSERT_EQ(stretched.size(), c.to);
    EXPECT_LE(LargestDifference(stretched, Reference(src, c.to, Reduction::Lanczos)), 1);
    if (c.to.width() >= c.from.width() && c.to.height() >= c.from.height()) {
      const QImage general = ResampledHighQuality(src, c.to.width(), c.to.height());
      EXPECT_GE(Psnr(ours, exact), Psnr(general, exact));
    }
    if (c.to.width() <= c.from.width() && c.to.height() <= c.from.height()) {
      const QImage qt = src.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      EXPECT_LE(LargestDifference(ours, qt.convertToFormat(QImage::Format_RGB32)), 2);
      for (const int filter : {int(kFilterBilinear), int(kFilterHigh)})
        EXPECT_EQ(Resampled(src, c.to.width(), c.to.height(), filter), ours) << filter;
    }
  }
}

// A premultiplied picture reduced stays premultiplied: no colour above its alpha, an even
// half-transparent colour that colour, a transparent picture transparent. A side that grows
// takes no such picture, its kernel overshooting.
TEST(RowScaler, APremultipliedPictureReducedKeepsEachColourWithinItsAlpha) {
  QImage src(83, 59, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const int a = (x * 37 + y * 11) % 256;
      src.setPixel(x, y, qRgba(a * ((x / 3) % 2), a, a * (y % 2), a));
    }
  QImage out(50, 40, QImage::Format_ARGB32_Premultiplied);
  RowScaler e;
  ASSERT_TRUE(e.Begin(src.size(), {61, 41}, out, {5, 1}));
  ASSERT_TRUE(e.Feed(src.constBits(), src.bytesPerLine(), src.height()));
  ASSERT_TRUE(e.End());
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = out.pixel(x, y);
      ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << x << "," << y;
    }
  for (const QRgb even : {qRgba(64, 100, 0, 128), qRgba(0, 0, 0, 0)}) {
    QImage flat(83, 59, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor::fromRgba(qUnpremultiply(even)));
    const QImage r = RowScaled(flat, 47, 30);
    ASSERT_EQ(r.size(), QSize(47, 30));
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) ASSERT_EQ(r.pixel(x, y), flat.pixel(0, 0));
  }
  QImage grown(90, 60, QImage::Format_ARGB32_Premultiplied);
  EXPECT_FALSE(e.Begin(src.size(), {90, 60}, grown, {0, 0}));
  EXPECT_FALSE(e.Begin(src.size(), {61, 41}, out, {5, 1}, RowScaler::Reduction::Lanczos));
  EXPECT_TRUE(RowScaled(src, 90, 60).isNull());
}

// A factor of one gives the picture back; an even colour stays exactly that colour, and the
// result is opaque whatever the fourth byte of the rows fed; by either reduction.
TEST(RowScaler, AFactorOfOneGivesThePictureBackAndAnEvenColourStaysThatColour) {
  const QImage src = Mix(61, 43);
  for (const Reduction reduction : {Reduction::Mean, Reduction::Lanczos}) {
    EXPECT_EQ(Scaled(src, src.size(), reduction), src);
    for (const QRgb colour :
         {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(1, 128, 254), qRgb(37, 200, 91)})
      for (const QSize to :
           {QSize(50, 40), QSize(52, 41), QSize(123, 97), QSize(37, 29), QSize(25, 20)}) {
        QImage even(50, 40, QImage::Format_RGB32);
        // The colour with a fourth byte of 0, as a decoder may leave it.
        for (int y = 0; y < even.height(); ++y) {
          auto* line = reinterpret_cast<quint32*>(even.scanLine(y));
          std::fill(line, line + even.width(), colour & 0xFFFFFFu);
        }
        const QImage out = Scaled(even, to, reduction);
        ASSERT_EQ(out.size(), to);
        for (int y = 0; y < to.height(); ++y) {
          const auto* line = reinterpret_cast<const quint32*>(out.constScanLine(y));
          for (int x = 0; x < to.width(); ++x)
            ASSERT_EQ(line[x], colour | 0xFF000000u) << x << "," << y << " to " << to.width();
        }
      }
  }
}

// A part of the result, streamed in bands of any height, is that part of the whole result: at a
// corner, in the middle, a single row or column, the whole, enlarged and reduced by either
// reduction; one scaler taken from size to size and from kernel to kernel.
TEST(RowScaler, APartStreamedInAnyBandIsThatPartOfTheWholeResult) {
  const QImage src = Mix(97, 67);
  const struct {
    QSize to;
    QRect part;
    int band;
  } cases[] = {
      {{100, 69}, {2, 0, 96, 69}, 16},    {{100, 69}, {2, 0, 96, 69}, 1},
      {{100, 69}, {0, 0, 100, 69}, 67},   {{194, 134}, {150, 100, 44, 34}, 7},
      {{194, 134}, {0, 60, 194, 1}, 5},   {{301, 203}, {40, 0, 1, 203}, 16},
      {{301, 203}, {90, 70, 120, 60}, 3}, {{100, 69}, {2, 0, 96, 69}, 16},
      {{76, 53}, {0, 0, 76, 53}, 16},     {{76, 53}, {30, 20, 20, 9}, 1},
      {{49, 34}, {48, 0, 1, 34}, 5},      {{120, 40}, {10, 5, 100, 30}, 7},
  };
  RowScaler e;
  for (const auto& c : cases)
    for (const Reduction reduction : {Reduction::Mean, Reduction::Lanczos}) {
      SCOPED_TRACE(::testing::Message()
                   << c.to.width() << "x" << c.to.height() << ", part at " << c.part.x() << ","
                   << c.part.y() << ", bands of " << c.band << ", kernel " << int(reduction));
      const QImage whole = Scaled(src, c.to, reduction);
      EXPECT_EQ(Scaled(e, src, c.to, c.part, c.band, reduction), whole.copy(c.part));
    }
}

// A side below half, a part beyond the result, a picture of another format, rows beyond the
// picture or too few of them: no result, never a half-made one reported whole.
TEST(RowScaler, RefusesWhatItCannotMakeAndAShortPictureIsNoResult) {
  const QImage src = Mix(40, 30);
  RowScaler e;
  QImage into(40, 30, QImage::Format_RGB32);
  EXPECT_FALSE(e.Begin(src.size(), {19, 40}, into, {0, 0})) << "narrower than half";
  EXPECT_FALSE(e.Begin(src.size(), {50, 14}, into, {0, 0})) << "lower than half";
  EXPECT_TRUE(RowScaled(src, 19, 30).isNull());
  EXPECT_FALSE(e.Begin(src.size(), {50, 40}, into, {11, 0})) << "part beyond the result";
  EXPECT_FALSE(e.Begin(QSize(), {50, 40}, into, {0, 0})) << "no picture";
  QImage other(40, 30, QImage::Format_ARGB32);
  EXPECT_FALSE(e.Begin(src.size(), {40, 30}, other, {0, 0})) << "another format";
  QImage none;
  EXPECT_FALSE(e.Begin(src.size(), {50, 40}, none, {0, 0})) << "nowhere to go";
  EXPECT_FALSE(e.Feed(src.constBits(), src.bytesPerLine(), 1)) << "fed before it began";

  ASSERT_TRUE(e.Begin(src.size(), {50, 40}, into, {0, 0}));
  EXPECT_TRUE(e.Feed(src.constBits(), src.bytesPerLine(), 29));
  EXPECT_FALSE(e.Feed(src.constScanLine(29), src.bytesPerLine(), 2)) << "rows beyond";
  EXPECT_FALSE(e.End()) << "a row short";

  ASSERT_TRUE(e.Begin(src.size(), {50, 40}, into, {0, 0}));
  EXPECT_TRUE(e.Feed(src.constBits(), src.bytesPerLine(), 30));
  EXPECT_TRUE(e.End());
  EXPECT_FALSE(e.End()) << "ended twice";
}

}  // namespace
}  // namespace q4::imaging
