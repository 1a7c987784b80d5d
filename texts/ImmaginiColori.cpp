/*
 * Builds the colour picker's two pictures pixel by pixel, with no image file. The palette is
 * painted from a fixed colour table through the same cell geometry that callers get from
 * RettangoloCampione, so a swatch's place and its colour share one row and column numbering. The
 * spectrum is computed from its formula alone. No state is kept: each call draws a new image.
 */
#include "texts/ImmaginiColori.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace q4 {

namespace {

// Indexed row first, then column, then red, green, blue.
constexpr std::array<std::array<std::array<int, 3>, 8>, 6> kCampioni{{
    {{{255, 128, 128},
      {255, 255, 128},
      {128, 255, 128},
      {0, 255, 128},
      {128, 255, 255},
      {0, 128, 255},
      {255, 128, 192},
      {255, 128, 255}}},
    {{{255, 0, 0},
      {255, 255, 0},
      {128, 255, 0},
      {0, 255, 64},
      {0, 255, 255},
      {0, 128, 192},
      {128, 128, 192},
      {255, 0, 255}}},
    {{{128, 64, 64},
      {255, 128, 64},
      {0, 255, 0},
      {0, 128, 128},
      {0, 64, 128},
      {128, 128, 255},
      {128, 0, 64},
      {255, 0, 128}}},
    {{{128, 0, 0},
      {255, 128, 0},
      {0, 128, 0},
      {0, 128, 64},
      {0, 0, 255},
      {0, 0, 160},
      {128, 0, 128},
      {128, 0, 255}}},
    {{{64, 0, 0},
      {128, 64, 0},
      {0, 64, 0},
      {0, 64, 64},
      {0, 0, 128},
      {0, 0, 64},
      {64, 0, 64},
      {64, 0, 128}}},
    {{{0, 0, 0},
      {128, 128, 0},
      {128, 128, 64},
      {128, 128, 128},
      {64, 128, 128},
      {192, 192, 192},
      {64, 0, 64},
      {255, 255, 255}}},
}};

// Each cell: a one-pixel frame around the swatch, one pixel of gap after it.
constexpr int kPassoX = 24, kPassoY = 20, kMargineX = 1, kMargineY = 3;

}  // namespace

// The checked at() throws std::out_of_range on a bad index; a negative one becomes huge in the
// cast and throws too.
QColor ColoreCampione(int riga, int colonna) {
  const auto& c =
      kCampioni.at(static_cast<std::size_t>(riga)).at(static_cast<std::size_t>(colonna));
  return QColor(c[0], c[1], c[2]);
}

// The inner area is 21 by 17 pixels: row 5, column 7 starts at (170, 104) and ends at (190, 120),
// its frame one pixel further out. Indexes are not checked here.
QRect RettangoloCampione(int riga, int colonna) {
  return QRect(kMargineX + colonna * kPassoX + 1, kMargineY + riga * kPassoY + 1, kPassoX - 3,
               kPassoY - 3);
}

QColor ColoreCorniceCampione() { return QColor(64, 64, 64); }
QColor ColoreSpazioCampioni() { return QColor(236, 233, 216); }

QImage ImmagineTavolozza() {
  QImage img(LarghezzaTavolozza, AltezzaTavolozza, QImage::Format_RGB32);
  img.fill(ColoreSpazioCampioni());
  QPainter p(&img);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 8; ++c) {
      const QRect dentro = RettangoloCampione(r, c);
      // The frame is a larger filled rectangle, so it must be painted before the swatch that
      // covers its middle.
      p.fillRect(dentro.adjusted(-1, -1, 1, 1), ColoreCorniceCampione());
      p.fillRect(dentro, ColoreCampione(r, c));
    }
  return img;
}

QImage ImmagineIride() {
  QImage img(LarghezzaIride, AltezzaIride, QImage::Format_RGB32);
  for (int x = 0; x < LarghezzaIride; ++x) {
    // fmod wraps the last column, 174/174 = 1, to hue 0, so both side edges are red.
    const QColor tinta = QColor::fromHsvF(std::fmod(double(x) / (LarghezzaIride - 1), 1.0), 1, 1);
    for (int y = 0; y < AltezzaIride; ++y) {
      const double t = double(y) / (AltezzaIride - 1);
      // Moves each channel linearly towards 128: at y = 93, t is 0.5 and 255 becomes 192, 0
      // becomes 64.
      const auto mescola = [t](int v) { return int(std::lround(v + (128 - v) * t)); };
      img.setPixelColor(
          x, y, QColor(mescola(tinta.red()), mescola(tinta.green()), mescola(tinta.blue())));
    }
  }
  return img;
}

}  // namespace q4
