#pragma once
// The masks strip and the frames strip of a window's navigator: their fills from the effects
// folders of the installation, and what a click on one of their pictures does to the selected
// photo (the photo scope; the page and album scopes run over the window's pages).
#include <QString>

namespace q4 {

namespace imaging {
class ThumbStripModel;
}
struct FinestraFoto;

// The masks of the category `categoriaMaschere` ("name\") that fit the orientation of the
// selected photo (the last one's while none is selected): "01.jpg", "02.jpg", ... as many as the
// folder holds, captioned "01", "02", ...; the first selected, the strip shown at the corner of
// the strip rectangle.
void RiempiElencoEffettiMaschere(FinestraFoto& finestra, const QString& categoriaMaschere);
// The frames of the chosen frames category, likewise.
void RiempiElencoEffettiCornici(FinestraFoto& finestra);

// Mask `numero` of `categoria` on the selected photo: its slot and data string, the layer
// dressed again (no list of failures shown), the opacity panel shown and the step recorded.
void MascheraAllaFoto(FinestraFoto& finestra, const QString& categoria, int numero);
// Frame `numero` of `categoria` on the selected photo, likewise at full opacity; the step names
// the strip's entry `voce` (1 up).
void CorniceAllaFoto(FinestraFoto& finestra, const QString& categoria, int numero, int voce);

// ---- the clicks of the strips on the selected photo -----------------------------------------
// What a click on picture `indice` of the masks strip `striscia` does for the selected photo
// alone: refused with its message for a PNG or PSD photo; without a word with no photo
// selected, a slot beyond the canvas's layers, a locked photo or the background layer current.
// Otherwise, the window disabled under the hourglass, the layer hidden, the mask named by the
// whole caption of the picture goes on (MascheraAllaFoto, its step recorded), and the click
// closes: the progress panel hidden, the frames strip back at the top `alto` of the strips'
// place, the pointer and the window back, the shadow button at rest. True when the mask went on.
bool ClicMascheraFoto(FinestraFoto& finestra, const imaging::ThumbStripModel& striscia, int indice,
                      int alto);
// The same for the frames strip (CorniceAllaFoto, the step naming the strip's entry); a locked
// photo takes a frame only when `bloccataAmmessa` (an album of contact sheets). The photo
// opacity panel is hidden after.
bool ClicCorniceFoto(FinestraFoto& finestra, const imaging::ThumbStripModel& striscia, int indice,
                     int alto, bool bloccataAmmessa);
// The remove-effect for the selected photo: FotoCorrente from the canvas's current layer; with
// a photo layer current its mask and frame go from the slot and from fields 9 and 10 of its
// string, and the layer is dressed again. False (nothing changed) with the background current.
bool TogliEffettiFoto(FinestraFoto& finestra);

}  // namespace q4
