#include "print/MisureStampa.h"

#include <algorithm>
#include <cmath>

namespace q4 {

MisurePagina MisurePaginaStampa(const QString& formato, bool laser, bool invertito) {
  if (formato == u"quad") return {3508, 3508, 0, 0, 3508, 3508};
  const bool tipoLaser = invertito ? !laser : laser;
  if (formato == u"vert") {
    if (tipoLaser) return {2480, 3508, 0, 47.5, 2480, 3508};
    return {2398, 3602, 0, 47.5, 2480, 3508};
  }
  if (tipoLaser) return {3508, 2480, 47.5, 0, 3508, 2480};
  return {3602, 2398, 47.5, 0, 3508, 2480};
}

QSize MisuraSfondoStampa(const QString& formato) {
  if (formato == u"vert") return {2480, 3602};
  if (formato == u"quad") return {3508, 3508};
  return {3602, 2480};
}

TaglioSfondo TaglioSfondoStampa(const MisurePagina& m, int b, QSize sfondo, bool personale) {
  TaglioSfondo t;
  const int w = m.larghezza + 2 * b, h = m.altezza + 2 * b;
  // The page's part: 47.5 is taken as 48, as the half goes to the even neighbour.
  double px = std::nearbyint(m.sfondoX), py = std::nearbyint(m.sfondoY), pl = m.sfondoL,
         pa = m.sfondoA;
  if (personale && !sfondo.isEmpty()) px = 0, py = 0, pl = sfondo.width(), pa = sfondo.height();
  const bool stirata = pl != m.larghezza || pa != m.altezza;
  // The background stretched so that the page's part is the page; the page's place in it.
  const double sx = stirata ? m.larghezza / pl : 1, sy = stirata ? m.altezza / pa : 1;
  const double x0 = px * sx, y0 = py * sy;
  const double cx = sfondo.width() * sx / 2.0, cy = sfondo.height() * sy / 2.0;
  double f = 1;
  if (cx > 0 && cy > 0) {
    f = std::max({1.0, 1 + (b - x0) / cx, (x0 + m.larghezza + b) / cx - 1, 1 + (b - y0) / cy,
                  (y0 + m.altezza + b) / cy - 1});
  }
  t.fattore = f;
  if (f <= 1 && !stirata) {
    t.scalato = sfondo;
    t.taglio = QRect(int(x0) - b, int(y0) - b, w, h);
    return t;
  }
  t.scalato = QSize(int(std::ceil(2 * cx * f - 1e-9)), int(std::ceil(2 * cy * f - 1e-9)));
  // The same place about the centre in the scaled picture, held inside it.
  const int l = std::clamp(int(std::lround(x0 - b - cx + t.scalato.width() / 2.0)), 0,
                           std::max(0, t.scalato.width() - w));
  const int a = std::clamp(int(std::lround(y0 - b - cy + t.scalato.height() / 2.0)), 0,
                           std::max(0, t.scalato.height() - h));
  t.taglio = QRect(l, a, w, h);
  return t;
}

}  // namespace q4
