#pragma once
// The two repairs the album check makes by itself, on the album in memory and in the working
// folder only: the previews listed as missing are made again from their photos, and a photo
// whose processed copy lies in "CopiaFoto" while its slot's note names no processing gets the
// word of the processing that made the copy.
//
// Every file written lies directly inside the working folder: a stored name that is not one
// plain file name, or a preview name that is a link, is never written to.
#include <QString>
#include <QStringList>
#include <functional>

#include "album/DatiAlbum.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct FinestraPagina;

// The preview rebuild over the problem list of the previews phase: for every line that names a
// page, the slots of that record holding the named photo whose preview is missing get it made.
// A write the system refuses adds the eight permission lines to the list and calls
// `mostraErrori` (the error window); the rebuild then goes on. Shows its progress on the
// window's progress panel, which stays visible for the check to hide.
void RicostruisceAnteprime(FinestraPagina& finestra, const std::function<void()>& mostraErrori);

// The processing-note repair over the front cover and the album pages. A page with a slot to
// repair is loaded once onto the page canvas, its layers' data strings take the new note and its
// layer files are written again (the front cover's are not: its note lives in the record). A
// page without a layers file gets the note in its record alone, and no file. Moves
// PaginaCorrente and FotoCorrente; returns true when it changed what the canvas holds, so the
// caller must show the current page again.
bool RiparaNoteElaborazione(FinestraPagina& finestra);

}  // namespace q4
