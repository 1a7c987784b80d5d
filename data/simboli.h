#pragma once
// The signs drawn on icon buttons, all as vector shapes scaled into the area they are given.
#include <QColor>
#include <QRectF>
#include <QString>

#include "data/manifesto.h"

class QPainter;

namespace q4data {

// Draws `simbolo` centred in the largest square of `area`, in `inchiostro`; `fondo` is the face
// colour under it, used where a shape covers another.
void DisegnaSimbolo(QPainter& p, const QRectF& area, Simbolo simbolo, const QColor& inchiostro,
                    const QColor& fondo);

// The red stroke across a sign whose button undoes the plain one.
void DisegnaBarratura(QPainter& p, const QRectF& area);

// One or more characters as a filled outline centred in `area`, `scala` of its height; a
// `spessore` above 0 thickens thin glyphs by stroking their outline that wide.
void DisegnaGlifo(QPainter& p, const QRectF& area, const QString& testo, const QColor& colore,
                  qreal scala, bool grassetto = true, bool corsivo = false, qreal spessore = 0);

}  // namespace q4data
