#include "editing/photos/MisuraFoto.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "album/DatiAlbum.h"
#include "editing/photos/AggiornaLivello.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"

namespace q4 {

namespace {

// What the dressing adds to a photo's picture: a shadow grows it by its spread, SpostamentoOmbra
// on each edge, and its offset of 2 pixels; beyond the steps below, an overlay frame's offset of
// 2 pixels and the roundings of the steps take a few pixels more a side.
constexpr int CrescitaOmbra = 2 * 6 + 2;
static_assert(CrescitaOmbra >= 2 * SpostamentoOmbra + 2);
constexpr int Margine = 4;

double Rapporto(const FormaFoto& forma) {
  return forma.rapporto > 0 && std::isfinite(forma.rapporto) ? forma.rapporto : 1.0;
}

// The largest picture the dressing makes of a photo of w x h on its way, as a box about the
// photo's own: with a shadow, the picture grown by it and brought back to the side the photo
// keeps (its width, or its height for an upright photo: `tieneAltezza`); turned, the
// turned picture, and that brought back to the side kept in its turn (a landscape photo turned
// upright comes back as wide as it was, and so much taller).
QRect RiquadroVestito(QPoint angolo, const FormaFoto& forma, int larghezza, int altezza) {
  const double w = larghezza, h = altezza;
  double massimoW = w, massimoH = h;
  double a = w, b = h;
  if (forma.ombra) {
    const double g = CrescitaOmbra;
    massimoW = w + g;
    massimoH = h + g;
    if (forma.tieneAltezza)
      a = (w + g) * h / (h + g);
    else
      b = (h + g) * w / (w + g);
  }
  if (forma.rotazione != 0 && std::isfinite(forma.rotazione)) {
    const double r = forma.rotazione * std::numbers::pi / 180;
    const double c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    const double A = a * c + b * s, B = a * s + b * c;
    massimoW = std::max(massimoW, A);
    massimoH = std::max(massimoH, B);
    if (forma.tieneAltezza)
      massimoW = std::max(massimoW, h * A / B);
    else
      massimoH = std::max(massimoH, w * B / A);
  }
  const int W = static_cast<int>(std::ceil(massimoW)) + Margine;
  const int H = static_cast<int>(std::ceil(massimoH)) + Margine;
  return QRect(angolo.x() - (W - larghezza) / 2, angolo.y() - (H - altezza) / 2, W, H);
}

}  // namespace

FormaFoto FormaDellaFoto(const DatiFoto& slot) {
  return {slot.RapportoDim, slot.Rotazione, slot.Ombra == 1, slot.Orientamento == u"V"};
}

double LarghezzaDaVestire(const DatiFoto& slot) {
  if (slot.Orientamento == u"O") return slot.Larghezza;
  return static_cast<double>(slot.Altezza) * slot.RapportoDim;
}

bool LarghezzaConsentita(const imaging::ImageCanvas& tela, int livello, QPoint angolo,
                         const FormaFoto& forma, int larghezza) {
  if (livello < 0 || livello >= tela.LayersCount() || larghezza < 1) return true;
  const double altezza = std::round(larghezza / Rapporto(forma));
  // Either side beyond what a picture may have (a very narrow ratio): no box of the file holds it.
  if (larghezza > imaging::kMaxSide || altezza > imaging::kMaxSide) return false;
  const int h = std::max(1, static_cast<int>(altezza));
  return tela.LayersFileFault(livello, RiquadroVestito(angolo, forma, larghezza, h)).isEmpty();
}

int LarghezzaMassimaFoto(const imaging::ImageCanvas& tela, int livello, QPoint angolo,
                         const FormaFoto& forma) {
  if (!LarghezzaConsentita(tela, livello, angolo, forma, 1)) return 0;
  // A larger photo asks for more in every bound: the widths that fit run from 1 to the largest.
  int fuori = imaging::kMaxSide + 1, dentro = 1;
  while (fuori - dentro > 1) {
    const int mezzo = dentro + (fuori - dentro) / 2;
    (LarghezzaConsentita(tela, livello, angolo, forma, mezzo) ? dentro : fuori) = mezzo;
  }
  return dentro;
}

namespace {

// The width a photo `larghezza` wide is cut to: the largest within the bound; 0 when it fits as
// it is, or when the other layers leave it no room.
int LarghezzaRidotta(const imaging::ImageCanvas& tela, int livello, QPoint angolo,
                     const FormaFoto& forma, int larghezza) {
  if (LarghezzaConsentita(tela, livello, angolo, forma, larghezza)) return 0;
  const int massima = LarghezzaMassimaFoto(tela, livello, angolo, forma);
  return massima >= 1 && massima < larghezza ? massima : 0;
}

}  // namespace

bool LimitaRiquadroFoto(const imaging::ImageCanvas& tela, int livello, QPoint angolo,
                        const FormaFoto& forma, int& larghezza, int& altezza) {
  const int massima = LarghezzaRidotta(tela, livello, angolo, forma, larghezza);
  if (massima == 0) return false;
  larghezza = massima;
  altezza = std::max(1, static_cast<int>(std::round(massima / Rapporto(forma))));
  return true;
}

bool LimitaRiquadroLivello(imaging::ImageCanvas& tela, int livello) {
  if (livello < 1 || livello >= tela.LayersCount()) return false;
  int w = tela.LayersGetWidth(livello), h = tela.LayersGetHeight(livello);
  if (w < 1 || h < 1) return false;
  const FormaFoto forma{static_cast<double>(w) / h, tela.LayersGetRotation(livello),
                        tela.LayersGetShadow(livello)};
  if (!LimitaRiquadroFoto(tela, livello, {tela.LayersGetPosX(livello), tela.LayersGetPosY(livello)},
                          forma, w, h))
    return false;
  tela.LayersSetWidth(livello, w);
  tela.LayersSetHeight(livello, h);
  return true;
}

bool LimitaMisuraFoto(const imaging::ImageCanvas& tela, int livello, DatiFoto& slot) {
  const double daVestire = LarghezzaDaVestire(slot);
  if (!std::isfinite(daVestire) || daVestire < 1 || daVestire > 1e9) return false;
  const FormaFoto forma = FormaDellaFoto(slot);
  const QPoint angolo(slot.PosX, slot.PosY);
  const int massima =
      LarghezzaRidotta(tela, livello, angolo, forma, static_cast<int>(std::lround(daVestire)));
  if (massima == 0) return false;
  const double rapporto = Rapporto(forma);
  slot.Larghezza = static_cast<float>(massima);
  slot.Altezza = static_cast<float>(massima / rapporto);
  return true;
}

}  // namespace q4
