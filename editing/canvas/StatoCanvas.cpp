/*
 * Hands out one shared canvas state, built on first use.
 */
#include "editing/canvas/StatoCanvas.h"

#include "platform/forms/keys.h"

namespace q4 {

namespace {
StatoCanvas& statoUnico() {
  static StatoCanvas stato;
  return stato;
}
}  // namespace

StatoCanvas& statoCanvas() { return statoUnico(); }

// Assigns in place, so references already handed out stay valid.
void resetStatoCanvas() { statoUnico() = StatoCanvas{}; }

bool ModoSenzaTasto(int tenuti) {
  const StatoCanvas& c = statoUnico();
  // Ctrl mode on, tenuti 4: 4 & 2 is 0, so true.
  return (c.TastoCtrl != Falso && (tenuti & ui::CtrlMask) == 0) ||
         (c.TastoAlt != Falso && (tenuti & ui::AltMask) == 0);
}

}  // namespace q4
