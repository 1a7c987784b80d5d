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
  if (!stirata) {
    t.scalato = sfondo;
    t.taglio = QRect(int(px) - b, int(py) - b, w, h);
    return t;
  }
  // The background stretched so that the page's part is the page; the page's place in it, the
  // whole pixels of the stretched picture centred on its exact size. The bleed grows that place
  // on every side, at the same stretch.
  const double sx = m.larghezza / pl, sy = m.altezza / pa;
  const double x0 = px * sx, y0 = py * sy;
  const double esattaL = sfondo.width() * sx, esattaA = sfondo.height() * sy;
  t.scalato = QSize(int(std::ceil(esattaL - 1e-9)), int(std::ceil(esattaA - 1e-9)));
  const int l = std::clamp(int(std::lround(x0 + (t.scalato.width() - esattaL) / 2)), 0,
                           std::max(0, t.scalato.width() - m.larghezza));
  const int a = std::clamp(int(std::lround(y0 + (t.scalato.height() - esattaA) / 2)), 0,
                           std::max(0, t.scalato.height() - m.altezza));
  t.taglio = QRect(l - b, a - b, w, h);
  return t;
}

}  // namespace q4
