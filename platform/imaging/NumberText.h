#pragma once
// Numbers in the control's text properties ("LEFT", "FONTHEIGHT", "JPEG_QUALITY", "50,50,50").
//
// The one place where the imaging layer turns its text properties into numbers and back;
// nothing here depends on the process locale. Once platform/text is complete, these two
// functions can forward to its readers and writers.

#include <QString>
#include <QStringView>

namespace q4::imaging {

// The leading number of the text: blanks skipped, an optional sign, digits, and one decimal
// separator, "." or "," (the callers write either form). Reading stops at the first character
// that cannot continue the number; a text without a number gives the fallback.
double LeadingNumber(QStringView text, double fallback = 0.0);

// A whole number as plain decimal digits ("-" for negatives).
QString IntText(long long v);

// Three numbers separated by "," or ";" ("255,128,0"), each clamped to 0..255; missing parts
// are 0.
void ParseRgb(QStringView text, int& r, int& g, int& b);

// Nearest whole number, a half going to the even neighbour (the rounding the callers use).
long long RoundEven(double v);

}  // namespace q4::imaging
