#include "platform/imaging/ImageCanvasPictures.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <list>
#include <mutex>

namespace q4::imaging {

namespace {

struct Kept {
  QString path;
  int minW = 0, minH = 0;
  qint64 size = 0;
  size_t hash = 0;
  LoadedImage picture;
  qint64 cost = 0;
};

std::mutex keptMutex;
std::list<Kept> kept;  // most recently used first
qint64 keptBytes = 0;

QString Key(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool ReadBytes(const QString& path, QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  bytes = f.readAll();
  return !bytes.isEmpty();
}

size_t HashOf(const QByteArray& bytes) { return qHash(bytes, size_t(0x5175726e656c6f34)); }

}  // namespace

FileIdentity IdentityOf(const QString& path) {
  FileIdentity id;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return id;
  id.exists = true;
  id.device = qint64(st.st_dev);
  id.inode = qint64(st.st_ino);
  id.size = qint64(st.st_size);
  id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  id.changedNs = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return id;
}

bool TakeRecentPicture(const QString& path, int minW, int minH, LoadedImage& out) {
  {
    std::lock_guard lock(keptMutex);
    if (kept.empty()) return false;
  }
  const QString key = Key(path);
  // Only a regular file is read here: anything else is left to the reader's own refusal.
  const FileIdentity id = IdentityOf(path);
  std::lock_guard lock(keptMutex);
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->path != key || it->minW != minW || it->minH != minH) continue;
    QByteArray bytes;
    if (!id.exists || id.size != it->size || !ReadBytes(path, bytes) || bytes.size() != it->size ||
        HashOf(bytes) != it->hash) {
      keptBytes -= it->cost;
      kept.erase(it);
      return false;
    }
    kept.splice(kept.begin(), kept, it);
    out = kept.front().picture;
    return true;
  }
  return false;
}

void KeepRecentPicture(const QString& path, int minW, int minH, const FileIdentity& before,
                       const LoadedImage& picture) {
  const QImage& im = picture.image;
  if (!before.exists || im.isNull()) return;
  // A picture decoded smaller than the file is a source photo read for a preview: used once.
  if (im.width() != picture.params.width || im.height() != picture.params.height) return;
  if (qint64(im.width()) * im.height() > kLargestKept) return;
  // A JPEG decoded whole carries the file's bytes; any other file is read again for its hash.
  QByteArray bytes = picture.jpegBytes;
  if (bytes.isEmpty() && !ReadBytes(path, bytes)) return;
  if (!(IdentityOf(path) == before) || bytes.size() != before.size) return;
  const qint64 cost = im.sizeInBytes() + picture.jpegBytes.size();
  const QString key = Key(path);
  std::lock_guard lock(keptMutex);
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (it->path == key && it->minW == minW && it->minH == minH) {
      keptBytes -= it->cost;
      kept.erase(it);
      break;
    }
  kept.push_front({key, minW, minH, bytes.size(), HashOf(bytes), picture, cost});
  keptBytes += cost;
  while (keptBytes > kBudget && !kept.empty()) {
    keptBytes -= kept.back().cost;
    kept.pop_back();
  }
}

void ForgetRecentPictures() {
  std::list<Kept> dropped;
  std::lock_guard lock(keptMutex);
  dropped.swap(kept);
  keptBytes = 0;
}

}  // namespace q4::imaging
