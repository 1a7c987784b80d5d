#pragma once
// The cover's new texts without the window: the text object a new-text button puts on the
// cover canvas before the text dialog opens, its colour from the cover record, and the test
// that tells a text the user wrote from the placeholder. The cover fits and applies a text
// through the texts' own routines (texts/ApplicaTesto, texts/AdattaBox).
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace q4 {

struct DatiPagina;

namespace imaging {
class ImageCanvas;
}

// The pen colour of a new cover text: on the painted background ("pittorico\" and nothing
// else) white for its model 2 and none of its own for another model (the canvas's default pen
// stays); on any other background the colour of the next new text.
std::optional<QString> ColoreNuovoTestoCopertina(const DatiPagina& copertina,
                                                 const QString& coloreNuovo);

// The box of a new multi-line cover text: as high as the window's starting text size and 20
// more, as wide as the placeholder's 48 characters at that size on screen.
QSize BoxNuovoTestoMultilinea(std::int16_t dimensioneIniziale, float scalaTesto);

// A new multi-line text on the cover canvas, with the placeholder, the look of the next new
// text (font, size on screen, colour) and the box above, 10 pixels from the top. Its index.
int CreaTestoMultilineaCopertina(imaging::ImageCanvas& tela, const DatiPagina& copertina,
                                 std::int16_t dimensioneIniziale);
// A new single-line text turned by `angolo` degrees, with the placeholder, at (10, 10): as
// high as the next new text's size and 15 more, 16 of those sizes wide. Its index.
int CreaTestoRuotatoCopertina(imaging::ImageCanvas& tela, const DatiPagina& copertina,
                              float angolo);

// True when object `indice` holds a text of the user's own: not the placeholder, whatever its
// letter case. False for a missing object.
bool TestoScrittoCopertina(const imaging::ImageCanvas& tela, int indice);

}  // namespace q4
