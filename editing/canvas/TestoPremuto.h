#pragma once
// The text object a press on a canvas picks. The text under the pointer becomes the current
// text, the one the arrow keys move, the keypad's rotation keys turn and the double click opens
// in the text dialog, on the page canvas and on the cover canvas alike.
namespace q4 {

namespace imaging {
class ImageCanvas;
}

// The topmost text object at view point (x, y), -1 for none, written to `testoCorrente`; its
// "LEFT" and "TOP" go to TestoSinistraPrima and TestoAltoPrima, the place the gesture starts
// from (both keep their values when no text is under the pointer).
void TestoPremuto(const imaging::ImageCanvas& tela, int x, int y, float& testoCorrente);

// The place text object `testo` starts the gesture from, for a press that keeps the current
// text: its "LEFT" and "TOP" go to TestoSinistraPrima and TestoAltoPrima (both keep their values
// when there is no such text).
void InizioTesto(const imaging::ImageCanvas& tela, int testo);

}  // namespace q4
