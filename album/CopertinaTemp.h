#pragma once
// The backup of the front cover while the cover editor is open: record 1 copied into record 2
// (the inside front cover record, which holds no content of its own meanwhile) and the cover's
// page files "pagina 1.lyr" / "pagina 1.iev" copied to "pagina cop.lyr" / "pagina cop.iev".
namespace q4 {

// Record 1 into record 2 (background, model number, photo slots 1 to 20 but their photo-list
// index, text slots 1 to 20), then the cover's page files into the backup files, where they
// exist.
void CopiaCopertinaTemp();
// The mirror: record 2 back into record 1 and the backup files over the cover's page files,
// where they exist. For a cancelled cover edit.
void RipristinaCopertina();
// Record 2 emptied (background, model number, photo slots 1 to 20; its text slots stay) and the
// backup files deleted.
void CancellaCopertinaTemp();

}  // namespace q4
