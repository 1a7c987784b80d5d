// The canvas's files read no further than they can hold (the formats: CanvasFiles.cpp): the
// layers file's heads walked first, each picture's packed rows bounded by its size, and the file
// read whole only when it ends where they say; the objects file read within the largest its texts
// can make. And the heads of a layers file set as drawn, its pictures skipped.

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/fs/FileAtomico.h"
#include "platform/imaging/CanvasFilesInterno.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/NumberText.h"

namespace q4::imaging {

using namespace interno;

namespace {

// The bytes of a file in memory, or of an open file, taken in order, never past their end.
class BytesSource {
 public:
  explicit BytesSource(const QByteArray& bytes) : bytes_(bytes) {}
  bool Has(quint64 n) const { return n <= quint64(bytes_.size() - at_); }
  bool Read(char* to, quint64 n) {
    if (!Has(n)) return false;
    if (n) std::memcpy(to, bytes_.constData() + at_, size_t(n));
    at_ += qint64(n);
    return true;
  }
  bool Skip(quint64 n) {
    if (!Has(n)) return false;
    at_ += qint64(n);
    return true;
  }
  qint64 At() const { return at_; }

 private:
  const QByteArray& bytes_;
  qint64 at_ = 0;
};

class DeviceSource {
 public:
  DeviceSource(QIODevice& device, qint64 size) : device_(device), size_(size) {}
  bool Has(quint64 n) const { return n <= quint64(size_ - at_); }
  bool Read(char* to, quint64 n) {
    if (!Has(n) || device_.read(to, qint64(n)) != qint64(n)) return false;
    at_ += qint64(n);
    return true;
  }
  bool Skip(quint64 n) {
    if (!Has(n)) return false;
    at_ += qint64(n);
    return device_.seek(at_);
  }
  qint64 At() const { return at_; }

 private:
  QIODevice& device_;
  qint64 size_;
  qint64 at_ = 0;
};

// Reads each field from its source; the packed rows are skipped, their place noted.
template <class Source>
class FileReader {
 public:
  explicit FileReader(Source& source) : source_(source) {}
  bool Magic() {
    char magic[8];
    return source_.Read(magic, 8) && std::memcmp(magic, kLayersMagic, 8) == 0;
  }
  template <class T>
  bool Field(T& v) {
    if constexpr (std::is_same_v<T, double>) {
      quint64 bits = 0;
      if (!Field(bits)) return false;
      v = std::bit_cast<double>(bits);
      return true;
    } else {
      char big[sizeof(T)];
      if (!source_.Read(big, sizeof(T))) return false;
      v = qFromBigEndian<T>(big);
      return true;
    }
  }
  bool Mark(qsizetype& at) const {
    at = qsizetype(source_.At());
    return true;
  }
  // A name longer than any the program writes is refused unread.
  bool Bytes(QByteArray& b, quint32 n) {
    if (n > kMaxName || !source_.Has(n)) return false;
    b.resize(qsizetype(n));
    return source_.Read(b.data(), n);
  }
  bool Rows(LayerHead& l) {
    l.packedAt = qsizetype(source_.At());
    return source_.Skip(l.packedLen);
  }
  qint64 At() const { return source_.At(); }

 private:
  Source& source_;
};

}  // namespace

namespace interno {

// The layers file at path, read no further than it can hold: the head of each layer first,
// walked from the file with its pictures skipped and checked as it goes by (a picture's packed
// rows no longer than its size allows), then the file whole where it ends as they say. Empty,
// or why the file was refused.
QString ReadLayers(const QString& path, LayerChecks& checks, qint64 largest, LayersRead& read) {
  QFile f;
  if (fs::ApriFileInLettura(path, f).fallito())
    return QStringLiteral("file inesistente o non leggibile");
  const qint64 size = f.size();
  if (size > largest) return FileTooLarge(size, largest);
  DeviceSource source(f, size);
  FileReader r(source);
  FileHead& head = read.head;
  if (!WalkHead(r, head)) return QStringLiteral("non è un file dei livelli");
  if (head.version != kLayersVersion)
    return QStringLiteral("versione %1 non gestita").arg(head.version);
  if (!checks.Count(head.count)) return checks.why;
  // A file that ends before its heads say (cut short, or damaged in a length) is refused at the
  // layer and the field it ends in.
  read.heads.assign(head.count, {});
  for (quint32 i = 0; i < head.count; ++i) {
    LayerHead& t = read.heads[i];
    const auto check = [&](Stage stage) { return checks.Check(stage, t, i); };
    switch (WalkLayer(r, t, check)) {
      case Stage::Whole:
        continue;
      case Stage::Check:
        return checks.why;
      case Stage::Box:
      case Stage::RowsCrc:
        return QStringLiteral("livello %1 incompleto").arg(i);
      case Stage::Name:
        return QStringLiteral("livello %1: nome incompleto").arg(i);
      case Stage::PictureHead:
        return QStringLiteral("livello %1: immagine non valida").arg(i);
      case Stage::Rows:
        return QStringLiteral("livello %1: dati dell'immagine incompleti").arg(i);
    }
  }
  const qint64 end = r.At() + 4;  // the file's CRC last
  if (end > size) return QStringLiteral("file danneggiato o incompleto (controllo non superato)");
  if (end < size)
    return QStringLiteral("dati in eccesso alla fine (%1 byte, i livelli ne giustificano %2)")
        .arg(IntText(size), IntText(end));
  const fs::Risultato<fs::InizioFile> whole =
      f.seek(0) ? fs::LeggiDalFile(f, path, end) : fs::Risultato<fs::InizioFile>{};
  if (whole.esito.numero == fs::MemoriaInsufficiente)
    return QStringLiteral("memoria insufficiente per leggerlo");
  if (whole.fallito() || !whole.valore.intero || whole.valore.byte.size() != end)
    return QStringLiteral("file cambiato mentre veniva letto");
  read.bytes = whole.valore.byte;
  return {};
}

// The objects file at path, read within the largest one can be. Empty, or why not.
QString ReadObjects(const QString& path, QByteArray& bytes) {
  QFile f;
  if (fs::ApriFileInLettura(path, f).fallito())
    return QStringLiteral("file inesistente o non leggibile");
  if (f.size() > kMaxObjectsFile) return FileTooLarge(f.size(), kMaxObjectsFile);
  const fs::Risultato<fs::InizioFile> whole = fs::LeggiDalFile(f, path, kMaxObjectsFile);
  if (whole.esito.numero == fs::MemoriaInsufficiente)
    return QStringLiteral("memoria insufficiente per leggerlo");
  if (whole.fallito()) return QStringLiteral("file inesistente o non leggibile");
  if (!whole.valore.intero) return FileTooLarge(f.size(), kMaxObjectsFile);
  bytes = whole.valore.byte;
  return {};
}

}  // namespace interno

bool ReadLayersFile(const QString& path, QByteArray& bytes, QString& error) {
  return ReadLayersFile(path, FileLimits{}, bytes, error);
}

bool ReadLayersFile(const QString& path, const FileLimits& limits, QByteArray& bytes,
                    QString& error) {
  try {
    LayerChecks checks(limits, nullptr);
    LayersRead read;
    if (const QString why = ReadLayers(path, checks, LargestLayersFile(limits), read);
        !why.isEmpty()) {
      error = QStringLiteral("file dei livelli %1: %2").arg(path, why);
      return false;
    }
    bytes = std::move(read.bytes);
    return true;
  } catch (const std::bad_alloc&) {
    error = QStringLiteral("file dei livelli %1: memoria insufficiente").arg(path);
    return false;
  }
}

bool ReadObjectsFile(const QString& path, QByteArray& bytes, QString& error) {
  if (const QString why = ReadObjects(path, bytes); !why.isEmpty()) {
    error = QStringLiteral("file degli oggetti %1: %2").arg(path, why);
    return false;
  }
  return true;
}

QByteArray LayersFileAsDrawn(QByteArray bytes) {
  // The pictures skipped: the head of each layer is what is set here.
  BytesSource source(bytes);
  FileReader r(source);
  FileHead head;
  if (!WalkHead(r, head) || head.version != kLayersVersion || head.count == 0 ||
      head.count > kMaxLayers)
    return bytes;
  std::vector<qsizetype> flags;
  flags.reserve(head.count);
  for (quint32 i = 0; i < head.count; ++i) {
    LayerHead l;
    if (WalkLayer(r, l, kNoCheck) != Stage::Whole) return bytes;
    flags.push_back(l.flagsAt);
  }
  const qsizetype n = bytes.size();
  if (r.At() != n - 4) return bytes;
  char* b = bytes.data();
  std::memset(b + head.currentAt, 0, 4);
  for (const qsizetype f : flags) b[f] = char(quint8(b[f]) & ~quint8(1 | 2));
  std::memset(b + n - 4, 0, 4);
  return bytes;
}

}  // namespace q4::imaging
