#pragma once
// The backup of the front cover while the cover editor is open: record 1 copied into record 2
// (the inside front cover record, which holds no content of its own meanwhile) and the cover's
// page files "pagina 1.lyr" / "pagina 1.iev" copied to "pagina cop.lyr" / "pagina cop.iev".
#include <QString>
#include <vector>

#include "platform/fs/Esito.h"

namespace q4 {

// The cover's page files into the backup files, where they exist, and the previews and
// processed copies ("CopiaFoto") of the cover's photos into the working folder's
// "CopertinaCopia", each file that was there noted; backup files left from an earlier time go
// first. Then record 1 into record 2 (background, model number, photo slots 1 to 20 but their
// photo-list index, text slots 1 to 20). A copy that cannot be made (a full disk) stops it with
// its outcome: what it had copied goes again, record 2 is untouched, and the cover editor is not
// to be opened, since a cancel could not give the cover back.
fs::Esito CopiaCopertinaTemp();
// The message for a backup that could not be made: nothing was changed, and why.
struct MessaggioCopertina {
  QString riga1, riga2;
};
MessaggioCopertina MessaggioCopiaCopertinaFallita(const fs::Esito& esito);
// A file of the cover that a cancel could not give back: the cover's file, its backup (kept
// where it stands; empty for a file made meanwhile that could not be removed) and why.
struct FileNonRimesso {
  QString file, copia;
  fs::Esito esito;
};
// The mirror, for a cancelled cover edit: the cover's previews and processed copies put back as
// they were (those made meanwhile removed, a processed copy another page shows kept), record 2
// back into record 1, and each backup file over the cover's page file. A backup goes back by a
// rename over the file, so the file is never missing on the way. A file the cover did not have
// when the backup was made is removed; one it had is never removed, and stays as it is when its
// backup is missing. Without a backup made, only the backup files that exist are put back.
// Returns the files it could not give back; their backups stay through the clean-up.
std::vector<FileNonRimesso> RipristinaCopertina();
// The message for a cancel that could not give back every file: which, why, and where each
// backup is kept.
MessaggioCopertina MessaggioRipristinoCopertinaFallito(const std::vector<FileNonRimesso>& file);
// Record 2 emptied (background, model number, photo slots 1 to 20; its text slots stay) and the
// backup files and folder deleted, but for the backups the last cancel could not put back.
void CancellaCopertinaTemp();
// The backup files, "pagina cop.lyr" and "pagina cop.iev", of the album folder or working folder
// `cartella` deleted: they belong to an open cover editor, never to an album.
void TogliCopieCopertina(const QString& cartella);

}  // namespace q4
