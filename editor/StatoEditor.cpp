#include "editor/StatoEditor.h"

namespace q4 {

namespace {
StatoEditor& stato() {
  static StatoEditor s;
  return s;
}
}  // namespace

StatoEditor& editor() { return stato(); }

void resetEditor() {
  stato() = StatoEditor{};
  // The values the window shares with project storage start again too.
  stato().VecchioAlbumConfermato = Falso;
}

}  // namespace q4
