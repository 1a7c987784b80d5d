#pragma once
// Whole-file reading and writing for stored files. Writing goes through a temporary file
// and a rename, so a failure never leaves half a file where a whole one stood.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "platform/fs/Esito.h"

namespace q4::fs {

// Replaces (or creates) the file with these bytes. 76 when its folder is missing, 70 when the
// file is read-only or the system refuses, 61 when the disk is full.
Esito ScriviFileAtomico(const QString& percorso, const QByteArray& contenuto);
// The same for a text, written in Windows-1252 (characters it lacks become "?").
Esito ScriviTestoCp1252(const QString& percorso, QStringView testo);

// The whole file. 53 missing file, 76 missing folder, 70 unreadable, 321 no plain file (a pipe,
// a device: read, it would hold the reader for ever or fill the memory).
Risultato<QByteArray> LeggiFile(const QString& percorso);
// At most `massimo` bytes from the start of the file, with the errors of LeggiFile; `intero`
// is false when the file holds more than that.
struct InizioFile {
  QByteArray byte;
  bool intero = true;
};
Risultato<InizioFile> LeggiInizioFile(const QString& percorso, qint64 massimo);
// The whole file decoded from Windows-1252.
Risultato<QString> LeggiTestoCp1252(const QString& percorso);

}  // namespace q4::fs
