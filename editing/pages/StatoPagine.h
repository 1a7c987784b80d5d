#pragma once
// The shared values of page building that the page routines and the dialogs read: the work under
// way, the series build, the background toning of the shown page, the final-page option and the
// view of the page editor window in use. One instance for the run, reached through
// statoPagine(); a test starts each case from resetStatoPagine().
#include <QString>

#include "foundation/Flag.h"

namespace q4 {

struct FinestraPagina;

struct StatoPagine {
  // The view of the page editor window in use: the page editor sets it when it is made and
  // clears it when it goes; a dialog that serves the page editor works on it. Null: none.
  FinestraPagina* VistaEditorPagine = nullptr;

  Flag CopertinaAperta = Falso;  // the cover window is shown
  Flag PaginaFinale = Falso;     // the final-page option of the new-album dialogs

  // ---- work in progress -------------------------------------------------------------------
  Flag OperazioneInCorso = Falso;     // a long command or a modal editor runs
  Flag CostruzioneInSerie = Falso;    // pages are being built in a row
  Flag RicostruisciDaRecord = Falso;  // the page builders build from the record
  QString ChiaveOrientamentoPagina;   // photo mix key of the page being built
  Flag SalvaNavigSospeso = Falso;     // pages built in a row without their thumbnails

  // ---- the shown page -----------------------------------------------------------------------
  Flag DirezionePagina = Falso;   // True after "next page" and a new page count
  Flag SfondoGrigio = Falso;      // grey toning of the current page's background is on
  Flag SfondoSeppia = Falso;      // sepia toning is on
  QString NomeEditore;            // the editor window in use: "FormAlbum_libero" or "FormCopertina"
  QString PannelloAttivo;         // the open navigator panel ("foto", "navigatore", ...)
  Flag PagineAccoppiate = Falso;  // print facing pages joined
};

StatoPagine& statoPagine();
// Every value back to its start value.
void resetStatoPagine();

}  // namespace q4
