#pragma once
// A picture turned by any angle with bilinear sampling, as a smooth painter draws it, in a
// fraction of the painter's time: a print photo turned on its page is one of the longest steps of
// a page.

#include <QImage>

namespace q4::imaging {

// The picture (Format_RGB32, taken as opaque, or Format_ARGB32_Premultiplied) turned `degrees`
// anticlockwise about its centre into a Format_ARGB32_Premultiplied picture of w x h whose
// centre is the picture's: each result pixel sampled bilinearly at its centre, the area beyond
// the picture transparent (its edges fading over a pixel). Null for another format or no
// memory. Integer arithmetic: the same pixels on every thread and processor.
QImage BilinearTurn(const QImage& src, double degrees, int w, int h);

// The turn of BilinearTurn into turnedW x turnedH, stretched to w x h in the same sampling: each
// result pixel sampled bilinearly once, at the point of the turned picture its centre stands
// for, rather than the turned picture made and then resampled. With w x h the turned size it is
// BilinearTurn, to the pixel.
QImage BilinearTurnFitted(const QImage& src, double degrees, int turnedW, int turnedH, int w,
                          int h);

}  // namespace q4::imaging
