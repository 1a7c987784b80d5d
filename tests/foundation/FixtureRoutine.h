#pragma once
// What the tests of the shared routines stand on: a temporary home with the data folder
// "Documents/QUARNELO4" and its working folder, an installation folder of the test's own
// (QUARNELO4_PROGRAMMA points there for the test), fresh foundation and album state, and small
// picture helpers.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

#include "tests/support/TempHome.h"

namespace q4::prova {

class ConCartelleRoutine : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString dati() const;           // Documents/QUARNELO4
  QString lavoro() const;         // dati()/progetti/Temp
  QString fotoOrigine() const;    // lavoro()/FotoOrigine
  QString installazione() const;  // the test's program folder
  QString sovrapposta() const;    // where the overlay of the program folder lies for this home

 private:
  std::optional<QByteArray> programmaPrima_;
};

// Writes the bytes, making the folders on the way; false when it could not.
bool ScriviFile(const QString& percorso, const QByteArray& contenuto = {});
QByteArray LeggiBytes(const QString& percorso);

// A w x h picture in four quadrants: red top left, green top right, blue bottom left, white
// bottom right.
QImage Quadranti(int w, int h);
bool SalvaJpeg(const QImage& immagine, const QString& percorso);
// Writes the EXIF orientation into a JPEG file (Exiv2).
bool ScriviOrientamentoExif(const QString& percorso, int orientamento);

// The colour at a point of the picture, or nothing outside it.
QRgb Pixel(const QImage& immagine, int x, int y);
::testing::AssertionResult Vicino(QRgb ottenuto, QRgb atteso, int tolleranza);

}  // namespace q4::prova
