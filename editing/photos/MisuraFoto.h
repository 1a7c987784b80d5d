#pragma once
// How large a photo may be on its page. The page's layers file holds the pictures of all its
// layers within one bound (imaging::kMaxSide pixels a side, kMaxPixels pixels in all, every box
// inside one picture of that bound), so what one photo may measure depends on the others: every
// command that sizes a photo keeps it within what they leave, before a pixel of it is made.
#include <QPoint>

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct DatiFoto;

// What of a photo makes its picture larger than its box while it is dressed (aggiornaLivello):
// its turn, which widens the picture to the turned box, then brings that box back to the photo's
// width (its height, for an upright photo: `tieneAltezza`), and its shadow, which grows it; and
// the width-to-height ratio that gives its height.
struct FormaFoto {
  double rapporto = 0;
  double rotazione = 0;
  bool ombra = false;
  bool tieneAltezza = false;
};
FormaFoto FormaDellaFoto(const DatiFoto& slot);

// The width the dressing of `slot` starts from: Larghezza for a landscape photo, Altezza times
// the ratio for the others, as aggiornaLivello reads them.
double LarghezzaDaVestire(const DatiFoto& slot);

// True when layer `livello` of `tela`, `larghezza` wide unturned with the height its ratio gives,
// its corner at `angolo`, leaves the page's layers file within its bounds, the other layers as
// they are.
bool LarghezzaConsentita(const imaging::ImageCanvas& tela, int livello, QPoint angolo,
                         const FormaFoto& forma, int larghezza);
// The largest such width; 0 when not even one pixel fits, which the other layers alone cause.
int LarghezzaMassimaFoto(const imaging::ImageCanvas& tela, int livello, QPoint angolo,
                         const FormaFoto& forma);

// A box of larghezza x altezza brought within that bound, its ratio kept; true when it was cut.
// A box that fits, and one the other layers leave no room for, stay as they are.
bool LimitaRiquadroFoto(const imaging::ImageCanvas& tela, int livello, QPoint angolo,
                        const FormaFoto& forma, int& larghezza, int& altezza);
// The box of photo layer `livello` as the mouse left it (its picture not yet brought to it)
// brought within the bound, its own ratio kept; true when it was cut.
bool LimitaRiquadroLivello(imaging::ImageCanvas& tela, int livello);
// The slot's size (Larghezza, Altezza) brought within the bound for its layer at the slot's
// place, as it will be dressed; true when it was cut.
bool LimitaMisuraFoto(const imaging::ImageCanvas& tela, int livello, DatiFoto& slot);

}  // namespace q4
