// The program started as its user starts it, as a process of its own, under a scripted user (the
// program's own main(), see tests/pilota): what a file-size limit on the process does to a save,
// and what a start without the decimal comma shows.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <optional>

#include "platform/threads/Threads.h"
#include "tests/support/TempHome.h"
#include "tests/support/ThreadContati.h"

namespace q4::prova {
namespace {

struct Esecuzione {
  QString nonPartita;   // why it never ran (NonPartito), empty when it ran
  bool finita = false;  // false: not started, or still running at the end of the wait and killed
  int attesa = 0;       // that wait, in ms
  QProcess::ExitStatus stato = QProcess::CrashExit;
  int codice = -1;  // the exit code, or the signal that ended it
  QStringList righe;
  QString errori;

  // The message windows it showed, each as "line 1 | line 2".
  QStringList Messaggi() const {
    QStringList m;
    for (const QString& r : righe)
      if (r.startsWith(QStringLiteral("MSG\t")))
        m << r.mid(4).replace(u'\t', QStringLiteral(" | "));
    return m;
  }
  std::string Racconto() const {
    const QString fine = finita ? QString()
                         : nonPartita.isEmpty()
                             ? u"still running after %1 s, killed\n"_qs.arg(attesa / 1000)
                             : nonPartita + u'\n';
    return (fine + u"stato "_qs + (stato == QProcess::NormalExit ? u"uscito"_qs : u"ucciso"_qs) +
            u", codice "_qs + QString::number(codice) + u"\n"_qs + righe.join(u'\n') +
            u"\n--- errori ---\n"_qs + errori.right(3000))
        .toStdString();
  }
};

class Programma : public ConTempHome {
 protected:
  // Starts the program with `copione` as the user's script, `ambiente` added to the test's
  // environment (the temporary home, the program folder, the offscreen platform), and at most
  // `limiteFile` bytes in any file it writes. The signal a write past that limit raises keeps
  // its default, as in a user's shell, whatever the test process does with it. With
  // `threadAParte` its threads are counted apart (ThreadAParte), under that limit from its start.
  Esecuzione Avvia(const QString& copione, const QStringList& ambiente,
                   rlim_t limiteFile = RLIM_INFINITY,
                   std::optional<rlim_t> threadAParte = std::nullopt, int attesa = 240000,
                   const QString& programma = QStringLiteral(Q4_PILOTA)) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("Q4_COPIONE"), copione);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // "NAME=" takes the variable away.
    for (const QString& voce : ambiente) {
      const QString nome = voce.section(u'=', 0, 0), valore = voce.section(u'=', 1);
      if (valore.isEmpty())
        env.remove(nome);
      else
        env.insert(nome, valore);
    }
    p.setProcessEnvironment(env);
    std::optional<ThreadAParte> separa;
    if (threadAParte) separa.emplace(casa->home());
    const std::function<void()> aParte = separa ? separa->Modificatore() : nullptr;
    const rlimit limiteThread{threadAParte.value_or(RLIM_INFINITY),
                              threadAParte.value_or(RLIM_INFINITY)};
    p.setChildProcessModifier([limiteFile, aParte, limiteThread] {
      if (aParte) {
        aParte();
        if (limiteThread.rlim_max != RLIM_INFINITY) setrlimit(RLIMIT_NPROC, &limiteThread);
      }
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit nessuno{0, 0};
      setrlimit(RLIMIT_CORE, &nessuno);
      rlimit file{};
      getrlimit(RLIMIT_FSIZE, &file);
      file.rlim_cur = limiteFile;
      setrlimit(RLIMIT_FSIZE, &file);
    });
    p.start(programma, {});
    Esecuzione e;
    e.attesa = attesa;
    e.nonPartita = separa ? separa->NonPartito(p) : NonPartito(p);
    e.finita = e.nonPartita.isEmpty() && p.waitForFinished(attesa);
    if (e.nonPartita.isEmpty() && !e.finita) {
      p.kill();
      p.waitForFinished();
    }
    e.stato = p.exitStatus();
    e.codice = p.exitCode();
    e.righe = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    e.errori = QString::fromLocal8Bit(p.readAllStandardError());
    return e;
  }

  QString Progetti() const { return casa->percorso(u"Documents/QUARNELO4/progetti"); }

  // Photos for the script's photo folder (Q4_FOTO), each large enough for Qt to share out the
  // scaling of its previews among threads.
  QString FotoGrandi() const {
    const QString foto = casa->percorso(u"foto");
    if (!QDir().mkpath(foto)) return {};
    for (int i = 1; i <= 3; ++i) {
      QImage im(2400, 1600, QImage::Format_RGB32);
      QPainter pittore(&im);
      QLinearGradient g(0, 0, im.width(), im.height());
      g.setColorAt(0, QColor::fromHsv(i * 70, 120, 230));
      g.setColorAt(1, QColor::fromHsv((i * 70 + 150) % 360, 160, 140));
      pittore.fillRect(im.rect(), g);
      pittore.end();
      if (!im.save(foto + QStringLiteral("/foto%1.jpg").arg(i))) return {};
    }
    return foto;
  }

  // What the script's work with those photos showed, and the album saved with it.
  void LavoroFatto(const Esecuzione& e) const {
    EXPECT_TRUE(e.righe.contains(QStringLiteral("PILOTA foto nella striscia: 3"))) << e.Racconto();
    EXPECT_FALSE(
        e.righe.filter(QRegularExpression(QStringLiteral("^PILOTA pagina \\d+: livelli 2$")))
            .isEmpty())
        << e.Racconto();
    EXPECT_TRUE(e.righe.contains(QStringLiteral("PILOTA foto scelta: 1"))) << e.Racconto();
    // Three steps of red.
    EXPECT_TRUE(e.righe.contains(QStringLiteral("PILOTA colori:  1.03; 1; 1"))) << e.Racconto();
    EXPECT_TRUE(e.righe.contains(QStringLiteral("PILOTA esci"))) << e.Racconto();
    QFile dati(Progetti() + QStringLiteral("/Vacanze/dati.txt"));
    ASSERT_TRUE(dati.open(QIODevice::ReadOnly)) << e.Racconto();
    EXPECT_TRUE(dati.readAll().contains("\"    variazione colori    | 1.03; 1; 1\""))
        << e.Racconto();
  }
  static constexpr const char* kItaliano = "LC_ALL=it_IT.UTF-8";
};

// A disk that fills up under a save: the program tells the user and goes on, and he leaves it as
// he would; a write past the limit never ends it. The same save with room saves the album, so
// the script reaches the save and the save writes past any small limit.
TEST_F(Programma, UnDiscoPienoNelSalvataggioNonFermaIlProgramma) {
  const Esecuzione libero = Avvia(QStringLiteral("salva"), {QString::fromLatin1(kItaliano)});
  ASSERT_TRUE(libero.finita) << libero.Racconto();
  ASSERT_EQ(libero.stato, QProcess::NormalExit) << libero.Racconto();
  EXPECT_EQ(libero.codice, 0) << libero.Racconto();
  ASSERT_TRUE(QFileInfo(Progetti() + QStringLiteral("/Vacanze/dati.txt")).isFile())
      << libero.Racconto();
  EXPECT_TRUE(libero.Messaggi().filter(QStringLiteral("disco")).isEmpty()) << libero.Racconto();
  ASSERT_TRUE(QDir(Progetti() + QStringLiteral("/Vacanze")).removeRecursively());

  const Esecuzione pieno =
      Avvia(QStringLiteral("salva"), {QString::fromLatin1(kItaliano)}, 8 * 1024);
  ASSERT_TRUE(pieno.finita) << pieno.Racconto();
  ASSERT_EQ(pieno.stato, QProcess::NormalExit)
      << "ended by signal " << pieno.codice << " (SIGXFSZ is " << SIGXFSZ << ")\n"
      << pieno.Racconto();
  EXPECT_EQ(pieno.codice, 0) << pieno.Racconto();
  EXPECT_TRUE(pieno.righe.contains(QStringLiteral("PILOTA salva"))) << pieno.Racconto();
  // Told at the latest by the save: the new album's page files, or the save's own copies.
  EXPECT_FALSE(
      pieno.Messaggi().filter(QRegularExpression(QStringLiteral("disco (è )?pieno"))).isEmpty())
      << pieno.Racconto();
  // Nothing half-saved is left under the album's name.
  EXPECT_FALSE(QFileInfo::exists(Progetti() + QStringLiteral("/Vacanze"))) << pieno.Racconto();
}

// A system that gives the program no thread beyond those it runs once an album is open (its
// limit on threads reached, or its address space too full for a new thread's stack): the user
// fills the photo strip, places a photo, changes page and comes back, changes the photo's colours
// and saves; every step ends, the album is saved with the new colours, and the program exits.
TEST_F(Programma, SenzaThreadNuoviOgniPassoFinisceEIlProgrammaEsce) {
  const QString foto = FotoGrandi();
  ASSERT_FALSE(foto.isEmpty());
  const Esecuzione e = Avvia(QStringLiteral("senzathread"),
                             {QString::fromLatin1(kItaliano), QStringLiteral("Q4_FOTO=") + foto},
                             RLIM_INFINITY, RLIM_INFINITY, 90000);
  ASSERT_TRUE(e.finita) << e.Racconto();
  ASSERT_EQ(e.stato, QProcess::NormalExit) << e.Racconto();
  EXPECT_EQ(e.codice, 0) << e.Racconto();
  LavoroFatto(e);
}

// Under a limit on its threads from its start, from its one thread up to more than the shared
// pool and Qt's own threads take: the program either says it cannot run and ends before it
// touches anything, or shows its window, Qt still has the threads it makes itself later, and the
// user's work (photos in, a page change and back, colours, the save) all ends. Never a hang, and
// only limits lower than every one it runs under are too low.
TEST_F(Programma, SottoOgniLimiteDiThreadFunzionaODiceCheNonPuoEFinisce) {
  const QString foto = FotoGrandi();
  ASSERT_FALSE(foto.isEmpty());
  const QStringList messaggio{QStringLiteral(
      "ATTENZIONE: il sistema non concede al programma i thread di cui ha bisogno per "
      "funzionare. | Chiudere qualche altro programma oppure alzare il limite dei processi "
      "dell'utente (ulimit -u), poi avviare di nuovo il programma.")};
  const int oltre = QThread::idealThreadCount() + 1 + threads::kQtsOwn + 3;
  bool funziona = false;
  for (int limite = 1; limite <= oltre; ++limite) {
    SCOPED_TRACE(limite);
    const Esecuzione e = Avvia(QStringLiteral("limite"),
                               {QString::fromLatin1(kItaliano), QStringLiteral("Q4_FOTO=") + foto},
                               RLIM_INFINITY, rlim_t(limite), 60000);
    ASSERT_TRUE(e.finita) << e.Racconto();
    ASSERT_EQ(e.stato, QProcess::NormalExit) << e.Racconto();
    if (e.errori.contains(QStringLiteral("non concede al programma i thread"))) {
      EXPECT_FALSE(funziona) << e.Racconto();
      EXPECT_EQ(e.codice, 1) << e.Racconto();
      // Its one thread alone leaves none for the message window: the terminal is told.
      EXPECT_EQ(e.Messaggi(), limite == 1 ? QStringList() : messaggio) << e.Racconto();
      EXPECT_FALSE(QFileInfo::exists(casa->percorso(u"Documents/QUARNELO4"))) << e.Racconto();
      continue;
    }
    funziona = true;
    EXPECT_EQ(e.codice, 0) << e.Racconto();
    EXPECT_TRUE(e.righe.contains(u"PILOTA thread di Qt: %1 di %1"_qs.arg(threads::kQtsOwn)))
        << e.Racconto();
    LavoroFatto(e);
    ASSERT_TRUE(QDir(Progetti() + QStringLiteral("/Vacanze")).removeRecursively());
  }
  EXPECT_TRUE(funziona);
}

// The memory running out under the user, step by step: the program's address space held to what
// it has mapped plus less and less, down to nothing more, while he gives a photo more red, goes
// to the next page and back, opens the cover and leaves it with OK, and saves. The program never
// ends for it: the window is his again after every step, a save the memory stops says "memoria
// insufficiente" and leaves the album saved before as it was, and with the memory back the save
// saves. It runs as its users run it, without the sanitizers; its allocator maps every large
// block afresh and gives back what is freed, so that a large block asked for under the limit fails
// as on a full address space.
TEST_F(Programma, LaMemoriaCheFinisceNonFermaIlProgrammaNeGuastaLAlbum) {
  const QString foto = FotoGrandi();
  ASSERT_FALSE(foto.isEmpty());
  const Esecuzione e =
      Avvia(QStringLiteral("senzamemoria"),
            {QString::fromLatin1(kItaliano), QStringLiteral("Q4_FOTO=") + foto,
             QStringLiteral("Q4_MARGINI=50 20 10 5 2 1 0"),
             QStringLiteral("MALLOC_MMAP_THRESHOLD_=65536"),
             QStringLiteral("MALLOC_TRIM_THRESHOLD_=65536")},
            RLIM_INFINITY, std::nullopt, 240000, QStringLiteral(Q4_PILOTA_SENZA_SANITIZZATORI));
  ASSERT_TRUE(e.finita) << e.Racconto();
  ASSERT_EQ(e.stato, QProcess::NormalExit) << e.Racconto();
  EXPECT_EQ(e.codice, 0) << e.Racconto();

  // "PILOTA <when>: pagina <n>, finestra <attiva>, salvato <sì|no>, dati <digest>, si rilegge
  // <sì|no>, accanto <folders>", after each step; what the windows said in between.
  const QRegularExpression stato(QStringLiteral(
      "^PILOTA (.+): pagina -?\\d+, finestra (\\w+), salvato (\\S+), dati (\\w+), si rilegge "
      "(\\S+), accanto (\\d+)$"));
  QString salvati;  // the digest of the album saved last
  int rifiutati = 0;
  QStringList detti;
  for (const QString& riga : e.righe) {
    if (riga.startsWith(QStringLiteral("MSG\t"))) detti << riga;
    const QRegularExpressionMatch m = stato.match(riga);
    if (!m.hasMatch()) continue;
    SCOPED_TRACE(riga.toStdString());
    EXPECT_EQ(m.captured(2), QStringLiteral("attiva"));
    EXPECT_EQ(m.captured(5), QStringLiteral("sì"));
    EXPECT_EQ(m.captured(6), QStringLiteral("0"));
    if (m.captured(3) == u"sì") {
      // With the memory back the new colours are saved.
      if (m.captured(1) == u"ultimo salvataggio") {
        EXPECT_NE(m.captured(4), salvati);
      }
      salvati = m.captured(4);
    } else {
      ++rifiutati;
      EXPECT_NE(m.captured(1), QStringLiteral("primo salvataggio"));
      EXPECT_NE(m.captured(1), QStringLiteral("ultimo salvataggio"));
      EXPECT_EQ(m.captured(4), salvati) << "the album saved before, whole";
      EXPECT_FALSE(detti.filter(QStringLiteral("memoria insufficiente")).isEmpty())
          << detti.join(u'\n').toStdString();
    }
    detti.clear();
  }
  EXPECT_GE(rifiutati, 1) << "the memory stopped no save\n" << e.Racconto();
  EXPECT_TRUE(e.righe.filter(QStringLiteral("PILOTA ultimo salvataggio: ")).size() == 1)
      << e.Racconto();
}

// Started with the numbers of the C locale: the one message, which says what to do here, then
// the program ends before it touches any folder of the user.
TEST_F(Programma, ConINumeriDelLocaleCNonParteEDiceComeAvviarlo) {
  const Esecuzione e = Avvia(QString(), {QStringLiteral("LC_ALL=C")});
  ASSERT_TRUE(e.finita) << e.Racconto();
  ASSERT_EQ(e.stato, QProcess::NormalExit) << e.Racconto();
  EXPECT_EQ(e.codice, 1) << e.Racconto();
  EXPECT_EQ(e.Messaggi(),
            QStringList{QStringLiteral(
                "ATTENZIONE: questo software funziona solo col separatore decimale di sistama "
                "impostato a '','' (virgola). | Avviare il programma col formato dei numeri "
                "italiano (LC_NUMERIC=it_IT.UTF-8) oppure col comando di avvio del README "
                "(bash scripts/start).")})
      << e.Racconto();
  EXPECT_FALSE(QFileInfo::exists(casa->percorso(u"Documents/QUARNELO4")));

  // Only the numbers in Italian is enough.
  const Esecuzione it = Avvia(QString(), {QStringLiteral("LC_ALL="), QStringLiteral("LANG=C"),
                                          QStringLiteral("LC_NUMERIC=it_IT.UTF-8")});
  ASSERT_TRUE(it.finita) << it.Racconto();
  EXPECT_EQ(it.stato, QProcess::NormalExit) << it.Racconto();
  EXPECT_EQ(it.codice, 0) << it.Racconto();
  EXPECT_TRUE(it.Messaggi().isEmpty()) << it.Racconto();
  EXPECT_TRUE(QFileInfo(casa->percorso(u"Documents/QUARNELO4/progetti")).isDir());
}

// Started where the session names no runtime folder: the program runs as anywhere else and the
// terminal shows nothing of it.
TEST_F(Programma, SenzaCartellaDiSessioneNessunAvviso) {
  const Esecuzione e =
      Avvia(QString(), {QString::fromLatin1(kItaliano), QStringLiteral("XDG_RUNTIME_DIR=")});
  ASSERT_TRUE(e.finita) << e.Racconto();
  ASSERT_EQ(e.stato, QProcess::NormalExit) << e.Racconto();
  EXPECT_EQ(e.codice, 0) << e.Racconto();
  EXPECT_TRUE(e.Messaggi().isEmpty()) << e.Racconto();
  EXPECT_FALSE(e.errori.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << e.Racconto();
  EXPECT_FALSE(e.errori.contains(QStringLiteral("runtime"))) << e.Racconto();
}

}  // namespace
}  // namespace q4::prova
