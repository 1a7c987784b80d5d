#include "platform/imaging/RowScaler.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define Q4_REDUCE_AVX2 1
#endif

#include "platform/imaging/ImageOps.h"

// The filter loops are built for the processor the build targets and again for ones with
// AVX2 and with AVX-512, and the best the processor runs is taken at start: on integers all give
// the same pixels.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define Q4_DUE_VERSIONI \
  __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define Q4_DUE_VERSIONI
#endif

namespace q4::imaging {

namespace {

// An enlargement reaches three source pixels on each side of a result pixel's centre; a reduction
// to no less than half covers at most three source pixels with each result pixel for the mean,
// and the Lanczos kernel stretched by the factor reaches at most twelve.
constexpr int kLanczosTaps = 6;
constexpr int kMeanTaps = 3;
constexpr int kTaps = 12;  // the most a side takes
// A reducing side reads its source pixels four at a time: its taps in groups of four.
constexpr int kGroup = 4;
// Weights in 1/16384: one is exactly 1 << kBits and fits a signed 16-bit lane.
constexpr int kBits = 14;
// A run of the horizontal pass is filtered in whole vectors of this many samples, running on into
// the next run (which then writes its own): no run ends on a slow tail of single samples. The
// rows and weights have this much room past their end.
constexpr int kVector = 32;

// Source samples go in as value << 7; a product through Mul comes out at 64 times the value
// after the horizontal pass and at 32 times after the vertical one.
constexpr int kInShift = 7;
constexpr int kOutShift = 5;

// (a * b) / 32768, rounded: one instruction where the processor has it (pmulhrsw), which the
// compiler finds in this very form.
inline int16_t Mul(int16_t a, int16_t b) {
  return int16_t((((int32_t(a) * int32_t(b)) >> 14) + 1) >> 1);
}

double Lanczos3(double t) {
  if (t == 0) return 1;
  if (t <= -3 || t >= 3) return 0;
  const double p = M_PI * t;
  return 3 * std::sin(p) * std::sin(p / 3) / (p * p);
}

// The taps of one result pixel along one side: the first source index (before clamping) and the
// weights, summing to exactly 1 << kBits (those past the side's count are 0).
struct Taps {
  int first = 0;
  int16_t w[kTaps + 2] = {};  // two past the most, for the vertical pass's three at a time
};

// The weights rounded to kBits, what the rounding left over going to the largest, so the set
// sums to one exactly.
void Round(const double* w, int n, Taps& t) {
  double sum = 0;
  for (int k = 0; k < n; ++k) sum += w[k];
  int total = 0, largest = 0;
  for (int k = 0; k < n; ++k) {
    t.w[k] = int16_t(std::lround(w[k] / sum * (1 << kBits)));
    total += t.w[k];
    if (t.w[k] > t.w[largest]) largest = k;
  }
  t.w[largest] = int16_t(t.w[largest] + ((1 << kBits) - total));
}

// How a side is filtered: growing, on the Lanczos kernel; shrinking (or keeping its size), by
// the mean of the pixels covered or on the Lanczos kernel stretched by the factor.
enum class Side { Grows, Mean, Lanczos };

Side SideOf(int from, int to, RowScaler::Reduction reduction) {
  if (to > from) return Side::Grows;
  return reduction == RowScaler::Reduction::Lanczos && to < from ? Side::Lanczos : Side::Mean;
}

// How many taps a side from `from` to `to` pixels takes: a stretched kernel reaches three times
// the factor on each side of a result pixel's centre.
int TapsOf(Side side, int from, int to) {
  if (side == Side::Grows) return kLanczosTaps;
  if (side == Side::Mean) return kMeanTaps;
  return std::min(kTaps, int(std::ceil(6.0 * from / to)));
}

// Result pixels [o0, o0 + n) of a side going from `from` to `to` pixels: growing, the Lanczos
// kernel with the centres aligned; shrinking on the Lanczos kernel, the same stretched by the
// factor; by the mean, each result pixel the mean of the source pixels it covers, a pixel covered
// in part counting for that part.
std::vector<Taps> TapsFor(Side side, int from, int to, int o0, int n) {
  std::vector<Taps> out(static_cast<size_t>(n));
  const double scale = double(from) / double(to);
  const int taps = TapsOf(side, from, to);
  for (int i = 0; i < n; ++i) {
    Taps& t = out[size_t(i)];
    double w[kTaps] = {};
    const double c = (o0 + i + 0.5) * scale - 0.5;
    if (side == Side::Grows) {
      t.first = int(std::floor(c)) - 2;
      for (int k = 0; k < kLanczosTaps; ++k) w[k] = Lanczos3(c - (t.first + k));
      Round(w, kLanczosTaps, t);
    } else if (side == Side::Lanczos) {
      // The source pixels strictly inside the stretched kernel's reach.
      t.first = int(std::floor(c - 3 * scale)) + 1;
      for (int k = 0; k < taps; ++k) w[k] = Lanczos3((c - (t.first + k)) / scale);
      Round(w, taps, t);
    } else {
      const double a = (o0 + i) * scale, b = std::min<double>(from, (o0 + i + 1) * scale);
      t.first = std::min(int(std::floor(a)), from - 1);
      for (int k = 0; k < kMeanTaps; ++k) {
        const double cell = t.first + k;
        w[k] = std::max(0.0, std::min(b, cell + 1) - std::max(a, cell));
      }
      Round(w, kMeanTaps, t);
    }
  }
  return out;
}

// n pixels of a source row as samples for a growing side's horizontal pass; the fourth byte,
// alpha in Format_RGB32, taken as opaque whatever came in, so it comes out opaque (a growing side
// takes only opaque pictures).
Q4_DUE_VERSIONI
void Widen(const uint8_t* __restrict src, int16_t* __restrict out, int n) {
  for (int j = 0; j < 4 * n; ++j) out[j] = int16_t((src[j] | ((j & 3) == 3 ? 255 : 0)) << kInShift);
}

// One run of result samples whose taps start a fixed distance before them: out[j] from
// src[j + 4 k] (a pixel is four samples) with weight w[k * stride + j].
Q4_DUE_VERSIONI
void Horizontal(const int16_t* __restrict src, const int16_t* __restrict w, qsizetype stride,
                int16_t* __restrict out, int n) {
  for (int j = 0; j < n; ++j) {
    int16_t acc = 0;
    for (int k = 0; k < kLanczosTaps; ++k)
      acc = int16_t(acc + Mul(src[j + 4 * k], w[k * stride + j]));
    out[j] = acc;
  }
}

// A reducing side's horizontal pass: result pixel x of a row from the source pixels from
// first[x] of `src` (the row's pixels, with room to read a whole group past the last reached),
// its taps in `groups` groups of four. The weights of group g's first two taps are at
// w[2 g stride + 8 x] and w[2 g stride + 8 x + 1], those of its last two at
// w[(2 g + 1) stride + 8 x] and one further (each pair repeated four times, once a channel, as
// the vector form takes them). Each sample is the weighted sum in 32 bits brought to 64 times the
// value, as the enlarging pass leaves it, so the vertical pass takes both. The vector form gives
// the very same samples.
void ReduceRowPlain(const uint8_t* src, const int32_t* first, const int16_t* w, qsizetype stride,
                    int groups, int16_t* out, int n) {
  for (int x = 0; x < n; ++x) {
    const uint8_t* p = src + qsizetype(first[x]) * 4;
    int32_t acc[4] = {};
    for (int g = 0; g < groups; ++g) {
      const int16_t* a = w + 2 * g * stride + 8 * qsizetype(x);
      const int16_t* b = a + stride;
      const uint8_t* q = p + 16 * g;
      for (int c = 0; c < 4; ++c)
        acc[c] += a[0] * q[c] + a[1] * q[4 + c] + b[0] * q[8 + c] + b[1] * q[12 + c];
    }
    for (int c = 0; c < 4; ++c) out[4 * x + c] = int16_t((acc[c] + (1 << 7)) >> 8);
  }
}

#ifdef Q4_REDUCE_AVX2
// Two result pixels to a vector, one a lane: for each group, each lane takes the 16 bytes of its
// pixel's four source pixels, lays the channels of the first two side by side (b0 b1 g0 g1 ...)
// and those of the last two, widened to 16 bits, and multiplies and adds them in pairs with its
// weights.
template <int kGroups>
__attribute__((target("avx2"))) inline __m256i ReduceTwo(const uint8_t* src, const int32_t* first,
                                                         const int16_t* w, qsizetype stride,
                                                         int i) {
  const __m256i low = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0,
                                       -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i high =
      _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1, 8, -1, 12, -1,
                       9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  const uint8_t* p0 = src + qsizetype(first[i]) * 4;
  const uint8_t* p1 = src + qsizetype(first[i + 1]) * 4;
  __m256i acc = _mm256_set1_epi32(1 << 7);
  for (int g = 0; g < kGroups; ++g) {
    const __m256i px = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 16 * g))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 16 * g)), 1);
    const int16_t* a = w + 2 * g * stride + 8 * qsizetype(i);
    const __m256i wa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i wb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + stride));
    acc = _mm256_add_epi32(acc,
                           _mm256_add_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(px, low), wa),
                                            _mm256_madd_epi16(_mm256_shuffle_epi8(px, high), wb)));
  }
  return _mm256_srai_epi32(acc, 8);
}

// The number of groups fixed, so that the loop over them unrolls.
template <int kGroups>
__attribute__((target("avx2"))) void ReduceRowAvx2(const uint8_t* src, const int32_t* first,
                                                   const int16_t* w, qsizetype stride, int16_t* out,
                                                   int n) {
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    // Pixels x, x + 1 in the lanes of the first, x + 2, x + 3 in those of the second: packed to
    // 16 bits, the lanes put back in order.
    const __m256i packed = _mm256_permute4x64_epi64(
        _mm256_packs_epi32(ReduceTwo<kGroups>(src, first, w, stride, x),
                           ReduceTwo<kGroups>(src, first, w, stride, x + 2)),
        0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * qsizetype(x)), packed);
  }
  if (x < n)
    ReduceRowPlain(src, first + x, w + 8 * qsizetype(x), stride, kGroups, out + 4 * qsizetype(x),
                   n - x);
}
#endif

void ReduceRow(const uint8_t* src, const int32_t* first, const int16_t* w, qsizetype stride,
               int groups, int16_t* out, int n) {
#ifdef Q4_REDUCE_AVX2
  static const bool withAvx2 = __builtin_cpu_supports("avx2");
  if (withAvx2) switch (groups) {
      case 1:
        return ReduceRowAvx2<1>(src, first, w, stride, out, n);
      case 2:
        return ReduceRowAvx2<2>(src, first, w, stride, out, n);
      case 3:
        return ReduceRowAvx2<3>(src, first, w, stride, out, n);
    }
#endif
  ReduceRowPlain(src, first, w, stride, groups, out, n);
}

// n pixels copied with the bits `set` set in each.
Q4_DUE_VERSIONI
void SetBits(const uint32_t* __restrict in, uint32_t* __restrict out, int n, uint32_t set) {
  for (int x = 0; x < n; ++x) out[x] = in[x] | set;
}

inline uint8_t ToByte(int16_t acc) {
  const int16_t v = int16_t((acc + (1 << (kOutShift - 1))) >> kOutShift);
  return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One result row from three rows of the horizontal pass.
Q4_DUE_VERSIONI
void Vertical3(const int16_t* __restrict r0, const int16_t* __restrict r1,
               const int16_t* __restrict r2, const int16_t* w, uint8_t* __restrict out, int n) {
  const int16_t w0 = w[0], w1 = w[1], w2 = w[2];
  for (int i = 0; i < n; ++i)
    out[i] = ToByte(int16_t(Mul(r0[i], w0) + Mul(r1[i], w1) + Mul(r2[i], w2)));
}

// One result row from six rows of the horizontal pass, clamped to 8 bits.
Q4_DUE_VERSIONI
void Vertical6(const int16_t* __restrict r0, const int16_t* __restrict r1,
               const int16_t* __restrict r2, const int16_t* __restrict r3,
               const int16_t* __restrict r4, const int16_t* __restrict r5, const int16_t* w,
               uint8_t* __restrict out, int n) {
  const int16_t w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3], w4 = w[4], w5 = w[5];
  for (int i = 0; i < n; ++i) {
    out[i] = ToByte(int16_t(Mul(r0[i], w0) + Mul(r1[i], w1) + Mul(r2[i], w2) + Mul(r3[i], w3) +
                            Mul(r4[i], w4) + Mul(r5[i], w5)));
  }
}

// Three rows of the horizontal pass weighed and added into `acc` (set by the first three).
Q4_DUE_VERSIONI
void Add3(int16_t* __restrict acc, const int16_t* __restrict r0, const int16_t* __restrict r1,
          const int16_t* __restrict r2, const int16_t* w, int n, bool first) {
  const int16_t w0 = w[0], w1 = w[1], w2 = w[2];
  for (int i = 0; i < n; ++i)
    acc[i] = int16_t((first ? 0 : acc[i]) + Mul(r0[i], w0) + Mul(r1[i], w1) + Mul(r2[i], w2));
}

// The last three added to `acc` and the sum clamped to 8 bits.
Q4_DUE_VERSIONI
void Last3(const int16_t* __restrict acc, const int16_t* __restrict r0,
           const int16_t* __restrict r1, const int16_t* __restrict r2, const int16_t* w,
           uint8_t* __restrict out, int n) {
  const int16_t w0 = w[0], w1 = w[1], w2 = w[2];
  for (int i = 0; i < n; ++i)
    out[i] = ToByte(int16_t(acc[i] + Mul(r0[i], w0) + Mul(r1[i], w1) + Mul(r2[i], w2)));
}

// One result row from `taps` rows of the horizontal pass (those past the last weighing 0): the
// mean's three and the enlargement's six at once, a stretched kernel's three at a time in blocks
// that stay in the first-level cache while every row is added in.
void Vertical(const int16_t* const* r, const int16_t* w, int taps, uint8_t* out, int n) {
  if (taps == 3) return Vertical3(r[0], r[1], r[2], w, out, n);
  if (taps == 6) return Vertical6(r[0], r[1], r[2], r[3], r[4], r[5], w, out, n);
  constexpr int kBlock = 1024;
  int16_t acc[kBlock];
  for (int b = 0; b < n; b += kBlock) {
    const int m = std::min(kBlock, n - b);
    int k = 0;
    for (; k + 3 < taps; k += 3) Add3(acc, r[k] + b, r[k + 1] + b, r[k + 2] + b, w + k, m, k == 0);
    Last3(acc, r[k] + b, r[k + 1] + b, r[k + 2] + b, w + k, out + b, m);
  }
}

}  // namespace

struct RowScaler::Work {
  QSize from, to;
  QRect part;
  Reduction reduction = Reduction::Mean;
  // Along the width: how it is filtered and the taps a column takes. Growing, the columns' taps
  // as four-sample weight rows (one a tap), the runs of columns whose taps start the same
  // distance before them, and the source columns they reach.
  Side colSide = Side::Mean;
  int colTaps = 0;
  std::vector<int16_t> weights;
  struct Run {
    int begin, end;  // samples of the part's row
    int shift;       // where the run's first tap starts, in samples of the source row
  };
  std::vector<Run> runs;
  int colFrom = 0, colTo = 0;
  // Shrinking instead: each column's first source pixel (from colFrom) and its weights as
  // ReduceRow takes them, in groups of four taps; the source row's pixels it reaches, as bytes.
  std::vector<int32_t> reduceFirst;
  std::vector<int16_t> reduceWeights;
  qsizetype reduceStride = 0;
  int groups = 0;
  std::vector<uint32_t> pixels;
  // Along the height: the taps a row takes, each part row's taps, and the source rows they reach.
  int rowTaps = 0;
  std::vector<Taps> rows;
  int rowFrom = 0, rowTo = 0;
  // A source row widened and its edges repeated; the ring of rows through the horizontal pass,
  // as many as a result row takes and room to spare.
  std::vector<int16_t> source;
  std::vector<int16_t> ring;
  int ringRows = 0;
  qsizetype samples = 0;            // of a part row
  uint32_t alphaSet = 0xFF000000u;  // or'ed into the pixels of an opaque picture
  uchar* into = nullptr;
  qsizetype intoBpl = 0;
  int fed = 0, made = 0;
  bool begun = false;
};

RowScaler::RowScaler() : work_(std::make_unique<Work>()) {}

RowScaler::~RowScaler() = default;

bool RowScaler::Takes(QSize from, QSize to) {
  return !from.isEmpty() && !to.isEmpty() && 2 * qint64(to.width()) >= from.width() &&
         2 * qint64(to.height()) >= from.height();
}

bool RowScaler::Begin(QSize from, QSize to, QImage& into, QPoint origin, Reduction reduction) {
  Work& wk = *work_;
  wk.begun = false;
  const QRect part(origin, into.size());
  const Side colSide = SideOf(from.width(), to.width(), reduction);
  const Side rowSide = SideOf(from.height(), to.height(), reduction);
  const bool opaque = into.format() == QImage::Format_RGB32;
  // Only the mean keeps within its pixels: the Lanczos kernel overshoots, and a premultiplied
  // colour could come out above its alpha.
  const bool alpha = into.format() == QImage::Format_ARGB32_Premultiplied &&
                     colSide == Side::Mean && rowSide == Side::Mean;
  if (!Takes(from, to) || into.isNull() || !(opaque || alpha) ||
      !QRect(QPoint(), to).contains(part))
    return false;
  wk.alphaSet = opaque ? 0xFF000000u : 0;
  // The filters depend only on the sizes, the part and the kernel: a worker that scales picture
  // after picture of one size makes them once.
  if (wk.from != from || wk.to != to || wk.part != part || wk.reduction != reduction) {
    wk.from = from;
    wk.to = to;
    wk.part = part;
    wk.reduction = reduction;
    const int pw = part.width();
    wk.samples = qsizetype(pw) * 4;
    wk.colSide = colSide;
    wk.colTaps = TapsOf(colSide, from.width(), to.width());
    const std::vector<Taps> cols = TapsFor(colSide, from.width(), to.width(), part.left(), pw);
    wk.colFrom = cols.front().first;
    wk.colTo = cols.back().first + wk.colTaps;
    wk.weights.clear();
    wk.runs.clear();
    wk.reduceFirst.clear();
    wk.reduceWeights.clear();
    wk.pixels.clear();
    if (colSide == Side::Grows) {
      wk.weights.assign(size_t(wk.colTaps * wk.samples + kVector), 0);
      for (int x = 0; x < pw; ++x) {
        const Taps& t = cols[size_t(x)];
        for (int k = 0; k < wk.colTaps; ++k)
          for (int c = 0; c < 4; ++c) wk.weights[size_t(k * wk.samples + x * 4 + c)] = t.w[k];
        // Sample j of the part row takes its first tap at j + shift of the widened source row.
        const int shift = (t.first - wk.colFrom - x) * 4;
        if (wk.runs.empty() || wk.runs.back().shift != shift)
          wk.runs.push_back({x * 4, x * 4 + 4, shift});
        else
          wk.runs.back().end = x * 4 + 4;
      }
    } else {
      wk.groups = (wk.colTaps + kGroup - 1) / kGroup;
      // Room for the vector form's two pixels at a time past an odd last column.
      wk.reduceStride = qsizetype(pw + 1) * 8;
      wk.reduceFirst.resize(size_t(pw));
      wk.reduceWeights.assign(size_t(2 * wk.groups * wk.reduceStride), 0);
      for (int x = 0; x < pw; ++x) {
        const Taps& t = cols[size_t(x)];
        wk.reduceFirst[size_t(x)] = t.first - wk.colFrom;
        for (int k = 0; k < wk.colTaps; ++k) {
          // Tap k is of group k / 4, in its first pair or its second, first or second of the pair.
          int16_t* pair = wk.reduceWeights.data() + (k / 2) * wk.reduceStride + 8 * qsizetype(x);
          for (int c = 0; c < 4; ++c) pair[2 * c + k % 2] = t.w[k];
        }
      }
      // The vector form reads a whole group from each column's first: up to three past the last
      // reached.
      wk.pixels.assign(size_t(wk.colTo - wk.colFrom + kGroup), 0);
    }
    wk.rowTaps = TapsOf(rowSide, from.height(), to.height());
    wk.rows = TapsFor(rowSide, from.height(), to.height(), part.top(), part.height());
    wk.rowFrom = std::max(0, wk.rows.front().first);
    wk.rowTo = std::min(from.height(), wk.rows.back().first + wk.rowTaps);
    wk.source.assign(colSide == Side::Grows ? size_t(wk.colTo - wk.colFrom) * 4 + kVector : 0, 0);
    wk.ringRows = wk.rowTaps + 2;
    wk.ring.assign(size_t(wk.ringRows * (wk.samples + kVector)), 0);
  }
  wk.into = into.bits();
  wk.intoBpl = into.bytesPerLine();
  wk.fed = wk.made = 0;
  wk.begun = true;
  return true;
}

bool RowScaler::Feed(const uchar* rows, qsizetype bytesPerLine, int n) {
  Work& wk = *work_;
  if (!wk.begun || n <= 0 || wk.fed + n > wk.from.height()) return false;
  const int last = wk.from.width() - 1;
  const qsizetype ringLine = wk.samples + kVector;
  for (int i = 0; i < n; ++i, ++wk.fed) {
    const int y = wk.fed;
    int16_t* out = wk.ring.data() + (y % wk.ringRows) * ringLine;
    if (y < wk.rowFrom || y >= wk.rowTo) {
      // A row no part row reaches.
    } else if (wk.colSide != Side::Grows) {
      // The pixels the columns reach, the edge pixels repeated past the picture's edges, alpha
      // set where the picture is opaque.
      const auto* line = reinterpret_cast<const uint32_t*>(rows + qsizetype(i) * bytesPerLine);
      const int reach = int(wk.pixels.size());
      const int before = std::clamp(-wk.colFrom, 0, reach);
      const int inside = std::min(reach, last + 1 - wk.colFrom);
      uint32_t* p = wk.pixels.data();
      for (int x = 0; x < before; ++x) p[x] = line[0] | wk.alphaSet;
      SetBits(line + wk.colFrom + before, p + before, inside - before, wk.alphaSet);
      for (int x = inside; x < reach; ++x) p[x] = line[last] | wk.alphaSet;
      ReduceRow(reinterpret_cast<const uint8_t*>(p), wk.reduceFirst.data(), wk.reduceWeights.data(),
                wk.reduceStride, wk.groups, out, wk.part.width());
    } else {
      const uchar* line = rows + qsizetype(i) * bytesPerLine;
      // Widened, with the edge pixels standing in for the columns beyond the picture.
      int16_t* s = wk.source.data();
      const int inFrom = std::max(wk.colFrom, 0), inTo = std::min(wk.colTo, last + 1);
      for (int x = wk.colFrom; x < inFrom; ++x) Widen(line, s + (x - wk.colFrom) * 4, 1);
      Widen(line + qsizetype(inFrom) * 4, s + (inFrom - wk.colFrom) * 4, inTo - inFrom);
      for (int x = inTo; x < wk.colTo; ++x)
        Widen(line + qsizetype(last) * 4, s + (x - wk.colFrom) * 4, 1);
      for (const Work::Run& r : wk.runs)
        Horizontal(s + r.begin + r.shift, wk.weights.data() + r.begin, wk.samples, out + r.begin,
                   (r.end - r.begin + kVector - 1) / kVector * kVector);
    }
    // Every part row whose lowest tap has now come in. The ring holds all it takes: a row made
    // here reaches no further up than its taps.
    while (wk.made < wk.part.height()) {
      const Taps& t = wk.rows[size_t(wk.made)];
      if (std::min(t.first + wk.rowTaps - 1, wk.from.height() - 1) > y) break;
      // Taps past the row's count weigh 0: their rows are any rows.
      const int16_t* r[kTaps + 2];
      std::fill(std::begin(r), std::end(r), wk.ring.data());
      for (int k = 0; k < wk.rowTaps; ++k)
        r[k] = wk.ring.data() +
               (std::clamp(t.first + k, 0, wk.from.height() - 1) % wk.ringRows) * ringLine;
      // Opaque in, opaque out: an even 255 stays 255 through both passes.
      Vertical(r, t.w, wk.rowTaps, wk.into + qsizetype(wk.made) * wk.intoBpl, int(wk.samples));
      ++wk.made;
    }
  }
  return true;
}

bool RowScaler::End() {
  Work& wk = *work_;
  const bool whole = wk.begun && wk.fed == wk.from.height() && wk.made == wk.part.height();
  wk.begun = false;
  return whole;
}

QImage RowScaled(const QImage& src, int w, int h) {
  const QSize to(w, h);
  const QImage::Format format = src.format();
  if (src.isNull() || !RowScaler::Takes(src.size(), to) ||
      (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
    return QImage();
  QImage out = LargeImage(w, h, format);
  if (out.isNull()) out = QImage(to, format);
  if (out.isNull()) return out;
  // One a thread: its filters, made for the first picture, serve every one of the same sizes.
  thread_local RowScaler scaler;
  if (!scaler.Begin(src.size(), to, out, QPoint()) ||
      !scaler.Feed(src.constBits(), src.bytesPerLine(), src.height()) || !scaler.End())
    return QImage();
  return out;
}

}  // namespace q4::imaging
