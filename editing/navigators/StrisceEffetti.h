#pragma once
// The masks strip and the frames strip of a window's navigator: their fills from the effects
// folders of the installation, and what a click on one of their pictures does to the selected
// photo (the photo scope; the page and album scopes run over the window's pages).
#include <QString>

namespace q4 {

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

}  // namespace q4
