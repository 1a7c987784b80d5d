#pragma once
// The fillet, the frames of the category "filetti": the photo on a plain white ground a little
// larger than it, the border growing with the frame number. The page composes it at its own
// pixels, the print at the photo's; both take its measures from here, so the print shows the
// photo and its border where the page does.
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <optional>

namespace q4 {

inline constexpr const char* CategoriaFiletti = "filetti";
inline constexpr QRgb ColoreFiletto = 0xffffffff;

// The border's thickness b, in page pixels, of fillet `numero` (1 to 4; 5 to 8 are 1 to 4 again)
// and the factor f the composed fillet's width takes over the photo's: a little over 1 for a
// portrait photo ("V"), 1 for the others. Nothing for another number.
struct Filetto {
  double spessore = 0;
  double fattore = 1;
};
std::optional<Filetto> FilettoDelNumero(int numero, const QString& orientamento);

// The fillet around a photo of `foto` pixels, `scala` of them to a page pixel: the ground, the
// photo's size plus 2b + 2fb a side; the photo on it 2b - 1 from the left and top (so 2fb + 1 from
// the right and bottom) at its own size; and the width the whole is then brought to, f times the
// photo's, its ratio kept. Nothing for an empty photo.
struct MisureFiletto {
  QSize fondo;
  QRect foto;
  double larghezza = 0;
};
std::optional<MisureFiletto> MisureDelFiletto(const Filetto& filetto, QSize foto, double scala = 1);

}  // namespace q4
