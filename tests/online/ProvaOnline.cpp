#include "tests/online/ProvaOnline.h"

#include <QApplication>
#include <QTcpServer>

#include "foundation/ArchiviPulsanti.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "online/FormAperturaAffilia.h"
#include "online/StatoOnline.h"
#include "platform/forms/testhook.h"
#include "project/StatoProgetto.h"
#include "tests/support/RispostaMessaggio.h"
#include "tests/support/ServerOnlineProva.h"

namespace q4::prova {

CertificatoProva* ProvaOnline::certificato = nullptr;

void ProvaOnline::SetUpTestSuite() { certificato = new CertificatoProva(); }

void ProvaOnline::TearDownTestSuite() {
  delete certificato;
  certificato = nullptr;
}

void ProvaOnline::SetUp() {
  ConTempHome::SetUp();
  ASSERT_TRUE(certificato->valido()) << certificato->errore.toStdString();
  resetForms();
  resetFondazione();
  resetProgetto();
  resetOnline();
  server = std::make_unique<ServerProduttore>(*certificato);
  ASSERT_TRUE(server->Avvia());
  auto registro = std::make_unique<shell::RegistroAperture>();
  // Taken before the move, because `registro` is empty afterwards.
  browser = registro.get();
  shell::ImpostaApritore(std::move(registro));
  ui::testing::SetModalHook([this](ui::Form& f) {
    QApplication::processEvents();  // the activation the window system reports
    // Read before the message is answered, so that the record holds the flag the window was shown
    // with.
    const bool conAnnulla = fondazione().MsgConAnnulla != Falso;
    if (auto righe = RispondiMessaggio(f, risposte)) {
      messaggi.push_back({righe->first, righe->second, conAnnulla});
      return;
    }
    if (auto* d = dynamic_cast<FormAperturaAffilia*>(&f); d && azione_) {
      azione_(*d);
      return;
    }
    // Also reached by the affiliation dialog when no action is set.
    f.Unload();
  });
}

void ProvaOnline::TearDown() {
  // The hook captures `this`, so it goes before the fixture does.
  ui::testing::SetModalHook({});
  shell::ImpostaApritore(nullptr);
  resetForms();
  resetOnline();
  resetProgetto();
  resetFondazione();
  server.reset();
  ConTempHome::TearDown();
}

void ProvaOnline::ImpostaServer(const QString& indirizzo, int tempoMs) {
  ASSERT_TRUE(ScriviImpostazioniServer(indirizzo.isEmpty() ? server->indirizzo() : indirizzo,
                                       certificato->percorsoPem(), QStringLiteral("PROVA123"),
                                       tempoMs));
}

QString ProvaOnline::IndirizzoChiuso() {
  QTcpServer chiuso;
  // Port 0 lets the system pick a free port, whose number is then reused in the address.
  if (!chiuso.listen(QHostAddress::LocalHost, 0)) return {};
  const quint16 porta = chiuso.serverPort();
  chiuso.close();
  return QStringLiteral("https://127.0.0.1:%1/").arg(porta);
}

void ProvaOnline::ApriDialogo(const std::function<void(FormAperturaAffilia&)>& azione) {
  azione_ = azione;
  bool rimastoAperto = false;
  ui::testing::SetUnhandledAction([&](const QString&) { rimastoAperto = true; });
  forms().FormAperturaAffilia().ShowModal();
  ui::testing::SetUnhandledAction({});
  // Cleared because the caller's action may refer to locals of the test.
  azione_ = {};
  EXPECT_FALSE(rimastoAperto) << "the dialog was left open";
}

}  // namespace q4::prova
