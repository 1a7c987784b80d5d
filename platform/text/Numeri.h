#pragma once
// Numbers and flags as text, as the stored files and the entry boxes hold them.
//
// The written forms never depend on the process locale: the decimal separator is the comma
// the program requires, and no digit grouping is written. Nothing here uses printf, stod,
// streams or QLocale; conversions go through std::to_chars / std::from_chars.

#include <QString>
#include <QStringView>
#include <optional>

namespace q4::text {

// ---- writing ------------------------------------------------------------------------------

// The general form of a Single: the shortest digits that read back to the same value, at
// most 7 significant, decimal comma, no grouping; whole values without decimals ("300",
// "0,2", "-12,75"). From 1E+07 up and below 1E-04 the exponent form: "1,234568E+07", "1E-05".
QString CStrSingle(float v);
// The same for a Double: at most 15 significant digits, exponent form from 1E+15 up.
QString CStrDouble(double v);
// A whole number: decimal digits, "-" for negatives.
QString CStrLong(long long v);

// The runtime's Str form: the same digits with "." as decimal point and a leading blank
// where the sign of a value that is not negative would stand (" 12", "-3.5", " 0.25").
QString StrSingle(float v);
QString StrDouble(double v);
QString StrLong(long long v);

// ---- reading (a): the whole text in the user's format --------------------------------------

// The whole text as a number with the decimal comma: blanks around it, an optional sign,
// digits with at most one ",", an optional exponent ("E" or "D", sign, digits). Anything else
// (an empty text, a ".", letters after the number) is no number. A value too large gives
// nothing; one too small for the type gives 0.
std::optional<double> CDbl(QStringView testo);
// The same, read straight into a Single (also nothing beyond the range of a Single).
std::optional<float> CSng(QStringView testo);

// ---- reading (b): the leading number ----------------------------------------------------------

// The leading number with "." as decimal point, as the runtime's Val reads it: blanks, tabs
// and line feeds are passed over wherever they stand; an optional sign, digits, one ".",
// an exponent ("E" or "D"); reading stops at the first character that cannot continue the
// number, so "12,5" gives 12 and "abc" or "" give 0. "&H1F" and "&O17" read hexadecimal and
// octal whole numbers (up to four hex digits as a 16-bit value: "&HFFFF" gives -1). A number
// beyond the range of a Double gives 0.
double Val(QStringView testo);

// ---- reading (c): a decimal number typed or stored, either separator -------------------------

// The leading number of a text with "," or "." alike as decimal separator (stored values write
// ".", the user types ","): blanks before it, an optional sign, digits with at most one
// separator; reading stops at the first other character. "11.2" and "11,2" give 11.2, "12abc"
// gives 12. Nothing when no digit starts the text ("", "-", "abc") or the value does not fit.
std::optional<double> NumeroDecimale(QStringView testo);

// ---- flags ------------------------------------------------------------------------------------

// The flag words of layer data strings and settings: "True" / "False".
QString CStrBool(bool v);
// The system's words on an Italian system, as the project text file carries them:
// "Vero" / "Falso".
QString ParolaBooleana(bool v);
// The runtime's conversion of a text to a flag: "true", "false", "vero", "falso" in any
// letter case (blanks around ignored), or a number in the user's format (0 false, any other
// value true). Any other text gives nothing.
std::optional<bool> CBool(QStringView testo);
// True only when the text, trimmed and in lower case, is "true".
bool FlagTrue(QStringView testo);

}  // namespace q4::text
