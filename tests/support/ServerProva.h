#pragma once
// A stand-in HTTPS server on 127.0.0.1 for the tests of the online requests: nothing reaches
// the real internet. It runs in the test's own thread; it answers while the request's local
// event loop runs.
//
// Its certificate is made by the test with the `openssl` command; the client trusts it as an
// extra certificate, never by switching a check off.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace q4::prova {

// A self-signed certificate and its key, made in a temporary folder. `nomi` are the names it is
// issued for ("IP:127.0.0.1", "DNS:localhost").
class CertificatoProva {
 public:
  explicit CertificatoProva(const QString& nomi = QStringLiteral("IP:127.0.0.1,DNS:localhost"));
  ~CertificatoProva();
  CertificatoProva(const CertificatoProva&) = delete;
  CertificatoProva& operator=(const CertificatoProva&) = delete;

  bool valido() const { return !certificato.isNull() && !chiave.isNull(); }
  QString percorsoPem() const { return cartella_ + QStringLiteral("/cert.pem"); }
  QString errore;  // what went wrong making it

  QSslCertificate certificato;
  QSslKey chiave;

 private:
  QString cartella_;
};

// One request as the server received it.
struct RichiestaRicevuta {
  QString percorso;     // "/_xml/affiliazione.asp"
  QString queryGrezza;  // what follows "?", as sent
  QUrlQuery query;
};

class ServerProva : public QObject {
 public:
  // The whole HTTP answer for a request (status line, headers, body); empty: the server keeps
  // the connection open and never answers.
  using Risponditore = std::function<QByteArray(const RichiestaRicevuta&)>;

  explicit ServerProva(const CertificatoProva& certificato);
  ~ServerProva() override;

  bool Avvia();  // listens on a free port of 127.0.0.1
  quint16 porta() const;
  // "https://127.0.0.1:<port>/"
  QString indirizzo() const;

  Risponditore risponditore;
  std::vector<RichiestaRicevuta> ricevute;

  // Answers with the status, the headers given and the body (Content-Length added unless
  // `senzaLunghezza`).
  static QByteArray Http(int stato, const QByteArray& corpo,
                         const QByteArray& tipo = "text/xml; charset=utf-8",
                         const QByteArray& altreIntestazioni = {}, bool senzaLunghezza = false);
  // A recordset of ADO's XML persistence format; `righe` holds the z:row elements' attributes
  // as written ("versione='2'"), one element each.
  static QByteArray Recordset(const QList<QByteArray>& righe);

 private:
  void NuovaConnessione();
  QSslServer server_;
};

// The maker's server as the program knows it: "_xml/controllaversioneinternet.asp" answers the
// "versione" field, "_xml/affiliazione.asp" the "ragionesociale" of a known code (a recordset
// without rows for an unknown one). A request whose "xx" is not the access value, or whose keys
// are not the expected ones in their order, gets status 403 or 400.
class ServerProduttore {
 public:
  explicit ServerProduttore(const CertificatoProva& certificato,
                            QString codiceAccesso = QStringLiteral("PROVA123"));

  bool Avvia() { return server.Avvia(); }
  QString indirizzo() const { return server.indirizzo(); }

  QString codiceAccesso;
  QString versione = QStringLiteral("1");  // what the version request answers
  std::map<QString, QString> fotografi;    // code -> business name
  // When set, answers every request in place of the server's own answer.
  ServerProva::Risponditore altraRisposta;

  ServerProva server;
};

}  // namespace q4::prova
