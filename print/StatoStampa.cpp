/*
 * Keeps one print state, built on first use.
 */
#include "print/StatoStampa.h"

namespace q4 {

StatoStampa& stampa() {
  static StatoStampa s;
  return s;
}

// Assigns in place, so held references stay valid.
void resetStampa() { stampa() = StatoStampa{}; }

}  // namespace q4
