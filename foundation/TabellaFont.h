#pragma once
// The built-in font table: the only fonts a text may use, with the factors that fit a text box
// to its text, the largest font height per album format and the print line spacing. Built once
// at start-up (CaricaTabellaFont, then DivideTabellaFont) into fondazione().RigheFont and
// fondazione().TabellaFont, and only read afterwards.
//
// Columns of a row, every cell text, numbers with a decimal point:
//   0 font name (the key of every lookup)   1 font file
//   2 width factor (a divisor of the box width, two decimals)
//   3 line-height factor (two decimals)
//   4 largest heights "orizz,vert,quad"      5 print line spacing ("MEMOLINESPACE")
//   6 weight of a character below code 96 (one decimal)
//   7 a pair of decimals "0.000 , 0.000" that nothing reads
#include <QString>
#include <QStringView>
#include <cstdint>

namespace q4 {

constexpr int NumeroFontIncorporati = 207;

// NumeroFont = 207; RigheFont 0..207 with the built-in lines in 1..207 (0 empty).
void CaricaTabellaFont();
// TabellaFont rows 0..NumeroFont - 1 from RigheFont 1..NumeroFont: each line split at "|",
// its first eight parts trimmed of blanks; a missing part leaves its cell empty.
void DivideTabellaFont();

// The row of a font: the first row whose column 0, trimmed of blanks and in lower case, equals
// the name trimmed and in lower case; -1 when no row does (or the table is not built).
std::int16_t CercaRigaFont(QStringView nomeFont);
// A cell of the table; the empty text for a row or column outside it.
QString CellaFont(int riga, int colonna);

}  // namespace q4
