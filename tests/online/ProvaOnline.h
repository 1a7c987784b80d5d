#pragma once
// The online services under test: a temporary home whose config folder holds the user settings
// and whose program-folder overlay holds "ServerOnline.ini", a stand-in of the maker's server
// on 127.0.0.1, a recorder in place of the browser, and a modal hook that answers the message
// window and hands the affiliation dialog to the test.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/shell/Apertura.h"
#include "tests/support/ServerProva.h"
#include "tests/support/TempHome.h"

namespace ui {
class Form;
}

namespace q4 {
class FormAperturaAffilia;
}

namespace q4::prova {

class ProvaOnline : public ConTempHome {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // ServerOnline.ini naming the stand-in (or `indirizzo`), trusting its certificate.
  void ImpostaServer(const QString& indirizzo = {}, int tempoMs = 0);
  // An address on which nothing listens.
  static QString IndirizzoChiuso();

  // The affiliation dialog shown modally; `azione` runs on it once it shows, and must leave it
  // closed (or the test fails).
  void ApriDialogo(const std::function<void(FormAperturaAffilia&)>& azione);

  // What the message window showed, in order.
  struct Messaggio {
    QString riga1, riga2;
    bool conAnnulla = false;
  };
  std::vector<Messaggio> messaggi;
  std::vector<bool> risposte;  // true OK, false Annulla; OK once used up

  static CertificatoProva* certificato;
  std::unique_ptr<ServerProduttore> server;
  shell::RegistroAperture* browser = nullptr;

 private:
  std::function<void(FormAperturaAffilia&)> azione_;
};

}  // namespace q4::prova
