// The enlargement a print background takes: its pixels against a plain double-precision
// Lanczos-3 written here, beside the general scaler's; the exact sizes, the borders, a factor of
// one and even colours; a part streamed in any band; what it refuses.

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/imaging/LanczosEnlarger.h"
#include "platform/imaging/Resampler.h"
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

// Each result pixel straight from the source pixels under it, in double precision, rounded once.
QImage Reference(const QImage& src, QSize to) {
  QImage out(to, QImage::Format_RGB32);
  for (int y = 0; y < to.height(); ++y) {
    const auto wy = Weights(src.height(), to.height(), y);
    for (int x = 0; x < to.width(); ++x) {
      const auto wx = Weights(src.width(), to.width(), x);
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

// The part `part` of src enlarged to `to`, its rows fed `band` at a time; null when refused or
// left unfinished.
QImage Enlarged(LanczosEnlarger& e, const QImage& src, QSize to, QRect part, int band) {
  QImage into(part.size(), QImage::Format_RGB32);
  if (!e.Begin(src.size(), to, into, part.topLeft())) return QImage();
  for (int y = 0; y < src.height(); y += band)
    if (!e.Feed(src.constScanLine(y), src.bytesPerLine(), std::min(band, src.height() - y)))
      return QImage();
  return e.End() ? into : QImage();
}

QImage Enlarged(const QImage& src, QSize to) {
  LanczosEnlarger e;
  return Enlarged(e, src, to, QRect(QPoint(), to), 16);
}

// Within one level of the exact filter everywhere, borders included, and at least as close to it
// as the general scaler: by the print background's factor, by two and by three, one side only,
// and a picture narrower than the filter's reach.
TEST(LanczosEnlarger, ComesWithinALevelOfTheExactFilterAndNoFurtherThanTheGeneralScaler) {
  const struct {
    QSize from, to;
  } cases[] = {{{97, 67}, {100, 69}}, {{97, 67}, {194, 134}}, {{97, 67}, {301, 203}},
               {{97, 67}, {97, 90}},  {{97, 67}, {140, 67}},  {{4, 3}, {13, 11}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.width() << "x" << c.from.height() << " to "
                                      << c.to.width() << "x" << c.to.height());
    const QImage src = Mix(c.from.width(), c.from.height());
    const QImage ours = Enlarged(src, c.to);
    ASSERT_EQ(ours.size(), c.to);
    const QImage exact = Reference(src, c.to);
    EXPECT_LE(LargestDifference(ours, exact), 1);
    const QImage general = ResampledHighQuality(src, c.to.width(), c.to.height());
    EXPECT_GE(Psnr(ours, exact), Psnr(general, exact));
  }
}

// A factor of one gives the picture back; an even colour stays exactly that colour, and the
// result is opaque whatever the fourth byte of the rows fed.
TEST(LanczosEnlarger, AFactorOfOneGivesThePictureBackAndAnEvenColourStaysThatColour) {
  const QImage src = Mix(61, 43);
  EXPECT_EQ(Enlarged(src, src.size()), src);
  for (const QRgb colour :
       {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(1, 128, 254), qRgb(37, 200, 91)})
    for (const QSize to : {QSize(50, 40), QSize(52, 41), QSize(123, 97)}) {
      QImage even(50, 40, QImage::Format_RGB32);
      // The colour with a fourth byte of 0, as a decoder may leave it.
      for (int y = 0; y < even.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(even.scanLine(y));
        std::fill(line, line + even.width(), colour & 0xFFFFFFu);
      }
      const QImage out = Enlarged(even, to);
      ASSERT_EQ(out.size(), to);
      for (int y = 0; y < to.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(out.constScanLine(y));
        for (int x = 0; x < to.width(); ++x)
          ASSERT_EQ(line[x], colour | 0xFF000000u) << x << "," << y << " to " << to.width();
      }
    }
}

// A part of the result, streamed in bands of any height, is that part of the whole result: at a
// corner, in the middle, a single row or column, the whole; one enlarger taken from size to size.
TEST(LanczosEnlarger, APartStreamedInAnyBandIsThatPartOfTheWholeResult) {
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
  };
  LanczosEnlarger e;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.to.width() << "x" << c.to.height() << ", part at " << c.part.x() << ","
                 << c.part.y() << ", bands of " << c.band);
    const QImage whole = Enlarged(src, c.to);
    EXPECT_EQ(Enlarged(e, src, c.to, c.part, c.band), whole.copy(c.part));
  }
}

// A side reduced, a part beyond the result, a picture of another format, rows beyond the picture
// or too few of them: no result, never a half-made one reported whole.
TEST(LanczosEnlarger, RefusesWhatItCannotMakeAndAShortPictureIsNoResult) {
  const QImage src = Mix(40, 30);
  LanczosEnlarger e;
  QImage into(40, 30, QImage::Format_RGB32);
  EXPECT_FALSE(e.Begin(src.size(), {39, 40}, into, {0, 0})) << "narrower";
  EXPECT_FALSE(e.Begin(src.size(), {50, 29}, into, {0, 0})) << "lower";
  EXPECT_FALSE(e.Begin(src.size(), {50, 40}, into, {11, 0})) << "part beyond the result";
  EXPECT_FALSE(e.Begin(QSize(), {50, 40}, into, {0, 0})) << "no picture";
  QImage other(40, 30, QImage::Format_ARGB32_Premultiplied);
  EXPECT_FALSE(e.Begin(src.size(), {50, 40}, other, {0, 0})) << "another format";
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
