#pragma once
// How a long job of project storage shows its progress on the page editor window: the step
// caption (LabCaricamentiInCorso), the detail line (LabPagine), the progress panel (Picture5)
// and its inner bar, and the pending events run between files. The window fills in what it
// has; a job without a window (a test) leaves them empty and nothing is shown.
#include <QString>
#include <functional>

namespace q4 {

struct Avanzamento {
  std::function<void(const QString&)> Didascalia;
  std::function<void(const QString&)> Dettaglio;
  std::function<void(bool)> MostraPannello;
  // The bar at `passo` of `passi` (passo 0 is a reset; a bar may run past its end where the
  // job cannot know its count, as the archive messages).
  std::function<void(int passo, int passi)> Barra;
  std::function<void()> Eventi;

  void didascalia(const QString& t) const {
    if (Didascalia) Didascalia(t);
  }
  void dettaglio(const QString& t) const {
    if (Dettaglio) Dettaglio(t);
  }
  void pannello(bool visibile) const {
    if (MostraPannello) MostraPannello(visibile);
  }
  void barra(int passo, int passi) const {
    if (Barra) Barra(passo, passi);
  }
  void eventi() const {
    if (Eventi) Eventi();
  }
};

}  // namespace q4
