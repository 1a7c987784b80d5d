#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "notice/Form1.h"

using avviso::Form1;

namespace {
// The family a font resolved to, without the foundry Qt adds when two share a name ("P052 [urw]").
QString Famiglia(const QFont& f) {
  const QString s = QFontInfo(f).family();
  const qsizetype q = s.indexOf(" [");
  return q < 0 ? s : s.left(q);
}
}  // namespace

TEST(Avviso, ShowsTheNoticeFromTheFirstAppearance) {
  Form1 f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "avviso");
  EXPECT_EQ(f.Label1->text(),
            QString::fromUtf8("Per evitare conflitti durante la procedura d'installazione, "
                              "disattivare temporaneamente l'antivirus prima di proseguire con "
                              "l'installazione di questo software."));
  EXPECT_TRUE(f.Label1->wordWrap());
  EXPECT_TRUE(f.Label1->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(f.Label1->palette().color(QPalette::WindowText), QColor(192, 0, 0));
  EXPECT_TRUE(f.Label1->font().bold());
  EXPECT_EQ(f.Command1->text(), "CONTINUA");
  EXPECT_EQ(f.size(), QSize(434, 185));
  EXPECT_EQ(f.Label1->geometry(), QRect(22, 20, 387, 102));
  EXPECT_EQ(f.Command1->geometry(), QRect(135, 135, 168, 40));
  // The label's wrapped text fits in the label: nothing of the notice is cut off.
  const QRect need = f.Label1->fontMetrics().boundingRect(
      QRect(0, 0, f.Label1->width(), 10000), Qt::TextWordWrap | Qt::AlignHCenter, f.Label1->text());
  EXPECT_LE(need.height(), f.Label1->height());
}

TEST(Avviso, FixedWindowCentredWithTheFontsOfTheNotice) {
  Form1 f;
  f.show();
  // A fixed border: the size cannot change, and the title bar keeps only its close box.
  EXPECT_EQ(f.minimumSize(), QSize(434, 185));
  EXPECT_EQ(f.maximumSize(), QSize(434, 185));
  const Qt::WindowFlags fl = f.windowFlags();
  EXPECT_TRUE(fl & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(fl & Qt::WindowTitleHint);
  EXPECT_FALSE(fl & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(fl & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(f.windowIcon().isNull());
  // Centred on the screen when it opens.
  const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint scarto = f.geometry().center() - schermo.center();
  EXPECT_LE(std::abs(scarto.x()), 2) << scarto.x();
  EXPECT_LE(std::abs(scarto.y()), 2) << scarto.y();

  // Garamond 12 bold, or the serif that stands in for it; never the sans-serif fallback.
  EXPECT_EQ(f.Label1->font().pointSize(), 12);
  EXPECT_TRUE(QFontInfo(f.Label1->font()).bold());
  EXPECT_TRUE(QStringList({"Garamond", "EB Garamond", "P052", "Liberation Serif"})
                  .contains(Famiglia(f.Label1->font())))
      << Famiglia(f.Label1->font()).toStdString();
  // Arial 12 bold, or the font with Arial's metrics.
  EXPECT_EQ(f.Command1->font().pointSize(), 12);
  EXPECT_TRUE(QFontInfo(f.Command1->font()).bold());
  EXPECT_TRUE(QStringList({"Arial", "Liberation Sans"}).contains(Famiglia(f.Command1->font())))
      << Famiglia(f.Command1->font()).toStdString();
}

// Both ways out end the program's event loop.
TEST(Avviso, ContinuaEndsTheProgram) {
  Form1 f;
  f.show();
  QTimer::singleShot(0, [&] { QTest::mouseClick(f.Command1, Qt::LeftButton); });
  QTimer guard;
  guard.setSingleShot(true);
  bool hung = false;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    hung = true;
    QCoreApplication::exit(1);
  });
  guard.start(20000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(hung);
}

TEST(Avviso, CloseBoxEndsTheProgram) {
  Form1 f;
  f.show();
  QTimer::singleShot(0, [&] { f.close(); });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(20000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
}

// The program itself, started as the installation starts it: what comes on its command line
// changes nothing. Qt would take "-platform" from the command line over the environment, so the
// program is started on a platform that does not exist, once bare and once with a "-platform"
// that does: both runs must end alike, at once, without a window. Were the argument taken, the
// second run would show the notice and wait for a user.
TEST(Avviso, ArgumentsOnTheCommandLineChangeNothing) {
  const QString programma = qEnvironmentVariable("QUARNELO4_PROGRAMMA") + "/avviso";
  ASSERT_TRUE(QFileInfo(programma).isExecutable()) << programma.toStdString();
  struct Esito {
    bool finito;
    QProcess::ExitStatus stato;
    int codice;
    QString errori;
  };
  auto avvia = [&](const QStringList& argomenti) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "nessuna");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    // Qt ends a program without its platform through abort(): no core file for that.
    p.setChildProcessModifier([] {
      const rlimit nessuno{0, 0};
      setrlimit(RLIMIT_CORE, &nessuno);
    });
    p.start(programma, argomenti);
    const bool finito = p.waitForFinished(60000);
    if (!finito) {
      p.kill();
      p.waitForFinished();
    }
    return Esito{finito, p.exitStatus(), p.exitCode(),
                 QString::fromLocal8Bit(p.readAllStandardError())};
  };
  const Esito nudo = avvia({});
  ASSERT_TRUE(nudo.finito);
  EXPECT_TRUE(nudo.errori.contains("\"nessuna\"")) << nudo.errori.toStdString();
  const Esito conArgomenti =
      avvia({"-platform", "offscreen", "-stylesheet", "/nessuno.qss", "-reverse", "setup.exe"});
  ASSERT_TRUE(conArgomenti.finito) << "the program took the -platform argument and ran";
  EXPECT_EQ(conArgomenti.stato, nudo.stato);
  EXPECT_EQ(conArgomenti.codice, nudo.codice);
  EXPECT_TRUE(conArgomenti.errori.contains("\"nessuna\"")) << conArgomenti.errori.toStdString();
}
