// The small settings files the program reads: each is taken only when it is a plain file of a
// settings file's size. A pipe, a device, a folder or a huge file in its place gives the default,
// at once: the start-up, a print job or a request never waits on it nor reads it without end.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "editor/FormParametriStoria.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/ParametriStampa.h"
#include "online/ImpostazioniServer.h"
#include "platform/net/Recordset.h"
#include "platform/settings/Impostazioni.h"
#include "tests/foundation/FixtureRoutine.h"
#include "tests/support/ServerProva.h"

namespace q4 {
namespace {

// One settings file: where the program reads it, what it takes from it (as text), what it takes
// when the file is refused, and a good content (none: the certificate made for the test) with
// what the program takes from that, which differs from the default.
struct FileImpostazioni {
  const char* nome;
  QString (*percorso)();
  QString (*leggi)();
  const char* predefinito;
  const char* buono;
  const char* valoreBuono;
};

// The certificate file the server settings name, made once by openssl.
std::unique_ptr<prova::CertificatoProva> certificato;

QString NelProgramma(const char* nome) {
  return PercorsoProgrammaScrittura(QString::fromLatin1(nome));
}

const FileImpostazioni kFile[] = {
    {"ParamAbb", [] { return NelProgramma(FileParamAbb); },
     [] { return LeggiParametriAbb().righe[0]; }, "", "SI\r\nNO\r\nNO\r\n60\r\n\r\nstandard\r\n",
     "SI"},
    {"StoriaSiNo", [] { return NelProgramma(FileStoriaSiNo); },
     [] { return QString::number(LeggeStoriaSiNo()); }, "-1", "1\r\n", "1"},
    {"ServerOnline", [] { return NelProgramma("ServerOnline.ini"); },
     [] { return LeggeImpostazioniServer().IndirizzoServer; }, "",
     "[Server]\r\nIndirizzoServer=https://esempio.it/\r\n", "https://esempio.it/"},
    {"Velmord4", [] { return settings::PercorsoImpostazioni(QStringLiteral("Velmord4")); },
     [] {
       return settings::GetSetting(QStringLiteral("Velmord4"), QStringLiteral("Setting"),
                                   QStringLiteral("CodReg"), QStringLiteral("nessuno"))
           .valore;
     },
     "nessuno", "[Setting]\r\nCodReg=12345\r\n", "12345"},
    // The certificates the server settings name, read with them for every request.
    {"Certificati", [] { return QDir::home().filePath(QStringLiteral("certificati.pem")); },
     [] {
       return QString::number(
           ImpostazioniRete(LeggeImpostazioniServer()).CertificatiAggiuntivi.size());
     },
     "0", nullptr, "1"},
};

QByteArray ContenutoBuono(const FileImpostazioni& f) {
  if (f.buono) return f.buono;
  QFile pem(certificato->percorsoPem());
  return pem.open(QIODevice::ReadOnly) ? pem.readAll() : QByteArray();
}

enum class Tipo { Buono, DispositivoZero, Tubo, Cartella, TroppoGrande };

const char* NomeTipo(Tipo t) {
  switch (t) {
    case Tipo::Buono:
      return "Buono";
    case Tipo::DispositivoZero:
      return "DispositivoZero";
    case Tipo::Tubo:
      return "Tubo";
    case Tipo::Cartella:
      return "Cartella";
    case Tipo::TroppoGrande:
      return "TroppoGrande";
  }
  return "";
}

void PrintTo(const FileImpostazioni& f, std::ostream* os) { *os << f.nome; }
void PrintTo(Tipo t, std::ostream* os) { *os << NomeTipo(t); }

// In the child that reads: a read that waits ends by SIGALRM, one that reads without end fails
// once it took a gigabyte more than the child had, so a fault fails the test instead of holding
// the run or the machine's memory.
void Guardia() {
  alarm(20);
  long pagine = 0;
  std::ifstream("/proc/self/statm") >> pagine;
  rlimit r{};
  getrlimit(RLIMIT_AS, &r);
  const rlim_t limite = rlim_t(pagine) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
  if (r.rlim_max == RLIM_INFINITY || limite < r.rlim_max) r.rlim_cur = limite;
  setrlimit(RLIMIT_AS, &r);
}

class FileImpostazioniDeathTest
    : public prova::ConCartelleRoutine,
      public ::testing::WithParamInterface<std::tuple<FileImpostazioni, Tipo>> {
 protected:
  static void SetUpTestSuite() { certificato = std::make_unique<prova::CertificatoProva>(); }
  static void TearDownTestSuite() { certificato.reset(); }
};

TEST_P(FileImpostazioniDeathTest, SiLeggeSoloUnFileDellaSuaMisura) {
  const auto& [file, tipo] = GetParam();
  if (std::string(file.nome) == "Certificati" && !certificato->valido())
    GTEST_SKIP() << certificato->errore.toStdString();
  const QString percorso = file.percorso();
  ASSERT_FALSE(percorso.isEmpty());
  ASSERT_TRUE(QDir().mkpath(QFileInfo(percorso).path()));
  if (std::string(file.nome) == "Certificati") {
    ASSERT_TRUE(prova::ScriviFile(
        NelProgramma("ServerOnline.ini"),
        "[Server]\r\nCertificatiAggiuntivi=" + QFile::encodeName(percorso) + "\r\n"));
  }
  const QByteArray nome = QFile::encodeName(percorso);
  const QByteArray buono = ContenutoBuono(file);
  ASSERT_FALSE(buono.isEmpty());
  switch (tipo) {
    case Tipo::Buono:
      ASSERT_TRUE(prova::ScriviFile(percorso, buono));
      break;
    case Tipo::DispositivoZero:
      ASSERT_EQ(::symlink("/dev/zero", nome.constData()), 0);
      break;
    case Tipo::Tubo:
      ASSERT_EQ(::mkfifo(nome.constData(), 0600), 0);
      break;
    case Tipo::Cartella:
      ASSERT_TRUE(QDir().mkpath(percorso));
      break;
    case Tipo::TroppoGrande:
      // The good content first, then far more than any settings file holds.
      ASSERT_TRUE(prova::ScriviFile(percorso, buono + "\r\n;" + QByteArray(2 << 20, 'x') + "\r\n"));
      break;
  }
  const std::string atteso = tipo == Tipo::Buono ? file.valoreBuono : file.predefinito;
  std::string letto;  // the value as a literal of the death test's regular expression
  for (const char c : atteso) {
    if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) letto += '\\';
    letto += c;
  }
  EXPECT_EXIT(
      {
        Guardia();
        const QString v = file.leggi();
        std::fprintf(stderr, "letto=[%s]\n", v.toUtf8().constData());
        std::fflush(stderr);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "letto=\\[" + letto + "\\]");
}

INSTANTIATE_TEST_SUITE_P(Casi, FileImpostazioniDeathTest,
                         ::testing::Combine(::testing::ValuesIn(kFile),
                                            ::testing::Values(Tipo::Buono, Tipo::DispositivoZero,
                                                              Tipo::Tubo, Tipo::Cartella,
                                                              Tipo::TroppoGrande)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).nome) +
                                  NomeTipo(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace q4
