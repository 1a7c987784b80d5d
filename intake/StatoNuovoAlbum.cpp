#include "intake/StatoNuovoAlbum.h"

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
  if (FormAlbum_libero* f = forms().FormAlbum_libero.peek(); f && f->ListaScelte)
    f->ListaScelte->AddItem(riga);
}

}  // namespace q4
