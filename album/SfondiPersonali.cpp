/*
 * Holds the single shared state of the personal backgrounds and counts the rows in use; a reset
 * assigns into the same object, so references handed out earlier stay valid.
 */
#include "album/SfondiPersonali.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace q4 {

namespace {
StatoSfondiPersonali& statoUnico() {
  static StatoSfondiPersonali stato;
  return stato;
}
}  // namespace

StatoSfondiPersonali& sfondiPersonali() { return statoUnico(); }

void resetSfondiPersonali() { statoUnico() = StatoSfondiPersonali{}; }

int NumeroRigheSfondi(const TabellaSfondiPersonali& tabella) {
  const int fine = static_cast<int>(
      std::min<std::size_t>(tabella.size(), std::numeric_limits<std::int16_t>::max()));
  // Row 0 is never counted: folders in rows 1 and 2 and none in row 3 give 2.
  int n = 0;
  while (n + 1 < fine && !tabella[static_cast<std::size_t>(n + 1)][ColCartellaNav].isEmpty()) ++n;
  return n;
}

}  // namespace q4
