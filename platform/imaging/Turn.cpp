#include "platform/imaging/Turn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/imaging/ImageOps.h"

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define Q4_TURN_AVX2 1
#endif

namespace q4::imaging {

namespace {

// Where the samples of one result row come from: source position (in 1/65536 of a pixel, from
// the first pixel's centre) of result pixel x at u + x du, v + x dv.
struct Row {
  int32_t u, v, du, dv;
};

// The source as the sampler reads it: its pixels, rows `stride` pixels apart, alpha set on each
// pixel read when it is opaque.
struct Source {
  const uint32_t* pixels;
  int w, h;
  qsizetype stride;
  uint32_t opaque;
};

inline uint32_t At(const Source& s, int x, int y) {
  return unsigned(x) < unsigned(s.w) && unsigned(y) < unsigned(s.h)
             ? s.pixels[qsizetype(y) * s.stride + x] | s.opaque
             : 0;
}

// (a (256 - f) + b f) >> 8 for the two channels in bits 0-7 and 16-23 of a and b.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t lo = ((a & 0xFFu) * (256 - f) + (b & 0xFFu) * f) >> 8;
  const uint32_t hi = (((a >> 16) & 0xFFu) * (256 - f) + ((b >> 16) & 0xFFu) * f) >> 8;
  return lo | (hi << 16);
}

// One result pixel from the four source pixels around its sample, blended down then across,
// each channel on its own.
inline uint32_t Sample(const Source& s, int32_t u, int32_t v) {
  const int x = u >> 16, y = v >> 16;
  const uint32_t fx = (uint32_t(u) >> 8) & 0xFFu, fy = (uint32_t(v) >> 8) & 0xFFu;
  const uint32_t p00 = At(s, x, y), p01 = At(s, x + 1, y);
  const uint32_t p10 = At(s, x, y + 1), p11 = At(s, x + 1, y + 1);
  const uint32_t rb = Blend(Blend(p00 & 0x00FF00FFu, p10 & 0x00FF00FFu, fy),
                            Blend(p01 & 0x00FF00FFu, p11 & 0x00FF00FFu, fy), fx);
  const uint32_t ag = Blend(Blend((p00 >> 8) & 0x00FF00FFu, (p10 >> 8) & 0x00FF00FFu, fy),
                            Blend((p01 >> 8) & 0x00FF00FFu, (p11 >> 8) & 0x00FF00FFu, fy), fx);
  return rb | (ag << 8);
}

void RowPlain(const Source& s, const Row& r, int from, int to, uint32_t* out) {
  for (int x = from; x < to; ++x) out[x] = Sample(s, r.u + x * r.du, r.v + x * r.dv);
}

#ifdef Q4_TURN_AVX2
__attribute__((target("avx2"))) inline __m256i Gathered(const Source& s, __m256i x, __m256i y,
                                                        __m256i opaque) {
  const __m256i inside =
      _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(x, _mm256_set1_epi32(-1)),
                                        _mm256_cmpgt_epi32(_mm256_set1_epi32(s.w), x)),
                       _mm256_and_si256(_mm256_cmpgt_epi32(y, _mm256_set1_epi32(-1)),
                                        _mm256_cmpgt_epi32(_mm256_set1_epi32(s.h), y)));
  const __m256i index =
      _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(int(s.stride))), x);
  const __m256i p = _mm256_mask_i32gather_epi32(
      _mm256_setzero_si256(), reinterpret_cast<const int*>(s.pixels), index, inside, 4);
  return _mm256_or_si256(p, _mm256_and_si256(inside, opaque));
}

// (a (256 - f) + b f) >> 8 in every 16-bit lane; f and 256 - f given in both halves of a lane.
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i a, __m256i b, __m256i f, __m256i nf) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, nf), _mm256_mullo_epi16(b, f)),
                           8);
}

// Eight result pixels at a time, the very values of Sample.
__attribute__((target("avx2"))) void RowAvx2(const Source& s, const Row& r, int from, int to,
                                             uint32_t* out) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i du = _mm256_mullo_epi32(steps, _mm256_set1_epi32(r.du));
  const __m256i dv = _mm256_mullo_epi32(steps, _mm256_set1_epi32(r.dv));
  const __m256i low = _mm256_set1_epi32(0x00FF00FF), one = _mm256_set1_epi32(1);
  const __m256i opaque = _mm256_set1_epi32(int(s.opaque));
  const __m256i full = _mm256_set1_epi32(0x01000100);  // 256 in both halves
  int x = from;
  for (; x + 8 <= to; x += 8) {
    const __m256i u = _mm256_add_epi32(_mm256_set1_epi32(r.u + x * r.du), du);
    const __m256i v = _mm256_add_epi32(_mm256_set1_epi32(r.v + x * r.dv), dv);
    const __m256i px = _mm256_srai_epi32(u, 16), py = _mm256_srai_epi32(v, 16);
    const __m256i px1 = _mm256_add_epi32(px, one), py1 = _mm256_add_epi32(py, one);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(u, 8), _mm256_set1_epi32(0xFF));
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(v, 8), _mm256_set1_epi32(0xFF));
    const __m256i wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    const __m256i wy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
    const __m256i nx = _mm256_sub_epi16(full, wx), ny = _mm256_sub_epi16(full, wy);
    const __m256i p00 = Gathered(s, px, py, opaque), p01 = Gathered(s, px1, py, opaque);
    const __m256i p10 = Gathered(s, px, py1, opaque), p11 = Gathered(s, px1, py1, opaque);
    const __m256i rb =
        Blend8(Blend8(_mm256_and_si256(p00, low), _mm256_and_si256(p10, low), wy, ny),
               Blend8(_mm256_and_si256(p01, low), _mm256_and_si256(p11, low), wy, ny), wx, nx);
    const __m256i ag = Blend8(Blend8(_mm256_and_si256(_mm256_srli_epi32(p00, 8), low),
                                     _mm256_and_si256(_mm256_srli_epi32(p10, 8), low), wy, ny),
                              Blend8(_mm256_and_si256(_mm256_srli_epi32(p01, 8), low),
                                     _mm256_and_si256(_mm256_srli_epi32(p11, 8), low), wy, ny),
                              wx, nx);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_or_si256(rb, _mm256_slli_epi32(ag, 8)));
  }
  RowPlain(s, r, x, to, out);
}

// The same where all four source pixels of every sample lie inside the picture: each pair side
// by side had in one 64-bit read, widened to 16 bits a channel, blended down and then across,
// with nothing masked; two samples at a time, one in each 128-bit half. (Gathering the pixels of
// eight samples at once is slower on processors whose gathers are microcoded.)
__attribute__((target("avx2"))) void InsideAvx2(const Source& s, const Row& r, int from, int to,
                                                uint32_t* out) {
  const __m128i opaque = _mm_set1_epi32(int(s.opaque));
  const __m256i full = _mm256_set1_epi16(256);
  // Source pixels (x, y) and (x + 1, y) of the sample at u, v, then the same one row down.
  const auto pair = [&](int32_t u, int32_t v, qsizetype below) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(
        s.pixels + qsizetype(v >> 16) * s.stride + (u >> 16) + below));
  };
  int x = from;
  for (; x + 2 <= to; x += 2) {
    const int32_t u0 = r.u + x * r.du, v0 = r.v + x * r.dv;
    const int32_t u1 = u0 + r.du, v1 = v0 + r.dv;
    const __m256i top = _mm256_cvtepu8_epi16(
        _mm_or_si128(_mm_unpacklo_epi64(pair(u0, v0, 0), pair(u1, v1, 0)), opaque));
    const __m256i bottom = _mm256_cvtepu8_epi16(
        _mm_or_si128(_mm_unpacklo_epi64(pair(u0, v0, s.stride), pair(u1, v1, s.stride)), opaque));
    // The weights, each repeated in every 16-bit lane of its 64 bits.
    constexpr uint64_t kLanes = 0x0001000100010001u;
    const uint64_t fy0 = uint64_t((v0 >> 8) & 0xFF) * kLanes,
                   fy1 = uint64_t((v1 >> 8) & 0xFF) * kLanes;
    const uint64_t fx0 = uint64_t((u0 >> 8) & 0xFF) * kLanes,
                   fx1 = uint64_t((u1 >> 8) & 0xFF) * kLanes;
    constexpr uint64_t kFull = 256 * kLanes;
    // Down: each sample's left pixel's four channels and its right one's.
    const __m256i fy = _mm256_setr_epi64x(static_cast<long long>(fy0), static_cast<long long>(fy0),
                                          static_cast<long long>(fy1), static_cast<long long>(fy1));
    const __m256i down =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(top, _mm256_sub_epi16(full, fy)),
                                           _mm256_mullo_epi16(bottom, fy)),
                          8);
    // Across: the left one by 256 - fx, the right one by fx, added.
    const __m256i weighed = _mm256_mullo_epi16(
        down, _mm256_setr_epi64x(static_cast<long long>(kFull - fx0), static_cast<long long>(fx0),
                                 static_cast<long long>(kFull - fx1), static_cast<long long>(fx1)));
    const __m256i across =
        _mm256_srli_epi16(_mm256_add_epi16(weighed, _mm256_srli_si256(weighed, 8)), 8);
    const __m256i packed = _mm256_packus_epi16(across, across);
    out[x] = uint32_t(_mm256_extract_epi32(packed, 0));
    out[x + 1] = uint32_t(_mm256_extract_epi32(packed, 4));
  }
  if (x < to) {
    const int32_t u = r.u + x * r.du, v = r.v + x * r.dv;
    out[x] = Sample(s, u, v);
  }
}
#endif

// Result pixels [from, to) of a row; [inFrom, inTo) among them have all four source pixels of
// their samples inside the picture.
void SampleRow(const Source& s, const Row& r, int from, int to, int inFrom, int inTo,
               uint32_t* out) {
#ifdef Q4_TURN_AVX2
  static const bool withAvx2 = __builtin_cpu_supports("avx2");
  if (withAvx2) {
    inFrom = std::clamp(inFrom, from, to);
    inTo = std::clamp(inTo, inFrom, to);
    RowAvx2(s, r, from, inFrom, out);
    InsideAvx2(s, r, inFrom, inTo, out);
    RowAvx2(s, r, inTo, to, out);
    return;
  }
#endif
  RowPlain(s, r, from, to, out);
}

// Narrows [from, to) to the result pixels x of a row at which a + x d lies strictly within
// (lo, hi), widened by `spare` pixels each side.
void Span(double a, double d, double lo, double hi, int spare, int w, int& from, int& to) {
  if (std::abs(d) < 1e-12) {
    if (a <= lo || a >= hi) from = to = 0;
    return;
  }
  double x0 = (lo - a) / d, x1 = (hi - a) / d;
  if (x0 > x1) std::swap(x0, x1);
  from = std::clamp(std::max(from, int(std::floor(x0)) + 1 - spare), 0, w);
  to = std::clamp(std::min(to, int(std::ceil(x1)) + spare), from, w);
}

}  // namespace

QImage BilinearTurn(const QImage& src, double degrees, int w, int h) {
  const bool opaque = src.format() == QImage::Format_RGB32;
  if (src.isNull() || w <= 0 || h <= 0 ||
      !(opaque || src.format() == QImage::Format_ARGB32_Premultiplied))
    return QImage();
  QImage out = LargeImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) out = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return out;
  const Source s{reinterpret_cast<const uint32_t*>(src.constBits()), src.width(), src.height(),
                 src.bytesPerLine() / 4, opaque ? 0xFF000000u : 0u};
  // Result pixel (X, Y), at its centre, comes from source point R (X + 1/2 - w/2, Y + 1/2 - h/2)
  // + (sw/2, sh/2), R turning by `degrees` the way the painter's rotate(degrees) does; the
  // samples are taken about the source pixels' centres.
  const double rad = degrees * M_PI / 180.0, c = std::cos(rad), sn = std::sin(rad);
  constexpr double kOne = 65536.0;
  const int32_t du = int32_t(std::lround(c * kOne)), dv = int32_t(std::lround(sn * kOne));
  for (int y = 0; y < h; ++y) {
    const double py = y + 0.5 - h / 2.0, px = 0.5 - w / 2.0;
    const double u = px * c - py * sn + src.width() / 2.0 - 0.5;
    const double v = px * sn + py * c + src.height() / 2.0 - 0.5;
    const Row r{int32_t(std::lround(u * kOne)), int32_t(std::lround(v * kOne)), du, dv};
    auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
    // The positions step in whole 1/65536ths, which leaves them up to some 1/40 of a pixel from
    // the exact ones by the row's end: the spans below keep that far off their edges.
    constexpr double kOff = 0.05;
    // Where some source pixel reaches the sample, with two pixels to spare; where the sample and
    // the pixels right of it and below it lie inside the picture.
    int from = 0, to = w;
    Span(u, c, -1.0 - kOff, src.width() + kOff, 2, w, from, to);
    Span(v, sn, -1.0 - kOff, src.height() + kOff, 2, w, from, to);
    int inFrom = from, inTo = to;
    Span(u, c, kOff, src.width() - 1.0 - kOff, 0, w, inFrom, inTo);
    Span(v, sn, kOff, src.height() - 1.0 - kOff, 0, w, inFrom, inTo);
    std::memset(line, 0, size_t(from) * 4);
    if (to > from) SampleRow(s, r, from, to, inFrom, inTo, line);
    std::memset(line + to, 0, size_t(w - to) * 4);
  }
  return out;
}

}  // namespace q4::imaging
