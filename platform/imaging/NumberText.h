#pragma once
// Numbers in the control's text properties ("LEFT", "FONTHEIGHT", "JPEG_QUALITY", "50,50,50").
//
// Reading: the control takes its own properties leniently, as the control always has: the
// callers write "LEFT" or "FONTHEIGHT" with the decimal comma of the project's number form or
// with a "." (a leading number taken from any text), so LeadingNumber accepts either separator.
// This is the one reader of property values inside the imaging layer; numbers in the stored
// forms the rest of the program shares go through platform/text (Numeri.h).
// Writing: whole numbers the control hands back as text ("WIDTH" of a file, the box of an
// object the mouse moved) are written by the project's one writer of whole numbers,
// q4::text::CStrLong, through IntText.

#include <QString>
#include <QStringView>

namespace q4::imaging {

// The leading number of the text: blanks skipped, an optional sign, digits, and one decimal
// separator, "." or "," (the callers write either form). Reading stops at the first character
// that cannot continue the number; a text without a number gives the fallback.
double LeadingNumber(QStringView text, double fallback = 0.0);

// A whole number as plain decimal digits ("-" for negatives): q4::text::CStrLong.
QString IntText(long long v);

// Three numbers separated by "," or ";" ("255,128,0"), each clamped to 0..255; missing parts
// are 0.
void ParseRgb(QStringView text, int& r, int& g, int& b);

// Nearest whole number, a half going to the even neighbour (the rounding the callers use).
long long RoundEven(double v);

}  // namespace q4::imaging
