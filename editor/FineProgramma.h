#pragma once
// Ending the program "at once": after a refusal at start-up, after the exit command, after a
// fatal message. The request stops every event loop (the main one and any modal one) and is
// remembered, so main() does not start the loop when the start-up already asked to end, and a
// handler that asked returns without doing anything more. Under test (ui::Headless()) only the
// request is remembered: the test checks it.
namespace q4 {

void TerminaProgramma(int codice = 0);
bool ProgrammaTerminato();
int CodiceUscita();
// Tests: forget the request.
void AzzeraTerminaProgramma();

}  // namespace q4
