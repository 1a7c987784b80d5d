/*
 * Moves the inner bar to a position computed afresh from the start offset and step number, so
 * rounding errors do not build up over the loop.
 */
#include "album/ProgressoPagine.h"

#include <cmath>

#include "album/FinestraPagina.h"
#include "foundation/CorniceDialogo.h"
#include "platform/forms/controls.h"

namespace q4 {

ProgressoPagine::ProgressoPagine(FinestraPagina& f, int passi) : finestra_(f) {
  if (!f.Finestra) return;
  passo_ = PassoBarraProgresso(*f.Finestra, passi);
  inizio_ = -static_cast<float>(AzzeraBarraProgresso(*f.Finestra));
}

void ProgressoPagine::Passo(int i) {
  ui::PictureBox* barra = finestra_.PictBarrettaInterna;
  if (!barra) return;
  const float sinistra = inizio_ + passo_ * static_cast<float>(i);
  // Converting NaN or infinity to int is undefined, so such a position leaves the bar alone.
  if (std::isfinite(sinistra)) barra->SetLeft(static_cast<int>(std::nearbyint(sinistra)));
}

}  // namespace q4
