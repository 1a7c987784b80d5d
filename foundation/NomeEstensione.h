#pragma once
// A file's base and extension, split at the last dot of its name: "IMG_0001.JPEG" gives
// "IMG_0001" and ".JPEG", "foto.tar.gz" gives "foto.tar" and ".gz", a name without a dot is all
// base. A folder in front (either separator) is dropped first. The one rule for every caller
// that takes a photo's name apart or tests its kind.
#include <QString>
#include <QStringView>

namespace q4 {

struct NomeDiviso {
  QString base;
  QString estensione;  // with its dot; empty when the name has none
};

NomeDiviso DividiNomeFile(QStringView nomeOPercorso);
// The base alone and the extension alone, as DividiNomeFile gives them.
QString BaseNomeFile(QStringView nomeOPercorso);
QString EstensioneNomeFile(QStringView nomeOPercorso);
// The name's extension equals `estensione` (".jpg"), letters compared without regard to case:
// "a.JPG" is ".jpg", "a.jpeg" is not.
bool HaEstensione(QStringView nomeOPercorso, QStringView estensione);

}  // namespace q4
