#pragma once
// The date key that puts photos in shooting order: yyyyMMddHHmmss from a valid EXIF
// DateTimeOriginal, else from the file's last change in local time. Both read from the header
// or the file system only, never by decoding the picture.
#include <QString>
#include <QStringList>
#include <functional>

namespace q4 {

// The key of a photo whose EXIF DateTimeOriginal text is `exifData` (as stored,
// "yyyy:MM:dd HH:mm:ss"); a text that is not a valid date and time falls back to the file's
// last change. Empty only when neither is known.
QString ChiaveData(const QString& percorso, const QString& exifData);
// The same, reading the photo's header for the EXIF text. A header that cannot be read gives
// the file's date.
QString ChiaveDataFoto(const QString& percorso);

// The photos in time order: ascending keys, equal keys by path. Stable for equal pairs.
// `origine` names the file whose date a photo goes by (a turned copy goes by the photo it was
// made from); none: its own.
QStringList OrdinaPerData(const QStringList& foto,
                          const std::function<QString(const QString&)>& origine = {});

}  // namespace q4
