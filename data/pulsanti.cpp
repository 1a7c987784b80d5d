// The button pictures: every state of every button the windows take from the picture stores.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <cstdio>

#include "data/disegno.h"
#include "data/generatori.h"
#include "data/simboli.h"

namespace q4data {
namespace {

// Captions scale with the button, from the small tabs up to the big choice buttons.
qreal PixelDidascalia(const QRectF& interno) {
  // Takes 58 percent of the inner height, held between 9 and 17 pixels: a height of 20 gives 11.6,
  // one of 40 stays at 17.
  return qBound<qreal>(9.0, interno.height() * 0.58, 17.0);
}

void Pulsante(QPainter& p, const VocePulsante& v, const QRect& r) {
  const QRectF interno = DisegnaFaccia(p, r, v.aspetto);
  const QColor inchiostro = ColoreInchiostro(v.aspetto);
  QRectF areaTesto = interno;
  if (v.simbolo != Simbolo::Nessuno) {
    const qreal lato = interno.height();
    const QRectF areaSimbolo(interno.left() + 2, interno.top(), lato, lato);
    DisegnaSimbolo(p, areaSimbolo.adjusted(2, 2, -2, -2), v.simbolo, inchiostro,
                   ColoreFaccia(v.aspetto));
    // setLeft moves only the left edge, so the caption area gets narrower and does not slide out
    // at the right. With interno from 4 to 104 and 20 high, the symbol square covers 6 to 26 and
    // the caption runs from 28 to 104.
    areaTesto.setLeft(areaSimbolo.right() + 2);
  }
  DisegnaTestoAdattato(p, areaTesto, QString::fromUtf8(v.testo), inchiostro,
                       PixelDidascalia(interno));
}

// Tall buttons and the tabs of the vertical navigator: the caption reads upwards.
void PulsanteVerticale(QPainter& p, const VocePulsante& v, const QRect& r) {
  DisegnaFaccia(p, r, v.aspetto);
  const QRectF interno = QRectF(r).adjusted(2, 3, -2, -3);
  p.save();
  p.translate(interno.center());
  p.rotate(-90);
  // With the origin at the centre and the axes turned, width and height swap places: an inner room
  // of 24 by 80 becomes a box of 80 by 24 from (-40, -12). PixelDidascalia then sees 24 as the
  // height, so the narrow side decides the caption size.
  const QRectF ruotato(-interno.height() / 2, -interno.width() / 2, interno.height(),
                       interno.width());
  DisegnaTestoAdattato(p, ruotato, QString::fromUtf8(v.testo), ColoreInchiostro(v.aspetto),
                       PixelDidascalia(ruotato));
  p.restore();
}

void Icona(QPainter& p, const VocePulsante& v, const QRect& r) {
  const QRectF interno = DisegnaFaccia(p, r, v.aspetto);
  const QRectF area = interno.adjusted(1, 1, -1, -1);
  DisegnaSimbolo(p, area, v.simbolo, ColoreInchiostro(v.aspetto), ColoreFaccia(v.aspetto));
  // The slash uses the same area as the symbol and has to come after it, or the symbol would cover
  // it.
  if (v.genere == Genere::IconaBarrata) DisegnaBarratura(p, area);
}

// Orange square; the rest look is dull, the mouse-over look bright.
void Titolo(QPainter& p, const VocePulsante& v, const QRect& r) {
  const bool acceso = v.aspetto == Aspetto::Giallo;
  const QColor faccia = acceso ? colori::kTitoloAcceso : colori::kTitoloRiposo;
  p.fillRect(r, colori::kBarraTitolo);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(faccia.darker(150), 1));
  p.setBrush(faccia);
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  const QColor segno = acceso ? QColor(0x4a, 0x24, 0x00) : QColor(0xff, 0xee, 0xdd);
  DisegnaSimbolo(p, QRectF(r).adjusted(3, 3, -3, -3), v.simbolo, segno, faccia);
}

void Punto(QPainter& p, const VocePulsante& v, const QRect& r) {
  p.fillRect(r, colori::kPannello);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c = QRectF(r).center();
  // The 1.5 pixels leave room for the outline, half of which lies outside the circle. In a 16
  // pixel square raggio is 6.5; the pressed ring has radius 6 and a 2.5 pen, so it reaches 7.25 of
  // the 8 available.
  const qreal raggio = qMin(r.width(), r.height()) / 2.0 - 1.5;
  switch (v.aspetto) {
    case Aspetto::Giallo:
      p.setPen(QPen(colori::kOro.darker(140), 1.5));
      p.setBrush(colori::kOro);
      p.drawEllipse(c, raggio, raggio);
      break;
    case Aspetto::Premuto:
      p.setPen(QPen(colori::kBluAnello, 2.5));
      p.setBrush(QColor(0xff, 0xff, 0xff));
      p.drawEllipse(c, raggio - 0.5, raggio - 0.5);
      p.setPen(Qt::NoPen);
      p.setBrush(colori::kRosso);
      p.drawEllipse(c, raggio * 0.55, raggio * 0.55);
      break;
    default:
      p.setPen(QPen(QColor(0x8c, 0x95, 0xa2), 1.8));
      p.setBrush(QColor(0xf7, 0xf8, 0xfa));
      p.drawEllipse(c, raggio - 0.5, raggio - 0.5);
      break;
  }
}

void Spunta(QPainter& p, const VocePulsante& v, const QRect& r) {
  p.fillRect(r, colori::kPannello);
  const bool spuntata = v.aspetto == Aspetto::Premuto;
  // drawRect with a one pixel pen covers one pixel more than the width, hence -2 at the right and
  // bottom: in a 16 pixel square the box covers pixels 1 to 14, with one pixel free on each side.
  const QRect casella = r.adjusted(1, 1, -2, -2);
  p.setPen(QPen(spuntata ? QColor(0x1b, 0x36, 0x62) : QColor(0x5a, 0x66, 0x78), 1));
  p.setBrush(spuntata ? colori::kFacciaPremuta : QColor(0xff, 0xff, 0xff));
  p.drawRect(casella);
  if (spuntata) {
    // Smoothing starts only now, for the slanted tick; the box is already drawn without it and
    // keeps crisp edges.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(0xff, 0xff, 0xff), 2.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    const QRectF c = QRectF(casella);
    QPainterPath segno;
    segno.moveTo(c.left() + c.width() * 0.2, c.top() + c.height() * 0.52);
    segno.lineTo(c.left() + c.width() * 0.42, c.top() + c.height() * 0.76);
    segno.lineTo(c.left() + c.width() * 0.82, c.top() + c.height() * 0.24);
    p.drawPath(segno);
  }
}

// Minus and plus of the photo adjustments; the colour rows show their colour. Under the pointer
// the button is two pixels larger and framed in yellow.
void Regolazione(QPainter& p, const VocePulsante& v, const QRect& r) {
  // testo holds a colour name here, not a caption; null or empty means the neutral face.
  const bool colorato = v.testo && *v.testo;
  const QColor colore = colorato ? ColoreDaNome(v.testo) : colori::kFacciaNormale;
  QRect faccia = r;
  if (v.aspetto == Aspetto::Giallo) {
    p.fillRect(r, colori::kFacciaGialla);
    p.setPen(QPen(colori::kFacciaGialla.darker(170), 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // On a 24 pixel button the frame takes pixels 0 and 23, yellow shows at 1 and 22, the dark
    // ring takes 2 and 21, and the face keeps 3 to 20.
    faccia = r.adjusted(3, 3, -3, -3);
    p.fillRect(faccia, colore);
    // A dark ring between frame and face, so even the yellow row shows its frame.
    p.setPen(QPen(QColor(0x4a, 0x33, 0x00), 1));
    p.drawRect(faccia.adjusted(-1, -1, 0, 0));
  } else {
    // At rest a plain grey rim, where the yellow frame shows under the pointer.
    p.fillRect(r, colore);
    p.setPen(QPen(QColor(0x6e, 0x78, 0x88), 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(0xa6, 0xae, 0xba), 1));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    faccia = r.adjusted(2, 2, -2, -2);
  }
  // Dark colours get a white sign, light ones a dark sign. qGray weighs the channels 11, 16 and 5
  // over 32: pure blue gives 39 and a white sign, pure yellow 215 and a dark one. The neutral face
  // gets the dark sign whatever its grey value.
  const QColor segno =
      colorato && qGray(colore.rgb()) < 150 ? QColor(0xff, 0xff, 0xff) : QColor(0x1c, 0x2a, 0x40);
  DisegnaSimbolo(p, QRectF(faccia).adjusted(1, 1, -1, -1), v.simbolo, segno, colore);
}

void Etichetta(QPainter& p, const VocePulsante& v, const QRect& r) {
  p.fillRect(r, colori::kPannello);
  p.setPen(QPen(QColor(0xb4, 0xbe, 0xcc), 1));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  DisegnaTestoAdattato(p, QRectF(r).adjusted(4, 1, -4, -2), QString::fromUtf8(v.testo),
                       QColor(0x22, 0x35, 0x52), qMin(16.0, r.height() * 0.62));
}

void Avviso(QPainter& p, const VocePulsante& v, const QRect& r) {
  p.fillRect(r, QColor(0xfd, 0xe6, 0xdc));
  p.setPen(QPen(colori::kRosso, 2));
  p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
  // A notice 40 pixels high gets a 28 pixel triangle box at (6, 6), and the text starts at 40, six
  // pixels after it.
  const QRectF triangolo(r.left() + 6, r.top() + 6, r.height() - 12, r.height() - 12);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(colori::kRosso);
  p.drawPolygon(QPolygonF() << QPointF(triangolo.center().x(), triangolo.top())
                            << triangolo.bottomRight() << triangolo.bottomLeft());
  DisegnaGlifo(p, triangolo.adjusted(0, triangolo.height() * 0.25, 0, 0), QStringLiteral("!"),
               QColor(0xff, 0xff, 0xff), 0.8);
  DisegnaTestoAdattato(p, QRectF(r).adjusted(triangolo.width() + 12, 3, -6, -3),
                       QString::fromUtf8(v.testo), colori::kRosso.darker(130), 18);
}

void Spia(QPainter& p, const VocePulsante& v, const QRect& r) {
  p.fillRect(r, colori::kPannello);
  p.setRenderHint(QPainter::Antialiasing, true);
  // testo names the lamp's colour; nothing is written on the picture.
  const QColor colore = ColoreDaNome(v.testo);
  const QPointF c = QRectF(r).center();
  const qreal raggio = qMin(r.width(), r.height()) / 2.0 - 1.5;
  p.setPen(QPen(colore.darker(160), 1.5));
  p.setBrush(colore);
  p.drawEllipse(c, raggio, raggio);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 140));
  p.drawEllipse(QPointF(c.x() - raggio * 0.3, c.y() - raggio * 0.35), raggio * 0.3, raggio * 0.22);
}

QImage DisegnaPulsante(const VocePulsante& v) {
  const QRect r(0, 0, v.larghezza, v.altezza);
  // A cursor has no panel behind it and needs a clear background; the other kinds start from the
  // panel colour.
  QImage im = v.genere == Genere::Cursore
                  ? NuovaImmagineTrasparente(v.larghezza, v.altezza)
                  : NuovaImmagine(v.larghezza, v.altezza, colori::kPannello);
  QPainter p(&im);
  switch (v.genere) {
    case Genere::Pulsante:
    case Genere::Linguetta:
      Pulsante(p, v, r);
      break;
    case Genere::PulsanteVerticale:
    case Genere::LinguettaVerticale:
      PulsanteVerticale(p, v, r);
      break;
    case Genere::Icona:
    case Genere::IconaBarrata:
      Icona(p, v, r);
      break;
    case Genere::Titolo:
      Titolo(p, v, r);
      break;
    case Genere::Punto:
      Punto(p, v, r);
      break;
    case Genere::Spunta:
      Spunta(p, v, r);
      break;
    case Genere::Regolazione:
      Regolazione(p, v, r);
      break;
    case Genere::Etichetta:
      Etichetta(p, v, r);
      break;
    case Genere::Avviso:
      Avviso(p, v, r);
      break;
    case Genere::Spia:
      Spia(p, v, r);
      break;
    case Genere::Cursore:
      DisegnaSimbolo(p, QRectF(r), v.simbolo, QColor(0, 0, 0), QColor(0xff, 0xff, 0xff));
      break;
    // A kind without a case comes out as bare background; GeneraPulsanti skips the frame kinds and
    // Illustrazione before calling.
    default:
      break;
  }
  p.end();
  return im;
}

}  // namespace

// Stops at the first picture that cannot be saved; those written before it stay on disk.
bool GeneraPulsanti(const QString& cartella) {
  for (const VocePulsante& v : ManifestoPulsanti()) {
    if (DiCornice(v.genere) || v.genere == Genere::Illustrazione) continue;
    QString errore;
    if (!SalvaPng(DisegnaPulsante(v), PercorsoImmagine(cartella, v), &errore)) {
      std::fprintf(stderr, "q4datagen: %s\n", qPrintable(errore));
      return false;
    }
  }
  return true;
}

// Deletes the .png files below pulsanti that no entry of the manifest asks for. It goes on after a
// failed delete, so one locked file does not keep the rest, and reports the failure at the end.
bool TogliImmaginiAvanzate(const QString& cartella) {
  QSet<QString> attesi;
  // This takes in the kinds GeneraPulsanti skips too; without them their pictures would be deleted
  // as leftovers.
  for (const VocePulsante& v : ManifestoPulsanti())
    attesi.insert(QDir::cleanPath(PercorsoImmagine(cartella, v)));
  const QString radice = QDir(cartella).filePath(QStringLiteral("pulsanti"));
  bool riuscito = true;
  QDirIterator it(radice, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    // The names are compared as text, so both sides go through cleanPath: "a//b/./c.png" and
    // "a/b/c.png" must count as the same file.
    const QString file = QDir::cleanPath(it.next());
    if (attesi.contains(file)) continue;
    if (!QFile::remove(file)) {
      std::fprintf(stderr, "q4datagen: impossibile togliere %s\n", qPrintable(file));
      riuscito = false;
    }
  }
  return riuscito;
}

}  // namespace q4data
