#include "editor/FineProgramma.h"

#include <QCoreApplication>

#include "platform/forms/testhook.h"

namespace q4 {

namespace {
bool terminato = false;
int codiceUscita = 0;
}  // namespace

void TerminaProgramma(int codice) {
  if (!terminato) codiceUscita = codice;
  terminato = true;
  // Leaves the main loop and every nested one; before the main loop runs, main() reads the
  // request instead.
  if (!ui::Headless()) QCoreApplication::exit(codiceUscita);
}

bool ProgrammaTerminato() { return terminato; }
int CodiceUscita() { return codiceUscita; }

void AzzeraTerminaProgramma() {
  terminato = false;
  codiceUscita = 0;
}

}  // namespace q4
