/*
 * Holds the single new-album state and feeds the page editor's choice list, resizing it after each
 * added line.
 */
#include "intake/StatoNuovoAlbum.h"

#include <algorithm>

#include "album/FinestraPagina.h"
#include "editing/pages/StatoPagine.h"
#include "platform/forms/controls.h"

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
  if (const FinestraPagina* f = statoPagine().VistaEditorPagine; f && f->ListaScelte) {
    f->ListaScelte->AddItem(riga);
    AdattaAltezzaScelte(*f->ListaScelte);
  }
}

void AdattaAltezzaScelte(ui::ListBox& lista) {
  // An empty list gives 16 and is raised to 32; three lines give 16 * 4 = 64.
  lista.SetHeight(std::max(32, 16 * (lista.ListCount() + 1)));
}

}  // namespace q4
