#pragma once
// What the crop and red-eye dialogs share: loading the slot's image into their view, and the
// one message of a processed copy that could not be written.
#include <QString>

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

}  // namespace q4
