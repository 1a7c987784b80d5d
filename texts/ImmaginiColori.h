#pragma once
// The two pictures of the colour picker, drawn here: the palette of 48 swatches (8 columns, 6
// rows, each framed by a dark grey line, light gaps between them) and the spectrum (the hues
// from left to right, full along the top edge, fading evenly to mid grey along the bottom).
#include <QColor>
#include <QImage>
#include <QRect>

namespace q4 {

constexpr int LarghezzaTavolozza = 194;
constexpr int AltezzaTavolozza = 126;
constexpr int LarghezzaIride = 175;
constexpr int AltezzaIride = 187;

// The colour of swatch (row 0..5, column 0..7) and its inner rectangle in the palette.
QColor ColoreCampione(int riga, int colonna);
QRect RettangoloCampione(int riga, int colonna);
// The colours of a swatch's frame and of the gaps.
QColor ColoreCorniceCampione();
QColor ColoreSpazioCampioni();

QImage ImmagineTavolozza();
QImage ImmagineIride();

}  // namespace q4
