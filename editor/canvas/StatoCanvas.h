#pragma once
// The shared state of the canvas interaction and its undo history: one instance for the run,
// reset as a whole by the tests. Whether the history is on is the editor's StoriaAttiva.
#include <cstdint>

#include "album/DatiAlbum.h"

namespace q4 {

struct StatoCanvas {
  // A mouse press on the canvas is in progress: the opacity bars only show their value.
  Flag MouseGiuCanvas = Falso;
  // True while a step is recorded: the history list's Click restores nothing meanwhile.
  Flag SalvataggioPasso = Falso;
  // The number of the step being recorded; 0 after the history is cleared.
  std::int16_t NumeroPasso = 0;
};

StatoCanvas& statoCanvas();
void resetStatoCanvas();

}  // namespace q4
