#include "intake/StatoNuovoAlbum.h"

#include <algorithm>

#include "editor/FormAlbum_libero.h"
#include "foundation/Forms.h"

namespace q4 {

namespace {
StatoNuovoAlbum& Istanza() {
  static StatoNuovoAlbum s;
  return s;
}
}  // namespace

StatoNuovoAlbum& nuovoAlbum() { return Istanza(); }
void resetNuovoAlbum() { Istanza() = StatoNuovoAlbum{}; }

void AggiungiRigaScelte(const QString& riga) {
  if (FormAlbum_libero* f = forms().FormAlbum_libero.peek(); f && f->ListaScelte) {
    f->ListaScelte->AddItem(riga);
    AdattaAltezzaScelte(*f->ListaScelte);
  }
}

void AdattaAltezzaScelte(ui::ListBox& lista) {
  lista.SetHeight(std::max(32, 16 * (lista.ListCount() + 1)));
}

}  // namespace q4
