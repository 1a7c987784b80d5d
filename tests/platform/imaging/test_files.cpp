// The layers file, the objects file, and pictures from outside: written and read back equal;
// damaged, foreign or hostile files refused with an error and the canvas left as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <libdeflate.h>
#include <zlib.h>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <Magick++.h>
#pragma GCC diagnostic pop

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "tests/platform/imaging/Fixtures.h"
#include "tests/support/FileLivelliFatti.h"
#include "tests/support/FotoProva.h"

namespace q4::imaging {
namespace {

using prova::BlackRows;
using prova::CraftedLayer;
using prova::CraftedLayersFile;
using prova::PackedRows;
using prova::WithFileCrc;
using test::At;
using test::FileBytes;
using test::Near;
using test::Quadrants;
using test::TempFolder;
using test::WriteBytes;

// A page as the editor builds one: a background, two photo layers with every layer value set,
// and two text objects of both kinds.
void BuildPage(ImageCanvas& c) {
  c.SetCurrentImage(Quadrants(40, 30));
  c.LayersSetName(0, QStringLiteral("Pittorico\\ | 255 | False | False [  7 "));
  c.LayersSetTransparency(0, 200);
  c.LayersAdd();
  QImage photo = Quadrants(12, 8).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  photo.setPixel(0, 0, qPremultiply(qRgba(255, 0, 0, 128)));  // half transparent, exact bits
  c.SetCurrentImage(photo);
  c.LayersSetPosX(1, -5);
  c.LayersSetPosY(1, 7);
  c.LayersSetWidth(1, 24);
  c.LayersSetHeight(1, 16);
  c.LayersSetRotation(1, -12.5);
  c.LayersSetTransparency(1, 90);
  c.LayersSetLocked(1, true);
  c.LayersSetVisible(1, false);
  c.LayersSetResampleFilter(1, 11);
  c.LayersSetName(1, QStringLiteral("\\IMG_0042.jpg|\\IMG_0042_5_1.jpg| 0; 0|àè|"));
  c.LayersAdd();
  c.SetCurrentImage(Quadrants(6, 6));
  c.LayersAddShadow(1.5, 2, 2, true, QStringLiteral("50,50,50"));
  c.LayersSetSelected(2, true);
  c.SetDPI(300, 300);
  const int a = c.AddObject();
  c.SetObjectProperty(a, QStringLiteral("KIND"), QStringLiteral("11"));
  c.SetObjectProperty(a, QStringLiteral("TEXT"), QStringLiteral("due righe\r\ncon \\ e = dentro"));
  c.SetObjectProperty(a, QStringLiteral("PENCOLOR"), QStringLiteral("255,128,0"));
  c.SetObjectProperty(a, QStringLiteral("LEFT"), QStringLiteral("35"));
  const int b = c.AddObject();
  c.SetObjectProperty(b, QStringLiteral("KIND"), QStringLiteral("6"));
  c.SetObjectProperty(b, QStringLiteral("FONTANGLE"), QStringLiteral("-10"));
  c.SetObjectProperty(b, QStringLiteral("TEXT"), QStringLiteral("ruotato"));
  c.SetObjectProperty(b, QStringLiteral("MEMOLINESPACE"), QStringLiteral("6"));
}

void ExpectSameLayers(const ImageCanvas& a, const ImageCanvas& b) {
  ASSERT_EQ(a.LayersCount(), b.LayersCount());
  for (int i = 0; i < a.LayersCount(); ++i) {
    SCOPED_TRACE(i);
    const Layer& x = a.LayerAt(i);
    const Layer& y = b.LayerAt(i);
    EXPECT_EQ(x.posX, y.posX);
    EXPECT_EQ(x.posY, y.posY);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.rotation, y.rotation);
    EXPECT_EQ(x.opacity, y.opacity);
    EXPECT_EQ(x.locked, y.locked);
    EXPECT_EQ(x.visible, y.visible);
    EXPECT_EQ(x.selected, y.selected);
    EXPECT_EQ(x.shadow, y.shadow);
    EXPECT_EQ(x.resampleFilter, y.resampleFilter);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              y.image.convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << "the pixels come back bit for bit";
  }
}

void ExpectSameObjects(const ImageCanvas& a, const ImageCanvas& b) {
  ASSERT_EQ(a.ObjectsCount(), b.ObjectsCount());
  for (int i = 0; i < a.ObjectsCount(); ++i) EXPECT_EQ(a.ObjectAt(i).props, b.ObjectAt(i).props);
}

TEST(LayersFile, WrittenAndReadBackEqual) {
  TempFolder dir;
  ImageCanvas page;
  BuildPage(page);
  const QString path = dir.Path(QStringLiteral("pagina 3.lyr"));
  ASSERT_TRUE(page.LayersSaveToFile(path, 1)) << page.LastError().toStdString();
  ImageCanvas back;
  ASSERT_TRUE(back.LayersLoadFromFile(path)) << back.LastError().toStdString();
  ExpectSameLayers(page, back);
  EXPECT_EQ(back.DpiX(), 300);

  // Read for the boxes alone: every layer stands where it stood, with no picture.
  ImageCanvas boxes;
  ASSERT_TRUE(boxes.LayersLoadFromFile(path, false)) << boxes.LastError().toStdString();
  ASSERT_EQ(boxes.LayersCount(), page.LayersCount());
  for (int i = 0; i < page.LayersCount(); ++i) {
    SCOPED_TRACE(i);
    const Layer &x = page.LayerAt(i), &y = boxes.LayerAt(i);
    EXPECT_EQ(QRect(x.posX, x.posY, x.width, x.height), QRect(y.posX, y.posY, y.width, y.height));
    EXPECT_EQ(x.rotation, y.rotation);
    EXPECT_EQ(x.opacity, y.opacity);
    EXPECT_EQ(x.name, y.name);
    EXPECT_TRUE(y.image.isNull());
  }
}

TEST(ObjectsFile, WrittenAndReadBackEqualInOrder) {
  TempFolder dir;
  ImageCanvas page;
  BuildPage(page);
  const QString path = dir.Path(QStringLiteral("pagina 3.iev"));
  ASSERT_TRUE(page.SaveToFileIEV(path));
  ImageCanvas back;
  back.AddObject();  // whatever was there is replaced
  ASSERT_TRUE(back.LoadFromFileIEV(path)) << back.LastError().toStdString();
  ExpectSameObjects(page, back);
  EXPECT_EQ(back.GetObjectProperty(0, QStringLiteral("TEXT")),
            QStringLiteral("due righe\r\ncon \\ e = dentro"));
  EXPECT_EQ(back.GetObjectProperty(1, QStringLiteral("FONTANGLE")), QStringLiteral("-10"));
  // An empty page keeps no objects.
  ImageCanvas empty;
  ASSERT_TRUE(empty.SaveToFileIEV(path));
  ASSERT_TRUE(back.LoadFromFileIEV(path));
  EXPECT_EQ(back.ObjectsCount(), 0);
}

struct Damage {
  const char* name;
  std::function<QByteArray(QByteArray)> apply;
};

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> d = {
      {"truncated in the middle", [](QByteArray b) { return b.left(b.size() / 2); }},
      {"last byte missing", [](QByteArray b) { return b.left(b.size() - 1); }},
      {"one byte changed",
       [](QByteArray b) {
         b[b.size() / 3] = char(b[b.size() / 3] ^ 0x40);
         return b;
       }},
      {"garbage appended", [](QByteArray b) { return b + "xyz"; }},
      {"empty", [](QByteArray) { return QByteArray(); }},
      {"a picture renamed",
       [](QByteArray) {
         QByteArray png;
         QBuffer buf(&png);
         buf.open(QIODevice::WriteOnly);
         Quadrants(8, 8).save(&buf, "PNG");
         return png;
       }},
      {"plain text",
       [](QByteArray) { return QByteArray("pagina 3\r\nnon un file dei livelli\r\n"); }},
  };
  return d;
}

class DamagedPageFile : public ::testing::TestWithParam<size_t> {};

TEST_P(DamagedPageFile, IsRefusedWithAnErrorAndTheCanvasUnchanged) {
  const Damage& damage = Damages()[GetParam()];
  SCOPED_TRACE(damage.name);
  TempFolder dir;
  ImageCanvas source;
  BuildPage(source);
  const QString lyr = dir.Path(QStringLiteral("p.lyr")), iev = dir.Path(QStringLiteral("p.iev"));
  ASSERT_TRUE(source.LayersSaveToFile(lyr));
  ASSERT_TRUE(source.SaveToFileIEV(iev));
  WriteBytes(lyr, damage.apply(FileBytes(lyr)));
  WriteBytes(iev, damage.apply(FileBytes(iev)));

  ImageCanvas target;  // holds a page of its own
  target.SetCurrentImage(Quadrants(10, 10));
  target.LayersAdd();
  target.LayersSetName(1, QStringLiteral("resta"));
  const int o = target.AddObject();
  target.SetObjectProperty(o, QStringLiteral("TEXT"), QStringLiteral("resta anche questo"));

  EXPECT_FALSE(target.LayersLoadFromFile(lyr));
  EXPECT_TRUE(target.LastError().contains(QStringLiteral("file dei livelli")))
      << target.LastError().toStdString();
  // Read for its boxes alone (as the print reads a page's), it is refused all the same.
  EXPECT_FALSE(target.LayersLoadFromFile(lyr, false));
  EXPECT_FALSE(target.LoadFromFileIEV(iev));
  EXPECT_TRUE(target.LastError().contains(QStringLiteral("file degli oggetti")))
      << target.LastError().toStdString();
  ASSERT_EQ(target.LayersCount(), 2);
  EXPECT_EQ(target.LayersGetName(1), QStringLiteral("resta"));
  EXPECT_EQ(target.LayerAt(0).image.size(), QSize(10, 10));
  ASSERT_EQ(target.ObjectsCount(), 1);
  EXPECT_EQ(target.GetObjectProperty(0, QStringLiteral("TEXT")),
            QStringLiteral("resta anche questo"));
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPageFile, ::testing::Range<size_t>(0, Damages().size()));

TEST(LayersFile, AHeaderClaimingAHugePictureIsRefusedWithoutAllocatingIt) {
  // A well-formed file (valid checks) whose single layer claims 30000 x 30000 pixels.
  QByteArray bytes;
  {
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData("Q4LYR\r\n\x1A", 8);
    s << quint32(1) << quint32(1) << qint32(0) << qint32(0) << qint32(0);
    s << qint32(0) << qint32(0) << qint32(10) << qint32(10) << double(0) << qint32(255) << quint8(4)
      << qint32(0) << quint32(0) << quint8(2) << qint32(30000) << qint32(30000) << quint32(4)
      << quint32(0) << quint32(0);
  }
  TempFolder dir;
  WriteBytes(dir.Path(QStringLiteral("huge.lyr")), WithFileCrc(bytes));
  ImageCanvas c;
  EXPECT_FALSE(c.LayersLoadFromFile(dir.Path(QStringLiteral("huge.lyr"))));
  EXPECT_TRUE(c.LastError().contains(QStringLiteral("dimensioni"))) << c.LastError().toStdString();
}

// A grainy picture, as a photo layer is: nearly every byte a literal for zlib.
QImage Grainy(int w, int h, QImage::Format f, quint32 seed) {
  QImage img(w, h, f);
  for (int y = 0; y < h; ++y) {
    uchar* row = img.scanLine(y);
    for (qsizetype x = 0; x < img.bytesPerLine(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = uchar(x / 7 + y / 3 + (seed >> 27));
    }
  }
  if (f == QImage::Format_RGB32)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, img.pixel(x, y) | 0xff000000u);
  return img;
}

// Each layer's picture as the file stores it, taken out by walking the fields.
struct StoredPicture {
  quint8 fmt = 0;
  qint32 iw = 0, ih = 0;
  QByteArray packed;
  quint32 rawCrc = 0;
};

std::vector<StoredPicture> StoredPictures(const QByteArray& bytes) {
  QDataStream s(bytes);
  s.setVersion(QDataStream::Qt_6_0);
  s.skipRawData(8);
  quint32 version = 0, count = 0;
  qint32 current = 0, dpiX = 0, dpiY = 0;
  s >> version >> count >> current >> dpiX >> dpiY;
  std::vector<StoredPicture> out;
  for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
    StoredPicture p;
    qint32 box[4], opacity = 0, filter = 0;
    double rotation = 0;
    quint8 flags = 0;
    quint32 nameLen = 0, packedLen = 0;
    s >> box[0] >> box[1] >> box[2] >> box[3] >> rotation >> opacity >> flags >> filter >> nameLen;
    s.skipRawData(int(nameLen));
    s >> p.fmt >> p.iw >> p.ih >> packedLen;
    p.packed = QByteArray(qsizetype(packedLen), Qt::Uninitialized);
    if (s.readRawData(p.packed.data(), int(packedLen)) != int(packedLen)) break;
    s >> p.rawCrc;
    out.push_back(p);
  }
  EXPECT_EQ(s.status(), QDataStream::Ok);
  EXPECT_EQ(out.size(), size_t(count));
  return out;
}

// Packed rows inflated with plain zlib, `size` bytes expected; empty when they do not inflate
// to exactly that many.
QByteArray Inflated(const QByteArray& packed, qsizetype size) {
  QByteArray rows(size, Qt::Uninitialized);
  uLongf len = uLongf(size);
  if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &len,
                 reinterpret_cast<const Bytef*>(packed.constData()),
                 uLong(packed.size())) != Z_OK ||
      qsizetype(len) != size)
    return {};
  return rows;
}

QByteArray RowsOf(const QImage& img) {
  const int rowBytes = img.width() * (img.format() == QImage::Format_Grayscale8 ? 1 : 4);
  QByteArray rows;
  for (int y = 0; y < img.height(); ++y)
    rows.append(reinterpret_cast<const char*>(img.constScanLine(y)), rowBytes);
  return rows;
}

// A picture's rows as one zlib stream, packed alone by libdeflate at its fastest level with a
// packer of its own.
QByteArray PackedAlone(const QImage& img) {
  const QByteArray rows = RowsOf(img);
  libdeflate_compressor* packer = libdeflate_alloc_compressor(1);
  QByteArray z(qsizetype(libdeflate_zlib_compress_bound(packer, size_t(rows.size()))),
               Qt::Uninitialized);
  z.truncate(qsizetype(libdeflate_zlib_compress(packer, rows.constData(), size_t(rows.size()),
                                                z.data(), size_t(z.size()))));
  libdeflate_free_compressor(packer);
  return z;
}

// The layers file as its format lays it out, written here field by field with QDataStream beside
// the canvas's writer: every byte where the format puts it, so files written before read the
// same and files written now are read by any reader of the format. Each picture is a zlib stream
// that plain zlib inflates to its rows; its packed bytes, the writer's own, are taken from the
// file.
TEST(LayersFile, EachFieldStandsWhereTheFormatPutsIt) {
  TempFolder dir;
  ImageCanvas page;
  BuildPage(page);
  page.LayersAdd();  // a layer without picture
  page.LayersSetName(3, QStringLiteral("vuoto"));
  page.LayersCurrent(2);
  const QString path = dir.Path(QStringLiteral("pagina 4.lyr"));
  ASSERT_TRUE(page.LayersSaveToFile(path, 1)) << page.LastError().toStdString();

  const std::vector<StoredPicture> stored = StoredPictures(FileBytes(path));
  ASSERT_EQ(stored.size(), size_t(page.LayersCount()));
  QByteArray expected;
  {
    QDataStream s(&expected, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData("Q4LYR\r\n\x1A", 8);
    s << quint32(1) << quint32(page.LayersCount()) << qint32(2) << qint32(300) << qint32(300);
    for (int i = 0; i < page.LayersCount(); ++i) {
      const Layer& l = page.LayerAt(i);
      s << qint32(l.posX) << qint32(l.posY) << qint32(l.width) << qint32(l.height) << l.rotation
        << qint32(l.opacity)
        << quint8((l.locked ? 1 : 0) | (l.selected ? 2 : 0) | (l.visible ? 4 : 0) |
                  (l.shadow ? 8 : 0))
        << qint32(l.resampleFilter);
      const QByteArray name = l.name.toUtf8();
      s << quint32(name.size());
      s.writeRawData(name.constData(), int(name.size()));
      if (l.image.isNull()) {
        s << quint8(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        continue;
      }
      QImage img = l.image;
      quint8 fmt = 2;
      if (img.format() == QImage::Format_Grayscale8)
        fmt = 3;
      else if (img.format() == QImage::Format_RGB32)
        fmt = 1;
      else
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      const int rowBytes = img.width() * (fmt == 3 ? 1 : 4);
      QByteArray raw;
      for (int y = 0; y < img.height(); ++y)
        raw.append(reinterpret_cast<const char*>(img.constScanLine(y)), rowBytes);
      const QByteArray& packed = stored[size_t(i)].packed;
      EXPECT_TRUE(Inflated(packed, raw.size()) == raw) << i;
      const quint32 rawCrc = PackedRows(raw).second;
      s << fmt << qint32(img.width()) << qint32(img.height()) << quint32(packed.size());
      s.writeRawData(packed.constData(), int(packed.size()));
      s << rawCrc;
    }
  }
  EXPECT_EQ(FileBytes(path), WithFileCrc(expected));
}

TEST(LayersFile, EachPictureIsOneZlibStreamOfItsRows) {
  // Pictures large and small, a grey one among them: each layer's packed rows, taken out of the
  // file by walking its fields, inflate with plain zlib to the picture's rows, and take hardly
  // more room on the disk than zlib's own fastest packing of the same rows.
  TempFolder dir;
  ImageCanvas page;
  page.SetCurrentImage(Grainy(1100, 1000, QImage::Format_RGB32, 1));
  page.LayersAdd();
  page.SetCurrentImage(Grainy(400, 300, QImage::Format_RGB32, 1));
  page.LayersAdd();
  page.SetCurrentImage(Grainy(170, 160, QImage::Format_ARGB32_Premultiplied, 2));
  page.LayersAdd();
  page.SetCurrentImage(Grainy(30, 20, QImage::Format_RGB32, 3));
  page.LayersAdd();
  page.SetCurrentImage(Grainy(701, 467, QImage::Format_RGB32, 4));
  page.BitmapPixelFormat(3);  // 8-bit grey, its rows padded in memory
  const QString path = dir.Path(QStringLiteral("pagina 9.lyr"));
  ASSERT_TRUE(page.LayersSaveToFile(path, 1)) << page.LastError().toStdString();

  const std::vector<StoredPicture> stored = StoredPictures(FileBytes(path));
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[4].fmt, 3) << "the grey picture is kept grey";
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const StoredPicture& p = stored[size_t(i)];
    const QImage& img = page.LayerAt(i).image;
    ASSERT_EQ(QSize(p.iw, p.ih), img.size());
    const QByteArray rows = RowsOf(img);
    EXPECT_TRUE(Inflated(p.packed, rows.size()) == rows);
    EXPECT_EQ(p.rawCrc, PackedRows(rows).second);
    const qsizetype zlib = PackedRows(rows).first.size();
    EXPECT_LE(p.packed.size(), zlib + zlib / 16 + 64);
  }

  ImageCanvas back;
  ASSERT_TRUE(back.LayersLoadFromFile(path)) << back.LastError().toStdString();
  ASSERT_EQ(back.LayersCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(back.LayerAt(i).image == page.LayerAt(i).image) << i;
}

TEST(LayersFile, TheBytesWrittenDoNotDependOnWhatWasPackedBefore) {
  // Each thread keeps its packer from save to save. A page whose pictures no canvas holds any
  // more is packed afresh, over several threads, after other pictures went through the same
  // packers: its file holds the very same bytes each time. A picture new to the writer is what
  // packing it alone, with a packer of its own on another thread, gives.
  const auto small = [](quint32 round) {
    return Grainy(140 + int(round), 90, QImage::Format_RGB32, 40 + round);
  };
  std::vector<QByteArray> alone;
  std::thread([&] {
    for (quint32 round = 0; round < 3; ++round) alone.push_back(PackedAlone(small(round)));
  }).join();
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("pagina 3.lyr"));
  const auto savePage = [&] {
    ImageCanvas page;
    page.SetCurrentImage(Grainy(1100, 1000, QImage::Format_RGB32, 5));
    page.LayersAdd();
    page.SetCurrentImage(Grainy(150, 100, QImage::Format_ARGB32_Premultiplied, 6));
    QFile::remove(path);
    EXPECT_TRUE(page.LayersSaveToFile(path, 1)) << page.LastError().toStdString();
    return FileBytes(path);
  };
  const QByteArray first = savePage();

  for (quint32 round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ImageCanvas other;
    other.SetCurrentImage(Grainy(1200 + int(round) * 40, 980, QImage::Format_RGB32, 20 + round));
    other.LayersAdd();
    other.SetCurrentImage(Grainy(1500, 900, QImage::Format_RGB32, 30 + round));
    other.LayersAdd();
    other.SetCurrentImage(small(round));
    const QString otherPath = dir.Path(QStringLiteral("altra.lyr"));
    ASSERT_TRUE(other.LayersSaveToFile(otherPath, 1)) << other.LastError().toStdString();
    const std::vector<StoredPicture> stored = StoredPictures(FileBytes(otherPath));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored[2].packed == alone[round]);
    EXPECT_TRUE(Inflated(stored[2].packed, RowsOf(small(round)).size()) == RowsOf(small(round)));
    EXPECT_TRUE(savePage() == first);
  }
}

TEST(LayersFile, PositionsACanvasCannotHoldAreRefusedAsDamaged) {
  const auto [rows, crc] = BlackRows(40, 30);
  const qint32 minimo = std::numeric_limits<qint32>::min();
  const qint32 massimo = std::numeric_limits<qint32>::max();
  struct Caso {
    const char* nome;
    qint32 x, y;
    bool letto;
  };
  const Caso casi[] = {
      {"left -2^31", minimo, 0, false},       {"left 2^31 - 1", massimo, 0, false},
      {"top -2^31", 0, minimo, false},        {"top 2^31 - 1", 0, massimo, false},
      {"off the page, far", 29990, 0, false}, {"off the page, near", -200, 150, true},
  };
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("posizioni.lyr"));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    WriteBytes(path, CraftedLayersFile({{0, 0, 40, 30, 40, 30, &rows, crc},
                                        {c.x, c.y, 40, 30, 40, 30, &rows, crc}}));
    ImageCanvas canvas;
    canvas.LayersSetName(0, QStringLiteral("resta"));
    EXPECT_EQ(canvas.LayersLoadFromFile(path), c.letto) << canvas.LastError().toStdString();
    if (c.letto) {
      EXPECT_EQ(canvas.LayersGetPosX(1), c.x);
      continue;
    }
    EXPECT_TRUE(canvas.LastError().contains(QStringLiteral("livello 1")))
        << canvas.LastError().toStdString();
    EXPECT_EQ(canvas.LayersCount(), 1);
    EXPECT_EQ(canvas.LayersGetName(0), QStringLiteral("resta"));
  }
}

TEST(LayersFile, LayersTooBigTogetherAreRefusedBeforeAnyIsUnpacked) {
  // Eight layers of 10000 x 2500 pixels: each one a canvas could hold, together 200 million
  // pixels (800 MB unpacked) in a file of a few megabytes.
  const auto [rows, crc] = BlackRows(10000, 2500);
  std::vector<CraftedLayer> layers(8, CraftedLayer{0, 0, 1000, 250, 10000, 2500, &rows, crc});
  const QByteArray bytes = CraftedLayersFile(layers);
  EXPECT_LT(bytes.size(), 5 << 20);
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("enormi.lyr"));
  WriteBytes(path, bytes);
  ImageCanvas canvas;
  EXPECT_FALSE(canvas.LayersLoadFromFile(path));
  EXPECT_TRUE(canvas.LastError().contains(QStringLiteral("troppo grandi")))
      << canvas.LastError().toStdString();
  EXPECT_EQ(canvas.LayersCount(), 1);
  // Two of them read: the rule is on all layers together, not on each.
  WriteBytes(path, CraftedLayersFile({layers[0], layers[1]}));
  EXPECT_TRUE(canvas.LayersLoadFromFile(path)) << canvas.LastError().toStdString();
  EXPECT_EQ(canvas.LayersCount(), 2);
}

// The writers refuse what their readers would: a file written is one the reader reads back, and
// a refused write leaves the file written before byte for byte.
TEST(CanvasFiles, TheWritersRefuseWhatTheirReadersWouldRefuse) {
  struct Caso {
    const char* nome;
    std::function<void(ImageCanvas&)> guasto;
    bool livelli;         // the layers file, else the objects file
    const char* ragione;  // in the error
  };
  const Caso casi[] = {
      {"background pushed to x = 29999", [](ImageCanvas& c) { c.LayersSetPosX(0, 29999); }, true,
       "posizione fuori dalla pagina"},
      {"photo at the largest left",
       [](ImageCanvas& c) { c.LayersSetPosX(1, std::numeric_limits<int>::max()); }, true,
       "riquadro non valido"},
      {"a key no reader takes",
       [](ImageCanvas& c) { c.SetObjectProperty(1, QStringLiteral("FONT NAME"), "Arial"); }, false,
       "proprietà non valida"},
  };
  TempFolder dir;
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const QString path = dir.Path(caso.livelli ? QStringLiteral("p.lyr") : QStringLiteral("p.iev"));
    ImageCanvas c;
    BuildPage(c);
    ASSERT_TRUE(caso.livelli ? c.LayersSaveToFile(path, 1) : c.SaveToFileIEV(path));
    const QByteArray prima = FileBytes(path);
    caso.guasto(c);
    EXPECT_FALSE(caso.livelli ? c.LayersSaveToFile(path, 1) : c.SaveToFileIEV(path));
    EXPECT_TRUE(c.LastError().contains(QString::fromUtf8(caso.ragione)))
        << c.LastError().toStdString();
    EXPECT_EQ(FileBytes(path), prima);
    ImageCanvas letto;
    EXPECT_TRUE(caso.livelli ? letto.LayersLoadFromFile(path) : letto.LoadFromFileIEV(path));
  }
}

// A canvas of `livelli` layers (the background and photos) and `oggetti` texts, the first of
// `lunghezza` characters.
void Contenuto(ImageCanvas& c, int livelli, int oggetti, int lunghezza) {
  c.SetCurrentImage(Quadrants(40, 30));
  for (int i = 1; i < livelli; ++i) {
    c.LayersAdd();
    c.SetCurrentImage(Quadrants(8, 6));
    c.LayersSetPosX(i, i);
  }
  for (int i = 0; i < oggetti; ++i) {
    const int o = c.AddObject();
    c.SetObjectProperty(o, QStringLiteral("TEXT"),
                        i == 0 ? QString(lunghezza, u'a') : QStringLiteral("testo"));
  }
}

// A canvas given bounds of its own reads a file beyond them as refused, and refuses to write
// one; a file at the bounds goes both ways.
TEST(CanvasFiles, BoundsOfTheCanvasHoldForReadingAndWriting) {
  FileLimits limiti;
  limiti.layers = 21;
  limiti.objects = 20;
  limiti.valueLength = 32767;
  struct Caso {
    const char* nome;
    int livelli, oggetti, lunghezza;
    bool entro;
    const char* ragione;
  };
  const Caso casi[] = {
      {"at every bound", 21, 20, 32767, true, ""},
      {"one layer more", 22, 1, 5, false, "troppi livelli: 22, al massimo 21"},
      {"one object more", 2, 21, 5, false, "troppi oggetti: 21, al massimo 20"},
      {"one character more", 2, 1, 32768, false, "troppo lungo: 32768 caratteri"},
  };
  TempFolder dir;
  const QString lyr = dir.Path(QStringLiteral("p.lyr")), iev = dir.Path(QStringLiteral("p.iev"));
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ImageCanvas libero;
    Contenuto(libero, caso.livelli, caso.oggetti, caso.lunghezza);
    ASSERT_TRUE(libero.LayersSaveToFile(lyr, 1) && libero.SaveToFileIEV(iev));

    ImageCanvas letto;
    letto.SetFileLimits(limiti);
    const bool livelli = letto.LayersLoadFromFile(lyr);
    const QString erroreLivelli = letto.LastError();
    const bool oggetti = letto.LoadFromFileIEV(iev);
    EXPECT_EQ(livelli && oggetti, caso.entro) << letto.LastError().toStdString();
    if (!caso.entro) {
      const QString errore = livelli ? letto.LastError() : erroreLivelli;
      EXPECT_TRUE(errore.contains(QString::fromUtf8(caso.ragione))) << errore.toStdString();
    }
    EXPECT_EQ(letto.LayersCount(), livelli ? caso.livelli : 1);

    ImageCanvas scritto;
    Contenuto(scritto, caso.livelli, caso.oggetti, caso.lunghezza);
    scritto.SetFileLimits(limiti);
    ASSERT_TRUE(QFile::remove(lyr) && QFile::remove(iev));
    EXPECT_EQ(scritto.LayersSaveToFile(lyr, 1) && scritto.SaveToFileIEV(iev), caso.entro);
    EXPECT_EQ(QFile::exists(lyr) && QFile::exists(iev), caso.entro);
  }
}

// An objects file of 146 texts of 60 000 characters is refused at its count, and one that
// declares 20 objects but holds more is refused where the 21st starts: neither is parsed whole
// and the canvas keeps its texts.
TEST(ObjectsFile, ManyLongTextsAreRefusedBeforeTheyAreRead) {
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("ostile.iev"));
  ImageCanvas libero;
  Contenuto(libero, 1, 146, 60000);
  for (int i = 1; i < 146; ++i)
    libero.SetObjectProperty(i, QStringLiteral("TEXT"), QString(60000, u'b'));
  ASSERT_TRUE(libero.SaveToFileIEV(path));
  FileLimits limiti;
  limiti.objects = 20;
  limiti.valueLength = 32767;
  ImageCanvas c;
  c.SetFileLimits(limiti);
  c.AddObject();
  EXPECT_FALSE(c.LoadFromFileIEV(path));
  EXPECT_TRUE(c.LastError().contains(QStringLiteral("riga 2: troppi oggetti: 146")))
      << c.LastError().toStdString();

  // The count rewritten to 20, the check made again: the 21st object's first line is where it
  // stops.
  QByteArray bytes = FileBytes(path);
  bytes = bytes.left(bytes.lastIndexOf("crc ")).replace("oggetti 146\n", "oggetti 20\n");
  bytes +=
      "crc " +
      QByteArray::number(
          quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()))),
          16)
          .rightJustified(8, '0') +
      "\n";
  WriteBytes(path, bytes);
  qsizetype ventunesimo = -1;
  for (int k = 0; k < 21; ++k) ventunesimo = bytes.indexOf("\noggetto\n", ventunesimo + 1);
  const int riga = int(bytes.left(ventunesimo + 1).count('\n')) + 1;
  limiti.valueLength = 0;
  c.SetFileLimits(limiti);
  EXPECT_FALSE(c.LoadFromFileIEV(path));
  EXPECT_TRUE(c.LastError().contains(
      QStringLiteral("riga %1: numero degli oggetti diverso da quello dichiarato").arg(riga)))
      << c.LastError().toStdString();
  EXPECT_EQ(c.ObjectsCount(), 1);
}

// ---- pictures from outside ------------------------------------------------------------------

struct BadPicture {
  const char* name;
  std::function<QByteArray()> bytes;  // empty function: no file at all
};

QByteArray GoodJpeg() {
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, "jpeg");
  w.write(Quadrants(64, 48));
  return b;
}

// A BMP header claiming 60000 x 60000 pixels at 24 bits, with no pixel data.
QByteArray HugeBmp() {
  QByteArray b(54, '\0');
  auto put32 = [&](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 54);
  put32(10, 54);
  put32(14, 40);
  put32(18, 60000);
  put32(22, 60000);
  b[26] = 1;
  b[28] = 24;
  return b;
}

// A PSD header claiming 50000 x 50000 pixels.
QByteArray HugePsd() {
  QByteArray b("8BPS", 4);
  auto put16 = [&](quint16 v) { b += char(v >> 8), b += char(v & 0xFF); };
  auto put32 = [&](quint32 v) { put16(quint16(v >> 16)), put16(quint16(v & 0xFFFF)); };
  put16(1);
  b += QByteArray(6, '\0');
  put16(3);
  put32(50000);
  put32(50000);
  put16(8);
  put16(3);
  put32(0);
  put32(0);
  put32(0);
  put16(0);
  return b;
}

// A small picture of the format whose header is rewritten to claim 12000 x 12000 pixels: the
// data stays a few hundred bytes, far less than such a picture needs in any coding.
quint32 Crc32(const QByteArray& b) {
  quint32 c = 0xFFFFFFFFu;
  for (char ch : b) {
    c ^= uchar(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

QByteArray Written(const char* format, const QImage& img) {
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  QImageWriter(&buf, format).write(img);
  return b;
}

QByteArray ClaimingHuge(const char* format) {
  constexpr quint32 kSide = 12000;
  auto be = [](QByteArray& b, int at, quint32 v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = char((v >> (8 * (n - 1 - i))) & 0xFF);
  };
  const std::string f = format;
  if (f == "jpeg") {
    QByteArray b = Written("jpeg", Quadrants(8, 8).convertToFormat(QImage::Format_Grayscale8));
    const int sof = int(b.indexOf("\xFF\xC0"));
    be(b, sof + 5, kSide, 2);
    be(b, sof + 7, kSide, 2);
    return b;
  }
  if (f == "png") {
    QByteArray b = Written("png", Quadrants(8, 8));
    be(b, 16, kSide, 4);  // IHDR: width, height, then its CRC over type and data
    be(b, 20, kSide, 4);
    be(b, 29, Crc32(b.mid(12, 17)), 4);
    return b;
  }
  QByteArray b = Written("tiff", Quadrants(4, 4));
  auto le = [&](int at, int n) {
    quint32 v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | uchar(b[at + i]);
    return v;
  };
  const int ifd = int(le(4, 4));
  const int count = int(le(ifd, 2));
  for (int e = 0; e < count; ++e) {
    const int at = ifd + 2 + e * 12;
    const quint32 tag = le(at, 2);
    if (tag == 256 || tag == 257) {  // width, length: made LONG values
      b[at + 2] = 4, b[at + 3] = 0;
      for (int i = 0; i < 4; ++i) b[at + 8 + i] = char((kSide >> (8 * i)) & 0xFF);
    }
  }
  return b;
}

const std::vector<BadPicture>& BadPictures() {
  static const std::vector<BadPicture> p = {
      {"missing", nullptr},
      {"empty", [] { return QByteArray(); }},
      {"foreign bytes",
       [] { return QByteArray("questo non e' una foto, solo del testo\n").repeated(20); }},
      {"JPEG cut after its header",
       [] {
         const QByteArray j = GoodJpeg();
         return j.left(j.indexOf("\xFF\xDA") + 20);
       }},
      {"JPEG cut in the middle of its data",
       [] {
         const QByteArray j = GoodJpeg();
         return j.left(j.size() * 2 / 3);
       }},
      {"PNG cut in the middle of its data",
       [] {
         QByteArray b;
         QBuffer buf(&b);
         buf.open(QIODevice::WriteOnly);
         QImageWriter w(&buf, "png");
         w.setCompression(0);  // stored rows: the cut falls inside the picture data
         w.write(Quadrants(64, 48));
         return b.left(b.size() / 2);
       }},
      {"BMP cut in the middle of its rows",
       [] {
         QByteArray b;
         QBuffer buf(&b);
         buf.open(QIODevice::WriteOnly);
         QImageWriter(&buf, "bmp").write(Quadrants(64, 48));
         return b.left(b.size() / 2);
       }},
      {"TIFF cut in the middle of its strips",
       [] {
         QByteArray b;
         QBuffer buf(&b);
         buf.open(QIODevice::WriteOnly);
         QImageWriter(&buf, "tiff").write(Quadrants(64, 48));
         return b.left(b.size() / 2);
       }},
      {"PSD cut in the middle of its picture",
       [] {
         Magick::InitializeMagick(nullptr);
         QImage q = Quadrants(64, 48).convertToFormat(QImage::Format_ARGB32);
         Magick::Image m(64, 48, "BGRA", Magick::CharPixel, q.constBits());
         m.magick("PSD");
         Magick::Blob blob;
         m.write(&blob);
         return QByteArray(static_cast<const char*>(blob.data()), int(blob.length()) / 2);
       }},
      {"BMP claiming a huge size", [] { return HugeBmp(); }},
      {"PSD claiming a huge size", [] { return HugePsd(); }},
      {"JPEG of a few hundred bytes claiming 12000 x 12000", [] { return ClaimingHuge("jpeg"); }},
      {"PNG of a few hundred bytes claiming 12000 x 12000", [] { return ClaimingHuge("png"); }},
      {"TIFF of a few hundred bytes claiming 12000 x 12000", [] { return ClaimingHuge("tiff"); }},
  };
  return p;
}

class BadPictureFile : public ::testing::TestWithParam<size_t> {};

TEST_P(BadPictureFile, GivesAnErrorAndLeavesTheCanvasAsItWas) {
  const BadPicture& bad = BadPictures()[GetParam()];
  SCOPED_TRACE(bad.name);
  TempFolder dir;
  const std::string name = bad.name;
  const char* ext = name.find("PSD") != std::string::npos    ? "psd"
                    : name.find("BMP") != std::string::npos  ? "bmp"
                    : name.find("PNG") != std::string::npos  ? "png"
                    : name.find("TIFF") != std::string::npos ? "tif"
                                                             : "jpg";
  const QString path = dir.Path(QStringLiteral("foto.") + QLatin1String(ext));
  if (bad.bytes) WriteBytes(path, bad.bytes());
  ImageCanvas c;
  c.SetCurrentImage(Quadrants(20, 10));
  c.LayersSetPosX(0, 3);
  EXPECT_FALSE(c.LoadFromFile(path));
  EXPECT_FALSE(c.LastError().isEmpty());
  EXPECT_TRUE(c.LastError().contains(path)) << "the error names the file";
  // A claim the file's length cannot hold is refused from the header, before any decoding.
  if (std::string(bad.name).find("claiming 12000") != std::string::npos) {
    EXPECT_TRUE(c.LastError().contains(QStringLiteral("12000 x 12000 pixel in un file di")))
        << c.LastError().toStdString();
  }
  EXPECT_EQ(c.CurrentImage().size(), QSize(20, 10));
  EXPECT_TRUE(Near(At(c.CurrentImage(), 0, 0), 0xFFFF0000, 0));
  EXPECT_EQ(c.LayersGetPosX(0), 3);
  // The header alone already tells all but a cut JPEG.
  if (std::string(bad.name).find(" cut ") == std::string::npos) {
    EXPECT_FALSE(c.ParamsFromFile(path));
  }
  QImage thumb;
  QString error;
  EXPECT_FALSE(ReadThumbnail(path, 100, 100, true, thumb, error));
}

INSTANTIATE_TEST_SUITE_P(Table, BadPictureFile, ::testing::Range<size_t>(0, BadPictures().size()));

// The bound on what a header may claim leaves every real picture alone, the sparsest included:
// a white page at 300 dpi, as the program writes its pages, and a flat PNG at full compression.
TEST(PictureFiles, SparsePicturesOfFullSizeStillLoad) {
  TempFolder dir;
  QImage page(3508, 2480, QImage::Format_RGB32);
  page.fill(Qt::white);
  struct Case {
    const char* name;
    const char* format;
    int quality;
  };
  for (const Case& c : {Case{"pagina.jpg", "jpeg", 100}, Case{"pagina_bassa.jpg", "jpeg", 10},
                        Case{"pagina.png", "png", 0}, Case{"pagina.tif", "tiff", -1}}) {
    SCOPED_TRACE(c.name);
    const QString path = dir.Path(QLatin1String(c.name));
    QImageWriter w(path, c.format);
    if (c.quality >= 0) w.setQuality(c.quality);
    if (std::string(c.format) == "png") w.setCompression(9);
    if (std::string(c.format) == "tiff") w.setCompression(1);
    ASSERT_TRUE(w.write(page));
    ImageCanvas canvas;
    ASSERT_TRUE(canvas.LoadFromFile(path)) << canvas.LastError().toStdString();
    EXPECT_EQ(canvas.CurrentImage().size(), page.size());
  }
}

// A picture file larger than any picture within the limits (a photo's JPEG followed by 40 GB of
// holes, no disk taken) is damaged input: the probe, the readers and the canvas refuse it
// unread, with its size and the largest they take; a file of that largest size is still read.
// The probe took its head for a good photo's, and a whole read went through the 40 GB.
TEST(PictureFiles, AFileLargerThanAnyPictureIsRefusedUnread) {
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("IMG_0003.jpg"));
  ASSERT_TRUE(Quadrants(40, 30).save(path, "JPEG"));
  const auto lunga = [&](qint64 size) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.resize(size);
  };
  ASSERT_TRUE(lunga(qint64(40) << 30));
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_blocks * 512 > (4 << 20))
    GTEST_SKIP() << "no sparse files here";
  const QString why =
      QStringLiteral("il file è troppo grande (42949672960 byte, al massimo 2560000000): ") + path;
  ImageParams params;
  QString error;
  ASSERT_FALSE(ProbeImageFile(path, params, error));
  EXPECT_EQ(error, why);
  LoadedImage letta;
  error.clear();
  EXPECT_FALSE(ReadImageFile(path, letta, error));
  EXPECT_EQ(error, why);
  QImage thumb;
  error.clear();
  EXPECT_FALSE(ReadThumbnail(path, 100, 100, true, thumb, error));
  EXPECT_EQ(error, why);
  ImageCanvas canvas;
  EXPECT_FALSE(canvas.LoadFromFile(path));
  EXPECT_TRUE(canvas.LastError().contains(why)) << canvas.LastError().toStdString();

  ASSERT_TRUE(lunga(kMaxImageFile));
  error.clear();
  EXPECT_TRUE(ProbeImageFile(path, params, error)) << error.toStdString();
  EXPECT_EQ(params.width, 40);
}

TEST(PictureFiles, EachFormatLoadsByItsContentAndSavesByExtension) {
  TempFolder dir;
  ImageCanvas c;
  c.SetCurrentImage(Quadrants(16, 12));
  c.SetIOProperty(QStringLiteral("JPEG_QUALITY"), QStringLiteral("100"));
  c.SetDPI(300, 300);
  const bool tiff = QImageWriter::supportedImageFormats().contains("tiff");
  if (!tiff) std::printf("note: Qt's TIFF plugin is missing (Debian qt6-image-formats-plugins)\n");
  for (const char* ext : {"jpg", "png", "bmp", "tif", "psd"}) {
    SCOPED_TRACE(ext);
    if (!tiff && std::string(ext) == "tif") continue;
    const QString path = dir.Path(QStringLiteral("out.") + QLatin1String(ext));
    ASSERT_TRUE(c.SaveToFile(path)) << c.LastError().toStdString();
    ImageCanvas back;
    ASSERT_TRUE(back.LoadFromFile(path)) << back.LastError().toStdString();
    ASSERT_EQ(back.CurrentImage().size(), QSize(16, 12));
    EXPECT_TRUE(Near(At(back.CurrentImage(), 2, 2), 0xFFFF0000, 12));
    EXPECT_TRUE(Near(At(back.CurrentImage(), 13, 9), 0xFFFFFFFF, 12));
    EXPECT_EQ(back.GetIOProperty(QStringLiteral("WIDTH")), QStringLiteral("16"));
  }
  QImage jpg(dir.Path(QStringLiteral("out.jpg")));
  EXPECT_EQ(qRound(jpg.dotsPerMeterX() * 0.0254), 300) << "the written DPI";
}

// A photo loaded for the box it takes on a page decodes at the smallest DCT scale that still
// covers that box; the file's parameters stay the file's, and the smaller picture is never
// passed off as the file's own bytes when saved.
TEST(PictureFiles, APhotoLoadedForItsBoxDecodesAtTheScaleThatCoversIt) {
  TempFolder dir;
  const QString jpg = dir.Path(QStringLiteral("foto.jpg"));
  ASSERT_TRUE(test::SaveJpeg(Quadrants(800, 600), jpg, 95));
  const QString grey = dir.Path(QStringLiteral("grigia.jpg"));
  ASSERT_TRUE(Quadrants(800, 600).convertToFormat(QImage::Format_Grayscale8).save(grey, "jpeg"));
  const QString png = dir.Path(QStringLiteral("foto.png"));
  ASSERT_TRUE(Quadrants(800, 600).save(png));
  struct Caso {
    QString path;
    int w, h;
    QSize decoded;
  } casi[] = {
      {jpg, 150, 113, QSize(200, 150)},  // 2/8: 1/8 (100 x 75) would not cover it
      {jpg, 100, 75, QSize(100, 75)},    // 1/8 covers it exactly
      {jpg, 101, 75, QSize(200, 150)},
      {jpg, 700, 100, QSize(700, 525)},  // 7/8, the width decides
      {jpg, 801, 10, QSize(800, 600)},   // larger than the file: whole
      {jpg, 0, 0, QSize(800, 600)},      // no box: whole
      {grey, 150, 113, QSize(200, 150)},
      {png, 150, 113, QSize(800, 600)},  // only JPEGs scale in the decoder
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(QFileInfo(c.path).fileName().toStdString() + " for " + std::to_string(c.w) +
                 " x " + std::to_string(c.h));
    ImageCanvas canvas;
    ASSERT_TRUE(canvas.LoadFromFileForSize(c.path, c.w, c.h)) << canvas.LastError().toStdString();
    const QImage& img = canvas.CurrentImage();
    ASSERT_EQ(img.size(), c.decoded);
    EXPECT_EQ(canvas.GetIOProperty(QStringLiteral("WIDTH")), QStringLiteral("800"));
    EXPECT_EQ(canvas.GetIOProperty(QStringLiteral("HEIGHT")), QStringLiteral("600"));
    // The four quadrants where they belong, at the decoded size.
    QImage source = Quadrants(800, 600);
    if (c.path == grey) source = source.convertToFormat(QImage::Format_Grayscale8);
    const int w = img.width(), h = img.height();
    for (const QPoint q : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)})
      EXPECT_TRUE(Near(At(img, w * q.x() / 4, h * q.y() / 4),
                       source.pixel(800 * q.x() / 4, 600 * q.y() / 4), 40));
    // Saved unedited, the file written is the picture shown, not the source file's bytes.
    const QString out = dir.Path(QStringLiteral("salvata.jpg"));
    ASSERT_TRUE(canvas.SaveToFile(out));
    EXPECT_EQ(QImage(out).size(), c.decoded);
  }
}

// A damaged JPEG read for a small box is refused as it is whole.
TEST(PictureFiles, ADamagedJpegReadForABoxIsRefused) {
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("rotta.jpg"));
  QByteArray b = GoodJpeg();
  const int sos = int(b.indexOf("\xFF\xDA"));
  ASSERT_GT(sos, 0);
  // The Huffman table is wiped: the header reads, the data cannot be decoded.
  const int dht = int(b.indexOf("\xFF\xC4"));
  ASSERT_GT(dht, 0);
  for (int i = dht + 5; i < dht + 20; ++i) b[i] = char(0xFF);
  WriteBytes(path, b);
  ImageCanvas canvas;
  canvas.SetCurrentImage(Quadrants(20, 10));
  EXPECT_FALSE(canvas.LoadFromFileForSize(path, 16, 12));
  EXPECT_TRUE(canvas.LastError().contains(path)) << canvas.LastError().toStdString();
  EXPECT_EQ(canvas.CurrentImage().size(), QSize(20, 10));
}

TEST(PictureFiles, AReducedLoadDecodesALargeJpegSmallerAndTellsItsOwnSize) {
  TempFolder dir;
  const struct {
    const char* ext;
    int w, h, minW;
    QSize loaded;
  } cases[] = {{"jpg", 3000, 2000, 700, {750, 500}},  // a quarter keeps it 700 wide
               {"jpg", 1300, 900, 700, {813, 563}},   // 5/8: 4/8 would be too narrow
               {"jpg", 3000, 2000, 0, {3000, 2000}},
               {"png", 3000, 2000, 700, {3000, 2000}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.ext) + " " + std::to_string(k.w));
    ImageCanvas c;
    c.SetCurrentImage(Quadrants(k.w, k.h));
    const QString path = dir.Path(QStringLiteral("big.") + QLatin1String(k.ext));
    ASSERT_TRUE(c.SaveToFile(path));
    ImageCanvas back;
    ASSERT_TRUE(back.LoadFromFileForSize(path, k.minW, k.minW > 0 ? 1 : 0));
    EXPECT_EQ(back.CurrentImage().size(), k.loaded);
    EXPECT_EQ(back.GetIOProperty(QStringLiteral("WIDTH")), QString::number(k.w));
    EXPECT_EQ(back.GetIOProperty(QStringLiteral("HEIGHT")), QString::number(k.h));
    // The quadrants stay where they were.
    const QImage im = back.CurrentImage();
    EXPECT_TRUE(Near(At(im, im.width() / 8, im.height() / 8), 0xFFFF0000, 24));
  }
}

// A picture with detail in every block and every channel, so any difference in the decode
// (colour conversion, upsampling of the colour planes, the inverse DCT) shows in its pixels.
QImage Dettagliata(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y / 97) & 255));
  return img;
}

TEST(PictureFiles, AWholeJpegDecodesToTheVeryPixelsOfQtsReader) {
  TempFolder dir;
  const QImage source = Dettagliata(517, 333);
  const struct {
    const char* name;
    int quality;
    bool progressive, grey;
    const char* subsampling;  // empty: the writer's own
  } cases[] = {{"a.jpg", 75, false, false, "4:2:0"},
               {"b.jpg", 90, true, false, "4:4:4"},
               {"c.jpg", 100, false, false, "4:2:2"},
               {"d.jpg", 85, false, true, ""},
               {"e.jpg", 60, true, true, ""}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const QString path = dir.Path(QString::fromLatin1(k.name));
    QImageWriter w(path, "jpeg");
    w.setQuality(k.quality);
    w.setProgressiveScanWrite(k.progressive);
    if (*k.subsampling) w.setSubType(k.subsampling);
    ASSERT_TRUE(w.write(k.grey ? source.convertToFormat(QImage::Format_Grayscale8) : source));
    LoadedImage li;
    QString error;
    ASSERT_TRUE(ReadImageFile(path, li, error)) << error.toStdString();
    QImageReader r(path);
    r.setAutoTransform(false);
    const QImage qt = r.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(li.image.format(), QImage::Format_RGB32);
    ASSERT_EQ(li.image.size(), qt.size());
    for (int y = 0; y < qt.height(); ++y)
      ASSERT_EQ(std::memcmp(li.image.constScanLine(y), qt.constScanLine(y), size_t(qt.width()) * 4),
                0)
          << "row " << y;
    // a whole picture is the file's own: the file can be embedded as it is
    EXPECT_EQ(li.jpegBytes, FileBytes(path));
  }
}

TEST(PictureFiles, AFileReadAheadIsReadAsItStandsWhenItIsTaken) {
  TempFolder dir;
  const QString stessa = dir.Path(QStringLiteral("stessa.jpg"));
  const QString riscritta = dir.Path(QStringLiteral("riscritta.jpg"));
  const QString tolta = dir.Path(QStringLiteral("tolta.jpg"));
  const QString grande = dir.Path(QStringLiteral("grande.jpg"));
  for (const QString& p : {stessa, riscritta, tolta})
    ASSERT_TRUE(test::SaveJpeg(Dettagliata(320, 240), p));
  ASSERT_TRUE(test::SaveJpeg(Dettagliata(1600, 1200), grande));
  LoadedImage atteso;
  QString error;
  ASSERT_TRUE(ReadImageFileForSize(stessa, 100, 1, atteso, error));

  ReadAhead({stessa, riscritta, tolta, grande}, 100, 1);
  // written again, with another picture, and removed after their reads began
  ASSERT_TRUE(test::SaveJpeg(Quadrants(300, 200), riscritta + QStringLiteral(".nuova")));
  ASSERT_TRUE(QFile::remove(riscritta));
  ASSERT_TRUE(QFile::rename(riscritta + QStringLiteral(".nuova"), riscritta));
  ASSERT_TRUE(QFile::remove(tolta));

  LoadedImage li;
  ASSERT_TRUE(ReadImageFileForSize(stessa, 100, 1, li, error)) << error.toStdString();
  EXPECT_EQ(li.image, atteso.image);
  EXPECT_EQ(li.params.width, 320);
  ASSERT_TRUE(ReadImageFileForSize(riscritta, 100, 1, li, error)) << error.toStdString();
  EXPECT_EQ(li.params.width, 300);
  EXPECT_TRUE(Near(At(li.image, 2, 2), 0xFFFF0000, 40));
  EXPECT_FALSE(ReadImageFileForSize(tolta, 100, 1, li, error));
  // read for another box, the file is decoded for that box: here whole, its bytes kept
  ASSERT_TRUE(ReadImageFileForSize(grande, 0, 0, li, error)) << error.toStdString();
  EXPECT_EQ(li.image.size(), QSize(1600, 1200));
  EXPECT_EQ(li.jpegBytes, FileBytes(grande));
  // the read made ahead for the small box is still there, taken once
  ASSERT_TRUE(ReadImageFileForSize(grande, 100, 1, li, error));
  EXPECT_EQ(li.image.size(), QSize(200, 150));
  EXPECT_TRUE(li.jpegBytes.isEmpty());
  DiscardReadAhead();
}

int DarkPixels(const QImage& img) {
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
  return dark;
}

TEST(PictureFiles, SavingWritesThePictureAloneAndTextsGoInByMerging) {
  // A scratch canvas that still holds the texts of the last page it read saves a photo: the
  // photo file must not get those texts. Merging the objects puts them into the picture.
  TempFolder dir;
  ImageCanvas c;
  QImage white(60, 30, QImage::Format_RGB32);
  white.fill(Qt::white);
  c.SetCurrentImage(white);
  const int o = c.AddObject();
  c.SetObjectProperty(o, QStringLiteral("TEXT"), QStringLiteral("MMMM"));
  c.SetObjectProperty(o, QStringLiteral("FONTHEIGHT"), QStringLiteral("24"));
  c.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("60"));
  c.SetObjectProperty(o, QStringLiteral("HEIGHT"), QStringLiteral("30"));
  const QString plain = dir.Path(QStringLiteral("foto.png"));
  ASSERT_TRUE(c.SaveToFile(plain));
  EXPECT_EQ(DarkPixels(QImage(plain)), 0) << "no letters in the saved photo";
  EXPECT_EQ(qGray(c.CurrentImage().pixel(10, 15)), 255) << "nor in the canvas picture";
  c.MergeObjectsIntoImage();
  const QString merged = dir.Path(QStringLiteral("pagina.png"));
  ASSERT_TRUE(c.SaveToFile(merged));
  EXPECT_GT(DarkPixels(QImage(merged)), 40) << "the merged letters are in the saved picture";
}

// Each saver writes its own format, whatever the name's extension says.
TEST(PictureFiles, EachSaverWritesItsFormatWhateverTheName) {
  TempFolder dir;
  ImageCanvas c;
  c.SetCurrentImage(Quadrants(16, 12));
  c.SetIOProperty(QStringLiteral("JPEG_QUALITY"), 100);
  struct Saver {
    const char* name;
    bool (ImageCanvas::*save)(const QString&);
    QByteArray magic;
    QByteArray format;
  };
  const Saver savers[] = {
      {"jpeg", &ImageCanvas::SaveToFileJpeg, QByteArray("\xFF\xD8\xFF"), "jpeg"},
      {"bmp", &ImageCanvas::SaveToFileBmp, QByteArray("BM"), "bmp"},
      {"png", &ImageCanvas::SaveToFilePng, QByteArray("\x89PNG"), "png"},
      {"tiff", &ImageCanvas::SaveToFileTiff, QByteArray("II*\0", 4), "tiff"},
      {"psd", &ImageCanvas::SaveToFilePsd, QByteArray("8BPS"), "psd"},
  };
  const bool tiff = QImageWriter::supportedImageFormats().contains("tiff");
  for (const Saver& sv : savers) {
    SCOPED_TRACE(sv.name);
    if (sv.format == "tiff" && !tiff) continue;
    const QString path = dir.Path(QStringLiteral("copia.dat"));
    ASSERT_TRUE((c.*sv.save)(path)) << c.LastError().toStdString();
    EXPECT_TRUE(FileBytes(path).startsWith(sv.magic));
    ImageCanvas back;
    ASSERT_TRUE(back.LoadFromFile(path)) << back.LastError().toStdString();
    EXPECT_TRUE(Near(At(back.CurrentImage(), 2, 2), 0xFFFF0000, 12));
    EXPECT_TRUE(Near(At(back.CurrentImage(), 13, 9), 0xFFFFFFFF, 12));
  }
  EXPECT_FALSE(c.SaveToFile(dir.Path(QStringLiteral("copia.dat")))) << "by extension: unknown";
}

// A CMYK JPEG made by ImageMagick: its colour space is told, and it loads as RGB.
TEST(PictureFiles, TheColourSpaceOfAJpegIsToldAndCmykLoadsAsRgb) {
  TempFolder dir;
  const QString cmyk = dir.Path(QStringLiteral("cmyk.jpg"));
  Magick::InitializeMagick(nullptr);
  {
    Magick::Image m(Magick::Geometry(40, 30),
                    Magick::ColorRGB(200 / 255.0, 40 / 255.0, 40 / 255.0));
    m.colorSpace(MagickCore::CMYKColorspace);
    m.quality(95);
    m.magick("JPEG");
    m.write(cmyk.toStdString());
  }
  const QString rgb = dir.Path(QStringLiteral("rgb.jpg"));
  ASSERT_TRUE(test::SaveJpeg(Quadrants(40, 30), rgb));
  ImageCanvas c;
  ASSERT_TRUE(c.ParamsFromFile(cmyk)) << c.LastError().toStdString();
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("JPEG_ColorSpace")), QStringLiteral("1"));
  c.SetIOProperty(QStringLiteral("JPEG_ColorSpace"), QStringLiteral("0"));
  ASSERT_TRUE(c.LoadFromFile(cmyk)) << c.LastError().toStdString();
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("JPEG_ColorSpace")), QStringLiteral("1"))
      << "loading reads the parameters anew";
  EXPECT_TRUE(Near(At(c.CurrentImage(), 20, 15), qRgb(200, 40, 40), 8));
  ASSERT_TRUE(c.ParamsFromFile(rgb));
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("JPEG_ColorSpace")), QStringLiteral("0"));
  c.IOPropertyResetInfo();
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("JPEG_ColorSpace")), QString());
  ASSERT_TRUE(c.ParamsFromFile(dir.Path(QStringLiteral("rgb.jpg"))));
  c.SetCurrentImage(Quadrants(4, 4));
  ASSERT_TRUE(c.SaveToFilePng(dir.Path(QStringLiteral("p.png"))));
  ASSERT_TRUE(c.ParamsFromFile(dir.Path(QStringLiteral("p.png"))));
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("JPEG_ColorSpace")), QString()) << "not a JPEG";
}

// JPEGs whose markers are whole but whose data are damaged decode, with libjpeg's warnings,
// to a grey or noisy lower half: they are refused at every scale and by every reader, a CMYK
// one (left to Qt's reader) as well, and the lossless cut copies nothing of them.
TEST(PictureFiles, AJpegWhoseDataAreDamagedIsRefusedAtEveryScale) {
  TempFolder dir;
  QByteArray rgb, cmyk;
  {
    QBuffer buf(&rgb);
    buf.open(QIODevice::WriteOnly);
    QImageWriter(&buf, "jpeg").write(prova::Trama(256, 192));
  }
  {
    Magick::InitializeMagick(nullptr);
    const QImage q = prova::Trama(256, 192).convertToFormat(QImage::Format_ARGB32);
    Magick::Image m(256, 192, "BGRA", Magick::CharPixel, q.constBits());
    m.colorSpace(MagickCore::CMYKColorspace);
    m.magick("JPEG");
    Magick::Blob blob;
    m.write(&blob);
    cmyk = QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
  }
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"rimescolata.jpg", prova::JpegScansioneRimescolata(rgb)},
      {"meta_con_fine.jpg", prova::JpegMetaConFine(rgb)},
      {"cmyk_rimescolata.jpg", prova::JpegScansioneRimescolata(cmyk)},
      {"cmyk_meta_con_fine.jpg", prova::JpegMetaConFine(cmyk)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.Path(QLatin1String(c.name));
    WriteBytes(path, c.bytes);
    ImageParams params;
    QString error;
    ASSERT_TRUE(ProbeImageFile(path, params, error)) << "the header reads";
    ASSERT_EQ(params.width, 256);
    LoadedImage li;
    EXPECT_FALSE(ReadImageFile(path, li, error));
    EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("danneggiata")))
        << error.toStdString();
    EXPECT_TRUE(li.image.isNull());
    error.clear();
    EXPECT_FALSE(ReadImageFileForSize(path, 32, 24, li, error)) << "decoded at 1/8";
    EXPECT_FALSE(error.isEmpty());
    QImage thumb;
    EXPECT_FALSE(ReadThumbnail(path, 40, 40, true, thumb, error));
    const QString cut = dir.Path(QStringLiteral("taglio.jpg"));
    EXPECT_FALSE(JpegLosslessCut(path, cut, 0, 0, 64, 64, error));
    EXPECT_FALSE(QFile::exists(cut));
    // Decoded band by band, colour data are told damaged; CMYK is left to the whole decode.
    bool otherwise = false;
    error.clear();
    EXPECT_FALSE(ReadJpegRows(
        path, params, [](const uchar*, qsizetype, int) { return true; }, error, otherwise));
    EXPECT_EQ(otherwise, QByteArray(c.name).startsWith("cmyk"));
    if (!otherwise) {
      EXPECT_TRUE(error.contains(QStringLiteral("danneggiata")));
    }
    // Read back as a file just written is checked, whatever its colour model.
    QByteArray bytes;
    QSize size;
    error.clear();
    EXPECT_FALSE(ReadBackJpeg(path, &bytes, size, error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
  }
  // The same files whole read as ever, and read back give their own bytes and size; cut short
  // before their end they do not.
  for (const QByteArray& whole : {rgb, cmyk}) {
    const QString path = dir.Path(QStringLiteral("intera.jpg"));
    WriteBytes(path, whole);
    LoadedImage li;
    QString error;
    EXPECT_TRUE(ReadImageFile(path, li, error)) << error.toStdString();
    EXPECT_EQ(li.image.size(), QSize(256, 192));
    QByteArray bytes;
    QSize size;
    EXPECT_TRUE(ReadBackJpeg(path, &bytes, size, error)) << error.toStdString();
    EXPECT_EQ(bytes, whole);
    EXPECT_EQ(size, QSize(256, 192));
    WriteBytes(path, whole.left(whole.size() - 300));
    EXPECT_FALSE(ReadBackJpeg(path, &bytes, size, error));
    EXPECT_FALSE(ReadBackJpeg(dir.Path(QStringLiteral("nessuno.jpg")), &bytes, size, error));
  }
}

// A JPEG read back against what its writer counted is checked byte for byte, with no decode: the
// file as written passes with its size; one byte changed, one left out or another picture's file
// fails. A picture the writer does not count (grey, through Qt's writer) is decoded as before.
TEST(PictureFiles, ReadBackAgainstTheWrittenBytes) {
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("foglio.jpg"));
  const QImage trama = prova::Trama(301, 203);
  QString error;
  WrittenBytes written;
  ASSERT_TRUE(WriteImageFile(path, trama.convertToFormat(QImage::Format_RGB32), 100, 300, Qt::white,
                             error, &written))
      << error.toStdString();
  const QByteArray whole = FileBytes(path);
  EXPECT_TRUE(written.known);
  EXPECT_EQ(written.size, whole.size());

  QByteArray bytes;
  QSize size;
  ASSERT_TRUE(ReadBackJpeg(path, &bytes, size, error, &written)) << error.toStdString();
  EXPECT_EQ(bytes, whole);
  EXPECT_EQ(size, QSize(301, 203));
  // Checked by pieces when its bytes are not kept.
  size = QSize();
  ASSERT_TRUE(ReadBackJpeg(path, nullptr, size, error, &written)) << error.toStdString();
  EXPECT_EQ(size, QSize(301, 203));

  QByteArray flipped = whole;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
  QByteArray shorter = whole;
  shorter.remove(shorter.size() / 2, 1);
  const QString other = dir.Path(QStringLiteral("altro.jpg"));
  WrittenBytes otherWritten;
  ASSERT_TRUE(WriteJpegRows(
      other, 301, 203, 100, 300,
      [&](const JpegRows& sink) {
        const QImage im = prova::Trama(301, 203).mirrored().convertToFormat(QImage::Format_RGB32);
        return sink(im.constBits(), im.bytesPerLine(), im.height());
      },
      error, &otherWritten));
  EXPECT_EQ(otherWritten.size, FileBytes(other).size());
  for (const auto& [name, content] :
       {std::pair{"flipped", flipped}, {"shorter", shorter}, {"other", FileBytes(other)}}) {
    WriteBytes(path, content);
    error.clear();
    EXPECT_FALSE(ReadBackJpeg(path, &bytes, size, error, &written)) << name;
    EXPECT_TRUE(error.contains(path)) << name;
    const QString kept = error;
    error.clear();
    EXPECT_FALSE(ReadBackJpeg(path, nullptr, size, error, &written)) << name;
    EXPECT_EQ(error, kept) << name;
  }

  // Written by Qt's writer: not counted, so read back by decoding.
  const QString grey = dir.Path(QStringLiteral("grigio.jpg"));
  ASSERT_TRUE(WriteImageFile(grey, trama.convertToFormat(QImage::Format_Grayscale8), 100, 300,
                             Qt::white, error, &written));
  EXPECT_FALSE(written.known);
  EXPECT_TRUE(ReadBackJpeg(grey, &bytes, size, error, &written)) << error.toStdString();
  EXPECT_EQ(size, QSize(301, 203));
}

// A JPEG coded in stripes side by side is the picture WriteJpegRows codes, decoded pixel for
// pixel, with a restart marker between stripes; the same bytes whatever order or threads code
// them; one stripe's height or less is WriteJpegRows's file itself; a stripe that fails leaves
// no file.
TEST(PictureFiles, AJpegCodedInStripesIsThePictureCodedWhole) {
  TempFolder dir;
  const QImage picture = prova::Trama(301, 1000).convertToFormat(QImage::Format_RGB32);
  const auto rowsOf = [](const QImage& im) {
    return [&im](int y0, int n, const JpegRows& sink) {
      // Handed in bands of 7, so a stripe's rows come in several calls.
      for (int y = y0; y < y0 + n; y += 7)
        if (!sink(im.constScanLine(y), im.bytesPerLine(), std::min(7, y0 + n - y))) return false;
      return true;
    };
  };
  QString error;
  const QString whole = dir.Path(QStringLiteral("intera.jpg"));
  ASSERT_TRUE(WriteImageFile(whole, picture, 100, 300, Qt::white, error));
  const QString striped = dir.Path(QStringLiteral("strisce.jpg"));
  WrittenBytes written;
  ASSERT_TRUE(WriteJpegStripes(striped, 301, 1000, 100, 300, rowsOf(picture), error, &written))
      << error.toStdString();

  LoadedImage a, b;
  ASSERT_TRUE(ReadImageFile(whole, a, error));
  ASSERT_TRUE(ReadImageFile(striped, b, error)) << error.toStdString();
  EXPECT_EQ(b.image.size(), QSize(301, 1000));
  EXPECT_EQ(b.image, a.image);
  EXPECT_EQ(QImage(striped).convertToFormat(QImage::Format_RGB32), b.image) << "Qt's reader";
  EXPECT_EQ(qRound(QImage(striped).dotsPerMeterX() * 0.0254), 300);
  const QByteArray bytes = FileBytes(striped);
  EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xDD\x00\x04", 4))) << "a restart interval";
  // Stripes of 128 rows: eight, seven markers between them, counting from 0.
  for (char k = 0; k < 7; ++k)
    EXPECT_EQ(bytes.count(QByteArray("\xFF", 1) + char(0xD0 + k)), 1) << int(k);
  EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xD7", 2)));
  QByteArray back;
  QSize size;
  EXPECT_TRUE(ReadBackJpeg(striped, &back, size, error, &written)) << error.toStdString();
  EXPECT_EQ(size, QSize(301, 1000));

  // Coded last stripe first, all on this thread: the same file.
  const QString reversed = dir.Path(QStringLiteral("rovescio.jpg"));
  const JobRunner backwards = [](size_t n, const std::function<void(size_t)>& job) {
    for (size_t i = n; i-- > 0;) job(i);
  };
  ASSERT_TRUE(
      WriteJpegStripes(reversed, 301, 1000, 100, 300, rowsOf(picture), error, nullptr, backwards));
  EXPECT_EQ(FileBytes(reversed), bytes);

  // One stripe or less: coded whole.
  const QImage small = picture.copy(0, 0, 301, 128);
  const QString smallWhole = dir.Path(QStringLiteral("piccola.jpg"));
  const QString smallStriped = dir.Path(QStringLiteral("piccola-strisce.jpg"));
  ASSERT_TRUE(WriteImageFile(smallWhole, small, 100, 300, Qt::white, error));
  ASSERT_TRUE(WriteJpegStripes(smallStriped, 301, 128, 100, 300, rowsOf(small), error));
  EXPECT_EQ(FileBytes(smallStriped), FileBytes(smallWhole));

  // Whoever asks for the bytes as soon as they are coded has the file's own, before the file is
  // there, striped or whole; and the count of what was written is theirs.
  for (const QImage* im : {&picture, &small}) {
    const QString path = dir.Path(QStringLiteral("consegnata.jpg"));
    QByteArray joined;
    bool before = false;
    WrittenBytes counted;
    ASSERT_TRUE(WriteJpegStripes(path, 301, im->height(), 100, 300, rowsOf(*im), error, &counted,
                                 {},
                                 [&](const BytePieces& coded) {
                                   before = !QFile::exists(path);
                                   for (const BytePieces::Piece& p : coded.pieces)
                                     joined += p.bytes.mid(p.from, p.length);
                                 }))
        << error.toStdString();
    EXPECT_TRUE(before) << im->height();
    EXPECT_EQ(joined, FileBytes(im == &small ? smallWhole : striped)) << im->height();
    EXPECT_EQ(counted.size, joined.size());
    EXPECT_TRUE(ReadBackJpeg(path, nullptr, size, error, &counted)) << error.toStdString();
    QFile::remove(path);
  }

  // A stripe that gives up, or hands fewer rows: no file, nothing hidden left behind.
  const QString failed = dir.Path(QStringLiteral("fallita.jpg"));
  for (const int shortBy : {-1, 5}) {
    EXPECT_FALSE(WriteJpegStripes(
        failed, 301, 1000, 100, 300,
        [&](int y0, int n, const JpegRows& sink) {
          if (y0 != 640) return rowsOf(picture)(y0, n, sink);
          return shortBy >= 0 && rowsOf(picture)(y0, n - shortBy, sink);
        },
        error));
    EXPECT_FALSE(QFile::exists(failed)) << shortBy;
  }
  EXPECT_EQ(QDir(dir.Path(QString())).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

// A photo read and written band by band, as the copies are made, is the photo read whole and the
// file written whole, to the byte; a band source that stops or falls short leaves no file.
TEST(PictureFiles, RowsReadAndWrittenInBandsAreThoseOfTheWholePicture) {
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("foto.jpg"));
  ASSERT_TRUE(test::SaveJpeg(prova::Trama(301, 203), path, 90));
  test::WriteExif(path, 6, "2021:07:14 10:20:30");
  LoadedImage whole;
  QString error;
  ASSERT_TRUE(ReadImageFile(path, whole, error)) << error.toStdString();

  ImageParams params;
  bool otherwise = true;
  QImage rows(whole.image.size(), QImage::Format_RGB32);
  int y = 0;
  ASSERT_TRUE(ReadJpegRows(
      path, params,
      [&](const uchar* p, qsizetype bpl, int n) {
        for (int i = 0; i < n && y < rows.height(); ++i, ++y)
          std::memcpy(rows.scanLine(y), p + bpl * i, size_t(rows.width()) * 4);
        return true;
      },
      error, otherwise))
      << error.toStdString();
  EXPECT_FALSE(otherwise);
  EXPECT_EQ(y, 203);
  EXPECT_EQ(rows, whole.image);
  EXPECT_EQ(params.exifOrientation, 6);
  EXPECT_EQ(params.exifDateTimeOriginal, QStringLiteral("2021:07:14 10:20:30"));
  EXPECT_EQ(params.jpegComponents, 3);

  const QString intero = dir.Path(QStringLiteral("intero.jpg"));
  ASSERT_TRUE(WriteImageFile(intero, whole.image, 100, 300, Qt::white, error));
  const auto inBands = [&](int band, int upTo) {
    return [&whole, band, upTo](const JpegRows& sink) {
      for (int r = 0; r < upTo; r += band)
        if (!sink(whole.image.constScanLine(r), whole.image.bytesPerLine(),
                  std::min(band, upTo - r)))
          return false;
      return true;
    };
  };
  const QString aBande = dir.Path(QStringLiteral("bande.jpg"));
  ASSERT_TRUE(WriteJpegRows(aBande, 301, 203, 100, 300, inBands(7, 203), error))
      << error.toStdString();
  EXPECT_EQ(FileBytes(aBande), FileBytes(intero));

  const QString corto = dir.Path(QStringLiteral("corto.jpg"));
  EXPECT_FALSE(WriteJpegRows(corto, 301, 203, 100, 300, inBands(7, 150), error));
  EXPECT_FALSE(WriteJpegRows(
      corto, 301, 203, 100, 300, [](const JpegRows&) { return false; }, error));
  EXPECT_FALSE(QFile::exists(corto));
  EXPECT_EQ(QDir(dir.Path(QString())).entryList(QDir::Files | QDir::Hidden).size(), 3)
      << "no hidden file left behind";

  // Another format is left to the whole decode.
  const QString png = dir.Path(QStringLiteral("foto.png"));
  ASSERT_TRUE(prova::Trama(40, 30).save(png, "PNG"));
  EXPECT_FALSE(ReadJpegRows(
      png, params, [](const uchar*, qsizetype, int) { return true; }, error, otherwise));
  EXPECT_TRUE(otherwise);
}

TEST(JpegLosslessCut, OnTheBlockGridCopiesTheDataOtherwiseCutsByDecoding) {
  TempFolder dir;
  const QString src = dir.Path(QStringLiteral("sfondo.jpg"));
  QImage big(160, 96, QImage::Format_RGB32);
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x)
      big.setPixel(x, y, qRgb(x * 255 / 160, y * 255 / 96, 128));
  ASSERT_TRUE(test::SaveJpeg(big, src, 90));
  QImage decoded(src);
  struct Cut {
    int l, t, r, b;
  };
  for (Cut cut : {Cut{48, 0, 148, 80}, Cut{0, 40, 150, 90}, Cut{3, 5, 60, 50}}) {
    SCOPED_TRACE(cut.l);
    const QString dst = dir.Path(QStringLiteral("EnX1.JPG"));
    ASSERT_TRUE(ImageCanvas::JpegLosslessCut(src, dst, cut.l, cut.t, cut.r, cut.b));
    QImage out(dst);
    ASSERT_EQ(out.size(), QSize(cut.r - cut.l, cut.b - cut.t));
    for (QPoint p : {QPoint(5, 5), QPoint(out.width() / 2, out.height() / 2),
                     QPoint(out.width() - 6, out.height() - 6)})
      EXPECT_TRUE(Near(out.pixel(p), decoded.pixel(p + QPoint(cut.l, cut.t)), 6))
          << p.x() << "," << p.y();
  }
  // On the grid the data are copied: the file keeps the source's quantisation tables.
  const QString dst = dir.Path(QStringLiteral("grid.jpg"));
  ASSERT_TRUE(ImageCanvas::JpegLosslessCut(src, dst, 16, 16, 80, 64));
  const QByteArray a = FileBytes(src), b = FileBytes(dst);
  const QByteArray dqtA = a.mid(a.indexOf("\xFF\xDB"), 69), dqtB = b.mid(b.indexOf("\xFF\xDB"), 69);
  EXPECT_EQ(dqtA, dqtB);
  EXPECT_FALSE(
      ImageCanvas::JpegLosslessCut(dir.Path(QStringLiteral("manca.jpg")), dst, 0, 0, 8, 8));
}

}  // namespace
}  // namespace q4::imaging
