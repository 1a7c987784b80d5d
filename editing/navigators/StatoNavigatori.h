#pragma once
// The shared values of the navigators and the page commands: the category menus' item counts
// and current categories, the page change under way, the layout set the layouts strip was
// filled from and the orientation of the masks strip. One instance for the run, reached through
// navigatori(); a test starts each case from resetNavigatori().
//
// The backgrounds category lives where its readers are: CategoriaSfondi in album().
#include <QString>
#include <cstdint>
#include <vector>

namespace q4 {

struct StatoNavigatori {
  // ---- category menus: element k (1 up) the item count of line k; element 0 unused --------
  std::vector<std::uint8_t> NumeriCornici;
  std::vector<std::uint8_t> NumeriMaschere;
  std::vector<std::uint8_t> NumeriSfondi;
  std::vector<std::uint8_t> NumeriLayout;
  QString CategoriaCornici;  // the chosen frames category, ending in "\"

  // ---- the page change ----------------------------------------------------------------------
  std::int16_t PaginaDestinazione = 0;
  std::int16_t PaginaLasciata = 0;
  bool PaginaLasciataNota = false;   // a page command noted PaginaLasciata itself
  bool CambioPaginaForzato = false;  // a page command runs the change

  // ---- strips -------------------------------------------------------------------------------
  // The layout set ("Layout" or "LayoutClassico") and family the layouts strip was filled from:
  // a click applies a layout of that same folder.
  QString SetLayoutElenco;
  QString FamigliaLayoutElenco;
  // The orientation letter the masks strip was filled for; kept while no photo is selected.
  QString LetteraMaschere;

  // ---- the chosen layout family and categories ------------------------------------------------
  QString FamigliaLayout;     // layout family folder: empty or "Layout10x15"
  QString CategoriaLayout;    // the chosen layout category folder, ending in "\"
  QString CategoriaMaschere;  // the chosen masks category folder, ending in "\"
  // The rectangle the shown strip takes, in the navigator panel's pixels.
  std::int16_t StrisciaAlto = 0;
  std::int16_t StrisciaSinistra = 0;
  std::int16_t StrisciaLarghezza = 0;
  std::int16_t StrisciaAltezza = 0;
  std::uint8_t StrisciaMargine = 0;  // pixels of the tab column at the navigator's left: 95
};

StatoNavigatori& navigatori();
void resetNavigatori();

}  // namespace q4
