#pragma once
// A small album for the navigator tests: a temporary home with its working folder, the landscape
// laser geometry, an album of 16 album pages (records 1 to 20) with the background
// "Pittorico\" 1 on every record, and small photo files made on disk on demand.
#include <QColor>
#include <QImage>
#include <QString>

#include "album/DatiAlbum.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

class AmbienteNavigatori : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A w x h JPEG of one colour at the path; false when it could not be written.
  static bool ScriviJpeg(const QString& percorso, int w, int h, QColor colore = Qt::gray);
  // A photo of the album: its copy in "FotoOrigine".
  QString FotoOrigine(const QString& nome, int w = 40, int h = 30);
  // Slot `slot` of record `record` names the photo (and a preview in the working folder).
  DatiFoto& Colloca(int record, int slot, const QString& nome, int w = 40, int h = 30);
  // A file of the working folder's root, with some bytes.
  void FileLavoro(const QString& nome, const QByteArray& contenuto = "x");
  // A file at a full path.
  static void CreaFileVuoto(const QString& percorso, const QByteArray& contenuto = "x");

  QString lavoro;
  QString origine;
};

}  // namespace q4::prova
