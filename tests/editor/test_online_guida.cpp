// A driver for looking at the online services on a real screen, not a test: skipped unless
// Q4_GUIDA_ONLINE is set (run it with QT_QPA_PLATFORM=xcb under a display). A stand-in of the
// maker's server runs on 127.0.0.1 knowing the photographer of the code 123456789012. The
// affiliation dialog opens as the page editor opens it, twice (the second time with the code
// stored by the first); then the update check runs against a server that offers version 2.
// The window then stays up until the file named by Q4_GUIDA_FINE exists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include "editor/FormAlbum_libero.h"
#include "platform/forms/testhook.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/support/ServerOnlineProva.h"
#include "tests/support/ServerProva.h"

namespace q4::prova {
namespace {

class GuidaOnline : public ProvaFinestra {};

TEST_F(GuidaOnline, DialogoEAggiornamentoPerLoSchermo) {
  if (qEnvironmentVariableIsEmpty("Q4_GUIDA_ONLINE")) GTEST_SKIP() << "only on a display";
  ui::testing::SetModalHook({});
  CertificatoProva certificato;
  ASSERT_TRUE(certificato.valido()) << certificato.errore.toStdString();
  ServerProduttore server(certificato);
  ASSERT_TRUE(server.Avvia());
  server.fotografi[QStringLiteral("123456789012")] = QStringLiteral("Foto Rossi & Figli");
  server.versione = QStringLiteral("2");
  ASSERT_TRUE(ScriviImpostazioniServer(server.indirizzo(), certificato.percorsoPem()));

  FormAlbum_libero& f = Avvia();
  f.ApreAffiliazione();
  f.ApreAffiliazione();
  f.ControlloAggSoftware(true);

  const QString fine = qEnvironmentVariable("Q4_GUIDA_FINE", QStringLiteral("/tmp/q4-guida-fine"));
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(fine) && t.elapsed() < 40 * 60 * 1000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

}  // namespace
}  // namespace q4::prova
