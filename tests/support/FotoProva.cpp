/*
 * Paints synthetic pictures, saves them as JPEGs with optional EXIF tags, and builds JPEG bytes
 * with altered headers or scan data. The reading Quadranti is the inverse of the painting one: an
 * upright picture gives "RGBW", one turned by 180 degrees "WBGR". The byte-level functions work on
 * encoded data in memory, and the two that damage it rely on DatiScansione for the bounds of the
 * scan, handing their input back unchanged when it finds none.
 */
#include "tests/support/FotoProva.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace q4::prova {

QImage Quadranti(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool destra = x >= w / 2, basso = y >= h / 2;
      img.setPixel(x, y,
                   !basso ? (destra ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                          : (destra ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
    }
  return img;
}

bool ScriviFoto(const QString& percorso, int w, int h, int orientamento, const QString& data) {
  return ScriviFoto(percorso, Quadranti(w, h), orientamento, data);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
bool ScriviFoto(const QString& percorso, const QImage& immagine, int orientamento,
                const QString& data) {
  QDir().mkpath(QFileInfo(percorso).absolutePath());
  // The pixels go to disk first because Exiv2 then reopens that file and rewrites its metadata in
  // place; if that later step fails, the result is false but the JPEG stays.
  if (!immagine.save(percorso, "JPG", 95)) return false;
  if (orientamento == 0 && data.isEmpty()) return true;
  try {
    auto img = Exiv2::ImageFactory::open(QFile::encodeName(percorso).toStdString());
    img->readMetadata();
    Exiv2::ExifData& exif = img->exifData();
    // The cast picks Exiv2's unsigned short value, the type EXIF gives this tag; a plain int would
    // be stored as a long.
    if (orientamento != 0) exif["Exif.Image.Orientation"] = uint16_t(orientamento);
    if (!data.isEmpty()) exif["Exif.Photo.DateTimeOriginal"] = data.toStdString();
    img->setExifData(exif);
    img->writeMetadata();
    return true;
  } catch (const Exiv2::Error&) {
    return false;
  }
}
#pragma GCC diagnostic pop

QString Quadranti(const QImage& img) {
  // Samples one pixel at the middle of each quadrant, away from the borders where JPEG blurs
  // colours together: for 400 x 300, (100, 75) is the top left one. The tolerance of 60 per
  // channel absorbs compression loss.
  const auto lettera = [&](double fx, double fy) {
    const QColor c = img.pixelColor(int(img.width() * fx), int(img.height() * fy));
    const auto vicino = [&](int r, int g, int b) {
      return std::abs(c.red() - r) < 60 && std::abs(c.green() - g) < 60 &&
             std::abs(c.blue() - b) < 60;
    };
    if (vicino(255, 0, 0)) return u'R';
    if (vicino(0, 255, 0)) return u'G';
    if (vicino(0, 0, 255)) return u'B';
    if (vicino(255, 255, 255)) return u'W';
    return u'?';
  };
  if (img.isNull()) return QStringLiteral("null");
  return QString(lettera(0.25, 0.25)) + lettera(0.75, 0.25) + lettera(0.25, 0.75) +
         lettera(0.75, 0.75);
}

QByteArray JpegConDimensioni(int w, int h) {
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  Quadranti(16, 16).save(&buf, "JPG", 90);
  // Looks past the two-byte start marker for a baseline or progressive frame header; height comes
  // before width, each high byte first, so a height of 473 is written as 0x01 0xD9.
  for (int i = 2; i + 9 < b.size(); ++i)
    if (uchar(b[i]) == 0xFF && (uchar(b[i + 1]) == 0xC0 || uchar(b[i + 1]) == 0xC2)) {
      b[i + 5] = char(h >> 8), b[i + 6] = char(h & 0xFF);
      b[i + 7] = char(w >> 8), b[i + 8] = char(w & 0xFF);
      break;
    }
  // Room after the picture for the pixels the header claims, as a real file would have.
  if (qint64(w) * h <= 160'000'000) b.append(QByteArray(int(qint64(w) * h / 400), '\0'));
  return b;
}

QImage Trama(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, (x * y) & 0xFF, (x ^ y) & 0xFF));
  return img;
}

namespace {
// Where a JPEG's scan data begin and end (its last end marker); false when it has none.
bool DatiScansione(const QByteArray& b, qsizetype& inizio, qsizetype& fine) {
  const qsizetype sos = b.indexOf("\xFF\xDA");
  fine = b.lastIndexOf("\xFF\xD9");
  if (sos < 0 || sos + 4 > b.size() || fine < sos) return false;
  // The segment length counts its own two bytes but not the marker's, hence the 2 added.
  inizio = sos + 2 + ((uchar(b[sos + 2]) << 8) | uchar(b[sos + 3]));
  return inizio < fine;
}
}  // namespace

QByteArray JpegScansioneRimescolata(const QByteArray& buona) {
  QByteArray b = buona;
  qsizetype dati = 0, fine = 0;
  if (!DatiScansione(b, dati, fine)) return b;
  const qsizetype terzo = (fine - dati) / 3;
  // A fixed seed gives the same noise on every run.
  quint32 x = 12345;
  for (qsizetype i = dati + terzo; i < dati + 2 * terzo; ++i) {
    x = x * 1103515245u + 12345u;
    // No 0xFF: no marker appears where none was, so the decoder reads on through the noise.
    b[i] = char(std::min<quint32>((x >> 16) & 0xFF, 0xFE));
  }
  return b;
}

QByteArray JpegMetaConFine(const QByteArray& buona) {
  qsizetype dati = 0, fine = 0;
  if (!DatiScansione(buona, dati, fine)) return buona;
  return buona.left(dati + (fine - dati) / 2) + QByteArray("\xFF\xD9", 2);
}

}  // namespace q4::prova
