#pragma once
// The shared state of the page editor window FormAlbum_libero: the values its start-up fixes
// for the whole run and the window's form-level values that the other subsystems read or
// write (the canvas work, the photo tools, the navigators, the file commands, the texts, the
// cover). One instance for the run, reached through editor(); a test starts each case from
// resetEditor().
//
// The album itself (records, current page and slot, name, format, printer type, the flags
// AlbumAperto and AlbumModificato) is album(); the folders, the geometry and the message
// protocol are fondazione().
#include <QString>
#include <array>
#include <cstdint>

#include "album/DatiAlbum.h"
#include "project/StatoProgetto.h"

namespace q4 {

// A window value that project storage keeps in progetto(): the window's name reads and writes
// that one copy, so the two can never disagree; either reset puts it back to its start value.
class FlagDelProgetto {
 public:
  explicit constexpr FlagDelProgetto(Flag StatoProgetto::*voce) : voce_(voce) {}
  FlagDelProgetto(const FlagDelProgetto&) = default;
  FlagDelProgetto& operator=(const FlagDelProgetto&) { return *this; }
  FlagDelProgetto& operator=(Flag valore) {
    progetto().*voce_ = valore;
    return *this;
  }
  operator Flag() const { return progetto().*voce_; }

 private:
  Flag StatoProgetto::*voce_;
};

struct StatoEditor {
  // ---- start-up ----------------------------------------------------------------------------
  // (0) "ProveN.txt" in the program folder: test mode; (1) "ClipArt.txt": the photo pickers
  // list PNG and PSD files too.
  std::array<Flag, 2> FlagProve{};
  // (0) True until the first activation of the main window has run; (2) cleared when the
  // history settings dialog unloads.
  std::array<Flag, 3> StatoFinestre{};
  QString NomeEditore;           // the editor window in use: "FormAlbum_libero" or "FormCopertina"
  QString PercorsoCornici;       // program folder + "/Effetti/cornici/"
  QString PercorsoNavCornici;    // PercorsoCornici + "navigatore/"
  QString PercorsoMaschere;      // program folder + "/Effetti/maschere/"
  Flag StoriaAttiva = Falso;     // the undo history is on ("StoriaSiNo.dat" holds 1)
  Flag TastoAlt = Falso;         // the Alt mode of the canvas in use
  Flag CopertinaAperta = Falso;  // the cover window is shown

  // ---- values of a new album and of new texts -----------------------------------------------
  Flag PagineAccoppiate = Falso;     // print facing pages joined
  Flag PaginaFinale = Falso;         // the final-page option of the new-album dialogs
  Flag ChiediTipoStampante = Falso;  // the new-album command asks for the printer type
  QString FamigliaLayout;            // layout family folder: empty or "Layout10x15"
  QString CategoriaLayout;           // the chosen layout category folder, ending in "\"
  QString CategoriaMaschere;         // the chosen masks category folder, ending in "\"
  QString PannelloAttivo;            // the open navigator panel ("foto", "navigatore", ...)
  float TestoCorrente = 0;           // the selected text object, -1 none
  QString FontNuovoTesto;            // font, colour ("r,g,b") and size of the next new text
  QString ColoreNuovoTesto;
  float DimensioneNuovoTesto = 0;

  // ---- work in progress -------------------------------------------------------------------
  Flag OperazioneInCorso = Falso;     // a long command or a modal editor runs
  Flag CostruzioneInSerie = Falso;    // pages are being built in a row
  Flag RicostruisciDaRecord = Falso;  // the page builders build from the record
  QString ChiaveOrientamentoPagina;   // photo mix key of the page being built
  // The notice on an album of an older version was confirmed: progetto()'s value.
  FlagDelProgetto VecchioAlbumConfermato{&StatoProgetto::VecchioAlbumConfermato};
  Flag SalvaNavigSospeso = Falso;          // pages built in a row without their thumbnails
  float InizioBarraProgresso = 0;          // left of PictBarrettaInterna at step 0
  std::int32_t SfondiPersonaliScelti = 0;  // above 0: the personal-backgrounds category chosen
  std::uint8_t ContatoreSalvataggio = 0;   // tick counter of TimerSalvataggio
  std::int16_t PassoFrecce = 0;            // canvas pixels an arrow key moves a photo

  // ---- the album information box ------------------------------------------------------------
  std::array<QString, 7> RigheInfoAlbum;  // 1 format, 2 printer, 3 pages, 4 placed, 6 left
  // The open album was made by the new command. The versions the box shows are the project's
  // (progetto(): VersioneIniziale, RigaVersioneAlbum).
  Flag AlbumNuovo = Falso;

  // ---- pages and photos -----------------------------------------------------------------
  Flag DirezionePagina = Falso;      // True after "next page" and a new page count
  std::int16_t PagineRichieste = 0;  // album page count asked for in the page-count panel
  // (0) True right after a photo was inserted into the page; every page change clears it.
  std::array<Flag, 2> StatoPulsantiFoto{};
  Flag SfondoGrigio = Falso;         // grey toning of the current page's background is on
  Flag SfondoSeppia = Falso;         // sepia toning is on
  Flag GuideCentroVisibili = Falso;  // the page-centre cross was last shown
  // Width of the current photo before and after a change (a gesture or a typed size).
  float LarghezzaPrima = 0;
  float LarghezzaDopo = 0;
  // Set by the popup entries "aggiungi/rimuovi pagine" and "Sposta una pagina"; carried out
  // and cleared by the canvas press that opened the popup.
  Flag RichiestaAggiungiPagine = Falso;
  Flag RichiestaSpostaPagina = Falso;

  // ---- the navigator ---------------------------------------------------------------------
  // The tab flags the button reset reads: the PictPannellino tab pressed last shows pressed.
  std::array<Flag, 4> StatoPannellino{};
  std::array<Flag, 3> StatoEffetti{};  // 1 frames, 2 masks
  std::uint8_t UltimoPannellino = 0;
  std::uint8_t UltimoEffetto = 0;
  // The program itself presses a tab (no category menu opens); also the tool-panel tabs.
  Flag PannelloDaCodice = Falso;
  // The rectangle the shown strip takes, in the navigator panel's pixels.
  std::int16_t StrisciaAlto = 0;
  std::int16_t StrisciaSinistra = 0;
  std::int16_t StrisciaLarghezza = 0;
  std::int16_t StrisciaAltezza = 0;
  std::uint8_t StrisciaMargine = 0;  // pixels of the tab column at the navigator's left: 95
  // The Top of each strip (1 to 6) kept by Oggetti_Disattivi for Oggetti_Attivi.
  std::array<float, 7> TopNavigatori{};

  // ---- window layout ---------------------------------------------------------------------
  float ZoomPagina = 1;          // 1 restored, ZoomPaginaEsteso maximised
  float ZoomPaginaEsteso = 1;    // maximised over restored client height, at the last maximising
  Flag SoloRiposiziona = Falso;  // the next Pict_windows_Click lays out without changing state
};

StatoEditor& editor();
// Every value back to its start value.
void resetEditor();

}  // namespace q4
