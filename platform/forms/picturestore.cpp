/*
 * Keeps pictures by name from two sources: files listed from a folder and pixmaps added in code.
 * Loading only records paths; a file is decoded when its picture is first asked for and then kept
 * in a cache. Where both sources have a name, the picture added in code wins.
 */
#include "platform/forms/picturestore.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace ui {

PictureStore::PictureStore(const QString& storeName) : storeName_(storeName) {}

QString PictureStore::FolderFor(const QString& programFolder, const QString& storeName) {
  return QDir(programFolder).filePath(QStringLiteral("pulsanti/") + storeName);
}

bool PictureStore::LoadFolder(const QString& folder, QString* error) {
  // Only what came from files is dropped, even if the load then fails; pictures added in code
  // stay. The cache must go too, or old pictures would be served under the new folder's names.
  files_.clear();
  cache_.clear();
  const QDir dir(folder);
  if (!dir.exists()) {
    if (error)
      *error = QStringLiteral("cartella delle immagini \"%1\" non trovata")
                   .arg(QDir::toNativeSeparators(folder));
    return false;
  }
  // Case-exact: only "<name>.png" in lower-case extension counts, so one name has one file.
  for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.png")}, QDir::Files))
    if (f.suffix() == QLatin1String("png")) files_.insert(f.completeBaseName(), f.filePath());
  if (files_.isEmpty()) {
    if (error)
      *error = QStringLiteral("nessuna immagine nella cartella \"%1\"")
                   .arg(QDir::toNativeSeparators(folder));
    return false;
  }
  return true;
}

bool PictureStore::Load(const QString& programFolder, QString* error) {
  return LoadFolder(FolderFor(programFolder, storeName_), error);
}

void PictureStore::Add(const QString& name, const QPixmap& picture) {
  made_.insert(name, picture);
  // The added picture now hides any file of that name, so its decoded copy is no longer needed.
  cache_.remove(name);
}

// Looks in the added pictures, then the cache, then the files. The error text is written only on
// failure, so callers should judge by the null pixmap.
QPixmap PictureStore::Picture(const QString& name, QString* error) const {
  if (auto m = made_.constFind(name); m != made_.constEnd()) return *m;
  if (auto c = cache_.constFind(name); c != cache_.constEnd()) return *c;
  const auto f = files_.constFind(name);
  if (f == files_.constEnd()) {
    if (error) *error = QStringLiteral("immagine \"%1\" non presente in %2").arg(name, storeName_);
    return {};
  }
  QImageReader reader(*f);
  const QImage img = reader.read();
  if (img.isNull()) {
    if (error)
      *error = QStringLiteral("immagine \"%1\" di %2 illeggibile (%3): %4")
                   .arg(name, storeName_, QDir::toNativeSeparators(*f), reader.errorString());
    // A failure isn't cached, so the next call tries the file again.
    return {};
  }
  QPixmap p = QPixmap::fromImage(img);
  cache_.insert(name, p);
  return p;
}

// True for a listed file even if it later proves unreadable.
bool PictureStore::Contains(const QString& name) const {
  return made_.contains(name) || files_.contains(name);
}

QStringList PictureStore::Names() const {
  QStringList n = files_.keys();
  for (auto it = made_.constBegin(); it != made_.constEnd(); ++it)
    if (!files_.contains(it.key())) n << it.key();
  // Hash keys come in no fixed order; a name held by both sources is listed once.
  std::sort(n.begin(), n.end());
  return n;
}

}  // namespace ui
