#pragma once
// Whole-file reading and writing for stored files. Writing goes through a temporary file
// and a rename, so a failure never leaves half a file where a whole one stood.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

#include "platform/fs/Esito.h"

namespace q4::fs {

// Replaces (or creates) the file with these bytes. 76 when its folder is missing, 70 when the
// file is read-only or the system refuses, 61 when the disk is full.
Esito ScriviFileAtomico(const QString& percorso, const QByteArray& contenuto);
// The same for a text, written in Windows-1252 (characters it lacks become "?").
Esito ScriviTestoCp1252(const QString& percorso, QStringView testo);

// Renames `da` to `a`, over a file that stands there, as the system does. Ok, or why not, with
// `a`'s path: 76 a folder of the path missing, 70 a folder that cannot be written or a folder in
// the way, 61 a full disk, 75 any other failure (another file system among them).
Esito RinominaSopra(const QString& da, const QString& a);
// Whether the two entries lie on one mount, so that a rename between them can work: on another
// mount (another disk, or a folder mounted over, even of the same disk) it fails. True when it
// cannot be told.
bool StessoMontaggio(const QString& a, const QString& b);

// A file written whole under a hidden name beside its place and renamed into it by Conferma,
// as a copy is made: neither a failure nor a crash leaves part of a file under its name, and
// until Conferma the file keeps what it held. Unlike ScriviFileAtomico it does not wait for the
// disk to hold the bytes: the page files of the working folder are written again at every step
// of the editor, and that wait cost more than the whole step.
class FileInSostituzione {
 public:
  explicit FileInSostituzione(const QString& percorso);
  ~FileInSostituzione();  // a file not confirmed is dropped
  FileInSostituzione(const FileInSostituzione&) = delete;
  FileInSostituzione& operator=(const FileInSostituzione&) = delete;
  // False when the folder is missing, the place is a folder or a read-only file, or the hidden
  // file cannot be made.
  bool Apri();
  QIODevice& Dispositivo() { return file_; }
  // A write that falls short (a full disk) makes Conferma refuse.
  qint64 Scrivi(const char* dati, qint64 n);
  QString Errore() const { return file_.errorString(); }
  // Puts the file in its place; false (and the place untouched) when a write failed.
  bool Conferma();
  // Why the first of Apri, Scrivi and Conferma that failed did: 76 missing folder, 70 a folder
  // or a read-only file in the way or the system refusing, 61 a full disk; with the file's path.
  // Ok while nothing failed.
  Esito Motivo() const { return numero_ ? Esito::Errore(numero_, percorso_) : Esito::Ok(); }

 private:
  void Fallito(int numero) {
    if (!numero_) numero_ = numero;
  }
  QString percorso_, provvisorio_;
  QFile file_;
  bool corto_ = false;
  int numero_ = NessunErrore;
};

// Opens `f` on the plain file at `percorso` for reading: 53 missing file, 76 missing folder, 70
// unreadable, 321 no plain file (a pipe, a device: read, it would hold the reader for ever or
// fill the memory).
Esito ApriFileInLettura(const QString& percorso, QFile& f);
// The whole file, with the errors of ApriFileInLettura; 7 when the memory for it is lacking.
Risultato<QByteArray> LeggiFile(const QString& percorso);
// At most `massimo` bytes from the start of the file, with the errors of LeggiFile; `intero`
// is false when the file holds more than that. The memory taken is that of the bytes read,
// never that of the bound.
struct InizioFile {
  QByteArray byte;
  bool intero = true;
};
Risultato<InizioFile> LeggiInizioFile(const QString& percorso, qint64 massimo);
// The same from where the file `f`, opened by ApriFileInLettura, stands; `percorso` for the
// errors.
Risultato<InizioFile> LeggiDalFile(QFile& f, const QString& percorso, qint64 massimo);
// A small settings file whole, never more than `massimo` bytes read: the errors of LeggiFile
// (so a pipe or a device is refused without waiting on it), and 321 as well for a file that holds
// more than a settings file can.
Risultato<QByteArray> LeggiFileImpostazioni(const QString& percorso, qint64 massimo);
// The whole file decoded from Windows-1252.
Risultato<QString> LeggiTestoCp1252(const QString& percorso);

}  // namespace q4::fs
