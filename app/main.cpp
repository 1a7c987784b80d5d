// QUARNELO4: the photo-book designer. The program is its main window: loading it runs the
// start-up, which may refuse to start (a locale without the decimal comma, a second instance,
// a missing special folder); then the window shows and waits for the user.
#include <QApplication>
#include <csignal>

#include "app/ApritorePdf.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/Forms.h"
#include "print/FormAnteprimaVideo.h"

int main() {
  // A write past the file-size limit of the process (a quota, `ulimit -f`) must fail as a full
  // disk does, which every writer reports, instead of ending the program with the work unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  // The program takes no command line: given one, Qt would take options such as "-platform"
  // or "-stylesheet" from it and change the window.
  static char nome[] = "quarnelo4";
  int quanti = 1;
  char* argomenti[] = {nome, nullptr};
  QApplication app(quanti, argomenti);
  QApplication::setApplicationName(QStringLiteral("QUARNELO4"));
  // The window decides when the program ends: the exit button, or a close it accepts.
  QApplication::setQuitOnLastWindowClosed(false);
  q4::InstallaApritorePdf();

  q4::FormAlbum_libero& finestra = q4::forms().FormAlbum_libero();
  if (q4::ProgrammaTerminato()) return q4::CodiceUscita();
#ifdef Q4_EDIZIONE_LABORATORIO
  // What print jobs killed on an earlier run left beside the prints goes, and the prints they
  // had set aside come back.
  q4::RipulisciStampeInterrotte();
#endif
  finestra.Show();
  if (q4::ProgrammaTerminato()) return q4::CodiceUscita();
  return app.exec();
}
