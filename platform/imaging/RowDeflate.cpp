// The deflate writer of layer pictures: a first pass finds the repeats and counts the bytes left,
// a second writes one dynamic-Huffman block (RFC 1951, 3.2.7) of them, or stored blocks where
// those would be no larger.

#include "platform/imaging/RowDeflate.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace q4::imaging {

namespace {

constexpr qsizetype kWindow = 32768;  // the farthest a repeat reaches back
constexpr int kMinMatch = 4;          // a repeat shorter than a pixel is written as bytes
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 12;  // 4096 recent pixels: the table stays in the first-level cache
constexpr int kLitLen = 286, kDist = 30, kCodeLen = 19;
constexpr int kEnd = 256;  // the end-of-block symbol

constexpr quint16 kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr quint8 kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr quint16 kDistBase[kDist] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr quint8 kDistExtra[kDist] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code length tree's lengths are written in.
constexpr quint8 kCodeLenOrder[kCodeLen] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                            11, 4,  12, 3, 13, 2, 14, 1, 15};

// The symbol of each match length and of each distance, looked up.
struct Symbols {
  std::array<quint8, kMaxMatch + 1> length{};  // symbol - 257
  std::array<quint8, kWindow + 1> distance{};
  Symbols() {
    for (int c = 0; c < 29; ++c) {
      const int to = c == 28 ? kMaxMatch : kLengthBase[c + 1] - 1;
      for (int l = kLengthBase[c]; l <= to; ++l) length[size_t(l)] = quint8(c);
    }
    for (int c = 0; c < kDist; ++c) {
      const int to = c == kDist - 1 ? int(kWindow) : kDistBase[c + 1] - 1;
      for (int d = kDistBase[c]; d <= to; ++d) distance[size_t(d)] = quint8(c);
    }
  }
};

const Symbols& Sym() {
  static const Symbols s;
  return s;
}

struct Match {
  qsizetype at;
  quint16 length, distance;
};

quint32 Load32(const uchar* p) { return qFromUnaligned<quint32>(p); }

// How far rows[i..] repeats rows[i - d..], the first kMinMatch bytes known to, up to `most`.
int Extend(const uchar* rows, qsizetype i, qsizetype d, int most) {
  int k = kMinMatch;
  while (k + 8 <= most) {
    const quint64 a = qFromUnaligned<quint64>(rows + i + k);
    const quint64 b = qFromUnaligned<quint64>(rows + i - d + k);
    if (a != b) return k + (std::countr_zero(qFromLittleEndian(a ^ b)) >> 3);
    k += 8;
  }
  while (k < most && rows[i + k] == rows[i - d + k]) ++k;
  return k;
}

// Code lengths of at most `limit` bits for the symbols of `freq`, a Huffman code: two symbols at
// least get one, so every tree written is complete.
void CodeLengths(const quint32* freq, int n, int limit, quint8* len) {
  std::array<int, kLitLen> sym;
  int m = 0;
  for (int i = 0; i < n; ++i) {
    len[i] = 0;
    if (freq[i]) sym[size_t(m++)] = i;
  }
  for (int i = 0; m < 2; ++i)
    if (!freq[i]) sym[size_t(m++)] = i;
  std::sort(sym.begin(), sym.begin() + m,
            [freq](int a, int b) { return freq[a] != freq[b] ? freq[a] < freq[b] : a < b; });
  // The tree by two queues: the leaves in order of weight, and the nodes as they are made,
  // which come out in order of weight too.
  std::array<quint64, 2 * kLitLen> weight;
  std::array<int, 2 * kLitLen> parent;
  for (int i = 0; i < m; ++i) weight[size_t(i)] = std::max<quint32>(freq[sym[size_t(i)]], 1);
  int leaf = 0, node = m;
  const auto smallest = [&](int made) {
    if (leaf < m && (node >= made || weight[size_t(leaf)] <= weight[size_t(node)])) return leaf++;
    return node++;
  };
  for (int made = m; made < 2 * m - 1; ++made) {
    const int a = smallest(made), b = smallest(made);
    weight[size_t(made)] = weight[size_t(a)] + weight[size_t(b)];
    parent[size_t(a)] = parent[size_t(b)] = made;
  }
  std::array<int, 2 * kLitLen> depth;
  std::array<int, 2 * kLitLen> count{};
  depth[size_t(2 * m - 2)] = 0;
  int deepest = 0;
  for (int i = 2 * m - 3; i >= 0; --i) depth[size_t(i)] = depth[size_t(parent[size_t(i)])] + 1;
  for (int i = 0; i < m; ++i) {
    ++count[size_t(depth[size_t(i)])];
    deepest = std::max(deepest, depth[size_t(i)]);
  }
  // Codes longer than the limit: two leaves of the deepest level go up, one to the level above,
  // one beside a leaf of a shorter level that goes down one; the code stays complete.
  for (int i = deepest; i > limit; --i)
    while (count[size_t(i)] > 0) {
      int j = i - 2;
      while (count[size_t(j)] == 0) --j;
      count[size_t(i)] -= 2;
      count[size_t(i - 1)] += 1;
      count[size_t(j + 1)] += 2;
      count[size_t(j)] -= 1;
    }
  // The shortest codes to the most frequent symbols.
  int k = m - 1;
  for (int l = 1; l <= limit; ++l)
    for (int c = 0; c < count[size_t(l)]; ++c) len[sym[size_t(k--)]] = quint8(l);
}

// The canonical codes of those lengths, their bits reversed as deflate sends a code from its
// first bit.
void Codes(const quint8* len, int n, quint16* code) {
  std::array<int, 16> lengths{};
  for (int i = 0; i < n; ++i) ++lengths[len[i]];
  lengths[0] = 0;
  std::array<int, 16> next{};
  for (int b = 1, c = 0; b < 16; ++b) {
    c = (c + lengths[size_t(b - 1)]) << 1;
    next[size_t(b)] = c;
  }
  for (int i = 0; i < n; ++i) {
    if (!len[i]) continue;
    quint32 v = quint32(next[len[i]]++), r = 0;
    for (int b = 0; b < len[i]; ++b, v >>= 1) r = (r << 1) | (v & 1);
    code[i] = quint16(r);
  }
}

// Bits sent from the first: up to 56 of them between two flushes.
class Bits {
 public:
  explicit Bits(uchar* p) : p_(p) {}
  void Add(quint32 v, int n) {
    bits_ |= quint64(v) << n_;
    n_ += n;
  }
  void Flush() {
    qToLittleEndian(bits_, p_);
    p_ += n_ >> 3;
    bits_ >>= n_ & ~7;
    n_ &= 7;
  }
  void Put(quint32 v, int n) {
    Add(v, n);
    Flush();
  }
  void Align() {
    if (n_ > 0) Put(0, 8 - n_);
  }
  void Bytes(const uchar* b, qsizetype n) {
    std::memcpy(p_, b, size_t(n));
    p_ += n;
  }
  uchar* At() const { return p_; }

 private:
  uchar* p_;
  quint64 bits_ = 0;
  int n_ = 0;
};

// One instruction of the code lengths' own run-length code: a length, or 16/17/18 with its
// repeat count.
struct LengthOp {
  quint8 symbol, extra;
};

int ExtraBitsOf(quint8 codeLenSymbol) {
  return codeLenSymbol == 16 ? 2 : codeLenSymbol == 17 ? 3 : codeLenSymbol == 18 ? 7 : 0;
}

// The code lengths of both trees, one run after the other, in that code.
int RunLengths(const quint8* all, int n, LengthOp* ops, quint32* freq) {
  int k = 0, o = 0;
  while (k < n) {
    const quint8 v = all[k];
    int run = 1;
    while (k + run < n && all[k + run] == v) ++run;
    if (v == 0 && run >= 3) {
      const int t = std::min(run, 138);
      ops[o++] = t >= 11 ? LengthOp{18, quint8(t - 11)} : LengthOp{17, quint8(t - 3)};
      k += t;
      continue;
    }
    ops[o++] = {v, 0};
    ++k;
    --run;
    while (v != 0 && run >= 3) {
      const int t = std::min(run, 6);
      ops[o++] = {16, quint8(t - 3)};
      k += t;
      run -= t;
    }
  }
  for (int i = 0; i < o; ++i) ++freq[ops[i].symbol];
  return o;
}

// rows[from, to) as stored blocks.
void Stored(const uchar* rows, qsizetype from, qsizetype to, bool last, Bits& w) {
  qsizetype p = from;
  do {
    const qsizetype n = std::min<qsizetype>(65535, to - p);
    w.Put(last && p + n == to ? 1 : 0, 3);
    w.Align();
    const uchar head[4] = {uchar(n), uchar(n >> 8), uchar(~n), uchar(~n >> 8)};
    w.Bytes(head, 4);
    w.Bytes(rows + p, n);
    p += n;
  } while (p < to);
}

// The counts a block's codes are made from: of each byte left as it is, of each repeat's length
// and distance symbol.
struct Counts {
  quint32 litLen[kLitLen] = {}, dist[kDist] = {};
};

// The repeats of rows[from, to), in order, and the counts. Pixels of kUnit bytes; `above` is the
// distance of the row above, 0 when it is out of reach.
template <int kUnit>
void FindRepeats(const uchar* rows, qsizetype from, qsizetype to, qsizetype above,
                 std::vector<Match>& matches, Counts& c) {
  const Symbols& s = Sym();
  constexpr qsizetype kMask = kUnit - 1;
  // A recent pixel: its four bytes and where it stood, 1 past the piece's start (0: none).
  struct Seen {
    quint32 bytes, at;
  };
  thread_local std::array<Seen, 1 << kHashBits> recent;
  recent.fill({0, 0});
  matches.clear();
  std::array<std::array<quint32, 256>, 4> lanes{};  // one count a byte of the pixel
  qsizetype i = from;
  while (to - i >= kMinMatch) {
    const quint32 w = Load32(rows + i);
    const int most = int(std::min<qsizetype>(kMaxMatch, to - i));
    int best = 0;
    qsizetype bestDist = 0;
    if (i >= kUnit && w == Load32(rows + i - kUnit)) {
      best = Extend(rows, i, kUnit, most);
      bestDist = kUnit;
    }
    if (best < most && above && i >= above && w == Load32(rows + i - above)) {
      const int l = Extend(rows, i, above, most);
      if (l > best) {
        best = l;
        bestDist = above;
      }
    }
    if (best == 0) {
      // Pixels seen lately in this piece, by their four bytes.
      Seen& slot = recent[(w * 2654435761u) >> (32 - kHashBits)];
      const qsizetype seen = qsizetype(slot.at) - 1 + from;
      const bool same = slot.bytes == w && slot.at != 0;
      slot = {w, quint32(i - from + 1)};
      if (same && i - seen <= kWindow) {
        best = Extend(rows, i, i - seen, most);
        bestDist = i - seen;
      }
    }
    if (best > 0) {
      // Ended on a pixel, so the next search starts on one, unless the repeat is as long as
      // one can be (an even stretch goes on at the longest repeats).
      const int cut = int((i + best) & kMask);
      if (best < kMaxMatch && best - cut >= kMinMatch) best -= cut;
      matches.push_back({i, quint16(best), quint16(bestDist)});
      ++c.litLen[257 + s.length[size_t(best)]];
      ++c.dist[s.distance[size_t(bestDist)]];
      i += best;
    } else if (kUnit == 4 && (i & kMask) == 0) {
      ++lanes[0][rows[i]];
      ++lanes[1][rows[i + 1]];
      ++lanes[2][rows[i + 2]];
      ++lanes[3][rows[i + 3]];
      i += 4;
    } else {
      // Bytes as they are, up to the next pixel.
      for (const qsizetype next = (i | kMask) + 1; i < next; ++i) ++lanes[size_t(i & 3)][rows[i]];
    }
  }
  for (; i < to; ++i) ++lanes[size_t(i & 3)][rows[i]];
  for (int b = 0; b < 256; ++b)
    c.litLen[b] =
        lanes[0][size_t(b)] + lanes[1][size_t(b)] + lanes[2][size_t(b)] + lanes[3][size_t(b)];
  c.litLen[kEnd] = 1;
}

}  // namespace

void DeflateRows(const uchar* rows, qsizetype from, qsizetype to, int pixelBytes,
                 qsizetype rowBytes, bool last, QByteArray& out) {
  const Symbols& s = Sym();
  const int unit = pixelBytes == 1 ? 1 : 4;
  const qsizetype above = rowBytes > unit && rowBytes <= kWindow ? rowBytes : 0;
  thread_local std::vector<Match> matches;
  Counts counts;
  if (unit == 4)
    FindRepeats<4>(rows, from, to, above, matches, counts);
  else
    FindRepeats<1>(rows, from, to, above, matches, counts);
  const quint32* const litLen = counts.litLen;
  const quint32* const dist = counts.dist;

  // ---- the codes ----
  quint8 litLenBits[kLitLen], distBits[kDist], codeLenBits[kCodeLen];
  CodeLengths(litLen, kLitLen, 15, litLenBits);
  CodeLengths(dist, kDist, 15, distBits);
  int nLitLen = kLitLen, nDist = kDist;
  while (nLitLen > 257 && !litLenBits[nLitLen - 1]) --nLitLen;
  while (nDist > 1 && !distBits[nDist - 1]) --nDist;
  quint8 both[kLitLen + kDist];
  std::copy(litLenBits, litLenBits + nLitLen, both);
  std::copy(distBits, distBits + nDist, both + nLitLen);
  LengthOp ops[kLitLen + kDist];
  quint32 codeLenFreq[kCodeLen] = {};
  const int nOps = RunLengths(both, nLitLen + nDist, ops, codeLenFreq);
  CodeLengths(codeLenFreq, kCodeLen, 7, codeLenBits);
  int nCodeLen = kCodeLen;
  while (nCodeLen > 4 && !codeLenBits[kCodeLenOrder[nCodeLen - 1]]) --nCodeLen;

  // The block's size in bits, against the rows stored.
  quint64 bits = 3 + 5 + 5 + 4 + 3 * quint64(nCodeLen);
  for (int k = 0; k < nOps; ++k)
    bits += codeLenBits[ops[k].symbol] + quint64(ExtraBitsOf(ops[k].symbol));
  for (int k = 0; k < kLitLen; ++k)
    bits += quint64(litLen[k]) * (litLenBits[k] + (k > kEnd ? kLengthExtra[k - 257] : 0));
  for (int k = 0; k < kDist; ++k) bits += quint64(dist[k]) * (distBits[k] + kDistExtra[k]);
  const qsizetype n = to - from;
  const qsizetype stored = n + 5 * (n / 65535 + 1) + 1;
  const qsizetype before = out.size();
  out.resize(before + stored + 5 + 16);  // the last 8 bytes for the flushes' whole-word writes
  Bits w(reinterpret_cast<uchar*>(out.data()) + before);
  if (qsizetype(bits / 8) + 2 >= stored) {
    Stored(rows, from, to, last, w);
  } else {
    quint16 litLenCode[kLitLen], distCode[kDist], codeLenCode[kCodeLen];
    Codes(litLenBits, kLitLen, litLenCode);
    Codes(distBits, kDist, distCode);
    Codes(codeLenBits, kCodeLen, codeLenCode);
    w.Put(last ? 1 : 0, 1);
    w.Put(2, 2);  // dynamic Huffman codes
    w.Put(quint32(nLitLen - 257), 5);
    w.Put(quint32(nDist - 1), 5);
    w.Put(quint32(nCodeLen - 4), 4);
    for (int k = 0; k < nCodeLen; ++k) w.Put(codeLenBits[kCodeLenOrder[k]], 3);
    for (int k = 0; k < nOps; ++k) {
      w.Add(codeLenCode[ops[k].symbol], codeLenBits[ops[k].symbol]);
      w.Put(ops[k].extra, ExtraBitsOf(ops[k].symbol));
    }
    // A literal's code and length in one word: three of them between two flushes.
    quint32 literal[256];
    for (int b = 0; b < 256; ++b) literal[b] = litLenCode[b] | quint32(litLenBits[b]) << 16;
    const auto literals = [&](qsizetype p, qsizetype end) {
      for (; p + 3 <= end; p += 3) {
        const quint32 a = literal[rows[p]], b = literal[rows[p + 1]], c = literal[rows[p + 2]];
        w.Add(a & 0xFFFF, int(a >> 16));
        w.Add(b & 0xFFFF, int(b >> 16));
        w.Add(c & 0xFFFF, int(c >> 16));
        w.Flush();
      }
      for (; p < end; ++p) w.Put(literal[rows[p]] & 0xFFFF, int(literal[rows[p]] >> 16));
    };
    qsizetype p = from;
    for (const Match& m : matches) {
      literals(p, m.at);
      const int l = s.length[m.length], d = s.distance[m.distance];
      w.Add(litLenCode[257 + l], litLenBits[257 + l]);
      w.Add(m.length - kLengthBase[l], kLengthExtra[l]);
      w.Add(distCode[d], distBits[d]);
      w.Add(m.distance - kDistBase[d], kDistExtra[d]);
      w.Flush();
      p = m.at + m.length;
    }
    literals(p, to);
    w.Put(litLenCode[kEnd], litLenBits[kEnd]);
  }
  if (!last) {
    // The empty stored block of a sync flush, right after the block's end: the next piece
    // starts on a byte.
    w.Put(0, 3);
    w.Align();
    const uchar head[4] = {0, 0, 0xFF, 0xFF};
    w.Bytes(head, 4);
  }
  w.Align();
  out.truncate(w.At() - reinterpret_cast<uchar*>(out.data()));
}

}  // namespace q4::imaging
