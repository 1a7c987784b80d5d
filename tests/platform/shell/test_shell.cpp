// Special folders, the decimal separator, single instance, opening with the default program
// and waiting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <optional>

#include "platform/shell/Apertura.h"
#include "platform/shell/Attesa.h"
#include "platform/shell/CartelleSpeciali.h"
#include "platform/shell/IstanzaUnica.h"
#include "platform/shell/Locale.h"
#include "tests/support/TempHome.h"

using namespace q4::shell;
using q4::prova::TempHome;

namespace {

// Runs one test of this same executable in a child process with extra environment; true
// when it passed.
bool EseguiInFiglio(const char* filtro, const QStringList& ambiente, QString* uscita = nullptr) {
  QProcess figlio;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& voce : ambiente) {
    // Each entry has the form NAME=value and is split at its first equals sign.
    const qsizetype uguale = voce.indexOf(u'=');
    // An empty value removes the variable instead of setting it to nothing. "LC_ALL=" therefore
    // takes away an inherited LC_ALL, which would otherwise override LANG and LC_NUMERIC.
    if (voce.mid(uguale + 1).isEmpty())
      env.remove(voce.left(uguale));
    else
      env.insert(voce.left(uguale), voce.mid(uguale + 1));
  }
  figlio.setProcessEnvironment(env);
  // Errors and normal output are merged, so the text handed back through uscita holds both.
  figlio.setProcessChannelMode(QProcess::MergedChannels);
  // The filter limits the child to the named test; without it the child would run the whole suite,
  // including the tests that start children.
  figlio.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + QString::fromLatin1(filtro)});
  // False when the child did not start or took longer than two minutes.
  const bool finito = figlio.waitForFinished(120000);
  // Read before the verdict, so the caller can print the child's output when it fails.
  if (uscita) *uscita = QString::fromLocal8Bit(figlio.readAll());
  // The exit code means something only after a normal exit; gtest makes it nonzero when a test
  // fails.
  return finito && figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0;
}

class CartelleSpecialiProva : public q4::prova::ConTempHome {
 protected:
  // Folders set for a test are held outside the fixture and would reach later tests. They are
  // cleared before the base class takes down the home.
  void TearDown() override {
    AzzeraCartelleSpecialiPerProva();
    ConTempHome::TearDown();
  }
};

// The same three folders are asked for by name and by number, and both ways must agree with the
// temporary home.
TEST_F(CartelleSpecialiProva, QuelleDellUtente) {
  const auto documenti = LeggiCartellaSpeciale(CartellaSpeciale::Documenti);
  ASSERT_TRUE(documenti.riuscito()) << documenti.esito.descrizione().toStdString();
  EXPECT_EQ(documenti.valore, casa->documenti());
  EXPECT_EQ(LeggiCartellaSpeciale(CartellaSpeciale::Desktop).valore, casa->desktop());
  EXPECT_EQ(LeggiCartellaSpeciale(CartellaSpeciale::DatiApplicazione).valore,
            casa->datiApplicazione());
  // By the system's numbers.
  EXPECT_EQ(LeggiCartellaSpeciale(5).valore, casa->documenti());
  EXPECT_EQ(LeggiCartellaSpeciale(0).valore, casa->desktop());
  EXPECT_EQ(LeggiCartellaSpeciale(26).valore, casa->datiApplicazione());
  // A number that isn't handled gives an empty path and an error, not some other folder.
  const auto altra = LeggiCartellaSpeciale(7);
  EXPECT_TRUE(altra.valore.isEmpty());
  EXPECT_EQ(altra.esito.numero, q4::fs::ChiamataNonValida);
}

TEST_F(CartelleSpecialiProva, CartellaAssenteDaVuotoEUnErrore) {
  ASSERT_TRUE(QDir(casa->desktop()).removeRecursively());
  const auto desktop = LeggiCartellaSpeciale(CartellaSpeciale::Desktop);
  EXPECT_TRUE(desktop.valore.isEmpty());
  EXPECT_EQ(desktop.esito.numero, q4::fs::PercorsoNonTrovato);
  // The error names the folder that was expected, although the value is empty.
  EXPECT_EQ(desktop.esito.percorso, casa->desktop());

  // A system that gives nothing, or blanks, or a relative path: never a made-up path.
  for (const QString& dato : {QString(), QStringLiteral("     "), QStringLiteral("rel/x")}) {
    // QString() here means that the system gave an empty answer. It differs from std::nullopt,
    // used further down, which removes the substitute.
    ImpostaCartellaSpecialePerProva(CartellaSpeciale::Documenti, dato);
    const auto r = LeggiCartellaSpeciale(CartellaSpeciale::Documenti);
    EXPECT_TRUE(r.valore.isEmpty()) << dato.toStdString();
    EXPECT_TRUE(r.fallito());
  }
  // The first read fails because the folder doesn't exist yet. Once it is made, the same setting
  // succeeds and the trailing slashes are dropped from the result.
  ImpostaCartellaSpecialePerProva(CartellaSpeciale::Documenti, casa->home() + "/Desktop2//");
  EXPECT_TRUE(LeggiCartellaSpeciale(CartellaSpeciale::Documenti).fallito());
  ASSERT_TRUE(QDir().mkpath(casa->home() + "/Desktop2"));
  EXPECT_EQ(LeggiCartellaSpeciale(CartellaSpeciale::Documenti).valore, casa->home() + "/Desktop2");
  ImpostaCartellaSpecialePerProva(CartellaSpeciale::Documenti, std::nullopt);
  EXPECT_EQ(LeggiCartellaSpeciale(CartellaSpeciale::Documenti).valore, casa->documenti());
}

TEST(SeparatoreDecimale, SoloLaVirgolaEsattaVa) {
  const std::pair<const char*, bool> casi[] = {
      {",", true}, {".", false}, {",,", false}, {"", false}, {" ,", false}};
  for (const auto& [sep, atteso] : casi) {
    ImpostaSeparatoreDecimalePerProva(QString::fromLatin1(sep));
    // The separator is handed back as it is, without trimming, even when it is empty or doubled.
    EXPECT_EQ(SeparatoreDecimale(), QString::fromLatin1(sep));
    // Only the exact "," counts: " ," and ",," contain a comma and are still refused.
    EXPECT_EQ(SeparatoreDecimaleVirgola(), atteso) << sep;
  }
  // Removes the substitute, so later tests in this process get the system's separator again.
  ImpostaSeparatoreDecimalePerProva(std::nullopt);
  EXPECT_EQ(SeparatoreDecimale(), QLocale::system().decimalPoint());
}

// Run alone in a child process whose locale the parent chose; in the normal run it checks
// that the answer is the system locale's.
TEST(SeparatoreDelSistema, ComeIlLocaleDelProcesso) {
  // Set only by LettoDalNumeroDelLocaleUtente for its children; its absence marks the normal run.
  const QByteArray atteso = qgetenv("Q4_SEPARATORE_ATTESO");
  if (atteso.isEmpty()) {
    EXPECT_FALSE(SeparatoreDecimale().isEmpty());
    EXPECT_EQ(SeparatoreDecimale(), QLocale::system().decimalPoint());
  } else {
    EXPECT_EQ(SeparatoreDecimale(), QString::fromUtf8(atteso));
  }
}

TEST(SeparatoreDelSistema, LettoDalNumeroDelLocaleUtente) {
  // The second case shows which setting decides: with LC_ALL removed and LANG=C, the comma can
  // come only from LC_NUMERIC.
  const std::pair<QStringList, const char*> casi[] = {
      {{"LC_ALL=it_IT.UTF-8"}, ","},
      {{"LC_ALL=", "LANG=C", "LC_NUMERIC=it_IT.UTF-8"}, ","},
      {{"LC_ALL=C"}, "."},
      {{"LC_ALL=en_US.UTF-8"}, "."},
  };
  for (const auto& [ambiente, sep] : casi) {
    QString uscita;
    // A child process gets its environment before it starts, so its locale is settled the way it
    // is for a real program.
    EXPECT_TRUE(EseguiInFiglio(
        "SeparatoreDelSistema.ComeIlLocaleDelProcesso",
        ambiente + QStringList{QStringLiteral("Q4_SEPARATORE_ATTESO=") + sep}, &uscita))
        << ambiente.join(' ').toStdString() << "\n"
        << uscita.toStdString();
  }
}

// The temporary home supplies the runtime folder, which keeps the lock files away from those of a
// running program.
class IstanzaProva : public q4::prova::ConTempHome {};

TEST_F(IstanzaProva, UnaSolaPerUtente) {
  // Held by pointer so that the lock can be released in the middle of the test.
  auto prima = std::make_unique<IstanzaUnica>(QStringLiteral("QUARNELO4"));
  ASSERT_EQ(prima->Acquisisci(), IstanzaUnica::Stato::Unica);
  EXPECT_EQ(prima->percorsoLock(), casa->runtime() + "/QUARNELO4.lock");
  EXPECT_TRUE(QFile::exists(prima->percorsoLock()));
  EXPECT_EQ(prima->Acquisisci(), IstanzaUnica::Stato::Unica);  // asking again keeps it

  IstanzaUnica seconda(QStringLiteral("QUARNELO4"));
  EXPECT_EQ(seconda.Acquisisci(), IstanzaUnica::Stato::AltraIstanza);
  // Finding another instance is a regular answer and not an error, so esito stays a success.
  EXPECT_TRUE(seconda.esito().riuscito());
  // Destroying the holder removes the lock file, and the object that was refused before can then
  // acquire it.
  prima.reset();
  EXPECT_FALSE(QFile::exists(casa->runtime() + "/QUARNELO4.lock"));
  EXPECT_EQ(seconda.Acquisisci(), IstanzaUnica::Stato::Unica);
}

// Without a runtime folder of the session the lock goes to the user's config folder, with no
// warning on the terminal at the start.
TEST_F(IstanzaProva, SenzaCartellaDiSessioneNellaConfigurazione) {
  // The variable belongs to the whole process, so its value is kept and put back at the end.
  const QByteArray prima = qgetenv("XDG_RUNTIME_DIR");
  // Static because the message handler is a plain function pointer, and a lambda can convert to
  // one only if it captures nothing. It outlives the test, hence the clear() that follows.
  static QStringList avvisi;
  avvisi.clear();
  const QtMessageHandler vecchio = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { avvisi << m; });
  struct Caso {
    const char* nome;
    std::optional<QString> valore;
    QString cartella;
  } const casi[] = {
      {"non impostata", std::nullopt, casa->config()},
      {"vuota", QString(), casa->config()},
      {"inesistente", casa->percorso(u"nessuna"), casa->config()},
      {"relativa", QStringLiteral(".run"), casa->config()},
      {"quella della sessione", casa->runtime(), casa->runtime()},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // std::nullopt removes the variable, while an empty QString sets it to nothing; both must lead
    // to the config folder.
    if (c.valore)
      qputenv("XDG_RUNTIME_DIR", c.valore->toLocal8Bit());
    else
      qunsetenv("XDG_RUNTIME_DIR");
    // Local to the pass: its destruction frees the lock, so the next case can take it again in the
    // same folder.
    IstanzaUnica i(QStringLiteral("QUARNELO4"));
    EXPECT_EQ(i.Acquisisci(), IstanzaUnica::Stato::Unica);
    EXPECT_EQ(i.percorsoLock(), c.cartella + QStringLiteral("/QUARNELO4.lock"));
    EXPECT_TRUE(QFile::exists(c.cartella + QStringLiteral("/QUARNELO4.lock")));
  }
  // The previous handler returns before the check, so a failure there is not caught by the
  // collecting one.
  qInstallMessageHandler(vecchio);
  qputenv("XDG_RUNTIME_DIR", prima);
  EXPECT_EQ(avvisi, QStringList());
}

TEST_F(IstanzaProva, UnLockLasciatoDaUnProgrammaFinitoSiRiprende) {
  QFile lock(casa->runtime() + "/QUARNELO4.lock");
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  // The content carries this machine's own host name, so the lock reads as left here and not as
  // held on another computer.
  lock.write("999999999\nquarnelo4\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  // Closing writes the content out before Acquisisci looks at it.
  lock.close();
  IstanzaUnica i(QStringLiteral("QUARNELO4"));
  EXPECT_EQ(i.Acquisisci(), IstanzaUnica::Stato::Unica);
}

TEST_F(IstanzaProva, CasiCattivi) {
  // The braces matter: with QString() in parentheses this line would declare a function instead of
  // an object.
  IstanzaUnica senzaNome(QString{});
  EXPECT_EQ(senzaNome.Acquisisci(), IstanzaUnica::Stato::Errore);
  EXPECT_EQ(senzaNome.esito().numero, q4::fs::ChiamataNonValida);
  IstanzaUnica conBarra(QStringLiteral("../fuori"));
  EXPECT_EQ(conBarra.Acquisisci(), IstanzaUnica::Stato::Errore);
  // A folder standing where the lock file goes: no crash, and not taken for the lock.
  ASSERT_TRUE(QDir().mkpath(casa->runtime() + "/Occupato.lock"));
  IstanzaUnica occupato(QStringLiteral("Occupato"));
  // Both AltraIstanza and Errore are accepted here; the lock just must not count as acquired.
  EXPECT_NE(occupato.Acquisisci(), IstanzaUnica::Stato::Unica);
}

// In a child process: what a second program sees. In the normal run: a fresh home, one
// instance.
TEST(IstanzaInAltroProcesso, Acquisisce) {
  const QByteArray atteso = qgetenv("Q4_ISTANZA_ATTESA");
  std::unique_ptr<TempHome> casa;
  // A child keeps the runtime folder it got from its parent, since a fresh home would hide the
  // parent's lock. casa is declared before i, so the lock is released before the home is removed.
  if (atteso.isEmpty()) casa = std::make_unique<TempHome>();
  IstanzaUnica i(QStringLiteral("QUARNELO4"));
  // Anything but "altra" expects Unica, which covers both "unica" and the normal run.
  EXPECT_EQ(i.Acquisisci(),
            atteso == "altra" ? IstanzaUnica::Stato::AltraIstanza : IstanzaUnica::Stato::Unica);
}

TEST_F(IstanzaProva, UnSecondoProgrammaVieneRifiutato) {
  auto prima = std::make_unique<IstanzaUnica>(QStringLiteral("QUARNELO4"));
  ASSERT_EQ(prima->Acquisisci(), IstanzaUnica::Stato::Unica);
  // Handed over explicitly so that both processes look for the lock in the same folder.
  const QString runtime = QStringLiteral("XDG_RUNTIME_DIR=") + casa->runtime();
  QString uscita;
  EXPECT_TRUE(EseguiInFiglio("IstanzaInAltroProcesso.Acquisisce",
                             {runtime, QStringLiteral("Q4_ISTANZA_ATTESA=altra")}, &uscita))
      << uscita.toStdString();
  // With the lock released the same child must succeed, which shows that the first refusal came
  // from the lock and not from the child's surroundings.
  prima.reset();
  EXPECT_TRUE(EseguiInFiglio("IstanzaInAltroProcesso.Acquisisce",
                             {runtime, QStringLiteral("Q4_ISTANZA_ATTESA=unica")}, &uscita))
      << uscita.toStdString();
}

TEST(Apertura, UnaProvaRegistraCioCheSiApre) {
  auto registro = std::make_unique<RegistroAperture>();
  // Ownership passes to ImpostaApritore, so r is good only until the opener is replaced further
  // down.
  RegistroAperture* r = registro.get();
  ImpostaApritore(std::move(registro));
  EXPECT_TRUE(
      ApriConProgrammaPredefinito(QStringLiteral("/home/u/Desktop/album di QUARNELO4/JPG/a")));
  // The caller gets the recorder's answer, yet the refused address is recorded too.
  r->risposta = false;
  EXPECT_FALSE(ApriConProgrammaPredefinito(QStringLiteral("https://www.example.com/")));
  EXPECT_EQ(r->aperti,
            QStringList({"/home/u/Desktop/album di QUARNELO4/JPG/a", "https://www.example.com/"}));
  // nullptr puts the system's opener back, which the cast then confirms.
  ImpostaApritore(nullptr);
  EXPECT_EQ(dynamic_cast<RegistroAperture*>(&Apritore()), nullptr);
}

TEST(Apertura, IlSistemaRifiutaCioCheNonEsiste) {
  // Makes sure that the real opener is under test, whatever an earlier test had set.
  ImpostaApritore(nullptr);
  // None of these reaches the desktop: each is refused before.
  EXPECT_FALSE(Apritore().Apri(QString()));
  EXPECT_FALSE(Apritore().Apri(QStringLiteral("/nessuna/cartella/così")));
  EXPECT_FALSE(Apritore().Apri(QStringLiteral("file:///etc/passwd")));
  EXPECT_FALSE(Apritore().Apri(QStringLiteral("javascript:alert(1)")));
}

TEST(Attesa, NonDormeNellaProva) {
  std::vector<int> richieste;
  AzzeraAttesaRichiesta();
  // The hook takes the place of the sleep and refers to the local vector, so it has to be removed
  // before the test ends.
  ImpostaAttesaPerProva([&](int ms) { richieste.push_back(ms); });
  Attendi(1000);
  Attendi(0);
  Attendi(-5);
  // Zero and negative waits reach neither the hook nor the total.
  EXPECT_EQ(richieste, std::vector<int>({1000}));
  EXPECT_EQ(AttesaRichiestaMs(), 1000);
  ImpostaAttesaPerProva(nullptr);
  // With the test home's switch an hour's wait returns at once (or the test would time out).
  TempHome casa;
  Attendi(3600 * 1000);
  // The total grows by the time asked for and not the time spent: 1000 + 3600000 = 3601000 ms.
  EXPECT_EQ(AttesaRichiestaMs(), 1000 + 3600 * 1000);
}

}  // namespace
