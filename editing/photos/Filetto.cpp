/*
 * Computes the fillet's measures without drawing: the number and orientation choose thickness and
 * factor, from which the second function derives the ground, the photo's place and the final
 * width.
 */
#include "editing/photos/Filetto.h"

#include <array>
#include <cmath>

namespace q4 {

namespace {

// Thickness and the portrait photo's width factor of the fillets 1 to 4.
constexpr std::array<Filetto, 4> TabellaFiletti{
    {{1.5, 1.005}, {2.5, 1.015}, {3.5, 1.015}, {4.5, 1.02}}};

int Intero(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

std::optional<Filetto> FilettoDelNumero(int numero, const QString& orientamento) {
  if (numero < 1 || numero > 8) return std::nullopt;
  Filetto f = TabellaFiletti[static_cast<size_t>((numero - 1) % 4)];
  if (orientamento != u"V") f.fattore = 1;
  return f;
}

std::optional<MisureFiletto> MisureDelFiletto(const Filetto& filetto, QSize foto, double scala) {
  // Written as a negation so that a scale that is not a number is refused too.
  if (foto.isEmpty() || !(scala > 0)) return std::nullopt;
  // Fillet 1 on a landscape photo of 400 x 300 at scale 1: b 1.5 and f 1 give a ground of 406 x
  // 306, a margin of 2 and a width of 400.
  const double b = filetto.spessore * scala, f = filetto.fattore;
  MisureFiletto m;
  m.fondo =
      QSize(Intero(foto.width() + 2 * b + 2 * f * b), Intero(foto.height() + 2 * b + 2 * f * b));
  const int margine = Intero(2 * b - scala);
  m.foto = QRect(QPoint(margine, margine), foto);
  m.larghezza = f * foto.width();
  return m;
}

}  // namespace q4
