// A child process whose threads are counted apart from every other process's, so that a limit on
// threads (RLIMIT_NPROC, which counts every thread of the user) binds it alone, and binds it at
// once: an ordinary user's child runs in a user namespace of its own; a root test's child (whom
// that limit never binds) runs under a user id of its own, keeping only the right to read and
// write past the files' permissions, so it still reaches the build and the fixtures however
// private the folders they lie in. The child lowers the limit itself, when it wants, with
// LimitaThread, or its start does, after ThreadAParte's part.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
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
#include <string_view>
#include <utility>

namespace q4::prova {

// The user the children of this test process run as: its own, or when it is root one of its own
// (its id taken from the test's process id, so tests side by side do not share it).
inline uid_t UtenteDeiFigli() { return getuid() == 0 ? uid_t(40000 + getpid() % 20000) : getuid(); }

// Why a child that `p` was asked to start never ran its program (the system refused it); empty
// once it runs or ran.
inline QString NonPartito(QProcess& p) {
  if (p.waitForStarted()) return {};
  return QStringLiteral("not started: ") + p.program() + QStringLiteral(": ") + p.errorString();
}

// What a child's start (QProcess::setChildProcessModifier) does so that its threads are counted
// apart, and whether it could. A root test's folder `cartella` (its home, its fixtures) is given
// to the child's user first.
class ThreadAParte {
 public:
  explicit ThreadAParte(const QString& cartella = {})
      : utente_(UtenteDeiFigli()), gruppo_(getuid() == 0 ? gid_t(utente_) : getgid()) {
    if (::pipe2(tubo_, O_CLOEXEC) != 0 || ::fcntl(tubo_[0], F_SETFL, O_NONBLOCK) != 0)
      perche_ = QStringLiteral("not started: no pipe for the child's start");
    if (getuid() == 0 && !cartella.isEmpty()) {
      namespace fs = std::filesystem;
      const fs::path radice(QFile::encodeName(cartella).toStdString());
      std::error_code ec;
      ::lchown(radice.c_str(), utente_, gruppo_);
      for (fs::recursive_directory_iterator it(radice, ec), fine; !ec && it != fine;
           it.increment(ec))
        ::lchown(it->path().c_str(), utente_, gruppo_);
    }
  }
  ~ThreadAParte() {
    for (int& fd : tubo_)
      if (fd >= 0) ::close(std::exchange(fd, -1));
  }
  ThreadAParte(const ThreadAParte&) = delete;
  ThreadAParte& operator=(const ThreadAParte&) = delete;

  // Run in the child before its program: sets it apart, or ends it with why it could not (read
  // by NonPartito).
  std::function<void()> Modificatore() const {
    // Written before the fork: the child only makes system calls.
    const std::string mappaUtente =
        std::to_string(utente_) + ' ' + std::to_string(utente_) + " 1\n";
    const std::string mappaGruppo =
        std::to_string(gruppo_) + ' ' + std::to_string(gruppo_) + " 1\n";
    return [utente = utente_, gruppo = gruppo_, fd = tubo_[1], mappaUtente, mappaGruppo] {
      const auto fallito = [fd](std::string_view passo) {
        if (fd >= 0 && ::write(fd, passo.data(), passo.size()) < 0) {
        }
        ::_exit(97);
      };
      if (getuid() == 0) {
        // The capabilities it keeps survive the change of user, and pass to its program as
        // ambient ones. Without CAP_SYS_RESOURCE or CAP_SYS_ADMIN the limit binds it.
        if (::prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) != 0) fallito("PR_SET_KEEPCAPS");
        if (::setgroups(0, nullptr) != 0) fallito("setgroups");
        if (::setresgid(gruppo, gruppo, gruppo) != 0) fallito("setresgid");
        if (::setresuid(utente, utente, utente) != 0) fallito("setresuid");
        __user_cap_header_struct testa{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct dati[_LINUX_CAPABILITY_U32S_3] = {};
        const __u32 tenute = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        dati[0].effective = dati[0].permitted = dati[0].inheritable = tenute;
        if (::syscall(SYS_capset, &testa, dati) != 0) fallito("capset");
        for (const int c : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
          if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, c, 0, 0) != 0)
            fallito("PR_CAP_AMBIENT_RAISE");
        return;
      }
      if (::unshare(CLONE_NEWUSER) != 0) return;  // counted with the user's other processes
      const auto scrivi = [](const char* file, const std::string& testo) {
        const int f = ::open(file, O_WRONLY);
        if (f < 0) return;
        if (::write(f, testo.data(), testo.size()) < 0) {
        }
        ::close(f);
      };
      scrivi("/proc/self/setgroups", "deny");
      scrivi("/proc/self/uid_map", mappaUtente);
      scrivi("/proc/self/gid_map", mappaGruppo);
    };
  }

  // Once `p` was asked to start with Modificatore: why the child never ran its program (the
  // system refused it, or it could not be set apart), empty once it runs or ran.
  QString NonPartito(QProcess& p) {
    QString perche = perche_.isEmpty() ? prova::NonPartito(p) : perche_;
    if (tubo_[1] >= 0) ::close(std::exchange(tubo_[1], -1));
    // Started, the child either runs its program, which closed its end, or told why it ended.
    char passo[64];
    const ssize_t n = tubo_[0] >= 0 ? ::read(tubo_[0], passo, sizeof passo) : -1;
    if (n > 0 && perche.isEmpty()) {
      perche = QStringLiteral("not started: the child's threads could not be counted apart (") +
               QString::fromLatin1(passo, int(n)) + QStringLiteral(" refused)");
      p.waitForFinished();
    }
    return perche;
  }

 private:
  uid_t utente_;
  gid_t gruppo_;
  int tubo_[2] = {-1, -1};
  QString perche_;
};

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
  QString nonPartito;   // why it never ran (NonPartito), empty when it ran
  bool finito = false;  // false: not started, or still running after `ms` and killed
  QProcess::ExitStatus stato = QProcess::CrashExit;
  int codice = -1;
  QString uscita;    // its standard output
  QString racconto;  // why it did not start or end, that output and the end of its standard
                     // error, for a failure's message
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
  ThreadAParte aParte;
  figlio.setChildProcessModifier(aParte.Modificatore());
  figlio.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + filtro});
  FiglioAParte f;
  f.nonPartito = aParte.NonPartito(figlio);
  f.finito = f.nonPartito.isEmpty() && figlio.waitForFinished(ms);
  if (f.nonPartito.isEmpty() && !f.finito) {
    figlio.kill();
    figlio.waitForFinished();
  }
  f.stato = figlio.exitStatus();
  f.codice = figlio.exitCode();
  f.uscita = QString::fromUtf8(figlio.readAllStandardOutput());
  f.racconto = (f.finito ? QString()
                : f.nonPartito.isEmpty()
                    ? QStringLiteral("still running after %1 s, killed\n").arg(ms / 1000)
                    : f.nonPartito + u'\n') +
               f.uscita + QString::fromUtf8(figlio.readAllStandardError()).right(3000);
  return f;
}

}  // namespace q4::prova
