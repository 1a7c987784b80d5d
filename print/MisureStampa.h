#pragma once
// Where a print page lies in its print background: the page sizes of each format and printer,
// and the part of the background a page (with its bleed) is cut from. Plain geometry on Qt's
// value types, so the generator's tests take the very rectangles the print job cuts.
#include <QRect>
#include <QSize>
#include <QString>

namespace q4 {

// Page and sheet sizes of a format and printer; `invertito` takes the other printer's (never for
// "quad").
struct MisurePagina {
  int larghezza = 0;  // W: one page without bleed
  int altezza = 0;    // H
  // Where the page lies in the print background, left and top as the Parts give them (47.5 is
  // cut from column 48: the grid of the lossless cut).
  double sfondoX = 0, sfondoY = 0;
  int sfondoL = 0, sfondoA = 0;
};
MisurePagina MisurePaginaStampa(const QString& formato, bool laser, bool invertito);
// The size of a print background of the format (the generated ones and every personal one).
QSize MisuraSfondoStampa(const QString& formato);

// The page rectangle grown by the bleed on every side, in the pixels of a print background of
// size `sfondo` that is first scaled by `fattore` about its centre: 1 while the grown rectangle
// lies inside the background, the least factor that brings it inside otherwise.
struct TaglioSfondo {
  double fattore = 1;
  QSize scalato;  // the background's size after scaling (itself when fattore is 1)
  QRect taglio;   // [left, right) x [top, bottom) in the scaled background
};
TaglioSfondo TaglioSfondoStampa(const MisurePagina& m, int abbondanza, QSize sfondo);

}  // namespace q4
