/*
 * Keeps one program-wide state for personal backgrounds and counts a table's leading filled rows.
 */
#include "backgrounds/SfondiPersonali.h"

#include <algorithm>

namespace q4 {

namespace {
StatoSfondiPersonali& statoUnico() {
  static StatoSfondiPersonali stato;
  return stato;
}
}  // namespace

StatoSfondiPersonali& sfondiPersonali() { return statoUnico(); }

// Assigns in place, so references already handed out stay valid.
void resetSfondiPersonali() { statoUnico() = StatoSfondiPersonali{}; }

int NumeroRigheSfondi(const TabellaSfondiPersonali& tabella) {
  const int fine = std::min(static_cast<int>(tabella.size()), RigheSfondiPersonali);
  // Row 0 is never read; with rows 1, 2 and 4 filled the result is 2.
  int n = 0;
  while (n + 1 < fine && !tabella[static_cast<std::size_t>(n + 1)][ColCartellaNav].isEmpty()) ++n;
  return n;
}

}  // namespace q4
