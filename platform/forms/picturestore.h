#pragma once
// A store of named pictures: the button pictures of every state that the windows copy into
// their picture buttons. Names are case-exact ("PictAnnulla_Giallo" and "PictOK_giallo" are
// both names as they stand). A store is filled from a folder of PNG files named
// "<name>.png"; the installation keeps them in "<program folder>/pulsanti/<store name>/".

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace ui {

class PictureStore {
 public:
  explicit PictureStore(const QString& storeName = {});

  QString StoreName() const { return storeName_; }
  static QString FolderFor(const QString& programFolder, const QString& storeName);

  // Lists every "<name>.png" of the folder (pictures are read on first use). A missing or
  // empty folder is an error: false with an Italian error text, and the store stays empty.
  bool LoadFolder(const QString& folder, QString* error = nullptr);
  // LoadFolder(FolderFor(programFolder, StoreName())).
  bool Load(const QString& programFolder, QString* error = nullptr);
  // Adds or replaces a picture made in code.
  void Add(const QString& name, const QPixmap& picture);

  // The picture of that name. A name the store does not hold, or a file that cannot be read,
  // gives a null pixmap and an Italian error text naming picture and store: never a crash.
  QPixmap Picture(const QString& name, QString* error = nullptr) const;
  bool Contains(const QString& name) const;
  QStringList Names() const;  // sorted
  int Count() const { return static_cast<int>(Names().size()); }

 private:
  QString storeName_;
  QHash<QString, QString> files_;  // name -> file path
  QHash<QString, QPixmap> made_;   // pictures added in code
  mutable QHash<QString, QPixmap> cache_;
};

}  // namespace ui
