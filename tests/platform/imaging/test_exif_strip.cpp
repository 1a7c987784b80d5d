// EXIF orientation and date from a JPEG the test writes; the thumbnail strip: thumbnails
// upright, captions, selection, moves, layout and events.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <Magick++.h>
#pragma GCC diagnostic pop

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/platform/imaging/Fixtures.h"
#include "tests/support/FotoProva.h"

namespace q4::imaging {
namespace {

using test::At;
using test::Near;
using test::Quadrants;
using test::TempFolder;

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// A 40 x 30 photo whose camera was turned: stored landscape, EXIF asks for a turn.
QString MakeTurnedPhoto(const TempFolder& dir, const QString& name, int orientation) {
  const QString path = dir.Path(name);
  EXPECT_TRUE(test::SaveJpeg(Quadrants(40, 30), path));
  test::WriteExif(path, orientation, "2023:05:17 10:42:07");
  return path;
}

TEST(Exif, OrientationAndDateComeFromTheHeaderAlone) {
  TempFolder dir;
  const QString path = MakeTurnedPhoto(dir, QStringLiteral("IMG_0001.jpg"), 6);
  ImageCanvas c;
  ASSERT_TRUE(c.ParamsFromFile(path)) << c.LastError().toStdString();
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("EXIF_Orientation")), QStringLiteral("6"));
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("EXIF_DateTimeOriginal")),
            QStringLiteral("2023:05:17 10:42:07"));
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("WIDTH")), QStringLiteral("40"));
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("HEIGHT")), QStringLiteral("30"));
  EXPECT_EQ(c.CurrentImage().isNull(), true) << "nothing decoded";
  c.IOPropertyResetInfo();
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("EXIF_Orientation")), QString());
}

TEST(Exif, EachOrientationNumberReadsBack) {
  TempFolder dir;
  for (int o : {1, 3, 6, 8}) {
    const QString path = MakeTurnedPhoto(dir, QStringLiteral("o%1.jpg").arg(o), o);
    ImageCanvas c;
    ASSERT_TRUE(c.ParamsFromFile(path));
    EXPECT_EQ(c.GetIOProperty(QStringLiteral("EXIF_Orientation")).toInt(), o);
  }
}

TEST(Exif, LoadingKeepsThePictureAsStoredSoTheCallerTurnsItOnce) {
  TempFolder dir;
  const QString path = MakeTurnedPhoto(dir, QStringLiteral("IMG_0002.jpg"), 6);
  ImageCanvas c;
  ASSERT_TRUE(c.LoadFromFile(path));
  EXPECT_EQ(c.ImageWidth(), 40);
  EXPECT_EQ(c.GetIOProperty(QStringLiteral("EXIF_Orientation")), QStringLiteral("6"));
  // What the photo intake then does: 6 turns by -90 (clockwise) and saves in place.
  c.ROTATE(-90);
  ASSERT_TRUE(c.SaveToFile(path));
  QImage back(path);
  EXPECT_EQ(back.size(), QSize(30, 40));
  EXPECT_TRUE(Near(back.convertToFormat(QImage::Format_RGB32).pixel(25, 3), kRed, 40))
      << "the stored top-left corner is now top right";
}

TEST(ThumbStrip, ThumbnailsOfTurnedPhotosAreUprightWhileAutoOrientationIsOn) {
  TempFolder dir;
  const QString six = MakeTurnedPhoto(dir, QStringLiteral("six.jpg"), 6);
  const QString eight = MakeTurnedPhoto(dir, QStringLiteral("eight.jpg"), 8);
  ThumbStripModel strip;
  strip.ThumbWidth(110);
  strip.ThumbHeight(110);
  ASSERT_TRUE(strip.ThumbInsertFile(0, six));
  ASSERT_TRUE(strip.ThumbInsertFile(1, eight));
  strip.ThumbAutoOrientation(false);
  ASSERT_TRUE(strip.ThumbInsertFile(2, six));
  const QImage a = strip.ThumbPicture(0), b = strip.ThumbPicture(1), c = strip.ThumbPicture(2);
  EXPECT_LT(a.width(), a.height()) << "upright: portrait";
  EXPECT_LT(b.width(), b.height());
  EXPECT_GT(c.width(), c.height()) << "as stored";
  // Orientation 6 turns clockwise: the stored top-left (red) goes top right.
  EXPECT_TRUE(Near(At(a, a.width() - 3, 3), kRed, 40));
  EXPECT_TRUE(Near(At(a, 3, 3), kBlue, 40));
  // Orientation 8 turns anticlockwise: the stored top-right (green) goes top left.
  EXPECT_TRUE(Near(At(b, 3, 3), kGreen, 40));
}

// A picture read ahead serves the insertion that matches it; one read for another cell size or
// orientation switch is not taken, and the file is decoded as the strip now stands.
TEST(ThumbStrip, APictureReadAheadServesTheInsertionThatMatchesIt) {
  TempFolder dir;
  const QString six = MakeTurnedPhoto(dir, QStringLiteral("six.jpg"), 6);
  const QString flat = dir.Path(QStringLiteral("flat.jpg"));
  test::SaveJpeg(Quadrants(40, 30), flat);
  ThumbStripModel strip;
  strip.ThumbWidth(50);
  strip.ThumbHeight(50);
  strip.ThumbReadAhead({six, flat, dir.Path(QStringLiteral("manca.jpg"))});
  strip.ThumbAutoOrientation(false);
  ASSERT_TRUE(strip.ThumbInsertFile(0, six));
  EXPECT_GT(strip.ThumbPicture(0).width(), strip.ThumbPicture(0).height()) << "as stored";
  strip.ThumbWidth(10);
  strip.ThumbHeight(10);
  strip.ThumbAutoOrientation(true);
  ASSERT_TRUE(strip.ThumbInsertFile(1, flat));
  EXPECT_EQ(strip.ThumbPicture(1).width(), 20) << "decoded for the cells of now";
  EXPECT_FALSE(strip.ThumbInsertFile(2, dir.Path(QStringLiteral("manca.jpg"))));
  strip.ThumbReadAhead({six});
  ASSERT_TRUE(strip.ThumbInsertFile(3, six));
  EXPECT_TRUE(Near(At(strip.ThumbPicture(3), strip.ThumbPicture(3).width() - 2, 2), kRed, 40))
      << "upright, the stored top left turned to the top right";
  strip.ThumbReadAhead({six, flat});
  strip.ThumbClear();  // what was never inserted goes
  EXPECT_EQ(strip.ThumbCount(), 0);
}

// A photo's name under its cell is read whole: on one line when it fits, else over two broken
// where a reader expects (after "_", "-" or a space), and only a name beyond two lines is cut, in
// its middle, its extension kept.
TEST(ThumbStrip, CaptionsLongerThanTheCellWrapOverTwoLines) {
  const QFont font(QStringLiteral("DejaVu Sans"), 9);
  const QFontMetrics fm(font);
  const int w = 104;  // the picker's cells
  const struct {
    const char* name;
    int lines;
    bool whole;
  } cases[] = {
      {"a.jpg", 1, true},
      {"spiaggia_agosto.jpg", 2, true},
      {"spiaggiadiagosto2019.jpg", 2, true},
      {"vacanze al mare 2019.jpg", 2, true},
      {"IMG_20190812_153012_panorama_della_spiaggia_al_tramonto.jpg", 2, false},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    SCOPED_TRACE(c.name);
    const QStringList lines = CaptionLines(name, fm, w);
    ASSERT_EQ(lines.size(), c.lines);
    for (const QString& l : lines) EXPECT_LE(fm.horizontalAdvance(l), w) << l.toStdString();
    if (c.whole) {
      EXPECT_EQ(QString(lines.join(QString())).remove(u' '), QString(name).remove(u' '));
    } else {
      EXPECT_TRUE(name.startsWith(lines[0]));
      EXPECT_TRUE(lines[1].endsWith(QStringLiteral(".jpg"))) << lines[1].toStdString();
      EXPECT_TRUE(lines[1].contains(QChar(0x2026)));
    }
  }
  // Where the name has a "_", the first line ends there rather than inside a word.
  const QStringList a_capo = CaptionLines(QStringLiteral("spiaggia_agosto.jpg"), fm, w);
  EXPECT_TRUE(a_capo[0].endsWith(u'_')) << a_capo[0].toStdString();

  // Drawn, the strip's cell shows ink on two text lines under the picture.
  ThumbStrip strip;
  strip.setFont(font);
  strip.ThumbWidth(108);
  strip.ThumbHeight(110);
  strip.resize(130, 130);
  strip.SetStripColor(QStringLiteral("255,255,255"));
  QImage foto(80, 60, QImage::Format_RGB32);
  foto.fill(QColor(200, 200, 200));
  strip.ThumbInsertFile(0, QStringLiteral("spiaggiadiagosto2019.jpg"), foto);
  strip.ThumbSetText(0, 2, QStringLiteral("spiaggiadiagosto2019.jpg"));
  const QImage shot = strip.grab().toImage();
  const QRect cell = strip.ThumbRect(0);
  const auto inkOnRow = [&](int y) {
    for (int x = cell.left() + 4; x < cell.right() - 4; ++x)
      if (qGray(shot.pixel(x, y)) < 100) return true;
    return false;
  };
  const int bottom = cell.bottom() - 3;
  bool second = false, first = false;
  for (int y = bottom - fm.height() + 2; y < bottom; ++y) second |= inkOnRow(y);
  for (int y = bottom - 2 * fm.height() + 2; y < bottom - fm.height(); ++y) first |= inkOnRow(y);
  EXPECT_TRUE(first && second) << "two lines of caption";
}

TEST(ThumbStrip, FilesCaptionsPicturesAndRemoval) {
  TempFolder dir;
  const QString a = dir.Path(QStringLiteral("a.jpg")), b = dir.Path(QStringLiteral("b.jpg"));
  test::SaveJpeg(Quadrants(40, 30), a);
  test::SaveJpeg(Quadrants(30, 40), b);
  ThumbStripModel strip;
  strip.ThumbInsertFile(strip.ThumbCount(), a);
  strip.ThumbInsertFile(strip.ThumbCount(), b);
  strip.ThumbInsertFile(0, dir.Path(QStringLiteral("manca.jpg")));
  EXPECT_FALSE(strip.LastError().isEmpty());
  ASSERT_EQ(strip.ThumbCount(), 3);
  EXPECT_EQ(strip.ThumbTotal(), 3);
  EXPECT_EQ(strip.ThumbFileName(1), a);
  EXPECT_TRUE(strip.ThumbPicture(0).isNull()) << "an unreadable file keeps its place";
  strip.ThumbSetText(1, 2, QStringLiteral("a.jpg"));
  EXPECT_EQ(strip.ThumbGetText(1, 2), QStringLiteral("a.jpg"));
  EXPECT_EQ(strip.ThumbGetText(1, 0), QString());
  ImageCanvas canvas;
  canvas.SetCurrentImage(Quadrants(60, 20));
  strip.ThumbSetFromCanvas(strip.ThumbCount(), canvas);  // appends
  EXPECT_EQ(strip.ThumbCount(), 4);
  EXPECT_EQ(strip.ThumbPicture(3).size(), QSize(60, 20));
  strip.ThumbSetPicture(0, Quadrants(10, 10));
  EXPECT_FALSE(strip.ThumbPicture(0).isNull());
  strip.ThumbRemove(0);
  EXPECT_EQ(strip.ThumbFileName(0), a);
  EXPECT_EQ(strip.ThumbGetText(0, 2), QStringLiteral("a.jpg"))
      << "captions move with their thumbnail";
  strip.ThumbClear();
  EXPECT_EQ(strip.ThumbCount(), 0);
}

TEST(ThumbStrip, APictureGivenAgainAfterAClearIsReducedAsBeforeAndAChangedOneAnew) {
  ThumbStripModel strip;
  strip.ThumbWidth(40);
  strip.ThumbHeight(40);
  const QImage grande = Quadrants(400, 300);
  const QImage ridotta = grande.scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  strip.ThumbSetPicture(0, grande);
  EXPECT_EQ(strip.ThumbPicture(0), ridotta);
  strip.ThumbClear();
  strip.ThumbSetPicture(0, grande);
  EXPECT_EQ(strip.ThumbPicture(0), ridotta);
  // Another picture made from it, and the same one at another cell size.
  QImage cambiata = grande;
  cambiata.fill(Qt::red);
  strip.ThumbClear();
  strip.ThumbSetPicture(0, cambiata);
  EXPECT_EQ(strip.ThumbPicture(0),
            cambiata.scaled(80, 80, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  strip.ThumbWidth(30);
  strip.ThumbHeight(30);
  strip.ThumbSetPicture(1, grande);
  EXPECT_EQ(strip.ThumbPicture(1),
            grande.scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

ThumbStripModel StripOf(int n) {
  ThumbStripModel s;
  for (int i = 0; i < n; ++i) {
    s.ThumbSetPicture(i, Quadrants(8, 8));
    s.ThumbSetText(i, 2, QString::number(i));
  }
  return s;
}

TEST(ThumbStrip, SingleAndMultipleSelectionAndMovingTheSelected) {
  ThumbStripModel s = StripOf(6);
  s.SelectedThumb(1);
  s.SelectedThumb(4);
  EXPECT_EQ(s.SelectedCount(), 1) << "single selection replaces";
  EXPECT_EQ(s.SelectedThumb(), 4);
  s.MultiSelectEnabled(true);
  s.SelectedThumb(1);
  EXPECT_EQ(s.SelectedCount(), 2) << "multiple selection adds";
  EXPECT_TRUE(s.ThumbIsSelected(4));
  EXPECT_EQ(s.SelectedThumb(), 1) << "the last one selected";
  s.MoveSelectedThumbsTo(0);
  // 1 and 4 move, in their order, before the others: 1 4 0 2 3 5.
  const char* want[] = {"1", "4", "0", "2", "3", "5"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.ThumbGetText(i, 2), QLatin1String(want[i])) << i;
  EXPECT_TRUE(s.ThumbIsSelected(0));
  s.ThumbDeselect(0);
  EXPECT_EQ(s.SelectedCount(), 1);
  s.DeselectAllThumbs();
  EXPECT_EQ(s.SelectedCount(), 0);
  EXPECT_EQ(s.SelectedThumb(), -1);
  // Moving one thumbnail to the place of another, as the photo pickers do.
  s.MultiSelectEnabled(false);
  s.SelectedThumb(5);
  s.MoveSelectedThumbsTo(2);
  EXPECT_EQ(s.ThumbGetText(2, 2), QStringLiteral("5"));
}

// The captions of the strip read as one text ("013245").
std::string Order(const ThumbStripModel& s) {
  std::string o;
  for (int i = 0; i < s.ThumbCount(); ++i) o += s.ThumbGetText(i, 2).toStdString();
  return o;
}

TEST(ThumbStrip, MovedThumbnailsGoInFrontOfTheOneThatStoodAtTheIndex) {
  struct Case {
    const char* name;
    std::vector<int> selected;
    int index;
    const char* want;
  };
  const Case cases[] = {
      // The page commands: s - 1 moves a page back, s + 2 moves it on by one.
      {"one place back", {3}, 2, "013245"},
      {"one place on", {2}, 4, "013245"},
      {"to the front", {4}, 0, "401235"},
      {"to the end", {1}, 6, "023451"},
      {"beyond the end", {1}, 60, "023451"},
      // The turned copy, appended last, takes the old thumbnail's place.
      {"a new thumbnail into an old one's place", {5}, 2, "015234"},
      {"several, in their order, to the front", {4, 1}, 0, "140235"},
      {"several, in front of one of their own", {1, 2, 4}, 2, "012435"},
      {"nothing selected", {}, 3, "012345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThumbStripModel s = StripOf(6);
    s.MultiSelectEnabled(true);
    for (int i : c.selected) s.SelectedThumb(i);
    s.MoveSelectedThumbsTo(c.index);
    EXPECT_EQ(Order(s), c.want);
    EXPECT_EQ(s.SelectedCount(), int(c.selected.size())) << "the moved stay selected";
  }
}

QByteArray Encoded(const char* format, const QImage& img, int compression = -1) {
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, format);
  if (compression >= 0) w.setCompression(compression);
  w.write(img);
  return b;
}

QByteArray ByMagick(const char* format, const QImage& img) {
  Magick::InitializeMagick(nullptr);
  const QImage q = img.convertToFormat(QImage::Format_ARGB32);
  Magick::Image m(size_t(q.width()), size_t(q.height()), "BGRA", Magick::CharPixel, q.constBits());
  m.magick(format);
  Magick::Blob blob;
  m.write(&blob);
  return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
}

// The bytes from `from` to `to` (fractions of the file) replaced by scrambled ones.
QByteArray Scrambled(QByteArray b, double from, double to) {
  quint32 x = 777;
  for (qsizetype i = qsizetype(b.size() * from); i < qsizetype(b.size() * to); ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = char((x >> 16) & 0xFF);
  }
  return b;
}

// A PNG whose picture data are damaged though every chunk's check sum is right: no reading of
// the file's structure can tell, only decoding.
QByteArray PngWithBadDataAndGoodSums() {
  QByteArray b = Encoded("png", prova::Trama(120, 90));
  const qsizetype idat = b.indexOf("IDAT");
  const quint32 len = (quint32(uchar(b[idat - 4])) << 24) | (quint32(uchar(b[idat - 3])) << 16) |
                      (quint32(uchar(b[idat - 2])) << 8) | quint32(uchar(b[idat - 1]));
  for (qsizetype i = idat + 4 + 2; i < idat + 4 + qsizetype(len) / 2; ++i) b[i] = char(0xFF);
  quint32 c = 0xFFFFFFFFu;
  for (qsizetype i = idat; i < idat + 4 + qsizetype(len); ++i) {
    c ^= uchar(b[i]);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  c = ~c;
  for (int k = 0; k < 4; ++k) b[idat + 4 + qsizetype(len) + k] = char((c >> (24 - 8 * k)) & 0xFF);
  return b;
}

struct DamagedData {
  const char* name;
  std::function<QByteArray()> bytes;
};

// Files of every format whose header reads but whose data do not decode.
const std::vector<DamagedData>& DamagedDataFiles() {
  static const std::vector<DamagedData> d = {
      {"tagliata.jpg",
       [] {
         const QByteArray j = Encoded("jpeg", prova::Trama(120, 90));
         return j.left(j.size() * 2 / 3);
       }},
      {"rimescolata.jpg",
       [] { return prova::JpegScansioneRimescolata(Encoded("jpeg", prova::Trama(120, 90))); }},
      {"meta_con_fine.jpg",
       [] { return prova::JpegMetaConFine(Encoded("jpeg", prova::Trama(120, 90))); }},
      {"tagliata.png",
       [] {
         const QByteArray p = Encoded("png", Quadrants(64, 48), 0);
         return p.left(p.size() / 2);
       }},
      {"rimescolata.png",
       [] { return Scrambled(Encoded("png", prova::Trama(120, 90)), 0.4, 0.6); }},
      {"somme_giuste.png", [] { return PngWithBadDataAndGoodSums(); }},
      {"tagliata.bmp",
       [] {
         const QByteArray m = Encoded("bmp", prova::Trama(120, 90));
         return m.left(m.size() / 2);
       }},
      {"tagliata.gif",
       [] {
         const QByteArray g = ByMagick("GIF", prova::Trama(120, 90));
         return g.left(g.size() / 2);
       }},
      {"rimescolata.gif",
       [] { return Scrambled(ByMagick("GIF", prova::Trama(120, 90)), 0.4, 0.6); }},
      {"rimescolata.tif",
       [] { return Scrambled(Encoded("tiff", prova::Trama(120, 90), 1), 0.3, 0.5); }},
      {"tagliata.psd",
       [] {
         const QByteArray p = ByMagick("PSD", prova::Trama(120, 90));
         return p.left(p.size() / 2);
       }},
      {"rimescolata.psd",
       [] { return Scrambled(ByMagick("PSD", prova::Trama(120, 90)), 0.4, 0.6); }},
  };
  return d;
}

// A file whose header reads but whose data do not decode is no thumbnail, whatever its format:
// nothing is added and the caller is told, while the strip's other pictures stay as they were;
// a strip that keeps damaged files shows it without picture, and a canvas refuses to load it.
TEST(ThumbStrip, AFileWhoseDataDoesNotDecodeAddsNothing) {
  TempFolder dir;
  const QString good = dir.Path(QStringLiteral("buona.jpg"));
  test::SaveJpeg(Quadrants(40, 30), good);
  ThumbStripModel strip, keeping;
  keeping.ThumbKeepDamaged(true);
  ASSERT_TRUE(strip.ThumbInsertFile(0, good));
  for (const DamagedData& c : DamagedDataFiles()) {
    SCOPED_TRACE(c.name);
    const QString path = dir.Path(QString::fromUtf8(c.name));
    test::WriteBytes(path, c.bytes());
    ImageParams params;
    QString error;
    ASSERT_TRUE(ProbeImageFile(path, params, error)) << "the header reads";
    EXPECT_FALSE(strip.ThumbInsertFile(0, path));
    EXPECT_TRUE(strip.LastError().contains(path)) << strip.LastError().toStdString();
    EXPECT_EQ(strip.ThumbCount(), 1);
    const int n = keeping.ThumbCount();
    EXPECT_FALSE(keeping.ThumbInsertFile(n, path));
    ASSERT_EQ(keeping.ThumbCount(), n + 1);
    EXPECT_EQ(keeping.ThumbFileName(n), path);
    EXPECT_TRUE(keeping.ThumbPicture(n).isNull());
    ImageCanvas canvas;
    canvas.SetCurrentImage(Quadrants(20, 10));
    EXPECT_FALSE(canvas.LoadFromFile(path));
    EXPECT_TRUE(canvas.LastError().contains(path)) << canvas.LastError().toStdString();
    EXPECT_EQ(canvas.CurrentImage().size(), QSize(20, 10));
  }
  EXPECT_EQ(strip.ThumbFileName(0), good);
  EXPECT_TRUE(Near(At(strip.ThumbPicture(0), 2, 2), kRed, 40));
  // The picture follows a cell size set after the insertion.
  strip.ThumbWidth(20);
  strip.ThumbHeight(20);
  EXPECT_EQ(strip.ThumbPicture(0).width(), 40) << "decoded again for cells of 20";
  strip.ThumbWidth(10);
  strip.ThumbHeight(10);
  EXPECT_EQ(strip.ThumbPicture(0).width(), 20);
}

// Files named ".jpg" holding large pictures of other formats in a few kilobytes, as a folder of
// hostile files may: each must be decoded whole, so the workers decode them one at a time and
// within the memory budget, however many cores there are; a large JPEG decodes reduced and
// claims no more than its reduced size.
TEST(ThumbStrip, ThumbnailsDecodeWithinTheMemoryBudget) {
  TempFolder dir;
  QImage mono(3000, 3000, QImage::Format_Mono);
  mono.fill(1);  // white, its left half black
  for (int y = 0; y < 3000; ++y)
    for (int x = 0; x < 1500; ++x) mono.setPixel(x, y, 0);
  for (int i = 0; i < 6; ++i) {
    QImageWriter w(dir.Path(QStringLiteral("grande_%1.jpg").arg(i)), i % 2 ? "tiff" : "png");
    if (i % 2) w.setCompression(1);  // LZW
    ASSERT_TRUE(w.write(mono)) << w.errorString().toStdString();
  }
  for (int i = 0; i < 6; ++i)
    ASSERT_LT(QFileInfo(dir.Path(QStringLiteral("grande_%1.jpg").arg(i))).size(), 200'000);
  TakeThumbnailDecodePeak();  // counting starts here
  ThumbStripModel strip;
  strip.ThumbWidth(60);
  strip.ThumbHeight(60);
  ASSERT_EQ(strip.ThumbFillFromFolder(dir.Path(QString())), 6);
  for (int i = 0; i < 6; ++i) {
    const QImage p = strip.ThumbPicture(i);
    ASSERT_EQ(p.size(), QSize(120, 120)) << i;
    EXPECT_TRUE(Near(At(p, 20, 60), 0xFF000000, 10)) << i;
    EXPECT_TRUE(Near(At(p, 100, 60), 0xFFFFFFFF, 10)) << i;
  }
  ThumbnailDecodePeak peak = TakeThumbnailDecodePeak();
  EXPECT_EQ(peak.wholeAtOnce, 1) << "one whole picture at a time";
  EXPECT_GE(peak.atOnce, 1);
  EXPECT_LE(peak.bytes, DecodeMemoryBudget());

  TempFolder photos;
  const QImage large = Quadrants(2, 2).scaled(4000, 3000);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(test::SaveJpeg(large, photos.Path(QStringLiteral("f%1.jpg").arg(i)), 80));
  strip.ThumbClear();
  ASSERT_EQ(strip.ThumbFillFromFolder(photos.Path(QString())), 3);
  EXPECT_TRUE(Near(At(strip.ThumbPicture(2), 3, 3), kRed, 40));
  peak = TakeThumbnailDecodePeak();
  EXPECT_EQ(peak.wholeAtOnce, 0);
  // At 1/8 a 4000 x 3000 photo is 500 x 375 pixels: 1.5 MB of rows and their scaled copy, with
  // its file, for each at most; decoded whole it would claim 48 MB.
  EXPECT_LE(peak.bytes, 3 * (500 * 375 * 4 * 2 + 2'000'000)) << peak.bytes;
}

TEST(ThumbStrip, FillingFromAFolderTakesItsPicturesInNameOrder) {
  TempFolder dir;
  test::SaveJpeg(Quadrants(40, 30), dir.Path(QStringLiteral("b.JPG")));
  ASSERT_TRUE(Quadrants(30, 40).save(dir.Path(QStringLiteral("a.png"))));
  ASSERT_TRUE(Quadrants(20, 20).save(dir.Path(QStringLiteral("C.bmp"))));
  test::WriteBytes(dir.Path(QStringLiteral("d.jpeg")), QByteArray("non una foto"));
  test::WriteBytes(dir.Path(QStringLiteral("note.txt")), QByteArray("testo"));
  ASSERT_TRUE(QDir(dir.Path(QString())).mkdir(QStringLiteral("sotto.jpg")));
  ThumbStripModel strip;
  strip.ThumbSetPicture(0, Quadrants(8, 8));  // what the strip held stays in front
  EXPECT_EQ(strip.ThumbFillFromFolder(dir.Path(QString())), 4);
  ASSERT_EQ(strip.ThumbCount(), 5);
  const char* want[] = {"a.png", "b.JPG", "C.bmp", "d.jpeg"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(QFileInfo(strip.ThumbFileName(i + 1)).fileName(), QLatin1String(want[i]));
  EXPECT_TRUE(Near(At(strip.ThumbPicture(2), 2, 2), kRed, 40)) << "b.JPG shows";
  EXPECT_TRUE(strip.ThumbPicture(4).isNull()) << "a damaged file keeps its place, no picture";
  EXPECT_EQ(strip.ThumbFillFromFolder(dir.Path(QStringLiteral("manca"))), 0);
}

TEST(ThumbStrip, OneRowOrOneColumnAndScrolling) {
  ThumbStripModel s = StripOf(5);
  s.ThumbWidth(156);
  s.ThumbHeight(105);
  s.ThumbGapX(8);
  s.ThumbGapY(8);
  s.SetViewportSize(400, 138);
  s.StripSettingE(0);  // the horizontal layout: one row
  EXPECT_EQ(s.ThumbRect(4).top(), s.ThumbRect(0).top());
  EXPECT_EQ(s.ThumbRect(1).left(), 8 + 156 + 8);
  EXPECT_EQ(s.ContentSize(), QSize(8 + 5 * 164, 8 + 113));
  s.StripSettingE(1);  // the vertical layout: one column
  EXPECT_EQ(s.ThumbRect(4).left(), s.ThumbRect(0).left());
  EXPECT_EQ(s.ThumbRect(2).top(), 8 + 2 * 113);
  s.SetViewportSize(160, 300);
  s.StripScrollTo(0, 200);
  EXPECT_EQ(s.ScrollY(), 200);
  EXPECT_EQ(s.ThumbAtPos(20, 40), 2) << "view point (20, 40) is content (20, 240)";
  EXPECT_EQ(s.ThumbAtPos(20, 30), -1) << "content (20, 230) lies in the gap";
  s.StripScrollTo(0, 100000);
  EXPECT_EQ(s.ScrollY(), s.ContentSize().height() - 300) << "held at the end";
  s.VertBorder(14);
  EXPECT_EQ(s.ThumbGapY(), 14);
}

// The customer scrolls a photo strip to its end and places the last photo: the strip closes up
// to its new end, with no empty cell below and its bar at the bottom.
TEST(ThumbStrip, ACellTakenFromTheEndLeavesTheViewAtTheNewEnd) {
  ThumbStrip strip;
  strip.ThumbWidth(156);
  strip.ThumbHeight(105);
  strip.ThumbGapY(8);
  strip.StripSettingE(1);
  strip.resize(180, 300);
  for (int i = 0; i < 10; ++i) {
    QImage img(70, 50, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(i * 36, 200, 220));
    strip.ThumbSetPicture(i, img);
  }
  strip.show();
  QCoreApplication::processEvents();
  const int vista = strip.viewport()->height();
  strip.StripScrollTo(0, 100000);
  for (int tolte = 1; tolte <= 3; ++tolte) {
    SCOPED_TRACE(tolte);
    strip.ThumbRemove(strip.ThumbCount() - 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(strip.ScrollY(), strip.ContentSize().height() - vista);
    EXPECT_EQ(strip.verticalScrollBar()->value(), strip.ScrollY());
    EXPECT_EQ(strip.verticalScrollBar()->value(), strip.verticalScrollBar()->maximum());
    EXPECT_EQ(strip.ThumbAtPos(20, vista - 20), strip.ThumbCount() - 1)
        << "the last cell is at the bottom of the view";
  }
  // Fewer cells than fill the view: nothing is scrolled.
  while (strip.ThumbCount() > 1) strip.ThumbRemove(strip.ThumbCount() - 1);
  EXPECT_EQ(strip.ScrollY(), 0);
  EXPECT_EQ(strip.ThumbAtPos(20, 20), 0);
}

// The customer turns the mouse wheel over a strip of photos: one notch brings at least the next
// row of thumbnails into view (the next column in a strip that runs sideways), and no more than
// a view's worth; an arrow of the scroll bar moves it by one row or column.
TEST(ThumbStrip, AWheelNotchAndAnArrowOfTheBarMoveTheStripByItsCells) {
  struct Case {
    const char* name;
    int columns;  // StripSettingE
    QSize size;
    bool sideways;
  };
  const Case cases[] = {
      {"one column, as the photo strip of a vertical album", 1, {170, 500}, false},
      {"six columns, as the photo pickers", 6, {695, 262}, false},
      {"one row, as the photo strip of a horizontal album", 0, {700, 138}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThumbStrip strip;
    strip.ThumbWidth(108);
    strip.ThumbHeight(105);
    strip.ThumbGapX(8);
    strip.ThumbGapY(4);
    strip.StripSettingE(c.columns);
    strip.resize(c.size);
    for (int i = 0; i < 72; ++i) {
      QImage img(70, 50, QImage::Format_RGB32);
      img.fill(QColor::fromHsv(i * 5, 200, 220));
      strip.ThumbSetPicture(i, img);
    }
    strip.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = c.sideways ? strip.horizontalScrollBar() : strip.verticalScrollBar();
    const int cell = c.sideways ? 108 + 8 : 105 + 4;
    const int page = c.sideways ? strip.viewport()->width() : strip.viewport()->height();
    const auto scroll = [&] { return c.sideways ? strip.ScrollX() : strip.ScrollY(); };
    ASSERT_GT(bar->maximum(), 2 * page + 2 * cell);

    const QPointF over(strip.viewport()->width() / 2.0, strip.viewport()->height() / 2.0);
    QWheelEvent notch(over, strip.viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(strip.viewport(), &notch);
    EXPECT_GE(scroll(), cell) << "a notch brings the next row in";
    EXPECT_LE(scroll(), page) << "and no more than a view";
    EXPECT_EQ(bar->value(), scroll());
    // What the view shows moved with it: the cell first in view is a later one.
    int first = -1;
    for (int v = 0; v < page && first < 0; ++v)
      first = c.sideways ? strip.ThumbAtPos(v, 20) : strip.ThumbAtPos(20, v);
    EXPECT_GE(first, std::max(1, c.columns)) << "the first cell in view";

    QWheelEvent back(over, strip.viewport()->mapToGlobal(over), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(strip.viewport(), &back);
    EXPECT_EQ(scroll(), 0) << "the notch back returns to the start";

    for (int k = 1; k <= 3; ++k) {
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      EXPECT_EQ(scroll(), k * cell) << "arrow click " << k;
    }
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(scroll(), 2 * cell);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(scroll(), 2 * cell + page) << "the page step stays a view";
  }
}

// Each change repaints only the cells it touched: what the window shows after every change is
// the whole strip drawn afresh, selection frames, captions, cells emptied and scroll included.
TEST(ThumbStrip, WhatTheWindowShowsAfterEachChangeIsTheWholeStripDrawnAfresh) {
  ThumbStrip strip;
  strip.ThumbWidth(96);
  strip.ThumbHeight(80);
  strip.ThumbGapX(6);
  strip.StripSettingE(0);
  strip.resize(330, 120);
  strip.SetStripColor(QStringLiteral("255,255,255"));
  strip.show();
  QCoreApplication::processEvents();
  const auto colour = [](int i) {
    QImage img(70, 50, QImage::Format_RGB32);
    img.fill(QColor::fromHsv((i * 47) % 360, 200, 220));
    return img;
  };
  struct Step {
    const char* what;
    std::function<void()> make;
  };
  const Step steps[] = {
      {"cells added past the view",
       [&] {
         for (int i = 0; i < 8; ++i) {
           strip.ThumbSetPicture(i, colour(i));
           strip.ThumbSetText(i, 2, QStringLiteral("pagina %1").arg(i + 1));
         }
       }},
      {"a cell selected", [&] { strip.SelectedThumb(1); }},
      {"the selection moved to its neighbour", [&] { strip.SelectedThumb(2); }},
      {"a picture in view replaced", [&] { strip.ThumbSetPicture(0, colour(20)); }},
      {"a picture out of view replaced", [&] { strip.ThumbSetPicture(7, colour(21)); }},
      {"a caption changed", [&] { strip.ThumbSetText(2, 2, QStringLiteral("altra")); }},
      {"a cell removed", [&] { strip.ThumbRemove(1); }},
      {"cleared", [&] { strip.ThumbClear(); }},
      {"filled again, shorter",
       [&] {
         for (int i = 0; i < 2; ++i) strip.ThumbSetPicture(i, colour(i));
         strip.SelectedThumb(1);
       }},
      {"cells added and scrolled to the end",
       [&] {
         for (int i = 2; i < 9; ++i) strip.ThumbSetPicture(i, colour(i));
         strip.StripScrollTo(100000, 0);
       }},
      {"the frames recoloured", [&] { strip.SetStripColor(QStringLiteral("0,0,0")); }},
      {"all deselected", [&] { strip.DeselectAllThumbs(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.make();
    QCoreApplication::processEvents();
    const QImage shown =
        strip.screen()->grabWindow(strip.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage afresh = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), afresh.size());
    EXPECT_TRUE(shown == afresh);
  }
}

TEST(ThumbStrip, ClicksSelectAndRaiseTheEventsWithTheRightButtonNumberedOne) {
  ThumbStripModel s = StripOf(3);
  s.ThumbWidth(50);
  s.ThumbHeight(50);
  s.ThumbGapX(10);
  s.ThumbGapY(10);
  s.StripSettingE(0);
  std::vector<std::string> log;
  s.StripMouseDown = [&](int b, int, int x, int) {
    log.push_back("down " + std::to_string(b) + " " + std::to_string(x));
  };
  s.ThumbClick = [&](int i) { log.push_back("click " + std::to_string(i)); };
  s.ThumbDblClick = [&](int i) { log.push_back("dbl " + std::to_string(i)); };
  s.StripSelectionChanged = [&] { log.push_back("changed"); };
  s.StripSelectionCleared = [&] { log.push_back("cleared"); };
  s.StripMouseMove = [&](int, int x, int) { log.push_back("move " + std::to_string(x)); };
  s.MouseDown(0, 0, 75, 20);  // on thumbnail 1
  s.MouseDown(1, 0, 15, 20);  // right button on thumbnail 0: no click
  s.MouseMove(0, 5, 5);
  s.DoubleClick(15, 20);
  s.MouseDown(0, 0, 300, 20);  // beside the thumbnails
  const std::vector<std::string> want = {"down 0 75", "changed", "click 1",    "down 1 15",
                                         "move 5",    "dbl 0",   "down 0 300", "cleared"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(s.SelectedCount(), 0);
}

// The customer picks several photos in a strip: with the strip's Ctrl/Shift option on, Ctrl+click
// takes a thumbnail into the selection or out of it and Shift+click takes the run from the last
// one clicked without Shift; with it off every click selects the one clicked alone.
TEST(ThumbStrip, CtrlAndShiftClicksSelectSeveralWhereTheStripTakesSeveral) {
  constexpr int kShift = 1, kCtrl = 2;
  struct Click {
    int index;
    int shift;
  };
  struct Case {
    const char* name;
    int byCode;  // selected by the window before the clicks, -1 none
    std::vector<Click> clicks;
    const char* withOption;  // which of the 8 end selected, and the one SelectedThumb gives
    int lastWith;
    const char* without;
    int lastWithout;
  };
  const Case cases[] = {
      {"plain clicks", -1, {{1, 0}, {4, 0}}, "00001000", 4, "00001000", 4},
      {"Ctrl+clicks add", -1, {{1, 0}, {4, kCtrl}, {6, kCtrl}}, "01001010", 6, "00000010", 6},
      {"a Ctrl+click on a selected one takes it out",
       -1,
       {{1, 0}, {4, kCtrl}, {1, kCtrl}},
       "00001000",
       4,
       "01000000",
       1},
      {"Shift+click takes the run onwards",
       -1,
       {{2, 0}, {5, kShift}},
       "00111100",
       5,
       "00000100",
       5},
      {"Shift+click takes the run backwards",
       -1,
       {{5, 0}, {2, kShift}},
       "00111100",
       2,
       "00100000",
       2},
      {"the run starts at the last Ctrl+click and replaces the rest",
       -1,
       {{0, 0}, {6, kCtrl}, {4, kShift}},
       "00001110",
       4,
       "00001000",
       4},
      {"Ctrl+Shift+click adds the run",
       -1,
       {{0, 0}, {5, kCtrl}, {7, kCtrl | kShift}},
       "10000111",
       7,
       "00000001",
       7},
      {"a plain click after several selects one",
       -1,
       {{1, 0}, {3, kCtrl}, {5, kShift}, {6, 0}},
       "00000010",
       6,
       "00000010",
       6},
      {"Shift+click runs from the one the window selected",
       0,
       {{3, kShift}},
       "11110000",
       3,
       "00010000",
       3},
      {"a first Shift+click with nothing selected takes the one",
       -1,
       {{3, kShift}},
       "00010000",
       3,
       "00010000",
       3},
  };
  for (const Case& c : cases) {
    for (const bool option : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (option ? ", option on" : ", option off"));
      ThumbStripModel s = StripOf(8);
      s.ThumbWidth(50);
      s.ThumbHeight(50);
      s.ThumbGapX(10);
      s.ThumbGapY(10);
      s.StripSettingE(0);
      s.SetViewportSize(500, 70);
      s.StripFlagE(option);
      if (c.byCode >= 0) s.SelectedThumb(c.byCode);
      int changed = 0;
      s.StripSelectionChanged = [&] { ++changed; };
      std::vector<int> clicked;
      s.ThumbClick = [&](int i) { clicked.push_back(i); };
      for (const Click& k : c.clicks) s.MouseDown(0, k.shift, 10 + 60 * k.index + 25, 35);
      std::string selected;
      for (int i = 0; i < 8; ++i) selected += s.ThumbIsSelected(i) ? '1' : '0';
      EXPECT_EQ(selected, option ? c.withOption : c.without);
      EXPECT_EQ(s.SelectedThumb(), option ? c.lastWith : c.lastWithout);
      EXPECT_EQ(s.SelectedCount(), int(std::count(selected.begin(), selected.end(), '1')));
      EXPECT_EQ(changed, int(c.clicks.size())) << "each click tells the window";
      EXPECT_EQ(clicked.size(), c.clicks.size());
    }
  }
}

TEST(ThumbStrip, DisplaySettingsAreKeptByValue) {
  ThumbStripModel s;
  s.StripFlagF(true);
  s.StripSettingG(12);
  s.StripColor(QStringLiteral("128,128,128"));
  s.SetStripColor(QStringLiteral("240,240,240"));
  EXPECT_TRUE(s.StripFlagF());
  EXPECT_FALSE(s.StripFlagA());
  EXPECT_EQ(s.StripSettingG(), 12);
  EXPECT_EQ(s.StripColor(), QStringLiteral("128,128,128"));
  EXPECT_EQ(s.GroundColor(), QColor(240, 240, 240));
}

}  // namespace
}  // namespace q4::imaging
