#pragma once
// The page canvas read back into the shown record (record PaginaCorrente of album()), with the
// background's toning buttons and opacity bar following what was read.
namespace q4 {

struct FinestraPagina;

// Reads the whole canvas back into the shown record: background descriptor and model number
// from layer 0 (a short descriptor is completed in the record and on the layer), the photo
// slots from the photo layers in layer order, the slots past the last layer cleared; then layer
// 0 becomes current, the background is toned as its descriptor says (grey and sepia buttons and
// flags follow), and the background opacity bar takes the descriptor's level without a history
// step. A record outside the album changes nothing.
void AggiornaDati(FinestraPagina& finestra);
// AggiornaDati, for the page the page strip is about to leave.
void Aggiorna_PaginaAlbum(FinestraPagina& finestra);

}  // namespace q4
