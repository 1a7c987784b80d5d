#pragma once
// The shared state of the canvas interaction and its undo history: one instance for the run,
// reset as a whole by the tests. The Alt mode (TastoAlt) and the arrow step (PassoFrecce) are
// the editor's, and so are the widths of a gesture and the page requests of the popup.
#include <QString>
#include <cstdint>
#include <map>

#include "album/DatiAlbum.h"

namespace q4 {

struct StatoCanvas {
  // A mouse press on the canvas is in progress: the opacity bars only show their value.
  Flag MouseGiuCanvas = Falso;
  // True while a step is recorded: the history list's Click restores nothing meanwhile.
  Flag SalvataggioPasso = Falso;
  // The number of the step being recorded; 0 after the history is cleared.
  std::int16_t NumeroPasso = 0;
  // The entry of the history list the page stands at (its last recording or restore); -1 none.
  int VoceMostrata = -1;
  // Steps dropped from the front of each history folder (by its path) since it was cleared.
  std::map<QString, int> PassiToltiStoria;
  // Where the history panel was dragged to (window pixels); 0 until it is first dragged.
  int PannelloX = 0;
  int PannelloY = 0;

  // ---- one gesture on the page canvas: press, moves, release ---------------------------------
  Flag TrascinaCanvas = Falso;     // from the press to the release: the custom pointer
  Flag LivelloPremuto = Falso;     // the press reached the layer logic
  Flag LivelloTrascinato = Falso;  // a move came after such a press
  std::uint8_t FotoPremuta = 0;    // the slot the press selected, 0 the background
  float TestoSinistraPrima = 0, TestoAltoPrima = 0;  // LEFT and TOP of the text at the press
  float TestoSinistraDopo = 0, TestoAltoDopo = 0;    // the same at the release
  Flag RotazioneInCorso = Falso;  // an interactive rotation runs until the next release

  // ---- keys -------------------------------------------------------------------------------
  Flag TastoCtrl = Falso;  // Ctrl held over a photo: the press resizes the current photo
  // Whether a text object (not a photo) is what the arrow keys move: -1 a photo or nothing.
  float OggettoSelezionato = -1;
  // The text turned by the keypad's rotation keys, saved at the key-up.
  Flag TestoRuotatoTastiera = Falso;

  // ---- photo commands ---------------------------------------------------------------------
  // While set, deleting the selected photo asks no question: it is leaving the page.
  Flag CancellaSenzaConferma = Falso;
  // The photo opacity bar is being dragged: the step is recorded once, when the drag ends.
  Flag OpacitaInTrascinamento = Falso;

  // ---- the page editor's values the canvas routines read ----------------------------------
  Flag StoriaAttiva = Falso;     // the undo history is on ("StoriaSiNo.dat" holds 1)
  float TestoCorrente = 0;       // the selected text object, -1 none
  Flag TastoAlt = Falso;         // the Alt mode of the canvas in use
  std::int16_t PassoFrecce = 0;  // canvas pixels an arrow key moves a photo
  // The photo width before and after a resize gesture, compared at its end.
  float LarghezzaPrima = 0;
  float LarghezzaDopo = 0;
};

StatoCanvas& statoCanvas();
void resetStatoCanvas();

// True when the Ctrl or the Alt mode is on though `tenuti`, the shift state the keyboard holds
// now (2 Ctrl, 4 Alt), lacks its key. A window disabled while it lets events run, as a history
// restore is, drops the key releases that reach it meanwhile: the releases of Ctrl+Z and Alt+Z
// may never reach its key-up, which ends those modes, so the window runs that key-up itself.
bool ModoSenzaTasto(int tenuti);

}  // namespace q4
