// The recordset request against a stand-in HTTPS server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <functional>

#include "platform/net/Recordset.h"
#include "tests/support/ServerProva.h"

namespace q4::prova {
namespace {

using net::EsitoRecordset;
using net::ImpostazioniRichiesta;
using net::LeggiCampoRecordset;
using net::RispostaRecordset;

// Values that may travel in the query and must never show up in a reason.
constexpr const char* kQuery = "?xx=SEGRETO8&CodiceAffiliazione=123456789012";

// The two certificates are static and shared by the whole suite, while the server is new for each
// test and presents certificato. altroNome exists only for the case where a trusted certificate is
// presented under the wrong host name.
class Recordset : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certificato = new CertificatoProva();
    altroNome = new CertificatoProva(QStringLiteral("DNS:altro.invalid"));
  }
  static void TearDownTestSuite() {
    delete certificato;
    delete altroNome;
  }
  // A fatal failure here makes gtest skip the test body, so the tests use server without checking
  // it. The certificates are checked before the server is built on one of them.
  void SetUp() override {
    ASSERT_TRUE(certificato->valido()) << certificato->errore.toStdString();
    ASSERT_TRUE(altroNome->valido()) << altroNome->errore.toStdString();
    server = std::make_unique<ServerProva>(*certificato);
    ASSERT_TRUE(server->Avvia());
  }
  ImpostazioniRichiesta Fidato() const {
    ImpostazioniRichiesta i;
    i.CertificatiAggiuntivi = {certificato->certificato};
    return i;
  }
  // percorso carries no leading slash because the server's address already ends with one. The
  // query is appended to each address built here, so the reasons can be searched for its values.
  QUrl Indirizzo(const QString& percorso = QStringLiteral("_xml/prova.asp")) const {
    return QUrl(server->indirizzo() + percorso + QString::fromLatin1(kQuery));
  }

  static CertificatoProva* certificato;
  static CertificatoProva* altroNome;
  std::unique_ptr<ServerProva> server;
};
CertificatoProva* Recordset::certificato = nullptr;
CertificatoProva* Recordset::altroNome = nullptr;

// Wraps the attributes of a single row in a recordset and sends it with status 200.
QByteArray Xml(const QByteArray& riga) {
  return ServerProva::Http(200, ServerProva::Recordset({riga}));
}

// risposta runs once per request, not once per case, so a redirected case can answer each step
// differently. It gets the server so that it can build addresses with the port in use. Rows that
// leave out nonValida expect false.
struct Caso {
  const char* nome;
  std::function<QByteArray(ServerProva&, const RichiestaRicevuta&)> risposta;
  EsitoRecordset esito;
  QString valore;
  bool nonValida = false;  // the server answered, unusably
};

TEST_F(Recordset, OgniRispostaDelServer) {
  // The attribute value alone is 1 MiB, so the whole document is larger than that. The two cases
  // that use it differ in whether the length is announced, and both must end in TroppoGrande.
  const QByteArray mega = QByteArray(1024 * 1024, 'a');
  const QByteArray megaXml = ServerProva::Recordset({"versione='" + mega + "'"});
  const Caso casi[] = {
      {"una riga con il campo", [](auto&, auto&) { return Xml("versione='2'"); },
       EsitoRecordset::Letto, "2"},
      {"zero", [](auto&, auto&) { return Xml("versione='0'"); }, EsitoRecordset::Letto, "0"},
      {"un campo vuoto", [](auto&, auto&) { return Xml("versione=''"); }, EsitoRecordset::Letto,
       ""},
      {"nessuna riga",
       [](auto&, auto&) { return ServerProva::Http(200, ServerProva::Recordset({})); },
       EsitoRecordset::NessunaRiga, "", true},
      {"nessun attributo con quel nome", [](auto&, auto&) { return Xml("altro='5'"); },
       EsitoRecordset::NessunCampo, "", true},
      {"solo la prima riga conta",
       [](auto&, auto&) {
         // The field is present, but only in the second row: the answer must be NessunCampo and
         // not 3.
         return ServerProva::Http(200, ServerProva::Recordset({"altro='1'", "versione='3'"}));
       },
       EsitoRecordset::NessunCampo, "", true},
      {"una pagina HTML con stato 200",
       [](auto&, auto&) {
         // The status is a success, so only the content can tell that this is no recordset.
         return ServerProva::Http(200, "<html><body><p>Manutenzione</p></body></html>",
                                  "text/html");
       },
       EsitoRecordset::NonRecordset, "", true},
      {"un documento vuoto", [](auto&, auto&) { return ServerProva::Http(200, ""); },
       EsitoRecordset::NonRecordset, "", true},
      {"stato 500",
       [](auto&, auto&) {
         // The body is a readable recordset, which shows that a bad status wins over a usable
         // body.
         return ServerProva::Http(500, ServerProva::Recordset({"versione='2'"}));
       },
       EsitoRecordset::StatoHttp, "", true},
      {"redirezione a http",
       [](ServerProva& s, auto&) {
         // The target is the same server's port under plain http. The redirection is not followed,
         // so the 302 itself becomes the outcome, StatoHttp.
         return ServerProva::Http(
             302, "", "text/plain",
             "Location: http://127.0.0.1:" + QByteArray::number(s.porta()) + "/altro\r\n");
       },
       EsitoRecordset::StatoHttp, "", true},
      {"tre redirezioni https seguite",
       [](ServerProva& s, const RichiestaRicevuta& r) {
         // Each path leads to the next: _xml/prova.asp, passo1, passo2, passo3. That makes three
         // redirections and four requests, the last of which gets the row with 7.
         const QString prossimo = r.percorso == u"/_xml/prova.asp" ? QStringLiteral("passo1")
                                  : r.percorso == u"/passo1"       ? QStringLiteral("passo2")
                                  : r.percorso == u"/passo2"       ? QStringLiteral("passo3")
                                                                   : QString();
         if (!prossimo.isEmpty())
           return ServerProva::Http(302, "", "text/plain",
                                    "Location: " + (s.indirizzo() + prossimo).toLatin1() + "\r\n");
         // Only passo3, or a path outside the chain, gets here. The 404 would turn a wrongly
         // resolved Location into a failed case.
         return r.percorso == u"/passo3" ? Xml("versione='7'") : ServerProva::Http(404, "");
       },
       EsitoRecordset::Letto, "7"},
      {"la quarta redirezione no",
       [](ServerProva& s, auto&) {
         // Every request is redirected again, so the chain has no end. After the three that may be
         // followed, the next 302 is reported as StatoHttp.
         return ServerProva::Http(302, "", "text/plain",
                                  "Location: " + s.indirizzo().toLatin1() + "ancora\r\n");
       },
       EsitoRecordset::StatoHttp, "", true},
      {"1 MiB di XML con la lunghezza",
       [&](auto&, auto&) { return ServerProva::Http(200, megaXml); }, EsitoRecordset::TroppoGrande,
       "", true},
      {"1 MiB di XML senza lunghezza",
       [&](auto&, auto&) { return ServerProva::Http(200, megaXml, "text/xml", {}, true); },
       EsitoRecordset::TroppoGrande, "", true},
      {"una dichiarazione di tipo con un'entità",
       [](auto&, auto&) {
         // An XML parser that expanded the declared entity would read 9. The expected outcome
         // refuses the document and leaves the value empty.
         return ServerProva::Http(200,
                                  "<?xml version='1.0'?>\n<!DOCTYPE xml [<!ENTITY v \"9\">]>\n" +
                                      ServerProva::Recordset({"versione='&v;'"}));
       },
       EsitoRecordset::NonRecordset, "", true},
      {"XML malformato dopo la riga",
       [](auto&, auto&) {
         // The row comes before the broken closing tag and is readable by itself. Expecting
         // NonRecordset with no value means that the document has to be well formed to its end
         // before a field counts as read.
         QByteArray x = ServerProva::Recordset({"versione='2'"});
         x.replace("</rs:data>", "</rs:dati>");
         return ServerProva::Http(200, x);
       },
       EsitoRecordset::NonRecordset, "", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The server serves all the cases, so its list is emptied to let the last check of the loop
    // see this case's requests only.
    server->ricevute.clear();
    // The responder refers to c and is replaced on each pass. This holds because
    // LeggiCampoRecordset returns its result before the pass ends.
    server->risponditore = [&](const RichiestaRicevuta& r) { return c.risposta(*server, r); };
    const RispostaRecordset r =
        LeggiCampoRecordset(Indirizzo(), QStringLiteral("versione"), Fidato());
    EXPECT_EQ(r.esito, c.esito) << r.motivo.toStdString();
    EXPECT_EQ(r.valore, c.valore);
    // In this table every outcome but Letto counts as an unusable answer, since the server did
    // reply.
    EXPECT_EQ(r.rispostaNonValida(), c.nonValida);
    // A failure must give a reason, but one that shows neither the query's values nor the address,
    // so that it can be displayed or logged without them.
    if (!r.letto()) {
      EXPECT_FALSE(r.motivo.isEmpty());
      EXPECT_FALSE(r.motivo.contains(QStringLiteral("SEGRETO8"))) << r.motivo.toStdString();
      EXPECT_FALSE(r.motivo.contains(QStringLiteral("123456789012"))) << r.motivo.toStdString();
      EXPECT_FALSE(r.motivo.contains(QStringLiteral("https://"))) << r.motivo.toStdString();
    }
    // At least one request arrived, so the outcome comes from an answer and not from a connection
    // that failed earlier.
    EXPECT_FALSE(server->ricevute.empty());
  }
}

// The field is asked for as RagioneSociale and stored as ragionesociale, so this also covers the
// comparison of names without regard to case. The entities XML itself defines are decoded, unlike
// those a document declares.
TEST_F(Recordset, UnCampoConEntitaPredefiniteSiLeggeInChiaro) {
  server->risponditore = [](const RichiestaRicevuta&) {
    return Xml("ragionesociale='Foto &amp; Video &apos;Rossi&apos;'");
  };
  const RispostaRecordset r =
      LeggiCampoRecordset(Indirizzo(), QStringLiteral("RagioneSociale"), Fidato());
  EXPECT_EQ(r.esito, EsitoRecordset::Letto) << r.motivo.toStdString();
  EXPECT_EQ(r.valore, QStringLiteral("Foto & Video 'Rossi'"));
}

// Where the request never reaches a server that answers, or is not let go to one.
TEST_F(Recordset, SenzaRispostaUtile) {
  // Listening on port 0 makes the system pick a free port. The number has to be read before
  // close(), and afterwards nothing listens there.
  QTcpServer chiuso;
  ASSERT_TRUE(chiuso.listen(QHostAddress::LocalHost, 0));
  const quint16 portaChiusa = chiuso.serverPort();
  chiuso.close();

  // This server presents the certificate made for altro.invalid but is reached at 127.0.0.1.
  ServerProva sbagliato(*altroNome);
  ASSERT_TRUE(sbagliato.Avvia());
  // Both servers would give a readable row, so a failure below can't be blamed on the content.
  sbagliato.risponditore = [](const RichiestaRicevuta&) { return Xml("versione='2'"); };
  server->risponditore = [](const RichiestaRicevuta&) { return Xml("versione='2'"); };

  ImpostazioniRichiesta breve = Fidato();
  breve.TempoMassimoMs = 200;
  ImpostazioniRichiesta nessunaFiducia;
  // Trusting both certificates leaves the host name as the only ground for refusing sbagliato.
  ImpostazioniRichiesta fidatiEntrambi = Fidato();
  fidatiEntrambi.CertificatiAggiuntivi.append(altroNome->certificato);

  // prepara may be empty. raggiuntoIlServer speaks of the fixture's server only; sbagliato must
  // receive nothing in every case.
  struct Senza {
    const char* nome;
    std::function<void()> prepara;
    QUrl indirizzo;
    ImpostazioniRichiesta impostazioni;
    EsitoRecordset esito;
    bool raggiuntoIlServer;
  };
  // The first case replaces the responder with one that returns no bytes, and it stays in place
  // for the rest. The later cases don't depend on it, because none of them may reach that server.
  const Senza casi[] = {
      {"nessuna risposta entro il tempo",
       [&] { server->risponditore = [](const RichiestaRicevuta&) { return QByteArray(); }; },
       Indirizzo(), breve, EsitoRecordset::Scaduto, true},
      {"una porta chiusa",
       {},
       QUrl(QStringLiteral("https://127.0.0.1:%1/_xml/prova.asp").arg(portaChiusa) +
            QString::fromLatin1(kQuery)),
       Fidato(),
       EsitoRecordset::NonRaggiungibile,
       false},
      {"un certificato non fidato",
       {},
       Indirizzo(),
       nessunaFiducia,
       EsitoRecordset::Certificato,
       false},
      {"un certificato fidato per un altro nome",
       {},
       QUrl(sbagliato.indirizzo() + QStringLiteral("_xml/prova.asp") + QString::fromLatin1(kQuery)),
       fidatiEntrambi,
       EsitoRecordset::Certificato,
       false},
      {"un indirizzo http://",
       {},
       QUrl(QStringLiteral("http://127.0.0.1:%1/_xml/prova.asp").arg(server->porta()) +
            QString::fromLatin1(kQuery)),
       Fidato(),
       EsitoRecordset::NonRaggiungibile,
       false},
      {"nessun indirizzo", {}, QUrl(), Fidato(), EsitoRecordset::NessunIndirizzo, false},
  };
  for (const Senza& c : casi) {
    SCOPED_TRACE(c.nome);
    // Calling an empty std::function throws, hence the test before the call.
    if (c.prepara) c.prepara();
    server->ricevute.clear();
    sbagliato.ricevute.clear();
    const RispostaRecordset r =
        LeggiCampoRecordset(c.indirizzo, QStringLiteral("versione"), c.impostazioni);
    EXPECT_EQ(r.esito, c.esito) << r.motivo.toStdString();
    EXPECT_TRUE(r.valore.isEmpty());
    // No answer came, so these failures must stay distinct from those where the server replied
    // with something unusable.
    EXPECT_FALSE(r.rispostaNonValida());
    EXPECT_FALSE(r.motivo.isEmpty());
    EXPECT_FALSE(r.motivo.contains(QStringLiteral("SEGRETO8"))) << r.motivo.toStdString();
    EXPECT_FALSE(r.motivo.contains(QStringLiteral("123456789012"))) << r.motivo.toStdString();
    // A request that fails before the answer never hands its query to anyone.
    EXPECT_EQ(!server->ricevute.empty(), c.raggiuntoIlServer);
    // With the wrong name the connection is refused during the TLS handshake, before the HTTP
    // request and its query are sent.
    EXPECT_TRUE(sbagliato.ricevute.empty());
  }
}

// The reader alone, on documents no server is needed for.
TEST(LetturaRecordset, DocumentiCheNonSonoRecordset) {
  // In order: nothing at all, text that isn't XML, a rowset under the wrong root element, rows in
  // a foreign namespace, and an entity that is never declared.
  const QByteArray casi[] = {
      "",
      "versione=2",
      "<html><rs:data xmlns:rs='urn:schemas-microsoft-com:rowset'/></html>",
      // The rows' namespace is not the recordset's.
      "<xml xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#Altro'><rs:data>"
      "<z:row versione='2'/></rs:data></xml>",
      "<xml xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'><rs:data>"
      "<z:row versione='&ignota;'/></rs:data></xml>",
  };
  for (const QByteArray& x : casi) {
    SCOPED_TRACE(x.toStdString());
    const RispostaRecordset r = net::LeggiCampoDaXml(x, QStringLiteral("versione"));
    EXPECT_FALSE(r.letto());
    EXPECT_TRUE(r.valore.isEmpty());
  }
  // The counterpart of the refusals: a good document gives its value through the same function,
  // even with the attribute spelled Versione.
  EXPECT_EQ(
      net::LeggiCampoDaXml(ServerProva::Recordset({"Versione='4'"}), QStringLiteral("versione"))
          .valore,
      QStringLiteral("4"));
}

}  // namespace
}  // namespace q4::prova
