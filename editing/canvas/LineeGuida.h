#pragma once
// The guide lines over the page frame: the four edge lines that follow the selection and the
// page-centre cross. Their places are in window units: the canvas's origin lies 5 units right
// of and below the frame's corner, canvas pixels are scaled by ZoomPagina, and on an odd page
// record the vertical lines go a further 32 x ZoomPagina right.
#include <optional>

namespace q4 {

namespace imaging {
class ImageCanvas;
}

struct PosizioneGuide {
  double altoOz0 = 0;      // top of PictLineetta_Oz(0): the box's top edge
  double altoOz1 = 0;      // top of PictLineetta_Oz(1): the bottom edge
  double sinistraVt0 = 0;  // left of PictLineetta_Vt(0): the left edge
  double sinistraVt1 = 0;  // left of PictLineetta_Vt(1): the right edge
};

// The lines on a box of canvas pixels, for the page record, the zoom and the frame's corner.
PosizioneGuide GuideSulBox(double sinistra, double alto, double larghezza, double altezza,
                           double zoom, int pagina, double cornSinistra, double cornAlto);

// The box the lines follow: the text object `testo` while no photo is current (its "left",
// "top", "width", "height"), else photo layer `foto`. Nothing when neither is selected, or a
// text's properties cannot be read (the lines stay where they were).
struct BoxGuide {
  double sinistra = 0, alto = 0, larghezza = 0, altezza = 0;
};
std::optional<BoxGuide> BoxSelezione(const imaging::ImageCanvas& canvas, int foto, int testo);

}  // namespace q4
