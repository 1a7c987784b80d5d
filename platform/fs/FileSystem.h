#pragma once
// The program's one file-system object: existence, creation, deletion, copy, move, the
// read-only mark, dates and listings, with the semantics the program's procedures rely on.
//
// Paths are native paths ("/" separators); stored "\" paths are converted first
// (Percorsi.h). Every operation returns its outcome; none throws.
//
// The read-only mark is the missing owner-write permission bit. The layer checks it itself
// before deleting or overwriting, so a write-protected file is refused even for a user (root)
// whom the system would let through.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

#include "platform/fs/Esito.h"

namespace q4::fs {

// Attribute bits as the program tests and sets them.
enum Attributo : int {
  AttrNormale = 0,
  AttrSolaLettura = 1,
  AttrNascosto = 2,  // a name beginning with "."
  AttrCartella = 16,
  AttrArchivio = 32,  // every plain file
};

// True when `nome` matches the pattern: "*" any run of characters, "?" one character,
// letters compared without regard to case; "*.*" matches every name, with or without a dot.
bool CorrispondeModello(QStringView nome, QStringView modello);

// What a copy does with a link at its source: follows it to the plain file it names, or refuses
// it (FileNonOrdinario), as a file of an album, which is never a link, must be.
enum class Collegamento { Segui, Rifiuta };

// A copy, and a file written to replace another, go to a hidden name beginning with this beside
// their destination until they are whole; a program stopped meanwhile leaves that partial file.
inline constexpr char PrefissoCopiaParziale[] = ".q4copia-";
bool CopiaParziale(QStringView nome);
// Deletes the partial files a stopped program left in a folder and every folder below it (links
// are not followed); the first that could not be deleted, the others deleted all the same.
Esito TogliCopieParziali(const QString& cartella);

class FileSystem {
 public:
  // A plain file (not a folder) exists at the path.
  bool FileExists(const QString& percorso) const;
  // A folder exists at the path.
  bool FolderExists(const QString& percorso) const;

  // Creates one folder. 58 when anything of that name exists, 76 when its parent is missing.
  Esito CreateFolder(const QString& percorso) const;

  // Deletes the folder with everything in it. Without `forza` a read-only file or folder
  // stops the deletion with 70 where it is met; what was deleted before stays deleted.
  // 76 when the folder does not exist.
  Esito DeleteFolder(const QString& percorso, bool forza = false) const;

  // Deletes one file, or every file matching a pattern in the last component ("*.iev").
  // 53 when the file does not exist or nothing matches, 76 when the folder is missing,
  // 70 on a read-only file without `forza` (the files before it are deleted).
  Esito DeleteFile(const QString& percorsoOModello, bool forza = false) const;

  // Copies a file; the copy keeps the source's date of last change and its read-only mark.
  // A destination ending in "/" names the folder to copy into under the same name.
  // 53 missing source, 76 missing destination folder, 58 existing destination without
  // `sovrascrivi`, 70 read-only destination or a folder standing at the destination, 321 a
  // source that is no plain file (a pipe, a device; a link with Collegamento::Rifiuta). The
  // copy takes the size the source had when opened, and fails when it grows meanwhile.
  Esito CopyFile(const QString& sorgente, const QString& destinazione, bool sovrascrivi = true,
                 Collegamento collegamento = Collegamento::Segui) const;

  // Copies a folder with its content into `destinazione`, which is created when missing and
  // merged into when it exists (files of the same name replaced when `sovrascrivi`).
  // A destination ending in "/" means: into that folder, under the source's name.
  // 76 missing source or missing parent of the destination; the first failing file stops it.
  // A link, the source itself or inside it, is never followed: it stops the copy with 321 and
  // its path. Pipes, sockets and devices inside are left out, and so is every file (by its path)
  // for which `lascia` is true.
  Esito CopyFolder(const QString& sorgente, const QString& destinazione, bool sovrascrivi = true,
                   const std::function<bool(const QString& file)>& lascia = {}) const;

  // Moves or renames a file (source first, new name second). 58 when the new name exists,
  // 53 missing source, 76 missing destination folder. A destination ending in "/" means:
  // into that folder under the same name.
  Esito MoveFile(const QString& sorgente, const QString& destinazione) const;
  // Puts a file in another's place by one rename in its folder: at every moment the destination
  // is the old file or the new one, never missing and never half written, and no room is needed.
  // 53 missing source, 76 missing destination folder, 70 a folder standing at the destination
  // or, without `forza`, a read-only one; a destination on another volume is refused (75)
  // rather than copied.
  Esito ReplaceFile(const QString& sorgente, const QString& destinazione, bool forza = false) const;
  // Moves or renames a folder. 58 when the destination exists, 76 missing source.
  Esito MoveFolder(const QString& sorgente, const QString& destinazione) const;

  // The attribute bits of a file or folder; 53 when it does not exist.
  Risultato<int> Attributes(const QString& percorso) const;
  // Sets the attributes; only the read-only bit can change, the others are the system's.
  Esito SetAttributes(const QString& percorso, int attributi) const;
  bool IsReadOnly(const QString& percorso) const;
  Esito SetReadOnly(const QString& percorso, bool solaLettura) const;

  // Date and time of last change (local time); 53 when the entry does not exist.
  Risultato<QDateTime> DateLastModified(const QString& percorso) const;

  // Names (no folder part) in a folder, matching the pattern, sorted by name without regard
  // to case; hidden entries are not listed, nor pipes, sockets and devices (a link is listed
  // by what it points to, a broken one as a file). A missing folder gives an empty list and 76.
  Risultato<QStringList> Files(const QString& cartella, QStringView modello = u"*") const;
  Risultato<QStringList> SubFolders(const QString& cartella, QStringView modello = u"*") const;
  // Files and folders together.
  Risultato<QStringList> Entries(const QString& cartella, QStringView modello = u"*") const;
};

}  // namespace q4::fs
