/*
 * Makes a short-lived certificate by running openssl, serves HTTPS with it on the loopback address
 * and plays the maker's two pages. Each connection's bytes are gathered until the headers end; the
 * request is then parsed, kept in `ricevute` and passed to `risponditore`, whose answer is sent
 * before the connection closes. ServerProduttore installs its own function there and builds its
 * answers with Http and Recordset. The certificate must be valid before the server is built, and
 * the address is usable once Avvia has succeeded.
 */
#include "tests/support/ServerProva.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <cstdlib>

namespace q4::prova {

// A failed step leaves a text in `errore` and returns with certificate and key still null, so a
// test checks valido() before going on.
CertificatoProva::CertificatoProva(const QString& nomi) {
  QByteArray modello = QFile::encodeName(QDir::tempPath() + QStringLiteral("/q4cert-XXXXXX"));
  if (::mkdtemp(modello.data()) == nullptr) {
    errore = QStringLiteral("cartella temporanea");
    return;
  }
  cartella_ = QFile::decodeName(modello);
  QProcess openssl;
  openssl.setProcessChannelMode(QProcess::MergedChannels);
  // The key is written unencrypted (-nodes) because it is read back below without a passphrase.
  // The names go into subjectAltName, where the client looks for the host it called.
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                 QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=Server di prova QUARNELO4"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=") + nomi, QStringLiteral("-keyout"),
                 cartella_ + QStringLiteral("/key.pem"), QStringLiteral("-out"), percorsoPem()});
  if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
    errore = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAll());
    return;
  }
  QFile c(percorsoPem());
  QFile k(cartella_ + QStringLiteral("/key.pem"));
  if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly)) {
    errore = QStringLiteral("file del certificato");
    return;
  }
  // The key type must match the one asked of openssl above: read as another type, the key would be
  // null and valido() false.
  certificato = QSslCertificate(c.readAll(), QSsl::Pem);
  chiave = QSslKey(k.readAll(), QSsl::Ec, QSsl::Pem);
  if (!valido()) errore = QStringLiteral("certificato illeggibile");
}

CertificatoProva::~CertificatoProva() {
  // An empty path means the current folder to QDir, whose content would then be removed.
  if (!cartella_.isEmpty()) QDir(cartella_).removeRecursively();
}

ServerProva::ServerProva(const CertificatoProva& certificato) {
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.setLocalCertificate(certificato.certificato);
  conf.setPrivateKey(certificato.chiave);
  conf.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server asks no certificate of clients
  server_.setSslConfiguration(conf);
  // QSslServer queues a socket once its handshake is over, and this signal tells of the queueing;
  // newConnection may come earlier, with nothing to take yet.
  connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] { NuovaConnessione(); });
}

ServerProva::~ServerProva() { server_.close(); }

bool ServerProva::Avvia() { return server_.listen(QHostAddress::LocalHost, 0); }

quint16 ServerProva::porta() const { return server_.serverPort(); }

QString ServerProva::indirizzo() const {
  return QStringLiteral("https://127.0.0.1:%1/").arg(porta());
}

void ServerProva::NuovaConnessione() {
  while (QTcpSocket* s = server_.nextPendingConnection()) {
    auto letto = std::make_shared<QByteArray>();
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QTcpSocket::readyRead, s, [this, s, letto] {
      *letto += s->readAll();
      // Headers can arrive in pieces: until the blank line is there, the bytes wait in `letto` for
      // the next readyRead.
      const qsizetype fine = letto->indexOf("\r\n\r\n");
      if (fine < 0) return;
      const QByteArray primaRiga = letto->left(letto->indexOf("\r\n"));
      const QList<QByteArray> parti = primaRiga.split(' ');
      letto->clear();
      RichiestaRicevuta r;
      // "GET /a.asp?xx=1&b=2 HTTP/1.1" gives percorso "/a.asp" and queryGrezza "xx=1&b=2"; a first
      // line without spaces leaves both empty.
      const QByteArray bersaglio = parti.size() > 1 ? parti[1] : QByteArray();
      const qsizetype q = bersaglio.indexOf('?');
      r.percorso = QString::fromLatin1(q < 0 ? bersaglio : bersaglio.left(q));
      r.queryGrezza = q < 0 ? QString() : QString::fromLatin1(bersaglio.mid(q + 1));
      r.query = QUrlQuery(r.queryGrezza);
      // Kept before the answer is made, so a test also finds the requests left unanswered.
      ricevute.push_back(r);
      const QByteArray risposta = risponditore ? risponditore(r) : QByteArray();
      if (risposta.isEmpty()) return;  // no answer: the client's time runs out
      s->write(risposta);
      s->disconnectFromHost();
    });
  }
}

QByteArray ServerProva::Http(int stato, const QByteArray& corpo, const QByteArray& tipo,
                             const QByteArray& altreIntestazioni, bool senzaLunghezza) {
  QByteArray r = "HTTP/1.1 " + QByteArray::number(stato) + (stato == 200 ? " OK" : " Altro") +
                 "\r\nContent-Type: " + tipo + "\r\nConnection: close\r\n";
  // Without a length the client takes the body as ending when the connection closes.
  if (!senzaLunghezza) r += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n";
  // Each extra header must bring its own line end, because the next line adds only the blank one.
  r += altreIntestazioni;
  r += "\r\n";
  r += corpo;
  return r;
}

QByteArray ServerProva::Recordset(const QList<QByteArray>& righe) {
  QByteArray r =
      "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
      "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
      "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
      "\txmlns:z='#RowsetSchema'>\n"
      "<s:Schema id='RowsetSchema'>\n"
      "\t<s:ElementType name='row' content='eltOnly' rs:CommandTimeout='30'>\n"
      "\t\t<s:AttributeType name='campo' rs:number='1' rs:nullable='true'>\n"
      "\t\t\t<s:datatype dt:type='string' dt:maxLength='50'/>\n"
      "\t\t</s:AttributeType>\n"
      "\t\t<s:extends type='rs:rowbase'/>\n"
      "\t</s:ElementType>\n"
      "</s:Schema>\n"
      "<rs:data>\n";
  // Rows go in as given, so their values must already be escaped, as Attributo does; an empty list
  // leaves rs:data without rows.
  for (const QByteArray& riga : righe) r += "\t<z:row " + riga + "/>\n";
  r += "</rs:data>\n</xml>\n";
  return r;
}

namespace {
QByteArray Attributo(const QString& s) {
  QByteArray v = s.toUtf8();
  // The ampersand goes first: replaced later, it would escape again the one in the &apos; just
  // written. Double quotes can stay, since the attributes are written between single ones.
  v.replace('&', "&amp;").replace('\'', "&apos;").replace('<', "&lt;");
  return v;
}
}  // namespace

ServerProduttore::ServerProduttore(const CertificatoProva& certificato, QString codice)
    : codiceAccesso(std::move(codice)), server(certificato) {
  server.risponditore = [this](const RichiestaRicevuta& r) -> QByteArray {
    if (altraRisposta) return altraRisposta(r);
    const auto voci = r.query.queryItems(QUrl::FullyDecoded);
    QStringList chiavi;
    for (const auto& v : voci) chiavi.append(v.first);
    // Checked before the path: a wrong code gets 403 even on an unknown page.
    if (r.query.queryItemValue(QStringLiteral("xx")) != codiceAccesso)
      return ServerProva::Http(403, "accesso negato", "text/plain");
    if (r.percorso == u"/_xml/controllaversioneinternet.asp") {
      // List equality covers names, number and order: xx, versione, cartella gets 400.
      if (chiavi !=
          QStringList{QStringLiteral("xx"), QStringLiteral("cartella"), QStringLiteral("versione")})
        return ServerProva::Http(400, "chiavi", "text/plain");
      return ServerProva::Http(200,
                               ServerProva::Recordset({"versione='" + Attributo(versione) + "'"}));
    }
    if (r.percorso == u"/_xml/affiliazione.asp") {
      if (chiavi != QStringList{QStringLiteral("xx"), QStringLiteral("CodiceAffiliazione")})
        return ServerProva::Http(400, "chiavi", "text/plain");
      const auto f = fotografi.find(
          r.query.queryItemValue(QStringLiteral("CodiceAffiliazione"), QUrl::FullyDecoded));
      if (f == fotografi.end()) return ServerProva::Http(200, ServerProva::Recordset({}));
      return ServerProva::Http(
          200, ServerProva::Recordset({"ragionesociale='" + Attributo(f->second) + "'"}));
    }
    return ServerProva::Http(404, "pagina sconosciuta", "text/plain");
  };
}

}  // namespace q4::prova
