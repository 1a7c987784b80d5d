#include "platform/imaging/ImageCanvasPictures.h"

#include "platform/imaging/FreeThreads.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <algorithm>
#include <list>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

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

// The picture kept for the file of that key and that box, or kept.end(); under keptMutex.
std::list<Kept>::iterator Find(const QString& key, int minW, int minH) {
  return std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
    return k.path == key && k.minW == minW && k.minH == minH;
  });
}

bool ReadBytes(const QString& path, QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  try {
    bytes = f.readAll();
  } catch (const std::bad_alloc&) {
    bytes.clear();
  }
  return !bytes.isEmpty();
}

// The most files KeepRecentPictures reads side by side.
constexpr size_t kReadTogether = 12;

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
  const auto it = Find(key, minW, minH);
  if (it == kept.end()) return false;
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
  if (const auto it = Find(key, minW, minH); it != kept.end()) {
    keptBytes -= it->cost;
    kept.erase(it);
  }
  kept.push_front({key, minW, minH, bytes.size(), HashOf(bytes), picture, cost});
  keptBytes += cost;
  while (keptBytes > kBudget && !kept.empty()) {
    keptBytes -= kept.back().cost;
    kept.pop_back();
  }
}

void KeepRecentPictures(const QStringList& paths) {
  std::vector<std::pair<QString, FileIdentity>> toRead;
  QStringList listed;
  for (const QString& path : paths) {
    if (path.isEmpty() || listed.contains(path)) continue;
    const FileIdentity id = IdentityOf(path);
    if (!id.exists) continue;
    bool held = false;
    {
      std::lock_guard lock(keptMutex);
      const auto it = Find(Key(path), 0, 0);
      held = it != kept.end() && it->size == id.size;
    }
    if (held) continue;
    // As many as the pictures kept hold room for beside what else a page keeps (a 700-pixel
    // preview takes up to 2 MB): those past them are read where they are loaded, rather than
    // read here and pushed out again by the last ones before they are taken.
    if (toRead.size() == kReadTogether) break;
    toRead.emplace_back(path, id);
    listed << path;
  }
  // A single file is read as fast where it is loaded.
  if (toRead.size() < 2) return;
  std::vector<LoadedImage> pictures(toRead.size());
  std::vector<char> read(toRead.size(), 0);
  RunOnFreeThreads(toRead.size(), [&](size_t i) {
    QString error;
    read[i] = ReadImageFileForSize(toRead[i].first, 0, 0, pictures[i], error);
  });
  // A file that does not read is left to its load, which tells why.
  for (size_t i = 0; i < toRead.size(); ++i)
    if (read[i]) KeepRecentPicture(toRead[i].first, 0, 0, toRead[i].second, pictures[i]);
}

void ForgetRecentPictures() {
  std::list<Kept> dropped;
  std::lock_guard lock(keptMutex);
  dropped.swap(kept);
  keptBytes = 0;
}

}  // namespace q4::imaging
