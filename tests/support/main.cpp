// Every test executable runs inside one QApplication, offscreen unless told otherwise, and finds
// the generated installation data of the build unless told otherwise.
#include <gtest/gtest.h>
#include <QApplication>

#include "platform/threads/Threads.h"

// Leaks inside the libraries under the application, never in our own code. Built into the
// test programs so that a run by hand reports exactly what a run under CTest reports.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Core\n"
         "leak:libQt6Widgets\n"
         "leak:libMagick\n"
         "leak:libglib\n"
         "leak:libdbus\n"
         "leak:libexiv2\n";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q4_PROGRAM_DIR
  if (qEnvironmentVariableIsEmpty("QUARNELO4_PROGRAMMA"))
    qputenv("QUARNELO4_PROGRAMMA", Q4_PROGRAM_DIR);
#endif
  QApplication app(argc, argv);
  // As the program does at its start.
  q4::threads::KeepSharedPool();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
