#include "editing/canvas/StatoCanvas.h"

namespace q4 {

namespace {
StatoCanvas& statoUnico() {
  static StatoCanvas stato;
  return stato;
}
}  // namespace

StatoCanvas& statoCanvas() { return statoUnico(); }

void resetStatoCanvas() { statoUnico() = StatoCanvas{}; }

}  // namespace q4
