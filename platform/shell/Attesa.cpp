#include "platform/shell/Attesa.h"

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <thread>

namespace q4::shell {
namespace {

std::function<void(int)>& Sostituto() {
  static std::function<void(int)> s;
  return s;
}

std::atomic<long long>& Totale() {
  static std::atomic<long long> t{0};
  return t;
}

}  // namespace

void Attendi(int millisecondi) {
  if (millisecondi <= 0) return;
  // Counted before either early return, so skipped waits show in the total; zero or negative
  // requests have already left.
  Totale() += millisecondi;
  if (Sostituto()) {
    Sostituto()(millisecondi);
    return;
  }
  if (!qEnvironmentVariableIsEmpty("QUARNELO4_SENZA_ATTESE")) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(millisecondi));
}

long long AttesaRichiestaMs() { return Totale(); }
void AzzeraAttesaRichiesta() { Totale() = 0; }

void ImpostaAttesaPerProva(std::function<void(int)> attesa) { Sostituto() = std::move(attesa); }

}  // namespace q4::shell
