#pragma once
// Camera-like test photos: a picture in four coloured quadrants, written as a JPEG with an EXIF
// orientation and shooting date (Exiv2), and the reading of its quadrants back, so a test can
// tell an upright picture from a turned or mirrored one.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace q4::prova {

// A w x h picture in four quadrants, as stored: red top left, green top right, blue bottom left,
// white bottom right.
QImage Quadranti(int w, int h);
// Writes a JPEG of the quadrants, then its EXIF orientation (0: none) and DateTimeOriginal
// (empty: none) with Exiv2.
bool ScriviFoto(const QString& percorso, int w, int h, int orientamento = 0,
                const QString& data = {});
// The same for a picture of the caller's.
bool ScriviFoto(const QString& percorso, const QImage& immagine, int orientamento = 0,
                const QString& data = {});
// The quadrant colours of a picture (top left, top right, bottom left, bottom right) as letters
// R, G, B, W, or "?" for a colour that is none of them.
QString Quadranti(const QImage& immagine);
// A valid small JPEG whose frame header claims w x h, followed by room for the pixels it claims
// (up to 160 million), as a real file would have; a size check that reads headers meets it.
QByteArray JpegConDimensioni(int w, int h);
// A w x h picture with detail in every 8 x 8 block, so its JPEG's scan data run to kilobytes.
QImage Trama(int w, int h);
// Damaged JPEGs whose markers are all whole, so their header reads and libjpeg decodes them to
// the end with warnings only: the middle third of the scan data replaced by scrambled bytes, as
// a bad card read leaves them; and the first half of the photo's data with an end marker added,
// as a copy stopped half way.
QByteArray JpegScansioneRimescolata(const QByteArray& buona);
QByteArray JpegMetaConFine(const QByteArray& buona);

}  // namespace q4::prova
