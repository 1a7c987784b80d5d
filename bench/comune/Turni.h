#pragma once
// Two works timed by turns, one beside the other, so that a machine busy with other work slows
// both alike: each turn's wall time and the processor time the whole process took meanwhile, in
// milliseconds, and their medians. The order inside a turn alternates (a then b, b then a), so
// neither side always runs in what the other leaves behind (a warm cache, dirty pages).
#include <time.h>

#include <functional>
#include <vector>

#include "bench/comune/Mediana.h"

namespace turni {

inline double Millisecondi(clockid_t orologio) {
  timespec t{};
  clock_gettime(orologio, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The turns of one side.
struct Lato {
  std::vector<double> parete, processore;
  double Parete() const { return Mediana(parete); }
  double Processore() const { return Mediana(processore); }
};

// `volte` turns of `a` and of `b`. `traITurni`, when given, runs after every turn of either side,
// untimed (to check what the turn produced, or to let work it handed over end before the other
// side's turn).
inline std::pair<Lato, Lato> AlTurno(int volte, const std::function<void()>& a,
                                     const std::function<void()>& b,
                                     const std::function<void()>& traITurni = {}) {
  Lato la, lb;
  const auto misura = [&](const std::function<void()>& lavoro, Lato& lato) {
    const double p0 = Millisecondi(CLOCK_MONOTONIC), c0 = Millisecondi(CLOCK_PROCESS_CPUTIME_ID);
    lavoro();
    lato.parete.push_back(Millisecondi(CLOCK_MONOTONIC) - p0);
    lato.processore.push_back(Millisecondi(CLOCK_PROCESS_CPUTIME_ID) - c0);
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

}  // namespace turni
