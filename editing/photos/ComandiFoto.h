#pragma once
// The photo tools of the page editor: restore, layer order, shadow, lock, delete, rotation,
// grow and shrink, and the hand-over to the edit, red-eye and crop dialogs. Each command works
// on the selected photo (slot FotoCorrente of record PaginaCorrente, the canvas's current layer)
// or on the photos its scope AmbitoFoto names: "pagina" the photos of the current page, "album"
// those of every album page (records 3 to UltimaPaginaAlbum). The page and album loops of the
// restore and the shadow reach locked photos too, though a locked selected photo refuses the
// shadow commands in every scope; a refused command changes nothing and says nothing.
#include <QString>

namespace q4 {

struct FinestraFoto;

// A command chose the photo itself, away from the pointer whose hover writes the line under the
// page (a command of the whole page leaves the last photo it went through chosen, a layout the
// first one): the boxes, the angle box and that line say the photo chosen now, or the page's
// background when no photo of the canvas is chosen.
void MostraUltimaFotoScelta(FinestraFoto& finestra);

// ---- restore ------------------------------------------------------------------------------
// The photo of slot FotoCorrente back to its source: its screen copy written again from the
// source photo (which is read first: a photo that cannot be read stays as it was, and the user
// reads "impossibile leggere la foto " and its name), its processing note cleared and its
// processed copy deleted unless another placement of the photo shows it, a fresh layer in its
// place with the box of a newly placed photo. False when the source could not be read.
bool RipristinaLaFoto(FinestraFoto& finestra);
// The restore command: the selected photo or every photo of the page, locked ones included,
// every effect and the lock taken away, each keeping its top-left corner (a negative one becomes
// 10); one step "ripristina". Nothing in the album scope.
void Pict_ripristina_Click(FinestraFoto& finestra);

// ---- layer order ----------------------------------------------------------------------------
void InverteLivelliFoto(FinestraFoto& finestra, int primo, int secondo);
void LivelliFotoPrimoPiano(FinestraFoto& finestra, int livello);
void LivelliFotoInFonfo(FinestraFoto& finestra, int livello);
void Pict_PortaSu_Click(FinestraFoto& finestra);
void Pict_PortaGiu_Click(FinestraFoto& finestra);

// ---- shadow ----------------------------------------------------------------------------------
void Pict_ombra_Click(FinestraFoto& finestra);
void Pict_ombra_OFF_Click(FinestraFoto& finestra);

// ---- lock and delete -----------------------------------------------------------------------
void Pict_BloccaFoto_Click(FinestraFoto& finestra);
void Pict_cancellaFoto_Click(FinestraFoto& finestra);
// The selected photo has left the page wholly (dropped or typed off it): it goes back to the
// photo strip without a question, unless it carries a crop or red-eye result; then the delete
// asks, and on Annulla the photo goes back to its slot's position.
void CancellaFotoFuoriPagina(FinestraFoto& finestra);

// ---- rotation -------------------------------------------------------------------------------
void Pict_ruota_Click(FinestraFoto& finestra);
void Pict_ruota_off_Click(FinestraFoto& finestra);

// ---- grow and shrink -------------------------------------------------------------------------
// Milliseconds between two cycles of a held grow or shrink button, on the window's timer.
constexpr int CicloRidimensiona = 30;
// The press of the grow (`cresce`) or shrink button: one cycle at once; true when the cycles
// go on (the window then ticks RidimensionaCiclo on its timer until the release).
bool Ridimensiona_Premi(FinestraFoto& finestra, bool cresce);
// One cycle: the width one growing step wider or narrower (between 8 pixels and three page
// widths, and no wider than the page's files hold with the other photos: MisuraFoto.h), the
// height by the photo's ratio, the size boxes and the guide lines following.
void Ridimensiona_Ciclo(FinestraFoto& finestra);
// The release: the size fixed and stored, the effects applied again, one step "ridimensiona +"
// or "ridimensiona -" when the width is no longer the press's; a growth the page's bound stopped
// is told, with the largest the photo may have.
void Ridimensiona_Rilascia(FinestraFoto& finestra, bool cresce);

// ---- edit, red eye, crop ---------------------------------------------------------------------
void Pict_modificaFoto_Click(FinestraFoto& finestra);
void Pict_occhiRossi_Click(FinestraFoto& finestra);
void Pict_ritaglio_Click(FinestraFoto& finestra);

}  // namespace q4
