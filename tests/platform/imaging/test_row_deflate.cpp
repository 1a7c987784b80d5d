// The deflate writer of layer pictures: whatever the rows, in one piece or several, plain zlib
// inflates what it writes back to the very rows; what repeats a pixel, a row or a stretch back
// packs small, and what nothing packs is stored at next to its own size.

#include <gtest/gtest.h>

#include <zlib.h>
#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "platform/imaging/RowDeflate.h"

namespace q4::imaging {
namespace {

// The pieces of rows[0, n) written one after the other, as the layers file's writer joins them.
QByteArray Pieces(const QByteArray& rows, int pixelBytes, qsizetype rowBytes, int pieces) {
  QByteArray out;
  const auto* in = reinterpret_cast<const uchar*>(rows.constData());
  for (int k = 0; k < pieces; ++k)
    DeflateRows(in, rows.size() * k / pieces, rows.size() * (k + 1) / pieces, pixelBytes, rowBytes,
                k == pieces - 1, out);
  return out;
}

// Raw deflate data inflated by zlib; fails unless it is one whole stream, nothing after it.
::testing::AssertionResult InflatesTo(const QByteArray& packed, const QByteArray& rows) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return ::testing::AssertionFailure() << "inflateInit2";
  QByteArray back(rows.size() + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
  z.avail_in = uInt(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(back.data());
  z.avail_out = uInt(back.size());
  const int rc = inflate(&z, Z_FINISH);
  const QByteArray why = z.msg ? QByteArray(z.msg) : QByteArray();
  const uLong out = z.total_out;
  const uInt left = z.avail_in;
  inflateEnd(&z);
  if (rc != Z_STREAM_END)
    return ::testing::AssertionFailure() << "inflate " << rc << " " << why.constData();
  if (left != 0) return ::testing::AssertionFailure() << left << " bytes after the stream";
  if (qsizetype(out) != rows.size() || back.left(rows.size()) != rows)
    return ::testing::AssertionFailure() << "other rows: " << out << " bytes";
  return ::testing::AssertionSuccess();
}

QByteArray Noise(qsizetype n, quint32 seed) {
  std::mt19937 rng(seed);
  QByteArray b(n, Qt::Uninitialized);
  for (char& c : b) c = char(rng());
  return b;
}

// 4-byte pixels, `w` a row, from a function of the place.
QByteArray Picture(int w, int h, const std::function<quint32(int x, int y)>& pixel) {
  QByteArray b(qsizetype(w) * h * 4, Qt::Uninitialized);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const quint32 p = pixel(x, y);
      std::memcpy(b.data() + (qsizetype(y) * w + x) * 4, &p, 4);
    }
  return b;
}

// Byte counts of the Fibonacci numbers, shuffled: a Huffman code of them would be 24 bits deep,
// deeper than deflate allows.
QByteArray Skewed() {
  QByteArray b;
  quint32 f0 = 1, f1 = 1;
  for (int s = 0; s < 25; ++s) {
    b.append(qsizetype(f0), char(s * 7));
    const quint32 f2 = f0 + f1;
    f0 = f1;
    f1 = f2;
  }
  std::mt19937 rng(9);
  std::shuffle(b.begin(), b.end(), rng);
  return b;
}

struct Case {
  const char* name;
  QByteArray rows;
  int pixelBytes;
  qsizetype rowBytes;
  // The most the rows packed in one piece may weigh, in thousandths of the rows, beyond 64 bytes.
  int perMille;
};

std::vector<Case> Cases() {
  std::mt19937 rng(3);
  const QByteArray row = Noise(700 * 4, 4);
  const QByteArray stretch = Noise(5000, 5);
  QByteArray far;
  for (int i = 0; i < 12; ++i) far += stretch;
  QByteArray wide;
  const QByteArray wideRow = Noise(9000 * 4, 6);
  for (int i = 0; i < 4; ++i) wide += wideRow;
  QByteArray greyRuns;
  while (greyRuns.size() < 150000) greyRuns.append(qsizetype(rng() % 300 + 1), char(rng()));
  return {
      // Nothing repeats: stored blocks, 5 bytes each 64 kB beside the rows.
      {"noise", Noise(200000, 1), 4, 400 * 4, 1001},
      {"flat colour", Picture(300, 200, [](int, int) { return 0xff3c6e9au; }), 4, 1200, 2},
      {"transparent", QByteArray(120 * 80 * 4, '\0'), 4, 480, 2},
      {"every row the one above",
       Picture(700, 60,
               [&](int x, int) { return qFromUnaligned<quint32>(row.constData() + x * 4); }),
       4, 2800, 30},
      {"a stretch repeated 5000 bytes back", far, 4, 640, 120},
      {"rows wider than the window", wide, 4, 9000 * 4, 1001},
      {"grain on a gradient",
       Picture(400, 300,
               [&](int x, int y) {
                 const quint32 g = quint32(x / 3 + y / 2 + int(rng() % 8)) & 0xff;
                 return 0xff000000u | g << 16 | g << 8 | g;
               }),
       4, 1600, 500},
      {"grey runs", greyRuns, 1, 600, 60},
      {"skewed byte counts", Skewed(), 1, 1000, 500},
      {"one byte", QByteArray("\x07", 1), 4, 4, 1000},
      {"seven bytes", QByteArray("abcabca", 7), 4, 4, 1000},
  };
}

TEST(RowDeflate, PlainZlibInflatesEveryPieceJoinedBackToTheRows) {
  for (const Case& c : Cases())
    for (int pieces : {1, 2, 7}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << pieces << " pieces");
      if (c.rows.size() < pieces) continue;
      const QByteArray packed = Pieces(c.rows, c.pixelBytes, c.rowBytes, pieces);
      EXPECT_TRUE(InflatesTo(packed, c.rows));
      if (pieces == 1) {
        EXPECT_LE(packed.size(), c.rows.size() * c.perMille / 1000 + 64);
      }
    }
}

TEST(RowDeflate, TheBytesDependOnTheRowsAlone) {
  // Written again, in the other order, after other rows went through the same thread's tables:
  // the same rows give the same bytes.
  const std::vector<Case> cases = Cases();
  std::vector<QByteArray> first;
  for (const Case& c : cases) first.push_back(Pieces(c.rows, c.pixelBytes, c.rowBytes, 2));
  std::vector<QByteArray> again;
  for (auto it = cases.rbegin(); it != cases.rend(); ++it)
    again.insert(again.begin(), Pieces(it->rows, it->pixelBytes, it->rowBytes, 2));
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_TRUE(first[i] == again[i]) << cases[i].name;
}

}  // namespace
}  // namespace q4::imaging
