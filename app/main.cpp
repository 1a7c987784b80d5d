// QUARNELO4: the photo-book designer. The program is its main window: loading it runs the
// start-up, which may refuse to start (a locale without the decimal comma, a second instance,
// a missing special folder); then the window shows and waits for the user.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/Avvio.h"
#include "editor/FineProgramma.h"
#include "foundation/FormMsg.h"
#include "platform/threads/Threads.h"

namespace {

QtMessageHandler gAltriMessaggi = nullptr;

// Qt looks for a Wayland socket in the session's runtime folder while it picks the window system,
// and warns at every start when the session names none. The program needs no such folder (its
// lock goes to the user's config folder then), so that one warning is not shown.
void MessaggiDiQt(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo) {
  if (tipo == QtWarningMsg && testo.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set")) return;
  gAltriMessaggi(tipo, contesto, testo);
}

// The system gives too few threads for the shared pool and for those Qt makes itself, and the
// program would wait for one of them for ever: it says so and ends. The message window needs one
// thread more (Qt's connection to the session's bus, made with its first control); with none,
// only the terminal hears it.
int SenzaThread() {
  const QString riga1 = QStringLiteral(
      "ATTENZIONE: il sistema non concede al programma i thread di cui ha bisogno per funzionare.");
  const QString riga2 = QStringLiteral(
      "Chiudere qualche altro programma oppure alzare il limite dei processi dell'utente "
      "(ulimit -u), poi avviare di nuovo il programma.");
  std::fprintf(stderr, "%s\n%s\n", riga1.toLocal8Bit().constData(),
               riga2.toLocal8Bit().constData());
  if (q4::threads::SpareThreadsAtStart() > 0) q4::MostraDueRighe(riga1, riga2);
  return 1;
}

}  // namespace

int main() {
  // A write past the file-size limit of the process (a quota, `ulimit -f`) must fail as a full
  // disk does, which every writer reports, instead of ending the program with the work unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  // The program takes no command line: given one, Qt would take options such as "-platform"
  // or "-stylesheet" from it and change the window.
  static char nome[] = "quarnelo4";
  int quanti = 1;
  char* argomenti[] = {nome, nullptr};
  gAltriMessaggi = qInstallMessageHandler(MessaggiDiQt);
  QApplication app(quanti, argomenti);
  // Made now, while the system gives them: Qt's painting waits on these threads, and later in
  // the run (a large intake filling the address space) a new one may not be had.
  const bool thread = q4::threads::KeepSharedPool() > 0;
  QApplication::setApplicationName(QStringLiteral("QUARNELO4"));
  // The window decides when the program ends: the exit button, or a close it accepts.
  QApplication::setQuitOnLastWindowClosed(false);
  const int codice = !thread                ? SenzaThread()
                     : q4::AvviaProgramma() ? app.exec()
                                            : q4::CodiceUscita();
  // The shared pool's end waits for every thread it counts as running, and one the system
  // refused it is counted so for ever: the program ends without that wait.
  if (!q4::threads::SharedPoolDone(5000)) {
    std::fflush(nullptr);
    std::_Exit(codice);
  }
  return codice;
}
