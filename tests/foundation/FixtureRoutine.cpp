/*
 * Sets up the folders and shared state that a test of the routines starts from, and puts
 * everything back afterwards. SetUp resets the global state before filling in the paths, and
 * TearDown restores the environment variable and the shell overrides before the base class ends
 * the temporary home. The path helpers build on one another, so the data folder decides where the
 * working and photo folders lie. The free functions write test files and pictures, read them back
 * and compare colours within a tolerance.
 */
#include "tests/foundation/FixtureRoutine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <cstdlib>

#include "album/DatiAlbum.h"
#include "foundation/StatoFondazione.h"
#include "platform/shell/CartelleSpeciali.h"
#include "platform/shell/Locale.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace q4::prova {

void ConCartelleRoutine::SetUp() {
  ConTempHome::SetUp();
  // A fatal failure in the base SetUp returns only from that function, so it must be checked here
  // before the temporary home is used.
  if (HasFatalFailure()) return;
  resetFondazione();
  resetAlbum();
  // Saved only when set, so TearDown can tell a variable that was empty from one that did not
  // exist.
  if (qEnvironmentVariableIsSet("QUARNELO4_PROGRAMMA"))
    programmaPrima_ = qgetenv("QUARNELO4_PROGRAMMA");
  ASSERT_TRUE(QDir().mkpath(installazione()));
  qputenv("QUARNELO4_PROGRAMMA", QFile::encodeName(installazione()));
  // Creates "progetti" but not the "Temp" folder below it; ScriviFile and SalvaJpeg make missing
  // folders when they write.
  ASSERT_TRUE(QDir().mkpath(dati() + QStringLiteral("/progetti")));
  StatoFondazione& f = fondazione();
  f.PercorsoDati = dati();
  f.PercorsoLavoro = lavoro();
  f.PercorsoFotoOrigine = fotoOrigine();
}

void ConCartelleRoutine::TearDown() {
  if (programmaPrima_)
    qputenv("QUARNELO4_PROGRAMMA", *programmaPrima_);
  else
    qunsetenv("QUARNELO4_PROGRAMMA");
  shell::AzzeraCartelleSpecialiPerProva();
  // An empty optional removes the decimal separator a test may have forced.
  shell::ImpostaSeparatoreDecimalePerProva(std::nullopt);
  resetFondazione();
  resetAlbum();
  ConTempHome::TearDown();
}

QString ConCartelleRoutine::dati() const {
  return casa->documenti() + QStringLiteral("/QUARNELO4");
}
QString ConCartelleRoutine::lavoro() const { return dati() + QStringLiteral("/progetti/Temp"); }
QString ConCartelleRoutine::fotoOrigine() const {
  return lavoro() + QStringLiteral("/FotoOrigine");
}
QString ConCartelleRoutine::installazione() const { return casa->percorso(u"programma"); }
QString ConCartelleRoutine::sovrapposta() const {
  return casa->datiApplicazione() + QStringLiteral("/QUARNELO4/programma");
}

bool ScriviFile(const QString& percorso, const QByteArray& contenuto) {
  if (!QDir().mkpath(QFileInfo(percorso).path())) return false;
  QFile f(percorso);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // QFile::write returns the bytes taken or -1, so a short write counts as a failure too.
  return f.write(contenuto) == contenuto.size();
}

QByteArray LeggiBytes(const QString& percorso) {
  QFile f(percorso);
  // A file that cannot be opened and an empty file both give an empty array; a test that must tell
  // them apart has to check existence.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QImage Quadranti(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With an odd size the right and bottom parts get the extra pixel: for w = 5 the split is at
      // 2, so columns 0-1 are left and 2-4 right.
      const bool destra = x >= w / 2, sotto = y >= h / 2;
      img.setPixel(x, y,
                   !sotto ? (destra ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                          : (destra ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
    }
  return img;
}

bool SalvaJpeg(const QImage& immagine, const QString& percorso) {
  if (!QDir().mkpath(QFileInfo(percorso).path())) return false;
  QImageWriter w(percorso, "jpeg");
  // JPEG is lossy even at 95, so pixels read back are better compared with Vicino than for
  // equality.
  w.setQuality(95);
  return w.write(immagine);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
bool ScriviOrientamentoExif(const QString& percorso, int orientamento) {
  try {
    auto immagine = Exiv2::ImageFactory::open(QFile::encodeName(percorso).toStdString());
    if (immagine.get() == nullptr) return false;
    // Existing metadata is read first, so that writing back changes the orientation and keeps the
    // other tags.
    immagine->readMetadata();
    Exiv2::ExifData& exif = immagine->exifData();
    // The cast picks the 16-bit unsigned type that Exif uses for this tag.
    exif["Exif.Image.Orientation"] = uint16_t(orientamento);
    immagine->setExifData(exif);
    immagine->writeMetadata();
    return true;
  } catch (const Exiv2::Error&) {
    return false;
  }
}
#pragma GCC diagnostic pop

QRgb Pixel(const QImage& immagine, int x, int y) {
  // Returns 0, transparent black; a black pixel of an opaque image has alpha 255, so the two
  // differ as whole values.
  if (x < 0 || y < 0 || x >= immagine.width() || y >= immagine.height()) return 0;
  return immagine.pixel(x, y);
}

::testing::AssertionResult Vicino(QRgb ottenuto, QRgb atteso, int tolleranza) {
  // The largest difference of a single channel decides, and alpha is ignored: (250,4,0) against
  // (255,0,0) gives 5.
  const int d = std::max({std::abs(qRed(ottenuto) - qRed(atteso)),
                          std::abs(qGreen(ottenuto) - qGreen(atteso)),
                          std::abs(qBlue(ottenuto) - qBlue(atteso))});
  if (d <= tolleranza) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rgb(" << qRed(ottenuto) << "," << qGreen(ottenuto) << "," << qBlue(ottenuto)
         << ") instead of rgb(" << qRed(atteso) << "," << qGreen(atteso) << "," << qBlue(atteso)
         << ") within " << tolleranza;
}

}  // namespace q4::prova
