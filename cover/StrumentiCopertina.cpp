/*
 * Adds the current spine width to the cover's at each call, in double precision.
 */
#include "cover/StrumentiCopertina.h"

#include "cover/StatoCopertina.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

double LarghezzaTelaCopertina() {
  return static_cast<double>(fondazione().CopertinaLarghezza) +
         static_cast<double>(statoCopertina().LarghezzaDorso);
}

}  // namespace q4
