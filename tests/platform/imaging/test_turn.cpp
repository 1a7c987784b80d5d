// A photo turned by any angle: its pixels against the smooth painter's turn of the same picture,
// its size and centre, premultiplied colour held within alpha, an opaque picture coming out
// opaque, and nothing drawn beyond the turned picture.

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/imaging/ImageOps.h"
#include "platform/imaging/Turn.h"

namespace q4::imaging {
namespace {

// Soft gradients and a few broad squares: a picture whose every pixel a small shift of the
// sampling point changes by little, so two bilinear turns compare pixel for pixel.
QImage Soft(int w, int h, QImage::Format format) {
  QImage img(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y,
                   qRgb(x * 255 / (w - 1), y * 255 / (h - 1),
                        ((x / 40 + y / 40) % 2) * 60 + 100 + (x + y) * 40 / (w + h)));
  return img;
}

// The painter's turn, as the pictures were turned before: smooth, about the centre, onto
// transparency.
QImage PainterTurn(const QImage& src, double degrees, int w, int h) {
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.translate(w / 2.0, h / 2.0);
  p.rotate(-degrees);
  p.drawImage(QPointF(-src.width() / 2.0, -src.height() / 2.0), src);
  p.end();
  return out;
}

int Alpha(const QImage& im, int x, int y) {
  return x < 0 || y < 0 || x >= im.width() || y >= im.height() ? 0 : qAlpha(im.pixel(x, y));
}

// Inside the turned picture (where the painter's pixel and all its neighbours are opaque) within
// four levels of the painter (whose weights and positions round a little otherwise), and
// transparent well outside it, at angles of every quarter; the
// result of Rotated is this turn, of the size that holds the whole picture.
TEST(BilinearTurn, ComesWithinFourLevelsOfThePaintersTurnAndDrawsNothingBeyondIt) {
  const QImage src = Soft(203, 141, QImage::Format_RGB32);
  for (const double degrees : {8.0, 30.0, 100.0, 200.0, 315.0, -12.5}) {
    SCOPED_TRACE(degrees);
    const QImage ours = Rotated(src, degrees, kFilterHigh);
    const double rad = degrees * M_PI / 180;
    const int w =
        int(std::ceil(203 * std::abs(std::cos(rad)) + 141 * std::abs(std::sin(rad)) - 1e-6));
    const int h =
        int(std::ceil(203 * std::abs(std::sin(rad)) + 141 * std::abs(std::cos(rad)) - 1e-6));
    ASSERT_EQ(ours.size(), QSize(w, h));
    ASSERT_EQ(ours.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(ours, BilinearTurn(src, degrees, w, h));
    const QImage painter = PainterTurn(src, degrees, w, h);
    int worst = 0, strays = 0, inside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int lowest = 255, highest = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            lowest = std::min(lowest, Alpha(painter, x + dx, y + dy));
            highest = std::max(highest, Alpha(painter, x + dx, y + dy));
          }
        const QRgb a = ours.pixel(x, y), b = painter.pixel(x, y);
        if (lowest == 255) {
          ++inside;
          worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                            std::abs(qBlue(a) - qBlue(b)), 255 - qAlpha(a)});
        } else if (highest == 0 && a != 0) {
          ++strays;
        }
      }
    EXPECT_GT(inside, w * h / 3);
    EXPECT_LE(worst, 4);
    EXPECT_EQ(strays, 0);
  }
}

// The exact bilinear turn, in double precision: each result pixel's centre taken back to the
// picture, its four neighbours weighed by distance, those beyond the picture transparent. With a
// turned size, the turn into it stretched to w x h: the centre first taken to the turned picture.
QImage ExactTurn(const QImage& src, double degrees, int w, int h, QSize turned = {}) {
  const double kx = turned.isEmpty() ? 1 : double(turned.width()) / w;
  const double ky = turned.isEmpty() ? 1 : double(turned.height()) / h;
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  const double r = degrees * M_PI / 180, c = std::cos(r), s = std::sin(r);
  const auto at = [&](int x, int y, int k) -> double {
    if (x < 0 || y < 0 || x >= src.width() || y >= src.height()) return 0;
    const QRgb p = src.pixel(x, y);
    return k == 0 ? qRed(p) : k == 1 ? qGreen(p) : k == 2 ? qBlue(p) : qAlpha(p);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double px = (x + 0.5 - w / 2.0) * kx, py = (y + 0.5 - h / 2.0) * ky;
      const double u = px * c - py * s + src.width() / 2.0 - 0.5;
      const double v = px * s + py * c + src.height() / 2.0 - 0.5;
      const int i = int(std::floor(u)), j = int(std::floor(v));
      const double fx = u - i, fy = v - j;
      int ch[4];
      for (int k = 0; k < 4; ++k)
        ch[k] = int(std::lround((at(i, j, k) * (1 - fx) + at(i + 1, j, k) * fx) * (1 - fy) +
                                (at(i, j + 1, k) * (1 - fx) + at(i + 1, j + 1, k) * fx) * fy));
      out.setPixel(x, y, qRgba(ch[0], ch[1], ch[2], ch[3]));
    }
  return out;
}

// The largest difference of any channel, alpha included, between two pictures of one size.
int Scarto(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return worst;
}

// Every pixel, the edges that fade into transparency included, within three levels of the exact
// bilinear turn (weights in 1/256, positions in 1/65536 of a pixel, across a step of 60 levels): a
// row's pixels over the picture, at its edges and beyond it each come the same way whatever the
// processor, at angles of every quarter and a width no multiple of eight. A picture of noise,
// whose neighbouring pixels have nothing to do with each other, shows a sample weighed by the
// fractions of its neighbour's sample, which the soft one hides.
TEST(BilinearTurn, EveryPixelIsWithinThreeLevelsOfTheExactBilinearTurn) {
  const QImage soft = Soft(203, 141, QImage::Format_RGB32);
  QImage noise(203, 141, QImage::Format_RGB32);
  quint32 seed = 12345;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      noise.setPixel(x, y, 0xFF000000u | (seed >> 8));
    }
  const std::pair<const QImage*, double> cases[] = {
      {&soft, 8.0},   {&soft, 30.0}, {&soft, 89.5},  {&soft, 100.0},  {&soft, 200.0},
      {&soft, 315.0}, {&noise, 8.0}, {&noise, 30.0}, {&noise, 200.0}, {&noise, -41.0}};
  for (const auto& [picture, degrees] : cases) {
    const QImage& src = *picture;
    SCOPED_TRACE(degrees);
    const double r = degrees * M_PI / 180;
    const int w = int(std::ceil(203 * std::abs(std::cos(r)) + 141 * std::abs(std::sin(r))));
    const int h = int(std::ceil(203 * std::abs(std::sin(r)) + 141 * std::abs(std::cos(r))));
    const QImage ours = BilinearTurn(src, degrees, w, h), exact = ExactTurn(src, degrees, w, h);
    ASSERT_EQ(ours.size(), exact.size());
    const int worst = Scarto(ours, exact);
    EXPECT_LE(worst, 3);
  }
}

// Turned and stretched at once (a photo turned within its box): every pixel within three levels
// of the exact turn stretched the same way, squeezed or widened on either side, opaque or not.
// The same turn into its own size is BilinearTurn's, to the pixel.
TEST(BilinearTurnFitted, EveryPixelIsWithinThreeLevelsOfTheExactStretchedTurn) {
  const QImage soft = Soft(203, 141, QImage::Format_RGB32);
  QImage glass(160, 120, QImage::Format_ARGB32_Premultiplied);
  quint32 seed = 777;
  for (int y = 0; y < glass.height(); ++y)
    for (int x = 0; x < glass.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int a = 128 + int(seed >> 25);
      glass.setPixel(x, y, qRgba(a * (x % 3) / 2, a * ((seed >> 8) & 255) / 255, a / 2, a));
    }
  struct Caso {
    const QImage* picture;
    double degrees;
    double sx, sy;  // the result's size over the turned size
  } const cases[] = {{&soft, 8.0, 0.88, 0.81},   {&soft, -12.5, 0.6, 0.95},
                     {&soft, 100.0, 1.0, 0.7},   {&soft, 200.0, 1.2, 1.1},
                     {&glass, 8.0, 0.88, 0.81},  {&glass, 33.0, 0.55, 0.9},
                     {&glass, 315.0, 0.75, 1.0}, {&soft, 30.0, 1.0, 1.0}};
  for (const Caso& k : cases) {
    const QImage& src = *k.picture;
    SCOPED_TRACE(k.degrees);
    const QSize t = Rotated(src, k.degrees, kFilterHigh).size();
    const int w = int(t.width() * k.sx), h = int(t.height() * k.sy);
    const QImage ours = BilinearTurnFitted(src, k.degrees, t.width(), t.height(), w, h);
    const QImage exact = ExactTurn(src, k.degrees, w, h, t);
    ASSERT_EQ(ours.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const QRgb a = ours.pixel(x, y);
        ASSERT_LE(std::max({qRed(a), qGreen(a), qBlue(a)}), qAlpha(a)) << x << "," << y;
      }
    const int worst = Scarto(ours, exact);
    EXPECT_LE(worst, 3);
    if (w == t.width() && h == t.height()) {
      EXPECT_EQ(ours, BilinearTurn(src, k.degrees, w, h));
    }
  }
}

// A turned picture brought to a smaller box: within a few levels of the turn resampled after it
// where it is squeezed by no more than half (on gradients, where the two filters can only
// differ by their rounding), the very same pixels where it is squeezed more, or turned by a
// quarter; the size asked for in every case.
TEST(RotatedToSize, MatchesTheTurnResampledAfterIt) {
  QImage src(203, 141, QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      src.setPixel(x, y, qRgb(x * 255 / 202, y * 255 / 140, 90));
  struct Caso {
    double degrees;
    double sx, sy;
    bool together;  // turned and resampled in one sampling
  } const cases[] = {
      {8, 0.88, 0.81, true}, {-20, 0.55, 0.7, true}, {8, 0.4, 0.81, false}, {90, 0.8, 0.8, false}};
  for (const Caso& k : cases) {
    SCOPED_TRACE(k.degrees);
    const QSize t = TurnedSize(src.size(), k.degrees);
    const int w = int(t.width() * k.sx), h = int(t.height() * k.sy);
    const QImage ours = RotatedToSize(src, k.degrees, w, h, kFilterHigh);
    const QImage apart = Resampled(Rotated(src, k.degrees, kFilterHigh), w, h, kFilterHigh);
    ASSERT_EQ(ours.size(), QSize(w, h));
    if (!k.together) {
      EXPECT_EQ(ours, apart);
      continue;
    }
    EXPECT_EQ(ours, BilinearTurnFitted(src, k.degrees, t.width(), t.height(), w, h));
    // Inside the picture, away from its fading edges.
    int worst = 0, inside = 0;
    for (int y = 2; y < h - 2; ++y)
      for (int x = 2; x < w - 2; ++x) {
        bool opaque = true;
        for (int dy = -2; dy <= 2 && opaque; ++dy)
          for (int dx = -2; dx <= 2 && opaque; ++dx)
            opaque = qAlpha(apart.pixel(x + dx, y + dy)) == 255;
        if (!opaque) continue;
        ++inside;
        const QRgb a = ours.pixel(x, y), b = apart.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), 255 - qAlpha(a)});
      }
    EXPECT_GT(inside, w * h / 3);
    EXPECT_LE(worst, 6);
  }
}

// An opaque flat colour, with a fourth byte of 0 as a decoder leaves it, comes out exactly that
// colour and opaque inside; a premultiplied picture keeps every colour within its alpha; the
// corners of the result stay transparent; a picture of a few pixels is turned too.
TEST(BilinearTurn, KeepsColoursAndAlphaAndLeavesTheCornersTransparent) {
  QImage flat(120, 90, QImage::Format_RGB32);
  for (int y = 0; y < flat.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(flat.scanLine(y));
    std::fill(line, line + flat.width(), 0x00336699u);
  }
  const QImage turned = BilinearTurn(flat, 30, 150, 138);
  ASSERT_EQ(turned.size(), QSize(150, 138));
  EXPECT_EQ(turned.pixel(75, 69), 0xFF336699u);
  EXPECT_EQ(turned.pixel(75, 40), 0xFF336699u);
  EXPECT_EQ(turned.pixel(0, 0), 0u);
  EXPECT_EQ(turned.pixel(149, 137), 0u);

  QImage glass(97, 61, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < glass.height(); ++y)
    for (int x = 0; x < glass.width(); ++x) {
      const int a = (x * 29 + y * 13) % 256;
      glass.setPixel(x, y, qRgba(a * (x % 2), a, a * ((y / 3) % 2), a));
    }
  for (const double degrees : {7.0, 45.0, 160.0}) {
    const QImage g = Rotated(glass, degrees, kFilterBilinear);
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x) {
        const QRgb p = g.pixel(x, y);
        ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << degrees << " " << x;
      }
  }

  const QImage tiny = BilinearTurn(Soft(3, 2, QImage::Format_RGB32), 30, 4, 4);
  ASSERT_EQ(tiny.size(), QSize(4, 4));
  EXPECT_GT(qAlpha(tiny.pixel(2, 2)), 0);
  EXPECT_TRUE(BilinearTurn(QImage(10, 10, QImage::Format_Indexed8), 30, 14, 14).isNull());
}

}  // namespace
}  // namespace q4::imaging
