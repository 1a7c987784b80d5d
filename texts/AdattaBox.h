#pragma once
// The box of a text object fitted to its text by the font table: the font search, the split
// into lines with their weights, and the two box rules (a multi-line box, a single line that
// turns). Plain functions with the factors as arguments: the page editor, the text dialogs
// and the cover editor all fit through these.
//
// Weights count characters in lower-case widths: a character whose Windows-1252 byte is 96 or
// more weighs 1, any other (capitals, digits, blanks, punctuation, a carriage return, a
// character the code page cannot hold) the capital weight of the font. Every rounding goes to
// the nearest whole number, halves to the even neighbour.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace q4 {

// Columns 2, 3 and 6 of a font row, as numbers.
struct FattoriFont {
  double larghezza = 0;   // the width divisor
  double interlinea = 0;  // the line-height factor
  double maiuscole = 0;   // the capital weight
};

// The factors of a row of the font table (zeros outside it).
FattoriFont FattoriRiga(int riga);
// The largest font height of a row for the album format ("orizz", "vert", "quad"): the
// matching item of column 4, rounded; 0 for another format or a missing item.
std::int16_t AltezzaMassimaFont(int riga, QStringView formato);

struct FontTrovato {
  std::int16_t riga = 0;            // the row found, or the previous row when none matched
  std::int16_t altezzaMassima = 0;  // of that row, for the format
  FattoriFont fattori;              // of that row
};
// The font search: the first row whose name equals `nomeFont` once both are trimmed and in
// lower case; when none does, `rigaPrecedente` stays in force.
FontTrovato cercaDimFont(QStringView nomeFont, QStringView formato, std::int16_t rigaPrecedente);

// The weight of one line.
std::int32_t PesaLaLinea(QStringView riga, double pesoMaiuscole);

struct RigheMisurate {
  QStringList righe;             // the lines, split at each line feed (a CR before it stays)
  std::int32_t numero = 0;       // line feeds + 1: an empty text is one empty line
  std::int32_t pesoMassimo = 0;  // the greatest line weight, each line rounded first
};
RigheMisurate CalcolaLenLinee(QStringView testo, double pesoMaiuscole);

// The box of a multi-line text of height H, greatest line weight M and n lines, with the scale
// of the text sizes: one line more than the text has. A width divisor of 0 counts as 1.
QSize BoxMultilinea(double H, std::int32_t M, std::int32_t n, const FattoriFont& f,
                    double scalaTesto);
// The box of a single line of height H and weight M turned by `angolo` degrees (its absolute
// value counts).
QSize BoxSingolaLinea(double H, std::int32_t M, const FattoriFont& f, double angolo);

// An angle as a text object holds it: its leading number, with "," or "." as decimal point.
double LeggiAngolo(QStringView testo);

}  // namespace q4
