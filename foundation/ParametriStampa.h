#pragma once
// The print parameters file "ParamAbb.dat" of the program folder: six lines, one value each,
// ended by CR LF. Read from the per-user overlay first (then the installation), written to the
// overlay. Line by line:
//   1 "SI"/"NO"  bleed with the laser printer        4 highest page count of the menus
//   2 "SI"/"NO"  bleed with the photographic printer 5 bleed in millimetres (digits or empty)
//   3 "SI"/"NO"  crop marks                          6 "standard" or "alta"
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

#include "platform/fs/Esito.h"

namespace q4 {

inline constexpr const char* FileParamAbb = "ParamAbb.dat";

// The page counts line 4 takes in the settings window: from 60 to 500, by 2.
inline constexpr int PagineMassimeMinimoParametri = 60;
inline constexpr int PagineMassimeMassimoParametri = 500;
// The most album pages a project file holds. A count of line 4 above it (the file edited by hand)
// offers no more than this, so that every album the program makes opens again.
inline constexpr int PagineMassimeAlbum = 1000;

// At most this many bytes are read: six short lines need far fewer.
inline constexpr qint64 DimensioneMassimaParamAbb = 4096;

// The six lines as text, each taken whole; a missing file or line reads as empty.
struct ParametriAbb {
  std::array<QString, 6> righe;
  // The file is larger than DimensioneMassimaParamAbb, or no plain file: every line is empty
  // (the defaults) and the settings window says so.
  bool danneggiato = false;

  // Only the exact "SI" switches lines 1 to 3 on.
  bool AbbondanzaLaser() const { return righe[0] == u"SI"; }
  bool AbbondanzaFotografica() const { return righe[1] == u"SI"; }
  bool Crocini() const { return righe[2] == u"SI"; }
  // Line 6, an empty one counting as "standard".
  QString Qualita() const { return righe[5].isEmpty() ? QStringLiteral("standard") : righe[5]; }
};

ParametriAbb LeggiParametriAbb();
// Writes the six lines anew (a temporary file and a rename); the outcome names the file when it
// failed.
fs::Esito ScriviParametriAbb(const ParametriAbb& p);

// The widest bleed the print makes, in millimetres.
inline constexpr int AbbondanzaMassimaMm = 100;
// The bleed of line 5 in millimetres: 0 for an empty line or one without digits; nothing for a
// bleed the print does not make (below 0 or above AbbondanzaMassimaMm, or too long to read), which
// no job prints as another.
std::optional<double> AbbondanzaMillimetri(const QString& riga);
// The two lines of the message that refuses such a bleed: the bleed asked, and the widest the print
// makes.
QString AbbondanzaNonStampabile(const QString& riga);
QString MotivoAbbondanzaMassima();

// The resample filter of a print quality: 0 (fast) for "standard", 11 (high) otherwise.
int FiltroDiQualita(const QString& qualita);

}  // namespace q4
