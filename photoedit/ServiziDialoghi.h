#pragma once
// What the crop and red-eye dialogs share: loading the slot's image into their view, their OK,
// and the one message of a processed copy that could not be written.
#include <QString>

class QImage;

namespace ui {
class Form;
}

namespace q4 {

namespace imaging {
class ImageCanvas;
}

// Loads the image into the view at 300 dpi, JPEG quality 100, the selection cleared; false, with
// the view emptied, when it cannot be read.
bool CaricaImmagineSlot(imaging::ImageCanvas& vista, const QString& percorso);
// "ATTENZIONE: non è stato possibile salvare la foto elaborata!", OK alone.
void AvvisaCopiaNonScritta(ui::Form* finestra, const QString& errore);
// The OK of a retouch dialog on the current photo slot (nothing without one): the image shown
// written as the slot's processed copy, then the retouch note of `tipo` into the slot and field
// 12 of the layer string of `canvas` (when bound), and the dialog ends as confirmed. The copy
// comes first so the note names a copy only once it is there: an image never read or a copy
// that cannot be written is reported and the dialog ends as cancelled, note and copy as they
// were.
void ConfermaRitocco(ui::Form& finestra, bool caricata, const QImage& immagine, const QString& tipo,
                     imaging::ImageCanvas* canvas);

}  // namespace q4
