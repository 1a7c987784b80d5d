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
//     qint32 picture width, height; quint32 n + n bytes: the rows, packed, zlib-compressed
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

#include <zlib.h>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>

#include "platform/fs/FileAtomico.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/NumberText.h"
#include "platform/text/Numeri.h"

namespace q4::imaging {

namespace {

const char kLayersMagic[8] = {'Q', '4', 'L', 'Y', 'R', '\r', '\n', '\x1A'};
constexpr quint32 kLayersVersion = 1;
constexpr quint32 kMaxLayers = 1000;
constexpr quint32 kMaxName = 1 << 20;
const QByteArray kObjectsHead = "Q4OGGETTI 1";

// The CRC-32 of `n` more bytes after those that gave `c`.
quint32 CrcOn(quint32 c0, const char* data, qsizetype n) {
  uLong c = c0;
  while (n > 0) {
    const uInt chunk = uInt(std::min<qsizetype>(n, 1 << 30));
    c = crc32(c, reinterpret_cast<const Bytef*>(data), chunk);
    data += chunk;
    n -= chunk;
  }
  return quint32(c);
}

quint32 Crc(const char* data, qsizetype n) { return CrcOn(quint32(crc32(0L, Z_NULL, 0)), data, n); }

int BytesPerPixel(int fmt) { return fmt == 3 ? 1 : 4; }

// The layer pictures packed or unpacked lately, rows and packed rows side by side, with the
// CRC of the packed rows (the file's own CRC is put together from those). A page is written
// several times over while it is built and shown (its own files, the history step, the
// thumbnail drawn from those files), mostly with the same pictures, and deflating them was most
// of that work. A hit is found by comparing the bytes whole, so it gives exactly what zlib
// gives; page-sized pictures of a print are not kept.
struct Packing {
  quint32 crc = 0;        // of the rows
  QByteArray packed;      // the rows deflated
  quint32 packedCrc = 0;  // of `packed`
};

class PictureCache {
 public:
  // The packing of a picture written lately, by the picture's cache key: a QImage keeps its key
  // until its pixels are touched, so the rows need not be gathered, summed and compared again.
  bool PackedByKey(quint8 fmt, qint32 w, qint32 h, qint64 key, Packing& out) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->HasKey(key) && it->fmt == fmt && it->w == w && it->h == h) {
        out = it->packing;
        entries_.splice(entries_.begin(), entries_, it);
        return true;
      }
    return false;
  }
  // The same for rows of CRC out.crc given whole.
  bool Packed(quint8 fmt, qint32 w, qint32 h, const QByteArray& raw, qint64 key, Packing& out) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->Same(fmt, w, h, out.crc) && it->raw == raw) {
        out = it->packing;
        it->NoteKey(key);
        entries_.splice(entries_.begin(), entries_, it);
        return true;
      }
    return false;
  }
  // The rows of packed rows read lately; `key` is the cache key of the picture they go into, so
  // that saving that picture unchanged finds them by key.
  bool Raw(quint8 fmt, qint32 w, qint32 h, quint32 crc, const char* packed, qsizetype n, qint64 key,
           QByteArray& raw) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->Same(fmt, w, h, crc) && it->packing.packed.size() == n &&
          std::memcmp(it->packing.packed.constData(), packed, size_t(n)) == 0) {
        raw = it->raw;
        it->NoteKey(key);
        entries_.splice(entries_.begin(), entries_, it);
        return true;
      }
    return false;
  }
  void Add(quint8 fmt, qint32 w, qint32 h, const QByteArray& raw, const Packing& packing,
           qint64 key = 0) {
    const qsizetype cost = raw.size() + packing.packed.size();
    if (cost > kLargest) return;
    std::lock_guard lock(mutex_);
    entries_.push_front({fmt, w, h, raw, packing});
    entries_.front().NoteKey(key);
    bytes_ += cost;
    while (bytes_ > kBudget && !entries_.empty()) {
      bytes_ -= entries_.back().raw.size() + entries_.back().packing.packed.size();
      entries_.pop_back();
    }
  }

 private:
  struct Entry {
    quint8 fmt;
    qint32 w, h;
    QByteArray raw;
    Packing packing;
    // The cache keys of the pictures lately written from these rows or read into them.
    std::array<qint64, 4> keys{};
    size_t nextKey = 0;
    bool Same(quint8 f, qint32 ww, qint32 hh, quint32 c) const {
      return fmt == f && w == ww && h == hh && packing.crc == c;
    }
    bool HasKey(qint64 k) const {
      return k != 0 && std::find(keys.begin(), keys.end(), k) != keys.end();
    }
    void NoteKey(qint64 k) {
      if (k == 0 || HasKey(k)) return;
      keys[nextKey] = k;
      nextKey = (nextKey + 1) % keys.size();
    }
  };
  static constexpr qsizetype kBudget = qsizetype(16) << 20;
  static constexpr qsizetype kLargest = qsizetype(4) << 20;
  std::mutex mutex_;
  std::list<Entry> entries_;
  qsizetype bytes_ = 0;
};

PictureCache& Pictures() {
  static PictureCache cache;
  return cache;
}

bool ReadAll(const QString& path, QByteArray& bytes, QString& error, const char* what) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error =
        QStringLiteral("%1 %2: file inesistente o non leggibile").arg(QLatin1String(what), path);
    return false;
  }
  bytes = f.readAll();
  return true;
}

// True when the regular file at path holds exactly these bytes.
bool HoldsAlready(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  if (!info.isFile() || info.isSymLink() || info.size() != bytes.size()) return false;
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
}

bool Commit(const QString& path, const QByteArray& bytes, QString& error) {
  // A page saved again unchanged: the file already holds these bytes, and is left as it is,
  // spared a write and a sync to the disk.
  if (HoldsAlready(path, bytes)) return true;
  fs::FileInSostituzione out(path);
  if (!out.Apri() || out.Scrivi(bytes.constData(), bytes.size()) != bytes.size() ||
      !out.Conferma()) {
    error = QStringLiteral("impossibile scrivere il file: %1").arg(path);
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

// One layer picture to be written: its format code, the picture in the format the file keeps,
// and its packing once known.
struct PictureToWrite {
  quint8 fmt = 0;
  QImage img;
  qint64 key = 0;
  Packing packing;
  bool failed = false;
};

// A picture brought to a format the layers file keeps (grey, opaque or premultiplied colour,
// anything else converted to the last), and that format's code in the file.
quint8 InFileFormat(QImage& img) {
  if (img.format() == QImage::Format_Grayscale8) return 3;
  if (img.format() == QImage::Format_RGB32) return 1;
  if (img.format() != QImage::Format_ARGB32_Premultiplied)
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return 2;
}

// The rows gathered, summed and deflated, unless a picture of the very same rows was packed
// lately.
void Pack(PictureToWrite& p) {
  const int rowBytes = p.img.width() * BytesPerPixel(p.fmt);
  QByteArray raw(qsizetype(rowBytes) * p.img.height(), Qt::Uninitialized);
  for (int y = 0; y < p.img.height(); ++y)
    std::memcpy(raw.data() + qsizetype(y) * rowBytes, p.img.constScanLine(y), size_t(rowBytes));
  p.packing.crc = Crc(raw.constData(), raw.size());
  if (Pictures().Packed(p.fmt, p.img.width(), p.img.height(), raw, p.key, p.packing)) return;
  uLongf packedLen = compressBound(uLong(raw.size()));
  QByteArray packed(qsizetype(packedLen), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLen,
                reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 1) != Z_OK) {
    p.failed = true;
    return;
  }
  packed.truncate(qsizetype(packedLen));
  p.packing.packed = std::move(packed);
  p.packing.packedCrc = Crc(p.packing.packed.constData(), p.packing.packed.size());
  Pictures().Add(p.fmt, p.img.width(), p.img.height(), raw, p.packing, p.key);
}

// The pictures packed side by side: the calling thread and the helpers of Qt's shared pool
// take them one by one, so a pool kept to one thread packs them in turn, and the calling
// thread never waits for a helper that has not begun.
void PackAll(std::vector<PictureToWrite*>& todo) {
  if (todo.size() < 2) {
    for (PictureToWrite* p : todo) Pack(*p);
    return;
  }
  struct Shared {
    std::vector<PictureToWrite*> todo;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable done;
    size_t finished = 0;
    void Work() {
      for (size_t i; (i = next.fetch_add(1)) < todo.size();) {
        Pack(*todo[i]);
        std::lock_guard lock(mutex);
        if (++finished == todo.size()) done.notify_all();
      }
    }
  };
  auto shared = std::make_shared<Shared>();
  shared->todo = todo;
  QThreadPool* pool = QThreadPool::globalInstance();
  const size_t helpers = std::min(todo.size() - 1, size_t(std::max(0, pool->maxThreadCount() - 1)));
  for (size_t h = 0; h < helpers; ++h)
    if (!pool->tryStart([shared] { shared->Work(); })) break;
  shared->Work();
  std::unique_lock lock(shared->mutex);
  shared->done.wait(lock, [&] { return shared->finished == shared->todo.size(); });
}

}  // namespace

bool ImageCanvas::LayersSaveToFile(const QString& path, int) {
  // First every picture's packing, the lately packed found again, the others packed side by
  // side.
  std::vector<PictureToWrite> pictures(layers_.size());
  std::vector<PictureToWrite*> todo;
  for (size_t i = 0; i < layers_.size(); ++i) {
    PictureToWrite& p = pictures[i];
    const Layer& l = layers_[i];
    if (l.image.isNull()) continue;
    p.img = l.image;
    p.fmt = InFileFormat(p.img);
    p.key = l.image.cacheKey();
    if (!Pictures().PackedByKey(p.fmt, p.img.width(), p.img.height(), p.key, p.packing))
      todo.push_back(&p);
  }
  PackAll(todo);
  for (const PictureToWrite* p : todo)
    if (p->failed) {
      Fail(QStringLiteral("compressione non riuscita: %1").arg(path));
      return false;
    }

  // Then the file, its CRC put together from the bytes written here and the packed rows' own.
  QByteArray bytes;
  quint32 crc = Crc(nullptr, 0);
  qsizetype summed = 0;  // bytes[0, summed) are in crc
  {
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData(kLayersMagic, 8);
    s << kLayersVersion << quint32(layers_.size()) << qint32(current_) << qint32(dpiX_)
      << qint32(dpiY_);
    for (size_t i = 0; i < layers_.size(); ++i) {
      const Layer& l = layers_[i];
      const PictureToWrite& p = pictures[i];
      s << qint32(l.posX) << qint32(l.posY) << qint32(l.width) << qint32(l.height) << l.rotation
        << qint32(l.opacity);
      s << quint8((l.locked ? 1 : 0) | (l.selected ? 2 : 0) | (l.visible ? 4 : 0) |
                  (l.shadow ? 8 : 0));
      s << qint32(l.resampleFilter);
      const QByteArray name = l.name.toUtf8();
      s << quint32(name.size());
      s.writeRawData(name.constData(), int(name.size()));
      s << p.fmt;
      if (p.fmt == 0) {
        s << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        continue;
      }
      s << qint32(p.img.width()) << qint32(p.img.height()) << quint32(p.packing.packed.size());
      crc = CrcOn(crc, bytes.constData() + summed, bytes.size() - summed);
      s.writeRawData(p.packing.packed.constData(), int(p.packing.packed.size()));
      crc = quint32(crc32_combine(crc, p.packing.packedCrc, z_off_t(p.packing.packed.size())));
      summed = bytes.size();
      s << p.packing.crc;
    }
  }
  crc = CrcOn(crc, bytes.constData() + summed, bytes.size() - summed);
  {
    QDataStream s(&bytes, QIODevice::Append);
    s << crc;
  }
  QString error;
  if (!Commit(path, bytes, error)) {
    Fail(error);
    return false;
  }
  return true;
}

bool ImageCanvas::LayersLoadFromFile(const QString& path) {
  QByteArray bytes;
  QString error;
  auto refuse = [&](const QString& why) {
    Fail(QStringLiteral("file dei livelli %1: %2").arg(path, why));
    return false;
  };
  if (!ReadAll(path, bytes, error, "file dei livelli")) {
    Fail(error);
    return false;
  }
  if (bytes.size() < 8 + 4 || std::memcmp(bytes.constData(), kLayersMagic, 8) != 0)
    return refuse(QStringLiteral("non è un file dei livelli"));
  quint32 stored = 0;
  {
    QDataStream t(bytes.mid(bytes.size() - 4));
    t >> stored;
  }
  if (stored != Crc(bytes.constData(), bytes.size() - 4))
    return refuse(QStringLiteral("file danneggiato o incompleto (controllo non superato)"));
  QDataStream s(bytes);
  s.setVersion(QDataStream::Qt_6_0);
  s.skipRawData(8);
  quint32 version = 0, count = 0;
  qint32 current = 0, dx = 0, dy = 0;
  s >> version >> count >> current >> dx >> dy;
  if (version != kLayersVersion)
    return refuse(QStringLiteral("versione %1 non gestita").arg(version));
  if (count == 0 || count > kMaxLayers)
    return refuse(QStringLiteral("numero di livelli non valido"));
  // First the heads of every layer, the pictures skipped: a file whose boxes or pictures a
  // canvas cannot hold is refused before anything is unpacked.
  struct Testa {
    Layer l;
    quint8 fmt = 0;
    qint32 iw = 0, ih = 0;
    qsizetype dati = 0;
    quint32 packedLen = 0, rawCrc = 0;
  };
  std::vector<Testa> teste;
  teste.reserve(count);
  qint64 pixel = 0;
  QRectF ingombro;
  for (quint32 i = 0; i < count; ++i) {
    Testa t;
    Layer& l = t.l;
    qint32 x, y, w, h, op, filter;
    quint8 flags;
    quint32 nameLen;
    s >> x >> y >> w >> h >> l.rotation >> op >> flags >> filter >> nameLen;
    if (s.status() != QDataStream::Ok)
      return refuse(QStringLiteral("livello %1 incompleto").arg(i));
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide || !std::isfinite(l.rotation) ||
        x < -kMaxSide || x > kMaxSide || y < -kMaxSide || y > kMaxSide)
      return refuse(QStringLiteral("livello %1: riquadro non valido").arg(i));
    if (nameLen > kMaxName) return refuse(QStringLiteral("livello %1: nome troppo lungo").arg(i));
    QByteArray name(qsizetype(nameLen), Qt::Uninitialized);
    if (s.readRawData(name.data(), int(nameLen)) != int(nameLen))
      return refuse(QStringLiteral("livello %1: nome incompleto").arg(i));
    s >> t.fmt >> t.iw >> t.ih >> t.packedLen;
    if (s.status() != QDataStream::Ok || t.fmt > 3)
      return refuse(QStringLiteral("livello %1: immagine non valida").arg(i));
    l.posX = x;
    l.posY = y;
    l.width = w;
    l.height = h;
    l.opacity = std::clamp(int(op), 0, 255);
    l.locked = flags & 1;
    l.selected = flags & 2;
    l.visible = flags & 4;
    l.shadow = flags & 8;
    l.resampleFilter = filter;
    l.name = QString::fromUtf8(name);
    if (t.fmt != 0) {
      if (t.iw <= 0 || t.ih <= 0 || t.iw > kMaxSide || t.ih > kMaxSide ||
          qint64(t.iw) * t.ih > kMaxPixels)
        return refuse(QStringLiteral("livello %1: dimensioni dell'immagine non valide").arg(i));
      pixel += qint64(t.iw) * t.ih;
      if (pixel > kMaxPixels)
        return refuse(
            QStringLiteral("livello %1: le immagini dei livelli sono troppo grandi").arg(i));
      t.dati = qsizetype(s.device()->pos());
      if (t.packedLen > quint32(bytes.size()) ||
          s.skipRawData(int(t.packedLen)) != int(t.packedLen))
        return refuse(QStringLiteral("livello %1: dati dell'immagine incompleti").arg(i));
    }
    s >> t.rawCrc;
    if (s.status() != QDataStream::Ok)
      return refuse(QStringLiteral("livello %1 incompleto").arg(i));
    // Every box, turned as drawn, inside one picture a canvas can hold: the merge of the layers
    // and the page's thumbnail work on that picture.
    if (w > 0 && h > 0) {
      ingombro |= LayerOutline(l).boundingRect();
      if (ingombro.width() > kMaxSide || ingombro.height() > kMaxSide ||
          ingombro.width() * ingombro.height() > double(kMaxPixels))
        return refuse(QStringLiteral("livello %1: posizione fuori dalla pagina").arg(i));
    }
    teste.push_back(std::move(t));
  }
  if (s.device()->pos() != bytes.size() - 4)
    return refuse(QStringLiteral("dati in eccesso alla fine"));

  std::vector<Layer> loaded;
  loaded.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    Testa& t = teste[i];
    Layer& l = t.l;
    if (t.fmt != 0) {
      const QImage::Format qf = t.fmt == 1   ? QImage::Format_RGB32
                                : t.fmt == 2 ? QImage::Format_ARGB32_Premultiplied
                                             : QImage::Format_Grayscale8;
      QImage img(t.iw, t.ih, qf);
      if (img.isNull())
        return refuse(QStringLiteral("memoria insufficiente per il livello %1").arg(i));
      // The picture's key is final once it is open for writing: nothing else writes into it.
      uchar* const rows = img.bits();
      const qint64 key = img.cacheKey();
      const int rowBytes = t.iw * BytesPerPixel(t.fmt);
      const char* packed = bytes.constData() + t.dati;
      QByteArray raw;
      if (!Pictures().Raw(t.fmt, t.iw, t.ih, t.rawCrc, packed, qsizetype(t.packedLen), key, raw)) {
        raw = QByteArray(qsizetype(rowBytes) * t.ih, Qt::Uninitialized);
        uLongf rawLen = uLongf(raw.size());
        if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLen,
                       reinterpret_cast<const Bytef*>(packed), uLong(t.packedLen)) != Z_OK ||
            rawLen != uLongf(raw.size()) || Crc(raw.constData(), raw.size()) != t.rawCrc)
          return refuse(QStringLiteral("livello %1: immagine danneggiata").arg(i));
        Packing packing;
        packing.crc = t.rawCrc;
        packing.packed = QByteArray(packed, qsizetype(t.packedLen));
        packing.packedCrc = Crc(packed, qsizetype(t.packedLen));
        Pictures().Add(t.fmt, t.iw, t.ih, raw, packing, key);
      }
      for (int row = 0; row < t.ih; ++row)
        std::memcpy(rows + qsizetype(row) * img.bytesPerLine(),
                    raw.constData() + qsizetype(row) * rowBytes, size_t(rowBytes));
      l.image = std::move(img);
    }
    loaded.push_back(std::move(l));
  }
  layers_.swap(loaded);
  current_ = (current >= -1 && current < int(layers_.size())) ? current : 0;
  dpiX_ = dx;
  dpiY_ = dy;
  ViewChanged();
  return true;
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

QByteArray LayersFileAsDrawn(QByteArray bytes) {
  // Walked by hand, the pictures skipped: the head of each layer is what is set here.
  const auto u32 = [&](qsizetype at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
  };
  constexpr qsizetype kHead = 8 + 4 + 4 + 4 + 4 + 4;
  constexpr qsizetype kBoxTurnOpacity = 4 * 4 + 8 + 4;
  const qsizetype n = bytes.size();
  if (n < kHead + 4 || std::memcmp(bytes.constData(), kLayersMagic, 8) != 0 ||
      u32(8) != kLayersVersion)
    return bytes;
  const quint32 count = u32(12);
  if (count == 0 || count > kMaxLayers) return bytes;
  std::vector<qsizetype> flags;
  flags.reserve(count);
  qsizetype at = kHead;
  for (quint32 i = 0; i < count; ++i) {
    if (n - at < kBoxTurnOpacity + 1 + 4 + 4) return bytes;
    flags.push_back(at + kBoxTurnOpacity);
    at += kBoxTurnOpacity + 1 + 4;
    const quint32 name = u32(at);
    if (name > kMaxName || n - at - 4 < qsizetype(name) + 1 + 4 + 4 + 4) return bytes;
    at += 4 + qsizetype(name) + 1 + 4 + 4;
    const quint32 packed = u32(at);
    if (n - at - 4 < qsizetype(packed) + 4) return bytes;
    at += 4 + qsizetype(packed) + 4;
  }
  if (at != n - 4) return bytes;
  char* b = bytes.data();
  std::memset(b + 16, 0, 4);
  for (const qsizetype f : flags) b[f] = char(quint8(b[f]) & ~quint8(1 | 2));
  std::memset(b + n - 4, 0, 4);
  return bytes;
}

bool ImageCanvas::SaveToFileIEV(const QString& path) {
  QString text = QString::fromLatin1(kObjectsHead) + u'\n';
  text += QStringLiteral("oggetti ") + IntText(qint64(objects_.size())) + u'\n';
  for (const TextObject& o : objects_) {
    text += QStringLiteral("oggetto\n");
    for (const auto& [k, v] : o.props) text += k + u'=' + Escape(v) + u'\n';
    text += QStringLiteral("fine oggetto\n");
  }
  QByteArray bytes = text.toUtf8();
  bytes += "crc " +
           QByteArray::number(Crc(bytes.constData(), bytes.size()), 16).rightJustified(8, '0') +
           "\n";
  QString error;
  if (!Commit(path, bytes, error)) {
    Fail(error);
    return false;
  }
  return true;
}

bool ImageCanvas::LoadFromFileIEV(const QString& path) {
  QByteArray bytes;
  QString error;
  if (!ReadAll(path, bytes, error, "file degli oggetti")) {
    Fail(error);
    return false;
  }
  int lineNo = 0;
  auto refuse = [&](const QString& why) {
    Fail(QStringLiteral("file degli oggetti %1, riga %2: %3").arg(path).arg(lineNo).arg(why));
    return false;
  };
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
  std::vector<TextObject> loaded;
  lineNo = 2;
  if (lines.size() < 2 || !lines[1].startsWith(QStringLiteral("oggetti ")))
    return refuse(QStringLiteral("manca il numero degli oggetti"));
  // The count is a whole number written by the project's number writer; read it back with
  // the matching reader and accept nothing but a whole number in range.
  const std::optional<double> countRead = q4::text::CDbl(lines[1].mid(8));
  if (!countRead || *countRead < 0 || *countRead > 100000 || *countRead != std::floor(*countRead) ||
      lines[1].mid(8) != IntText((long long)*countRead))
    return refuse(QStringLiteral("numero degli oggetti non valido"));
  const long long count = (long long)*countRead;
  TextObject* cur = nullptr;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    lineNo = int(i) + 1;
    const QString& line = lines[i];
    if (line == u"oggetto") {
      if (cur) return refuse(QStringLiteral("oggetto non chiuso"));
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
      cur->Set(key, value);
    }
  }
  if (cur) return refuse(QStringLiteral("oggetto non chiuso alla fine del file"));
  if (qint64(loaded.size()) != count)
    return refuse(QStringLiteral("numero degli oggetti diverso da quello dichiarato"));
  objects_.swap(loaded);
  ViewChanged();
  if (CanvasObjectsChanged) CanvasObjectsChanged();
  return true;
}

}  // namespace q4::imaging
