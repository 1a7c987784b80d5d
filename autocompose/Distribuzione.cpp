/*
 * Supplies the arithmetic of the automatic composition: how many photos go on each page, which
 * photo goes in which template cell, and where a photo lies when it fills the page or a grid.
 * Apart from the random draws, results depend only on the arguments. Photo, page and cell numbers
 * count from 1, and 0 means none.
 */
#include "autocompose/Distribuzione.h"

#include <algorithm>
#include <cmath>

namespace q4 {

GeneratoreCasuale::GeneratoreCasuale() : motore_(std::random_device{}()) {}

// Gives 1 to n, both included, or 0 when there is nothing to draw from; callers test for that 0.
int GeneratoreCasuale::Estrai(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(1, n)(motore_);
}

GeneratoreCasuale& generatoreComposizione() {
  static GeneratoreCasuale g;
  return g;
}

// Element 0 is unused, so the table is indexed by page number. Each page starts with one photo and
// the rest are drawn: 10 photos on 4 pages of at most 3 leave min(10, 12) - 4 = 6 to draw. Photos
// beyond the pages' capacity are not counted.
std::vector<std::uint8_t> DistribuisciFoto(int foto, int pagine, int perPagina,
                                           GeneratoreCasuale& caso) {
  std::vector<std::uint8_t> tabella(static_cast<std::size_t>(std::max(pagine, 0)) + 1, 0);
  if (pagine <= 0) return tabella;
  perPagina = std::max(perPagina, 1);
  for (int p = 1; p <= pagine; ++p) tabella[static_cast<std::size_t>(p)] = 1;
  int resto = std::min(foto, pagine * perPagina) - pagine;
  // The pages that can still take a photo; a draw picks only among them, so it always ends.
  std::vector<int> aperte;
  if (perPagina > 1)
    for (int p = 1; p <= pagine; ++p) aperte.push_back(p);
  while (resto > 0 && !aperte.empty()) {
    const int k = caso.Estrai(static_cast<int>(aperte.size())) - 1;
    const int p = aperte[static_cast<std::size_t>(k)];
    if (++tabella[static_cast<std::size_t>(p)] >= perPagina) aperte.erase(aperte.begin() + k);
    --resto;
  }
  return tabella;
}

// Square photos (Q) count as O, so O, V, Q gives "O2V1". An empty list gives an empty key.
QString ChiaveDaLettere(const QStringList& lettere) {
  int a = 0, b = 0;
  for (const QString& l : lettere) (l == u"O" || l == u"Q") ? ++a : ++b;
  QString chiave;
  if (a > 0) chiave += QStringLiteral("O") + QString::number(a);
  if (b > 0) chiave += QStringLiteral("V") + QString::number(b);
  return chiave;
}

QString TipoCella(double larghezza, double altezza) {
  return (altezza > 0 && larghezza / altezza > 1) ? QStringLiteral("O") : QStringLiteral("V");
}

// Each cell takes the first free photo of its type, in strip order. Cells O, V, O with photos V,
// Q, O give 2, 1, 3; a cell with no match gets 0.
std::vector<int> AssegnaFotoCelle(const std::vector<QString>& tipiCelle,
                                  const QStringList& lettere) {
  QStringList libere;
  for (const QString& l : lettere) libere.append(l == u"Q" ? QStringLiteral("O") : l);
  std::vector<int> assegnati;
  for (const QString& tipo : tipiCelle) {
    int scelta = 0;
    for (qsizetype j = 0; j < libere.size(); ++j) {
      if (libere[j] != tipo) continue;
      libere[j].clear();
      scelta = static_cast<int>(j + 1);
      break;
    }
    assegnati.push_back(scelta);
  }
  return assegnati;
}

// The photo overruns the page by 8 pixels on the side that sets its size, so x or y can be
// negative. For W 600, H 400 and ratio 1.5 outside "quad", 612 x 408 is too wide and becomes 608 x
// 405 at -4, -3.
BoxFoto BoxTuttaPagina(const QString& formato, int W, int H, double rapporto) {
  if (rapporto <= 0) rapporto = 1;
  double w = 0, h = 0;
  const bool quadrato = std::abs(rapporto - 1) < 1e-9;
  if (formato == u"quad") {
    if (rapporto < 1 && !quadrato) {
      h = H + 8;
      w = rapporto * h;
    } else {
      w = W + 8;
      h = w / rapporto;
    }
  } else if (quadrato) {
    if (formato == u"vert") {
      w = W + 8;
      h = w;
    } else {
      h = H + 8;
      w = h;
    }
  } else {
    h = H + 8;
    w = rapporto * h;
    if (rapporto > 1 && w > W + 8) {
      w = W + 8;
      h = w / rapporto;
    }
  }
  BoxFoto b;
  b.larghezza = static_cast<int>(std::lround(w));
  b.altezza = static_cast<int>(std::lround(h));
  b.x = static_cast<int>(std::lround((W - w) / 2));
  b.y = static_cast<int>(std::lround((H - h) / 2));
  return b;
}

QStringList CellaGriglia(int n, int indice, int W, int H, double rapporto) {
  constexpr int margine = 12;
  n = std::max(n, 1);
  indice = std::clamp(indice, 1, n);
  if (rapporto <= 0) rapporto = 1;
  // The column count that gives the largest cells (their shorter side).
  int colonne = 1;
  double migliore = -1;
  // For 3 photos on 600 x 400, one, two and three columns give shorter sides of about 117, 182 and
  // 184, so three win. On a tie the fewer columns stay.
  for (int c = 1; c <= n; ++c) {
    const int r = (n + c - 1) / c;
    const double cw = double(W - (c + 1) * margine) / c;
    const double ch = double(H - (r + 1) * margine) / r;
    if (std::min(cw, ch) > migliore) {
      migliore = std::min(cw, ch);
      colonne = c;
    }
  }
  const int righe = (n + colonne - 1) / colonne;
  // The floor of 1 keeps sizes positive when the margins use up the page.
  const double cw = std::max(1.0, double(W - (colonne + 1) * margine) / colonne);
  const double ch = std::max(1.0, double(H - (righe + 1) * margine) / righe);
  const int col = (indice - 1) % colonne, riga = (indice - 1) / colonne;
  const double cx = margine + col * (cw + margine), cy = margine + riga * (ch + margine);
  // Fits the photo by height, then by width if too wide, keeping its ratio and centring it in the
  // cell.
  double h = ch, w = rapporto * ch;
  if (w > cw) {
    w = cw;
    h = cw / rapporto;
  }
  const auto intero = [](double v) { return QString::number(std::lround(v)); };
  return {intero(cx + (cw - w) / 2), intero(cy + (ch - h) / 2), intero(w), intero(h),
          QStringLiteral("0")};
}

}  // namespace q4
