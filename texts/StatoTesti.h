#pragma once
// The shared state of the texts: the copy toggles and the case mode of the text dialogs, the
// box of the text being edited, the fitting state of the page editor, the bold and italic
// flags that the dialogs keep from one opening to the next, the cover's selected text and the
// colour picker's target. One instance for the run, reached through testi(); a test starts
// each case from resetTesti().
//
// The scope of a change is the album's AmbitoTesto; the selected page text and the look of the
// next new text are the editor's (TestoCorrente, FontNuovoTesto, ColoreNuovoTesto,
// DimensioneNuovoTesto); the row of the current font is the foundation's RigaFontCorrente.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <set>

#include "album/DatiAlbum.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}

// The text a dialog works on: a canvas, the index of its edited text object (-1 none) and the
// refresh of that text. An empty canvas binds nothing.
struct LegameTesto {
  imaging::ImageCanvas* tela = nullptr;
  std::function<int()> indice;
  std::function<void()> aggiorna;

  bool vuoto() const { return tela == nullptr; }
  int Indice() const { return indice ? indice() : -1; }
};

struct StatoTesti {
  // ---- the text dialogs -------------------------------------------------------------------
  // Copy to the other texts of the scope: the font, the size, the alignment, the colour.
  Flag ApplicaCarattere = Falso;
  Flag ApplicaDimensione = Falso;
  Flag ApplicaAllineamento = Falso;
  Flag ApplicaColore = Falso;
  // (0) set: lower-case mode, the next case click turns the selection to upper case; (1) set:
  // the upper-case mode.
  std::array<Flag, 2> MaiuscoleMinuscole{Vero, Falso};
  // The box of the edited text when the dialog opened (or the canvas selected it).
  std::int16_t LarghezzaTesto = 0;
  std::int16_t AltezzaTesto = 0;
  // The first multiplier of the size list.
  int PrimoPunto = 8;
  // The bold and italic buttons' flags: never read from a text, kept between openings.
  bool GrassettoAttivo = false;
  bool CorsivoAttivo = false;

  // ---- the canvases ----------------------------------------------------------------------
  // A canvas standing for the page editor's (the window's own ImageEnX1 when empty).
  imaging::ImageCanvas* TelaPagina = nullptr;
  // The selected text object of the cover canvas, -1 none.
  float TestoCorrenteCopertina = -1;
  // The cover editor's canvas while it is open; the cover text dialog and the colour picker
  // work on it. Empty until the cover editor sets it.
  imaging::ImageCanvas* TelaCopertina = nullptr;
  // The cover editor's refresh of its selected text; empty: the texts' own refresh of the
  // cover canvas is used.
  std::function<void()> AggiornaTestoCopertina;

  // ---- the colour picker ------------------------------------------------------------------
  // The text the picker puts its colour on while it is open; empty: none (the personal
  // backgrounds), and then only ColoreScelto and DialogoAnnullato are its result.
  LegameTesto BersaglioColori;
  std::int32_t ColoreScelto = 0;  // the colour chosen for a caller without a target

  // ---- fonts drawn with a stand-in --------------------------------------------------------
  std::set<QString> CaratteriSegnalati;  // named once per run, lower case

  // ---- the next new text ---------------------------------------------------------------------
  QString FontNuovoTesto;  // font, colour ("r,g,b") and size of the next new text
  QString ColoreNuovoTesto;
  float DimensioneNuovoTesto = 0;
};

StatoTesti& testi();
// Every value back to its start value.
void resetTesti();

}  // namespace q4
