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
  // The part of a print background the page shows: where the laser page lies in it, as the
  // page pictures the editor shows are drawn for the laser page (47.5 is cut from column 48: the
  // grid of the lossless cut). A page of other proportions, the photographic printer's, takes
  // that part stretched to its own size, as the editor stretches the page picture over its
  // canvas.
  double sfondoX = 0, sfondoY = 0;
  int sfondoL = 0, sfondoA = 0;
};
MisurePagina MisurePaginaStampa(const QString& formato, bool laser, bool invertito);
// The size of a print background of the format (the generated ones and every personal one).
QSize MisuraSfondoStampa(const QString& formato);

// Where the page grown by the bleed on every side lies in a print background of size `sfondo`
// once it is stretched as the page takes its part (itself on a page the size of that part).
// Inside the trim the page is its part at the page's own scale and place, as without bleed; the
// bleed shows what lies past the part in the stretched background, and where the picture ends
// before the bleed does (the part reaches its edge), its edge pixels drawn on outward: so the
// cut may reach out of the stretched background by up to the bleed on a side.
// A personal background is the page picture the editor shows at print size, whole: its whole
// picture is the page's part on every printer, stretched where its proportions are not the page's.
struct TaglioSfondo {
  QSize scalato;  // the background's size once stretched (itself when not)
  QRect taglio;   // [left, right) x [top, bottom) in the stretched background, past it in places
};
TaglioSfondo TaglioSfondoStampa(const MisurePagina& m, int abbondanza, QSize sfondo,
                                bool personale = false);

}  // namespace q4
