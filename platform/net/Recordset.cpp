/*
 * Fetches a document with one HTTPS GET and picks one attribute out of its first recordset row.
 * LeggiCampoRecordset checks the address, sets up the request and runs a local event loop, in
 * which the reply's slots fill corpo and set flags. After the loop those flags, the reply's error
 * and the HTTP status are turned into one outcome in a fixed order, and only a body that came with
 * status 200 and no error reaches LeggiXml. LeggiCampoDaXml enters that same parser directly, and
 * each failure on either path is built by Fallita.
 */
#include "platform/net/Recordset.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

#include "platform/fs/FileAtomico.h"

namespace q4::net {

namespace {

// Elements are matched by namespace URI and local name, so a document may bind prefixes other than
// rs and z.
const QString kNsRowset = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kNsRiga = QStringLiteral("#RowsetSchema");

QString DelServer(const QString& host) {
  return host.isEmpty() ? QStringLiteral("del server") : QStringLiteral("del server ") + host;
}
QString IlServer(const QString& host) {
  return host.isEmpty() ? QStringLiteral("il server") : QStringLiteral("il server ") + host;
}

RispostaRecordset Fallita(EsitoRecordset esito, const QString& motivo) {
  RispostaRecordset r;
  r.esito = esito;
  r.motivo = motivo;
  return r;
}

// Walks the tokens with a depth count: xml is 1, rs:data 2 and its rows 3, so a row element nested
// any deeper is passed over.
RispostaRecordset LeggiXml(const QByteArray& xml, const QString& campo, const QString& host) {
  const auto nonRecordset = [&] {
    return Fallita(EsitoRecordset::NonRecordset,
                   QStringLiteral("la risposta %1 non è un recordset").arg(DelServer(host)));
  };
  QXmlStreamReader r(xml);
  int profondita = 0;
  int profonditaDati = -1;  // depth of rs:data while inside it
  bool datiTrovati = false;
  bool rigaTrovata = false;
  // Stays unset when the attribute is missing, so versione='' still counts as Letto, with an empty
  // text.
  std::optional<QString> valore;
  while (!r.atEnd()) {
    const QXmlStreamReader::TokenType t = r.readNext();
    if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference) {
      // A declared entity could expand into anything: such a document is not read at all.
      return nonRecordset();
    }
    if (t == QXmlStreamReader::StartElement) {
      ++profondita;
      if (profondita == 1 && r.name() != u"xml") return nonRecordset();
      if (!datiTrovati && profondita == 2 && r.namespaceUri() == kNsRowset && r.name() == u"data") {
        // Not cleared when the element ends, so a second rs:data is not entered.
        datiTrovati = true;
        profonditaDati = profondita;
      } else if (profonditaDati > 0 && profondita == profonditaDati + 1 && !rigaTrovata &&
                 r.namespaceUri() == kNsRiga && r.name() == u"row") {
        rigaTrovata = true;
        // Field names are matched as the recordset's own lookup does: without regard to case.
        for (const QXmlStreamAttribute& a : r.attributes()) {
          if (a.namespaceUri().isEmpty() && a.name().compare(campo, Qt::CaseInsensitive) == 0) {
            valore = a.value().toString();
            break;
          }
        }
      }
    } else if (t == QXmlStreamReader::EndElement) {
      // Compared before the decrement, since an end tag has the same depth as its start tag: at
      // the end of rs:data both are 2.
      if (profondita == profonditaDati) profonditaDati = -1;
      --profondita;
    }
  }
  // The whole document must be sound, also what follows the row.
  if (r.hasError() || !datiTrovati) return nonRecordset();
  if (!rigaTrovata)
    return Fallita(EsitoRecordset::NessunaRiga,
                   QStringLiteral("la risposta %1 non contiene dati").arg(DelServer(host)));
  // Host and field name go in with a single arg call, so a "%1" inside the field name is not taken
  // for a placeholder.
  if (!valore)
    return Fallita(
        EsitoRecordset::NessunCampo,
        QStringLiteral("la risposta %1 non contiene il campo \"%2\"").arg(DelServer(host), campo));
  RispostaRecordset ok;
  ok.esito = EsitoRecordset::Letto;
  ok.valore = *valore;
  return ok;
}

bool ErroreDiCertificato(QNetworkReply::NetworkError e) {
  return e == QNetworkReply::SslHandshakeFailedError;
}

}  // namespace

bool RispostaRecordset::rispostaNonValida() const {
  // A value added to the enum gives false here unless it is listed; a timeout, a certificate
  // failure and an unreachable server count as no answer.
  switch (esito) {
    case EsitoRecordset::StatoHttp:
    case EsitoRecordset::TroppoGrande:
    case EsitoRecordset::NonRecordset:
    case EsitoRecordset::NessunaRiga:
    case EsitoRecordset::NessunCampo:
      return true;
    default:
      return false;
  }
}

QList<QSslCertificate> LeggiCertificati(const QString& percorsoPem) {
  if (percorsoPem.isEmpty()) return {};
  // A certificate file is small; anything larger is no certificate file of ours.
  const auto letto = fs::LeggiFileImpostazioni(percorsoPem, 1024 * 1024);
  if (letto.fallito()) return {};
  return QSslCertificate::fromData(letto.valore, QSsl::Pem);
}

RispostaRecordset LeggiCampoDaXml(const QByteArray& xml, const QString& campo) {
  return LeggiXml(xml, campo, {});
}

RispostaRecordset LeggiCampoRecordset(const QUrl& indirizzo, const QString& campo,
                                      const ImpostazioniRichiesta& impostazioni) {
  if (indirizzo.isEmpty())
    return Fallita(EsitoRecordset::NessunIndirizzo,
                   QStringLiteral("l'indirizzo del server non è impostato"));
  const QString host = indirizzo.host();
  if (!indirizzo.isValid() || host.isEmpty() ||
      indirizzo.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0) {
    // Nothing travels over a connection that is not encrypted: not even an attempt.
    return Fallita(EsitoRecordset::NonRaggiungibile,
                   QStringLiteral("%1 non è raggiungibile: l'indirizzo non usa una connessione "
                                  "sicura (https)")
                       .arg(IlServer(host)));
  }

  QNetworkAccessManager rete;
  QNetworkRequest richiesta(indirizzo);
  // A redirect from https to http is refused and ends in InsecureRedirectError, which is told
  // apart below.
  richiesta.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
  richiesta.setMaximumRedirectsAllowed(impostazioni.RedirezioniMassime);
  richiesta.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
  richiesta.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // No compressed answer: the cap then counts what is read, not what it would unpack to.
  richiesta.setRawHeader("Accept-Encoding", "identity");
  richiesta.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("QUARNELO4"));
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
  if (!impostazioni.CertificatiAggiuntivi.isEmpty())
    ssl.addCaCertificates(impostazioni.CertificatiAggiuntivi);
  richiesta.setSslConfiguration(ssl);

  const qint64 massimo = impostazioni.DimensioneMassima;
  QNetworkReply* risposta = rete.get(richiesta);
  // One byte above the cap is enough to tell an answer that is too long from one that just fits.
  risposta->setReadBufferSize(massimo + 1);
  QByteArray corpo;
  bool troppoGrande = false;
  bool scaduto = false;
  bool certificato = false;
  QEventLoop ciclo;
  QTimer orologio;
  orologio.setSingleShot(true);
  QObject::connect(&orologio, &QTimer::timeout, risposta, [&] {
    scaduto = true;
    risposta->abort();
  });
  // Only noted: without a call to ignoreSslErrors the handshake still fails, and finished follows.
  QObject::connect(risposta, &QNetworkReply::sslErrors, risposta,
                   [&](const QList<QSslError>&) { certificato = true; });
  // Ends the transfer early when the length is declared, for example 65537 against the default cap
  // of 65536; an answer that declares none is caught in readyRead.
  QObject::connect(risposta, &QNetworkReply::metaDataChanged, risposta, [&] {
    const QVariant lunghezza = risposta->header(QNetworkRequest::ContentLengthHeader);
    if (lunghezza.isValid() && lunghezza.toLongLong() > massimo) {
      troppoGrande = true;
      risposta->abort();
    }
  });
  QObject::connect(risposta, &QNetworkReply::readyRead, risposta, [&] {
    // With a cap of 65536 and 65000 bytes held, at most 537 more are taken, so corpo does not grow
    // past 65537.
    corpo += risposta->read(massimo + 1 - corpo.size());
    if (corpo.size() > massimo) {
      troppoGrande = true;
      risposta->abort();
    }
  });
  // A quit sent before exec would be lost and the loop would not end, hence the isFinished test
  // before it starts.
  QObject::connect(risposta, &QNetworkReply::finished, &ciclo, &QEventLoop::quit);
  // A limit of zero or less becomes 1 ms, so the request still has an end.
  orologio.start(std::max(1, impostazioni.TempoMassimoMs));
  // The caller waits for the answer; the user's input waits with it.
  if (!risposta->isFinished()) ciclo.exec(QEventLoop::ExcludeUserInputEvents);
  orologio.stop();

  const QNetworkReply::NetworkError errore = risposta->error();
  const QVariant stato = risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Bytes may remain in the reply after its last readyRead; after an abort there is nothing worth
  // taking.
  if (!troppoGrande && !scaduto && errore == QNetworkReply::NoError) {
    corpo += risposta->read(massimo + 1 - corpo.size());
    if (corpo.size() > massimo) troppoGrande = true;
  }
  risposta->deleteLater();

  // The two flags come first because abort leaves an error of its own, which would otherwise be
  // reported as an unreachable server.
  if (troppoGrande)
    return Fallita(EsitoRecordset::TroppoGrande,
                   QStringLiteral("la risposta %1 è troppo grande").arg(DelServer(host)));
  if (scaduto)
    return Fallita(EsitoRecordset::Scaduto,
                   QStringLiteral("%1 non ha risposto in tempo").arg(IlServer(host)));
  if (certificato || ErroreDiCertificato(errore))
    return Fallita(EsitoRecordset::Certificato,
                   QStringLiteral("il certificato %1 non è valido").arg(DelServer(host)));
  if (errore == QNetworkReply::InsecureRedirectError ||
      errore == QNetworkReply::TooManyRedirectsError)
    return Fallita(EsitoRecordset::StatoHttp,
                   QStringLiteral("%1 ha rimandato a un altro indirizzo, che non è stato seguito")
                       .arg(IlServer(host)));
  // Tested before the general error, because Qt reports a 404 as both a status and an error, and
  // the status says more.
  if (stato.isValid() && stato.toInt() != 200)
    return Fallita(EsitoRecordset::StatoHttp, QStringLiteral("%1 ha risposto con lo stato HTTP %2")
                                                  .arg(IlServer(host))
                                                  .arg(stato.toInt()));
  if (errore != QNetworkReply::NoError || !stato.isValid())
    return Fallita(EsitoRecordset::NonRaggiungibile,
                   QStringLiteral("%1 non è raggiungibile").arg(IlServer(host)));
  return LeggiXml(corpo, campo, host);
}

}  // namespace q4::net
