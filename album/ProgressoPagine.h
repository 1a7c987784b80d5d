#pragma once
// The progress bar of the page editor's progress panel over a loop of n steps: the inner bar
// starts empty (its left at minus its width) and moves one step's share of its width per step.
namespace q4 {

struct FinestraPagina;

class ProgressoPagine {
 public:
  ProgressoPagine(FinestraPagina& finestra, int passi);
  // The bar at step i (its left at the start plus i steps).
  void Passo(int i);

 private:
  FinestraPagina& finestra_;
  float passo_ = 0;
  float inizio_ = 0;
};

}  // namespace q4
