/*
 * Keeps one shared state, built on first use, and resets it in place by assignment.
 */
#include "foundation/StatoFondazione.h"

namespace q4 {

namespace {
StatoFondazione& statoUnico() {
  static StatoFondazione stato;
  return stato;
}
}  // namespace

StatoFondazione& fondazione() { return statoUnico(); }

void resetFondazione() { statoUnico() = StatoFondazione{}; }

}  // namespace q4
