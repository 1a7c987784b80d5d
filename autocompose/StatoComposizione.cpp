/*
 * Keeps one composition state, created at first use, and resets it by assigning defaults.
 */
#include "autocompose/StatoComposizione.h"

namespace q4 {

StatoComposizione& composizione() {
  static StatoComposizione s;
  return s;
}

void resetComposizione() {
  composizione() = StatoComposizione{};
  album().TestoInizio = 0;
  album().TestoFine = 0;
}

}  // namespace q4
