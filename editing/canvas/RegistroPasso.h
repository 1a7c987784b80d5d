// The record a step of the page's history keeps of its files ("registro.txt" in its folder), and
// the fingerprints of files it is made of and checked against.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <map>
#include <optional>
#include <vector>

#include "editing/canvas/StoriaPagina.h"

namespace q4::storia {

// What a step recorded of one of its files when it wrote it: its size and the CRC-32 of its
// bytes.
struct Impronta {
  qint64 misura = -1;  // -1: none
  quint32 crc = 0;
  bool valida() const { return misura >= 0; }
  bool operator==(const Impronta&) const = default;
};

// A preview or processed copy a step holds: what it recorded of the file, and which working
// file it was taken from.
struct FileDelPasso {
  Impronta impronta;
  QByteArray preso;
};

// A step's record, "registro.txt" in its folder, written once its files are in place: the
// size and CRC-32 of its layers file, of its objects file and of each preview and processed copy
// it holds, the previews and copies of its photos it holds none of (none stood in the working
// folder), and the photos its layers name. A restore checks the files against it, and restores
// no step whose record is missing, is not whole or does not tell of its layers file (the same
// photos, and of each of their previews and copies whether the step holds it); the photos it
// restores are always those of the layers file. One item a line:
//   Q4PASSO 1
//   livelli <size> <crc>        oggetti <size> <crc>
//   foto <1: shown processed, 0 not> TAB <source name> TAB <preview name>   (layer order)
//   file <size> <crc> <working file taken> TAB <place: "ANTEPRIME/name" or "CopiaFoto/name">
//   manca <place>
//   crc <CRC-32 of every byte before this line>
// Names percent-encoded UTF-8, CRCs 8 hex digits.
struct RegistroPasso {
  Impronta livelli, oggetti;
  std::vector<FotoDelLivello> foto;
  std::map<QString, FileDelPasso> file;
  QSet<QString> mancanti;  // places of the photos' previews and copies the step holds none of
};

// The size and CRC-32 of a plain file read whole; none for a link, a special file, or a file
// that cannot be read to its end.
Impronta ImprontaFile(const QString& percorso);

// The working file `lavoro` already holds the bytes of the step's file `delPasso`, of which the
// step recorded `registrata` (null: nothing, and the step's file is taken). A size or time of last
// change of its own tells it apart at once (a copy keeps the time of its source). Where both
// agree they prove nothing: a file system keeps times to a second (FAT, some network shares, ext4
// with small inodes) or to a clock tick at best, and a copy rewritten within that keeps its size
// and time. There the working file's CRC-32 decides, against what the step recorded.
bool TieneIlPasso(const QString& delPasso, const QString& lavoro, const Impronta* registrata);

// The same for a layers file just written: the file closes with the CRC-32 its writer made of
// every byte before, from which the CRC of the whole file follows without reading it again.
Impronta ImprontaLivelli(const QString& percorso);

// Which file a working file is: its device, inode, size and time of last change, as one token;
// empty for no plain file. A working preview or processed copy is written anew and renamed into
// place by each of its writers, so the token changes with every write.
QByteArray IdentitaFile(const QString& percorso);

// The record written whole in place of the one before; false when it could not be.
bool ScriviRegistro(const QString& percorso, const RegistroPasso& r);

// The step's record; nothing when it is missing or is not whole.
std::optional<RegistroPasso> LeggiRegistro(const QString& percorso);

}  // namespace q4::storia
