#include "platform/imaging/ImageOps.h"

#include "platform/imaging/Resampler.h"
#include "platform/imaging/RowScaler.h"
#include "platform/imaging/Turn.h"
#include "platform/threads/Threads.h"

#include <malloc.h>
#include <QColorSpace>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
// The AVX2 paths are built beside the plain ones and taken where the processor has it.
#define Q4_OPS_AVX2 1
#endif

namespace q4::imaging {

namespace {

// Halves away from zero, as std::lround, without its library call (v is positive here).
inline int Clamp255(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5); }

// Makes the picture one of the two working formats without changing what it shows.
void Normalise(QImage& img) {
  if (img.isNull()) return;
  if (img.hasAlphaChannel()) {
    if (img.format() != QImage::Format_ARGB32_Premultiplied &&
        img.format() != QImage::Format_ARGB32)
      img.convertTo(QImage::Format_ARGB32_Premultiplied);
  } else if (img.format() != QImage::Format_RGB32) {
    img.convertTo(QImage::Format_RGB32);
  }
}

// Visits every pixel as straight (not premultiplied) colour and writes the result back.
template <class F>
void ForEachStraight(QImage& img, F f) {
  Normalise(img);
  const bool premul = img.format() == QImage::Format_ARGB32_Premultiplied;
  const int w = img.width(), h = img.height();
  if (!premul) {
    // Straight colour already: no alpha to take off and put back.
    for (int y = 0; y < h; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb px = line[x];
        int r = qRed(px), g = qGreen(px), b = qBlue(px);
        f(r, g, b);
        line[x] = qRgba(r, g, b, qAlpha(px));
      }
    }
    return;
  }
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb px = line[x];
      const int a = qAlpha(px);
      if (a == 0 && premul) continue;
      if (premul && a < 255) px = qUnpremultiply(px);
      int r = qRed(px), g = qGreen(px), b = qBlue(px);
      f(r, g, b);
      px = qRgba(r, g, b, a);
      line[x] = (premul && a < 255) ? qPremultiply(px) : px;
    }
  }
}

}  // namespace

QSize ResolveSize(QSize from, int w, int h) {
  if (from.isEmpty()) return from;
  if (w < 0 && h < 0) return from;
  if (w < 0) w = std::max<long long>(1, std::llround(double(h) * from.width() / from.height()));
  if (h < 0) h = std::max<long long>(1, std::llround(double(w) * from.height() / from.width()));
  if (w == 0 || h == 0) return from;
  return {w, h};
}

QImage Resampled(const QImage& src, int w, int h, int filter) {
  if (src.isNull()) return src;
  const QSize s = ResolveSize(src.size(), w, h);
  if (s == src.size()) return src;
  // The high-quality filter enlarges on the Lanczos kernel: a photo brought up to its print box
  // keeps its edges instead of the softness of a bilinear stretch.
  if (filter == kFilterHigh && (s.width() > src.width() || s.height() > src.height()))
    return ResampledHighQuality(src, s.width(), s.height(), ResampleKernel::Lanczos);
  // A smooth reduction to no less than half (a photo decoded at the DCT scale brought to its box)
  // is the mean of the pixels each result pixel covers, as Qt's smooth scale makes it, in a
  // fraction of its time.
  if (filter != kFilterFast && s.width() <= src.width() && s.height() <= src.height()) {
    QImage out = RowScaled(src, s.width(), s.height());
    if (!out.isNull()) return out;
  }
  QImage out =
      src.scaled(s, Qt::IgnoreAspectRatio,
                 filter == kFilterFast ? Qt::FastTransformation : Qt::SmoothTransformation);
  Normalise(out);
  return out;
}

namespace {
// The angle within [0, 360), and whether it is a multiple of 90 (0 included).
double Angle(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  return d;
}
bool Square(double d) {
  for (const int q : {0, 90, 180, 270, 360})
    if (std::abs(d - q) < 1e-9) return true;
  return false;
}
}  // namespace

QSize TurnedSize(QSize size, double degrees) {
  const double rad = Angle(degrees) * M_PI / 180.0;
  const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  return {int(std::ceil(size.width() * c + size.height() * s - 1e-6)),
          int(std::ceil(size.width() * s + size.height() * c - 1e-6))};
}

QImage RotatedToSize(const QImage& src, double degrees, int w, int h, int filter) {
  if (src.isNull()) return src;
  const double d = Angle(degrees);
  if (!Square(d) && filter != kFilterFast && w > 0 && h > 0) {
    // A reduction to no less than half: one bilinear sample for each result pixel takes in
    // every source pixel as the mean of the two resamplings would (no pixel falls between two
    // samples), and interpolates once in place of twice.
    const QSize t = TurnedSize(src.size(), d);
    if (w <= t.width() && h <= t.height() && 2 * w >= t.width() && 2 * h >= t.height()) {
      QImage out = BilinearTurnFitted(src, d, t.width(), t.height(), w, h);
      if (!out.isNull()) return out;
    }
  }
  return Resampled(Rotated(src, degrees, filter), w, h, filter);
}

QImage Rotated(const QImage& src, double degrees, int filter) {
  if (src.isNull()) return src;
  const double d = Angle(degrees);
  if (std::abs(d) < 1e-9 || std::abs(d - 360.0) < 1e-9) return src;
  for (int q : {90, 180, 270}) {
    if (std::abs(d - q) < 1e-9) {
      QTransform t;
      t.rotate(-q);  // Qt turns clockwise on screen; the control's angles turn anticlockwise
      QImage out = src.transformed(t);
      Normalise(out);
      return out;
    }
  }
  const QSize turned = TurnedSize(src.size(), d);
  const int w = turned.width(), h = turned.height();
  if (filter != kFilterFast) {
    QImage out = BilinearTurn(src, d, w, h);
    if (!out.isNull()) return out;
  }
  // A page-sized turn goes into a kept buffer: its pages are mapped already.
  QImage out = LargeImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) out = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return out;
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, filter != kFilterFast);
  p.translate(w / 2.0, h / 2.0);
  p.rotate(-d);
  p.drawImage(QPointF(-src.width() / 2.0, -src.height() / 2.0), src);
  p.end();
  return out;
}

void Flip(QImage& img, int mode) {
  if (img.isNull()) return;
  // In place when the picture is not shared (a copy otherwise).
  img = std::move(img).mirrored(mode == 0, mode == 1);
}

void ConvertToGray(QImage& img) {
  if (img.isNull() || img.format() == QImage::Format_Grayscale8) return;
  Normalise(img);
  // Grey of premultiplied values is the premultiplied grey, so no conversion is needed.
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb px = line[x];
      const int g = (qRed(px) * 299 + qGreen(px) * 587 + qBlue(px) * 114 + 500) / 1000;
      line[x] = qRgba(g, g, g, qAlpha(px));
    }
  }
}

QImage GreyPicture(const QImage& img) {
  if (img.isNull() || img.format() == QImage::Format_Grayscale8) return img;
  QImage src = img;
  Normalise(src);
  QImage g(src.size(), QImage::Format_Grayscale8);
  const int w = src.width();
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    uchar* dst = g.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const QRgb px = line[x];
      dst[x] = uchar((qRed(px) * 299 + qGreen(px) * 587 + qBlue(px) * 114 + 500) / 1000);
    }
  }
  return g;
}

void WhiteBalanceCoef(QImage& img, double r, double g, double b) {
  if (img.isNull()) return;
  if (img.format() == QImage::Format_Grayscale8) img.convertTo(QImage::Format_RGB32);
  Normalise(img);
  int lr[256], lg[256], lb[256];
  for (int v = 0; v < 256; ++v) {
    lr[v] = Clamp255(v * r);
    lg[v] = Clamp255(v * g);
    lb[v] = Clamp255(v * b);
  }
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb px = line[x];
      const int a = qAlpha(px);
      line[x] = qRgba(std::min(a, lr[qRed(px)]), std::min(a, lg[qGreen(px)]),
                      std::min(a, lb[qBlue(px)]), a);
    }
  }
}

void AdjustBrightnessContrastSaturation(QImage& img, int brightness, int contrast, int saturation) {
  if (img.isNull()) return;
  if (img.format() == QImage::Format_Grayscale8) img.convertTo(QImage::Format_RGB32);
  brightness = std::clamp(brightness, -100, 100);
  contrast = std::clamp(contrast, -100, 99);
  saturation = std::clamp(saturation, -100, 100);
  const double f = contrast <= 0 ? (100.0 + contrast) / 100.0 : 100.0 / (100.0 - contrast);
  double lut[256];
  for (int v = 0; v < 256; ++v) lut[v] = (v + 2.55 * brightness - 127.5) * f + 127.5;
  const double k = 1.0 + saturation / 100.0;
  // The weighted parts of the grey, by channel value: the same products the sum below takes.
  double yr[256], yg[256], yb[256];
  for (int v = 0; v < 256; ++v)
    yr[v] = 0.299 * lut[v], yg[v] = 0.587 * lut[v], yb[v] = 0.114 * lut[v];
  ForEachStraight(img, [&](int& r, int& g, int& b) {
    const double r2 = lut[r], g2 = lut[g], b2 = lut[b];
    const double y = yr[r] + yg[g] + yb[b];
    r = Clamp255(y + (r2 - y) * k);
    g = Clamp255(y + (g2 - y) * k);
    b = Clamp255(y + (b2 - y) * k);
  });
}

void CorrectRedEyes(QImage& img, QRect area, bool ellipse) {
  if (img.isNull()) return;
  Normalise(img);
  area = area.normalized().intersected(img.rect());
  if (area.isEmpty()) return;
  const double cx = area.x() + area.width() / 2.0, cy = area.y() + area.height() / 2.0;
  const double rx = area.width() / 2.0, ry = area.height() / 2.0;
  const bool premul = img.format() == QImage::Format_ARGB32_Premultiplied;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      if (ellipse) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy > 1.0) continue;
      }
      QRgb px = line[x];
      const int a = qAlpha(px);
      if (a == 0) continue;
      if (premul && a < 255) px = qUnpremultiply(px);
      const int mean = (qGreen(px) + qBlue(px)) / 2;
      if (qRed(px) > 50 && qRed(px) > 1.5 * mean) {
        px = qRgba(mean, qGreen(px), qBlue(px), a);
        line[x] = (premul && a < 255) ? qPremultiply(px) : px;
      }
    }
  }
}

QImage MaskGrey(const QImage& mask) {
  if (mask.isNull() || mask.format() == QImage::Format_Grayscale8) return mask;
  // The mask's grey by the same weights as ConvertToGray.
  const QImage rgb = mask.convertToFormat(QImage::Format_RGB32);
  QImage m(rgb.size(), QImage::Format_Grayscale8);
  const int rw = rgb.width();
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* dst = m.scanLine(y);
    for (int x = 0; x < rw; ++x)
      dst[x] =
          uchar((qRed(src[x]) * 299 + qGreen(src[x]) * 587 + qBlue(src[x]) * 114 + 500) / 1000);
  }
  return m;
}

void SetAlphaFromMask(QImage& img, const QImage& mask) {
  if (img.isNull()) return;
  // An opaque picture already holds the straight colour of every pixel and its alpha is all
  // replaced below: it is only named straight, in place. (A conversion would copy a picture
  // whose rows are not Qt's own, such as a kept buffer.)
  if (img.format() == QImage::Format_RGB32) img.reinterpretAsFormat(QImage::Format_ARGB32);
  if (img.format() != QImage::Format_ARGB32) img.convertTo(QImage::Format_ARGB32);
  if (!mask.isNull() && mask.format() != QImage::Format_Grayscale8 && mask.size() == img.size()) {
    // A colour mask of the picture's own size: its grey goes straight into the alpha, with no
    // grey picture made in between.
    const QImage rgb = mask.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    for (int y = 0; y < img.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb c = src[x];
        const QRgb g = QRgb((qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000);
        line[x] = (line[x] & 0x00FFFFFFu) | (g << 24);
      }
    }
    return;
  }
  QImage m = MaskGrey(mask);
  if (!m.isNull() && m.size() != img.size())
    m = m.scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uchar* ml = m.isNull() ? nullptr : m.constScanLine(y);
    for (int x = 0; x < w; ++x) line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(ml ? ml[x] : 0) << 24);
  }
}

namespace {

// Pixels [from, to) of a row given the alphas of `mask` and premultiplied by them, as
// qPremultiply makes each: alpha 255 keeps the colour and alpha 0 clears the pixel on its own.
void MaskedRowPlain(QRgb* line, const uchar* mask, int from, int to) {
  for (int x = from; x < to; ++x)
    line[x] = qPremultiply((line[x] & 0x00FFFFFFu) | (QRgb(mask[x]) << 24));
}

#ifdef Q4_OPS_AVX2
bool WithAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

// The same eight pixels at a time, qPremultiply's steps on each 32-bit lane.
__attribute__((target("avx2"))) void MaskedRowAvx2(QRgb* line, const uchar* mask, int w) {
  const __m256i rb = _mm256_set1_epi32(0x00FF00FF), low = _mm256_set1_epi32(0xFF);
  const __m256i roundRb = _mm256_set1_epi32(0x00800080), roundG = _mm256_set1_epi32(0x80);
  const __m256i g = _mm256_set1_epi32(0xFF00);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + x));
    const __m256i a =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + x)));
    __m256i t = _mm256_mullo_epi32(_mm256_and_si256(p, rb), a);
    t = _mm256_and_si256(
        _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_add_epi32(t, _mm256_and_si256(_mm256_srli_epi32(t, 8), rb)),
                             roundRb),
            8),
        rb);
    __m256i u = _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 8), low), a);
    u = _mm256_and_si256(
        _mm256_add_epi32(_mm256_add_epi32(u, _mm256_and_si256(_mm256_srli_epi32(u, 8), low)),
                         roundG),
        g);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x),
                        _mm256_or_si256(_mm256_or_si256(t, u), _mm256_slli_epi32(a, 24)));
  }
  MaskedRowPlain(line, mask, x, w);
}
#endif

}  // namespace

void SetPremultipliedAlphaFromMask(QImage& img, const QImage& mask) {
  if (img.format() != QImage::Format_RGB32 || mask.format() != QImage::Format_Grayscale8 ||
      mask.size() != img.size() || !img.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied)) {
    SetAlphaFromMask(img, mask);
    Premultiply(img);
    return;
  }
  // An opaque picture holds the straight colour of every pixel: each takes its alpha and is
  // premultiplied by it in the same pass, in its own rows.
  const int w = img.width();
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uchar* ml = mask.constScanLine(y);
#ifdef Q4_OPS_AVX2
    if (WithAvx2()) {
      MaskedRowAvx2(line, ml, w);
      continue;
    }
#endif
    MaskedRowPlain(line, ml, 0, w);
  }
}

void Premultiply(QImage& img) {
  if (img.isNull() || img.format() == QImage::Format_ARGB32_Premultiplied) return;
  // Qt converts a picture whose rows are not its own (a kept buffer) into a fresh copy.
  if (img.format() != QImage::Format_ARGB32 ||
      !img.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied)) {
    img.convertTo(QImage::Format_ARGB32_Premultiplied);
    return;
  }
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = qPremultiply(line[x]);
  }
}

namespace {

// (sum + d / 2) / d for every sum a box of d 8-bit values reaches: by a multiplication and a
// shift where that gives the quotient of every such sum (checked here, sum by sum), else looked
// up in a table. A division for each value of each pass was most of the blur.
class BoxQuotient {
 public:
  explicit BoxQuotient(int d) : half_(uint32_t(d / 2)) {
    const uint32_t top = 255u * uint32_t(d);
    if (d <= 255) {
      multiplier_ = uint32_t(((uint64_t(1) << kShift) + uint64_t(d) - 1) / uint64_t(d));
      for (uint32_t v = 0; v <= top && multiplier_; ++v)
        if (((v + half_) * uint64_t(multiplier_)) >> kShift != (v + half_) / uint32_t(d))
          multiplier_ = 0;
    }
    if (!multiplier_) {
      table_.resize(size_t(top) + 1);
      for (uint32_t v = 0; v <= top; ++v) table_[v] = uint8_t((v + half_) / uint32_t(d));
    }
  }
  bool ByMultiplication() const { return multiplier_ != 0; }

  // The quotient as a function object held by value, so a loop keeps it in registers: by the
  // multiplication (a sum of at most 255 d, so that the product fits 32 bits) or the table.
  template <bool kMultiplied>
  struct Local {
    uint32_t half, multiplier;
    const uint8_t* table;
    uint8_t operator()(uint32_t v) const {
      if constexpr (kMultiplied)
        return uint8_t(((v + half) * multiplier) >> kShift);
      else
        return table[v];
    }
  };
  template <bool kMultiplied>
  Local<kMultiplied> AsLocal() const {
    return {half_, multiplier_, table_.data()};
  }

 private:
  static constexpr int kShift = 24;
  uint32_t half_;
  uint32_t multiplier_ = 0;
  std::vector<uint8_t> table_;
};

// The blur's pipeline, built twice where the compiler can: for every x86-64 processor, and for
// those with AVX2, whose wider integer products the compiler uses in the loops over the rows (on
// a print photo's shadow the blur takes about half the time). Both give the same values.
namespace sse2 {
#include "platform/imaging/BoxPipeline.inc"
}  // namespace sse2
#ifdef Q4_OPS_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
#include "platform/imaging/BoxPipeline.inc"
}  // namespace avx2
#pragma GCC pop_options
#endif

template <bool kMultiplied>
void RunBoxPipeline(uint8_t* plane, int w, int h, int k, const BoxQuotient& q) {
#ifdef Q4_OPS_AVX2
  if (WithAvx2()) {
    avx2::BoxPipeline<kMultiplied>(w, h, k, q).Run(plane);
    return;
  }
#endif
  sse2::BoxPipeline<kMultiplied>(w, h, k, q).Run(plane);
}

}  // namespace

namespace {

// Half the width of the blur's box for a spread of `radius`: a box of 2k + 1; 0 blurs nothing.
int BoxHalf(double radius) {
  if (radius <= 0) return 0;
  const int width = std::max(1, int(std::lround(std::sqrt(4.0 * radius * radius + 1.0))));
  return width / 2;
}

// The w x h plane set to 255 over the rectangle `r` (inside it) and 0 elsewhere, then blurred as
// BlurPlane blurs it. The blur's passes reach 3k rows up and down, so every row inside the
// rectangle that far from its top and bottom comes out the same: a plane cut down to the rows
// about the rectangle's top and bottom, with enough of its inside between them, gives every
// row there is, and a tall rectangle (an opaque photo's shadow) is blurred over a few rows
// rather than all of them.
void BlurredRectangle(uint8_t* plane, int w, int h, QRect r, double radius) {
  const int k = BoxHalf(radius);
  const int reach = 3 * k;
  // Rows of the inside kept below its top and above its bottom: every row the blur reaches from
  // a row of the edges' reach is then one of the inside, as in the whole plane, and the row
  // taken for all the left-out ones, `reach` below the top, is one of them.
  const int kept = reach + 1;
  const auto fill = [&](uint8_t* rows, int n, int top, int bottom) {
    std::memset(rows, 0, size_t(w) * size_t(n));
    for (int y = std::max(0, top); y <= std::min(n - 1, bottom); ++y)
      std::memset(rows + size_t(y) * size_t(w) + r.left(), 255, size_t(r.width()));
  };
  if (k == 0 || r.isEmpty() || r.height() <= 2 * kept) {
    fill(plane, h, r.top(), r.bottom());
    BlurPlane(plane, w, h, radius);
    return;
  }
  // Rows [from, to) of the whole plane are left out of the cut one.
  const int from = r.top() + kept, to = r.bottom() + 1 - kept, out = to - from;
  const int h2 = h - out;
  std::vector<uint8_t> cut(size_t(w) * size_t(h2));
  fill(cut.data(), h2, r.top(), r.bottom() - out);
  BlurPlane(cut.data(), w, h2, radius);
  for (int y = 0; y < h; ++y) {
    const int y2 = y < from ? y : y >= to ? y - out : r.top() + reach;
    std::memcpy(plane + size_t(y) * size_t(w), cut.data() + size_t(y2) * size_t(w), size_t(w));
  }
}

}  // namespace

void BlurPlane(uint8_t* plane, int w, int h, double radius) {
  if (w <= 0 || h <= 0 || radius <= 0) return;
  const int k = BoxHalf(radius);  // a box of 2k + 1
  if (k == 0) return;
  const BoxQuotient q(2 * k + 1);
  if (q.ByMultiplication())
    RunBoxPipeline<true>(plane, w, h, k, q);
  else
    RunBoxPipeline<false>(plane, w, h, k, q);
}

void BlurPlane(std::vector<uint8_t>& plane, int w, int h, double radius) {
  if (plane.size() < size_t(std::max(w, 0)) * size_t(std::max(h, 0))) return;
  BlurPlane(plane.data(), w, h, radius);
}

QImage WithDropShadow(const QImage& src, double radius, int offX, int offY, bool grow, QColor color,
                      QPoint* contentOffset) {
  if (src.isNull()) return src;
  const int m = grow ? std::max(1, int(std::lround(3.4 * radius))) : 0;
  const int cx = m + (grow ? std::max(0, -offX) : 0), cy = m + (grow ? std::max(0, -offY) : 0);
  const int w = grow ? src.width() + 2 * m + std::abs(offX) : src.width();
  const int h = grow ? src.height() + 2 * m + std::abs(offY) : src.height();
  QImage in = src;
  Normalise(in);
  // A photo with its shadow is made on every page of a print: into a kept buffer, whose rows
  // first hold the plane being blurred (one of the four bytes a pixel takes).
  QImage out = LargeImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) out = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return out;
  const size_t n = size_t(w) * size_t(h);
  uint8_t* const plane = out.bits();
  const bool opaque = in.format() == QImage::Format_RGB32;
  const int dx = cx + offX, dy = cy + offY;  // where the picture's pixel (0, 0) falls
  if (opaque) {
    BlurredRectangle(plane, w, h, QRect(dx, dy, in.width(), in.height()) & QRect(0, 0, w, h),
                     radius);
  } else {
    std::memset(plane, 0, n);
    for (int y = 0; y < in.height(); ++y) {
      const int ty = dy + y;
      if (ty < 0 || ty >= h) continue;
      const int x0 = std::max(0, -dx), x1 = std::min(in.width(), w - dx);
      if (x0 >= x1) continue;
      uint8_t* row = plane + size_t(ty) * size_t(w);
      const QRgb* line = reinterpret_cast<const QRgb*>(in.constScanLine(y));
      for (int x = x0; x < x1; ++x) row[dx + x] = uint8_t(qAlpha(line[x]));
    }
    BlurPlane(plane, w, h, radius);
  }
  const QRgb c = color.rgb();
  QRgb shade[256];  // the shadow's colour at each coverage
  for (int a = 0; a < 256; ++a) shade[a] = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), a));
  // The plane becomes the picture in place, from its last pixel back: pixel i takes bytes
  // 4i..4i+3, never before the coverage of any pixel still to come. Under an opaque photo the
  // shade is not made: the photo drawn next covers it.
  const int px0 = std::clamp(cx, 0, w), px1 = std::clamp(cx + in.width(), 0, w);
  const int py0 = std::clamp(cy, 0, h), py1 = std::clamp(cy + in.height(), 0, h);
  for (int y = h - 1; y >= 0; --y) {
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uint8_t* cover = plane + size_t(y) * size_t(w);
    const bool under = opaque && y >= py0 && y < py1;
    for (int x = w - 1; x >= 0; --x) {
      if (under && x < px1 && x >= px0) {
        x = px0;
        continue;
      }
      line[x] = shade[cover[x]];
    }
  }
  QPainter p(&out);
  p.drawImage(cx, cy, in);
  p.end();
  if (contentOffset) *contentOffset = QPoint(cx, cy);
  return out;
}

void* LargeBuffer(size_t n) {
  constexpr size_t kHuge = size_t(1) << 21;
  if (n < 4 * kHuge) return std::malloc(n);
  // On huge-page boundaries, but not asked for huge pages: where the system makes them on
  // request only, every first touch would wait for the kernel to compact memory, and on many
  // workers at once those waits cost more than the small pages' faults. Reuse (the kept
  // buffers) is what spares the faults.
  const size_t rounded = (n + kHuge - 1) / kHuge * kHuge;
  return std::aligned_alloc(kHuge, rounded);
}

namespace {

// The buffers of page-sized pictures that went, kept for the next ones: a renderer makes page
// after page of the same sizes on every core, and fresh memory costs the kernel's zeroing of
// every page, its page faults and, when it goes back, the flush of every core's mappings: on
// many workers that costs more than the pixels themselves. Only so much is kept.
// From a few megabytes: a photo at print size, turned or framed, is one of those, made on every
// page, and glibc hands such blocks back to the kernel as soon as they go.
constexpr size_t kKeptFrom = size_t(4) << 20;
constexpr size_t kKeptAtMost = size_t(128) << 20;

struct KeptBuffers {
  std::mutex m;
  std::multimap<size_t, void*> free;           // by capacity
  std::unordered_map<void*, size_t> capacity;  // every buffer handed out or kept
  size_t keptBytes = 0;
  size_t heldBytes = 0;  // of the buffers handed out and not given back
  // While a job keeps its freed memory (FreedMemoryKept): the most its buffers held at once.
  bool job = false;
  size_t jobHeldAtMost = 0;
  // The jobs' threads that took a buffer here while one ran, large or small (a preview's decode
  // is small), each by a small block of its own allocator arena (ArenaMark); `jobs` counts the
  // runs of jobs, so a thread marks once a run.
  std::vector<void*> marks;
  unsigned jobs = 0;
  LargeBufferCounts counts;
};

KeptBuffers& Kept() {
  static KeptBuffers* k = new KeptBuffers;  // outlives every picture, even static ones
  return *k;
}

void Held(KeptBuffers& k, size_t n) {
  k.heldBytes += n;
  if (k.job) k.jobHeldAtMost = std::max(k.jobHeldAtMost, k.heldBytes);
  k.counts.heldAtMost = std::max(k.counts.heldAtMost, k.heldBytes + k.keptBytes);
}

// How much may lie kept with `held` bytes handed out. While a job runs, besides the bound, what
// its buffers held at their most and hold no longer: a job draws page after page of a few sizes
// on every core, and a buffer it let go is taken again within moments rather than mapped
// afresh. The buffers then hold no more at once than the bound beyond the job's own most, as
// they would with the bound alone.
size_t KeptAllowed(const KeptBuffers& k, size_t held) {
  return kKeptAtMost + (k.job && k.jobHeldAtMost > held ? k.jobHeldAtMost - held : 0);
}

// Frees kept buffers, the smallest first, until what is kept is within `allowed`; the caller
// frees the returned ones outside the lock.
void KeepWithin(KeptBuffers& k, size_t allowed, std::vector<void*>& dropped) {
  while (k.keptBytes > allowed && !k.free.empty()) {
    const auto it = k.free.begin();
    k.keptBytes -= it->first;
    dropped.push_back(it->second);
    k.capacity.erase(it->second);
    k.free.erase(it);
  }
}

// Frees the buffers a job let go on a thread of its own: unmapping a job's gigabyte takes the
// kernel some 50 ms (every page freed, every core's mappings flushed), and nobody waits for it.
struct FreeingAside {
  std::mutex m;
  std::condition_variable cv;
  int running = 0;
};

FreeingAside& Aside() {
  static FreeingAside* a = new FreeingAside;  // the threads may outlive static destructors
  return *a;
}

std::mutex gFreedKeptMutex;
int gFreedKept = 0;

// glibc's allocator keeps what the threads of a job freed in the arenas they allocated from: a
// page-sized buffer freed by any thread goes back to the arena it came from, and a worker's arena
// gives nothing back while a job runs (FreedMemoryKept) and little after it: malloc_trim hands
// back the free blocks inside every arena, but the free memory at the top of an arena other than
// the main one goes back only when a block of 64 KB or more of that arena is freed while the trim
// threshold is below it. Each thread that takes a large buffer during a job leaves such a block
// of its own arena here (ArenaMark), freed once the job is over with the threshold low.
constexpr size_t kArenaMark = size_t(256) << 10;
// The allocator's trim threshold outside jobs: what it comes to on its own once large blocks
// have come and gone. While a job's arenas are handed back: their whole free top goes.
constexpr int kTrimOutsideJobs = 64 << 20;
constexpr int kTrimGivingBack = 128 << 10;

// The memory the jobs that ended freed, handed back to the system: the buffers they let go, then
// the free tops of their threads' arenas and the free blocks of every arena. Not while another
// job keeps its freed memory: that job takes it up, and hands those arenas back with its own when
// it ends (a job that starts as soon as one ends, the composition after the photos' copies, would
// otherwise leave the first one's arenas full for good).
void GiveBack(const std::vector<void*>& buffers, const std::vector<void*>& marks) {
  for (void* p : buffers) std::free(p);
  std::lock_guard lock(gFreedKeptMutex);
  if (gFreedKept > 0) {
    KeptBuffers& k = Kept();
    std::lock_guard kept(k.m);
    k.marks.insert(k.marks.end(), marks.begin(), marks.end());
    return;
  }
  mallopt(M_TRIM_THRESHOLD, kTrimGivingBack);
  for (void* p : marks) std::free(p);
  malloc_trim(0);
  mallopt(M_TRIM_THRESHOLD, kTrimOutsideJobs);
}

// The buffers freed, and the memory handed back when `marks` are the arenas of a job that ended,
// on a thread of their own; WaitForBuffersFreed returns once it is done.
void FreeAside(const std::vector<void*>& buffers, const std::vector<void*>& marks = {}) {
  if (buffers.empty() && marks.empty()) return;
  FreeingAside& a = Aside();
  {
    std::lock_guard g(a.m);
    ++a.running;
  }
  const auto release = [&a](const std::vector<void*>& b, const std::vector<void*>& m) {
    if (m.empty())
      for (void* p : b) std::free(p);
    else
      GiveBack(b, m);
    std::lock_guard g(a.m);
    if (--a.running == 0) a.cv.notify_all();
  };
  if (!threads::StartDetached([buffers, marks, release] { release(buffers, marks); }))
    release(buffers, marks);  // no thread: freed here
}

// The run of jobs under way (KeptBuffers::jobs), 0 outside jobs: the takers of small buffers read
// it without the lock, and the calling thread's last run marked.
std::atomic<unsigned> gJobRun{0};
thread_local unsigned tMarked = 0;

// The calling thread's arena marked for the job that runs, once a run of jobs (under k.m). The
// block comes from the thread's own arena: a job sets blocks of that size to come from the
// arenas, not from mappings of their own.
void ArenaMark(KeptBuffers& k) {
  if (!k.job || tMarked == k.jobs) return;
  if (void* mark = std::malloc(kArenaMark)) {
    k.marks.push_back(mark);
    tMarked = k.jobs;
  }
}

}  // namespace

void* TakeLargeBuffer(size_t n) {
  KeptBuffers& k = Kept();
  if (n < kKeptFrom) {
    // A worker that only decodes small pictures in a job (the previews of an album's pages) grows
    // its arena there all the same.
    const unsigned run = gJobRun.load(std::memory_order_relaxed);
    if (run != 0 && tMarked != run) {
      std::lock_guard lock(k.m);
      ArenaMark(k);
    }
    return std::malloc(n);
  }
  {
    std::lock_guard lock(k.m);
    ArenaMark(k);
    // A kept buffer of that size or up to twice as large: it lies in memory already, and a
    // fresh one would have the kernel fault in and zero every page of it anew (a print job
    // turns page after page of buffers of a few sizes, one about twice another).
    const auto it = k.free.lower_bound(n);
    if (it != k.free.end() && it->first - n <= n) {
      void* p = it->second;
      k.keptBytes -= it->first;
      Held(k, it->first);
      ++k.counts.reused;
      k.counts.reusedBytes += n;
      k.free.erase(it);
      return p;
    }
  }
  // None fits: what is kept of other sizes makes room for the new one, so that the buffers never
  // hold more at once than the kept ones are allowed beyond what is handed out.
  std::vector<void*> dropped;
  {
    std::lock_guard lock(k.m);
    KeepWithin(k, KeptAllowed(k, k.heldBytes + n), dropped);
  }
  for (void* d : dropped) std::free(d);
  void* p = LargeBuffer(n);
  if (p) {
    std::lock_guard lock(k.m);
    k.capacity[p] = n;
    Held(k, n);
    ++k.counts.fresh;
    k.counts.freshBytes += n;
  }
  return p;
}

void GiveBackLargeBuffer(void* p) {
  if (!p) return;
  KeptBuffers& k = Kept();
  {
    std::lock_guard lock(k.m);
    const auto c = k.capacity.find(p);
    if (c != k.capacity.end()) {
      const size_t n = c->second;
      k.heldBytes -= n;
      if (k.keptBytes + n <= KeptAllowed(k, k.heldBytes)) {
        k.free.emplace(n, p);
        k.keptBytes += n;
        return;
      }
      k.capacity.erase(c);
    }
  }
  std::free(p);
}

size_t LargeBuffersKeptAtMost() { return kKeptAtMost; }

// glibc's allocator: blocks up to 32 MB (a photo at print size) from its heaps rather than
// from mappings of their own, the heaps grown 64 MB at a time and never cut back while a job
// runs. The pictures of a page (some 36 MB each) stay with the kept buffers above.
FreedMemoryKept::FreedMemoryKept() {
  std::lock_guard lock(gFreedKeptMutex);
  if (gFreedKept++ > 0) return;
  {
    KeptBuffers& k = Kept();
    std::lock_guard kept(k.m);
    k.job = true;
    k.jobHeldAtMost = k.heldBytes;
    if (++k.jobs == 0) ++k.jobs;  // 0 stands for no job
    gJobRun.store(k.jobs, std::memory_order_relaxed);
  }
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// The kept buffers go and what the jobs freed goes back to the system, on a thread of its own
// (handing it back takes a good tenth of a second after a print job); the allocator back to its
// own default pad and to heaps cut back when 64 MB lie free at their top.
FreedMemoryKept::~FreedMemoryKept() {
  std::unique_lock lock(gFreedKeptMutex);
  if (--gFreedKept > 0) return;
  std::vector<void*> dropped, marks;
  {
    KeptBuffers& k = Kept();
    std::lock_guard kept(k.m);
    k.job = false;
    k.jobHeldAtMost = 0;
    gJobRun.store(0, std::memory_order_relaxed);
    KeepWithin(k, 0, dropped);
    marks.swap(k.marks);
  }
  mallopt(M_TOP_PAD, 128 << 10);
  mallopt(M_TRIM_THRESHOLD, kTrimOutsideJobs);
  lock.unlock();
  FreeAside(dropped, marks);
}

void WaitForBuffersFreed() {
  FreeingAside& a = Aside();
  std::unique_lock g(a.m);
  a.cv.wait(g, [&] { return a.running == 0; });
}

void GiveBackFreedMemory() {
  WaitForBuffersFreed();
  malloc_trim(0);
}

void StartLargeBufferCounts() {
  KeptBuffers& k = Kept();
  std::lock_guard lock(k.m);
  k.counts = {};
  k.counts.heldAtMost = k.heldBytes + k.keptBytes;
}

LargeBufferCounts LargeBufferCountsSoFar() {
  KeptBuffers& k = Kept();
  std::lock_guard lock(k.m);
  return k.counts;
}

void ForgetLargeBuffers() {
  std::vector<void*> dropped;
  {
    KeptBuffers& k = Kept();
    std::lock_guard lock(k.m);
    KeepWithin(k, 0, dropped);
  }
  FreeAside(dropped);
}

namespace {
void GiveBackRows(void* p) { GiveBackLargeBuffer(p); }
}  // namespace

QImage LargeImage(int w, int h, QImage::Format format) {
  if (w <= 0 || h <= 0) return QImage();
  const int depth = QImage(1, 1, format).depth();
  const qsizetype bpl = ((qsizetype(w) * depth + 31) / 32) * 4;
  if (bpl > std::numeric_limits<int>::max() / 2) return QImage();
  void* rows = TakeLargeBuffer(size_t(bpl) * size_t(h));
  if (!rows) return QImage();
  QImage img(static_cast<uchar*>(rows), w, h, bpl, format, GiveBackRows, rows);
  if (img.isNull()) GiveBackRows(rows);
  return img;
}

QImage Cropped(const QImage& src, QRect r) {
  r = r.normalized().intersected(src.rect());
  if (r.isEmpty()) return QImage();
  if (src.depth() != 32 || qint64(r.width()) * r.height() * 4 < qint64(kKeptFrom))
    return src.copy(r);
  // A page-sized cut into a kept buffer, row by row, as QImage::copy would make it.
  QImage out = LargeImage(r.width(), r.height(), src.format());
  if (out.isNull()) return src.copy(r);
  for (int y = 0; y < r.height(); ++y)
    std::memcpy(out.scanLine(y), src.constScanLine(r.top() + y) + qsizetype(r.left()) * 4,
                size_t(r.width()) * 4);
  out.setDotsPerMeterX(src.dotsPerMeterX());
  out.setDotsPerMeterY(src.dotsPerMeterY());
  out.setOffset(src.offset());
  out.setColorSpace(src.colorSpace());
  for (const QString& key : src.textKeys()) out.setText(key, src.text(key));
  return out;
}

}  // namespace q4::imaging
