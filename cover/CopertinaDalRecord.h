#pragma once
// The front cover (record 1) built from its record, as the cover editor builds a cover never
// made or one whose layers file is gone: on the cover editor's canvas, or on canvases of its own
// when the cover's files are to be written without the editor.

namespace q4 {

struct FinestraPagina;

// Record 1 built on `finestra`'s canvas: its model (2 where it has none) and its background (the
// plain cover background where it has none) stretched over both covers and a spine
// `larghezzaDorso` wide, then its photos and its texts (CostruisceDalRecord). ModelloCorrente
// takes the model and FotoCorrente is 0; nothing is written.
void CostruisceCopertinaDalRecord(FinestraPagina& finestra, float larghezzaDorso);

// The cover built on canvases of its own, at this album's format and spine, and its layers and
// objects files written from it: what the cover editor shows of the cover and its OK writes.
// From its layers file when that reads (its texts from the record when its objects file does
// not), else so built from its record. PaginaCorrente, FotoCorrente and ModelloCorrente stay as
// they were. True when both files were written.
bool CostruisceESalvaLaCopertina();

}  // namespace q4
