#pragma once
// The geometry of the album format and printer type: where the page canvas, the page frame
// and the fixed page image sit in the page editor, the cover sizes of the cover editor, and
// the scales from screen pixels to print pixels and millimetres. The values land in
// fondazione() (StatoFondazione.h) and hold until the next call; nothing else computes them.
//
// Both routines read album().FormatoAlbum ("orizz", "vert", "quad"; a contact-sheet album is
// "orizz") and album().TipoStampante (True laser, A4 proportions; False photographic, 20x30).
#include <functional>

namespace q4 {

// What ImpostaFormatoPagina reads of the page editor window and does to its page canvas. The
// page editor fills it from its own controls; the tests fill it by hand.
struct FinestraFormatoPagina {
  float LarghezzaInterna = 0;          // inner width of the window (ScaleWidth)
  float AltezzaInternaNavigatore = 0;  // inner height of the navigator panel PictNavigatoreBasso
  float AltezzaNavigatore = 0;         // its outer height
  // Places the page canvas ImageEnX1 (top, left, width, height, in pixels of PictPagina) and
  // returns the width the canvas reports once placed. Empty when there is no canvas to place:
  // LarghezzaCanvas then keeps its value.
  std::function<float(float alto, float sinistra, float larghezza, float altezza)> PosizionaTela;
};

// The page geometry of the current format and printer type, the scales and the folders of the
// format; places the page canvas and creates the working folder (with its "FotoOrigine"
// folder) when it is missing. An unknown format leaves the geometry and the model folders as
// they were and still sets what does not depend on the format.
void ImpostaFormatoPagina(const FinestraFormatoPagina& finestra);

// The cover geometry of the current format and printer type. An unknown format leaves every
// cover value as it was. It reads nothing of the cover window, which therefore is no argument.
void ImpostaFormatoCopertina();

}  // namespace q4
