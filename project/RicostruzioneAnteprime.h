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

// The working folder's processed-copy folder.
QString PercorsoCopiaFoto();

// The file a stored name ("\name") stands for inside `cartella`; empty when the folder is empty
// or the name is not one plain file name (a separator, ".", "..", a control character).
QString FileNellaCartella(const QString& cartella, const QString& nomeMemorizzato);

// A preview is at most this wide; a wider photo is reduced to it, its height following.
inline constexpr int LarghezzaAnteprima = 700;

enum class EsitoAnteprima {
  Scritta,          // the preview was written
  FotoNonCaricata,  // the photo (or its copy) could not be read: nothing written
  NomeNonValido,    // a name that does not stay inside its folder, or a link: nothing written
  PermessoNegato,   // the system refused the write (error 70)
  ScritturaFallita  // any other failed write
};

// Makes the preview of one slot on the scratch canvas: from the copy in "CopiaFoto" when the
// note contains "ritaglio" or "occhi rossi", from "FotoOrigine" otherwise; reduced to 700 pixels
// wide when wider; written at 300 dpi, JPEG quality 100, by the extension of its name, to the
// working folder under the slot's preview name.
EsitoAnteprima CreaAnteprimaFoto(imaging::ImageCanvas& scratch, const DatiFoto& slot);

// The previews of these photos, about to be placed from "FotoOrigine" (by their file names),
// decoded ahead on every core: CreaAnteprimaFoto of a slot holding one of them then finds its
// picture decoded. ScartaAnteprimeAnticipate forgets those that were not used.
void AnticipaAnteprimeFoto(const QStringList& foto);
void ScartaAnteprimeAnticipate();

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
