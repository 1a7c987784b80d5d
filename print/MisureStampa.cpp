#include "print/MisureStampa.h"

#include <algorithm>
#include <cmath>

namespace q4 {

MisurePagina MisurePaginaStampa(const QString& formato, bool laser, bool invertito) {
  if (formato == u"quad") return {3508, 3508, 0, 0, 3508, 3508};
  const bool tipoLaser = invertito ? !laser : laser;
  if (formato == u"vert") {
    if (tipoLaser) return {2480, 3508, 0, 47.5, 2480, 3508};
    return {2398, 3602, 40, 0, 2400, 3602};
  }
  if (tipoLaser) return {3508, 2480, 47.5, 0, 3508, 2480};
  return {3602, 2398, 0, 40, 3602, 2400};
}

QSize MisuraSfondoStampa(const QString& formato) {
  if (formato == u"vert") return {2480, 3602};
  if (formato == u"quad") return {3508, 3508};
  return {3602, 2480};
}

TaglioSfondo TaglioSfondoStampa(const MisurePagina& m, int b, QSize sfondo) {
  TaglioSfondo t;
  // 47.5 is taken as 48, as the half goes to the even neighbour.
  const int x0 = int(std::nearbyint(m.sfondoX)), y0 = int(std::nearbyint(m.sfondoY));
  const int w = m.larghezza + 2 * b, h = m.altezza + 2 * b;
  const double cx = sfondo.width() / 2.0, cy = sfondo.height() / 2.0;
  double f = 1;
  if (cx > 0 && cy > 0) {
    f = std::max({1.0, 1 + (b - x0) / cx, (x0 + m.larghezza + b) / cx - 1, 1 + (b - y0) / cy,
                  (y0 + m.altezza + b) / cy - 1});
  }
  t.fattore = f;
  if (f <= 1) {
    t.scalato = sfondo;
    t.taglio = QRect(x0 - b, y0 - b, w, h);
    return t;
  }
  t.scalato =
      QSize(int(std::ceil(sfondo.width() * f - 1e-9)), int(std::ceil(sfondo.height() * f - 1e-9)));
  // The same place about the centre in the scaled picture, held inside it.
  const int l = std::clamp(int(std::lround(x0 - b - cx + t.scalato.width() / 2.0)), 0,
                           std::max(0, t.scalato.width() - w));
  const int a = std::clamp(int(std::lround(y0 - b - cy + t.scalato.height() / 2.0)), 0,
                           std::max(0, t.scalato.height() - h));
  t.taglio = QRect(l, a, w, h);
  return t;
}

}  // namespace q4
