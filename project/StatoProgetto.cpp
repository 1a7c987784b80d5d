#include "project/StatoProgetto.h"

namespace q4 {

namespace {
StatoProgetto& statoUnico() {
  static StatoProgetto stato;
  return stato;
}
}  // namespace

StatoProgetto& progetto() { return statoUnico(); }

void resetProgetto() { statoUnico() = StatoProgetto{}; }

void SvuotaElencoErrori() {
  StatoProgetto& p = progetto();
  p.ElencoErrori.assign(1, RigaErrore{});
  p.NumeroErrori = 0;
}

void AggiungiErrore(const QString& testo, const QString& pagina) {
  StatoProgetto& p = progetto();
  // The list keeps entry 0 unused and entries 1..NumeroErrori in order.
  p.ElencoErrori.resize(static_cast<std::size_t>(p.NumeroErrori) + 1);
  p.ElencoErrori.push_back({testo, pagina});
  ++p.NumeroErrori;
}

}  // namespace q4
