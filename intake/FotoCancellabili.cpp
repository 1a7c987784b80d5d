#include "intake/FotoCancellabili.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace q4 {

namespace {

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
  const qsizetype u1 = nome.lastIndexOf(u'_');
  if (u1 < 0) return QString();
  const QString prima = nome.left(u1);
  const qsizetype u2 = prima.lastIndexOf(u'_');
  if (u2 < 0) return QString();
  return prima.left(u2);
}

QStringList FotoCancellabili(const QString& lavoro, const std::vector<DatiPagina>& pagine) {
  QStringList out;
  const QDir origine(QDir(lavoro).filePath(QStringLiteral("FotoOrigine")));
  if (lavoro.isEmpty() || !origine.exists()) return out;

  QSet<QString> basi;
  BasiInUso(lavoro, false, true, basi);
  BasiInUso(QDir(lavoro).filePath(QStringLiteral("Storia")), true, false, basi);
  BasiInUso(QDir(lavoro).filePath(QStringLiteral("StoriaCopertina")), true, false, basi);

  // Slots name their photo as "\" and the file name.
  QSet<QString> nominate;
  for (size_t r = 1; r < pagine.size(); ++r)
    for (const DatiFoto& f : pagine[r].Foto) {
      QString n = f.NomeFotoOrigine;
      while (n.startsWith(u'\\') || n.startsWith(u'/')) n.remove(0, 1);
      if (!n.isEmpty()) nominate.insert(n.toCaseFolded());
    }

  const QFileInfoList file =
      origine.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : file) {
    const QString nome = f.fileName();
    if (nominate.contains(nome.toCaseFolded())) continue;
    const QString base = nome.size() > 4 ? nome.left(nome.size() - 4) : QString();
    if (basi.contains(base)) continue;
    out << QDir::toNativeSeparators(f.absoluteFilePath());
  }
  return out;
}

QStringList CancellaFotoProgetto(const QStringList& foto) {
  QStringList rimaste;
  for (const QString& p : foto) {
    if (!QFileInfo::exists(p) && !QFileInfo(p).isSymLink()) continue;
    if (!QFile::remove(p)) rimaste << p;
  }
  return rimaste;
}

}  // namespace q4
