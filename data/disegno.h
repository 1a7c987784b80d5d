#pragma once
// Drawing helpers shared by every kind of generated picture: one palette, the button faces of the
// four looks, captions fitted to their box, and the one way a picture is written to disk.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include "data/manifesto.h"

class QPainter;

namespace q4data {

namespace colori {
// Button faces.
inline const QColor kFacciaNormale{0xdc, 0xe4, 0xef};
inline const QColor kFacciaGialla{0xff, 0xd6, 0x4a};
inline const QColor kFacciaPremuta{0x3b, 0x69, 0xb0};
inline const QColor kFacciaSpenta{0xbe, 0xbe, 0xbe};
// Title-bar buttons: dull orange at rest, bright yellow-orange under the pointer.
inline const QColor kTitoloRiposo{0xc4, 0x6e, 0x3a};
inline const QColor kTitoloAcceso{0xff, 0xc2, 0x1a};
// Panels, frames and title bars.
inline const QColor kPannello{0xe8, 0xec, 0xf2};
inline const QColor kPannelloScuro{0x5a, 0x6b, 0x82};
inline const QColor kBarraTitolo{0x2c, 0x3e, 0x57};
inline const QColor kBarraTitoloChiara{0x4d, 0x67, 0x8c};
inline const QColor kRosso{0xd2, 0x23, 0x23};
inline const QColor kBluAnello{0x2a, 0x55, 0xa5};
inline const QColor kOro{0xf0, 0xb4, 0x00};
}  // namespace colori

// A new opaque picture filled with `fondo`, or a transparent one; same pixel format and
// resolution every time, so the files come out byte for byte the same.
QImage NuovaImmagine(int larghezza, int altezza, const QColor& fondo);
QImage NuovaImmagineTrasparente(int larghezza, int altezza);

QColor ColoreFaccia(Aspetto aspetto);
// The colour of captions and symbols drawn on a face of that look.
QColor ColoreInchiostro(Aspetto aspetto);

// A bevelled button face over the whole of `r`: raised for the light, yellow and greyed looks,
// inset for the pressed one. Returns the inner area left for the caption or symbol.
QRectF DisegnaFaccia(QPainter& p, const QRect& r, Aspetto aspetto);

// The installed sans-serif family by pixel size; DejaVu Sans, Liberation Sans standing in when
// it is missing.
QFont Carattere(qreal pixel, bool grassetto = true, bool corsivo = false);

// Draws `testo` centred in `area`, one line, at the largest pixel size up to `pixelMassimo` whose
// text fits the area; below the smallest readable size it is drawn at that size anyway.
void DisegnaTestoAdattato(QPainter& p, const QRectF& area, const QString& testo,
                          const QColor& colore, qreal pixelMassimo, bool grassetto = true);

// Writes the picture as PNG through a temporary file renamed into place, so an interrupted run
// never leaves half a picture. Creates the folder when missing. On failure returns false and
// puts the reason in `errore`.
bool SalvaPng(const QImage& immagine, const QString& percorso, QString* errore);
// The same as JPEG at quality 92 (pictures without transparency).
bool SalvaJpeg(const QImage& immagine, const QString& percorso, QString* errore);

// Names a colour of the adjustment buttons and indicator lights ("rosso", "ciano", ...).
QColor ColoreDaNome(const char* nome);

}  // namespace q4data
