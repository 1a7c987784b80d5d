#pragma once
// The cover editor's own values: those of one opening of the window and those the run keeps
// from one opening to the next. What a shared routine reads stays where it keeps it: the insert
// offset and the background bar's flag in the cover's FinestraPagina, the insert point, strip
// removal, effect number and resize step in foto(), the gesture flags in statoCanvas(), the
// Alt mode, arrow step, tone flags and gesture widths in editor(), the current text in testi().
// One instance for the run; a test starts each case from resetStatoCopertina().
#include <QString>
#include <array>
#include <cstdint>

#include "album/DatiAlbum.h"

namespace q4 {

namespace imaging {
class ThumbStripModel;
}

struct StatoCopertina {
  // The page editor's photo strip, while the cover editor is shown: the cover's is copied from it.
  const imaging::ThumbStripModel* StrisciaFotoEditore = nullptr;

  // ---- the spine and the zoom ---------------------------------------------------------------
  float LarghezzaDorso = 0;  // spine width in canvas pixels, fixed by the load
  float ZoomCopertina = 1;   // screen pixels per canvas pixel: 1 normal, f maximised

  // ---- one opening ----------------------------------------------------------------------------
  Flag GiaAttivata = Falso;            // the first activation has built the cover
  QString CategoriaSfondiEditore;      // the page editor's background category, given back
  Flag CaricaDaFile = Vero;            // the cover may be built from its page files
  Flag FlagVisibilitaLivelli = Falso;  // a build from the record runs
  Flag MousePremuto = Falso;
  Flag MouseSpostato = Falso;
  std::uint8_t LivelloPremuto = 0;
  // The older history entry last chosen in this opening; -1 none.
  int UltimoPassoScelto = -1;
  // The cover history ("StoriaCopertina"): the number of its newest step, and the list entry
  // the cover stands at (its last recording or restore; -1 none).
  std::int16_t NumeroPassoCopertina = 0;
  int VoceStoriaMostrata = -1;
  std::int16_t DimensioneTestoIniziale = 20;
  // The page editor's frames and masks categories, given back at the close with its background
  // one: this window's menus start on their first categories, while the page editor's strips and
  // menu checks still show its own.
  QString CategoriaCorniciEditore;
  QString CategoriaMaschereEditore;

  // ---- the navigator panel ---------------------------------------------------------------------
  std::uint8_t MargineNavigatori = 95;
  std::int16_t TopNavigatori = 0;
  std::int16_t LeftNavigatori = 0;
  std::int16_t LarghezzaNavigatori = 0;
  std::int16_t AltezzaNavigatori = 0;
  std::array<Flag, 4> PannellinoPremuto{};
};

StatoCopertina& statoCopertina();
void resetStatoCopertina();

}  // namespace q4
