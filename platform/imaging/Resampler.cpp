#include "platform/imaging/Resampler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"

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

// The planes (G, B, R and, with alpha, A) packed into 32-bit pixels along the walk, in tiles
// so that a turned walk stays within the cache. A premultiplied colour is held at most its
// alpha: the kernel's overshoot may lift it above.
template <bool kAlpha>
void Pack(const uint8_t* const* planes, const Walk& wk, QImage& out) {
  const int ow = out.width(), oh = out.height();
  uchar* const bits = out.bits();
  const qsizetype bpl = out.bytesPerLine();
  const uint8_t *g = planes[0], *b = planes[1], *r = planes[2], *a = planes[3];
  constexpr int kTile = 64;
  for (int y0 = 0; y0 < oh; y0 += kTile) {
    const int y1 = std::min(oh, y0 + kTile);
    for (int x0 = 0; x0 < ow; x0 += (wk.dx == 1 ? ow : kTile)) {
      const int x1 = wk.dx == 1 ? ow : std::min(ow, x0 + kTile);
      for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(bits + y * bpl);
        qsizetype i = wk.base + x0 * wk.dx + y * wk.dy;
        for (int x = x0; x < x1; ++x, i += wk.dx) {
          if constexpr (kAlpha) {
            const uint32_t al = a[i];
            line[x] = (al << 24) | (std::min<uint32_t>(r[i], al) << 16) |
                      (std::min<uint32_t>(g[i], al) << 8) | std::min<uint32_t>(b[i], al);
          } else {
            line[x] = 0xFF000000u | (uint32_t(r[i]) << 16) | (uint32_t(g[i]) << 8) | b[i];
          }
        }
      }
    }
  }
}

}  // namespace

struct Resampler::Work {
  SwsContext* context = nullptr;
  ~Work() { sws_freeContext(context); }
};

Resampler::Resampler(ResampleKernel kernel) : kernel_(kernel), work_(std::make_unique<Work>()) {}

Resampler::~Resampler() = default;

QImage Resampler::Resample(QImage src, int w, int h, int orientation) {
  if (src.isNull()) return src;
  const QSize from = src.size(), s = ResolveSize(from, w, h);
  const bool alpha = src.hasAlphaChannel();
  const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  QImage in = std::move(src).convertToFormat(format);
  if (in.isNull()) return QImage();
  if (s == from) return ApplyExifOrientation(in, orientation);
  QuietLibrary();

  // The picture goes in as its rows are and comes out in planes, one a channel: the library
  // then filters every channel apart, and with full chroma on input and accurate rounding an
  // even colour stays that colour at any ratio.
  const int flags = (kernel_ == ResampleKernel::Bicubic ? SWS_BICUBIC : SWS_LANCZOS) |
                    SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT;
  const AVPixelFormat packedIn = alpha ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_0RGB32;
  const AVPixelFormat planar = alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP;
  Work& wk = *work_;
  wk.context = sws_getCachedContext(wk.context, in.width(), in.height(), packedIn, s.width(),
                                    s.height(), planar, flags, nullptr, nullptr, nullptr);
  if (!wk.context) {
    // A size the library refuses: Qt's own smooth scale, turned the same way.
    QImage out = in.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return ApplyExifOrientation(out.convertToFormat(format), orientation);
  }

  const int nPlanes = alpha ? 4 : 3;
  const qsizetype stride = Aligned(s.width());
  const size_t planeSize = size_t(stride) * size_t(s.height());
  // The vector code may write a little past a row's end.
  Buffer buffer;
  if (!Reserve(buffer, planeSize * size_t(nPlanes) + size_t(kAlign))) return QImage();
  uint8_t* const p0 = buffer.data;
  uint8_t* planes[4] = {p0, p0 + planeSize, p0 + 2 * planeSize,
                        alpha ? p0 + 3 * planeSize : nullptr};
  int strides[4] = {int(stride), int(stride), int(stride), alpha ? int(stride) : 0};
  const uint8_t* const source[4] = {in.constBits(), nullptr, nullptr, nullptr};
  const int sourceStride[4] = {int(in.bytesPerLine()), 0, 0, 0};
  if (sws_scale(wk.context, source, sourceStride, 0, in.height(), planes, strides) != s.height())
    return QImage();

  // The source picture let go (the caller's too, when it gave it up) before the result is made.
  in = QImage();

  const bool turned = orientation >= 5 && orientation <= 8;
  const int ow = turned ? s.height() : s.width(), oh = turned ? s.width() : s.height();
  QImage out = LargeImage(ow, oh, format);
  if (out.isNull()) out = QImage(ow, oh, format);
  if (out.isNull()) return out;
  const uint8_t* const packed[4] = {planes[0], planes[1], planes[2], planes[3]};
  const Walk walk = WalkFor(orientation, s.width(), s.height(), stride);
  if (alpha)
    Pack<true>(packed, walk, out);
  else
    Pack<false>(packed, walk, out);
  return out;
}

QImage ResampledHighQuality(const QImage& src, int w, int h, ResampleKernel kernel) {
  Resampler r(kernel);
  QImage out = r.Resample(src, w, h);
  return out;
}

}  // namespace q4::imaging
