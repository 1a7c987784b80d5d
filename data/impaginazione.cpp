#include "data/impaginazione.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace q4data {
namespace {

constexpr double kGradi = 3.14159265358979323846 / 180.0;

// Every ordered split of n into at least two parts.
void Partizioni(int n, std::vector<int>& corrente, std::vector<std::vector<int>>& tutte) {
  for (int p = 1; p <= n; ++p) {
    corrente.push_back(p);
    if (p == n) {
      if (corrente.size() >= 2) tutte.push_back(corrente);
    } else {
      Partizioni(n - p, corrente, tutte);
    }
    corrente.pop_back();
  }
}

// The trees of n leaves whose root is not of the kind `vietato` (0 none, 1 row, 2 column).
std::vector<Albero> AlberiSotto(int n, int vietato) {
  if (n == 1) return {Albero{}};
  std::vector<std::vector<int>> parti;
  std::vector<int> corrente;
  Partizioni(n, corrente, parti);
  std::vector<Albero> alberi;
  for (int tipo = 1; tipo <= 2; ++tipo) {
    if (tipo == vietato) continue;
    for (const std::vector<int>& p : parti) {
      // The product of the children's trees, a child never of its parent's kind.
      std::vector<Albero> parziali{Albero{false, tipo == 1, {}}};
      for (int k : p) {
        const std::vector<Albero> figli = AlberiSotto(k, tipo);
        std::vector<Albero> nuovi;
        for (const Albero& a : parziali)
          for (const Albero& f : figli) {
            Albero b = a;
            b.figli.push_back(f);
            nuovi.push_back(std::move(b));
          }
        parziali = std::move(nuovi);
      }
      for (Albero& a : parziali) alberi.push_back(std::move(a));
    }
  }
  return alberi;
}

// A node's width as a function of its height: larghezza = a * altezza + b.
struct Lineare {
  double a = 0, b = 0;
};

// `scala` is the size of the root's last child against the others (1 for every inner node).
Lineare Misura(const Albero& n, const std::vector<bool>& orizzontali, std::size_t& foglia,
               const Regole& r, double scala = 1) {
  if (n.foglia) {
    const bool o = orizzontali[foglia++];
    return {o ? r.rapporto : 1 / r.rapporto, 0};
  }
  const double spazi = double(n.figli.size() - 1) * r.spazio;
  Lineare l;
  if (n.affiancati) {
    // Side by side at a common height h (the last child at scala * h): the widths add up.
    for (std::size_t i = 0; i < n.figli.size(); ++i) {
      const Lineare m = Misura(n.figli[i], orizzontali, foglia, r);
      const double k = i + 1 == n.figli.size() ? scala : 1;
      l.a += k * m.a;
      l.b += m.b;
    }
    l.b += spazi;
    return l;
  }
  // One above the other at a common width w (the last child at scala * w): the heights
  // (w - b) / a add up with the gaps.
  double inversi = 0, scarti = 0;
  for (std::size_t i = 0; i < n.figli.size(); ++i) {
    const Lineare m = Misura(n.figli[i], orizzontali, foglia, r);
    const double k = i + 1 == n.figli.size() ? scala : 1;
    inversi += k / m.a;
    scarti += m.b / m.a;
  }
  l.a = 1 / inversi;
  l.b = l.a * (scarti - spazi);
  return l;
}

bool Colloca(const Albero& n, const std::vector<bool>& orizzontali, std::size_t& foglia,
             const Regole& r, double x, double y, double larghezza, double altezza,
             std::vector<Posto>& posti, double scala = 1) {
  if (larghezza <= 1 || altezza <= 1) return false;
  if (n.foglia) {
    Posto p;
    p.x = x;
    p.y = y;
    p.larghezza = larghezza;
    p.altezza = altezza;
    p.orizzontale = orizzontali[foglia++];
    posti.push_back(p);
    return true;
  }
  for (std::size_t i = 0; i < n.figli.size(); ++i) {
    const Albero& f = n.figli[i];
    // The last child of a scaled root, smaller and centred across the others.
    const double k = i + 1 == n.figli.size() ? scala : 1;
    std::size_t prova = foglia;
    const Lineare m = Misura(f, orizzontali, prova, r);
    if (n.affiancati) {
      const double h = k * altezza;
      const double w = m.a * h + m.b;
      if (!Colloca(f, orizzontali, foglia, r, x, y + (altezza - h) / 2, w, h, posti)) return false;
      x += w + r.spazio;
    } else {
      const double w = k * larghezza;
      const double h = (w - m.b) / m.a;
      if (!Colloca(f, orizzontali, foglia, r, x + (larghezza - w) / 2, y, w, h, posti))
        return false;
      y += h + r.spazio;
    }
  }
  return true;
}

struct Riquadro {
  double sinistra = std::numeric_limits<double>::max(), alto = sinistra;
  double destra = std::numeric_limits<double>::lowest(), basso = destra;
  void Aggiungi(const Punto& p) {
    sinistra = std::min(sinistra, p.x);
    destra = std::max(destra, p.x);
    alto = std::min(alto, p.y);
    basso = std::max(basso, p.y);
  }
};

}  // namespace

int Albero::Foglie() const {
  if (foglia) return 1;
  int n = 0;
  for (const Albero& f : figli) n += f.Foglie();
  return n;
}

const std::vector<Albero>& Alberi(int n) {
  // Made once for each count: every template of n photos tries them all.
  static std::vector<std::vector<Albero>> fatti;
  while (int(fatti.size()) <= std::max(n, 0))
    fatti.push_back(fatti.empty() ? std::vector<Albero>{} : AlberiSotto(int(fatti.size()), 0));
  return fatti[std::size_t(std::max(n, 0))];
}

std::vector<Posto> Disponi(const Albero& albero, const std::vector<bool>& orizzontali,
                           const Foglio& foglio, const Regole& regole, double scalaUltimo) {
  if (int(orizzontali.size()) != albero.Foglie() || scalaUltimo <= 0 || scalaUltimo > 1) return {};
  if (albero.foglia) scalaUltimo = 1;
  std::size_t foglia = 0;
  const Lineare m = Misura(albero, orizzontali, foglia, regole, scalaUltimo);
  const double lw = foglio.larghezza - 2 * regole.margine;
  const double lh = foglio.altezza - 2 * regole.margine;
  const double h = std::min(lh, (lw - m.b) / m.a);
  const double w = m.a * h + m.b;
  std::vector<Posto> posti;
  foglia = 0;
  if (!Colloca(albero, orizzontali, foglia, regole, (foglio.larghezza - w) / 2,
               (foglio.altezza - h) / 2, w, h, posti, scalaUltimo))
    return {};
  return posti;
}

std::vector<Punto> AngoliFoto(const Posto& p, double rapporto) {
  const bool orizzontale = p.larghezza > p.altezza;
  const double proprio = orizzontale ? rapporto : 1 / rapporto;
  // The photo placed at the box's height and its own proportions.
  const double w = p.altezza * proprio, h = p.altezza;
  if (p.angolo == 0) return {{p.x, p.y}, {p.x + w, p.y}, {p.x + w, p.y + h}, {p.x, p.y + h}};
  const double c = std::cos(p.angolo * kGradi), s = std::sin(p.angolo * kGradi);
  const double bw = w * std::abs(c) + h * std::abs(s), bh = w * std::abs(s) + h * std::abs(c);
  // Turned, then a landscape photo made as wide as before, a portrait one as high.
  const double k = orizzontale ? w / bw : h / bh;
  const double cx = p.x + k * bw / 2, cy = p.y + k * bh / 2;
  std::vector<Punto> angoli;
  for (const auto& [u, v] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
    const double dx = u * k * w / 2, dy = v * k * h / 2;
    // Anticlockwise on screen, where y grows downwards.
    angoli.push_back({cx + dx * c + dy * s, cy - dx * s + dy * c});
  }
  return angoli;
}

std::vector<Posto> Inclina(const std::vector<Posto>& posti, const std::vector<int>& angoli,
                           const Foglio& foglio, const Regole& regole) {
  // Each photo keeps its centre and its own size, turned; the boxes that give it follow.
  struct Girata {
    double cx, cy, w, h;
    bool orizzontale;
    int angolo;
  };
  std::vector<Girata> g;
  Riquadro tutto;
  for (std::size_t i = 0; i < posti.size(); ++i) {
    const Posto& p = posti[i];
    const int a = i < angoli.size() ? angoli[i] : 0;
    g.push_back(
        {p.x + p.larghezza / 2, p.y + p.altezza / 2, p.larghezza, p.altezza, p.orizzontale, a});
    const double c = std::abs(std::cos(a * kGradi)), s = std::abs(std::sin(a * kGradi));
    const double bw = p.larghezza * c + p.altezza * s, bh = p.larghezza * s + p.altezza * c;
    tutto.Aggiungi({g.back().cx - bw / 2, g.back().cy - bh / 2});
    tutto.Aggiungi({g.back().cx + bw / 2, g.back().cy + bh / 2});
  }
  const double k =
      std::min((foglio.larghezza - 2 * regole.margine) / (tutto.destra - tutto.sinistra),
               (foglio.altezza - 2 * regole.margine) / (tutto.basso - tutto.alto));
  const double mx = (tutto.sinistra + tutto.destra) / 2, my = (tutto.alto + tutto.basso) / 2;
  std::vector<Posto> fuori;
  for (const Girata& q : g) {
    const double cx = foglio.larghezza / 2 + (q.cx - mx) * k;
    const double cy = foglio.altezza / 2 + (q.cy - my) * k;
    const double w = q.w * k, h = q.h * k;
    const double c = std::abs(std::cos(q.angolo * kGradi)),
                 s = std::abs(std::sin(q.angolo * kGradi));
    const double bw = w * c + h * s, bh = w * s + h * c;
    Posto p;
    p.orizzontale = q.orizzontale;
    p.angolo = q.angolo;
    p.x = cx - bw / 2;
    p.y = cy - bh / 2;
    // The box whose photo, turned and brought back to the box's width (or height), is this one.
    const double proprio = w / h;
    if (q.orizzontale) {
      p.larghezza = bw;
      p.altezza = bw / proprio;
    } else {
      p.altezza = bh;
      p.larghezza = bh * proprio;
    }
    fuori.push_back(p);
  }
  return fuori;
}

double Copertura(const std::vector<Posto>& posti, const Foglio& foglio, double rapporto) {
  // Plain arrays: this runs for every row of every page of every tilted candidate.
  struct Quadrilatero {
    double x[4], y[4], alto, basso;
  };
  std::vector<Quadrilatero> poligoni;
  for (const Posto& p : posti) {
    const std::vector<Punto> a = AngoliFoto(p, rapporto);
    Quadrilatero q{};
    q.alto = std::numeric_limits<double>::max();
    q.basso = std::numeric_limits<double>::lowest();
    for (int i = 0; i < 4; ++i) {
      q.x[i] = a[std::size_t(i)].x;
      q.y[i] = a[std::size_t(i)].y;
      q.alto = std::min(q.alto, q.y[i]);
      q.basso = std::max(q.basso, q.y[i]);
    }
    poligoni.push_back(q);
  }
  // Row by row through the pixel centres: the spans of every photo joined.
  double coperta = 0;
  const int righe = int(std::ceil(foglio.altezza));
  std::vector<std::pair<double, double>> tratti;
  tratti.reserve(poligoni.size());
  for (int riga = 0; riga < righe; ++riga) {
    const double y = riga + 0.5;
    tratti.clear();
    for (const Quadrilatero& q : poligoni) {
      if (y < q.alto || y > q.basso) continue;
      double da = std::numeric_limits<double>::max(), a = std::numeric_limits<double>::lowest();
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if ((q.y[i] <= y && q.y[j] > y) || (q.y[j] <= y && q.y[i] > y)) {
          const double x = q.x[i] + (y - q.y[i]) * (q.x[j] - q.x[i]) / (q.y[j] - q.y[i]);
          da = std::min(da, x);
          a = std::max(a, x);
        }
      }
      da = std::max(da, 0.0);
      a = std::min(a, foglio.larghezza);
      if (a > da) tratti.emplace_back(da, a);
    }
    std::sort(tratti.begin(), tratti.end());
    double fine = std::numeric_limits<double>::lowest();
    for (const auto& [da, a] : tratti) {
      if (a <= fine) continue;
      coperta += a - std::max(da, fine);
      fine = a;
    }
  }
  return coperta / (foglio.larghezza * foglio.altezza);
}

}  // namespace q4data
