/*
 * Turns the current selection into a box of canvas pixels, and such a box into window positions
 * for the four edge lines.
 */
#include "editing/canvas/LineeGuida.h"

#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"

namespace q4 {

PosizioneGuide GuideSulBox(double sinistra, double alto, double larghezza, double altezza,
                           double zoom, int pagina, double cornSinistra, double cornAlto) {
  // Only the vertical lines take this shift: page 3 at zoom 0.5 moves them 16 units right.
  const double spostamento = pagina % 2 != 0 ? 32 * zoom : 0;
  PosizioneGuide g;
  g.altoOz0 = alto * zoom + cornAlto + 5;
  // The far edge builds on the near one, so corner and margin count once: top 100, height 200,
  // zoom 0.5 and corner 10 give 65 and 165.
  g.altoOz1 = altezza * zoom + g.altoOz0;
  g.sinistraVt0 = sinistra * zoom + cornSinistra + 5 + spostamento;
  g.sinistraVt1 = larghezza * zoom + g.sinistraVt0;
  return g;
}

std::optional<BoxGuide> BoxSelezione(const imaging::ImageCanvas& canvas, int foto, int testo) {
  if (foto == 0) {
    if (testo < 0 || testo >= canvas.ObjectsCount()) return std::nullopt;
    BoxGuide b;
    const auto leggi = [&](const char* chiave, double& dove) {
      const auto v = text::CDbl(canvas.GetObjectProperty(testo, QString::fromLatin1(chiave)));
      if (v) dove = *v;
      return v.has_value();
    };
    // One unreadable property discards the whole box, so a half-filled one is not returned.
    if (!leggi("TOP", b.alto) || !leggi("HEIGHT", b.altezza) || !leggi("LEFT", b.sinistra) ||
        !leggi("WIDTH", b.larghezza))
      return std::nullopt;
    return b;
  }
  if (foto < 0 || foto >= canvas.LayersCount()) return std::nullopt;
  return BoxGuide{double(canvas.LayersGetPosX(foto)), double(canvas.LayersGetPosY(foto)),
                  double(canvas.LayersGetWidth(foto)), double(canvas.LayersGetHeight(foto))};
}

}  // namespace q4
