#pragma once
// A confirmed change of a text carried out by its scope (the album's AmbitoTesto): "testo" fits
// the selected text's box again; "pagina" copies the toggled properties of the selected text
// (colour, font, alignment, size) to every text of the same kind on the canvas, and "album" to
// every album page too; then the objects files are written. And the refresh of a text after a
// change the dialog makes without refitting.
//
// Every target is fitted by its own kind's rule with the height and font actually written to
// it. The album walk reads each page's objects file into a scratch canvas emptied first: a
// page whose file cannot be read is skipped, never written, and named in the result.
#include <QList>
#include <functional>

namespace q4 {

namespace imaging {
class ImageCanvas;
}

struct EsitoTesti {
  QList<int> pagineNonLette;    // records whose objects file could not be read
  QList<int> pagineNonScritte;  // records whose objects file could not be written
  bool operator==(const EsitoTesti&) const = default;
};

// Fits object `indice` by its kind's rule from its font, height, text and angle as they stand:
// the font search leaves RigaFontCorrente on its row.
void AdattaBoxTesto(imaging::ImageCanvas& tela, int indice);

// The scope's change for the selected text `indice` of `tela`, the canvas of the page
// PaginaCorrente. `eventi` runs once per album page of the album scope (pending events).
EsitoTesti ApplicaParamTesto(imaging::ImageCanvas& tela, int indice,
                             const std::function<void()>& eventi = {});

// The text written back to its object, unchanged, and the album marked changed; nothing for
// an index of -1.
void aggiornaTesto(imaging::ImageCanvas& tela, int indice);

// The messages of a result, one for the unread pages and one for the failed writes; nothing for
// a clean result.
void SegnalaEsitoTesti(const EsitoTesti& esito);

}  // namespace q4
