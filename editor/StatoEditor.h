#pragma once
// The shared state of the page editor window FormAlbum_libero: the values its start-up fixes
// for the whole run and the window's own form-level values. One instance for the run, reached
// through editor(); a test starts each case from resetEditor().
//
// What the routines and dialogs below the window read lives with them: page building in
// statoPagine(), the canvas in statoCanvas(), the photo layers in foto(), the navigators in
// navigatori(), the new album in nuovoAlbum(), the texts in testi(), the album information in
// progetto(), the album itself in album(), the start-up flags, folders, geometry and message
// protocol in fondazione().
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

  // ---- values of a new album and of the navigator ------------------------------------------

  // ---- work in progress -------------------------------------------------------------------
  // The notice on an album of an older version was confirmed: progetto()'s value.
  FlagDelProgetto VecchioAlbumConfermato{&StatoProgetto::VecchioAlbumConfermato};
  float InizioBarraProgresso = 0;          // left of PictBarrettaInterna at step 0
  std::int32_t SfondiPersonaliScelti = 0;  // above 0: the personal-backgrounds category chosen

  // ---- pages and photos -----------------------------------------------------------------
  Flag GuideCentroVisibili = Falso;  // the page-centre cross was last shown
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
