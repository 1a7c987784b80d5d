// The online services' procedures of the page editor: the update check, the site, the
// affiliation dialog; against a stand-in of the maker's server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>

#include "album/DatiAlbum.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/Forms.h"
#include "online/FormAperturaAffilia.h"
#include "online/ModuleCollegaSito.h"
#include "online/StatoOnline.h"
#include "platform/shell/Apertura.h"
#include "tests/editor/ProvaFinestra.h"
#include "tests/support/ServerOnlineProva.h"
#include "tests/support/ServerProva.h"

namespace q4::prova {
namespace {

// The tests run the page editor's own window against a local server while everything that would
// leave the program is caught. Message windows are recorded in modali and answered from
// risposteMsg, other dialogs go to altraModale, and addresses sent to the browser end up in the
// recording opener. SetUp must have written the server's address and certificate path before a
// test uses an online command. Most checks are on the messages shown, the addresses opened, and
// whether the window takes input again afterwards.
const QString kNessunAggiornamento =
    QStringLiteral("Al momento non ci sono aggiornamenti disponibili!");
const QString kTrovati = QStringLiteral("Trovato aggiornamenti! Vuoi scaricarli adesso?");
const QString kConnessione = QStringLiteral("ATTENZIONE: errore di connessione!");

class Online : public ProvaFinestra {
 protected:
  // One certificate serves the whole suite, and each test builds its own server from it.
  static void SetUpTestSuite() { certificato = new CertificatoProva(); }
  static void TearDownTestSuite() { delete certificato; }
  void SetUp() override {
    ProvaFinestra::SetUp();
    ASSERT_TRUE(certificato->valido()) << certificato->errore.toStdString();
    server = std::make_unique<ServerProduttore>(*certificato);
    ASSERT_TRUE(server->Avvia());
    ASSERT_TRUE(ScriviImpostazioniServer(server->indirizzo(), certificato->percorsoPem()));
    auto registro = std::make_unique<shell::RegistroAperture>();
    // The plain pointer is taken before the move, because ownership passes to the shell with the
    // next call. It may be used only until TearDown replaces the opener.
    browser = registro.get();
    shell::ImpostaApritore(std::move(registro));
  }
  void TearDown() override {
    shell::ImpostaApritore(nullptr);
    server.reset();
    ProvaFinestra::TearDown();
  }
  // Gives the first lines of the message windows in the order shown, skipping other dialogs. It
  // does not empty modali, so a test that checks two rounds must clear the list between them.
  QStringList Righe1() const {
    QStringList r;
    for (const Modale& m : modali)
      if (m.finestra == u"FormMsg") r.append(m.riga1);
    return r;
  }
  void VerificaFinestraRipristinata(FormAlbum_libero& f) {
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.Pointer(), ui::MousePointer::Default);
    EXPECT_FALSE(ProgrammaTerminato());
  }

  static CertificatoProva* certificato;
  std::unique_ptr<ServerProduttore> server;
  shell::RegistroAperture* browser = nullptr;
};
CertificatoProva* Online::certificato = nullptr;

TEST_F(Online, LAvvioImpostaLEdizione) {
  Carica();
  EXPECT_EQ(online().Edizione, QStringLiteral("Clienti"));
  EXPECT_TRUE(server->server.ricevute.empty()) << "the start-up asks the server nothing";
}

// Every answer of the server, with and without the messages that need no decision; the
// question about an update is always asked, and Annulla leaves everything as it was.
TEST_F(Online, IlControlloDegliAggiornamenti) {
  struct Caso {
    const char* versione;  // nullptr: no server
    bool aggiornamento;
  };
  // A number above 1 counts as an update, so "1.5" and "2" do while "0" and "1" do not. Text that
  // is no number and the very large "10000000" are both expected to read as no update, not as a
  // connection error.
  const Caso casi[] = {{"0", false},   {"1", false},        {"1.5", true},   {"2", true},
                       {"abc", false}, {"10000000", false}, {nullptr, false}};
  FormAlbum_libero& f = Avvia();
  // A caption is put in place so that the first pass shows the check clearing it; the later passes
  // show it staying empty.
  f.Label3->SetCaption(QStringLiteral("foto"));
  for (const Caso& c : casi) {
    for (bool mostra : {true, false}) {
      SCOPED_TRACE(std::string(c.versione ? c.versione : "nessun server") +
                   (mostra ? ", con i messaggi" : ", senza"));
      modali.clear();
      risposteMsg = {false};  // Annulla to the question
      if (c.versione) {
        ASSERT_TRUE(ScriviImpostazioniServer(server->indirizzo(), certificato->percorsoPem()));
        server->versione = QString::fromLatin1(c.versione);
      } else {
        // Nothing is expected to listen on port 1, so the connection fails without stopping the
        // test server.
        ASSERT_TRUE(ScriviImpostazioniServer(QStringLiteral("https://127.0.0.1:1/"),
                                             certificato->percorsoPem()));
      }
      f.ControlloAggSoftware(mostra);
      // With mostra false only the question may appear. For example "1" gives the no-update
      // message when mostra is true and nothing when it is false, while "2" gives kTrovati both
      // times.
      QStringList attesi;
      if (c.aggiornamento)
        attesi = {kTrovati};
      else if (mostra)
        attesi = {c.versione ? kNessunAggiornamento : kConnessione};
      EXPECT_EQ(Righe1(), attesi);
      if (c.aggiornamento) {
        EXPECT_EQ(modali[0].riga2, QStringLiteral("(Dopo lo scaricamento il programma verrà "
                                                  "chiuso e inizierà l'aggiornamento.)"));
      }
      EXPECT_TRUE(browser->aperti.isEmpty());
      EXPECT_EQ(f.Label3->Caption(), QString());
      VerificaFinestraRipristinata(f);
    }
  }
}

// While the server is asked, the page editor takes no input and shows the hourglass; an answer
// that is no recordset says so in the connection message.
TEST_F(Online, DuranteIlControlloLaFinestraNonPrendeInput) {
  FormAlbum_libero& f = Avvia();
  std::vector<std::pair<bool, ui::MousePointer>> durante;
  // The handler runs while ControlloAggSoftware is still waiting for its answer, which is the only
  // moment the disabled window and the hourglass can be sampled. One sample also proves that one
  // request was made.
  server->altraRisposta = [&](const RichiestaRicevuta&) {
    durante.emplace_back(f.isEnabled(), f.Pointer());
    return ServerProva::Http(200, "<html><body>manutenzione</body></html>", "text/html");
  };
  f.ControlloAggSoftware(true);
  ASSERT_EQ(durante.size(), 1u);
  EXPECT_FALSE(durante[0].first);
  EXPECT_EQ(durante[0].second, ui::MousePointer::Hourglass);
  ASSERT_EQ(Righe1(), QStringList{kConnessione});
  EXPECT_EQ(modali[0].riga2,
            QStringLiteral("Al momento la connessione al server non è disponibile.\r"
                           "Il server ha dato una risposta non valida."));
  VerificaFinestraRipristinata(f);
}

// An update accepted over unsaved work: the page editor's own exit asks first.
TEST_F(Online, UnAggiornamentoNonPerdeIlLavoro) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria();
  album().AlbumModificato = Vero;
  // The file gives the working folder some content, so that its survival after a refusal and its
  // removal after an accepted exit can both be seen.
  CreaFile(Lavoro() + QStringLiteral("/pagina 3.lyr"), "livelli");
  server->versione = QStringLiteral("2.7");

  risposteMsg = {true, false};  // yes to the update, no to leaving unsaved work
  f.ControlloAggSoftware(false);
  ASSERT_EQ(Righe1(), (QStringList{kTrovati, QStringLiteral("NON hai salvato l'album!")}));
  EXPECT_TRUE(browser->aperti.isEmpty());
  VerificaFinestraRipristinata(f);
  EXPECT_TRUE(QFileInfo::exists(Lavoro()));

  modali.clear();
  // The same two questions come again, but now both are accepted: the program ends, the working
  // folder goes, and the download page is opened.
  risposteMsg = {true, true};
  f.ControlloAggSoftware(false);
  ASSERT_EQ(Righe1(), (QStringList{kTrovati, QStringLiteral("NON hai salvato l'album!")}));
  EXPECT_TRUE(ProgrammaTerminato());
  EXPECT_FALSE(QFileInfo::exists(Lavoro()));
  EXPECT_EQ(browser->aperti, QStringList{server->indirizzo() +
                                         QStringLiteral("ita/_downloadaggiornamento.asp?id=21")});
}

TEST_F(Online, IlSitoEIlDialogoDallaFinestra) {
  FormAlbum_libero& f = Avvia();
  f.ApreSitoWeb();
  EXPECT_EQ(browser->aperti, QStringList{server->indirizzo()});
  bool mostrato = false;
  // The dialog is modal, so the handler must unload it or ApreAffiliazione would not return. The
  // cast records that it was the expected form.
  altraModale = [&](ui::Form& d) {
    mostrato = dynamic_cast<FormAperturaAffilia*>(&d) != nullptr;
    d.Unload();
  };
  f.ApreAffiliazione();
  EXPECT_TRUE(mostrato);
  EXPECT_FALSE(forms().FormAperturaAffilia.loaded());
}

}  // namespace
}  // namespace q4::prova
