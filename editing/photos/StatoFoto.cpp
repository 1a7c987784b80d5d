/*
 * Keeps one function-local StatoFoto; a reset assigns into it, so references stay valid.
 */
#include "editing/photos/StatoFoto.h"

namespace q4 {

namespace {
StatoFoto& statoUnico() {
  static StatoFoto stato;
  return stato;
}
}  // namespace

StatoFoto& foto() { return statoUnico(); }

void resetFoto() { statoUnico() = StatoFoto{}; }

}  // namespace q4
