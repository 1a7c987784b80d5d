/*
 * Draws the button symbols and single characters as scalable shapes on a painter the caller owns.
 * DisegnaSimbolo lays a Quadro over the given area, which turns fractions between 0 and 1 into
 * painter coordinates, and its switch then draws the symbol on the spot, through a helper, or as a
 * character through DisegnaGlifo. The helpers leave their pen and brush behind, so a step that
 * draws after one sets its own, and the save and restore around the switch keep colours and
 * rotations from leaking to the caller. DisegnaBarratura goes on afterwards, over the symbol.
 */
#include "data/simboli.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "data/disegno.h"

namespace q4data {
namespace {

// Maps the unit square onto the largest square centred in an area.
struct Quadro {
  QRectF q;
  explicit Quadro(const QRectF& area) {
    const qreal lato = qMin(area.width(), area.height());
    // An area of 40 by 20 at the origin gives the square from (10, 0) to (30, 20), so (0.5, 0.5)
    // lands on (20, 10) and symbols keep their proportions in wide areas.
    q = QRectF(area.center().x() - lato / 2, area.center().y() - lato / 2, lato, lato);
  }
  QPointF operator()(qreal x, qreal y) const {
    return QPointF(q.left() + x * q.width(), q.top() + y * q.height());
  }
  qreal l(qreal v) const { return v * q.width(); }
  // Takes two corners, not a corner and a size: r(0.12, 0.1, 0.88, 0.2) is 0.76 wide and 0.1 high.
  QRectF r(qreal x0, qreal y0, qreal x1, qreal y1) const {
    return QRectF((*this)(x0, y0), (*this)(x1, y1));
  }
};

// Round caps reach half the pen width past each end: a 0.14 line from 0.24 to 0.76 covers 0.17 to
// 0.83.
QPen Tratto(const QColor& c, qreal larghezza) {
  QPen pen(c, larghezza);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

void Triangolo(QPainter& p, const Quadro& u, QPointF a, QPointF b, QPointF c, const QColor& col) {
  QPolygonF t;
  t << u(a.x(), a.y()) << u(b.x(), b.y()) << u(c.x(), c.y());
  p.setPen(Qt::NoPen);
  p.setBrush(col);
  p.drawPolygon(t);
}

// A straight arrow from (x0, y0) to (x1, y1) in unit coordinates.
void Freccia(QPainter& p, const Quadro& u, qreal x0, qreal y0, qreal x1, qreal y1,
             const QColor& c) {
  p.setPen(Tratto(c, u.l(0.11)));
  const QLineF linea(u(x0, y0), u(x1, y1));
  // The shaft ends 0.16 of the side before the tip, so its round cap stays hidden under the head.
  // On a side of 100, an arrow from 44 to 6 has its shaft stop at 22. qMax keeps a zero length
  // from dividing.
  const QLineF corta(linea.p1(), linea.pointAt(1.0 - u.l(0.16) / qMax(1.0, linea.length())));
  p.drawLine(corta);
  QLineF ala(linea.p2(), linea.p1());
  ala.setLength(u.l(0.24));
  // ala runs back from the tip; turned 32 degrees either way it gives the two rear corners of the
  // head.
  QLineF a1 = ala, a2 = ala;
  a1.setAngle(ala.angle() + 32);
  a2.setAngle(ala.angle() - 32);
  QPolygonF punta;
  punta << linea.p2() << a1.p2() << a2.p2();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(punta);
}

// Bar at the top, the photo below it pushed against the bar, an arrow under the photo.
void AllineaInAlto(QPainter& p, const Quadro& u, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawRect(u.r(0.12, 0.1, 0.88, 0.2));
  p.setPen(Tratto(c, u.l(0.07)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(u.r(0.3, 0.26, 0.7, 0.56));
  Freccia(p, u, 0.5, 0.92, 0.5, 0.62, c);
}

void Lente(QPainter& p, const Quadro& u, const QColor& c, bool piu) {
  p.setBrush(Qt::NoBrush);
  p.setPen(Tratto(c, u.l(0.09)));
  p.drawEllipse(u.r(0.12, 0.12, 0.66, 0.66));
  p.setPen(Tratto(c, u.l(0.15)));
  p.drawLine(u(0.62, 0.62), u(0.88, 0.88));
  p.setPen(Tratto(c, u.l(0.08)));
  p.drawLine(u(0.26, 0.39), u(0.52, 0.39));
  if (piu) p.drawLine(u(0.39, 0.26), u(0.39, 0.52));
}

void Occhio(QPainter& p, const Quadro& u, const QColor& c) {
  QPainterPath mandorla;
  mandorla.moveTo(u(0.06, 0.5));
  // The control points pull the curve only half way, so the lids peak at 0.29 and 0.71, and the
  // iris of radius 0.17 just fits between them.
  mandorla.quadTo(u(0.5, 0.08), u(0.94, 0.5));
  mandorla.quadTo(u(0.5, 0.92), u(0.06, 0.5));
  p.setPen(Tratto(c, u.l(0.07)));
  p.setBrush(QColor(0xff, 0xff, 0xff));
  p.drawPath(mandorla);
  p.setPen(Qt::NoPen);
  p.setBrush(colori::kRosso);
  p.drawEllipse(u(0.5, 0.5), u.l(0.17), u.l(0.17));
  p.setBrush(QColor(0x20, 0x10, 0x10));
  p.drawEllipse(u(0.5, 0.5), u.l(0.07), u.l(0.07));
}

void Lucchetto(QPainter& p, const Quadro& u, const QColor& c, const QColor& fondo) {
  p.setBrush(Qt::NoBrush);
  p.setPen(Tratto(c, u.l(0.1)));
  QPainterPath arco;
  arco.moveTo(u(0.32, 0.5));
  arco.lineTo(u(0.32, 0.34));
  arco.arcTo(u.r(0.32, 0.14, 0.68, 0.5), 180, -180);
  arco.lineTo(u(0.68, 0.5));
  p.drawPath(arco);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // Painted after the shackle so that the body covers its two ends.
  p.drawRoundedRect(u.r(0.2, 0.46, 0.8, 0.9), u.l(0.06), u.l(0.06));
  p.setBrush(fondo);
  p.drawEllipse(u(0.5, 0.63), u.l(0.07), u.l(0.07));
  p.drawRect(u.r(0.475, 0.64, 0.525, 0.78));
}

void Cestino(QPainter& p, const Quadro& u, const QColor& c) {
  p.setPen(Tratto(c, u.l(0.08)));
  p.setBrush(Qt::NoBrush);
  p.drawLine(u(0.16, 0.24), u(0.84, 0.24));
  p.drawLine(u(0.4, 0.24), u(0.42, 0.12));
  p.drawLine(u(0.42, 0.12), u(0.58, 0.12));
  p.drawLine(u(0.58, 0.12), u(0.6, 0.24));
  QPolygonF corpo;
  corpo << u(0.24, 0.32) << u(0.76, 0.32) << u(0.7, 0.9) << u(0.3, 0.9);
  p.drawPolygon(corpo);
  p.setPen(Tratto(c, u.l(0.05)));
  for (qreal x : {0.4, 0.5, 0.6}) p.drawLine(u(x, 0.42), u(x, 0.8));
}

void Ombra(QPainter& p, const Quadro& u, const QColor& c, const QColor& fondo) {
  p.setPen(Qt::NoPen);
  QColor ombra = c;
  ombra.setAlpha(150);
  p.setBrush(ombra);
  // Shadow first, sheet second: the filled sheet hides the part it overlaps and leaves a strip of
  // shadow at the right and below, from 0.7 to 0.88.
  p.drawRect(u.r(0.3, 0.3, 0.88, 0.88));
  p.setBrush(fondo);
  p.setPen(Tratto(c, u.l(0.07)));
  p.drawRect(u.r(0.14, 0.14, 0.7, 0.7));
}

void Foto(QPainter& p, const Quadro& u, const QRectF& r, const QColor& c) {
  p.setPen(Tratto(c, u.l(0.06)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  QPolygonF monte;
  monte << QPointF(r.left() + r.width() * 0.1, r.bottom() - r.height() * 0.12)
        << QPointF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.35)
        << QPointF(r.left() + r.width() * 0.7, r.bottom() - r.height() * 0.3)
        << QPointF(r.left() + r.width() * 0.9, r.bottom() - r.height() * 0.12);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(monte);
}

// allineamento is 0 for left, 1 for centred, 2 for right. The second line, 0.5 long, starts at
// 0.12, 0.25 or 0.38; those of 0.76 start at 0.12 in all three cases.
void Righe(QPainter& p, const Quadro& u, const QColor& c, int allineamento) {
  p.setPen(Tratto(c, u.l(0.08)));
  const qreal lunghezze[] = {0.76, 0.5, 0.76, 0.44};
  for (int i = 0; i < 4; ++i) {
    const qreal y = 0.2 + i * 0.2;
    const qreal l = lunghezze[i];
    qreal x0 = 0.12;
    if (allineamento == 1) x0 = 0.5 - l / 2;
    if (allineamento == 2) x0 = 0.88 - l;
    p.drawLine(u(x0, y), u(x0 + l, y));
  }
}

}  // namespace

// The text becomes an outline centred by its inked bounds, not by font metrics, so a sign sits in
// the middle whatever its baseline. Smoothing is left as the caller set it. A spessore above 0
// adds a stroke around the shape.
void DisegnaGlifo(QPainter& p, const QRectF& area, const QString& testo, const QColor& colore,
                  qreal scala, bool grassetto, bool corsivo, qreal spessore) {
  QPainterPath percorso;
  percorso.addText(0, 0, Carattere(area.height() * scala, grassetto, corsivo), testo);
  const QRectF b = percorso.boundingRect();
  qreal fattore = 1.0;
  // Only shrinks, and only by width: 23 wide in an area of 20 gives 18.4 / 23 = 0.8. An empty
  // outline, of width 0, skips the division.
  if (b.width() > area.width() * 0.92) fattore = area.width() * 0.92 / b.width();
  p.save();
  // The last transform acts first: centre of the outline to the origin, then the scaling, then the
  // move to the middle of area.
  p.translate(area.center());
  p.scale(fattore, fattore);
  p.translate(-b.center());
  // The pen is scaled along with the shape, so dividing cancels that: 2 at a factor of 0.8 becomes
  // 2.5 and shows as 2.
  if (spessore > 0)
    p.setPen(QPen(colore, spessore / fattore, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  else
    p.setPen(Qt::NoPen);
  p.setBrush(colore);
  p.drawPath(percorso);
  p.restore();
}

void DisegnaBarratura(QPainter& p, const QRectF& area) {
  const Quadro u(area);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The white stroke goes first and is 0.08 wider, leaving a rim of 0.04 on each side of the red
  // that parts it from the symbol.
  p.setPen(Tratto(QColor(0xff, 0xff, 0xff), u.l(0.2)));
  p.drawLine(u(0.84, 0.14), u(0.16, 0.86));
  p.setPen(Tratto(colori::kRosso, u.l(0.12)));
  p.drawLine(u(0.84, 0.14), u(0.16, 0.86));
  p.restore();
}

// c is the ink and fondo the colour behind the symbol, used where a shape has to hide what lies
// under it or look hollow. A simbolo without a case draws nothing.
void DisegnaSimbolo(QPainter& p, const QRectF& area, Simbolo simbolo, const QColor& c,
                    const QColor& fondo) {
  const Quadro u(area);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  switch (simbolo) {
    case Simbolo::Nessuno:
      break;
    case Simbolo::Chiudi:
      p.setPen(Tratto(c, u.l(0.14)));
      p.drawLine(u(0.26, 0.26), u(0.74, 0.74));
      p.drawLine(u(0.74, 0.26), u(0.26, 0.74));
      break;
    case Simbolo::Riduci:
      p.setPen(Tratto(c, u.l(0.14)));
      p.drawLine(u(0.24, 0.72), u(0.76, 0.72));
      break;
    case Simbolo::Info:
      DisegnaGlifo(p, u.q, QStringLiteral("?"), c, 0.85);
      break;
    case Simbolo::Finestre:
      p.setPen(Tratto(c, u.l(0.09)));
      p.drawRect(u.r(0.38, 0.2, 0.8, 0.58));
      p.setBrush(fondo);
      p.drawRect(u.r(0.2, 0.42, 0.62, 0.8));
      break;
    case Simbolo::Primo:
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRect(u.r(0.2, 0.22, 0.3, 0.78));
      Triangolo(p, u, {0.78, 0.22}, {0.78, 0.78}, {0.34, 0.5}, c);
      break;
    case Simbolo::Indietro:
      Triangolo(p, u, {0.7, 0.2}, {0.7, 0.8}, {0.26, 0.5}, c);
      break;
    case Simbolo::Avanti:
      Triangolo(p, u, {0.3, 0.2}, {0.3, 0.8}, {0.74, 0.5}, c);
      break;
    case Simbolo::Ultimo:
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRect(u.r(0.7, 0.22, 0.8, 0.78));
      Triangolo(p, u, {0.22, 0.22}, {0.22, 0.78}, {0.66, 0.5}, c);
      break;
    case Simbolo::PaginaSx:
      p.setPen(Tratto(c, u.l(0.07)));
      p.drawRect(u.r(0.5, 0.14, 0.86, 0.86));
      Freccia(p, u, 0.44, 0.5, 0.06, 0.5, c);
      break;
    case Simbolo::PaginaDx:
      p.setPen(Tratto(c, u.l(0.07)));
      p.drawRect(u.r(0.14, 0.14, 0.5, 0.86));
      Freccia(p, u, 0.56, 0.5, 0.94, 0.5, c);
      break;
    case Simbolo::Su:
      Triangolo(p, u, {0.18, 0.72}, {0.82, 0.72}, {0.5, 0.26}, c);
      break;
    case Simbolo::Giu:
      Triangolo(p, u, {0.18, 0.28}, {0.82, 0.28}, {0.5, 0.74}, c);
      break;
    case Simbolo::Testo:
      DisegnaGlifo(p, u.q, QStringLiteral("T"), c, 0.9);
      break;
    case Simbolo::TestoRuotato:
      // A word written on a slant, with the line it runs along.
      p.translate(u.q.center());
      p.rotate(-30);
      p.translate(-u.q.center());
      DisegnaGlifo(p, u.r(0.0, 0.0, 1.0, 0.74), QStringLiteral("ab"), c, 0.95);
      p.setPen(Tratto(c, u.l(0.08)));
      p.drawLine(u(0.04, 0.86), u(0.96, 0.86));
      break;
    case Simbolo::Ingrandisce:
      Lente(p, u, c, true);
      break;
    case Simbolo::Rimpicciolisce:
      Lente(p, u, c, false);
      break;
    case Simbolo::Matita: {
      QPolygonF corpo;
      corpo << u(0.3, 0.86) << u(0.14, 0.86) << u(0.14, 0.7) << u(0.66, 0.18) << u(0.82, 0.34);
      p.setPen(Tratto(c, u.l(0.07)));
      p.setBrush(fondo);
      p.drawPolygon(corpo);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF() << u(0.14, 0.86) << u(0.14, 0.72) << u(0.28, 0.86));
      p.drawPolygon(QPolygonF() << u(0.6, 0.24) << u(0.72, 0.12) << u(0.88, 0.28) << u(0.76, 0.4));
      p.setPen(Tratto(c, u.l(0.05)));
      p.drawLine(u(0.22, 0.7), u(0.64, 0.28));
      break;
    }
    case Simbolo::AllineaSu:
    case Simbolo::AllineaGiu:
    case Simbolo::AllineaSx:
    case Simbolo::AllineaDx: {
      // The base drawing has its bar at the top; painter angles turn clockwise, so 90 carries the
      // bar to the right side and -90 to the left.
      const int gradi = simbolo == Simbolo::AllineaGiu  ? 180
                        : simbolo == Simbolo::AllineaSx ? -90
                        : simbolo == Simbolo::AllineaDx ? 90
                                                        : 0;
      p.translate(u.q.center());
      p.rotate(gradi);
      p.translate(-u.q.center());
      AllineaInAlto(p, u, c);
      break;
    }
    case Simbolo::Occhio:
      Occhio(p, u, c);
      break;
    case Simbolo::PortaSu:
      p.setPen(Tratto(c, u.l(0.07)));
      p.setBrush(fondo);
      p.drawRect(u.r(0.12, 0.12, 0.6, 0.6));
      p.setBrush(c);
      p.drawRect(u.r(0.4, 0.4, 0.88, 0.88));
      break;
    // Same two squares as in PortaSu in the opposite order: the last one drawn wins the overlap
    // from 0.4 to 0.6.
    case Simbolo::PortaGiu:
      p.setPen(Tratto(c, u.l(0.07)));
      p.setBrush(c);
      p.drawRect(u.r(0.4, 0.4, 0.88, 0.88));
      p.setBrush(fondo);
      p.drawRect(u.r(0.12, 0.12, 0.6, 0.6));
      break;
    case Simbolo::Forbici:
      DisegnaGlifo(p, u.q, QString(QChar(0x2702)), c, 0.95, false, false, u.l(0.05));
      break;
    case Simbolo::Lucchetto:
      Lucchetto(p, u, c, fondo);
      break;
    case Simbolo::Cestino:
      Cestino(p, u, c);
      break;
    case Simbolo::Ombra:
      Ombra(p, u, c, fondo);
      break;
    case Simbolo::Ruota:
      DisegnaGlifo(p, u.q, QString(QChar(0x21BB)), c, 1.0);
      break;
    case Simbolo::RuotaSx:
      DisegnaGlifo(p, u.q, QString(QChar(0x21BA)), c, 1.0);
      break;
    case Simbolo::Ripristina:
      Foto(p, u, u.r(0.26, 0.3, 0.9, 0.84), c);
      p.setPen(Tratto(c, u.l(0.08)));
      p.setBrush(Qt::NoBrush);
      // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: this one
      // starts at the top and sweeps 240 degrees to the lower right, with the arrowhead at its
      // start.
      p.drawArc(u.r(0.06, 0.06, 0.46, 0.46), 90 * 16, 240 * 16);
      Triangolo(p, u, {0.2, 0.0}, {0.34, 0.13}, {0.2, 0.24}, c);
      break;
    case Simbolo::RiflettiOrizz:
    case Simbolo::RiflettiVert:
      // A quarter turn makes the left and right pair an upper and lower one, with the dashed axis
      // lying flat.
      if (simbolo == Simbolo::RiflettiVert) {
        p.translate(u.q.center());
        p.rotate(90);
        p.translate(-u.q.center());
      }
      Triangolo(p, u, {0.42, 0.2}, {0.42, 0.8}, {0.08, 0.8}, c);
      p.setPen(Tratto(c, u.l(0.06)));
      p.setBrush(Qt::NoBrush);
      p.drawPolygon(QPolygonF() << u(0.58, 0.2) << u(0.58, 0.8) << u(0.92, 0.8));
      p.setPen(QPen(c, u.l(0.04), Qt::DashLine));
      p.drawLine(u(0.5, 0.06), u(0.5, 0.94));
      break;
    case Simbolo::TestoSx:
      Righe(p, u, c, 0);
      break;
    case Simbolo::TestoCentro:
      Righe(p, u, c, 1);
      break;
    case Simbolo::TestoDx:
      Righe(p, u, c, 2);
      break;
    case Simbolo::Tavolozza: {
      p.setPen(Tratto(c, u.l(0.06)));
      p.setBrush(QColor(0xf6, 0xe7, 0xc8));
      p.drawEllipse(u.r(0.08, 0.16, 0.92, 0.84));
      p.setPen(Qt::NoPen);
      const QColor macchie[] = {colori::kRosso, QColor(0x1f, 0xa0, 0x3a), QColor(0x25, 0x45, 0xe0),
                                QColor(0xf0, 0xc0, 0x10)};
      const QPointF posti[] = {{0.3, 0.36}, {0.5, 0.3}, {0.7, 0.38}, {0.72, 0.6}};
      for (int i = 0; i < 4; ++i) {
        p.setBrush(macchie[i]);
        p.drawEllipse(u(posti[i].x(), posti[i].y()), u.l(0.08), u.l(0.08));
      }
      p.setBrush(fondo);
      p.drawEllipse(u(0.38, 0.62), u.l(0.08), u.l(0.08));
      break;
    }
    case Simbolo::Grassetto:
      DisegnaGlifo(p, u.q, QStringLiteral("G"), c, 0.85, true);
      break;
    case Simbolo::Corsivo:
      DisegnaGlifo(p, u.q, QStringLiteral("C"), c, 0.85, false, true);
      break;
    case Simbolo::MaiuscMinusc:
      DisegnaGlifo(p, u.q, QStringLiteral("A\u2192a"), c, 0.6);
      break;
    case Simbolo::MinuscMaiusc:
      DisegnaGlifo(p, u.q, QStringLiteral("a\u2192A"), c, 0.6);
      break;
    case Simbolo::Interlinea:
      p.setPen(Tratto(c, u.l(0.07)));
      for (qreal y : {0.22, 0.5, 0.78}) p.drawLine(u(0.42, y), u(0.9, y));
      Freccia(p, u, 0.2, 0.5, 0.2, 0.1, c);
      Freccia(p, u, 0.2, 0.5, 0.2, 0.9, c);
      break;
    case Simbolo::OmbraTesto: {
      QColor ombra = c;
      ombra.setAlpha(110);
      // The shadow is painted first, 0.08 right and down, so the letter covers it where they
      // overlap.
      DisegnaGlifo(p, u.q.translated(u.l(0.08), u.l(0.08)), QStringLiteral("S"), ombra, 0.85);
      DisegnaGlifo(p, u.q, QStringLiteral("S"), c, 0.85);
      break;
    }
    case Simbolo::Meno:
      // At least 2 pixels wide, since 0.16 of a 10 pixel side would be only 1.6. Flat caps end
      // exactly at 0.2 and 0.8, and Piu uses the same pen, so the two signs match.
      p.setPen(QPen(c, qMax(2.0, u.l(0.16)), Qt::SolidLine, Qt::FlatCap));
      p.drawLine(u(0.2, 0.5), u(0.8, 0.5));
      break;
    case Simbolo::Piu:
      p.setPen(QPen(c, qMax(2.0, u.l(0.16)), Qt::SolidLine, Qt::FlatCap));
      p.drawLine(u(0.2, 0.5), u(0.8, 0.5));
      p.drawLine(u(0.5, 0.2), u(0.5, 0.8));
      break;
    case Simbolo::Mano: {
      // A black hand outlined in white, so it shows on light and dark panels alike.
      QPainterPath mano;
      mano.addText(0, 0, Carattere(u.l(0.95), false), QString(QChar(0x261D)));
      const QRectF b = mano.boundingRect();
      p.translate(u.q.center());
      // Both axes use the height factor, so the hand keeps its shape and ends up 0.86 of the side
      // high. The pen is scaled too, hence its width is given as a share of b.height().
      p.scale(u.l(0.86) / b.height(), u.l(0.86) / b.height());
      p.translate(-b.center());
      p.setPen(QPen(QColor(0xff, 0xff, 0xff), b.height() * 0.08));
      p.setBrush(QColor(0, 0, 0));
      p.drawPath(mano);
      break;
    }
  }
  p.restore();
}

}  // namespace q4data
