/*
 * Draws pictures whose pixels are known by formula, puts them and their metadata into files, and
 * measures how far a result lies from what was expected. A drawing can go through SaveJpeg to
 * disk, where WriteExif then marks the file, which must already exist. Results are judged by Psnr
 * over a whole picture, or by At and Near at one point.
 */
#include "tests/platform/imaging/Fixtures.h"

#include <QFile>
#include <QImageWriter>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace q4::imaging::test {

QImage Quadrants(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With an odd size the middle column and row go right and down: of 5 columns, 0 and 1 are
      // left, 2 to 4 right.
      const bool right = x >= w / 2, bottom = y >= h / 2;
      QRgb c = !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                       : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
      img.setPixel(x, y, c);
    }
  return img;
}

QImage ZonePlate(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  const double r = std::hypot(w / 2.0, h / 2.0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The 0.5 measures from pixel centres, so the rings are symmetric: with w = 4, dx runs -1.5,
      // -0.5, 0.5, 1.5.
      const double dx = x - w / 2.0 + 0.5, dy = y - h / 2.0 + 0.5;
      const int g = int(std::lround(127.5 + 127.5 * std::cos(M_PI * (dx * dx + dy * dy) / r)));
      img.setPixel(x, y, qRgb(g, g, g));
    }
  return img;
}

double Psnr(const QImage& a, const QImage& b) {
  double se = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) se += d * d;
    }
  const double mse = se / (3.0 * a.width() * a.height());
  // Equal pictures would divide by zero, hence the fixed 99. An error of 1 in every channel gives
  // mse 1 and about 48.1 dB.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

bool SaveJpeg(const QImage& img, const QString& path, int quality) {
  QImageWriter w(path, "jpeg");
  w.setQuality(quality);
  return w.write(img);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void WriteExif(const QString& path, int orientation, const std::string& date) {
  auto image = Exiv2::ImageFactory::open(path.toStdString());
  ASSERT_TRUE(image.get() != nullptr);
  // Tags already in the file are read first, so that writing back keeps them.
  image->readMetadata();
  Exiv2::ExifData& exif = image->exifData();
  // The cast stores the tag as an unsigned 16-bit value, the type EXIF gives Orientation.
  exif["Exif.Image.Orientation"] = uint16_t(orientation);
  if (!date.empty()) exif["Exif.Photo.DateTimeOriginal"] = date;
  image->setExifData(exif);
  image->writeMetadata();
}
#pragma GCC diagnostic pop

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

QRgb At(const QImage& img, int x, int y) {
  // Outside the picture the answer is transparent black, which lies 255 away in alpha from an
  // opaque colour.
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0;
  return img.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

::testing::AssertionResult Near(QRgb actual, QRgb expected, int tolerance) {
  if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got rgba(" << qRed(actual) << "," << qGreen(actual) << "," << qBlue(actual) << ","
         << qAlpha(actual) << ") expected rgba(" << qRed(expected) << "," << qGreen(expected) << ","
         << qBlue(expected) << "," << qAlpha(expected) << ") within " << tolerance;
}

}  // namespace q4::imaging::test
