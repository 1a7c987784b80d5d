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

// lerp(a, b, w) = (a (256 - f) + b f) >> 8 in every 16-bit lane, w holding 128 f: that is
// a + ((b - a) f >> 8), which one high multiply of 2 (b - a) by 128 f gives exactly.
__attribute__((target("avx2"))) inline __m256i Lerp(__m256i a, __m256i b, __m256i w) {
  const __m256i d = _mm256_sub_epi16(b, a);
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(d, d), w));
}

// Two 64-bit reads: the pixel pairs at a and at b.
__attribute__((target("avx2"))) inline __m128i Pairs(const uint32_t* a, const uint32_t* b) {
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                   reinterpret_cast<const double*>(b)));
}

// The same where all four source pixels of every sample lie inside the picture: four samples at
// a time, each pixel pair side by side had in one 64-bit read, the left pixels and the right
// ones set apart and widened to 16 bits a channel, blended down and then across with nothing
// masked. (Gathering the pixels of eight samples at once is slower on processors whose gathers
// are microcoded.)
__attribute__((target("avx2"))) void InsideAvx2(const Source& s, const Row& r, int from, int to,
                                                uint32_t* out) {
  const __m256i opaque = _mm256_set1_epi32(int(s.opaque));
  const __m256i apart = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  const __m256i spread = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
  const __m128i steps = _mm_setr_epi32(0, 1, 2, 3), low = _mm_set1_epi32(0xFF);
  const __m128i du = _mm_mullo_epi32(steps, _mm_set1_epi32(r.du));
  const __m128i dv = _mm_mullo_epi32(steps, _mm_set1_epi32(r.dv));
  const qsizetype below = s.stride;
  int x = from;
  for (; x + 4 <= to; x += 4) {
    const int32_t u0 = r.u + x * r.du, v0 = r.v + x * r.dv;
    const uint32_t* p[4];
    for (int i = 0; i < 4; ++i)
      p[i] = s.pixels + qsizetype((v0 + i * r.dv) >> 16) * below + ((u0 + i * r.du) >> 16);
    const __m256i top = _mm256_or_si256(
        _mm256_permutevar8x32_epi32(_mm256_setr_m128i(Pairs(p[0], p[1]), Pairs(p[2], p[3])), apart),
        opaque);
    const __m256i bottom = _mm256_or_si256(
        _mm256_permutevar8x32_epi32(
            _mm256_setr_m128i(Pairs(p[0] + below, p[1] + below), Pairs(p[2] + below, p[3] + below)),
            apart),
        opaque);
    // The weights times 128, each in the four lanes of its sample.
    const __m128i u = _mm_add_epi32(_mm_set1_epi32(u0), du);
    const __m128i v = _mm_add_epi32(_mm_set1_epi32(v0), dv);
    const __m128i fx = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(u, 8), low), 7);
    const __m128i fy = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(v, 8), low), 7);
    const __m256i wx = _mm256_permutevar8x32_epi32(
        _mm256_castsi128_si256(_mm_or_si128(fx, _mm_slli_epi32(fx, 16))), spread);
    const __m256i wy = _mm256_permutevar8x32_epi32(
        _mm256_castsi128_si256(_mm_or_si128(fy, _mm_slli_epi32(fy, 16))), spread);
    const __m256i left = Lerp(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(top)),
                              _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bottom)), wy);
    const __m256i right = Lerp(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(top, 1)),
                               _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bottom, 1)), wy);
    const __m256i sample = Lerp(left, right, wx);
    const __m256i packed = _mm256_packus_epi16(sample, sample);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
  }
  for (; x < to; ++x) out[x] = Sample(s, r.u + x * r.du, r.v + x * r.dv);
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

QImage BilinearTurnFitted(const QImage& src, double degrees, int turnedW, int turnedH, int w,
                          int h) {
  const bool opaque = src.format() == QImage::Format_RGB32;
  if (src.isNull() || w <= 0 || h <= 0 || turnedW <= 0 || turnedH <= 0 ||
      !(opaque || src.format() == QImage::Format_ARGB32_Premultiplied))
    return QImage();
  QImage out = LargeImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) out = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return out;
  const Source s{reinterpret_cast<const uint32_t*>(src.constBits()), src.width(), src.height(),
                 src.bytesPerLine() / 4, opaque ? 0xFF000000u : 0u};
  // Result pixel (X, Y), at its centre, stands at ((X + 1/2) kx, (Y + 1/2) ky) of the turned
  // picture, which comes from source point R ((X + 1/2) kx - tw/2, (Y + 1/2) ky - th/2) +
  // (sw/2, sh/2), R turning by `degrees` the way the painter's rotate(degrees) does; the samples
  // are taken about the source pixels' centres.
  const double kx = double(turnedW) / w, ky = double(turnedH) / h;
  const double rad = degrees * M_PI / 180.0, c = std::cos(rad), sn = std::sin(rad);
  const double cu = c * kx, sv = sn * kx;  // the source step of one result pixel along a row
  constexpr double kOne = 65536.0;
  const int32_t du = int32_t(std::lround(cu * kOne)), dv = int32_t(std::lround(sv * kOne));
  // The result is made in tiles of a few rows by a few columns, so the source pixels a tile
  // reads stay in the cache for all its rows: a row across a turned picture reads a little of
  // many source rows, and the next row reads the same ones again.
  constexpr int kBand = 32, kColumns = 128;
  struct Span4 {
    Row r;
    int from, to, inFrom, inTo;
  };
  Span4 band[kBand];
  for (int y0 = 0; y0 < h; y0 += kBand) {
    const int rows = std::min(kBand, h - y0);
    for (int i = 0; i < rows; ++i) {
      const int y = y0 + i;
      const double py = (y + 0.5 - h / 2.0) * ky, px = (0.5 - w / 2.0) * kx;
      const double u = px * c - py * sn + src.width() / 2.0 - 0.5;
      const double v = px * sn + py * c + src.height() / 2.0 - 0.5;
      Span4& b = band[i];
      b.r = Row{int32_t(std::lround(u * kOne)), int32_t(std::lround(v * kOne)), du, dv};
      // The positions step in whole 1/65536ths, which leaves them up to some 1/40 of a pixel
      // from the exact ones by the row's end: the spans below keep that far off their edges.
      constexpr double kOff = 0.05;
      // Where some source pixel reaches the sample, with two pixels to spare; where the sample
      // and the pixels right of it and below it lie inside the picture.
      b.from = 0, b.to = w;
      Span(u, cu, -1.0 - kOff, src.width() + kOff, 2, w, b.from, b.to);
      Span(v, sv, -1.0 - kOff, src.height() + kOff, 2, w, b.from, b.to);
      b.inFrom = b.from, b.inTo = b.to;
      Span(u, cu, kOff, src.width() - 1.0 - kOff, 0, w, b.inFrom, b.inTo);
      Span(v, sv, kOff, src.height() - 1.0 - kOff, 0, w, b.inFrom, b.inTo);
      auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
      std::memset(line, 0, size_t(b.from) * 4);
      std::memset(line + b.to, 0, size_t(w - b.to) * 4);
    }
    for (int x0 = 0; x0 < w; x0 += kColumns) {
      const int x1 = std::min(w, x0 + kColumns);
      for (int i = 0; i < rows; ++i) {
        const Span4& b = band[i];
        const int from = std::max(b.from, x0), to = std::min(b.to, x1);
        if (to > from)
          SampleRow(s, b.r, from, to, b.inFrom, b.inTo,
                    reinterpret_cast<uint32_t*>(out.scanLine(y0 + i)));
      }
    }
  }
  return out;
}

QImage BilinearTurn(const QImage& src, double degrees, int w, int h) {
  return BilinearTurnFitted(src, degrees, w, h, w, h);
}

}  // namespace q4::imaging
