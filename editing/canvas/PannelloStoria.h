#pragma once
// Small rules of the canvas's labels and of the history panel.
#include <QString>

namespace q4 {

// Where the history panel goes when its title bar is dragged to X, Y (the pointer inside the
// bar; PannelloX, PannelloY where the press took it): kept inside the window's width, its top
// no higher than 30, and back to ScaleHeight - 210 once it would pass ScaleHeight - 200.
struct PosizionePannello {
  int sinistra = 0, alto = 0;
};
PosizionePannello PosizionePannelloStoria(double X, double Y, int pannelloX, int pannelloY,
                                          int sinistra, int alto, int larghezza, int scaleWidth,
                                          int scaleHeight);

// The caption of LabNomeFoto for the layer under the pointer: for a photo its name and size in
// millimetres, for the background its category and model number.
QString TestoNomeSotto(const QString& stringaLivello, int livello, int larghezza, int altezza,
                       double mmPerPixel);

}  // namespace q4
