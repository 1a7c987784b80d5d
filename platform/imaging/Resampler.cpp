#include "platform/imaging/Resampler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define Q4_TURN_AVX2 1
#endif

#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/RowScaler.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace q4::imaging {

namespace {

// Rows of the planes start on this boundary, as the library's vector code prefers.
constexpr qsizetype kAlign = 64;

qsizetype Aligned(qsizetype n) { return (n + kAlign - 1) / kAlign * kAlign; }

struct Buffer {
  uint8_t* data = nullptr;
  size_t size = 0;
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  bool kept = false;  // from TakeLargeBuffer
  ~Buffer() {
    if (kept)
      GiveBackLargeBuffer(data);
    else
      std::free(data);
  }
};

// At least n bytes in the buffer; a large one kept from a picture that went, its pages already
// mapped, so filling it costs no page faults.
bool Reserve(Buffer& b, size_t n) {
  if (b.size >= n) return true;
  if (b.kept)
    GiveBackLargeBuffer(b.data);
  else
    std::free(b.data);
  b.data = nullptr;
  b.size = 0;
  b.kept = false;
  if (n >= size_t(16) << 20) {
    b.data = static_cast<uint8_t*>(TakeLargeBuffer(n));
    if (!b.data) return false;
    b.kept = true;
    b.size = n;
    return true;
  }
  const size_t rounded = (n + size_t(kAlign) - 1) / size_t(kAlign) * size_t(kAlign);
  b.data = static_cast<uint8_t*>(std::aligned_alloc(size_t(kAlign), rounded));
  if (!b.data) return false;
  b.size = n;
  return true;
}

void QuietLibrary() {
  static std::once_flag once;
  // The library warns on stderr about rows that do not start on its preferred boundary.
  std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

// Where pixel (X, Y) of the upright picture lies among the resampled one's plane elements
// (w x h, rows `s` apart): base + X dx + Y dy, for the eight EXIF orientations as
// ApplyExifOrientation turns them.
struct Walk {
  qsizetype base, dx, dy;
};
Walk WalkFor(int o, qsizetype w, qsizetype h, qsizetype s) {
  switch (o) {
    case 2:  // mirrored left to right
      return {w - 1, -1, s};
    case 3:  // half a turn
      return {(h - 1) * s + w - 1, -1, -s};
    case 4:  // mirrored top to bottom
      return {(h - 1) * s, 1, -s};
    case 5:  // mirrored, then a quarter turn anticlockwise: rows become columns
      return {0, s, 1};
    case 6:  // a quarter turn clockwise
      return {(h - 1) * s, -s, 1};
    case 7:  // mirrored, then a quarter turn clockwise
      return {(h - 1) * s + w - 1, -s, -1};
    case 8:  // a quarter turn anticlockwise
      return {w - 1, s, -1};
    default:
      return {0, 1, s};
  }
}

// Plane element i (G, B, R and, with alpha, A) as a 32-bit pixel. A premultiplied colour is held
// at most its alpha: the kernel's overshoot may lift it above.
template <bool kAlpha>
inline uint32_t PackPixel(const uint8_t* const* planes, qsizetype i) {
  const uint8_t *g = planes[0], *b = planes[1], *r = planes[2];
  if constexpr (kAlpha) {
    const uint32_t al = planes[3][i];
    return (al << 24) | (std::min<uint32_t>(r[i], al) << 16) | (std::min<uint32_t>(g[i], al) << 8) |
           std::min<uint32_t>(b[i], al);
  } else {
    return 0xFF000000u | (uint32_t(r[i]) << 16) | (uint32_t(g[i]) << 8) | b[i];
  }
}

// Rows [yFrom, yTo) of the upright picture (ow pixels wide), element i of the walk as pixel(i)
// gives it, row y at bits + (y - yFrom) * bpl; in tiles, so that a turned walk stays within the
// cache.
template <class Pixel>
void Pack(const Pixel& pixel, const Walk& wk, int ow, int yFrom, int yTo, uchar* bits,
          qsizetype bpl) {
  constexpr int kTile = 64;
  for (int y0 = yFrom; y0 < yTo; y0 += kTile) {
    const int y1 = std::min(yTo, y0 + kTile);
    for (int x0 = 0; x0 < ow; x0 += (wk.dx == 1 ? ow : kTile)) {
      const int x1 = wk.dx == 1 ? ow : std::min(ow, x0 + kTile);
      for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(bits + (y - yFrom) * bpl);
        qsizetype i = wk.base + x0 * wk.dx + y * wk.dy;
        for (int x = x0; x < x1; ++x, i += wk.dx) line[x] = pixel(i);
      }
    }
  }
}

// n pixels of one plane row from element `from` into a 32-bit row, left to right.
template <bool kAlpha>
void PackLine(const uint8_t* const* planes, qsizetype from, int n, uint32_t* line) {
  const uint8_t* const p[4] = {planes[0] + from, planes[1] + from, planes[2] + from,
                               kAlpha ? planes[3] + from : nullptr};
  for (int x = 0; x < n; ++x) line[x] = PackPixel<kAlpha>(p, x);
}

void PackRows(bool alpha, const uint8_t* const* planes, const Walk& wk, int ow, int yFrom, int yTo,
              uchar* bits, qsizetype bpl) {
  if (alpha)
    Pack([planes](qsizetype i) { return PackPixel<true>(planes, i); }, wk, ow, yFrom, yTo, bits,
         bpl);
  else
    Pack([planes](qsizetype i) { return PackPixel<false>(planes, i); }, wk, ow, yFrom, yTo, bits,
         bpl);
}

// Pixels [x0, x1) of rows [y0, y1) of the upright picture from a picture of 32-bit pixels, one
// at a time along the walk, row y at bits + (y - yFrom) * bpl.
void WalkPixels(const uint32_t* pixels, const Walk& wk, int x0, int x1, int y0, int y1, int yFrom,
                uchar* bits, qsizetype bpl) {
  for (int y = y0; y < y1; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(bits + (y - yFrom) * bpl);
    for (int x = x0; x < x1; ++x) line[x] = pixels[wk.base + x * wk.dx + y * wk.dy];
  }
}

#ifdef Q4_TURN_AVX2
// A turned walk (a step across the upright picture is a row of the kept one, a step down it the
// next pixel of that row, forwards or backwards) in blocks of 8 x 8: the eight kept rows of a
// block loaded, turned in registers, and stored as eight upright rows; the edges beyond whole
// blocks pixel by pixel.
__attribute__((target("avx2"))) void TurnedAvx2(const uint32_t* pixels, const Walk& wk, int ow,
                                                int yFrom, int yTo, uchar* bits, qsizetype bpl) {
  const __m256i backwards = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  int y0 = yFrom;
  for (; y0 + 8 <= yTo; y0 += 8) {
    int x0 = 0;
    for (; x0 + 8 <= ow; x0 += 8) {
      __m256i r[8];
      for (int i = 0; i < 8; ++i) {
        // Pixels (x0 + i, y0 .. y0 + 7) of the upright picture lie side by side in a kept row.
        const uint32_t* p = pixels + wk.base + (x0 + i) * wk.dx + y0 * wk.dy;
        r[i] = wk.dy == 1
                   ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
                   : _mm256_permutevar8x32_epi32(
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 7)), backwards);
      }
      __m256i t[8], u[8];
      for (int k = 0; k < 8; k += 2) {
        t[k] = _mm256_unpacklo_epi32(r[k], r[k + 1]);
        t[k + 1] = _mm256_unpackhi_epi32(r[k], r[k + 1]);
      }
      for (int k = 0; k < 8; k += 4) {
        u[k] = _mm256_unpacklo_epi64(t[k], t[k + 2]);
        u[k + 1] = _mm256_unpackhi_epi64(t[k], t[k + 2]);
        u[k + 2] = _mm256_unpacklo_epi64(t[k + 1], t[k + 3]);
        u[k + 3] = _mm256_unpackhi_epi64(t[k + 1], t[k + 3]);
      }
      for (int j = 0; j < 4; ++j) {
        auto* low = reinterpret_cast<uint32_t*>(bits + (y0 + j - yFrom) * bpl) + x0;
        auto* high = reinterpret_cast<uint32_t*>(bits + (y0 + j + 4 - yFrom) * bpl) + x0;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(low),
                            _mm256_permute2x128_si256(u[j], u[j + 4], 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(high),
                            _mm256_permute2x128_si256(u[j], u[j + 4], 0x31));
      }
    }
    WalkPixels(pixels, wk, x0, ow, y0, y0 + 8, yFrom, bits, bpl);
  }
  WalkPixels(pixels, wk, 0, ow, y0, yTo, yFrom, bits, bpl);
}
#endif

// The same from a picture of 32-bit pixels, the walk's elements its pixels: a walk along the
// rows copies them, backwards when mirrored; a turned one goes in blocks.
void PackRows(const uint32_t* pixels, const Walk& wk, int ow, int yFrom, int yTo, uchar* bits,
              qsizetype bpl) {
  if (wk.dx == 1 || wk.dx == -1) {
    for (int y = yFrom; y < yTo; ++y) {
      auto* line = reinterpret_cast<uint32_t*>(bits + (y - yFrom) * bpl);
      const uint32_t* from = pixels + wk.base + y * wk.dy;
      if (wk.dx == 1)
        std::memcpy(line, from, size_t(ow) * 4);
      else
        std::reverse_copy(from - (ow - 1), from + 1, line);
    }
    return;
  }
#ifdef Q4_TURN_AVX2
  static const bool withAvx2 = __builtin_cpu_supports("avx2");
  if (withAvx2) return TurnedAvx2(pixels, wk, ow, yFrom, yTo, bits, bpl);
#endif
  Pack([pixels](qsizetype i) { return pixels[i]; }, wk, ow, yFrom, yTo, bits, bpl);
}

bool Turned(int orientation) { return orientation >= 5 && orientation <= 8; }

// The planes of a picture of w x h in one buffer, rows `stride` apart.
struct Planes {
  uint8_t* p[4] = {nullptr, nullptr, nullptr, nullptr};
  int strides[4] = {0, 0, 0, 0};
  qsizetype stride = 0;
};

bool PlanesIn(Buffer& buffer, int w, int h, bool alpha, Planes& out) {
  const int nPlanes = alpha ? 4 : 3;
  out.stride = Aligned(w);
  const size_t planeSize = size_t(out.stride) * size_t(h);
  // The vector code may write a little past a row's end.
  if (!Reserve(buffer, planeSize * size_t(nPlanes) + size_t(kAlign))) return false;
  for (int i = 0; i < 4; ++i) {
    out.p[i] = i < nPlanes ? buffer.data + planeSize * size_t(i) : nullptr;
    out.strides[i] = i < nPlanes ? int(out.stride) : 0;
  }
  return true;
}

int Flags(ResampleKernel k) {
  // With full chroma on input and accurate rounding an even colour stays that colour at any
  // ratio.
  return (k == ResampleKernel::Bicubic ? SWS_BICUBIC : SWS_LANCZOS) | SWS_ACCURATE_RND |
         SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT;
}

}  // namespace

// Rows fed to the library at a time while the result streams into a picture, and the input
// lines its vertical filter reaches over at most (Lanczos takes 7 when enlarging; reducing, a
// line fed makes at most one row): one call makes at most (kStreamFeed + kStreamReach) times
// the enlargement's rows, the band the rows are made in.
constexpr int kStreamFeed = 8;
constexpr int kStreamReach = 32;
constexpr int kStreamSteepest = 16;

struct Resampler::Work {
  SwsContext* context = nullptr;
  mutable SwsContext* small = nullptr;
  // The result's planes, kept from one picture to the next; the band of upright rows handed
  // out; the planes of a reduced copy.
  Buffer planes;
  mutable Buffer band, smallPlanes;
  Planes result;
  // An opaque picture on the Lanczos kernel, no side below half, goes through the row scaler:
  // its result in 32-bit pixels, rows `packedBpl` apart, in place of the planes.
  RowScaler rows;
  bool rowScaled = false;
  Buffer packed;
  qsizetype packedBpl = 0;
  QSize from, to;
  bool alpha = false;
  int fed = 0, made = 0;
  bool ready = false;
  // Streaming into a picture: the band the library makes its rows in, the picture's rows and the
  // part of the result they take.
  Buffer streamPlanes;
  Planes stream;
  int streamRows = 0;
  uchar* into = nullptr;
  qsizetype intoBpl = 0;
  QRect part;
  ~Work() {
    sws_freeContext(context);
    sws_freeContext(small);
  }
};

Resampler::Resampler(ResampleKernel kernel) : kernel_(kernel), work_(std::make_unique<Work>()) {}

Resampler::~Resampler() = default;

bool Resampler::Start(QSize from, bool alpha, int w, int h, QImage* into, QPoint origin) {
  Work& wk = *work_;
  wk.ready = false;
  wk.fed = wk.made = 0;
  wk.into = nullptr;
  wk.rowScaled = false;
  if (from.isEmpty()) return false;
  const QSize s = ResolveSize(from, w, h);
  if (s.isEmpty()) return false;
  // The row scaler makes the same kernel in a third of the library's time, its taps a few
  // hundred bytes of a row apart where the library splits the picture into planes and packs it
  // again; the library keeps what the row scaler does not take.
  if (kernel_ == ResampleKernel::Lanczos && !alpha && RowScaler::Takes(from, s)) {
    if (into) {
      if (!wk.rows.Begin(from, s, *into, origin, RowScaler::Reduction::Lanczos)) return false;
      wk.into = into->bits();
    } else {
      wk.packedBpl = qsizetype(s.width()) * 4;
      if (!Reserve(wk.packed, size_t(wk.packedBpl) * size_t(s.height()))) return false;
      QImage kept(wk.packed.data, s.width(), s.height(), wk.packedBpl, QImage::Format_RGB32);
      if (!wk.rows.Begin(from, s, kept, QPoint(), RowScaler::Reduction::Lanczos)) return false;
    }
    wk.from = from;
    wk.to = s;
    wk.alpha = false;
    wk.rowScaled = true;
    return true;
  }
  QuietLibrary();
  // The picture goes in as its rows are and comes out in planes, one a channel: the library
  // then filters every channel apart, so a resample shifts no colour and bleeds no chroma.
  const AVPixelFormat packedIn = alpha ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_0RGB32;
  const AVPixelFormat planar = alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP;
  wk.context = sws_getCachedContext(wk.context, from.width(), from.height(), packedIn, s.width(),
                                    s.height(), planar, Flags(kernel_), nullptr, nullptr, nullptr);
  if (!wk.context) return false;
  wk.from = from;
  wk.to = s;
  wk.alpha = alpha;
  return true;
}

bool Resampler::Begin(QSize from, bool alpha, int w, int h) {
  Work& wk = *work_;
  if (!Start(from, alpha, w, h, nullptr, QPoint())) return false;
  return wk.rowScaled || PlanesIn(wk.planes, wk.to.width(), wk.to.height(), alpha, wk.result);
}

bool Resampler::BeginInto(QSize from, bool alpha, int w, int h, QImage& into, QPoint origin) {
  Work& wk = *work_;
  if (!Start(from, alpha, w, h, &into, origin)) return false;
  if (wk.rowScaled) return true;
  const QRect part(origin, into.size());
  const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (into.isNull() || into.format() != format || !QRect(QPoint(), wk.to).contains(part))
    return false;
  // The library cannot take the rows in slices for a reduction much steeper than that (its
  // vertical filter outgrows what it keeps of them).
  if (wk.from.height() > kStreamSteepest * wk.to.height()) return false;
  const int ratio = (wk.to.height() + wk.from.height() - 1) / wk.from.height();
  wk.streamRows = std::min(wk.to.height(), (kStreamFeed + kStreamReach) * std::max(1, ratio));
  if (!PlanesIn(wk.streamPlanes, wk.to.width(), wk.streamRows, alpha, wk.stream)) return false;
  wk.into = into.bits();
  wk.intoBpl = into.bytesPerLine();
  wk.part = part;
  return true;
}

bool Resampler::Feed(const uchar* rows, qsizetype bytesPerLine, int n) {
  Work& wk = *work_;
  if (!(wk.context || wk.rowScaled) || n <= 0 || wk.fed + n > wk.from.height()) return false;
  if (wk.rowScaled) {
    if (!wk.rows.Feed(rows, bytesPerLine, n)) return false;
    wk.fed += n;
    return true;
  }
  if (wk.into) return FeedInto(rows, bytesPerLine, n);
  const uint8_t* const source[4] = {rows, nullptr, nullptr, nullptr};
  const int sourceStride[4] = {int(bytesPerLine), 0, 0, 0};
  // Slices go in top to bottom; the library keeps the rows its filter still needs.
  const int made =
      sws_scale(wk.context, source, sourceStride, wk.fed, n, wk.result.p, wk.result.strides);
  if (made < 0) return false;
  wk.fed += n;
  wk.made += made;
  return true;
}

bool Resampler::FeedInto(const uchar* rows, qsizetype bytesPerLine, int n) {
  Work& wk = *work_;
  const int sourceStride[4] = {int(bytesPerLine), 0, 0, 0};
  for (int i = 0; i < n; i += kStreamFeed) {
    const int m = std::min(kStreamFeed, n - i);
    // The library writes row y of the result at plane + y * stride: the planes are given from
    // `made` rows before the band, so the rows this call makes land in the band's own rows.
    uint8_t* planes[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int p = 0; p < 4; ++p)
      if (wk.stream.p[p])
        planes[p] = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(wk.stream.p[p]) -
                                               uintptr_t(wk.made) * uintptr_t(wk.stream.stride));
    const uint8_t* const source[4] = {rows + qsizetype(i) * bytesPerLine, nullptr, nullptr,
                                      nullptr};
    const int made =
        sws_scale(wk.context, source, sourceStride, wk.fed, m, planes, wk.stream.strides);
    if (made < 0 || made > wk.streamRows) return false;
    // The rows made that fall in the part, packed into the picture's rows.
    const int top = std::max(wk.made, wk.part.top());
    const int bottom = std::min(wk.made + made, wk.part.top() + wk.part.height());
    for (int y = top; y < bottom; ++y) {
      auto* line = reinterpret_cast<uint32_t*>(wk.into + (y - wk.part.top()) * wk.intoBpl);
      const qsizetype from = qsizetype(y - wk.made) * wk.stream.stride + wk.part.left();
      if (wk.alpha)
        PackLine<true>(wk.stream.p, from, wk.part.width(), line);
      else
        PackLine<false>(wk.stream.p, from, wk.part.width(), line);
    }
    wk.fed += m;
    wk.made += made;
  }
  return true;
}

bool Resampler::End() {
  Work& wk = *work_;
  if (wk.rowScaled) {
    wk.ready = wk.rows.End();
    if (wk.ready) wk.made = wk.to.height();
  } else {
    wk.ready = wk.context && wk.fed == wk.from.height() && wk.made == wk.to.height();
  }
  return wk.ready;
}

QSize Resampler::ResultSize(int orientation) const {
  const Work& wk = *work_;
  if (!wk.ready || wk.into) return {};
  return Turned(orientation) ? wk.to.transposed() : wk.to;
}

QImage Resampler::Packed(int orientation) const {
  const Work& wk = *work_;
  if (!wk.ready || wk.into) return QImage();
  const QSize u = ResultSize(orientation);
  const QImage::Format format =
      wk.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  QImage out = LargeImage(u.width(), u.height(), format);
  if (out.isNull()) out = QImage(u, format);
  if (out.isNull()) return out;
  PackResult(orientation, 0, u.height(), out.bits(), out.bytesPerLine());
  return out;
}

void Resampler::PackResult(int orientation, int yFrom, int yTo, uchar* bits, qsizetype bpl) const {
  const Work& wk = *work_;
  const QSize u = ResultSize(orientation);
  if (wk.rowScaled) {
    const Walk walk = WalkFor(orientation, wk.to.width(), wk.to.height(), wk.packedBpl / 4);
    PackRows(reinterpret_cast<const uint32_t*>(wk.packed.data), walk, u.width(), yFrom, yTo, bits,
             bpl);
  } else {
    const Walk walk = WalkFor(orientation, wk.to.width(), wk.to.height(), wk.result.stride);
    PackRows(wk.alpha, wk.result.p, walk, u.width(), yFrom, yTo, bits, bpl);
  }
}

bool Resampler::UprightRows(
    int orientation, int band,
    const std::function<bool(const uchar* rows, qsizetype bytesPerLine, int n)>& rows) const {
  const Work& wk = *work_;
  if (!wk.ready || wk.into || band <= 0) return false;
  const QSize u = ResultSize(orientation);
  const bool upright = orientation < 2 || orientation > 8;
  // Pixels already upright go out as they lie.
  if (wk.rowScaled && upright) {
    for (int y = 0; y < u.height(); y += band)
      if (!rows(wk.packed.data + qsizetype(y) * wk.packedBpl, wk.packedBpl,
                std::min(band, u.height() - y)))
        return false;
    return true;
  }
  const qsizetype bpl = qsizetype(u.width()) * 4;
  if (!Reserve(wk.band, size_t(bpl) * size_t(band))) return false;
  for (int y = 0; y < u.height(); y += band) {
    const int n = std::min(band, u.height() - y);
    PackResult(orientation, y, y + n, wk.band.data, bpl);
    if (!rows(wk.band.data, bpl, n)) return false;
  }
  return true;
}

QImage Resampler::Reduced(int w, int h, int orientation) const {
  const Work& wk = *work_;
  if (!wk.ready || wk.into) return QImage();
  const bool turned = Turned(orientation);
  const QSize upright = ResolveSize(ResultSize(orientation), w, h);
  if (upright.isEmpty()) return QImage();
  const QSize s = turned ? upright.transposed() : upright;
  const AVPixelFormat planar = wk.alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP;
  QuietLibrary();
  // Each small pixel the mean of the large ones it covers: what a large reduction wants, at
  // half the bicubic kernel's cost, whose taps grow with the ratio.
  wk.small = sws_getCachedContext(
      wk.small, wk.to.width(), wk.to.height(), wk.rowScaled ? AV_PIX_FMT_0RGB32 : planar, s.width(),
      s.height(), planar, SWS_AREA | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT,
      nullptr, nullptr, nullptr);
  Planes p;
  if (!wk.small || !PlanesIn(wk.smallPlanes, s.width(), s.height(), wk.alpha, p)) return QImage();
  const uint8_t* const packed[4] = {wk.packed.data, nullptr, nullptr, nullptr};
  const int packedStride[4] = {int(wk.packedBpl), 0, 0, 0};
  const uint8_t* const planes[4] = {wk.result.p[0], wk.result.p[1], wk.result.p[2], wk.result.p[3]};
  if (sws_scale(wk.small, wk.rowScaled ? packed : planes,
                wk.rowScaled ? packedStride : wk.result.strides, 0, wk.to.height(), p.p,
                p.strides) != s.height())
    return QImage();
  const QImage::Format format =
      wk.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  QImage out = LargeImage(upright.width(), upright.height(), format);
  if (out.isNull()) out = QImage(upright, format);
  if (out.isNull()) return out;
  const Walk walk = WalkFor(orientation, s.width(), s.height(), p.stride);
  PackRows(wk.alpha, p.p, walk, upright.width(), 0, upright.height(), out.bits(),
           out.bytesPerLine());
  return out;
}

QImage Resampler::Resample(QImage src, int w, int h, int orientation) {
  if (src.isNull()) return src;
  const QSize from = src.size(), s = ResolveSize(from, w, h);
  const bool alpha = src.hasAlphaChannel();
  const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  QImage in = std::move(src).convertToFormat(format);
  if (in.isNull()) return QImage();
  if (s == from) return ApplyExifOrientation(in, orientation);
  if (!Begin(from, alpha, s.width(), s.height())) {
    if (work_->context) return QImage();  // no memory for the planes
    // A size the library refuses: Qt's own smooth scale, turned the same way.
    QImage out = in.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return ApplyExifOrientation(out.convertToFormat(format), orientation);
  }
  if (!Feed(in.constBits(), in.bytesPerLine(), in.height()) || !End()) return QImage();
  // The source picture let go (the caller's too, when it gave it up) before the result is made.
  in = QImage();
  return Packed(orientation);
}

QImage ResampledHighQuality(const QImage& src, int w, int h, ResampleKernel kernel) {
  Resampler r(kernel);
  QImage out = r.Resample(src, w, h);
  return out;
}

}  // namespace q4::imaging
