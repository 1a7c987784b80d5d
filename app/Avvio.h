#pragma once
// The program's start-up as main() runs it, once the application object stands and before its
// event loop: the PDF writer given the system's opener, the main window loaded (its loading may
// refuse to start), and the window shown.
namespace q4 {

// True when the window is up and the event loop is to run; false when the start-up ended the
// program, its exit code in CodiceUscita().
bool AvviaProgramma();

}  // namespace q4
