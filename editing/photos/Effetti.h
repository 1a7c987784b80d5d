#pragma once
// Masks and frames on the photo layer FotoCorrente of the page canvas, which is the canvas's
// current layer, already reloaded and sized to its slot's box.
//
// A mask is a grey picture made the photo's alpha (white opaque, black transparent), applied at
// the screen copy's own size and then scaled with the photo to the slot's box. A frame is one of
// three kinds: a fillet ("filetti": a white border whose thickness follows the number, composed
// in memory), a mask-type frame (a ".jpg" grey shape made the photo's alpha, then its overlay),
// an overlay frame (a ".psd", else a ".png" with a transparent window, merged onto the photo).
// Square photos take the landscape masks and frames ("Orizzontali").
#include <QString>

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct FinestraPagina;

// The number of an effect descriptor ("category\number", the number with or without leading
// zero); nothing without a backslash. The category is the text before the backslash.
int NumeroDescrittore(const QString& descrittore, bool* valido = nullptr);
QString CategoriaDescrittore(const QString& descrittore);

// The mask of the slot's Maschera; nothing while NumeroEffetto is 0.
void metteMaschera(FinestraPagina& finestra);
// The grey shape of the slot's Cornice as the photo's alpha (a mask-type frame).
void metteMascheraCornice(FinestraPagina& finestra);
// The frame of the slot's Cornice; nothing while NumeroEffetto is 0. The slot's opacity becomes
// 255. A fillet is composed on a scratch canvas of its own, in memory.
void MetteCornice(FinestraPagina& finestra);

// True when the slot's source photo is a PNG or PSD picture (".png" or ".psd" anywhere in its
// lower-cased name), which takes no frame, mask or crop. With an empty `messaggio` it also shows
// "NON puoi applicare " + testo + " a questa immagine!"; with "silent" it shows nothing; with
// any other word the answer is false.
bool controllaPNG_PSB(const QString& testo, const QString& messaggio);

}  // namespace q4
