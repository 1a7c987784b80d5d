#pragma once
// Building album pages from their records without the user watching each step: one page during
// the migration of an album of an older version, every album page after an album-wide change,
// the current page after a layout, mask or frame change. Each rebuilt page ends in its page
// files and its thumbnail.
#include <functional>

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct FinestraPagina;

// Rebuilds page PaginaCorrente while an album older than 4.1.1 is opened: background (toned as
// its descriptor says, as in every rebuild here), photo layers, and the texts `testi` puts on the
// canvas for the record (the texts' own routines sit above page building); then the page files
// and the thumbnail. Outside the album pages it hides the canvas.
using TestiPagina = std::function<void(imaging::ImageCanvas& canvas, int record)>;
void CostruisceLaPaginaNascosta101(FinestraPagina& finestra, const TestiPagina& testi = {});

// Rebuilds every album page, 3 to NumeroPagine - 2, from its record: background with its grey
// or sepia, photo layers, the texts of its objects file; each page's files and thumbnail are
// written from what was built. Leaves PaginaCorrente on the last album page.
void CostruisceLePagineNascoste(FinestraPagina& finestra);

// Rebuilds page PaginaCorrente with the progress panel (a layout, mask or frame applied to it);
// it builds no texts. Outside the album pages it hides the canvas.
void CostruisceLaPaginaNascosta(FinestraPagina& finestra);

}  // namespace q4
