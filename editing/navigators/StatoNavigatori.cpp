/*
 * Holds the one navigator state, created on first use; resetting assigns in place, keeping
 * references valid.
 */
#include "editing/navigators/StatoNavigatori.h"

namespace q4 {

namespace {
StatoNavigatori& statoUnico() {
  static StatoNavigatori s;
  return s;
}
}  // namespace

StatoNavigatori& navigatori() { return statoUnico(); }
void resetNavigatori() { statoUnico() = StatoNavigatori{}; }

}  // namespace q4
