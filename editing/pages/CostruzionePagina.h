#pragma once
// Building the current album page on the page canvas: from its page files when it has them, from
// its record otherwise; fitting a photo layer into a cell of a layout template; and the last
// record the page loops fill.
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "album/FilePagina.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct FinestraPagina;
struct DatiPagina;

// Builds record PaginaCorrente on the page canvas. File case (its layers file exists and the
// window does not ask for a rebuild from the record): the canvas is loaded from the page files
// and the slots take the layers' positions; nothing is written. Record case: the background of
// its model (the format's default page picture for the last album page of an album with a logo
// page) toned grey or sepia as the descriptor says, one photo layer per used slot dressed from
// its slot and given its data string, then, outside a series build (CostruzioneInSerie or
// SalvaNavigSospeso), the page files and the thumbnail. Either case starts the cascade of photos
// dropped from the strip again (ScartoInserimento 0). Outside the album pages it hides the
// canvas. True when the record case ran: the canvas holds the page built from its record.
bool CostruisceLaPagina(FinestraPagina& finestra);

// The two builds of record `record` on the canvas, for the page above and for the cover. The
// file case loads the layers file and the objects file (the texts from the record's text slots
// when that does not read), gives the slots their layers' positions and each photo layer its
// slot's lock (the record's, whatever the file kept); false when the layers file cannot be
// read, nothing then being built. The record case puts `fileSfondo` on the background layer,
// stretched to `misuraSfondo` (at its own size without one), toned as the descriptor says, one
// dressed photo layer per used slot, then the texts as the file case does; the pointer busy and
// the strips disabled meanwhile. Neither writes a file or sets ModelloCorrente: the caller
// chooses the background and saves.
bool CaricaDaiFilePagina(FinestraPagina& finestra, DatiPagina& pagina, int record);
void CostruisceDalRecord(FinestraPagina& finestra, DatiPagina& pagina, int record,
                         const QString& fileSfondo, std::optional<QSize> misuraSfondo);

// Builds pages one after the other from their records, as CostruisceLaPagina does with
// RicostruisciDaRecord set (the pages added to an album). A page that would read exactly what
// the page built just before it read (an equal record without photos, no objects file of its
// own, the same model, and page files being written) gets that page's three files (second
// names for them, or byte copies written as the build writes them) and that thumbnail in the
// page strip, instead of being built and drawn again. The canvas then still shows the page
// built last.
class PagineDalRecord {
 public:
  explicit PagineDalRecord(FinestraPagina& finestra) : finestra_(finestra) {}
  // Record PaginaCorrente.
  void Costruisci();

 private:
  FinestraPagina& finestra_;
  struct Costruita;
  std::shared_ptr<Costruita> ultima_;
  // Pages whose files cannot be written are told once, when the series ends.
  AvvisoPagineNonScritte avviso_;
};

// Fits the photo layer `livello` (also its slot) into a layout cell: left, top, width, height
// and rotation as texts. Left and top 5.1 pixels less when the photo of slot FotoCorrente has
// its shadow, height the cell's, width the height times the slot's ratio; the box goes back into
// the slot, the cell's rotation into Rotazione, and the crop note keeps the unrotated ratio of a
// rotated cell. A layer or slot out of range, or a cell of fewer than five values, changes
// nothing.
void AdattaMisureLayout(imaging::ImageCanvas& canvas, const QStringList& cella, int livello);

// The last record the automatic composition fills: the last album page (the inside back cover
// with a logo page), less the pages left for a text at the start and at the end.
std::uint8_t CalcolaPaginaFinale();
// The last record of the album-wide editing commands (background, mask, frame, shadow, the
// album-wide rebuild): always the last album page, NumeroPagine - 2. The pages the last
// composition left for a text are album pages too.
int UltimaPaginaAlbum();

// The album pages whose files could not be written, other than the one on show, built again
// from their records and saved (files and thumbnail), then the page on show put back on the
// canvas from its files; PaginaCorrente, FotoCorrente, ModelloCorrente and the page's layout key
// stay. Nothing is done while the page on show is itself not written (the disk is still full,
// and its canvas is all that holds it). True when no album page is left not written.
bool RiscriviPagineNonScritte(FinestraPagina& finestra);

// Stores the selected photo layer's box in its slot, writes the page files (not while an album
// is being opened: MsgConElenco), renders the thumbnail on the scratch canvas from the page
// files, writes it and puts it into the page strip. During a series build a page without a
// layers file is first built from its record. Outside the album pages it hides the canvas and
// does nothing else. AlbumModificato stays as it is: writing page files is no save.
void salvaNavigPagina(FinestraPagina& finestra);
}  // namespace q4
