// What the imaging layer keeps and reuses to spare work: the shadow's blur, the one-pass greys,
// a page-sized picture's rows, the pictures decoded lately and the packed pictures of the layers
// file. Each must give exactly what the work done afresh gives.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QThreadPool>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageCanvasPictures.h"
#include "platform/imaging/ImageOps.h"
#include "tests/platform/imaging/Fixtures.h"

namespace q4::imaging {
namespace {

using test::At;

// The blur as three horizontal and vertical box passes, each value divided on its own.
void BlurByDivision(std::vector<uint8_t>& plane, int w, int h, double radius) {
  const int width = std::max(1, int(std::lround(std::sqrt(4.0 * radius * radius + 1.0))));
  const int k = width / 2;
  if (k == 0) return;
  const int div = 2 * k + 1;
  auto at = [&](int x, int y) {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : plane[size_t(y) * w + x];
  };
  for (int p = 0; p < 3; ++p) {
    std::vector<uint8_t> out(plane.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int s = 0;
        for (int d = -k; d <= k; ++d) s += at(x + d, y);
        out[size_t(y) * w + x] = uint8_t((s + div / 2) / div);
      }
    plane.swap(out);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int s = 0;
        for (int d = -k; d <= k; ++d) s += at(x, y + d);
        out[size_t(y) * w + x] = uint8_t((s + div / 2) / div);
      }
    plane.swap(out);
  }
}

QImage Noise(int w, int h, QImage::Format format, unsigned seed) {
  std::mt19937 rng(seed);
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, rng() | (format == QImage::Format_RGB32 ? 0xFF000000u : 0u));
  return img.convertToFormat(format);
}

long Inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? long(st.st_ino) : -1;
}

TEST(Riuso, BlurGivesWhatTheBoxPassesDividedOneByOneGive) {
  struct Caso {
    int w, h;
    double radius;
  } casi[] = {{1, 1, 1.5},
              {3, 40, 1.5},
              {40, 3, 4},
              {17, 23, 1.5},
              {64, 48, 16.4},
              {9, 9, 40},
              {33, 17, 7.865},
              {33, 18, 7.865},
              {33, 19, 7.865},
              // a print photo's shadow radius over many more rows than the box reaches
              {301, 211, 7.865}};
  std::mt19937 rng(11);
  for (const Caso& c : casi) {
    std::vector<uint8_t> plane(size_t(c.w) * c.h);
    for (auto& v : plane) v = uint8_t(rng() % 4 == 0 ? 255 : rng() & 255);
    std::vector<uint8_t> atteso = plane;
    BlurByDivision(atteso, c.w, c.h, c.radius);
    BlurPlane(plane, c.w, c.h, c.radius);
    EXPECT_EQ(plane, atteso) << c.w << " x " << c.h << ", radius " << c.radius;
  }
}

// The shadow as its steps give it one by one: the picture's alpha moved into a plane, blurred by
// the divided box passes, each coverage the shadow's colour, the picture drawn over.
QImage ShadowByItsSteps(const QImage& src, double radius, int offX, int offY, bool grow,
                        QColor color) {
  const int m = grow ? std::max(1, int(std::lround(3.4 * radius))) : 0;
  const int cx = m + (grow ? std::max(0, -offX) : 0), cy = m + (grow ? std::max(0, -offY) : 0);
  const int w = grow ? src.width() + 2 * m + std::abs(offX) : src.width();
  const int h = grow ? src.height() + 2 * m + std::abs(offY) : src.height();
  std::vector<uint8_t> plane(size_t(w) * h, 0);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const int tx = cx + offX + x, ty = cy + offY + y;
      if (tx >= 0 && tx < w && ty >= 0 && ty < h)
        plane[size_t(ty) * w + tx] = uint8_t(qAlpha(src.pixel(x, y)));
    }
  BlurByDivision(plane, w, h, radius);
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.setPixel(
          x, y,
          qPremultiply(qRgba(color.red(), color.green(), color.blue(), plane[size_t(y) * w + x])));
  QPainter p(&out);
  p.drawImage(cx, cy, src);
  p.end();
  return out;
}

// An opaque photo taller than the blur reaches thrice each way is blurred over the rows about
// its top and bottom only (its inside rows all come out the same): the rows just past that
// bound, at it and well past it, and photos moved partly off a picture that does not grow.
TEST(Riuso, AShadowIsWhatItsStepsGiveOneByOne) {
  const struct {
    QImage::Format format;
    double radius;
    int offX, offY;
    bool grow;
    int w = 37, h = 23;
  } casi[] = {{QImage::Format_RGB32, 1.5, 2, 2, true},
              {QImage::Format_RGB32, 7.9, 8, 8, true},
              {QImage::Format_RGB32, 4, -3, 5, true},
              {QImage::Format_ARGB32_Premultiplied, 7.9, 8, -8, true},
              {QImage::Format_ARGB32, 3, 4, 1, true},
              {QImage::Format_ARGB32_Premultiplied, 2.5, -6, 3, false},
              {QImage::Format_RGB32, 2.5, 3, 3, false},
              {QImage::Format_RGB32, 7.9, 8, 8, true, 30, 260},
              {QImage::Format_RGB32, 1.5, -2, 3, true, 12, 40},
              {QImage::Format_RGB32, 4, 5, -7, false, 25, 150},
              {QImage::Format_RGB32, 4, 0, 40, false, 25, 150},
              {QImage::Format_RGB32, 7.9, 0, 0, false, 20, 51},
              {QImage::Format_RGB32, 7.9, 0, 0, false, 20, 50},
              {QImage::Format_ARGB32_Premultiplied, 7.9, 8, 8, true, 30, 260}};
  for (const auto& c : casi) {
    SCOPED_TRACE(::testing::Message()
                 << c.format << " " << c.w << " x " << c.h << ", radius " << c.radius
                 << ", offsets " << c.offX << "," << c.offY << (c.grow ? ", grown" : ""));
    QImage src = Noise(c.w, c.h, c.format, 9);
    if (c.format != QImage::Format_RGB32) {
      // Clear and half-clear parts, as a masked photo has.
      QImage straight = src.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          if ((x + y) % 3 == 0) straight.setPixel(x, y, straight.pixel(x, y) & 0x00FFFFFFu);
      src = straight.convertToFormat(c.format);
    }
    QPoint dove;
    const QImage fatta =
        WithDropShadow(src, c.radius, c.offX, c.offY, c.grow, QColor(50, 60, 70), &dove);
    EXPECT_EQ(fatta, ShadowByItsSteps(src, c.radius, c.offX, c.offY, c.grow, QColor(50, 60, 70)));
  }
}

// The 8-bit grey of a picture, and the alpha of a colour mask of the picture's own size, are
// the greys ConvertToGray gives, for opaque, straight and premultiplied pictures alike.
TEST(Riuso, OnePassGreysAreThoseOfConvertToGray) {
  for (QImage::Format f :
       {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
    const QImage src = Noise(13, 7, f, 3);
    QImage colour = src;
    ConvertToGray(colour);
    const QImage grey = GreyPicture(src);
    ASSERT_EQ(grey.format(), QImage::Format_Grayscale8);
    ImageCanvas canvas;
    canvas.SetCurrentImage(src);
    canvas.BitmapPixelFormat(3);
    const QImage viaCanvas = canvas.CurrentImage();
    for (int y = 0; y < src.height(); ++y)
      for (int x = 0; x < src.width(); ++x) {
        const uchar g = uchar(qRed(reinterpret_cast<const QRgb*>(colour.constScanLine(y))[x]));
        ASSERT_EQ(grey.constScanLine(y)[x], g) << f << " " << x << "," << y;
        // The canvas keeps a straight picture premultiplied, and greys that.
        if (f != QImage::Format_ARGB32) {
          ASSERT_EQ(viaCanvas.constScanLine(y)[x], g);
        }
      }
  }
  const QImage photo = Noise(9, 6, QImage::Format_RGB32, 5);
  const QImage mask = Noise(9, 6, QImage::Format_RGB32, 6);
  QImage byColour = photo, byGrey = photo;
  SetAlphaFromMask(byColour, mask);
  SetAlphaFromMask(byGrey, GreyPicture(mask));
  EXPECT_EQ(byColour, byGrey);
  EXPECT_EQ(byColour.format(), QImage::Format_ARGB32);
}

// The rows a page-sized picture gets may have held another page: it starts as the background
// all the same, and a picture painted on is filled again by Clear.
TEST(Riuso, APageSizedPictureStartsAsTheBackground) {
  auto page = [](ImageCanvas& c) {
    c.ImageWidth(3000);
    c.ImageHeight(2000);  // 24 MB of rows: kept for the next page when it goes
    c.Clear();
  };
  {
    ImageCanvas first;
    page(first);
    first.LayersAdd();
    QImage red(3000, 2000, QImage::Format_RGB32);
    red.fill(Qt::red);
    first.SetCurrentImage(red);
    first.MergeAllLayers();  // painted onto the page's own rows
    ASSERT_EQ(At(first.CurrentImage(), 2999, 1999), qRgb(255, 0, 0));
  }
  ImageCanvas second;
  page(second);
  for (QPoint p : {QPoint(0, 0), QPoint(1500, 1000), QPoint(2999, 1999)})
    EXPECT_EQ(At(second.CurrentImage(), p.x(), p.y()), qRgb(255, 255, 255));
  second.LayersAdd();
  QImage blue(10, 10, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  second.SetCurrentImage(blue);
  second.MergeAllLayers();
  ASSERT_EQ(At(second.CurrentImage(), 5, 5), qRgb(0, 0, 255));
  second.Clear();
  EXPECT_EQ(At(second.CurrentImage(), 5, 5), qRgb(255, 255, 255));
}

// A file written again under the same name, in place and to the same length (so within the
// same tick of the file system's clock its size, inode and times may all stay), is decoded anew.
TEST(Riuso, CanvasesClearedAlikeShareTheirPictureUntilOneIsDrawnOn) {
  ImageCanvas a, b;
  for (ImageCanvas* c : {&a, &b}) {
    c->SetCurrentImage(Noise(200, 150, QImage::Format_RGB32, 3));
    const QImage tenuta = c->CurrentImage();  // a picture kept elsewhere
    c->Clear();
    EXPECT_EQ(tenuta, Noise(200, 150, QImage::Format_RGB32, 3)) << "the kept picture stays";
  }
  QImage bianca(200, 150, QImage::Format_RGB32);
  bianca.fill(Qt::white);
  EXPECT_EQ(a.CurrentImage(), bianca);
  b.DrawText(10, 10, QStringLiteral("testo"));
  EXPECT_NE(b.CurrentImage(), bianca);
  EXPECT_EQ(a.CurrentImage(), bianca) << "drawing on one cleared canvas leaves the other white";
  a.BackgroundColor(Qt::black);
  a.SetCurrentImage(Noise(200, 150, QImage::Format_RGB32, 4));
  const QImage tenuta = a.CurrentImage();
  a.Clear();
  QImage nera(200, 150, QImage::Format_RGB32);
  nera.fill(Qt::black);
  EXPECT_EQ(a.CurrentImage(), nera) << "another colour, another picture";
  EXPECT_EQ(tenuta, Noise(200, 150, QImage::Format_RGB32, 4));
}

TEST(Riuso, AFileWrittenAgainInPlaceIsDecodedAgain) {
  test::TempFolder dir;
  const QString path = dir.Path(QStringLiteral("anteprima.bmp"));
  QImage red(16, 8, QImage::Format_RGB32), blue(16, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  ASSERT_TRUE(red.save(path, "BMP"));
  const long inode = Inode(path);
  ImageCanvas canvas;
  ASSERT_TRUE(canvas.LoadFromFile(path));
  EXPECT_EQ(At(canvas.CurrentImage(), 3, 3), qRgb(255, 0, 0));
  ASSERT_TRUE(canvas.LoadFromFile(path));  // the picture kept
  EXPECT_EQ(At(canvas.CurrentImage(), 3, 3), qRgb(255, 0, 0));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));  // no truncation: the same file, the same length
    QByteArray b;
    QBuffer buffer(&b);
    blue.save(&buffer, "BMP");
    ASSERT_EQ(b.size(), f.size());
    f.write(b);
  }
  ASSERT_EQ(Inode(path), inode);
  ImageCanvas other;
  ASSERT_TRUE(other.LoadFromFile(path));
  EXPECT_EQ(At(other.CurrentImage(), 3, 3), qRgb(0, 0, 255));
  QFile::remove(path);
  EXPECT_FALSE(other.LoadFromFile(path));
}

// A page's previews read side by side before its photos are dressed one by one: each load then
// takes the picture of its own file, decoded once; a file that does not read is left to its load,
// which tells why, and a file written again since is decoded anew.
TEST(Riuso, PreviewsReadSideBySideAreTakenByTheLoadsThatFollow) {
  test::TempFolder dir;
  ForgetRecentPictures();
  const std::vector<QColor> colori{Qt::red, Qt::green, Qt::blue, Qt::yellow};
  QStringList file;
  for (size_t i = 0; i < colori.size(); ++i) {
    QImage im(64, 48, QImage::Format_RGB32);
    im.fill(colori[i]);
    file << dir.Path(QStringLiteral("anteprima_%1.bmp").arg(i));
    ASSERT_TRUE(im.save(file.back(), "BMP"));
  }
  const QString rotto = dir.Path(QStringLiteral("rotta.jpg"));
  {
    QFile f(rotto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8 non un JPEG");
  }
  KeepRecentPictures(file + QStringList{rotto, file[0], QString()});
  for (int i = 0; i < file.size(); ++i) {
    LoadedImage preso;
    ASSERT_TRUE(TakeRecentPicture(file[i], 0, 0, preso)) << i;
    EXPECT_EQ(At(preso.image, 5, 5), colori[size_t(i)].rgb()) << i;
  }
  LoadedImage nessuno;
  EXPECT_FALSE(TakeRecentPicture(rotto, 0, 0, nessuno));
  ImageCanvas canvas;
  EXPECT_FALSE(canvas.LoadFromFile(rotto));
  EXPECT_FALSE(canvas.LastError().isEmpty());

  QImage bianca(64, 48, QImage::Format_RGB32);
  bianca.fill(Qt::white);
  ASSERT_TRUE(QFile::remove(file[1]));
  ASSERT_TRUE(bianca.save(file[1], "BMP"));
  ASSERT_TRUE(canvas.LoadFromFile(file[1]));
  EXPECT_EQ(At(canvas.CurrentImage(), 5, 5), qRgb(255, 255, 255));
  ForgetRecentPictures();
}

// The layers file: a picture packed before is packed the same, a picture that differs by one
// pixel is packed anew, and a file saved again unchanged is left as it was.
TEST(Riuso, LayersFilesOfEqualPicturesAreEqualAndAnUnchangedSaveWritesNothing) {
  test::TempFolder dir;
  auto canvasWith = [](QRgb corner) {
    auto c = std::make_unique<ImageCanvas>();
    QImage img = Noise(120, 90, QImage::Format_RGB32, 9);
    img.setPixel(0, 0, corner);
    c->SetCurrentImage(img);
    c->LayersAdd();
    c->SetCurrentImage(Noise(40, 30, QImage::Format_ARGB32_Premultiplied, 10));
    return c;
  };
  const QString a = dir.Path(QStringLiteral("a.lyr")), b = dir.Path(QStringLiteral("b.lyr")),
                c = dir.Path(QStringLiteral("c.lyr"));
  ASSERT_TRUE(canvasWith(qRgb(1, 2, 3))->LayersSaveToFile(a));
  ASSERT_TRUE(canvasWith(qRgb(1, 2, 3))->LayersSaveToFile(b));  // equal pictures, other objects
  ASSERT_TRUE(canvasWith(qRgb(9, 8, 7))->LayersSaveToFile(c));
  EXPECT_EQ(test::FileBytes(a), test::FileBytes(b));
  EXPECT_NE(test::FileBytes(a), test::FileBytes(c));
  ImageCanvas read;
  ASSERT_TRUE(read.LayersLoadFromFile(c));
  EXPECT_EQ(read.LayerAt(0).image.pixel(0, 0), qRgb(9, 8, 7));
  EXPECT_EQ(read.LayerAt(1).image, Noise(40, 30, QImage::Format_ARGB32_Premultiplied, 10));

  const long inode = Inode(a);
  auto again = canvasWith(qRgb(1, 2, 3));
  ASSERT_TRUE(again->LayersSaveToFile(a));
  EXPECT_EQ(Inode(a), inode) << "saved unchanged: not written again";
  again->LayersSetPosX(1, 5);
  ASSERT_TRUE(again->LayersSaveToFile(a));
  EXPECT_NE(Inode(a), inode) << "changed: written anew";
  ASSERT_TRUE(read.LayersLoadFromFile(a));
  EXPECT_EQ(read.LayersGetPosX(1), 5);
}

// A canvas of pictures in every format the layers file keeps, a layer without a picture among
// them, and two large pictures.
std::unique_ptr<ImageCanvas> CanvasOfEveryKind(unsigned seed) {
  auto c = std::make_unique<ImageCanvas>();
  c->SetCurrentImage(Noise(1100, 1000, QImage::Format_RGB32, seed));
  const QImage::Format formats[] = {QImage::Format_ARGB32, QImage::Format_Grayscale8,
                                    QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                    QImage::Format_RGB32};
  int n = 0;
  for (QImage::Format f : formats) {
    const int i = c->LayersAdd();
    c->SetCurrentImage(Noise(60 + 7 * n, 40 + 3 * n, f, seed + 1 + unsigned(n)));
    c->LayersSetPosX(i, -5 + 30 * n);
    c->LayersSetRotation(i, 12.5 * n);
    c->LayersSetTransparency(i, 255 - 20 * n);
    c->LayersSetName(i, QStringLiteral("livello %1 | è").arg(n));
    ++n;
  }
  c->LayersAdd();  // no picture
  const int grande = c->LayersAdd();
  c->SetCurrentImage(Noise(1000, 1100, QImage::Format_ARGB32_Premultiplied, seed + 50));
  c->LayersSetSelected(grande, true);
  c->LayersCurrent(2);
  c->SetDPI(300, 300);
  return c;
}

TEST(Riuso, LayersPackedSideBySideGiveTheFileOfOneThreadAndReadBack) {
  test::TempFolder dir;
  QThreadPool* pool = QThreadPool::globalInstance();
  const int threads = pool->maxThreadCount();
  const QString one = dir.Path(QStringLiteral("uno.lyr")),
                many = dir.Path(QStringLiteral("piu.lyr"));
  pool->setMaxThreadCount(1);
  const bool savedAlone = CanvasOfEveryKind(31)->LayersSaveToFile(one);
  pool->setMaxThreadCount(std::max(4, threads));
  const auto canvas = CanvasOfEveryKind(31);
  const bool savedSideBySide = canvas->LayersSaveToFile(many);
  pool->setMaxThreadCount(threads);
  ASSERT_TRUE(savedAlone);
  ASSERT_TRUE(savedSideBySide);
  EXPECT_EQ(test::FileBytes(one), test::FileBytes(many));

  // The reader checks every picture's CRC and the file's: it takes the file, with every picture
  // as the canvas held it.
  ImageCanvas read;
  ASSERT_TRUE(read.LayersLoadFromFile(many)) << read.LastError().toStdString();
  ASSERT_EQ(read.LayersCount(), canvas->LayersCount());
  for (int i = 0; i < read.LayersCount(); ++i) {
    SCOPED_TRACE(i);
    const QImage& mine = canvas->LayerAt(i).image;
    const QImage& back = read.LayerAt(i).image;
    ASSERT_EQ(back.isNull(), mine.isNull());
    if (mine.isNull()) continue;
    const QImage::Format kept =
        mine.format() == QImage::Format_Grayscale8 || mine.format() == QImage::Format_RGB32
            ? mine.format()
            : QImage::Format_ARGB32_Premultiplied;
    EXPECT_EQ(back, mine.convertToFormat(kept));
  }
}

TEST(Riuso, ALayersFileReadAndSavedAgainKeepsItsBytesAndAPictureChangedSinceIsSavedChanged) {
  test::TempFolder dir;
  const QString a = dir.Path(QStringLiteral("a.lyr")), b = dir.Path(QStringLiteral("b.lyr")),
                c = dir.Path(QStringLiteral("c.lyr"));
  ASSERT_TRUE(CanvasOfEveryKind(5)->LayersSaveToFile(a));
  ImageCanvas read;
  ASSERT_TRUE(read.LayersLoadFromFile(a));
  ASSERT_TRUE(read.LayersSaveToFile(b));
  EXPECT_EQ(test::FileBytes(b), test::FileBytes(a));
  // Drawn on after the read: its own rows are written, not those it was read with.
  read.LayersCurrent(2);
  read.DrawText(5, 5, QStringLiteral("nuovo"));
  const QImage changed = read.LayerAt(2).image;
  ASSERT_TRUE(read.LayersSaveToFile(c));
  ImageCanvas again;
  ASSERT_TRUE(again.LayersLoadFromFile(c));
  EXPECT_EQ(again.LayerAt(2).image, changed);
  EXPECT_NE(again.LayerAt(2).image, CanvasOfEveryKind(5)->LayerAt(2).image.convertToFormat(
                                        again.LayerAt(2).image.format()));
}

// A picture changed in place after a save, whatever the change and whether the layer keeps it
// in the file's format or in straight colour (while it takes its alpha from another canvas):
// the next file holds its new pixels and the other layers' as they were, and a canvas that read
// the first file keeps the pixels it read.
TEST(Riuso, APictureChangedInPlaceAfterASaveIsWrittenChanged) {
  struct Caso {
    const char* nome;
    std::function<void(ImageCanvas&)> cambia;
  };
  const Caso casi[] = {
      {"text drawn", [](ImageCanvas& c) { c.DrawText(2, 2, QStringLiteral("nuovo")); }},
      {"brighter", [](ImageCanvas& c) { c.AdjustBrightnessContrastSaturation(40, 0, 0); }},
      {"mirrored", [](ImageCanvas& c) { c.Flip(0); }},
      {"white balance", [](ImageCanvas& c) { c.WhiteBalance_coef(1.3, 1.0, 0.7); }},
  };
  const auto premultiplied = [](const QImage& img) {
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  test::TempFolder dir;
  const QString a = dir.Path(QStringLiteral("a.lyr")), b = dir.Path(QStringLiteral("b.lyr")),
                c = dir.Path(QStringLiteral("c.lyr"));
  for (const bool straight : {false, true})
    for (const Caso& caso : casi) {
      SCOPED_TRACE(::testing::Message() << caso.nome << (straight ? ", straight colour" : ""));
      ImageCanvas page, mask;
      page.SetCurrentImage(Noise(64, 48, QImage::Format_RGB32, 1));
      for (unsigned seed : {2u, 3u}) {
        page.LayersAdd();
        page.SetCurrentImage(Noise(60, 40, QImage::Format_RGB32, seed));
      }
      page.LayersCurrent(1);
      if (straight) {
        mask.SetCurrentImage(Noise(60, 40, QImage::Format_Grayscale8, 4));
        mask.SetExternalBitmapAlpha(&page);
        ASSERT_EQ(page.LayerAt(1).image.format(), QImage::Format_ARGB32);
      }
      ASSERT_TRUE(page.LayersSaveToFile(a)) << page.LastError().toStdString();
      ImageCanvas reader;
      ASSERT_TRUE(reader.LayersLoadFromFile(a));
      const QImage before = premultiplied(page.LayerAt(1).image);
      const QImage other = premultiplied(page.LayerAt(2).image);
      ASSERT_EQ(premultiplied(reader.LayerAt(1).image), before);

      caso.cambia(page);
      const QImage after = premultiplied(page.LayerAt(1).image);
      ASSERT_NE(after, before) << "the change shows";
      ASSERT_TRUE(page.LayersSaveToFile(b)) << page.LastError().toStdString();
      ImageCanvas back;
      ASSERT_TRUE(back.LayersLoadFromFile(b));
      EXPECT_EQ(premultiplied(back.LayerAt(1).image), after);
      EXPECT_EQ(premultiplied(back.LayerAt(2).image), other);

      EXPECT_EQ(premultiplied(reader.LayerAt(1).image), before)
          << "the reader's picture is its own";
      ASSERT_TRUE(reader.LayersSaveToFile(c));
      EXPECT_EQ(test::FileBytes(c), test::FileBytes(a));
      // And the other way: the reader's change leaves the page's pixels as they are.
      reader.LayersCurrent(2);
      caso.cambia(reader);
      ASSERT_TRUE(page.LayersSaveToFile(c));
      EXPECT_EQ(test::FileBytes(c), test::FileBytes(b));
      mask.SetExternalBitmapAlpha(nullptr);
    }
}

TEST(Riuso, LayersCopiedAreWhatTheirFileGivesBack) {
  test::TempFolder dir;
  const QString lyr = dir.Path(QStringLiteral("pagina.lyr"));
  const auto canvas = CanvasOfEveryKind(77);
  ASSERT_TRUE(canvas->LayersSaveToFile(lyr));
  ImageCanvas read, copied;
  ASSERT_TRUE(read.LayersLoadFromFile(lyr));
  copied.LayersCopyFrom(*canvas);
  ASSERT_EQ(copied.LayersCount(), read.LayersCount());
  EXPECT_EQ(copied.LayersCurrent(), read.LayersCurrent());
  EXPECT_EQ(copied.DpiX(), read.DpiX());
  EXPECT_EQ(copied.DpiY(), read.DpiY());
  for (int i = 0; i < read.LayersCount(); ++i) {
    SCOPED_TRACE(i);
    const Layer& a = copied.LayerAt(i);
    const Layer& b = read.LayerAt(i);
    EXPECT_EQ(a.image.format(), b.image.format());
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(QRect(a.posX, a.posY, a.width, a.height), QRect(b.posX, b.posY, b.width, b.height));
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(std::tie(a.locked, a.selected, a.visible, a.shadow),
              std::tie(b.locked, b.selected, b.visible, b.shadow));
    EXPECT_EQ(a.resampleFilter, b.resampleFilter);
    EXPECT_EQ(a.name, b.name);
  }
  // Drawn alike: the merge of the copy is the merge of the file's layers, and leaves the
  // pictures of the canvas it was copied from as they were.
  const QImage background = canvas->LayerAt(0).image.copy();
  const int layers = canvas->LayersCount();
  copied.MergeAllLayers();
  read.MergeAllLayers();
  EXPECT_EQ(copied.CurrentImage(), read.CurrentImage());
  EXPECT_EQ(canvas->LayerAt(0).image, background);
  EXPECT_EQ(canvas->LayersCount(), layers);
}

// A layers file taken as drawn is the same for another current layer, selection or lock, and
// differs with anything that is part of the picture or the page; files that give the same value
// merge into the same picture. Bytes that are not a whole layers file come back as they are.
TEST(Riuso, ALayersFileAsDrawnLeavesOutTheCurrentLayerTheSelectionAndTheLocksOnly) {
  test::TempFolder dir;
  // A small page: a background, photos in the file's three formats, a layer without picture.
  const auto page = [] {
    auto c = std::make_unique<ImageCanvas>();
    c->SetCurrentImage(Noise(120, 90, QImage::Format_RGB32, 21));
    const QImage::Format formats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                      QImage::Format_Grayscale8, QImage::Format_ARGB32};
    for (int n = 0; n < 4; ++n) {
      const int i = c->LayersAdd();
      c->SetCurrentImage(Noise(30 + 5 * n, 20 + 3 * n, formats[n], 22 + unsigned(n)));
      c->LayersSetPosX(i, 10 * n - 4);
      c->LayersSetPosY(i, 7 * n);
      c->LayersSetRotation(i, 5.0 * n);
      c->LayersSetName(i, QStringLiteral("foto %1").arg(n));
    }
    c->LayersAdd();
    c->LayersCurrent(2);
    c->SetDPI(300, 300);
    return c;
  };
  const QString base = dir.Path(QStringLiteral("base.lyr"));
  ASSERT_TRUE(page()->LayersSaveToFile(base));
  const QByteArray drawn = LayersFileAsDrawn(test::FileBytes(base));
  struct Change {
    const char* what;
    std::function<void(ImageCanvas&)> make;
    bool drawnAlike;
  };
  const Change changes[] = {
      {"another current layer", [](ImageCanvas& c) { c.LayersCurrent(5); }, true},
      {"no current layer", [](ImageCanvas& c) { c.LayersCurrent(-1); }, true},
      {"layers selected and locked",
       [](ImageCanvas& c) {
         for (int i = 0; i < c.LayersCount(); ++i) {
           c.LayersSetSelected(i, i % 2 == 0);
           c.LayersSetLocked(i, true);
         }
       },
       true},
      {"a layer moved", [](ImageCanvas& c) { c.LayersSetPosY(3, 41); }, false},
      {"a layer turned", [](ImageCanvas& c) { c.LayersSetRotation(1, 3); }, false},
      {"a layer fainter", [](ImageCanvas& c) { c.LayersSetTransparency(2, 90); }, false},
      {"a layer hidden", [](ImageCanvas& c) { c.LayersSetVisible(4, false); }, false},
      {"a layer renamed", [](ImageCanvas& c) { c.LayersSetName(1, QStringLiteral("altro")); },
       false},
      {"a picture changed",
       [](ImageCanvas& c) {
         c.LayersCurrent(1);
         QImage changed = c.CurrentImage();
         changed.invertPixels();
         c.SetCurrentImage(changed);
       },
       false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const auto canvas = page();
    change.make(*canvas);
    const QString path = dir.Path(QStringLiteral("cambiato.lyr"));
    ASSERT_TRUE(canvas->LayersSaveToFile(path));
    const QByteArray bytes = test::FileBytes(path);
    ASSERT_NE(bytes, test::FileBytes(base));
    EXPECT_EQ(LayersFileAsDrawn(bytes) == drawn, change.drawnAlike);
    if (!change.drawnAlike) continue;
    ImageCanvas a, b;
    ASSERT_TRUE(a.LayersLoadFromFile(base));
    ASSERT_TRUE(b.LayersLoadFromFile(path));
    a.MergeAllLayers();
    b.MergeAllLayers();
    EXPECT_EQ(a.CurrentImage(), b.CurrentImage());
  }
  const QByteArray whole = test::FileBytes(base);
  for (const QByteArray& notAFile : {whole.left(whole.size() - 1), whole + QByteArray(1, '\0'),
                                     QByteArray("Q4LYR"), QByteArray()})
    EXPECT_EQ(LayersFileAsDrawn(notAFile), notAFile);
}

// A page-sized picture whose rows are a kept buffer (as the resampler gives them) is masked and
// premultiplied in those rows, to exactly the pixels of Qt's own conversions on a copy.
// A large buffer given back is taken again by the next picture of its size, not one much
// smaller, and the counts say which were fresh and which reused.
TEST(Riuso, ALargeBufferGivenBackIsTakenAgainByThePictureOfItsSize) {
  ForgetLargeBuffers();
  StartLargeBufferCounts();
  const size_t prima = LargeBufferCountsSoFar().heldAtMost;  // what other pictures still hold
  constexpr size_t kMb = size_t(1) << 20;
  void* a = TakeLargeBuffer(10 * kMb);
  ASSERT_NE(a, nullptr);
  GiveBackLargeBuffer(a);
  void* b = TakeLargeBuffer(9 * kMb);
  EXPECT_EQ(b, a);
  void* c = TakeLargeBuffer(10 * kMb);  // the kept one is in use: a fresh one
  EXPECT_NE(c, a);
  GiveBackLargeBuffer(b);
  void* d = TakeLargeBuffer(4 * kMb);  // over twice its size: too large to keep it from another
  EXPECT_NE(d, a);
  void* e = TakeLargeBuffer(5 * kMb);  // twice its size: taken rather than a fresh one
  EXPECT_EQ(e, a);
  const LargeBufferCounts n = LargeBufferCountsSoFar();
  EXPECT_EQ(n.fresh, 3u);
  EXPECT_EQ(n.reused, 2u);
  EXPECT_EQ(n.freshBytes, 24 * kMb);
  EXPECT_EQ(n.reusedBytes, 14 * kMb);
  EXPECT_EQ(n.heldAtMost, prima + 24 * kMb);  // c, d and e (in a) held at once
  GiveBackLargeBuffer(c);
  GiveBackLargeBuffer(d);
  GiveBackLargeBuffer(e);
  ForgetLargeBuffers();
}

// While a job keeps its freed memory, the large buffers it lets go stay kept beyond the bound, up
// to what it held at its most, so it takes them all again without a fresh one; a buffer of
// another size then makes room, the buffers never holding more than the bound beyond the job's
// most; once the job ends none is kept.
TEST(Riuso, WhileAJobRunsTheBuffersItHeldAtItsMostStayKeptAndAfterItNone) {
  ForgetLargeBuffers();
  constexpr size_t kMb = size_t(1) << 20;
  const size_t bound = LargeBuffersKeptAtMost(), piece = 40 * kMb;
  const size_t n = bound / piece + 3;
  std::set<void*> first;
  {
    FreedMemoryKept job;
    StartLargeBufferCounts();
    const size_t prima = LargeBufferCountsSoFar().heldAtMost;
    std::vector<void*> taken;
    for (size_t i = 0; i < n; ++i) taken.push_back(TakeLargeBuffer(piece));
    first.insert(taken.begin(), taken.end());
    for (void* p : taken) GiveBackLargeBuffer(p);
    taken.clear();
    for (size_t i = 0; i < n; ++i) taken.push_back(TakeLargeBuffer(piece));
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()), first);
    LargeBufferCounts c = LargeBufferCountsSoFar();
    EXPECT_EQ(c.fresh, n);
    EXPECT_EQ(c.reused, n);
    for (void* p : taken) GiveBackLargeBuffer(p);
    void* other = TakeLargeBuffer(100 * kMb);
    ASSERT_NE(other, nullptr);
    c = LargeBufferCountsSoFar();
    EXPECT_EQ(c.fresh, n + 1);
    EXPECT_LE(c.heldAtMost, prima + n * piece + bound);
    GiveBackLargeBuffer(other);
  }
  StartLargeBufferCounts();
  std::vector<void*> after;
  for (size_t i = 0; i < n; ++i) after.push_back(TakeLargeBuffer(piece));
  after.push_back(TakeLargeBuffer(100 * kMb));
  EXPECT_EQ(LargeBufferCountsSoFar().reused, 0u);
  for (void* p : after) GiveBackLargeBuffer(p);
  ForgetLargeBuffers();
}

// Print jobs one after another, each drawing its photos and pages in large buffers on workers of
// Qt's pool: once a job has ended, what it freed is back with the system, so the process stays
// near its size before the first and the next job starts from there. Run in a child built without
// the sanitizers (tests/figli/FiglioMemoria.cpp): their allocator stands in for the program's and
// would hide what that one keeps.
TEST(Riuso, JobsOneAfterAnotherGiveBackWhatTheyFreed) {
  QProcess child;
  child.start(QStringLiteral(Q4_FIGLIO_MEMORIA), {});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
  ASSERT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("sbagliato"))) << out.toStdString();
  const QRegularExpression prima(QStringLiteral("^prima (\\d+)$"),
                                 QRegularExpression::MultilineOption);
  const QRegularExpressionMatch p = prima.match(out);
  ASSERT_TRUE(p.hasMatch()) << out.toStdString();
  const qint64 kbPrima = p.captured(1).toLongLong();
  // A job of the child draws some 300 MB at its peak; what one kept used to stay, 240 MB and
  // more after the first job and growing with each.
  constexpr qint64 kMargineKb = 64 * 1024;
  int lavori = 0;
  QRegularExpressionMatchIterator dopo =
      QRegularExpression(QStringLiteral("^dopo (\\d+) (\\d+) picco (\\d+)$"),
                         QRegularExpression::MultilineOption)
          .globalMatch(out);
  while (dopo.hasNext()) {
    const QRegularExpressionMatch d = dopo.next();
    ++lavori;
    EXPECT_LE(d.captured(2).toLongLong(), kbPrima + kMargineKb)
        << "dopo il lavoro " << d.captured(1).toStdString() << "\n"
        << out.toStdString();
  }
  EXPECT_EQ(lavori, 4) << out.toStdString();
}

TEST(Riuso, AMaskedPictureInAKeptBufferIsConvertedInItsRowsAsQtWould) {
  const int w = 2100, h = 2000;  // 16.8 MB: a kept buffer
  std::mt19937 rng(21);
  QImage photo = LargeImage(w, h, QImage::Format_RGB32);
  ASSERT_FALSE(photo.isNull());
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = rng() | 0xFF000000u;
  }
  QImage mask(w, h, QImage::Format_Grayscale8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      mask.scanLine(y)[x] = uchar(x % 7 == 0 ? 0 : rng() % 3 ? 255 : rng());
  // What Qt's conversions make of an ordinary copy of the same pixels.
  QImage atteso = photo.copy().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(atteso.scanLine(y));
    for (int x = 0; x < w; ++x)
      line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(mask.constScanLine(y)[x]) << 24);
  }
  atteso.convertTo(QImage::Format_ARGB32_Premultiplied);

  // Both steps in one pass, in the rows of another kept buffer.
  QImage copia = LargeImage(w, h, QImage::Format_RGB32);
  ASSERT_FALSE(copia.isNull());
  for (int y = 0; y < h; ++y) std::memcpy(copia.scanLine(y), photo.constScanLine(y), size_t(w) * 4);
  const uchar* righe = copia.constBits();
  SetPremultipliedAlphaFromMask(copia, mask);
  EXPECT_EQ(copia.constBits(), righe);
  EXPECT_EQ(copia, atteso);

  const uchar* rows = photo.constBits();
  SetAlphaFromMask(photo, mask);
  ASSERT_EQ(photo.format(), QImage::Format_ARGB32);
  Premultiply(photo);
  ASSERT_EQ(photo.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(photo.constBits(), rows);
  EXPECT_EQ(photo, atteso);
}

// A turn or a frame merged into a kept buffer that held an opaque page starts transparent all
// the same: the corners a turn opens and the area around a frame show nothing.
TEST(Riuso, TurnsAndMergesInKeptBuffersStartTransparent) {
  const int w = 2400, h = 1800;
  auto sporca = [](int bw, int bh) {
    QImage old = LargeImage(bw, bh, QImage::Format_RGB32);
    ASSERT_FALSE(old.isNull());
    old.fill(Qt::red);
  };  // given back to be kept when it goes
  QImage photo(w, h, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  const QImage probe = Rotated(photo, 30, kFilterBilinear);
  sporca(probe.width(), probe.height());
  const QImage turned = Rotated(photo, 30, kFilterBilinear);
  ASSERT_EQ(turned.size(), probe.size());
  EXPECT_EQ(turned.pixel(0, 0), 0u);
  EXPECT_EQ(turned.pixel(turned.width() - 1, turned.height() - 1), 0u);
  EXPECT_EQ(turned.pixel(turned.width() / 2, turned.height() / 2), qRgb(0, 0, 255));

  ImageCanvas canvas;
  canvas.ImageWidth(4000);
  canvas.ImageHeight(3000);
  canvas.Clear();
  for (QPoint at : {QPoint(100, 100), QPoint(2000, 1200)}) {
    const int k = canvas.LayersAdd();
    canvas.SetCurrentImage(photo);
    canvas.LayersSetPosX(k, at.x());
    canvas.LayersSetPosY(k, at.y());
  }
  sporca(2000 + w - 100, 1200 + h - 100);
  canvas.LayersMergePair(1, 2);
  canvas.LayersCurrent(1);
  const QImage merged = canvas.CurrentImage();
  ASSERT_EQ(merged.size(), QSize(2000 + w - 100, 1200 + h - 100));
  EXPECT_EQ(qAlpha(merged.pixel(merged.width() - 1, 0)), 0);  // beside both photos
  EXPECT_EQ(qAlpha(merged.pixel(0, merged.height() - 1)), 0);
  EXPECT_EQ(merged.pixel(0, 0), qRgb(0, 0, 255));

  // A frame over a photo of its own box, merged in a buffer that held another picture, is the
  // two drawn on a clear picture: the photo where the frame is clear, the frame over it.
  QImage cornice(w, h, QImage::Format_ARGB32_Premultiplied);
  cornice.fill(Qt::transparent);
  {
    QPainter p(&cornice);
    p.fillRect(0, 0, w, 80, QColor(120, 60, 20, 255));
    p.fillRect(0, h - 80, w, 80, QColor(120, 60, 20, 128));
  }
  ImageCanvas incorniciata;
  incorniciata.SetCurrentImage(QImage(3000, 2000, QImage::Format_RGB32));
  for (const QImage& im : {photo, cornice}) {
    const int k = incorniciata.LayersAdd();
    incorniciata.SetCurrentImage(im);
    incorniciata.LayersSetPosX(k, 50);
    incorniciata.LayersSetPosY(k, 40);
  }
  sporca(w, h);
  incorniciata.LayersMergePair(1, 2);
  incorniciata.LayersCurrent(1);
  QImage attesa(w, h, QImage::Format_ARGB32_Premultiplied);
  attesa.fill(Qt::transparent);
  {
    QPainter p(&attesa);
    p.drawImage(0, 0, photo);
    p.drawImage(0, 0, cornice);
  }
  EXPECT_EQ(incorniciata.CurrentImage(), attesa);
  EXPECT_EQ(incorniciata.CurrentImage().pixel(w / 2, h / 2), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace q4::imaging
