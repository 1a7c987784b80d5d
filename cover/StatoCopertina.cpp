/*
 * Keeps one function-local state; a reset overwrites it in place, so references to it stay valid.
 */
#include "cover/StatoCopertina.h"

namespace q4 {

StatoCopertina& statoCopertina() {
  static StatoCopertina s;
  return s;
}

void resetStatoCopertina() { statoCopertina() = StatoCopertina{}; }

}  // namespace q4
