#pragma once
// The timed turns of a benchmark: each turn's wall time beside the processor time the whole
// process spent in it (every thread), so that a run slowed by a loaded machine (wall time up,
// processor time as before) can be told from a program that does more work (both up). A side's
// figures are the medians of its turns, taken by turns with the other side's.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "bench/comune/Mediana.h"

namespace turni {

// The processor time of the whole process, every thread, in ms.
inline double Processore() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Tempo {
  double parete = 0, processore = 0;  // ms
  Tempo& operator+=(const Tempo& t) {
    parete += t.parete;
    processore += t.processore;
    return *this;
  }
};

// One call of `lavoro`, timed.
template <class F>
Tempo Misura(F&& lavoro) {
  QElapsedTimer t;
  const double c0 = Processore();
  t.start();
  std::forward<F>(lavoro)();
  const double parete = double(t.nsecsElapsed()) / 1e6;
  return {parete, Processore() - c0};
}

// The turns of one side of a comparison.
struct Lato {
  std::vector<double> parete, processore;
  void Aggiungi(const Tempo& t) {
    parete.push_back(t.parete);
    processore.push_back(t.processore);
  }
  std::size_t Turni() const { return parete.size(); }
  Tempo Mediane() const { return {Mediana(parete), Mediana(processore)}; }
  double Parete() const { return Mediana(parete); }
  double Processore() const { return Mediana(processore); }
};

// `volte` turns of `a` and of `b`, the order inside a turn alternating (a then b, b then a) so
// that neither side always runs in what the other leaves behind (a warm cache, dirty pages).
// `traITurni`, when given, runs after every turn of either side, untimed (to check what the turn
// produced, or to let work it handed over end before the other side's turn).
inline std::pair<Lato, Lato> AlTurno(int volte, const std::function<void()>& a,
                                     const std::function<void()>& b,
                                     const std::function<void()>& traITurni = {}) {
  Lato la, lb;
  const auto misura = [&](const std::function<void()>& lavoro, Lato& lato) {
    lato.Aggiungi(Misura(lavoro));
    if (traITurni) traITurni();
  };
  for (int i = 0; i < volte; ++i) {
    if (i % 2 == 0) {
      misura(a, la);
      misura(b, lb);
    } else {
      misura(b, lb);
      misura(a, la);
    }
  }
  return {la, lb};
}

// The program's side against the bare side, as the ratio of the medians of their turns, wall
// time and processor time apart. The verdict is on the wall time's ratio; `ancheProcessore`
// holds the processor time's ratio to the target too, the figure a loaded machine moves least
// where the program works on several cores and the bare side on one.
struct Confronto {
  Tempo programma, nudo;
  bool ancheProcessore = false;
  double Parete() const { return nudo.parete > 0 ? programma.parete / nudo.parete : 0; }
  double Processore() const {
    return nudo.processore > 0 ? programma.processore / nudo.processore : 0;
  }
  bool Entro(double obiettivo) const {
    return nudo.parete > 0 && nudo.processore > 0 && Parete() <= obiettivo &&
           (!ancheProcessore || Processore() <= obiettivo);
  }
};

inline Confronto Confronta(const Lato& programma, const Lato& nudo, bool ancheProcessore = false) {
  return {programma.Mediane(), nudo.Mediane(), ancheProcessore};
}

// One line: the program's medians, wall and processor time, their ratios to the bare side's,
// the number of turns, the target and the verdict.
inline void Stampa(const char* cosa, const char* contro, const Confronto& c, double obiettivo,
                   std::size_t turni) {
  char soglia[32];
  std::snprintf(soglia, sizeof soglia, "%g", obiettivo);
  for (char* v = soglia; *v; ++v)
    if (*v == '.') *v = ',';
  std::printf(
      "%s: %.1f ms (processore %.1f ms) = %.2f x %s di %.1f ms (processore %.1f ms); "
      "processore %.2f x; mediane di %zu turni alterni (obiettivo <= %s%s) %s\n",
      cosa, c.programma.parete, c.programma.processore, c.Parete(), contro, c.nudo.parete,
      c.nudo.processore, c.Processore(), turni, soglia, c.ancheProcessore ? " per entrambi" : "",
      c.Entro(obiettivo) ? "OK" : "FUORI");
}

// One turn of a side made of as many runs as it takes for their timed parts to add up to
// `minimo` ms of wall time, so that one hiccup does not decide a turn of short runs: `prima` and
// `dopo` run untimed around each timed `lavoro` (to set a run up, to check and undo it). Gives
// one run's time, the turn's sums over its runs, and in `volte` how many ran.
template <class P, class L, class D>
Tempo TurnoDiAlmeno(double minimo, P&& prima, L&& lavoro, D&& dopo, int* volte = nullptr) {
  Tempo somma;
  int n = 0;
  do {
    prima();
    somma += Misura(lavoro);
    dopo();
    ++n;
  } while (somma.parete < minimo);
  if (volte) *volte = n;
  return {somma.parete / n, somma.processore / n};
}

// ---- rounds compared by their ratios --------------------------------------------------------
// A round holds one turn of each side, taken under the same load, so a load that comes and goes
// over the run moves each round's ratio far less than either side's times: two sides can be
// compared by the median of their rounds' ratios. Times here are in seconds.

inline double SecondiProcessore() { return Processore() / 1e3; }

inline double SecondiParete() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The turns of one side, in seconds.
struct Serie {
  std::vector<double> parete, processore;
  double Parete() const { return Mediana(parete); }
  double Processore() const { return Mediana(processore); }
  void Stampa(const char* nome) const {
    std::printf("  %-28s", nome);
    for (size_t i = 0; i < parete.size(); ++i) std::printf(" %.2f/%.2f", parete[i], processore[i]);
    std::printf("  mediana %.3f s (processore %.3f s)\n", Parete(), Processore());
  }
};

// The median over the rounds of side a's turn over side b's (their processor times with
// `processore`); both series hold one turn a round.
inline double RapportoMediano(const Serie& a, const Serie& b, bool processore = false) {
  const std::vector<double>& x = processore ? a.processore : a.parete;
  const std::vector<double>& y = processore ? b.processore : b.parete;
  std::vector<double> r;
  for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
    if (y[i] > 0) r.push_back(x[i] / y[i]);
  return Mediana(r);
}

// One timed stretch of a turn: a turn made of several runs adds each run's stretch, and leaves
// out what lies between them (removing the last run's files, checking them).
class Cronometro {
 public:
  void Via() {
    parete_ = SecondiParete();
    processore_ = SecondiProcessore();
  }
  void Alt() {
    sommaParete_ += SecondiParete() - parete_;
    sommaProcessore_ += SecondiProcessore() - processore_;
  }
  // The stretches so far become a turn of the series.
  void Chiudi(Serie& s) {
    s.parete.push_back(sommaParete_);
    s.processore.push_back(sommaProcessore_);
    sommaParete_ = sommaProcessore_ = 0;
  }

 private:
  double parete_ = 0, processore_ = 0, sommaParete_ = 0, sommaProcessore_ = 0;
};

}  // namespace turni
