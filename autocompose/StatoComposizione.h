#pragma once
// What the new-album dialogs of an automatic album hand over to the composition: the effects
// chosen in FormEffetti, the photos and pages chosen in the picker, the photos a page of the
// run. One instance for the program, reached through composizione(); the new-album command
// starts every album from resetComposizione(), so nothing of an album left half-way carries
// over (also TestoInizio and TestoFine, which album() keeps).
//
// The values that have their owners elsewhere stay there: the categories of backgrounds and
// layouts in album() and editor(), the frames category in navigatori(), the photos a page and
// the pages of the picker in nuovoAlbum(), the contact-sheet flag in progetto().
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "album/DatiAlbum.h"

namespace q4 {

struct StatoComposizione {
  // ---- effects dialog -----------------------------------------------------------------------
  Flag TuttaPagina = Falso;  // one photo a page, over the whole page
  Flag SfondoAuto = Falso;   // the background tick: every page gets the chosen background
  // The background number; 0: one drawn for each page. A personal background's number counts
  // seconds since 2008 and is kept whole.
  double NumeroSfondoAuto = 0;
  Flag MascheraAuto = Falso;
  std::int16_t NumeroMascheraAuto = 0;  // 0: one drawn for each photo
  Flag CorniceAuto = Falso;
  std::int16_t NumeroCorniceAuto = 0;  // 0: one drawn for each photo
  Flag OmbraAuto = Falso;
  // The line of the chosen category in the backgrounds, masks and frames menus (1 up), the
  // index of their counts NumeriSfondi, NumeriMaschere, NumeriCornici.
  std::array<int, 3> IndiceCategoriaAuto{};

  // ---- picker -------------------------------------------------------------------------------
  std::int16_t FotoSelezionate = 0;  // photos copied into the album, in the strip in order

  // ---- the run ------------------------------------------------------------------------------
  // Photos of each page to fill, entry i the i-th page (entry 0 unused).
  std::vector<std::uint8_t> NumeroFotoPagina;
  std::int16_t InizioBarraProgresso = 0;
  // The closing message of the last run ("" when every page found its template).
  QString MessaggioFine;
};

StatoComposizione& composizione();
// Back to the opening values, also TestoInizio and TestoFine of the album.
void resetComposizione();

}  // namespace q4
