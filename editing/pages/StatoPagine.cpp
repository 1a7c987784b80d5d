/*
 * Keeps one StatoPagine, made on first use; a reset leaves references to it valid.
 */
#include "editing/pages/StatoPagine.h"

namespace q4 {

namespace {
StatoPagine& statoUnico() {
  static StatoPagine stato;
  return stato;
}
}  // namespace

StatoPagine& statoPagine() { return statoUnico(); }

void resetStatoPagine() { statoUnico() = StatoPagine{}; }

}  // namespace q4
