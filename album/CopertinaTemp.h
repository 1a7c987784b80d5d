#pragma once
// The backup of the front cover while the cover editor is open: record 1 copied into record 2
// (the inside front cover record, which holds no content of its own meanwhile) and the cover's
// page files "pagina 1.lyr" / "pagina 1.iev" copied to "pagina cop.lyr" / "pagina cop.iev".
namespace q4 {

// Record 1 into record 2 (background, model number, photo slots 1 to 20 but their photo-list
// index, text slots 1 to 20), then the cover's page files into the backup files, where they
// exist, and the previews and processed copies ("CopiaFoto") of the cover's photos into the
// working folder's "CopertinaCopia".
void CopiaCopertinaTemp();
// The mirror, for a cancelled cover edit: the cover's previews and processed copies put back as
// they were (those made meanwhile removed, a processed copy another page shows kept), record 2
// back into record 1, and each backup file over the cover's page file; a page file the cover
// did not have before the edit is removed.
void RipristinaCopertina();
// Record 2 emptied (background, model number, photo slots 1 to 20; its text slots stay) and the
// backup files and folder deleted.
void CancellaCopertinaTemp();

}  // namespace q4
