/*
 * Turns a photo's shooting time, or failing that its file time, into a text key and sorts photo
 * lists by comparing those keys as plain strings.
 */
#include "intake/DateFoto.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

#include "intake/AmmissioneFoto.h"
#include "intake/CopiaFoto.h"
#include "platform/imaging/ImageFiles.h"

namespace q4 {

namespace {

// Fixed widths with the largest unit first, so text order is time order.
constexpr const char* FormatoChiave = "yyyyMMddHHmmss";

}  // namespace

QString ChiaveData(const QString& percorso, const QString& exifData) {
  const QString t = exifData.trimmed();
  if (!t.isEmpty()) {
    // Only 19 characters are parsed: "2023:05:01 10:15:00.25" gives 20230501101500, while
    // "0000:00:00 00:00:00" is no valid date and falls through to the file's time.
    const QDateTime d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (d.isValid() && d.date().year() >= 1) return d.toString(QLatin1String(FormatoChiave));
  }
  const QFileInfo f(percorso);
  const QDateTime m = f.lastModified();
  if (!m.isValid()) return QString();
  return m.toLocalTime().toString(QLatin1String(FormatoChiave));
}

QString ChiaveDataFoto(const QString& percorso) {
  imaging::ImageParams params;
  QString errore;
  if (FileFotoAmmesso(percorso) && imaging::ProbeImageFile(percorso, params, errore))
    return ChiaveData(percorso, params.exifDateTimeOriginal);
  return ChiaveData(percorso, QString());
}

QStringList OrdinaPerData(const QStringList& foto,
                          const std::function<QString(const QString&)>& origine) {
  // The file each photo goes by is asked here, on the caller's thread (the caller's own
  // function); the headers are read on every core.
  std::vector<std::pair<QString, QString>> voci;
  voci.reserve(size_t(foto.size()));
  for (const QString& p : foto) voci.emplace_back(origine ? origine(p) : p, p);
  PerOgniFoto(int(voci.size()), [&](int i) {
    // The slot holds the file to read until its key overwrites it; each i touches its own slot
    // alone, so the workers need no lock.
    QString& chiave = voci[size_t(i)].first;
    chiave = ChiaveDataFoto(chiave);
  });
  std::stable_sort(voci.begin(), voci.end());
  QStringList out;
  for (auto& v : voci) out << v.second;
  return out;
}

}  // namespace q4
