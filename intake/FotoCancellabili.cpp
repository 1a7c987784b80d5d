/*
 * Finds the source photos a project no longer needs and deletes those it is handed. The search
 * gathers the photo bases named by preview files into one set, then keeps each source file that is
 * neither placed nor in that set. Deletion is a separate call, which records the names and marks
 * the album changed.
 */
#include "intake/FotoCancellabili.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "album/DatiAlbum.h"
#include "editing/navigators/StrisciaFoto.h"
#include "foundation/NomeEstensione.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// Adds to basi without clearing it, so several folders can build one set; a folder that does not
// exist adds nothing.
void BasiInUso(const QString& cartella, bool ricorsiva, bool escludi, QSet<QString>& basi) {
  if (!QFileInfo(cartella).isDir()) return;
  QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System,
                  ricorsiva ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) {
    it.next();
    const QString nome = it.fileName();
    if (escludi) {
      const QString l = nome.toLower();
      if (l.endsWith(u"txt") || l.endsWith(u"iev") || l.endsWith(u"lyr") || l.startsWith(u"nav_"))
        continue;
    }
    const QString base = BaseFotoAnteprima(nome);
    if (!base.isEmpty()) basi.insert(base);
  }
}

}  // namespace

QString BaseFotoAnteprima(const QString& nome) {
  // With a single "_", as in "a_b.jpg", prima is "a", the second search fails and the result is
  // empty.
  const qsizetype u1 = nome.lastIndexOf(u'_');
  if (u1 < 0) return QString();
  const QString prima = nome.left(u1);
  const qsizetype u2 = prima.lastIndexOf(u'_');
  if (u2 < 0) return QString();
  return prima.left(u2);
}

QStringList FotoCancellabili(const QString& lavoro) {
  QStringList out;
  const QDir origine(QDir(lavoro).filePath(QStringLiteral("FotoOrigine")));
  // An empty path would make QDir look in the current directory, so it is refused before anything
  // is listed.
  if (lavoro.isEmpty() || !origine.exists()) return out;

  QSet<QString> basi;
  // Not recursive: otherwise the scan would enter FotoOrigine and take source photos for previews.
  BasiInUso(lavoro, false, true, basi);
  BasiInUso(QDir(lavoro).filePath(QStringLiteral("Storia")), true, false, basi);
  BasiInUso(QDir(lavoro).filePath(QStringLiteral("StoriaCopertina")), true, false, basi);

  const QFileInfoList file =
      origine.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : file) {
    const QString nome = f.fileName();
    if (FotoCollocata(nome) || basi.contains(BaseNomeFile(nome))) continue;
    out << QDir::toNativeSeparators(f.absoluteFilePath());
  }
  return out;
}

QStringList CancellaFotoProgetto(const QStringList& foto) {
  QStringList rimaste;
  QStringList& cancellate = progetto().FotoOrigineCancellate;
  for (const QString& p : foto) {
    // exists() follows links and is false for a broken one, so isSymLink() lets that be removed
    // too.
    if ((QFileInfo::exists(p) || QFileInfo(p).isSymLink()) && !QFile::remove(p)) {
      rimaste << p;
      continue;
    }
    const QString nome = QFileInfo(p).fileName();
    if (!cancellate.contains(nome, Qt::CaseInsensitive)) cancellate << nome;
    // The saved album still holds the photo until a save: the close must ask, or it comes back.
    album().AlbumModificato = Vero;
  }
  return rimaste;
}

}  // namespace q4
