// The children the thread tests run with their threads counted apart: they reach what lies in a
// folder only this test's user can enter (a build in a private clone), the limit binds their own
// threads alone, and one that could not start is told as such.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/ThreadContati.h"

namespace q4::prova {
namespace {

// A program inside a private folder: it reads a file beside it and writes one (with the shell's
// own commands, which start no process), then starts one process more.
TEST(FigliAParte, RaggiungonoUnaCartellaPrivataEIlLimiteContaSoloLoro) {
  QTemporaryDir privata;  // made with mode 0700
  ASSERT_TRUE(privata.isValid());
  const QString programma = privata.filePath(QStringLiteral("prova.sh"));
  {
    QFile f(programma);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "#!/bin/sh\n"
        "cd \"${0%/*}\" || exit 2\n"
        "IFS= read -r riga < dentro.txt && echo \"$riga\"\n"
        "echo scritto > scritto.txt\n"
        "/bin/true && echo altro processo\n");
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QFile dentro(privata.filePath(QStringLiteral("dentro.txt")));
  ASSERT_TRUE(dentro.open(QIODevice::WriteOnly));
  dentro.write("letto\n");
  dentro.close();

  // One process under the limit is the child itself; two leave room for one more.
  for (const rlim_t limite : {rlim_t(2), rlim_t(1)}) {
    SCOPED_TRACE(limite);
    QFile::remove(privata.filePath(QStringLiteral("scritto.txt")));
    ThreadAParte aParte;
    const std::function<void()> separa = aParte.Modificatore();
    QProcess p;
    p.setChildProcessModifier([separa, limite] {
      separa();
      const rlimit r{limite, limite};
      ::setrlimit(RLIMIT_NPROC, &r);
    });
    p.start(programma, {});
    const QString nonPartito = aParte.NonPartito(p);
    ASSERT_TRUE(nonPartito.isEmpty()) << nonPartito.toStdString();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString uscita = QString::fromUtf8(p.readAllStandardOutput());
    const QString errori = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(uscita.startsWith(QStringLiteral("letto\n")))
        << uscita.toStdString() << errori.toStdString();
    EXPECT_EQ(uscita.contains(QStringLiteral("altro processo")), limite == 2)
        << uscita.toStdString() << errori.toStdString();
    const QFileInfo scritto(privata.filePath(QStringLiteral("scritto.txt")));
    ASSERT_TRUE(scritto.isFile()) << errori.toStdString();
    EXPECT_EQ(scritto.ownerId(), UtenteDeiFigli());
  }
}

// A program the system refuses to run is told as not started, not as one still running.
TEST(FigliAParte, UnoCheNonPuoPartireEDettoNonPartito) {
  QTemporaryDir cartella;
  ASSERT_TRUE(cartella.isValid());
  ThreadAParte aParte;
  QProcess p;
  p.setChildProcessModifier(aParte.Modificatore());
  p.start(cartella.filePath(QStringLiteral("manca")), {});
  const QString nonPartito = aParte.NonPartito(p);
  EXPECT_TRUE(nonPartito.startsWith(QStringLiteral("not started: "))) << nonPartito.toStdString();
  EXPECT_TRUE(nonPartito.contains(QStringLiteral("manca"))) << nonPartito.toStdString();
  EXPECT_EQ(p.state(), QProcess::NotRunning);
}

}  // namespace
}  // namespace q4::prova
