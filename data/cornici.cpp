// The frame every dialog shares (title bar, right and bottom edges, corner, background), the
// progress bar, and the backgrounds of the panels of the main window and of the navigator.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstring>

#include "data/disegno.h"
#include "data/generatori.h"

namespace q4data {
namespace {

// Top to bottom.
void Sfumatura(QPainter& p, const QRect& r, const QColor& sopra, const QColor& sotto) {
  // QRect::bottom() is the last row inside the rectangle, so the ramp ends one further down to
  // span the whole height: 20 rows from 0 have bottom 19 and the ramp ends at 20.
  QLinearGradient g(r.topLeft(), QPointF(r.left(), r.bottom() + 1));
  g.setColorAt(0, sopra);
  g.setColorAt(1, sotto);
  p.fillRect(r, g);
}

// No text: a dialog draws its own title over the bar.
void BarraTitolo(QPainter& p, const VocePulsante&, const QRect& r) {
  // The light top line and the dark bottom line go over the gradient, so they must be drawn after
  // it.
  Sfumatura(p, r, colori::kBarraTitoloChiara, colori::kBarraTitolo);
  p.setPen(QPen(colori::kBarraTitoloChiara.lighter(140), 1));
  p.drawLine(r.left(), r.top(), r.right(), r.top());
  p.setPen(QPen(colori::kBarraTitolo.darker(150), 1));
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// The right and bottom edges and the corner: a dark strip with a light line on its inner side.
void Bordo(QPainter& p, const VocePulsante& v, const QRect& r) {
  p.fillRect(r, colori::kPannelloScuro);
  p.setPen(QPen(colori::kPannelloScuro.lighter(150), 1));
  // The inner side is the left one for the right edge and the top one for the bottom edge. The
  // corner takes both, so its lines continue those of the two edges that meet there.
  if (v.genere == Genere::BordoDestro || v.genere == Genere::Angolo)
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
  if (v.genere == Genere::BordoBasso || v.genere == Genere::Angolo)
    p.drawLine(r.left(), r.top(), r.right(), r.top());
  p.setPen(QPen(colori::kPannelloScuro.darker(140), 1));
  // The dark outer line is chosen by exclusion: right for all but the bottom edge, bottom for all
  // but the right edge, both for the corner. This holds because DisegnaSuImmagine sends only these
  // three kinds here.
  if (v.genere != Genere::BordoBasso) p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  if (v.genere != Genere::BordoDestro) p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

void BarraVuota(QPainter& p, const QRect& r) {
  p.fillRect(r, QColor(0xf4, 0xf6, 0xf9));
  p.setPen(QPen(QColor(0x7a, 0x86, 0x99), 1));
  // A one-pixel outline drawn by drawRect covers one column and one row more than the rectangle's
  // size, so the rectangle is shrunk by 1 to keep the right and bottom lines inside the picture.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

void BarraPiena(QPainter& p, const QRect& r) {
  // The shading and the line change only from top to bottom, so all columns are alike and the
  // picture can be cut or repeated sideways without a seam.
  Sfumatura(p, r, QColor(0x8c, 0xb8, 0xf0), QColor(0x2f, 0x5f, 0xa8));
  p.setPen(QPen(QColor(0x1f, 0x41, 0x78), 1));
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// The decorative wing at the left of the file-command panel.
void AlaFarfalla(QPainter& p, const QRect& r) {
  Sfumatura(p, r, colori::kPannello, colori::kPannello.darker(108));
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath ala;
  // Both lobes start and end one pixel past the right edge and are left open. The fill joins their
  // ends by itself, while the pen draws no line along that edge.
  ala.moveTo(r.right() + 1, r.top() + 18);
  ala.cubicTo(r.left() + 4, r.top() - 6, r.left() - 2, r.top() + 52, r.right() + 1, r.top() + 56);
  ala.moveTo(r.right() + 1, r.top() + 60);
  ala.cubicTo(r.left() + 14, r.top() + 62, r.left() + 10, r.bottom() + 4, r.right() + 1,
              r.bottom() - 8);
  p.setPen(QPen(colori::kBluAnello, 1.5));
  p.setBrush(QColor(0x9c, 0xb9, 0xe6));
  p.drawPath(ala);
  // The pen is switched off so that the gold dots get no blue outline.
  p.setPen(Qt::NoPen);
  p.setBrush(colori::kOro);
  p.drawEllipse(QPointF(r.left() + 30, r.top() + 30), 5, 5);
  p.drawEllipse(QPointF(r.left() + 36, r.top() + 76), 4, 4);
}

void Pannello(QPainter& p, const VocePulsante& v, const QRect& r) {
  // The wing has the same kind as the plain panels, so only its exact name in the manifest tells
  // it apart; a renamed entry would get the plain background.
  if (std::strcmp(v.nome, "PictAlaFarfalla") == 0) {
    AlaFarfalla(p, r);
    return;
  }
  Sfumatura(p, r, colori::kPannello.lighter(103), colori::kPannello.darker(106));
  p.setPen(QPen(QColor(0xb4, 0xbe, 0xcc), 1));
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Draws over the whole picture, whose size GeneraCornici takes from the same manifest entry. The
// painter ends when this function returns, so the image is complete before it is saved.
void DisegnaSuImmagine(QImage& im, const VocePulsante& v) {
  const QRect r(0, 0, v.larghezza, v.altezza);
  QPainter p(&im);
  switch (v.genere) {
    case Genere::BarraTitolo:
      BarraTitolo(p, v, r);
      break;
    case Genere::BordoDestro:
    case Genere::BordoBasso:
    case Genere::Angolo:
      Bordo(p, v, r);
      break;
    case Genere::SfondoDialogo:
      Sfumatura(p, r, QColor(0xf0, 0xf3, 0xf7), QColor(0xdb, 0xe1, 0xea));
      break;
    case Genere::BarraVuota:
      BarraVuota(p, r);
      break;
    case Genere::BarraPiena:
      BarraPiena(p, r);
      break;
    case Genere::Pannello:
      Pannello(p, v, r);
      break;
    case Genere::FinePannello:
      p.fillRect(r, colori::kPannelloScuro);
      p.setPen(QPen(colori::kPannelloScuro.lighter(150), 1));
      p.drawRect(r.adjusted(0, 0, -1, -1));
      break;
    case Genere::Mascherina:
      p.fillRect(r, QColor(0x9a, 0xa3, 0xae));
      break;
    // DiCornice lets only the kinds above through. A new frame kind needs a case in both switches:
    // without one here its picture stays a flat panel colour, without one there it is not written.
    default:
      break;
  }
}

}  // namespace

bool DiCornice(Genere genere) {
  switch (genere) {
    case Genere::BarraTitolo:
    case Genere::BordoDestro:
    case Genere::BordoBasso:
    case Genere::Angolo:
    case Genere::SfondoDialogo:
    case Genere::BarraVuota:
    case Genere::BarraPiena:
    case Genere::Pannello:
    case Genere::FinePannello:
    case Genere::Mascherina:
      return true;
    default:
      return false;
  }
}

// Stops at the first picture that can't be saved and returns false; those already written stay in
// the folder. Entries of other kinds are passed over, and a manifest without frames still counts
// as success.
bool GeneraCornici(const QString& cartella) {
  for (const VocePulsante& v : ManifestoPulsanti()) {
    if (!DiCornice(v.genere)) continue;
    QImage im = NuovaImmagine(v.larghezza, v.altezza, colori::kPannello);
    DisegnaSuImmagine(im, v);
    QString errore;
    if (!SalvaPng(im, PercorsoImmagine(cartella, v), &errore)) {
      std::fprintf(stderr, "q4datagen: %s\n", qPrintable(errore));
      return false;
    }
  }
  return true;
}

}  // namespace q4data
