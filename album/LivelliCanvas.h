#pragma once
// The layer data string on the page canvas: the single-field rewrite of a layer's string, the
// default string, a photo layer's string from its slot, and the whole canvas read back into the
// shown record. Thin routines over the plain functions of StringaDatiLivello.h: they read the
// layer names and boxes of the canvas, call those functions and store the result.
//
// The shown record is record PaginaCorrente of album(); the current slot is its slot
// FotoCorrente. A layer or slot index out of range changes nothing.
#include <QString>
#include <vector>

#include "album/StringaDatiLivello.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct FinestraPagina;

// Field `campo` of the string of canvas layer FotoCorrente becomes `dato` (aggiornaLayerStringa).
// A layer without a string keeps none; a string whose field 0 is empty first takes the current
// slot's source and preview names.
void aggiornaLayerStringa(imaging::ImageCanvas& canvas, int campo, const QString& dato);
// The same on the scratch canvas ImageEnX2; nothing calls it.
void aggiornaLayerStringa_Sposta(imaging::ImageCanvas& ImageEnX2, int campo, const QString& dato);
// The default string of a new photo layer on the canvas's current layer.
void azzeraEffettiLayer(imaging::ImageCanvas& canvas);
// The default string, then the fifteen fields of layer FotoCorrente from the current slot.
void AggiornaDatiStringaLayer(imaging::ImageCanvas& canvas);

// The names and boxes of the canvas layers, background first.
std::vector<LivelloCanvas> LivelliDelCanvas(const imaging::ImageCanvas& canvas);

// Keeps the mirror, colour, brightness/contrast/saturation and grey values of the current slot
// in the window (salvaParametriFoto) and puts them back into the slot and into fields 2 to 5 of
// layer FotoCorrente (ripristinaParametriFoto).
void salvaParametriFoto(FinestraPagina& finestra);
void ripristinaParametriFoto(FinestraPagina& finestra);

// Grey is ConvertToGray on the canvas's current layer; sepia is ConvertToGray followed by
// WhiteBalance_coef 1.21, 1.112, 1.0. With both flags the grey runs first, so sepia shows.
void TonaSfondo(imaging::ImageCanvas& canvas, bool grigio, bool seppia);
// True when the current layer's picture is already a sepia toning (each pixel the toning of its
// own grey): toning it once more would lighten it.
bool SfondoGiaInSeppia(const imaging::ImageCanvas& canvas);

}  // namespace q4
