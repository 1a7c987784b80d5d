#pragma once
// The selected photo's box in millimetres and its angle, as the measure boxes of the photo
// tool panel show and read them. Millimetres are canvas pixels times MmPerPixel of the album
// format; whole numbers round a half to the even neighbour.
#include <QString>
#include <optional>

namespace q4 {

// The millimetres a measure box shows for `pixel` canvas pixels: whole, plain digits.
QString TestoMillimetri(double pixel, double mmPerPixel);

// A typed position: the millimetres of the box (decimal comma) divided by MmPerPixel and
// rounded. Nothing for an empty or non-numeric text (the value stays as it was).
std::optional<int> PixelPosizione(const QString& testo, double mmPerPixel);
// A typed size: the millimetres divided by MmPerPixel, cut to the whole number below. Nothing
// for an empty or non-numeric text, or a size that would not be above 0 pixels.
std::optional<int> PixelDimensione(const QString& testo, double mmPerPixel);
// The other side of a photo from the typed one and its width-to-height ratio, rounded:
// the height from a width (divided by the ratio) or the width from a height (times it).
// Nothing for a ratio that is not above 0.
std::optional<int> AltezzaDaLarghezza(int larghezza, double rapporto);
std::optional<int> LarghezzaDaAltezza(int altezza, double rapporto);

// The angle box: degrees with either a comma or a period as decimal point ("12,5" and
// "12.5" alike), blanks around ignored. Nothing for an empty or non-numeric text.
std::optional<double> LeggiGradi(const QString& testo);
// What the angle box shows for a stored rotation: its negation (the slot keeps the sign
// opposite to the angle shown), written with the decimal comma.
QString TestoGradi(float rotazione);

// The characters a measure or angle box lets through: Backspace and the codes from 44 to 57
// (the comma, the minus sign, the period, the slash and the digits). Enter is the box's apply.
bool CarattereMisura(int codice);

}  // namespace q4
