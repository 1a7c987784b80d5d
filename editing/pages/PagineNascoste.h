#pragma once
// Building album pages from their records without the user watching each step: one page during
// the migration of an album of an older version, every album page after an album-wide change,
// the current page after a layout, mask or frame change. Each rebuilt page ends in its page
// files and its thumbnail.
namespace q4 {

struct FinestraPagina;

// Rebuilds page PaginaCorrente while an album older than 4.1.1 is opened: background (toned as
// its descriptor says, as in every rebuild here), photo layers, and, once the user has confirmed
// the notice about the older album, the texts from the text slots; then the page files and the
// thumbnail. Outside the album pages it hides the canvas.
void CostruisceLaPaginaNascosta101(FinestraPagina& finestra);

// Rebuilds every album page, 3 to NumeroPagine - 2, from its record: background with its grey
// or sepia, photo layers, the texts of its objects file; each page's files and thumbnail are
// written from what was built. Leaves PaginaCorrente on the last album page.
void CostruisceLePagineNascoste(FinestraPagina& finestra);

// Rebuilds page PaginaCorrente with the progress panel (a layout, mask or frame applied to it);
// it builds no texts. Outside the album pages it hides the canvas.
void CostruisceLaPaginaNascosta(FinestraPagina& finestra);

}  // namespace q4
