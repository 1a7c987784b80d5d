/*
 * Creates the shared state at first use; a reset overwrites it in place, so references stay valid.
 */
#include "online/StatoOnline.h"

namespace q4 {

namespace {
StatoOnline& Istanza() {
  static StatoOnline s;
  return s;
}
}  // namespace

StatoOnline& online() { return Istanza(); }
void resetOnline() { Istanza() = StatoOnline{}; }

}  // namespace q4
