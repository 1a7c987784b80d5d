#pragma once
// Waiting a fixed time, where the program pauses between two steps.

#include <functional>

namespace q4::shell {

// Blocks for the given milliseconds. It does not sleep when a test put its own waiter in
// place, or when the environment variable QUARNELO4_SENZA_ATTESE is set (the test homes set
// it); the requested time is counted either way.
void Attendi(int millisecondi);
// Milliseconds requested through Attendi since the start or the last reset.
long long AttesaRichiestaMs();
void AzzeraAttesaRichiesta();

// Tests: a waiter called in place of the sleep; nullptr goes back to the real sleep.
void ImpostaAttesaPerProva(std::function<void(int)> attesa);

}  // namespace q4::shell
