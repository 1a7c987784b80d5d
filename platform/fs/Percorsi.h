#pragma once
// Paths as stored in the program's files ("\" separators) and paths into the installation
// data, whose folders the system spells in more than one letter case.

#include <QString>
#include <QStringView>

namespace q4::fs {

// A stored path ("\progetti\Temp", "Effetti\cornici\") as a native one: every "\" becomes "/".
QString DaPercorsoMemorizzato(QStringView memorizzato);
// A native path in the stored form: every "/" becomes "\".
QString APercorsoMemorizzato(QStringView nativo);

// `base` followed by the stored or native relative path, with exactly one separator between
// them ("/home/u/QUARNELO4" + "\progetti\Temp" → "/home/u/QUARNELO4/progetti/Temp").
QString UnisciPercorso(const QString& base, QStringView relativo);

struct PercorsoRisolto {
  QString percorso;  // the real entry, or the best guess when not found (see below)
  bool trovato = false;
};

// Finds the entry that `relativo` (components separated by "\" or "/") names under the
// folder `base`, matching each component without regard to letter case; an exact spelling
// is preferred, otherwise the first match in name order. When a component is missing,
// `percorso` holds the part found followed by the rest as given and `trovato` is false.
// A ".." component is refused: `percorso` is empty.
PercorsoRisolto RisolviMaiuscole(const QString& base, QStringView relativo);

}  // namespace q4::fs
