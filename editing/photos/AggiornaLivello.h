#pragma once
// Re-applying a photo layer's look from its slot: the one road by which a photo layer of the page
// canvas gets its picture, size, mask, frame, shadow, opacity, rotation and position. The caller
// has written the slot (slot FotoCorrente of record PaginaCorrente) and made FotoCorrente the
// layer's index.
#include <QPoint>
#include <cstdint>

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct FinestraPagina;
struct DatiFoto;

// Rebuilds layer FotoCorrente of the page canvas from its slot: the picture reloaded from the
// slot's preview with its stored edits; the box from the side that matches the orientation
// ("O": the width, else the height) and the ratio, brought within what the page's files hold
// with the other photos (LimitaMisuraFoto) and written back into the slot; the mask, the
// frame (the layer's data string kept across it) and the shadow; the
// opacity; the rotation (the turned picture scaled back to the stored side, the ratio of the turned
// box kept after "|" in ParamRitaglio and in field 12 of the layer's string); the position.
// Outside a rebuild from the record the layer is shown, a locked one only where the window shows
// locked photos (MostraBloccataDopoRebuild: the cover). A layer or slot out of range changes
// nothing.
void aggiornaLivello(FinestraPagina& finestra);

// Puts the stored opacity (Trasparenza) of every photo slot of the shown record back on its
// layer: layers 1 to LayersCount - 1, at most 20. The background layer is the background bar's.
void IlluminaLIvelli(imaging::ImageCanvas& canvas);

// Reloads the picture of layer FotoCorrente from its preview (PercorsoLavoro + NomeFotoLocale,
// read by the extension after its last dot in any letter case: bmp, jpg or jpeg, tif or tiff,
// psd, png) through the scratch canvas with the slot's
// stored edits, and the page's text objects from its objects file. A preview that cannot be
// read leaves the layer's picture. The layer is left hidden.
void Ripristina_La_Foto_Locale(FinestraPagina& finestra);

// The spread of a photo's drop shadow, in pixels of its box on the page; the print draws it at
// its own scale.
inline constexpr double RaggioOmbra = 1.5;
// How far a drop shadow grows a photo layer to the left and above, in canvas pixels: with a
// shadow the photo itself stands this far right of and below its layer's corner.
inline constexpr double SpostamentoOmbra = 5.1;

// The place stored for a photo (PosX, PosY) is its layer's corner, which a shadow grows. The
// corner for the layer of `slot` once its shadow is `ombra` (1 or 0), the photo itself staying
// where it is; the stored corner when the shadow stays as it is.
QPoint AngoloConOmbra(const DatiFoto& slot, std::uint8_t ombra);
// The shadow put on or taken off in the record alone (the layer dressed again from it, a page
// built again from it), the corner moved so that the photo keeps its place.
void OmbraNelRecord(DatiFoto& slot, std::uint8_t ombra);

// The drop shadow on the canvas's current photo layer: the layer moves SpostamentoOmbra pixels
// left and up and its picture is scaled to the slot's stored side. Slot FotoCorrente gets
// Ombra 1.
void MetteOmbra(imaging::ImageCanvas& canvas);

}  // namespace q4
