// The illustrations of the small notices: how to rotate a photo ("FormMsgRotate"), the key
// combinations and mouse gestures of the canvas ("FormCRTLavviso") and the news of this version
// ("FormMsgInput"). Each is drawn by code: key caps, a landscape thumbnail standing for a photo,
// the dashed frame of a selected photo, pointers and arrows, with Italian captions.
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <QtMath>
#include <cstdio>
#include <cstring>

#include "data/disegno.h"
#include "data/generatori.h"

namespace q4data {
namespace {

const QColor kInchiostro{0x22, 0x35, 0x52};
const QColor kCarta{0xfb, 0xfc, 0xfe};
const QColor kBordoCarta{0xb4, 0xbe, 0xcc};
const QColor kTitolo{0x2c, 0x3e, 0x57};
const QColor kRiga{0xe3, 0xe8, 0xef};
const QColor kAccento{0xd2, 0x5a, 0x12};  // the arrows that show a movement

// ---- small pieces ------------------------------------------------------------------------

// A light card over the whole picture with a thin rim, so the illustration stands out from the
// dialog's ground.
void Carta(QPainter& p, const QRect& r) {
  p.fillRect(r, kCarta);
  p.setPen(QPen(kBordoCarta, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Text wrapped inside `area` at the largest size up to `pixel` that fits it whole.
void Testo(QPainter& p, const QRectF& area, const QString& testo, qreal pixel, bool grassetto,
           const QColor& colore, int allineamento = Qt::AlignLeft | Qt::AlignVCenter) {
  const int flag = allineamento | Qt::TextWordWrap;
  QFont f = Carattere(pixel, grassetto);
  for (qreal px = pixel; px > 8; px -= 0.5) {
    f = Carattere(px, grassetto);
    const QRectF serve =
        QFontMetricsF(f).boundingRect(QRectF(0, 0, area.width(), 10000), flag, testo);
    if (serve.width() <= area.width() && serve.height() <= area.height()) break;
  }
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(f);
  p.setPen(colore);
  p.drawText(area, flag, testo);
  p.restore();
}

// Width of a key cap for its label: letters get a square cap, names a wider one.
qreal LarghezzaTasto(const QString& etichetta, qreal altezza) {
  if (etichetta.size() <= 1) return altezza + 2;
  const QFontMetricsF fm(Carattere(altezza * 0.5, true));
  return qMax(altezza + 2, fm.horizontalAdvance(etichetta) + altezza * 0.7);
}

// One key of the keyboard: a rounded cap lit from above with its label.
qreal Tasto(QPainter& p, QPointF origine, qreal altezza, const QString& etichetta) {
  const qreal larghezza = LarghezzaTasto(etichetta, altezza);
  const QRectF r(origine, QSizeF(larghezza, altezza));
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x6b, 0x76, 0x86));
  p.drawRoundedRect(r, 4, 4);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(0xff, 0xff, 0xff));
  g.setColorAt(1, QColor(0xd5, 0xdb, 0xe4));
  p.setBrush(g);
  p.setPen(QPen(QColor(0x8a, 0x94, 0xa3), 1));
  p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -3.5), 3, 3);
  p.restore();
  const qreal pixel = etichetta.size() <= 1 ? altezza * 0.58 : altezza * 0.5;
  DisegnaTestoAdattato(p, r.adjusted(2, 0, -2, -2), etichetta, QColor(0x1c, 0x24, 0x30), pixel);
  return larghezza;
}

// A row of keys joined by "+", as "Ctrl + Z"; returns where the row ends.
qreal Combinazione(QPainter& p, QPointF origine, qreal altezza, const QStringList& tasti) {
  qreal x = origine.x();
  for (int i = 0; i < tasti.size(); ++i) {
    if (i > 0) {
      DisegnaTestoAdattato(p, QRectF(x, origine.y(), 12, altezza - 2), QStringLiteral("+"),
                           kInchiostro, altezza * 0.6);
      x += 12;
    }
    x += Tasto(p, QPointF(x, origine.y()), altezza, tasti[i]);
  }
  return x;
}

// A photo as a landscape: sky, sun, two hills and a meadow, inside a white edge.
void Paesaggio(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xff, 0xff));
  p.drawRect(r);
  const qreal bordo = qMax<qreal>(1.5, qMin(r.width(), r.height()) * 0.05);
  const QRectF f = r.adjusted(bordo, bordo, -bordo, -bordo);
  p.setClipRect(f);
  QLinearGradient cielo(f.topLeft(), f.bottomLeft());
  cielo.setColorAt(0, QColor(0x4f, 0x93, 0xd8));
  cielo.setColorAt(0.7, QColor(0xb9, 0xdc, 0xf5));
  p.fillRect(f, cielo);
  p.setBrush(QColor(0xff, 0xd0, 0x3a));
  const qreal sole = f.height() * 0.13;
  p.drawEllipse(QPointF(f.left() + f.width() * 0.74, f.top() + f.height() * 0.27), sole, sole);
  const auto pt = [&f](qreal x, qreal y) {
    return QPointF(f.left() + x * f.width(), f.top() + y * f.height());
  };
  QPolygonF lontano;
  lontano << pt(-0.05, 0.78) << pt(0.28, 0.34) << pt(0.5, 0.62) << pt(0.66, 0.46) << pt(1.05, 0.8)
          << pt(1.05, 1.05) << pt(-0.05, 1.05);
  p.setBrush(QColor(0x6d, 0x84, 0x9c));
  p.drawPolygon(lontano);
  QPolygonF neve;
  neve << pt(0.28, 0.34) << pt(0.345, 0.43) << pt(0.29, 0.41) << pt(0.24, 0.44) << pt(0.215, 0.42);
  p.setBrush(QColor(0xf4, 0xf7, 0xfb));
  p.drawPolygon(neve);
  QPainterPath prato;
  prato.moveTo(pt(-0.05, 0.8));
  prato.cubicTo(pt(0.3, 0.62), pt(0.62, 0.9), pt(1.05, 0.7));
  prato.lineTo(pt(1.05, 1.05));
  prato.lineTo(pt(-0.05, 1.05));
  prato.closeSubpath();
  p.setBrush(QColor(0x4c, 0xa4, 0x3c));
  p.drawPath(prato);
  p.restore();
}

// The dashed border the canvas draws round the selected photo.
void BordoTratteggiato(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xff, 0xff, 0xff), 2));
  p.drawRect(r);
  QPen tratto(QColor(0x10, 0x10, 0x10), 1.6);
  tratto.setDashPattern({3, 2.5});
  p.setPen(tratto);
  p.drawRect(r);
  p.restore();
}

// The eight square handles of a selected photo.
void Maniglie(QPainter& p, const QRectF& r, qreal lato = 5) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
  p.setBrush(QColor(0xff, 0xff, 0xff));
  const qreal xs[3] = {r.left(), r.center().x(), r.right()};
  const qreal ys[3] = {r.top(), r.center().y(), r.bottom()};
  for (qreal y : ys)
    for (qreal x : xs) {
      if (x == xs[1] && y == ys[1]) continue;
      p.drawRect(QRectF(qRound(x - lato / 2), qRound(y - lato / 2), lato, lato));
    }
  p.restore();
}

// The ordinary mouse pointer with its tip at `punta`, `altezza` pixels tall.
void Puntatore(QPainter& p, QPointF punta, qreal altezza = 18) {
  const qreal k = altezza / 18.0;
  QPolygonF f;
  f << QPointF(0, 0) << QPointF(0, 15) << QPointF(3.6, 11.6) << QPointF(6.2, 17.4)
    << QPointF(8.6, 16.3) << QPointF(6.1, 10.8) << QPointF(11, 10.8);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.translate(punta);
  p.scale(k, k);
  p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0, 0, 0));
  p.drawPolygon(f);
  p.restore();
}

// An arrow head at `punta` pointing along `angolo` degrees (Qt's counter-clockwise angles).
void Punta(QPainter& p, QPointF punta, qreal angolo, qreal lunghezza, const QColor& c) {
  QLineF indietro(punta, punta + QPointF(lunghezza, 0));
  indietro.setAngle(angolo + 180);
  QLineF a1 = indietro, a2 = indietro;
  a1.setAngle(indietro.angle() + 28);
  a2.setAngle(indietro.angle() - 28);
  QPolygonF t;
  t << punta << a1.p2() << a2.p2();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(t);
}

// The slanted double arrow the pointer turns into over the dashed border: black with a white
// outline, as the canvas shows it.
void DoppiaFrecciaObliqua(QPainter& p, QPointF centro, qreal lunghezza) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF d(lunghezza / 2 / M_SQRT2, -lunghezza / 2 / M_SQRT2);
  const QPointF a = centro - d, b = centro + d;
  const qreal testa = lunghezza * 0.36;
  for (int passata = 0; passata < 2; ++passata) {
    const QColor c = passata == 0 ? QColor(0xff, 0xff, 0xff) : QColor(0, 0, 0);
    const qreal grosso = passata == 0 ? 4.5 : 1.8;
    p.setPen(QPen(c, grosso, Qt::SolidLine, Qt::RoundCap));
    const QPointF rientro(d.x() * 0.5, d.y() * 0.5);
    p.drawLine(a + rientro, b - rientro);
    if (passata == 0) {
      p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(c);
      for (const auto& [punta, angolo] : {std::pair{b, 45.0}, std::pair{a, 225.0}}) {
        QLineF l(punta, punta + QPointF(testa, 0));
        l.setAngle(angolo + 180);
        QLineF a1 = l, a2 = l;
        a1.setAngle(l.angle() + 28);
        a2.setAngle(l.angle() - 28);
        p.drawPolygon(QPolygonF{punta, a1.p2(), a2.p2()});
      }
    } else {
      Punta(p, b, 45, testa, c);
      Punta(p, a, 225, testa, c);
    }
  }
  p.restore();
}

// A curved arrow round `centro` from `da` to `a` degrees (Qt's counter-clockwise angles): the
// direction the mouse turns the photo.
void FrecciaCurva(QPainter& p, QPointF centro, qreal raggio, qreal da, qreal a,
                  const QColor& c = kAccento, qreal grosso = 2.2) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF cerchio(centro.x() - raggio, centro.y() - raggio, 2 * raggio, 2 * raggio);
  QPainterPath arco;
  arco.arcMoveTo(cerchio, da);
  arco.arcTo(cerchio, da, a - da);
  p.setPen(QPen(c, grosso, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arco);
  const QPointF fine = arco.currentPosition();
  // Tangent at the end: perpendicular to the radius, turning the way the arc goes.
  const qreal tangente = a + (a > da ? 90 : -90);
  Punta(p, fine, tangente, grosso * 4, c);
  p.restore();
}

// A straight arrow from `da` to `a`.
void Freccia(QPainter& p, QPointF da, QPointF a, const QColor& c = kAccento, qreal grosso = 2) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QLineF l(da, a);
  p.setPen(QPen(c, grosso, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QLineF(da, l.pointAt(1 - grosso * 3 / qMax<qreal>(1, l.length()))));
  Punta(p, a, l.angle(), grosso * 4.5, c);
  p.restore();
}

// The photo turned by `gradi` (clockwise on screen) round the centre of `r`, in its dashed
// border; the border's corners in picture coordinates land in `angoli` when asked.
void FotoRuotata(QPainter& p, const QRectF& r, qreal gradi, QPolygonF* angoli = nullptr) {
  p.save();
  p.translate(r.center());
  p.rotate(gradi);
  const QRectF locale(-r.width() / 2, -r.height() / 2, r.width(), r.height());
  Paesaggio(p, locale);
  BordoTratteggiato(p, locale.adjusted(-4, -4, 4, 4));
  if (angoli) {
    const QRectF b = locale.adjusted(-4, -4, 4, 4);
    *angoli =
        p.transform().map(QPolygonF{b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()});
  }
  p.restore();
}

// A text box of the tools panel showing a typed value, with its caption above it.
void CasellaTesto(QPainter& p, const QRectF& r, const QString& valore) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r, QColor(0xff, 0xff, 0xff));
  p.setPen(QPen(QColor(0x7a, 0x86, 0x99), 1));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
  Testo(p, r.adjusted(4, 0, -7, 0), valore, r.height() * 0.6, true, QColor(0, 0, 0),
        Qt::AlignRight | Qt::AlignVCenter);
  // The caret after the number.
  p.fillRect(QRectF(r.right() - 3, r.top() + 4, 1, r.height() - 8), QColor(0, 0, 0));
}

// The rotation box of the tools panel: its caption, the angle typed in it and the Invio key.
void PannelloRotazione(QPainter& p, const QRectF& r, const QString& angolo) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r, colori::kPannello);
  p.setPen(QPen(kBordoCarta, 1));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
  Testo(p, QRectF(r.left() + 6, r.top() + 3, r.width() - 12, 15), QStringLiteral("rotazione"), 11,
        true, kInchiostro, Qt::AlignLeft | Qt::AlignVCenter);
  const QRectF casella(r.left() + 6, r.top() + 20, 46, 20);
  CasellaTesto(p, casella, angolo);
  Testo(p, QRectF(casella.right() + 2, casella.top(), 10, casella.height()), QString(QChar(0x00B0)),
        14, true, kInchiostro, Qt::AlignLeft | Qt::AlignTop);
  Tasto(p, QPointF(casella.right() + 14, casella.top() - 1), 22, QStringLiteral("Invio"));
}

// The left part of a gesture strip holds the drawing, the right part its caption.
constexpr int kLarghezzaDisegno = 178;

void StrisciaGesto(QPainter& p, const QRect& r, const QString& titolo, const QString& spiega) {
  Carta(p, r);
  p.setPen(QPen(kRiga, 1));
  p.drawLine(kLarghezzaDisegno, 8, kLarghezzaDisegno, r.height() - 9);
  const QRectF testo(kLarghezzaDisegno + 10, 6, r.width() - kLarghezzaDisegno - 18,
                     r.height() - 12);
  Testo(p, QRectF(testo.left(), testo.top(), testo.width(), 18), titolo, 13, true, kTitolo,
        Qt::AlignLeft | Qt::AlignTop);
  Testo(p, testo.adjusted(0, 19, 0, 0), spiega, 12, false, kInchiostro,
        Qt::AlignLeft | Qt::AlignVCenter);
}

// ---- the pictures ------------------------------------------------------------------------

// FormMsgRotate: the photo turned a little inside its dashed border, the double arrow at its
// top-right corner and the curved arrow of the turn.
void RuotaFoto(QPainter& p, const QRect& r) {
  Carta(p, r);
  QPolygonF angoli;
  FotoRuotata(p, QRectF(30, 40, 78, 58), -12, &angoli);
  const QPointF angolo = angoli[1];  // top right
  FrecciaCurva(p, QPointF(69, 69), 60, 50, 12);
  DoppiaFrecciaObliqua(p, angolo + QPointF(6, -6), 22);
}

// FormCRTLavviso, Picture1: the keys of the canvas.
void PannelloTasti(QPainter& p, const QRect& r) {
  Carta(p, r);
  QLinearGradient g(0, 0, 0, 34);
  g.setColorAt(0, colori::kBarraTitoloChiara);
  g.setColorAt(1, colori::kBarraTitolo);
  p.fillRect(QRect(1, 1, r.width() - 2, 33), g);
  Testo(p, QRectF(12, 1, r.width() - 24, 33), QStringLiteral("Uso dei tasti nell'area di lavoro"),
        15, true, QColor(0xf2, 0xf6, 0xfb), Qt::AlignCenter);

  struct Riga {
    QStringList tasti;
    QStringList altri;  // a second combination on the same row
    const char* cosa;
  };
  const Riga righe[] = {
      {{"Ctrl"}, {}, "seleziona una foto"},
      {{"Alt"}, {}, "seleziona un testo"},
      {{"Ctrl", "Z"}, {}, "annulla e rivede l'ultima operazione"},
      {{"Alt", "Z"}, {}, "un passo indietro nell'elenco della storia"},
      {{"Alt", QString(QChar(0x2212))},
       {"Alt", "+"},
       "ruotano il testo selezionato a sinistra "
       "e a destra"},
      {{"Canc"}, {}, "elimina la foto o il testo selezionato"},
      {{"Ctrl", "S"}, {}, "salva l'album"},
      {{"Ctrl", "A"}, {}, "apre un album dall'elenco"},
      {{"Ctrl", "W"}, {}, "chiude l'album aperto"},
      {{"Ctrl", "R"}, {}, "mostra o nasconde le guide"},
  };
  constexpr qreal kAlto = 23, kPasso = 31.4, kTesto = 172;
  qreal y = 40;
  int n = 0;
  for (const Riga& riga : righe) {
    if (n++ % 2 == 1) p.fillRect(QRectF(1, y - 2, r.width() - 2, kPasso), QColor(0xf0, 0xf3, 0xf8));
    const qreal cima = y + (kPasso - kAlto) / 2 - 2;
    qreal x = Combinazione(p, QPointF(12, cima), kAlto, riga.tasti);
    if (!riga.altri.isEmpty()) {
      DisegnaTestoAdattato(p, QRectF(x, cima, 14, kAlto - 2), QStringLiteral("/"), kInchiostro, 13);
      Combinazione(p, QPointF(x + 14, cima), kAlto, riga.altri);
    }
    Testo(p, QRectF(kTesto, y - 2, r.width() - kTesto - 10, kPasso), QString::fromUtf8(riga.cosa),
          12.5, false, kInchiostro);
    y += kPasso;
  }
}

// FormCRTLavviso, Picture2: Ctrl held, a corner handle dragged outwards.
void RidimensionaConCtrl(QPainter& p, const QRect& r) {
  StrisciaGesto(p, r, QStringLiteral("Ridimensionare una foto"),
                QStringLiteral("tenere premuto Ctrl, cliccare sulla foto e trascinare le "
                               "maniglie"));
  Tasto(p, QPointF(10, 30), 24, QStringLiteral("Ctrl"));
  const QRectF foto(70, 12, 54, 38);
  Paesaggio(p, foto);
  // The larger size the drag leads to.
  p.save();
  QPen fantasma(QColor(0x7a, 0x86, 0x99), 1);
  fantasma.setDashPattern({2, 2});
  p.setPen(fantasma);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(foto.topLeft(), QSizeF(80, 56)));
  p.restore();
  BordoTratteggiato(p, foto.adjusted(-2, -2, 2, 2));
  Maniglie(p, foto.adjusted(-2, -2, 2, 2));
  Freccia(p, foto.bottomRight() + QPointF(5, 5), QPointF(foto.left() + 78, foto.top() + 54));
  Puntatore(p, QPointF(foto.left() + 80, foto.top() + 56), 17);
}

// FormCRTLavviso, Picture3: Alt held, the pointer on a text that lies over a photo.
void SelezionaTestoConAlt(QPainter& p, const QRect& r) {
  StrisciaGesto(p, r, QStringLiteral("Selezionare un testo sopra una foto"),
                QStringLiteral("tenere premuto Alt e cliccare sul testo: il testo viene "
                               "selezionato al posto della foto"));
  Tasto(p, QPointF(10, 30), 24, QStringLiteral("Alt"));
  const QRectF foto(62, 12, 100, 64);
  Paesaggio(p, foto);
  const QRectF testo(74, 46, 76, 22);
  Testo(p, testo, QStringLiteral("Vacanze"), 15, true, QColor(0xff, 0xff, 0xff), Qt::AlignCenter);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen sel(QColor(0xff, 0xd6, 0x4a), 1.5);
  sel.setDashPattern({3, 2});
  p.setPen(sel);
  p.setBrush(Qt::NoBrush);
  p.drawRect(testo.adjusted(-1, 0, 1, 0));
  p.restore();
  Puntatore(p, QPointF(testo.right() - 6, testo.bottom() - 5), 17);
}

// FormCRTLavviso, Picture4: the double arrow over the dashed border and the turn it makes.
void RuotaDalBordo(QPainter& p, const QRect& r) {
  StrisciaGesto(p, r, QStringLiteral("Ruotare una foto"),
                QStringLiteral("portarsi sul bordo tratteggiato finché compare la doppia freccia "
                               "obliqua, cliccare e spostare il mouse nel senso della rotazione"));
  QPolygonF angoli;
  FotoRuotata(p, QRectF(50, 28, 62, 40), -10, &angoli);
  FrecciaCurva(p, QPointF(81, 48), 44, 40, 8);
  DoppiaFrecciaObliqua(p, angoli[1] + QPointF(5, -5), 20);
  FrecciaCurva(p, QPointF(81, 48), 44, 220, 188);
}

// FormCRTLavviso, Picture5: the angle typed in the tools panel; a negative one turns the photo
// anticlockwise.
void RuotaConAngolo(QPainter& p, const QRect& r) {
  StrisciaGesto(p, r, QStringLiteral("Ruotare con un angolo"),
                QStringLiteral("scrivere l'angolo nel pannello strumenti: un numero negativo "
                               "ruota in senso antiorario"));
  PannelloRotazione(p, QRectF(6, 14, 110, 46), QStringLiteral("-15"));
  FotoRuotata(p, QRectF(126, 28, 38, 26), -15);
  FrecciaCurva(p, QPointF(145, 41), 27, 60, 115, kAccento, 1.8);
}

// FormMsgInput: the news of this version under a warning title.
void Segnale(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QPolygonF t;
  t << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
  p.setPen(QPen(QColor(0x5a, 0x2a, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(colori::kOro);
  p.drawPolygon(t);
  p.restore();
  DisegnaTestoAdattato(p, r.adjusted(0, r.height() * 0.28, 0, 0), QStringLiteral("!"),
                       QColor(0x3a, 0x1a, 0x00), r.height() * 0.62);
}

// The question-mark button of the editor's title bar.
void PulsanteDomanda(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(r.adjusted(-6, -5, 6, 5), colori::kBarraTitolo);
  p.setPen(QPen(colori::kTitoloRiposo.darker(150), 1));
  p.setBrush(colori::kTitoloRiposo);
  p.drawRoundedRect(r, 3, 3);
  p.restore();
  DisegnaTestoAdattato(p, r, QStringLiteral("?"), QColor(0xff, 0xee, 0xdd), r.height() * 0.72);
}

// A page with its two centre guides.
void PaginaConGuide(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r.translated(3, 3), QColor(0xc4, 0xcc, 0xd8));
  p.fillRect(r, QColor(0xff, 0xff, 0xff));
  p.setPen(QPen(QColor(0x9a, 0xa3, 0xae), 1));
  p.drawRect(r);
  QPen guida(QColor(0x00, 0x9c, 0xe0), 1);
  guida.setDashPattern({4, 3});
  p.setPen(guida);
  p.drawLine(QPointF(r.center().x(), r.top() + 2), QPointF(r.center().x(), r.bottom() - 2));
  p.drawLine(QPointF(r.left() + 2, r.center().y()), QPointF(r.right() - 2, r.center().y()));
  p.restore();
}

void AvvisoStoria(QPainter& p, const QRect& r) {
  Carta(p, r);
  // Warning title.
  const QRect banda(1, 1, r.width() - 2, 52);
  QLinearGradient g(0, banda.top(), 0, banda.bottom());
  g.setColorAt(0, QColor(0xff, 0xf1, 0xc4));
  g.setColorAt(1, QColor(0xfc, 0xdc, 0x7a));
  p.fillRect(banda, g);
  p.setPen(QPen(QColor(0xd8, 0xa0, 0x20), 1));
  p.drawLine(banda.left(), banda.bottom(), banda.right(), banda.bottom());
  Segnale(p, QRectF(16, 9, 38, 34));
  Testo(p, QRectF(68, 4, r.width() - 84, 26), QStringLiteral("ATTENZIONE"), 19, true,
        colori::kRosso, Qt::AlignLeft | Qt::AlignVCenter);
  Testo(p, QRectF(68, 28, r.width() - 84, 20), QStringLiteral("novità di questa versione"), 14,
        true, QColor(0x5a, 0x2a, 0x00), Qt::AlignLeft | Qt::AlignVCenter);

  constexpr qreal kDisegno = 130, kTesto = 144;
  const qreal larghezzaTesto = r.width() - kTesto - 14;
  const auto separa = [&](qreal y) {
    p.setPen(QPen(kRiga, 1));
    p.drawLine(QPointF(12, y), QPointF(r.width() - 12, y));
  };

  // 1. The history on or off.
  qreal y = 62;
  Testo(p, QRectF(kTesto, y, larghezzaTesto, 20), QStringLiteral("Storia delle modifiche"), 14,
        true, kTitolo, Qt::AlignLeft | Qt::AlignTop);
  Testo(p, QRectF(kTesto, y + 20, larghezzaTesto, 80),
        QStringLiteral("Si può scegliere se tenere attiva o no la storia dei passaggi di modifica: "
                       "registrare i passaggi rallenta un poco ogni modifica. La scelta viene "
                       "memorizzata e usata da quel momento in poi, e si può cambiare in ogni "
                       "momento con il pulsante \"?\" in alto a destra dell'editor."),
        12.5, false, kInchiostro, Qt::AlignLeft | Qt::AlignTop);
  {
    // The editor's title bar, its question-mark button at the right end.
    const QRectF barra(14, y + 18, kDisegno - 14, 30);
    QLinearGradient gb(barra.topLeft(), barra.bottomLeft());
    gb.setColorAt(0, colori::kBarraTitoloChiara);
    gb.setColorAt(1, colori::kBarraTitolo);
    p.fillRect(barra, gb);
    Testo(p, barra.adjusted(6, 0, -36, 0), QStringLiteral("QUARNELO4"), 11, true,
          QColor(0xe6, 0xee, 0xf8), Qt::AlignLeft | Qt::AlignVCenter);
    PulsanteDomanda(p, QRectF(barra.right() - 30, barra.top() + 4, 24, 22));
    Freccia(p, QPointF(barra.right() - 50, barra.bottom() + 26),
            QPointF(barra.right() - 22, barra.bottom() + 4));
  }
  separa(y + 104);

  // 2. Rotating by mouse or typed angle.
  y = 172;
  Testo(p, QRectF(kTesto, y, larghezzaTesto, 20), QStringLiteral("Rotazione delle foto"), 14, true,
        kTitolo, Qt::AlignLeft | Qt::AlignTop);
  Testo(p, QRectF(kTesto, y + 20, larghezzaTesto, 72),
        QStringLiteral("Una foto si può ruotare con il mouse, dal bordo tratteggiato, oppure "
                       "scrivendo l'angolo in gradi nel pannello strumenti a destra e "
                       "confermando con il tasto Invio."),
        12.5, false, kInchiostro, Qt::AlignLeft | Qt::AlignTop);
  PannelloRotazione(p, QRectF(12, y + 8, 116, 46), QStringLiteral("30"));
  FotoRuotata(p, QRectF(48, y + 64, 40, 28), 30);
  separa(y + 104);

  // 3. The centre guides.
  y = 282;
  Testo(p, QRectF(kTesto, y, larghezzaTesto, 20), QStringLiteral("Guide centrali"), 14, true,
        kTitolo, Qt::AlignLeft | Qt::AlignTop);
  Testo(p, QRectF(kTesto, y + 20, larghezzaTesto, 50),
        QStringLiteral("Le guide centrali della pagina si mostrano e si nascondono con i tasti "
                       "Ctrl + R."),
        12.5, false, kInchiostro, Qt::AlignLeft | Qt::AlignTop);
  // The page and, under it, its keys, both centred in the drawing column: side by side they
  // would reach into the text.
  const QStringList tasti{QStringLiteral("Ctrl"), QStringLiteral("R")};
  const qreal larghezzaTasti = LarghezzaTasto(tasti[0], 22) + 12 + LarghezzaTasto(tasti[1], 22);
  PaginaConGuide(p, QRectF(14 + (kDisegno - 14 - 36) / 2, y + 2, 36, 42));
  Combinazione(p, QPointF(14 + (kDisegno - 14 - larghezzaTasti) / 2, y + 50), 22, tasti);
}

// The help cards of the backup and restore of the personal backgrounds: numbered steps.
void AiutoPassi(QPainter& p, const QRect& r, const QString& titolo, const QStringList& passi) {
  Carta(p, r);
  Testo(p, QRectF(16, 12, r.width() - 32, 30), titolo, 18, true, colori::kRosso,
        Qt::AlignLeft | Qt::AlignVCenter);
  qreal y = 56;
  int n = 1;
  for (const QString& passo : passi) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x7a, 0xc0));
    p.drawEllipse(QRectF(16, y + 2, 24, 24));
    p.restore();
    Testo(p, QRectF(16, y + 2, 24, 24), QString::number(n++), 13, true, QColor(0xff, 0xff, 0xff),
          Qt::AlignCenter);
    Testo(p, QRectF(52, y, r.width() - 68, 64), passo, 13, false, kInchiostro,
          Qt::AlignLeft | Qt::AlignTop);
    y += 72;
  }
  Testo(p, QRectF(16, r.height() - 30, r.width() - 32, 22),
        QStringLiteral("clic su questo riquadro per chiuderlo"), 11, false, kRiga.darker(160),
        Qt::AlignRight | Qt::AlignVCenter);
}

void AiutoBackup(QPainter& p, const QRect& r) {
  AiutoPassi(p, r, QStringLiteral("Esporta gli sfondi personali"),
             {QStringLiteral("Scegli nell'albero la cartella dove copiare gli sfondi, per esempio "
                             "una chiavetta USB."),
              QStringLiteral("Con \"Nuova cartella\" puoi creare una cartella dentro quella "
                             "scelta."),
              QStringLiteral("Premi \"Salva\": gli sfondi dei tre formati vengono copiati nelle "
                             "cartelle orizzontali, verticali e quadrati."),
              QStringLiteral("Per riaverli su un altro computer usa \"Importa gli sfondi "
                             "personali\".")});
}

void AiutoRipristino(QPainter& p, const QRect& r) {
  AiutoPassi(p, r, QStringLiteral("Importa gli sfondi personali"),
             {QStringLiteral("Scegli nell'albero la cartella di un'esportazione: quella che "
                             "contiene orizzontali, verticali e quadrati."),
              QStringLiteral("Premi \"Salva\": gli sfondi vengono copiati tra i tuoi sfondi "
                             "personali."),
              QStringLiteral("Gli sfondi con lo stesso nome vengono sostituiti, gli altri "
                             "restano."),
              QStringLiteral("Li ritrovi nel menu degli sfondi alla prossima apertura di un "
                             "album.")});
}

struct Disegno {
  const char* archivio;
  const char* nome;
  void (*disegna)(QPainter&, const QRect&);
};

const Disegno kDisegni[] = {
    {"FormMsgRotate", "Picture1", RuotaFoto},
    {"FormCRTLavviso", "Picture1", PannelloTasti},
    {"FormCRTLavviso", "Picture2", RidimensionaConCtrl},
    {"FormCRTLavviso", "Picture3", SelezionaTestoConAlt},
    {"FormCRTLavviso", "Picture4", RuotaDalBordo},
    {"FormCRTLavviso", "Picture5", RuotaConAngolo},
    {"FormMsgInput", "Picture1", AvvisoStoria},
    {"FormSalvaPersonal", "Pict_aiuto", AiutoBackup},
    {"FormSalvaPersonalRestore", "Pict_aiuto", AiutoRipristino},
};

const Disegno* DisegnoDi(const VocePulsante& v) {
  for (const Disegno& d : kDisegni)
    if (std::strcmp(d.archivio, v.archivio) == 0 && std::strcmp(d.nome, v.nome) == 0) return &d;
  return nullptr;
}

}  // namespace

bool GeneraImmaginiDialoghi(const QString& cartella) {
  for (const VocePulsante& v : ManifestoPulsanti()) {
    if (v.genere != Genere::Illustrazione) continue;
    // A named illustration without its drawing would show as an empty card: stop the build.
    const Disegno* d = DisegnoDi(v);
    if (!d) {
      std::fprintf(stderr, "q4datagen: nessun disegno per %s/%s\n", v.archivio, v.nome);
      return false;
    }
    QImage im = NuovaImmagine(v.larghezza, v.altezza, kCarta);
    {
      QPainter p(&im);
      d->disegna(p, QRect(0, 0, v.larghezza, v.altezza));
    }
    QString errore;
    if (!SalvaPng(im, PercorsoImmagine(cartella, v), &errore)) {
      std::fprintf(stderr, "q4datagen: %s\n", qPrintable(errore));
      return false;
    }
  }
  return true;
}

}  // namespace q4data
