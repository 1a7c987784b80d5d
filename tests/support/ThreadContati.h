// A child process whose threads are counted apart from every other process's, so that a limit on
// threads (RLIMIT_NPROC, which counts every thread of the user) binds it alone, and binds it at
// once: the child runs in a user namespace of its own and, when the test runs as root (whom that
// limit never binds), under a user id of its own. The child lowers the limit itself, when it
// wants, with LimitaThread.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace q4::prova {

// The user the children of this test process run as: its own, or when it is root one of its own
// (its id taken from the test's process id, so tests side by side do not share it).
inline uid_t UtenteDeiFigli() { return getuid() == 0 ? uid_t(40000 + getpid() % 20000) : getuid(); }

// What a child's start (QProcess::setChildProcessModifier) does so that its threads are counted
// apart; a root test's folder `cartella` (its home, its fixtures) is given to the child's user
// first.
inline std::function<void()> ThreadAParte(const QString& cartella = {}) {
  const uid_t utente = UtenteDeiFigli();
  const gid_t gruppo = getuid() == 0 ? gid_t(utente) : getgid();
  if (getuid() == 0 && !cartella.isEmpty()) {
    namespace fs = std::filesystem;
    const fs::path radice(QFile::encodeName(cartella).toStdString());
    std::error_code ec;
    ::lchown(radice.c_str(), utente, gruppo);
    for (fs::recursive_directory_iterator it(radice, ec), fine; !ec && it != fine; it.increment(ec))
      ::lchown(it->path().c_str(), utente, gruppo);
  }
  // Written before the fork: the child only makes system calls.
  const std::string mappaUtente = std::to_string(utente) + ' ' + std::to_string(utente) + " 1\n";
  const std::string mappaGruppo = std::to_string(gruppo) + ' ' + std::to_string(gruppo) + " 1\n";
  return [utente, gruppo, mappaUtente, mappaGruppo] {
    if (getuid() == 0) {
      ::setgroups(0, nullptr);
      if (::setresgid(gruppo, gruppo, gruppo) != 0 || ::setresuid(utente, utente, utente) != 0)
        ::_exit(97);
    }
    if (::unshare(CLONE_NEWUSER) != 0) return;  // counted with the user's other processes
    const auto scrivi = [](const char* file, const std::string& testo) {
      const int fd = ::open(file, O_WRONLY);
      if (fd < 0) return;
      if (::write(fd, testo.data(), testo.size()) < 0) {
      }
      ::close(fd);
    };
    scrivi("/proc/self/setgroups", "deny");
    scrivi("/proc/self/uid_map", mappaUtente);
    scrivi("/proc/self/gid_map", mappaGruppo);
  };
}

// The threads the calling process runs now.
inline int ThreadDelProcesso() {
  return int(
      QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// In such a child: from now on the system gives it `altri` threads more than it runs, and then
// none. False when the limit could not be set.
inline bool LimitaThread(int altri = 0) {
  rlimit r{};
  if (::getrlimit(RLIMIT_NPROC, &r) != 0) return false;
  r.rlim_cur = rlim_t(ThreadDelProcesso() + altri);
  return ::setrlimit(RLIMIT_NPROC, &r) == 0;
}

// How a child of this test program ended: run with the test `filtro` alone, its threads counted
// apart (ThreadAParte), `variabili` added to its environment and no leak check at its end (the
// check starts a thread of its own, which a limit refuses); killed after `ms`.
struct FiglioAParte {
  bool finito = false;  // false: still running after `ms`, and killed
  QProcess::ExitStatus stato = QProcess::CrashExit;
  int codice = -1;
  QString uscita;    // its standard output
  QString racconto;  // that and the end of its standard error, for a failure's message
};
inline FiglioAParte EseguiFiglioAParte(const QString& filtro,
                                       std::initializer_list<std::pair<QString, QString>> variabili,
                                       int ms) {
  QProcess figlio;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [nome, valore] : variabili) env.insert(nome, valore);
  env.insert(QStringLiteral("ASAN_OPTIONS"),
             env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
  figlio.setProcessEnvironment(env);
  figlio.setChildProcessModifier(ThreadAParte());
  figlio.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + filtro});
  FiglioAParte f;
  f.finito = figlio.waitForFinished(ms);
  if (!f.finito) {
    figlio.kill();
    figlio.waitForFinished();
  }
  f.stato = figlio.exitStatus();
  f.codice = figlio.exitCode();
  f.uscita = QString::fromUtf8(figlio.readAllStandardOutput());
  f.racconto = f.uscita + QString::fromUtf8(figlio.readAllStandardError()).right(3000);
  return f;
}

}  // namespace q4::prova
