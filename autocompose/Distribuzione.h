#pragma once
// The arithmetic of an automatic album, free of any window: the random draws, how the chosen
// photos spread over the pages, the page key of the photos just placed, the slot kind of a
// template cell, the box of a full-page photo and the grid that stands in for a missing template.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <random>
#include <vector>

namespace q4 {

// One generator for a whole run, seeded once; a test seeds it with a fixed number to repeat a
// run. Estrai(n) is uniform over 1 to n; 0 when n is 0 or less, so a count of 0 draws nothing.
class GeneratoreCasuale {
 public:
  GeneratoreCasuale();
  explicit GeneratoreCasuale(std::uint32_t seme) : motore_(seme) {}
  void Semina(std::uint32_t seme) { motore_.seed(seme); }
  int Estrai(int n);

 private:
  std::mt19937 motore_;
};

// The generator of the composition (the effects dialog's random button draws from it too).
GeneratoreCasuale& generatoreComposizione();

// The photos of `pagine` pages, at most `perPagina` a page: every page first gets 1, the rest
// go one at a time to a page drawn among those not yet full. Entry 0 is unused, entry i is page i.
// With fewer photos than pages every page still gets 1 (the page filling finds the strip empty
// for the last ones); photos beyond pagine × perPagina are not handed out.
std::vector<std::uint8_t> DistribuisciFoto(int foto, int pagine, int perPagina,
                                           GeneratoreCasuale& caso);

// The page key of the photos just placed, one orientation letter each: "O" and "Q" count as
// landscape, any other letter (also an empty one) as portrait.
QString ChiaveDaLettere(const QStringList& lettere);

// The kind a template cell asks of its photo: "O" when wider than high, else "V".
QString TipoCella(double larghezza, double altezza);

// For each cell in order, the photo (1-based, in insertion order) that takes it: the first
// whose letter ("Q" read as "O") equals the cell's kind and that has no cell yet; 0 when none
// is left.
std::vector<int> AssegnaFotoCelle(const std::vector<QString>& tipiCelle,
                                  const QStringList& lettere);

struct BoxFoto {
  int x = 0, y = 0, larghezza = 0, altezza = 0;
};

// A photo of ratio width / height enlarged over a W × H page of the format "orizz", "vert" or
// "quad": 4 pixels beyond the edges it fills, centred.
BoxFoto BoxTuttaPagina(const QString& formato, int W, int H, double rapporto);

// The layout a page gets when its template file or key has no line: n equal cells in a grid as
// near square as the page allows, with a margin; photo `indice` (1-based) of ratio `rapporto`
// fitted into its cell keeping its proportions, centred. The five fields as a template cell.
QStringList CellaGriglia(int n, int indice, int W, int H, double rapporto);

}  // namespace q4
