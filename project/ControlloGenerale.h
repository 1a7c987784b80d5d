#pragma once
// The check of the whole open album, run after an album is opened and before it is saved,
// exported or printed: page by page it verifies that what the records name is in the working
// folder (the previews, the source photos in "FotoOrigine", the processed copies in
// "CopiaFoto") and that every page knows its background. Each phase that finds problems lists
// them in the problem list (progetto().ElencoErrori) and shows the error window; the missing
// previews are then made again, and a last silent phase completes the processing notes.
//
// The check looks at the front cover (record 1) and the album pages (records 3 to
// NumeroPagine - 2) only, and touches the working folder only, never the album's own folder.
#include <QStringList>
#include <functional>

namespace q4 {

struct FinestraPagina;

struct ServiziControllo {
  // Shows the problem list as it stands, modally; empty: the error window FormMsgError.
  std::function<void()> MostraElencoErrori;
};

// ControlloGenerale: true when one of the five reporting phases found a problem (the previews
// phase counts even though its previews are then made again); AlbumModificato is then True.
// At the end PaginaCorrente and FotoCorrente are as at the call and the canvas shows that page
// again, the window is enabled, the progress panel hidden, the problem list empty,
// FaseControllo "COPIAFOTO" and ControlloInCorso True. The busy pointer stays set for the
// caller to restore.
bool ControlloGenerale(FinestraPagina& finestra, const ServiziControllo& servizi = {});
// The same on the page editor window (its canvases and controls when it is loaded).
bool ControlloGenerale();

// Gives every placed photo of every record the position of its file in the album photo list
// (full paths, index 0 unused): the first path whose file name equals the slot's source name,
// letter case included. A photo not in the list, or listed beyond 255, keeps its index.
void RicostruiscePosFoto(const QStringList& FotoAlbum);

}  // namespace q4
