/*
 * Holds one static instance, built on first use; a reset overwrites it in place, so references
 * stay valid.
 */
#include "texts/StatoTesti.h"

namespace q4 {

namespace {
StatoTesti& istanza() {
  static StatoTesti s;
  return s;
}
}  // namespace

StatoTesti& testi() { return istanza(); }

void resetTesti() { istanza() = StatoTesti{}; }

}  // namespace q4
