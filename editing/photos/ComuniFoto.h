#pragma once
// Small steps every photo command shares: the message dialog, whole pixels, the processed copy of a
// slot, the files of the installed effects.
#include <QString>
#include <optional>

namespace q4 {

struct DatiFoto;

// The message dialog with the two lines, OK alone or OK and "Annulla"; true for OK.
bool MessaggioFoto(const QString& riga1, const QString& riga2 = {}, bool conAnnulla = false);

// A value to the nearest whole pixel, a half to the even neighbour; nothing for a value that is
// not a number or does not fit.
std::optional<int> Pixel(double v);

// The processed copy of a slot ("CopiaFoto" + NomeFotoOrigine); empty for a name that would
// leave that folder.
QString CopiaElaborata(const DatiFoto& slot);
// The slot carries a crop or red-eye result (a kind before the first "|" of ParamRitaglio).
bool HaRisultatoElaborato(const DatiFoto& slot);
// Another slot of the album (any page, the covers, the cover's backup) shows the same source
// photo with a crop or red-eye result: the processed copy, one file per source photo, is
// its too and must stay.
bool CopiaElaborataUsataAltrove(const DatiFoto& slot);
// Another slot of the album names the same screen copy (while the cover editor is open, the
// cover's backup names those of the cover): the file must stay.
bool AnteprimaUsataAltrove(const DatiFoto& slot);

// An installed effect file: `radice` (PercorsoCornici, PercorsoMaschere) followed by the
// relative path, its folders matched without regard to letter case. Empty when it does not
// exist.
QString FileEffetto(const QString& radice, const QString& relativo);

}  // namespace q4
