// The high-quality resample: its quality against ImageMagick's Lanczos on a zone plate, the
// colours it keeps, the turn it makes in the same pass, transparency, odd sizes, and the same
// pixels from a reused resampler and on many threads.

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <Magick++.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/Resampler.h"
#include "tests/platform/imaging/Fixtures.h"

namespace q4::imaging {
namespace {

using test::At;
using test::Near;
using test::Psnr;
using test::Quadrants;
using test::ZonePlate;

QImage MagickLanczos(const QImage& src, int w, int h) {
  Magick::InitializeMagick(nullptr);
  const QImage in = src.convertToFormat(QImage::Format_RGB32);
  Magick::Image m(size_t(in.width()), size_t(in.height()), "BGRA", Magick::CharPixel,
                  in.constBits());
  m.filterType(Magick::LanczosFilter);
  Magick::Geometry g{size_t(w), size_t(h)};
  g.aspect(true);
  m.resize(g);
  QImage out(w, h, QImage::Format_RGB32);
  m.write(0, 0, size_t(w), size_t(h), "BGRA", Magick::CharPixel, out.bits());
  return out;
}

// ---- quality -----------------------------------------------------------------------------------

// Qt's smooth scale, which copies were made with, reaches 22.5 dB here when reducing: the
// floor. Lanczos is ImageMagick's own kernel and must come close to its picture.
TEST(Resampler, OnAZonePlateItComesCloseToImageMagicksLanczosReducingAndEnlarging) {
  struct Caso {
    QSize from, to;
    ResampleKernel kernel;
    double floorDb;
  } casi[] = {
      {{600, 400}, {461, 307}, ResampleKernel::Lanczos, 40},
      {{600, 400}, {461, 307}, ResampleKernel::Bicubic, 22.5},
      {{640, 480}, {64, 48}, ResampleKernel::Lanczos, 40},
      {{300, 200}, {900, 600}, ResampleKernel::Lanczos, 40},
      {{300, 200}, {900, 600}, ResampleKernel::Bicubic, 22.5},
  };
  for (const Caso& c : casi) {
    const QImage zp = ZonePlate(c.from.width(), c.from.height());
    const QImage ours = ResampledHighQuality(zp, c.to.width(), c.to.height(), c.kernel);
    ASSERT_EQ(ours.size(), c.to);
    const double db = Psnr(ours, MagickLanczos(zp, c.to.width(), c.to.height()));
    EXPECT_GE(db, c.floorDb) << c.from.width() << " -> " << c.to.width() << " kernel "
                             << int(c.kernel);
  }
}

// The imaging control's high-quality filter (11), which every print layer takes, enlarges on the
// Lanczos kernel: a photo brought up to its print box is not softened as a bilinear stretch
// softens it. Reducing stays the area average.
TEST(Resampler, TheHighQualityFilterEnlargesOnLanczos) {
  const QImage zp = ZonePlate(120, 80);
  const QImage riferimento = MagickLanczos(zp, 300, 200);
  const double alto = Psnr(Resampled(zp, 300, 200, kFilterHigh), riferimento);
  const double bilineare = Psnr(Resampled(zp, 300, 200, kFilterBilinear), riferimento);
  EXPECT_GE(alto, 40);
  EXPECT_LT(bilineare, alto - 6);
  // One side growing is enough.
  EXPECT_GE(Psnr(Resampled(zp, 240, 70, kFilterHigh), MagickLanczos(zp, 240, 70)), 35);
}

// ---- colours -----------------------------------------------------------------------------------

// Bands of pure colours and a grey ramp: the channels are filtered apart, so no channel takes
// anything from another.
TEST(Resampler, ColoursStayPureGreysStayGreyAndNoChannelBleedsIntoAnother) {
  QImage src(900, 600, QImage::Format_RGB32);
  const QRgb bande[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 255)};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 900; ++x)
      src.setPixel(
          x, y, y < 300 ? bande[(x / 60) % 4] : qRgb(x * 255 / 899, x * 255 / 899, x * 255 / 899));
  for (ResampleKernel k : {ResampleKernel::Lanczos, ResampleKernel::Bicubic})
    for (QSize to : {QSize(691, 461), QSize(1800, 1200)}) {
      const QImage out = ResampledHighQuality(src, to.width(), to.height(), k);
      ASSERT_EQ(out.format(), QImage::Format_RGB32);
      const double sx = double(to.width()) / 900, sy = double(to.height()) / 600;
      for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
          const QRgb p = out.pixel(x, y);
          ASSERT_EQ(qAlpha(p), 255);
          if (y >= 310 * sy) {
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                << "grey turned " << std::hex << p << " at " << std::dec << x << "," << y;
            continue;
          }
          if (y > 290 * sy) continue;
          // The red bands lie between blue and magenta: no green anywhere near them, and none
          // may appear.
          const int banda = int(x / sx) / 60;
          if (banda % 4 == 0) {
            ASSERT_EQ(qGreen(p), 0) << "green bled in at " << x << "," << y;
          }
          // Inside a band, well away from its edges, the colour is the band's own.
          const double dentro = std::fmod(x / sx, 60.0);
          if (dentro > 8 && dentro < 52) {
            ASSERT_TRUE(Near(p, bande[banda % 4], 1)) << x << "," << y;
          }
        }
    }
}

TEST(Resampler, AnEvenColourStaysThatColourAtAnySize) {
  struct Caso {
    QSize from, to;
  } casi[] = {{{37, 23}, {1, 1}},       {{37, 23}, {5, 3}},   {{37, 23}, {10, 6}},
              {{37, 23}, {300, 17}},    {{37, 23}, {36, 23}}, {{601, 407}, {100, 30}},
              {{1200, 800}, {921, 614}}};
  for (const Caso& c : casi) {
    QImage src(c.from, QImage::Format_RGB32);
    src.fill(qRgb(200, 120, 30));
    const QImage out = ResampledHighQuality(src, c.to.width(), c.to.height());
    ASSERT_EQ(out.size(), c.to);
    for (int y = 0; y < c.to.height(); ++y)
      for (int x = 0; x < c.to.width(); ++x)
        ASSERT_EQ(out.pixel(x, y), qRgb(200, 120, 30))
            << c.from.width() << " -> " << c.to.width() << " at " << x << "," << y;
  }
}

TEST(Resampler, OddSizesComeOutAtTheSizeAskedAndAMissingSideKeepsTheProportions) {
  struct Caso {
    QSize from;
    int w, h;
    QSize expected;
  } casi[] = {
      {{1, 1}, 7, 5, {7, 5}},
      {{3000, 1}, 100, 1, {100, 1}},
      {{1, 2000}, 1, 50, {1, 50}},
      {{2000, 1500}, 20, 15, {20, 15}},
      {{1200, 800}, 600, -1, {600, 400}},
      {{1200, 800}, -1, 200, {300, 200}},
  };
  for (const Caso& c : casi) {
    const QImage src = Quadrants(c.from.width(), c.from.height());
    EXPECT_EQ(ResampledHighQuality(src, c.w, c.h).size(), c.expected)
        << c.from.width() << "x" << c.from.height();
  }
  EXPECT_TRUE(ResampledHighQuality(QImage(), 10, 10).isNull());
}

// ---- the turn ----------------------------------------------------------------------------------

// Brought below half by the library, and to no less than half by the row scaler (its upright
// side not a whole number of the blocks a turn is made in).
TEST(Resampler, TheTurnInTheSamePassIsTheExifTurnOfTheResampledPicture) {
  const QImage src = Quadrants(301, 207);
  Resampler r;
  for (const QSize to : {QSize(150, 103), QSize(203, 141)}) {
    const QImage diritta = r.Resample(src, to.width(), to.height()).copy();
    for (int o = 1; o <= 8; ++o) {
      const QImage girata = r.Resample(src, to.width(), to.height(), o);
      EXPECT_EQ(girata, ApplyExifOrientation(diritta, o))
          << to.width() << " wide, orientation " << o;
    }
  }
  // Unchanged in size, the picture is only turned.
  EXPECT_EQ(r.Resample(src, 301, 207, 6), ApplyExifOrientation(src, 6));
}

// ---- transparency ------------------------------------------------------------------------------

TEST(Resampler, TransparencyIsFilteredPremultipliedAndStaysValid) {
  // Opaque red on the left, half-transparent blue in the middle, clear on the right, straight.
  QImage src(300, 100, QImage::Format_ARGB32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x)
      src.setPixel(x, y,
                   x < 100   ? qRgba(255, 0, 0, 255)
                   : x < 200 ? qRgba(0, 0, 255, 128)
                             : qRgba(0, 255, 0, 0));
  for (QSize to : {QSize(211, 70), QSize(600, 200)}) {
    const QImage out = ResampledHighQuality(src, to.width(), to.height());
    ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) {
        const QRgb p = out.pixel(x, y);  // premultiplied
        ASSERT_TRUE(qRed(p) <= qAlpha(p) && qGreen(p) <= qAlpha(p) && qBlue(p) <= qAlpha(p))
            << std::hex << p << " at " << std::dec << x << "," << y;
      }
    const int w = out.width(), h = out.height();
    EXPECT_TRUE(Near(At(out, w / 6, h / 2), qRgba(255, 0, 0, 255), 1));
    EXPECT_TRUE(Near(At(out, w / 2, h / 2), qRgba(0, 0, 255, 128), 2));
    EXPECT_EQ(out.pixel(w - 3, h / 2), 0u) << "the clear part stays clear, with no colour";
    // The clear part's hidden green never shows at its edge.
    for (int x = 0; x < w; ++x) EXPECT_LE(qGreen(out.pixel(x, h / 2)), 0) << x;
  }
}

// ---- the same pixels ---------------------------------------------------------------------------

TEST(Resampler, AReusedResamplerAndManyThreadsGiveThePixelsOfAFreshOne) {
  std::vector<QImage> sorgenti;
  for (int i = 0; i < 6; ++i) {
    QImage img = ZonePlate(400 + 13 * i, 300 - 7 * i);
    img.setPixel(5, 5, qRgb(255, 0, 0));
    sorgenti.push_back(i % 2 ? img : img.convertToFormat(QImage::Format_ARGB32));
  }
  std::vector<QImage> attese;
  for (const QImage& s : sorgenti) attese.push_back(ResampledHighQuality(s, 257, 181));

  // One resampler from picture to picture, its results kept.
  Resampler r;
  std::vector<QImage> tenute;
  for (size_t i = 0; i < sorgenti.size(); ++i) tenute.push_back(r.Resample(sorgenti[i], 257, 181));
  for (size_t i = 0; i < sorgenti.size(); ++i) EXPECT_EQ(tenute[i], attese[i]) << i;

  std::vector<std::vector<QImage>> perThread(4);
  std::vector<std::thread> t;
  for (auto& uscita : perThread)
    t.emplace_back([&sorgenti, &uscita] {
      Resampler proprio;
      for (int giro = 0; giro < 3; ++giro)
        for (const QImage& s : sorgenti) uscita.push_back(proprio.Resample(s, 257, 181));
    });
  for (auto& x : t) x.join();
  for (const auto& uscita : perThread)
    for (size_t i = 0; i < uscita.size(); ++i) EXPECT_EQ(uscita[i], attese[i % attese.size()]);
}

// ---- rows fed in bands -------------------------------------------------------------------------

// The rows of `src` fed top to bottom `band` at a time.
bool FeedInBands(Resampler& r, const QImage& src, int band) {
  for (int y = 0; y < src.height(); y += band)
    if (!r.Feed(src.constScanLine(y), src.bytesPerLine(), std::min(band, src.height() - y)))
      return false;
  return r.End();
}

// A photo decoded band by band is resampled to the pixels of the whole picture resampled, and
// its upright rows handed out in bands are the rows of the whole result, for every band size,
// reducing and enlarging, turned or not.
TEST(Resampler, RowsFedInBandsGiveThePixelsOfTheWholePicture) {
  QImage src = ZonePlate(301, 207);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) src.setPixel(x, y, qRgb(220, 30, 40));
  const struct {
    QSize to;
    int band;
  } cases[] = {{{150, 103}, 1},   {{150, 103}, 7},  {{150, 103}, 32},
               {{150, 103}, 207}, {{640, 440}, 13}, {{97, 301}, 32}};
  Resampler r;
  for (const auto& c : cases)
    for (int o : {1, 3, 6, 8}) {
      SCOPED_TRACE(::testing::Message() << c.to.width() << "x" << c.to.height() << ", bands of "
                                        << c.band << ", orientation " << o);
      const QImage whole = ResampledHighQuality(src, c.to.width(), c.to.height());
      ASSERT_TRUE(r.Begin(src.size(), false, c.to.width(), c.to.height()));
      ASSERT_TRUE(FeedInBands(r, src, c.band));
      EXPECT_EQ(r.Packed(o), ApplyExifOrientation(whole, o));
      QImage rows(r.ResultSize(o), QImage::Format_RGB32);
      int y = 0;
      ASSERT_TRUE(r.UprightRows(o, 5, [&](const uchar* p, qsizetype bpl, int n) {
        for (int i = 0; i < n; ++i, ++y)
          std::memcpy(rows.scanLine(y), p + bpl * i, size_t(rows.width()) * 4);
        return true;
      }));
      EXPECT_EQ(y, rows.height());
      EXPECT_EQ(rows, ApplyExifOrientation(whole, o));
    }
}

// Streamed straight into a picture, the result's rows are those of the whole result cut to the
// picture's place, reducing (nearly fifteen times too) and enlarging (by far too, where one fed row
// makes many), opaque or with transparency, for any band the rows come in.
TEST(Resampler, RowsStreamedIntoAPictureAreThePartOfTheWholeResult) {
  QImage opaca = ZonePlate(301, 207);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) opaca.setPixel(x, y, qRgb(220, 30, 40));
  QImage trasparente = opaca.convertToFormat(QImage::Format_ARGB32);
  for (int y = 100; y < 207; ++y)
    for (int x = 150; x < 301; ++x) trasparente.setPixel(x, y, qRgba(0, 200, 0, (x + y) % 256));
  const struct {
    const QImage* src;
    QSize to;
    QRect part;
    int band;
  } cases[] = {
      {&opaca, {310, 213}, {4, 3, 300, 207}, 32},
      {&opaca, {310, 213}, {0, 0, 310, 213}, 1},
      {&opaca, {150, 103}, {10, 20, 100, 50}, 7},
      {&opaca, {1200, 900}, {100, 850, 1100, 50}, 32},
      {&opaca, {40, 14}, {0, 0, 40, 14}, 207},
      {&trasparente, {320, 230}, {8, 9, 300, 207}, 13},
      {&trasparente, {97, 60}, {1, 1, 95, 58}, 32},
  };
  Resampler r;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.to.width() << "x" << c.to.height() << ", bands of " << c.band);
    const QImage whole = ResampledHighQuality(*c.src, c.to.width(), c.to.height());
    QImage into(c.part.size(), whole.format());
    ASSERT_TRUE(r.BeginInto(c.src->size(), c.src->hasAlphaChannel(), c.to.width(), c.to.height(),
                            into, c.part.topLeft()));
    const QImage rows = c.src->convertToFormat(whole.format());
    ASSERT_TRUE(FeedInBands(r, rows, c.band));
    EXPECT_EQ(into, whole.copy(c.part));
    EXPECT_TRUE(r.Packed(1).isNull()) << "the result is in the picture only";
  }
  // A part beyond the result, a picture of the other format, or a reduction too steep for the
  // library to take in slices, is refused.
  QImage riga(40, 3, QImage::Format_RGB32);
  EXPECT_FALSE(r.BeginInto(opaca.size(), false, 40, 3, riga, QPoint(0, 0)));
  QImage fuori(100, 100, QImage::Format_RGB32);
  EXPECT_FALSE(r.BeginInto(opaca.size(), false, 150, 103, fuori, QPoint(60, 10)));
  QImage altro(50, 50, QImage::Format_ARGB32_Premultiplied);
  EXPECT_FALSE(r.BeginInto(opaca.size(), false, 150, 103, altro, QPoint(0, 0)));
  // Begun again as before, it gives its whole result again.
  ASSERT_TRUE(r.Begin(opaca.size(), false, 150, 103));
  ASSERT_TRUE(FeedInBands(r, opaca, 32));
  EXPECT_EQ(r.Packed(1), ResampledHighQuality(opaca, 150, 103));
}

TEST(Resampler, RowsShortOrBeyondThePictureGiveNoResult) {
  const QImage src = ZonePlate(120, 90);
  Resampler r;
  ASSERT_TRUE(r.Begin(src.size(), false, 60, 45));
  ASSERT_TRUE(r.Feed(src.constBits(), src.bytesPerLine(), 89));
  EXPECT_FALSE(r.End()) << "a row short";
  EXPECT_TRUE(r.Packed(1).isNull());
  EXPECT_FALSE(r.UprightRows(1, 8, [](const uchar*, qsizetype, int) { return true; }));
  ASSERT_TRUE(r.Begin(src.size(), false, 60, 45));
  ASSERT_TRUE(r.Feed(src.constBits(), src.bytesPerLine(), 90));
  EXPECT_FALSE(r.Feed(src.constBits(), src.bytesPerLine(), 1)) << "a row beyond the picture";
  // A sink that stops stops the rows.
  ASSERT_TRUE(r.End());
  int volte = 0;
  EXPECT_FALSE(r.UprightRows(1, 8, [&](const uchar*, qsizetype, int) { return ++volte < 2; }));
  EXPECT_EQ(volte, 2);
}

// The small copy made from the pixels in hand is the result at that size, turned the same way.
TEST(Resampler, AReducedCopyIsTheResultSmallerAndUpright) {
  const QImage src = Quadrants(640, 480);
  Resampler r;
  ASSERT_TRUE(r.Begin(src.size(), false, 400, 300));
  ASSERT_TRUE(FeedInBands(r, src, 32));
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE(o);
    const QImage grande = r.Packed(o);
    const QSize box = grande.size().scaled(QSize(80, 80), Qt::KeepAspectRatio);
    const QImage piccola = r.Reduced(box.width(), box.height(), o);
    ASSERT_EQ(piccola.size(), box);
    const QImage attesa = grande.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (QPoint p :
         {QPoint(box.width() / 4, box.height() / 4), QPoint(3 * box.width() / 4, box.height() / 4),
          QPoint(box.width() / 4, 3 * box.height() / 4),
          QPoint(3 * box.width() / 4, 3 * box.height() / 4)})
      EXPECT_TRUE(Near(At(piccola, p.x(), p.y()), At(attesa, p.x(), p.y()), 2))
          << p.x() << "," << p.y();
  }
}

}  // namespace
}  // namespace q4::imaging
