#include "platform/imaging/LanczosEnlarger.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The two filter loops are built for the processor the build targets and again for ones with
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

// An enlargement reaches three source pixels on each side of a result pixel's centre.
constexpr int kTaps = 6;
// Weights in 1/16384: one is exactly 1 << kBits and fits a signed 16-bit lane.
constexpr int kBits = 14;
// Rows of the horizontal pass kept for the vertical one: the six a row takes and room to spare.
constexpr int kRing = 8;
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

// The taps of one result pixel along one side: the first source index (before clamping) and six
// weights summing to exactly 1 << kBits.
struct Taps {
  int first = 0;
  int16_t w[kTaps] = {};
};

// Result pixels [o0, o0 + n) of a side going from `from` to `to` pixels, centres aligned.
std::vector<Taps> TapsFor(int from, int to, int o0, int n) {
  std::vector<Taps> out(static_cast<size_t>(n));
  const double scale = double(from) / double(to);
  for (int i = 0; i < n; ++i) {
    const double c = (o0 + i + 0.5) * scale - 0.5;
    Taps& t = out[size_t(i)];
    t.first = int(std::floor(c)) - 2;
    double w[kTaps], sum = 0;
    for (int k = 0; k < kTaps; ++k) sum += (w[k] = Lanczos3(c - (t.first + k)));
    int total = 0, largest = 0;
    for (int k = 0; k < kTaps; ++k) {
      t.w[k] = int16_t(std::lround(w[k] / sum * (1 << kBits)));
      total += t.w[k];
      if (t.w[k] > t.w[largest]) largest = k;
    }
    // What the rounding left over goes to the largest weight, so the set sums to one exactly.
    t.w[largest] = int16_t(t.w[largest] + ((1 << kBits) - total));
  }
  return out;
}

// n pixels of a source row as samples for the horizontal pass; the fourth byte, alpha in
// Format_RGB32, taken as opaque whatever came in, so it comes out opaque.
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
    for (int k = 0; k < kTaps; ++k) acc = int16_t(acc + Mul(src[j + 4 * k], w[k * stride + j]));
    out[j] = acc;
  }
}

// One result row from six rows of the horizontal pass, clamped to 8 bits.
Q4_DUE_VERSIONI
void Vertical(const int16_t* __restrict r0, const int16_t* __restrict r1,
              const int16_t* __restrict r2, const int16_t* __restrict r3,
              const int16_t* __restrict r4, const int16_t* __restrict r5, const int16_t* w,
              uint8_t* __restrict out, int n) {
  const int16_t w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3], w4 = w[4], w5 = w[5];
  for (int i = 0; i < n; ++i) {
    const int16_t acc = int16_t(Mul(r0[i], w0) + Mul(r1[i], w1) + Mul(r2[i], w2) + Mul(r3[i], w3) +
                                Mul(r4[i], w4) + Mul(r5[i], w5));
    const int16_t v = int16_t((acc + (1 << (kOutShift - 1))) >> kOutShift);
    out[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

}  // namespace

struct LanczosEnlarger::Work {
  QSize from, to;
  QRect part;
  // Along the width: the columns' taps as four-sample weight rows (one a tap), the runs of
  // columns whose taps start the same distance before them, and the source columns they reach.
  std::vector<int16_t> weights;
  struct Run {
    int begin, end;  // samples of the part's row
    int shift;       // where the run's first tap starts, in samples of the source row
  };
  std::vector<Run> runs;
  int colFrom = 0, colTo = 0;
  // Along the height: each part row's taps, and the source rows they reach.
  std::vector<Taps> rows;
  int rowFrom = 0, rowTo = 0;
  // A source row widened and its edges repeated; the ring of rows through the horizontal pass.
  std::vector<int16_t> source;
  std::vector<int16_t> ring;
  qsizetype samples = 0;  // of a part row
  uchar* into = nullptr;
  qsizetype intoBpl = 0;
  int fed = 0, made = 0;
  bool begun = false;
};

LanczosEnlarger::LanczosEnlarger() : work_(std::make_unique<Work>()) {}

LanczosEnlarger::~LanczosEnlarger() = default;

bool LanczosEnlarger::Begin(QSize from, QSize to, QImage& into, QPoint origin) {
  Work& wk = *work_;
  wk.begun = false;
  const QRect part(origin, into.size());
  if (from.isEmpty() || to.width() < from.width() || to.height() < from.height() || into.isNull() ||
      into.format() != QImage::Format_RGB32 || !QRect(QPoint(), to).contains(part))
    return false;
  // The filters depend only on the sizes and the part: a worker that enlarges page after page
  // of one size makes them once.
  if (wk.from != from || wk.to != to || wk.part != part) {
    wk.from = from;
    wk.to = to;
    wk.part = part;
    const int pw = part.width();
    wk.samples = qsizetype(pw) * 4;
    const std::vector<Taps> cols = TapsFor(from.width(), to.width(), part.left(), pw);
    wk.colFrom = cols.front().first;
    wk.colTo = cols.back().first + kTaps;
    wk.weights.assign(size_t(kTaps * wk.samples + kVector), 0);
    wk.runs.clear();
    for (int x = 0; x < pw; ++x) {
      const Taps& t = cols[size_t(x)];
      for (int k = 0; k < kTaps; ++k)
        for (int c = 0; c < 4; ++c) wk.weights[size_t(k * wk.samples + x * 4 + c)] = t.w[k];
      // Sample j of the part row takes its first tap at j + shift of the widened source row.
      const int shift = (t.first - wk.colFrom - x) * 4;
      if (wk.runs.empty() || wk.runs.back().shift != shift)
        wk.runs.push_back({x * 4, x * 4 + 4, shift});
      else
        wk.runs.back().end = x * 4 + 4;
    }
    wk.rows = TapsFor(from.height(), to.height(), part.top(), part.height());
    wk.rowFrom = std::max(0, wk.rows.front().first);
    wk.rowTo = std::min(from.height(), wk.rows.back().first + kTaps);
    wk.source.assign(size_t(wk.colTo - wk.colFrom) * 4 + kVector, 0);
    wk.ring.assign(size_t(kRing * (wk.samples + kVector)), 0);
  }
  wk.into = into.bits();
  wk.intoBpl = into.bytesPerLine();
  wk.fed = wk.made = 0;
  wk.begun = true;
  return true;
}

bool LanczosEnlarger::Feed(const uchar* rows, qsizetype bytesPerLine, int n) {
  Work& wk = *work_;
  if (!wk.begun || n <= 0 || wk.fed + n > wk.from.height()) return false;
  const int last = wk.from.width() - 1;
  for (int i = 0; i < n; ++i, ++wk.fed) {
    const int y = wk.fed;
    if (y >= wk.rowFrom && y < wk.rowTo) {
      const uchar* line = rows + qsizetype(i) * bytesPerLine;
      // Widened, with the edge pixels standing in for the columns beyond the picture.
      int16_t* s = wk.source.data();
      const int inFrom = std::max(wk.colFrom, 0), inTo = std::min(wk.colTo, last + 1);
      for (int x = wk.colFrom; x < inFrom; ++x) Widen(line, s + (x - wk.colFrom) * 4, 1);
      Widen(line + qsizetype(inFrom) * 4, s + (inFrom - wk.colFrom) * 4, inTo - inFrom);
      for (int x = inTo; x < wk.colTo; ++x)
        Widen(line + qsizetype(last) * 4, s + (x - wk.colFrom) * 4, 1);
      int16_t* out = wk.ring.data() + (y % kRing) * (wk.samples + kVector);
      for (const Work::Run& r : wk.runs)
        Horizontal(s + r.begin + r.shift, wk.weights.data() + r.begin, wk.samples, out + r.begin,
                   (r.end - r.begin + kVector - 1) / kVector * kVector);
    }
    // Every part row whose lowest tap has now come in. The ring holds all it takes: a row made
    // here reaches at most five rows above this one.
    while (wk.made < wk.part.height()) {
      const Taps& t = wk.rows[size_t(wk.made)];
      if (std::min(t.first + kTaps - 1, wk.from.height() - 1) > y) break;
      const int16_t* r[kTaps];
      for (int k = 0; k < kTaps; ++k)
        r[k] = wk.ring.data() +
               (std::clamp(t.first + k, 0, wk.from.height() - 1) % kRing) * (wk.samples + kVector);
      uchar* line = wk.into + qsizetype(wk.made) * wk.intoBpl;
      // Opaque in, opaque out: an even 255 stays 255 through both passes.
      Vertical(r[0], r[1], r[2], r[3], r[4], r[5], t.w, line, int(wk.samples));
      ++wk.made;
    }
  }
  return true;
}

bool LanczosEnlarger::End() {
  Work& wk = *work_;
  const bool whole = wk.begun && wk.fed == wk.from.height() && wk.made == wk.part.height();
  wk.begun = false;
  return whole;
}

}  // namespace q4::imaging
