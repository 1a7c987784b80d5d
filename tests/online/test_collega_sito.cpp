// The online services' requests, settings, messages and pages, against the stand-in server.
#include <gtest/gtest.h>

#include <QDir>

#include "foundation/FormMsg.h"
#include "online/AggiornamentoSoftware.h"
#include "online/ImpostazioniServer.h"
#include "online/ModuleCollegaSito.h"
#include "online/StatoOnline.h"
#include "platform/settings/Impostazioni.h"
#include "project/StatoProgetto.h"
#include "tests/online/ProvaOnline.h"

namespace q4::prova {
namespace {

using CollegaSito = ProvaOnline;

// Settings made in memory for the tests that just build addresses; no file is read and no request
// is sent, and the other fields keep their defaults.
ImpostazioniServer Server(const QString& indirizzo) {
  ImpostazioniServer imp;
  imp.IndirizzoServer = indirizzo;
  imp.CodiceAccessoServer = QStringLiteral("PROVA123");
  return imp;
}

// The three parts are joined without separators or padding, so 4, 10, 2 gives 4102. With no
// argument the program's own version is used, 438 here, which is also what the version request
// sends.
TEST(Query, CifreDellaVersione) {
  EXPECT_EQ(CifreVersione(), QStringLiteral("438"));
  EXPECT_EQ(CifreVersione(Versione{4, 3, 8}), QStringLiteral("438"));
  EXPECT_EQ(CifreVersione(Versione{4, 10, 2}), QStringLiteral("4102"));
  EXPECT_EQ(CifreVersione(Versione{5, 0, 0}), QStringLiteral("500"));
}

TEST(Query, GliIndirizziDelleDueRichieste) {
  struct Caso {
    QUrl url;
    const char* atteso;
  };
  // An address with or without its final slash must give the same request, with one slash before
  // "_xml".
  const ImpostazioniServer conBarra = Server(QStringLiteral("https://server.example/"));
  const ImpostazioniServer senzaBarra = Server(QStringLiteral("https://server.example"));
  const Caso casi[] = {
      {IndirizzoRichiestaVersione(conBarra, QStringLiteral("Clienti"), QStringLiteral("438")),
       "https://server.example/_xml/controllaversioneinternet.asp?xx=PROVA123&cartella=Clienti"
       "&versione=438"},
      {IndirizzoRichiestaVersione(senzaBarra, QStringLiteral("Clienti"), QStringLiteral("4102")),
       "https://server.example/_xml/controllaversioneinternet.asp?xx=PROVA123&cartella=Clienti"
       "&versione=4102"},
      {IndirizzoRichiestaAffiliazione(conBarra, QStringLiteral("123456789012")),
       "https://server.example/_xml/affiliazione.asp?xx=PROVA123&CodiceAffiliazione=123456789012"},
      // A code given with a blank inside has it encoded; other characters too.
      {IndirizzoRichiestaAffiliazione(conBarra, QStringLiteral(" 12&3")),
       "https://server.example/_xml/affiliazione.asp?xx=PROVA123&CodiceAffiliazione=%2012%263"},
  };
  // Compared fully encoded, since toString would otherwise show some characters decoded. In "
  // 12&3" the blank becomes %20 and the "&" becomes %26; left bare, the "&" would end the value
  // and start a new key.
  for (const Caso& c : casi) EXPECT_EQ(c.url.toString(QUrl::FullyEncoded), QLatin1String(c.atteso));
  // Without a server address the result is an empty URL, not a relative one.
  EXPECT_TRUE(
      IndirizzoRichiestaVersione(Server({}), QStringLiteral("Clienti"), QStringLiteral("438"))
          .isEmpty());
  EXPECT_EQ(IndirizzoPagina(senzaBarra, QStringLiteral("ita/fotografi.asp")),
            QStringLiteral("https://server.example/ita/fotografi.asp"));
}

// One fixture takes the version request through a good answer, "0", an empty field and a closed
// port. The checks on online() show that each request replaces the state the one before it left.
TEST_F(CollegaSito, LaRichiestaDellaVersioneAlServer) {
  ImpostaEdizione();
  ImpostaServer();
  server->versione = QStringLiteral("2");
  EXPECT_EQ(LeggeVersioneServer(), QStringLiteral("2"));
  EXPECT_EQ(online().VersioneServer, QStringLiteral("2"));
  EXPECT_EQ(online().ServerRaggiungibile, Vero);
  ASSERT_EQ(server->server.ricevute.size(), 1u);
  EXPECT_EQ(server->server.ricevute[0].percorso,
            QStringLiteral("/_xml/controllaversioneinternet.asp"));
  // The keys in their order, "xx" first, the edition and the digits as they are.
  EXPECT_EQ(server->server.ricevute[0].queryGrezza,
            QStringLiteral("xx=PROVA123&cartella=Clienti&versione=438"));

  // "0" is an answer; an empty field is none, and a later failure forgets the earlier answer.
  server->versione = QStringLiteral("0");
  EXPECT_EQ(LeggeVersioneServer(), QStringLiteral("0"));
  EXPECT_EQ(online().ServerRaggiungibile, Vero);
  EXPECT_FALSE(online().RispostaNonValida);
  // The server does answer here, but without a version. That counts as not reachable, and
  // RispostaNonValida tells it apart from silence.
  server->versione = QString();
  EXPECT_EQ(LeggeVersioneServer(), QString());
  EXPECT_EQ(online().ServerRaggiungibile, Falso);
  EXPECT_TRUE(online().RispostaNonValida);
  // A good answer in between gives the next failure something to forget; otherwise an old "3" left
  // in place would go unnoticed.
  server->versione = QStringLiteral("3");
  EXPECT_EQ(LeggeVersioneServer(), QStringLiteral("3"));
  ImpostaServer(IndirizzoChiuso());
  EXPECT_EQ(LeggeVersioneServer(), QString());
  EXPECT_EQ(online().VersioneServer, QString());
  EXPECT_EQ(online().ServerRaggiungibile, Falso);
  // Back to false, because this time no answer came at all; the reason is kept as text instead.
  EXPECT_FALSE(online().RispostaNonValida);
  EXPECT_FALSE(online().MotivoUltimaRichiesta.isEmpty());
}

TEST_F(CollegaSito, UnaRichiestaSenzaRispostaFinisceColTempoDelleImpostazioni) {
  ImpostaEdizione();
  // 150 ms in place of the default 10000, so the test waits a moment and not ten seconds.
  ImpostaServer({}, 150);
  // The empty answer leaves the request without a reply, so the time limit has to end it.
  server->altraRisposta = [](const RichiestaRicevuta&) { return QByteArray(); };
  EXPECT_EQ(LeggeVersioneServer(), QString());
  EXPECT_EQ(online().ServerRaggiungibile, Falso);
  // The request did arrive, and it was not repeated after the time ran out.
  EXPECT_EQ(server->server.ricevute.size(), 1u);
}

TEST_F(CollegaSito, SoloHttps) {
  ImpostaEdizione();
  for (const QString& indirizzo :
       {QStringLiteral("http://127.0.0.1:%1/").arg(server->server.porta()),
        QStringLiteral("ftp://127.0.0.1/"), QStringLiteral("127.0.0.1")}) {
    SCOPED_TRACE(indirizzo.toStdString());
    ImpostaServer(indirizzo);
    EXPECT_EQ(LeggeVersioneServer(), QString());
    EXPECT_EQ(online().ServerRaggiungibile, Falso);
    EXPECT_FALSE(RichiestaAffiliazione(QStringLiteral("123456789012")).letto());
  }
  // The addresses are turned down before anything is sent: the server saw no request from either
  // function.
  EXPECT_TRUE(server->server.ricevute.empty());
}

TEST_F(CollegaSito, LAffiliazioneDiUnCodice) {
  ImpostaServer();
  server->fotografi[QStringLiteral("123456789012")] = QStringLiteral("Studio Bianchi");
  // The blank before the code and the line break after it are cut off, as the query checked below
  // shows.
  const net::RispostaRecordset noto = RichiestaAffiliazione(QStringLiteral(" 123456789012\r\n"));
  EXPECT_EQ(noto.valore, QStringLiteral("Studio Bianchi"));
  const net::RispostaRecordset ignoto = RichiestaAffiliazione(QStringLiteral("000000000000"));
  EXPECT_EQ(ignoto.valore, QString());
  // An unknown code is a valid answer without rows. The empty value alone could also be a failure,
  // so callers must look at the outcome.
  EXPECT_EQ(ignoto.esito, net::EsitoRecordset::NessunaRiga);
  ASSERT_EQ(server->server.ricevute.size(), 2u);
  EXPECT_EQ(server->server.ricevute[0].queryGrezza,
            QStringLiteral("xx=PROVA123&CodiceAffiliazione=123456789012"));
  // The affiliation request leaves the version request's state alone.
  EXPECT_EQ(online().ServerRaggiungibile, Falso);
}

// The installation's own file, as the generator writes it: no address, so nothing is asked.
TEST_F(CollegaSito, SenzaIndirizzoNonSiChiedeNulla) {
  // No ImpostaServer here, so this reads the settings as the temporary home provides them: no
  // address and the default time limit.
  const ImpostazioniServer imp = LeggeImpostazioniServer();
  EXPECT_EQ(imp.IndirizzoServer, QString());
  EXPECT_EQ(imp.TempoMassimoMs, 10000);
  ImpostaEdizione();
  EXPECT_EQ(LeggeVersioneServer(), QString());
  EXPECT_EQ(online().ServerRaggiungibile, Falso);
  // Without an address there is no page to build, so the call reports false and the browser gets
  // nothing.
  EXPECT_FALSE(ApriPaginaSito());
  ApreSitoWeb();
  EXPECT_TRUE(browser->aperti.isEmpty());
}

// The text mixes the cases the reader must handle: a section to ignore, names in another letter
// case, blanks around a value, and comments with ";" and "#". The address under [Altro] comes
// first, so a reader that ignored sections would be seen to take it.
TEST(ImpostazioniServerDaTesto, LeChiaviDelFile) {
  const ImpostazioniServer imp = LeggeImpostazioniServerDaTesto(
      QStringLiteral("; commento\r\n[Altro]\r\nIndirizzoServer=https://no/\r\n[server]\r\n"
                     " indirizzoserver = https://si.example/ \r\n# altro commento\r\n"
                     "CodiceAccessoServer=AB=CD,12\r\nTempoMassimoMillisecondi=2500\r\n"
                     "CertificatiAggiuntivi=certificati/ca.pem\r\n"),
      QStringLiteral("/opt/q4"));
  EXPECT_EQ(imp.IndirizzoServer, QStringLiteral("https://si.example/"));
  // The line is split at its first "=", so the value keeps its own "=" and its comma.
  EXPECT_EQ(imp.CodiceAccessoServer, QStringLiteral("AB=CD,12"));
  EXPECT_EQ(imp.TempoMassimoMs, 2500);
  // A relative certificate path is completed with the program folder given as second argument.
  EXPECT_EQ(imp.CertificatiAggiuntivi, QStringLiteral("/opt/q4/certificati/ca.pem"));
  // Text, zero, a negative number and an empty value all fall back to 10000 ms, so a mistyped
  // setting cannot leave a request with no time.
  for (const char* tempo : {"abc", "0", "-5", ""}) {
    SCOPED_TRACE(tempo);
    EXPECT_EQ(LeggeImpostazioniServerDaTesto(
                  QStringLiteral("[Server]\nTempoMassimoMillisecondi=") + QLatin1String(tempo), {})
                  .TempoMassimoMs,
              10000);
  }
}

TEST_F(CollegaSito, IlCodiceMemorizzato) {
  LeggeCodiceAffiliazione();
  EXPECT_EQ(progetto().CodiceFotografo, QString());
  ASSERT_TRUE(SalvaCodiceAffiliazione(QStringLiteral("123456789012")).riuscito());
  EXPECT_EQ(settings::GetSetting(QStringLiteral("Velmord4"), QStringLiteral("Setting"),
                                 QStringLiteral("CodReg"))
                .valore,
            QStringLiteral("123456789012"));
  EXPECT_EQ(progetto().CodiceFotografo, QString()) << "nothing reads the code by itself";
  LeggeCodiceAffiliazione();
  EXPECT_EQ(progetto().CodiceFotografo, QStringLiteral("123456789012"));
}

// Two error windows and two questions end up in `messaggi` in the order shown, and the checks
// below rely on those positions.
TEST_F(CollegaSito, IMessaggi) {
  MostraErroreConnessione();
  // Set by hand to get the longer text without a request; the extra sentence follows the first
  // after a "\r".
  online().RispostaNonValida = true;
  MostraErroreConnessione();
  // Queued after the two error windows, so that the questions take these answers: OK for the
  // first, Annulla for the second.
  risposte = {true, false};
  EXPECT_TRUE(ChiediConferma(QStringLiteral("prima"), QStringLiteral("seconda")));
  EXPECT_FALSE(ChiediConferma(QStringLiteral("prima"), QStringLiteral("seconda")));
  ASSERT_EQ(messaggi.size(), 4u);
  EXPECT_EQ(messaggi[0].riga1, QStringLiteral("ATTENZIONE: errore di connessione!"));
  EXPECT_EQ(messaggi[0].riga2,
            QStringLiteral("Al momento la connessione al server non è disponibile."));
  EXPECT_FALSE(messaggi[0].conAnnulla);
  EXPECT_EQ(messaggi[1].riga2,
            QStringLiteral("Al momento la connessione al server non è disponibile.\r"
                           "Il server ha dato una risposta non valida."));
  EXPECT_EQ(messaggi[2].riga1, QStringLiteral("prima"));
  EXPECT_EQ(messaggi[2].riga2, QStringLiteral("seconda"));
  EXPECT_TRUE(messaggi[2].conAnnulla);
}

// Pages opened in the browser may be http as well as https, unlike the requests. Other schemes and
// plain paths are dropped, so a setting cannot make the desktop open a local file or a script.
TEST_F(CollegaSito, LePagineDelSitoSoloComeIndirizziWeb) {
  struct Caso {
    const char* base;
    const char* aperto;  // nullptr: nothing opened
  };
  const Caso casi[] = {
      {"https://sito.example/", "https://sito.example/"},
      {"http://sito.example", "http://sito.example/"},
      {"/etc", nullptr},
      {"file:///etc/", nullptr},
      {"javascript:alert(1)", nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.base);
    // One recorder serves every case, so the entries of the previous one are cleared first.
    browser->aperti.clear();
    ImpostaServer(QString::fromLatin1(c.base));
    ApreSitoWeb();
    EXPECT_EQ(browser->aperti,
              c.aperto ? QStringList{QString::fromLatin1(c.aperto)} : QStringList{});
  }
}

TEST(NumeroVersione, SoloUnNumeroDecimale) {
  struct Caso {
    const char* risposta;
    std::optional<double> numero;
  };
  // The limit is inclusive: 1000000 passes, while 1000000.5 and 10000000 do not. Blanks around the
  // number and a missing leading zero (".5") are accepted; a sign, an exponent, a decimal comma or
  // trailing letters make the whole text invalid. No number is an empty optional, distinct from
  // the valid 0.
  const Caso casi[] = {
      {"0", 0},     {"1", 1},         {"1.5", 1.5},      {"2", 2},    {" 2 ", 2},  {"1000000", 1e6},
      {"abc", {}},  {"10000000", {}}, {"1000000.5", {}}, {"-2", {}},  {"2,5", {}}, {"1.2.3", {}},
      {"2abc", {}}, {"", {}},         {"1e3", {}},       {".5", 0.5},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.risposta);
    EXPECT_EQ(NumeroVersioneServer(QString::fromLatin1(c.risposta)), c.numero);
  }
  EXPECT_EQ(IdDownload(2), QStringLiteral("21"));
  // The fraction is cut, not rounded, and a "1" is appended: 2.9 becomes 2 and then "21", just as
  // 2 does.
  EXPECT_EQ(IdDownload(2.9), QStringLiteral("21"));
  EXPECT_EQ(IdDownload(438), QStringLiteral("4381"));
  EXPECT_EQ(PercorsoDownload(1.5), QStringLiteral("ita/_downloadaggiornamento.asp?id=11"));
}

}  // namespace
}  // namespace q4::prova
