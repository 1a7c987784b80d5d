#pragma once
// Program and album versions: the version text "major.minor.revision", its comparison as three
// numbers, the notice the open shows for an album of another version, the steps that bring an
// older album up to date, and the version history the save extends.
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

#include "project/Messaggio.h"

namespace q4 {

struct Versione {
  int Maggiore = 0;
  int Minore = 0;
  int Revisione = 0;

  // Compared part by part, so 4.2.10 is older than 4.3.8.
  auto operator<=>(const Versione&) const = default;
};

// The version of this program, written into every project file it saves.
inline constexpr Versione VersioneProgramma{4, 3, 8};

// "4.3.8".
QString TestoVersione(const Versione& v);
// A version text: at least three parts separated by "." of which the first three are whole
// numbers (blanks around a part allowed); parts beyond the third are not looked at. Anything
// else is no version.
std::optional<Versione> LeggiVersione(QStringView testo);

// What the open tells the user before it goes on: nothing for an album of this version, the
// warning about an older version, or the warning that the album comes from a newer program.
enum class TipoAvvisoVersione { Nessuno, Precedente, Successiva };
struct AvvisoVersione {
  TipoAvvisoVersione tipo = TipoAvvisoVersione::Nessuno;
  Messaggio messaggio;  // empty for Nessuno
};
// `testo` is the version as the file writes it, shown in the notice.
AvvisoVersione AvvisoPerVersione(const Versione& album, const QString& testo,
                                 const Versione& programma = VersioneProgramma);

// The steps that bring an album saved by an older version up to date.
struct PianoMigrazioni {
  bool CostruisciInLettura = false;      // 4.1.1 and later: album pages built while reading
  bool RicostruisciPagine = false;       // below 4.1.1: every page rebuilt off-screen
  bool RicordaVersioneAperta = false;    // below 4.2.0: the history notes the version opened
  bool AlbumPrima421 = false;            // below 4.2.1: rotated and framed photos sized the old way
  bool RicostruisciDatiLivelli = false;  // below 4.2.2: the layers' data strings rewritten
  bool ScambiaFotoCopiate = false;       // below 4.3.0: source and processed copies swapped
};
PianoMigrazioni MigrazioniPer(const Versione& album);

// The history after a save by `testo`: unchanged when it already names that version (plain
// substring test), else followed by a blank, the version opened (empty unless the album was
// older than 4.2.0), a blank, "-", a blank and the version.
QString EstendiStileVersioni(const QString& stile, const QString& versioneAlbumAperto,
                             const QString& testo = TestoVersione(VersioneProgramma));
// The first version of the history: the text between its first and second "-", blanks kept;
// empty when it holds no "-".
QString VersioneInizialeDa(const QString& stile);

}  // namespace q4
