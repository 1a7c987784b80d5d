#pragma once
// Saving the open album into its folder in "progetti": the project file "dati.txt", the page
// files, previews and thumbnails, the source photos, the processed copies and the personal
// backgrounds of the working folder.
//
// The saved album is never destroyed before its replacement exists: the new album folder is
// written beside the old one under a hidden name, checked, and only then put in its place by
// renames. On any failure the old folder and the working folder stay as they were, the new
// folder goes, the user is told, and the album stays marked as changed. A save stopped between
// its two renames (the machine switched off) is mended at the next start-up, before the album
// list and before the next save (RipristinaSalvataggiInterrotti).
//
// What the save needs of the page editor window comes as services; each may be left empty and
// is then skipped, so the save runs headless.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "platform/fs/Esito.h"
#include "project/Avanzamento.h"
#include "project/Messaggio.h"

namespace q4 {

struct ServiziSalvataggio {
  // Hides the three horizontal and three vertical guide lines of the canvas.
  std::function<void()> NascondiLineeGuida;
  // The question "L'album esiste già! Vuoi sovrascriverlo?" with "Annulla"; true for OK.
  // Without it an existing album is replaced.
  std::function<bool(const Messaggio&)> ChiediSovrascrivi;
  // The message dialog, OK alone: why the save did not happen.
  std::function<void(const Messaggio&)> MostraMessaggio;
  // True: hourglass pointer and window disabled; false: normal pointer and window enabled.
  std::function<void(bool)> Occupato;
  // The text slots of the album pages gathered from their object files.
  std::function<void()> costruisceTesti;
  // After a save: the table of personal backgrounds rebuilt, then the backgrounds strip.
  std::function<void()> RiempiArraySfondiPersonali;
  std::function<void()> RiempiElencoSfondi;
  // Shows album page n again, as typing n and Enter in TextPagina does.
  std::function<void(int paginaAlbum)> MostraPagina;
  Avanzamento avanzamento;
  // For tests: asked between the two renames of the swap; true stops the save right there, as
  // a machine switched off at that moment would, leaving the folders as they stand.
  std::function<bool()> FermaTraISpostamenti;
};

struct EsitoSalvataggio {
  bool riuscito = false;
  bool annullato = false;  // the user kept the album already saved: nothing changed
  fs::Esito esito;         // the step that failed
  Messaggio messaggio;     // what was shown (empty when riuscito or annullato)
};

// SalvaIlLibro: saves the album NomeAlbum (checked whole first). An album page whose files could
// not be written in the working folder (album().PagineNonScritte) stops the save with a message
// naming it, before anything is asked or written: its files are not what the page showed. A
// source photo of the working folder whose size differs from the one this album has saved under
// its name stops the save with a message naming it: no edit changes a source photo, so it is a
// copy cut short. After a save AlbumModificato is False, PercorsoAlbum and PercorsoFotoStampa
// name the saved album, CodiceFotografoAlbum is the code it was saved with and StileVersioni
// names this version. After a failure those stay as they were and AlbumModificato is True; after
// the overwrite question was refused nothing has changed.
EsitoSalvataggio SalvaIlLibro(const ServiziSalvataggio& servizi = {});

// The hidden folders a save uses beside album `nome` in "progetti": the new album being written
// and the saved one stepped aside during the swap.
QString CartellaNuovoSalvataggio(const QString& progetti, const QString& nome);
QString CartellaSalvataggioPrecedente(const QString& progetti, const QString& nome);

// What interrupted saves left in "progetti", mended: an album whose folder is missing gets back
// the new copy when that copy was finished and its "dati.txt" reads back, otherwise the saved
// copy stepped aside; the hidden folders left by saves are then removed wherever the album
// stands in its place (a new copy that was never finished goes too). A stepped-aside copy whose
// album is missing and that cannot be put back stays. The folders a stopped import left
// (".importazione-…") go as well. A link among them, or an album folder that is a link, is left
// as it is, its name added to `collegamenti`. Returns the albums put back. Run at start-up,
// before the album list and before a save.
QStringList RipristinaSalvataggiInterrotti(const QString& percorsoDati,
                                           QStringList* collegamenti = nullptr);

// What the start-up says of the links RipristinaSalvataggiInterrotti left alone.
Messaggio MessaggioCollegamentiInProgetti(const QStringList& collegamenti);

// The albums of "progetti" (its folders, hidden ones and the working folder left out), sorted
// without regard to case,
// after RipristinaSalvataggiInterrotti: the list the album list shows.
QStringList AlbumSalvati(const QString& percorsoDati);

// The album folder holds exactly what the working folder lends it: "dati.txt", the top-level
// files ending (in any letter case) in ".iev", ".lyr", ".jpg", ".png" or ".psd", "FotoOrigine"
// with its ".jpg", ".png" and ".psd" files, "CopiaFoto" when the working folder has one, and
// "SfondiPersonali".
bool FileDaSalvare(const QString& nome);
bool FotoOrigineDaSalvare(const QString& nome);

// ---- personal backgrounds ---------------------------------------------------------------------

// Marks "U" on every row of the table whose file is named by the background number of a record
// (1 to numeroPagine) whose background is a personal one. Numbers are compared, not names, and
// read as the open reads them (NumeroNomeSfondo), so "07.jpg" is the background 7 and
// "-89467200.jpg" the background -89467200. No mark is cleared.
void SegnaSfondiPersonaliInUso(TabellaSfondiPersonali& tabella,
                               const std::vector<DatiPagina>& pagine, int numeroPagine);

// What the save does with the marked table: the album's own copies ("P") that no page uses
// leave the album, the collection's backgrounds ("G") that a page uses come into it. Row
// numbers of the table.
struct SistemazioneSfondi {
  std::vector<int> DaTogliere;  // "P" rows without "U"
  std::vector<int> DaCopiare;   // "G" rows with "U"
};
SistemazioneSfondi SistemaSfondiPersonali(const TabellaSfondiPersonali& tabella);

// ---- the save command -------------------------------------------------------------------------

struct ServiziComandoSalva {
  // Writes the current page's files (salvaNavigPagina); AlbumModificato is kept across it.
  std::function<void()> salvaNavigPagina;
  // Writes again the other album pages whose files could not be written, from their records
  // (RiscriviPagineNonScritte).
  std::function<void()> RiscriviPagineNonScritte;
  // The album check; true when it found a problem, and the save then stops. Empty: the check
  // of the page editor window (ControlloGenerale).
  std::function<bool()> ControlloGenerale;
  // The name dialog: the name confirmed, or nothing when it was left without one.
  std::function<std::optional<QString>()> ChiediNomeAlbum;
  std::function<void()> Oggetti_Disattivi;
  std::function<void()> Oggetti_Attivi;
  std::function<void(bool)> MostraCanvas;                  // the page canvas shown or hidden
  std::function<void(int millisecondi)> TimerSalvataggio;  // its interval
  // Label1 shows NomeAlbum and the name is aligned (allineaNomeReraridad).
  std::function<void()> MostraNomeAlbum;
  std::function<void()> controlloTipologia;  // after a save that was carried out
  ServiziSalvataggio salvataggio;
};

struct EsitoComandoSalva {
  bool salvato = false;
  bool controlloFallito = false;  // the album check found a problem: nothing was saved
  bool pagineNonScritte = false;  // page files that cannot be written: nothing was saved
  bool annullato = false;         // no name confirmed, or the old album kept
  Messaggio messaggio;            // a refused name or a failed save (already shown)
};

// The save command: the current page's files, the other pages whose files could not be written
// written again (the save stops there, with one message, while any still cannot be), the album
// check, the name, then SalvaIlLibro with the window's controls disabled and the canvas hidden. A
// name that cannot name an album is refused with a message; a failed save keeps the name the
// album had.
EsitoComandoSalva EseguiComandoSalva(const ServiziComandoSalva& servizi);

}  // namespace q4
