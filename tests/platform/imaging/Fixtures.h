#pragma once
// Small pictures and files made by the tests themselves.

#include <gtest/gtest.h>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace q4::imaging::test {

// A folder that lives as long as the test.
class TempFolder {
 public:
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

// A picture in four quadrants: red top-left, green top-right, blue bottom-left, white
// bottom-right: a turn or a mirror shows at once where each corner went.
QImage Quadrants(int w, int h);

// Rings whose frequency grows with the radius up to half the sampling rate at the corners:
// every frequency a photo can hold, in every direction. Grey.
QImage ZonePlate(int w, int h);

// Peak signal-to-noise ratio of a against b over red, green and blue, in dB (99 when equal).
double Psnr(const QImage& a, const QImage& b);

bool SaveJpeg(const QImage& img, const QString& path, int quality = 95);

// Writes EXIF Orientation (and DateTimeOriginal when not empty) into a JPEG file with Exiv2.
void WriteExif(const QString& path, int orientation, const std::string& dateTimeOriginal);

QByteArray FileBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// Channel distance between two colours (the largest of the four).
int Distance(QRgb a, QRgb b);

// The colour at a point, straight (not premultiplied).
QRgb At(const QImage& img, int x, int y);

::testing::AssertionResult Near(QRgb actual, QRgb expected, int tolerance);

}  // namespace q4::imaging::test
