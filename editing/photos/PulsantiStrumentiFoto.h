#pragma once
// The photo tools' buttons, laid out alike in the page editor's and the cover's tool panel:
// seven columns of 32 x 30 buttons, 35 pixels apart, in three rows 34 pixels apart, inside the
// window's `Pic_contenitore_puls_foto`. Both windows name the buttons alike.
#include "foundation/ControlliFinestra.h"

namespace q4 {

template <typename Finestra>
void CreaPulsantiStrumentiFoto(Finestra& f) {
  auto strumento = [&f](const char* nome, int colonna, int riga) {
    return Pannello(f.Pic_contenitore_puls_foto, nome, 8 + 35 * colonna, 4 + 34 * riga, 32, 30);
  };
  f.Pict_allineaSU = strumento("Pict_allineaSU", 0, 0);
  f.Pict_allineaGiu = strumento("Pict_allineaGiu", 1, 0);
  f.Pict_allineaSX = strumento("Pict_allineaSX", 2, 0);
  f.Pict_allineaDX = strumento("Pict_allineaDX", 3, 0);
  f.Pict_PortaSu = strumento("Pict_PortaSu", 4, 0);
  f.Pict_PortaGiu = strumento("Pict_PortaGiu", 5, 0);
  f.Pict_ripristina = strumento("Pict_ripristina", 6, 0);
  f.Pict_ritaglio = strumento("Pict_ritaglio", 0, 1);
  f.Pict_ruota = strumento("Pict_ruota", 1, 1);
  f.Pict_ruota_off = strumento("Pict_ruota_off", 2, 1);
  f.Pict_modificaFoto = strumento("Pict_modificaFoto", 3, 1);
  f.Pict_occhiRossi = strumento("Pict_occhiRossi", 4, 1);
  f.Pict_cancellaFoto = strumento("Pict_cancellaFoto", 5, 1);
  f.Pict_BloccaFoto = strumento("Pict_BloccaFoto", 6, 1);
  f.Pict_ombra = strumento("Pict_ombra", 0, 2);
  f.Pict_ombra_OFF = strumento("Pict_ombra_OFF", 1, 2);
  f.Pict_ingrandisce = strumento("Pict_ingrandisce", 2, 2);
  f.Pict_riduce = strumento("Pict_riduce", 3, 2);
}

}  // namespace q4
