#pragma once
// The shared values of the photo layers: the insertion point and the strip's removal guard of a
// photo placed from the photo strip, the effect being applied, the delete without question, the
// grow and shrink in progress. (The rotation in progress and the delete without question are the
// canvas interaction's, statoCanvas().) One instance for the run, reset as a whole by the tests.
#include <QString>
#include <array>
#include <cstdint>

#include "album/DatiAlbum.h"

namespace q4 {

struct StatoFoto {
  // Where the next photo placed from the strip lands, in view pixels (divided by the zoom on
  // insertion): the strip's cascade sets it, the pointer over the canvas keeps it otherwise.
  std::int16_t PuntoInserimentoX = 0;
  std::int16_t PuntoInserimentoY = 0;
  // True while the photo strip removes the thumbnail of a photo just placed: the click event
  // the removal raises places nothing.
  Flag RimozioneMiniatura = Falso;
  // The thumbnail of the photo strip that InserisciLaFoto places.
  std::int16_t IndiceFotoElenco = 0;
  // True while the automatic composition places photos: the insertion then removes the used
  // thumbnail from the strip itself.
  Flag ComposizioneAutomatica = Falso;
  // The number of the mask or frame being applied; 0 applies none.
  std::int16_t NumeroEffetto = 0;
  // The growth of the current grow or shrink cycle; 0 while no button is held.
  float PassoRidimensiona = 0;
  // The grow (true) or shrink button held.
  bool RidimensionaCresce = true;
  // The photo's width when the grow or shrink button was pressed: a release that finds it
  // unchanged records no step.
  int LarghezzaAllaPressione = 0;
  // The held grow button met the largest size the page's files can hold with the other photos:
  // the release says so.
  bool RidimensionaAlLimite = false;

  // ---- the effects folders (set by the page editor's start-up) ------------------------------
  QString PercorsoCornici;     // program folder + "/Effetti/cornici/"
  QString PercorsoNavCornici;  // PercorsoCornici + "navigatore/"
  QString PercorsoMaschere;    // program folder + "/Effetti/maschere/"
  // (0) True right after a photo was inserted into the page; every page change clears it.
  std::array<Flag, 2> StatoPulsantiFoto{};
};

StatoFoto& foto();
void resetFoto();

}  // namespace q4
