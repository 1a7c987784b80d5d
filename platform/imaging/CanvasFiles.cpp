// The layers file and the objects file of the canvas: formats of ours.
//
// Layers file (".lyr"), binary, every number big-endian (QDataStream, Qt 6.0 layout):
//   8 bytes   "Q4LYR\r\n\x1A"  (a text-mode copy or a foreign file fails here)
//   quint32   version, 1
//   quint32   number of layers, 1 to 1000
//   qint32    current layer; qint32 dpi x; qint32 dpi y
//   per layer:
//     qint32 left, top, width, height (the box, canvas pixels); double rotation (degrees)
//     qint32 opacity 0..255; quint8 flags (1 locked, 2 selected, 4 visible, 8 shadow)
//     qint32 resample filter; quint32 n + n bytes of UTF-8: the name text
//     quint8 pixel format (0 no picture, 1 RGB32, 2 ARGB32 premultiplied, 3 grey 8-bit)
//     qint32 picture width, height; quint32 n + n bytes: the rows as one zlib stream
//     quint32 CRC-32 of the uncompressed rows
//   quint32   CRC-32 of every byte before it
// The pictures are kept exactly (premultiplied ARGB as the canvas holds it), so a file read
// back gives the same pixels, boxes and names.
//
// Objects file (".iev"), UTF-8 text, one item a line:
//   Q4OGGETTI 1
//   oggetti <n>
//   then per object: "oggetto", one "KEY=value" line per property in the order written,
//   "fine oggetto"; a value's "\" is written "\\", its line feed "\n", its return "\r"
//   crc <CRC-32 of every byte before this line, 8 hex digits>
// Both readers refuse a damaged, truncated or foreign file with an error text (file, place,
// what was wrong) and leave the canvas as it was: they read into a temporary and swap at the end.
// They refuse too a file beyond the canvas's own bounds (FileLimits), and both writers refuse to
// write anything their reader would refuse, leaving the file as it was. Neither file is read
// further than it can hold: the layers file's heads are walked first, each picture's packed
// rows bounded by its size, and the file read whole only when it ends where they say; the
// objects file is read within the largest its texts can make (that reading: CanvasFilesRead.cpp,
// with what both share in CanvasFilesInterno.h).

#include <libdeflate.h>
#include <zlib.h>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/fs/FileAtomico.h"
#include "platform/imaging/CanvasFilesInterno.h"
#include "platform/imaging/Crc32.h"
#include "platform/imaging/FreeThreads.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/NumberText.h"
#include "platform/text/Numeri.h"

namespace q4::imaging {

using namespace interno;

namespace {

const QByteArray kObjectsHead = "Q4OGGETTI 1";
// Each layer's fields but its name and its packed rows: the box, turn, opacity, flags, filter
// and name length, the picture's format, size and packed length, and the rows' CRC.
constexpr qint64 kLayerFields = 4 * 4 + 8 + 4 + 1 + 4 + 4 + 1 + 4 + 4 + 4 + 4;

quint32 Crc(const char* data, qsizetype n) { return Crc32(0, data, size_t(n)); }

// The failures of the packer a test makes happen (ImpostaGuastoPackerPerProva).
std::function<bool(GuastoPacker)>& GuastoPerProva() {
  static std::function<bool(GuastoPacker)> guasto;
  return guasto;
}
bool Guasto(GuastoPacker g) {
  const auto& guasto = GuastoPerProva();
  return guasto && guasto(g);
}

}  // namespace

namespace interno {

int BytesPerPixel(int fmt) { return fmt == 3 ? 1 : 4; }

// The most bytes a zlib stream of `raw` bytes of rows takes, written by this packer or by zlib.
qint64 PackedBound(qint64 raw) {
  return std::max(qint64(libdeflate_zlib_compress_bound(nullptr, size_t(raw))),
                  qint64(compressBound(uLong(raw))));
}

}  // namespace interno

QString FileTooLarge(qint64 size, qint64 largest) {
  return QStringLiteral("il file è troppo grande (%1 byte, al massimo %2)")
      .arg(IntText(size), IntText(largest));
}

// The largest layers file: its head and CRC, and every layer's fields and longest name, with all
// the pictures a canvas holds packed at their worst (a stream apart for each layer costs a few
// bytes more than one for all).
qint64 LargestLayersFile(const FileLimits& limits) {
  const qint64 layers =
      limits.layers > 0 ? std::min<qint64>(limits.layers, kMaxLayers) : qint64(kMaxLayers);
  return 8 + 5 * 4 + 4 + layers * (kLayerFields + kMaxName + 64) + PackedBound(4 * kMaxPixels);
}

qint64 LargestObjectsFile(const FileLimits&) { return kMaxObjectsFile; }

// A layer picture as the layers file keeps it: the picture in the file's format, its rows as one
// zlib stream, and the checks of both (the file's own CRC is put together from them). The
// picture is held, so its pixels cannot change under the entry: a canvas that draws on a picture
// an entry shares takes a copy of its own first (Qt's copy on write), and the copy has a cache
// key of its own.
struct PackedPicture {
  quint8 fmt = 0;
  QImage picture;
  quint32 crc = 0;        // of the rows
  QByteArray packed;      // the rows as one zlib stream
  quint32 packedCrc = 0;  // of `packed`
};

namespace {

using Packed = std::shared_ptr<const PackedPicture>;

// The packed pictures the canvases hold, found again by the picture they were packed from or by
// their packed rows. A page is written several times over while it is built, shown and edited
// (its own files, every history step, the thumbnail drawn from those files), mostly with the
// same pictures, and packing them was most of that work. Each canvas holds the entries of the
// layers file it wrote or read last (ImageCanvas::packed_), and an entry lasts while a canvas
// holds it: what is kept is what the pages on the canvases hold, however many photos they have,
// and a picture no longer on a canvas goes with the canvas's next layers file. A hit gives
// exactly what packing the picture again would: its key stands for its very pixels, and the
// other lookups compare the bytes whole.
class KnownPictures {
 public:
  // The entry of this picture, by its cache key: a QImage keeps its key while its pixels stay as
  // they are, and takes another as soon as they can be written. (The key goes with the format
  // the picture had: a picture named another format in place keeps its key.)
  Packed ByKey(const QImage& picture, quint8 fmt) {
    const Key key{picture.cacheKey(), picture.format()};
    std::lock_guard lock(mutex_);
    for (const Known& k : known_)
      if (k.Is(fmt, picture.width(), picture.height()) && k.HasKey(key))
        if (Packed e = k.entry.lock()) return e;
    return nullptr;
  }
  // The entry of the very rows of `picture` (in the file's format, rows of CRC `crc`); from then
  // on it is found by `source` too.
  Packed ByRows(const QImage& picture, quint8 fmt, quint32 crc, const QImage& source) {
    const Key key{source.cacheKey(), source.format()};
    std::lock_guard lock(mutex_);
    for (Known& k : known_)
      if (k.Is(fmt, picture.width(), picture.height()) && k.crc == crc)
        if (Packed e = k.entry.lock(); e && SameRows(e->picture, picture, fmt)) {
          k.NoteKey(key);
          return e;
        }
    return nullptr;
  }
  // The entry of the very packed rows packed[0, n), rows of CRC `crc`.
  Packed ByPacked(quint8 fmt, int w, int h, quint32 crc, const char* packed, qsizetype n) {
    std::lock_guard lock(mutex_);
    for (const Known& k : known_)
      if (k.Is(fmt, w, h) && k.crc == crc)
        if (Packed e = k.entry.lock(); e && e->packed.size() == n &&
                                       std::memcmp(e->packed.constData(), packed, size_t(n)) == 0)
          return e;
    return nullptr;
  }
  // A new entry, found by its picture and by `source` (the picture it was made from).
  void Add(const Packed& e, const QImage& source) {
    std::lock_guard lock(mutex_);
    std::erase_if(known_, [](const Known& k) { return k.entry.expired(); });
    Known k{e, e->fmt, e->picture.width(), e->picture.height(), e->crc};
    k.NoteKey({e->picture.cacheKey(), e->picture.format()});
    k.NoteKey({source.cacheKey(), source.format()});
    known_.push_back(k);
  }

 private:
  static bool SameRows(const QImage& a, const QImage& b, quint8 fmt) {
    const size_t rowBytes = size_t(a.width()) * size_t(BytesPerPixel(fmt));
    for (int y = 0; y < a.height(); ++y)
      if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) return false;
    return true;
  }
  using Key = std::pair<qint64, QImage::Format>;
  struct Known {
    std::weak_ptr<const PackedPicture> entry;
    quint8 fmt = 0;
    int w = 0, h = 0;
    quint32 crc = 0;
    // The cache keys of the pictures lately written from these rows or read into them.
    std::array<Key, 4> keys{};
    size_t nextKey = 0;
    bool Is(quint8 f, int ww, int hh) const { return fmt == f && w == ww && h == hh; }
    bool HasKey(const Key& k) const {
      return k.first != 0 && std::find(keys.begin(), keys.end(), k) != keys.end();
    }
    void NoteKey(const Key& k) {
      if (k.first == 0 || HasKey(k)) return;
      keys[nextKey] = k;
      nextKey = (nextKey + 1) % keys.size();
    }
  };
  std::mutex mutex_;
  std::vector<Known> known_;
};

KnownPictures& PicturesHeld() {
  static KnownPictures known;
  return known;
}

// True when the regular file at path holds exactly these bytes, `size` of them in all.
bool HoldsAlready(const QString& path, const std::vector<QByteArrayView>& pieces, qsizetype size) {
  const QFileInfo info(path);
  if (!info.isFile() || info.isSymLink() || info.size() != size) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray held = f.readAll();
  if (held.size() != size) return false;
  qsizetype at = 0;
  for (const QByteArrayView piece : pieces) {
    if (!piece.isEmpty() && std::memcmp(held.constData() + at, piece.data(), size_t(piece.size())))
      return false;
    at += piece.size();
  }
  return true;
}

// The file at path made of these bytes, one piece after the other.
bool Commit(const QString& path, const std::vector<QByteArrayView>& pieces, QString& error) {
  qsizetype size = 0;
  for (const QByteArrayView piece : pieces) size += piece.size();
  // A page saved again unchanged: the file already holds these bytes, and is left as it is,
  // spared a write and a sync to the disk.
  if (HoldsAlready(path, pieces, size)) return true;
  fs::FileInSostituzione out(path);
  bool written = out.Apri();
  for (const QByteArrayView piece : pieces)
    written =
        written && (piece.isEmpty() || out.Scrivi(piece.data(), piece.size()) == piece.size());
  if (!written || !out.Conferma()) {
    // The system's own cause where the writer knows it ("disco pieno", "autorizzazione negata").
    const QString perche = fs::Perche(out.Motivo());
    error = QStringLiteral("impossibile scrivere il file %1").arg(path) +
            (perche.isEmpty() ? QStringLiteral(" (disco pieno o file protetto)") : perche);
    return false;
  }
  return true;
}

QString Escape(const QString& v) {
  QString o;
  o.reserve(v.size());
  for (QChar c : v) {
    if (c == u'\\')
      o += QStringLiteral("\\\\");
    else if (c == u'\n')
      o += QStringLiteral("\\n");
    else if (c == u'\r')
      o += QStringLiteral("\\r");
    else
      o += c;
  }
  return o;
}

bool Unescape(const QString& v, QString& out) {
  out.clear();
  for (qsizetype i = 0; i < v.size(); ++i) {
    if (v[i] != u'\\') {
      out += v[i];
      continue;
    }
    if (++i >= v.size()) return false;
    if (v[i] == u'\\')
      out += u'\\';
    else if (v[i] == u'n')
      out += u'\n';
    else if (v[i] == u'r')
      out += u'\r';
    else
      return false;
  }
  return true;
}

bool ValidKey(const QString& k) {
  if (k.isEmpty()) return false;
  for (QChar c : k)
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
          c == u'_'))
      return false;
  return true;
}

}  // namespace

namespace {

// One layer picture to be written: the layer's picture, and its entry once found or packed.
struct PictureToWrite {
  const QImage* source = nullptr;
  Packed entry;
};

// The code in the file of the format the layers file keeps a picture in (grey, opaque or
// premultiplied colour, anything else taken as the last); 0 for no picture.
quint8 FileFormatOf(const QImage& img) {
  if (img.isNull()) return 0;
  if (img.format() == QImage::Format_Grayscale8) return 3;
  if (img.format() == QImage::Format_RGB32) return 1;
  return 2;
}
// A picture brought to that format, and the format's code.
quint8 InFileFormat(QImage& img) {
  const quint8 fmt = FileFormatOf(img);
  if (fmt == 2 && img.format() != QImage::Format_ARGB32_Premultiplied)
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return fmt;
}

// The packer of this thread: libdeflate at its fastest level, kept from save to save; one that
// could not be made is made at the next call. What it writes depends on the rows alone, so the
// pictures come out the same on any thread.
libdeflate_compressor* Packer() {
  struct Owned {
    libdeflate_compressor* packer = nullptr;
    ~Owned() { libdeflate_free_compressor(packer); }
  };
  thread_local Owned owned;
  if (!owned.packer && !Guasto(GuastoPacker::Compressore))
    owned.packer = libdeflate_alloc_compressor(1);
  return owned.packer;
}

// The zlib stream packed[0, n) inflated into rows[0, size), which it must fill exactly (any
// zlib stream: files written by earlier packers read alike); false for damaged data.
bool Unpack(const char* packed, qsizetype n, char* rows, qsizetype size) {
  struct Owned {
    libdeflate_decompressor* unpacker = nullptr;
    ~Owned() { libdeflate_free_decompressor(unpacker); }
  };
  thread_local Owned owned;
  if (!owned.unpacker) owned.unpacker = libdeflate_alloc_decompressor();
  return owned.unpacker && libdeflate_zlib_decompress(owned.unpacker, packed, size_t(n), rows,
                                                      size_t(size), nullptr) == LIBDEFLATE_SUCCESS;
}

// The bytes of a picture's rows one after the other, as the file keeps them: the picture's own
// memory where its rows lie so already, else `gathered`.
const char* RowsOf(const QImage& picture, quint8 fmt, QByteArray& gathered) {
  const qsizetype rowBytes = qsizetype(picture.width()) * BytesPerPixel(fmt);
  if (picture.bytesPerLine() == rowBytes) return reinterpret_cast<const char*>(picture.constBits());
  gathered = QByteArray(rowBytes * picture.height(), Qt::Uninitialized);
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(gathered.data() + qsizetype(y) * rowBytes, picture.constScanLine(y),
                size_t(rowBytes));
  return gathered.constData();
}

// The entry of a layer's picture: that of the very same rows if a canvas holds them, or a new
// one, the rows packed into one zlib stream. Null when the memory for it is lacking (it runs on
// the pool's threads, where nothing may be thrown).
Packed Pack(const QImage& source) try {
  QImage picture = source;
  const quint8 fmt = InFileFormat(picture);
  if (picture.isNull()) return nullptr;  // the converted copy could not be made
  QByteArray gathered;
  const char* rows = RowsOf(picture, fmt, gathered);
  const qsizetype size = qsizetype(picture.width()) * BytesPerPixel(fmt) * picture.height();
  const quint32 crc = Crc(rows, size);
  if (Packed e = PicturesHeld().ByRows(picture, fmt, crc, source)) return e;
  libdeflate_compressor* packer = Packer();
  if (!packer) return nullptr;
  auto e = std::make_shared<PackedPicture>();
  e->fmt = fmt;
  e->crc = crc;
  const size_t bound = libdeflate_zlib_compress_bound(packer, size_t(size));
  if (Guasto(GuastoPacker::Memoria)) throw std::bad_alloc();
  e->packed = QByteArray(qsizetype(bound), Qt::Uninitialized);
  const size_t n = libdeflate_zlib_compress(packer, rows, size_t(size), e->packed.data(), bound);
  if (n == 0) return nullptr;
  e->packed.truncate(qsizetype(n));
  e->packed.squeeze();
  e->packedCrc = Crc(e->packed.constData(), e->packed.size());
  e->picture = std::move(picture);
  PicturesHeld().Add(e, source);
  return e;
} catch (const std::bad_alloc&) {
  return nullptr;
}

// The entries of the pictures that no canvas holds, the pictures packed side by side, one to a
// worker, the largest first, on this thread and the free ones of Qt's shared pool.
void PackAll(const std::vector<PictureToWrite*>& todo) {
  std::vector<PictureToWrite*> order = todo;
  std::stable_sort(order.begin(), order.end(),
                   [](const PictureToWrite* a, const PictureToWrite* b) {
                     return qint64(a->source->width()) * a->source->height() >
                            qint64(b->source->width()) * b->source->height();
                   });
  RunOnFreeThreads(order.size(), [&order](size_t i) { order[i]->entry = Pack(*order[i]->source); });
}

// The same for the objects file: the number of objects, and each property as it will stand.
QString ObjectsCountFault(qint64 count, const FileLimits& limits) {
  if (count < 0 || count > 100000) return QStringLiteral("numero degli oggetti non valido");
  if (limits.objects > 0 && count > limits.objects)
    return QStringLiteral("troppi oggetti: %1, al massimo %2").arg(count).arg(limits.objects);
  return {};
}

// The objects file of these objects, whole.
QByteArray ObjectsFileBytes(const std::vector<TextObject>& objects) {
  QString text = QString::fromLatin1(kObjectsHead) + u'\n';
  text += QStringLiteral("oggetti ") + IntText(qint64(objects.size())) + u'\n';
  for (const TextObject& o : objects) {
    text += QStringLiteral("oggetto\n");
    for (const auto& [k, v] : o.props) text += k + u'=' + Escape(v) + u'\n';
    text += QStringLiteral("fine oggetto\n");
  }
  QByteArray bytes = text.toUtf8();
  bytes += "crc " +
           QByteArray::number(Crc(bytes.constData(), bytes.size()), 16).rightJustified(8, '0') +
           "\n";
  return bytes;
}

// Why the objects file of these objects would be larger than its reader reads; empty when not.
// The lines' lengths bound it first (a character takes 3 bytes at most, escaped or not), and only
// where they allow more is it made to be measured.
QString ObjectsSizeFault(const std::vector<TextObject>& objects) {
  qint64 most = 64;
  for (const TextObject& o : objects) {
    most += 32;
    for (const auto& [k, v] : o.props) most += k.size() + 2 + 3 * qint64(v.size());
  }
  if (most <= kMaxObjectsFile) return {};
  const qint64 size = ObjectsFileBytes(objects).size();
  return size > kMaxObjectsFile ? FileTooLarge(size, kMaxObjectsFile) : QString();
}

QString PropertyFault(const QString& key, const QString& value, const FileLimits& limits) {
  if (!ValidKey(key)) return QStringLiteral("proprietà non valida");
  if (limits.valueLength > 0 && value.size() > limits.valueLength)
    return QStringLiteral("valore di %1 troppo lungo: %2 caratteri, al massimo %3")
        .arg(key)
        .arg(value.size())
        .arg(limits.valueLength);
  return {};
}

// Appends each field to the file's heads, big-endian, the file's CRC kept as it goes; the packed
// rows are not copied but stand between the heads, their own CRC combined in rather than summed
// again. (A mark is a place in the heads.)
class FileWriter {
 public:
  explicit FileWriter(QByteArray& heads) : bytes_(heads) {}
  bool Magic() {
    bytes_.append(kLayersMagic, 8);
    return true;
  }
  template <class T>
  bool Field(const T& v) {
    if constexpr (std::is_same_v<T, double>) {
      return Field(std::bit_cast<quint64>(v));
    } else {
      const T big = qToBigEndian(v);
      bytes_.append(reinterpret_cast<const char*>(&big), sizeof big);
      return true;
    }
  }
  bool Mark(qsizetype& at) const {
    at = bytes_.size();
    return true;
  }
  bool Bytes(const QByteArray& b, quint32) {
    bytes_.append(b);
    return true;
  }
  bool Rows(const LayerHead& l) {
    Sum();
    rows_.push_back({bytes_.size(), &l.packing->packed});
    crc_ = quint32(crc32_combine(crc_, l.packing->packedCrc, z_off_t(l.packing->packed.size())));
    return true;
  }
  // The CRC of every byte before it, last.
  void End() {
    Sum();
    Field(crc_);
  }
  // The whole file, in order: the heads with the packed rows between them.
  std::vector<QByteArrayView> Pieces() const {
    std::vector<QByteArrayView> out;
    qsizetype from = 0;
    for (const auto& [at, packed] : rows_) {
      out.emplace_back(bytes_.constData() + from, at - from);
      out.emplace_back(*packed);
      from = at;
    }
    out.emplace_back(bytes_.constData() + from, bytes_.size() - from);
    return out;
  }

 private:
  void Sum() {
    crc_ = Crc32(crc_, bytes_.constData() + summed_, size_t(bytes_.size() - summed_));
    summed_ = bytes_.size();
  }
  QByteArray& bytes_;
  std::vector<std::pair<qsizetype, const QByteArray*>> rows_;  // packed rows after heads[0, first)
  quint32 crc_ = Crc(nullptr, 0);
  qsizetype summed_ = 0;  // bytes_[0, summed_) are in crc_
};

}  // namespace

void ImpostaGuastoPackerPerProva(std::function<bool(GuastoPacker)> guasto) {
  GuastoPerProva() = std::move(guasto);
}

QString ImageCanvas::LayersFileFault() const { return LayersFileFault(-1, QRect()); }

QString ImageCanvas::LayersFileFault(int layer, const QRect& box) const {
  LayerChecks checks(fileLimits_, [this](const Layer& l) { return LayerOutline(l); });
  if (!checks.Count(quint32(std::min<size_t>(layers_.size(), kMaxLayers + 1)))) return checks.why;
  for (size_t i = 0; i < layers_.size(); ++i) {
    LayerHead h;
    h.layer = layers_[i];
    h.nameLen = quint32(std::min<qsizetype>(h.layer.name.toUtf8().size(), kMaxName + 1));
    h.fmt = FileFormatOf(h.layer.image);
    h.iw = qint32(h.layer.image.width());
    h.ih = qint32(h.layer.image.height());
    if (int(i) == layer) {
      Layer& l = h.layer;
      l.posX = box.x();
      l.posY = box.y();
      l.width = box.width();
      l.height = box.height();
      l.rotation = 0;
      if (h.fmt == 0) h.fmt = 1;  // a layer without a picture yet takes a colour one
      h.iw = qint32(box.width());
      h.ih = qint32(box.height());
    }
    for (const Stage stage : {Stage::Box, Stage::PictureHead, Stage::Whole})
      if (!checks.Check(stage, h, quint32(i))) return checks.why;
  }
  return {};
}

QString ImageCanvas::ObjectsFileFault() const {
  if (const QString why = ObjectsCountFault(qint64(objects_.size()), fileLimits_); !why.isEmpty())
    return why;
  for (const TextObject& o : objects_)
    for (const auto& [k, v] : o.props)
      if (const QString why = PropertyFault(k, v, fileLimits_); !why.isEmpty()) return why;
  return ObjectsSizeFault(objects_);
}

bool ImageCanvas::LayersSaveToFile(const QString& path, int) {
  if (const QString why = LayersFileFault(); !why.isEmpty()) {
    Fail(QStringLiteral("file dei livelli %1 non scritto: %2").arg(path, why));
    return false;
  }
  try {
    // First every picture's packing: those a canvas holds found by their pictures' keys, the
    // others packed side by side.
    std::vector<PictureToWrite> pictures(layers_.size());
    std::vector<PictureToWrite*> todo;
    for (size_t i = 0; i < layers_.size(); ++i) {
      const QImage& img = layers_[i].image;
      if (img.isNull()) continue;
      PictureToWrite& p = pictures[i];
      p.source = &img;
      p.entry = PicturesHeld().ByKey(img, FileFormatOf(img));
      if (!p.entry) todo.push_back(&p);
    }
    PackAll(todo);
    std::vector<Packed> held;
    for (const PictureToWrite& p : pictures) {
      if (p.source && !p.entry) {
        Fail(QStringLiteral("file dei livelli %1 non scritto: memoria insufficiente").arg(path));
        return false;
      }
      if (p.entry) held.push_back(p.entry);
    }
    // The canvas holds what its pages hold now: the pictures it no longer has go.
    packed_.swap(held);
    held.clear();

    // Then the file, its CRC put together from the heads written here and the packed rows' own.
    QByteArray heads;
    heads.reserve(8 + 5 * 4 + 4 + qsizetype(layers_.size()) * 64);
    FileWriter w(heads);
    FileHead head;
    head.count = quint32(layers_.size());
    head.current = qint32(current_);
    head.dpiX = qint32(dpiX_);
    head.dpiY = qint32(dpiY_);
    WalkHead(w, head);
    for (size_t i = 0; i < layers_.size(); ++i) {
      const Layer& l = layers_[i];
      const PictureToWrite& p = pictures[i];
      LayerHead h;
      h.layer = l;
      h.flags = quint8((l.locked ? 1 : 0) | (l.selected ? 2 : 0) | (l.visible ? 4 : 0) |
                       (l.shadow ? 8 : 0));
      h.name = l.name.toUtf8();
      h.nameLen = quint32(h.name.size());
      if (const PackedPicture* e = p.entry.get()) {
        h.fmt = e->fmt;
        h.iw = qint32(e->picture.width());
        h.ih = qint32(e->picture.height());
        h.packedLen = quint32(e->packed.size());
        h.packing = e;
        h.rawCrc = e->crc;
      }
      WalkLayer(w, h, kNoCheck);
    }
    w.End();
    QString error;
    if (!Commit(path, w.Pieces(), error)) {
      Fail(error);
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    Fail(QStringLiteral("file dei livelli %1 non scritto: memoria insufficiente").arg(path));
    return false;
  }
}

bool ImageCanvas::LayersLoadFromFile(const QString& path, bool pictures) {
  auto refuse = [&](const QString& why) {
    Fail(QStringLiteral("file dei livelli %1: %2").arg(path, why));
    return false;
  };
  try {
    // First the heads of every layer, the pictures skipped: a file whose boxes or pictures a
    // canvas cannot hold is refused before anything is unpacked, or even read.
    LayerChecks checks(fileLimits_, [this](const Layer& l) { return LayerOutline(l); });
    LayersRead read;
    if (const QString why = ReadLayers(path, checks, LargestLayersFile(fileLimits_), read);
        !why.isEmpty())
      return refuse(why);
    const QByteArray& bytes = read.bytes;
    const quint32 stored = qFromBigEndian<quint32>(bytes.constData() + bytes.size() - 4);
    if (stored != Crc(bytes.constData(), bytes.size() - 4))
      return refuse(QStringLiteral("file danneggiato o incompleto (controllo non superato)"));
    const FileHead& head = read.head;
    const quint32 count = head.count;
    std::vector<LayerHead>& teste = read.heads;

    std::vector<Layer> loaded;
    loaded.reserve(count);
    std::vector<Packed> held;
    for (quint32 i = 0; i < count; ++i) {
      LayerHead& t = teste[i];
      Layer& l = t.layer;
      l.opacity = std::clamp(l.opacity, 0, 255);
      l.locked = t.flags & 1;
      l.selected = t.flags & 2;
      l.visible = t.flags & 4;
      l.shadow = t.flags & 8;
      l.name = QString::fromUtf8(t.name);
      if (t.fmt != 0 && pictures) {
        // The picture a canvas holds for these very packed rows, or the rows unpacked.
        const char* packed = bytes.constData() + t.packedAt;
        const qsizetype packedLen = qsizetype(t.packedLen);
        Packed e = PicturesHeld().ByPacked(t.fmt, t.iw, t.ih, t.rawCrc, packed, packedLen);
        if (!e) {
          const QImage::Format qf = t.fmt == 1   ? QImage::Format_RGB32
                                    : t.fmt == 2 ? QImage::Format_ARGB32_Premultiplied
                                                 : QImage::Format_Grayscale8;
          QImage img(t.iw, t.ih, qf);
          if (img.isNull())
            return refuse(QStringLiteral("memoria insufficiente per il livello %1").arg(i));
          const qsizetype rowBytes = qsizetype(t.iw) * BytesPerPixel(t.fmt);
          const qsizetype size = rowBytes * t.ih;
          bool whole = false;
          if (img.bytesPerLine() == rowBytes) {
            whole = Unpack(packed, packedLen, reinterpret_cast<char*>(img.bits()), size) &&
                    Crc(reinterpret_cast<const char*>(img.constBits()), size) == t.rawCrc;
          } else {
            QByteArray raw(size, Qt::Uninitialized);
            whole = Unpack(packed, packedLen, raw.data(), size) &&
                    Crc(raw.constData(), size) == t.rawCrc;
            for (int row = 0; whole && row < t.ih; ++row)
              std::memcpy(img.scanLine(row), raw.constData() + row * rowBytes, size_t(rowBytes));
          }
          if (!whole) return refuse(QStringLiteral("livello %1: immagine danneggiata").arg(i));
          auto unpacked = std::make_shared<PackedPicture>();
          unpacked->fmt = t.fmt;
          unpacked->picture = std::move(img);
          unpacked->crc = t.rawCrc;
          unpacked->packed = QByteArray(packed, packedLen);
          unpacked->packedCrc = Crc(packed, packedLen);
          PicturesHeld().Add(unpacked, unpacked->picture);
          e = std::move(unpacked);
        }
        l.image = e->picture;
        held.push_back(std::move(e));
      }
      loaded.push_back(std::move(l));
    }
    layers_.swap(loaded);
    packed_.swap(held);
    current_ = (head.current >= -1 && head.current < int(layers_.size())) ? head.current : 0;
    dpiX_ = head.dpiX;
    dpiY_ = head.dpiY;
    ViewChanged();
    return true;
  } catch (const std::bad_alloc&) {
    return refuse(QStringLiteral("memoria insufficiente"));
  }
}

void ImageCanvas::LayersCopyFrom(const ImageCanvas& other) {
  if (&other == this) return;
  std::vector<Layer> copied;
  copied.reserve(other.layers_.size());
  for (const Layer& o : other.layers_) {
    Layer l;
    l.posX = o.posX;
    l.posY = o.posY;
    l.width = o.width;
    l.height = o.height;
    l.rotation = o.rotation;
    l.opacity = std::clamp(o.opacity, 0, 255);
    l.locked = o.locked;
    l.selected = o.selected;
    l.visible = o.visible;
    l.shadow = o.shadow;
    l.resampleFilter = o.resampleFilter;
    l.name = o.name;
    l.image = o.image;
    if (!l.image.isNull()) InFileFormat(l.image);
    copied.push_back(std::move(l));
  }
  layers_.swap(copied);
  current_ = (other.current_ >= -1 && other.current_ < int(layers_.size())) ? other.current_ : 0;
  dpiX_ = other.dpiX_;
  dpiY_ = other.dpiY_;
  ViewChanged();
}
bool ImageCanvas::SaveToFileIEV(const QString& path) {
  if (const QString why = ObjectsFileFault(); !why.isEmpty()) {
    Fail(QStringLiteral("file degli oggetti %1 non scritto: %2").arg(path, why));
    return false;
  }
  try {
    const QByteArray bytes = ObjectsFileBytes(objects_);
    QString error;
    if (!Commit(path, {QByteArrayView(bytes)}, error)) {
      Fail(error);
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    Fail(QStringLiteral("file degli oggetti %1 non scritto: memoria insufficiente").arg(path));
    return false;
  }
}

bool ImageCanvas::LoadFromFileIEV(const QString& path) {
  QByteArray bytes;
  QString error;
  if (!ReadObjectsFile(path, bytes, error)) {
    Fail(error);
    return false;
  }
  int lineNo = 0;
  auto refuse = [&](const QString& why) {
    // A fault of the whole file (its check) is at no line.
    Fail(lineNo == 0
             ? QStringLiteral("file degli oggetti %1: %2").arg(path, why)
             : QStringLiteral("file degli oggetti %1, riga %2: %3").arg(path).arg(lineNo).arg(why));
    return false;
  };
  std::vector<TextObject> loaded;
  try {
    if (!bytes.startsWith(kObjectsHead + '\n')) {
      lineNo = 1;
      return refuse(QStringLiteral("non è un file degli oggetti"));
    }
    const qsizetype crcAt = bytes.lastIndexOf("\ncrc ");
    if (crcAt < 0 || !bytes.endsWith('\n'))
      return refuse(QStringLiteral("file incompleto (manca il controllo)"));
    const QByteArray crcText = bytes.mid(crcAt + 5).trimmed();
    bool ok = false;
    const quint32 stored = crcText.toUInt(&ok, 16);
    if (!ok || crcText.size() != 8 || stored != Crc(bytes.constData(), crcAt + 1))
      return refuse(QStringLiteral("file danneggiato (controllo non superato)"));
    const QStringList lines = QString::fromUtf8(bytes.constData(), crcAt).split(u'\n');
    lineNo = 2;
    if (lines.size() < 2 || !lines[1].startsWith(QStringLiteral("oggetti ")))
      return refuse(QStringLiteral("manca il numero degli oggetti"));
    // The count is a whole number written by the project's number writer; read it back with
    // the matching reader and accept nothing but a whole number in range.
    const std::optional<double> countRead = q4::text::CDbl(lines[1].mid(8));
    if (!countRead || *countRead < 0 || *countRead > 100000 ||
        *countRead != std::floor(*countRead) || lines[1].mid(8) != IntText((long long)*countRead))
      return refuse(QStringLiteral("numero degli oggetti non valido"));
    const long long count = (long long)*countRead;
    if (const QString why = ObjectsCountFault(count, fileLimits_); !why.isEmpty())
      return refuse(why);
    TextObject* cur = nullptr;
    for (qsizetype i = 2; i < lines.size(); ++i) {
      lineNo = int(i) + 1;
      const QString& line = lines[i];
      if (line == u"oggetto") {
        if (cur) return refuse(QStringLiteral("oggetto non chiuso"));
        // More objects than declared are refused where the first of them starts.
        if (qint64(loaded.size()) >= count)
          return refuse(QStringLiteral("numero degli oggetti diverso da quello dichiarato"));
        loaded.emplace_back();
        cur = &loaded.back();
      } else if (line == u"fine oggetto") {
        if (!cur) return refuse(QStringLiteral("fine di un oggetto mai aperto"));
        cur = nullptr;
      } else {
        const qsizetype eq = line.indexOf(u'=');
        if (!cur || eq <= 0) return refuse(QStringLiteral("riga non riconosciuta"));
        const QString key = line.left(eq);
        QString value;
        if (!ValidKey(key) || !Unescape(line.mid(eq + 1), value))
          return refuse(QStringLiteral("proprietà non valida"));
        if (const QString why = PropertyFault(key, value, fileLimits_); !why.isEmpty())
          return refuse(why);
        cur->Set(key, value);
      }
    }
    if (cur) return refuse(QStringLiteral("oggetto non chiuso alla fine del file"));
    if (qint64(loaded.size()) != count)
      return refuse(QStringLiteral("numero degli oggetti diverso da quello dichiarato"));
  } catch (const std::bad_alloc&) {
    lineNo = 0;
    return refuse(QStringLiteral("memoria insufficiente"));
  }
  objects_.swap(loaded);
  ViewChanged();
  if (CanvasObjectsChanged) CanvasObjectsChanged();
  return true;
}

}  // namespace q4::imaging
