#pragma once
// One request to a web server that answers with a recordset in the XML persistence format of
// ADO, of which one named field of the first row is read as text:
//
//   <xml xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema' ...>
//     <s:Schema id='RowsetSchema'> ... </s:Schema>
//     <rs:data><z:row versione='2'/></rs:data>
//   </xml>
//
// A field whose value is null is an attribute the row does not carry.
//
// The request runs over HTTPS only, with the server's certificate and host name checked; it is
// synchronous (a local event loop that takes no user input), ends after a timeout and reads at
// most a capped number of bytes. What the server answers is untrusted: a document type
// declaration is refused, so no entity is ever expanded. The reasons are Italian, for the
// callers' messages; they name the host at most, never the address with its query.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

namespace q4::net {

struct ImpostazioniRichiesta {
  int TempoMassimoMs = 10000;            // the whole request, connection to last byte
  qint64 DimensioneMassima = 64 * 1024;  // bytes of the answer's body
  int RedirezioniMassime = 3;            // each to an "https://" address
  // Certificates trusted beside the system's (a private authority, a test's own server).
  QList<QSslCertificate> CertificatiAggiuntivi;
};

// The certificates of a PEM file; empty when it cannot be read or holds none.
QList<QSslCertificate> LeggiCertificati(const QString& percorsoPem);

enum class EsitoRecordset {
  Letto,             // the field's text (possibly empty)
  NessunIndirizzo,   // no address was given
  NonRaggiungibile,  // no connection, or the address is not "https://"
  Scaduto,           // no complete answer within the time
  Certificato,       // the server's certificate is not trusted or names another host
  StatoHttp,         // an HTTP status other than 200, or a redirect not followed
  TroppoGrande,      // the answer passed the cap
  NonRecordset,      // not a recordset: HTML, malformed, empty, a document type declaration
  NessunaRiga,       // a recordset without rows
  NessunCampo,       // the first row does not carry the field (also a null)
};

struct RispostaRecordset {
  EsitoRecordset esito = EsitoRecordset::NessunIndirizzo;
  QString valore;  // the field's text when Letto, else empty
  QString motivo;  // empty when Letto

  bool letto() const { return esito == EsitoRecordset::Letto; }
  // The server was reached and gave an answer that could not be used.
  bool rispostaNonValida() const;
};

// Reads `campo` of the first row of the recordset at `indirizzo`.
RispostaRecordset LeggiCampoRecordset(const QUrl& indirizzo, const QString& campo,
                                      const ImpostazioniRichiesta& impostazioni = {});

// The reading of an answer's body on its own, as the request does it.
RispostaRecordset LeggiCampoDaXml(const QByteArray& xml, const QString& campo);

}  // namespace q4::net
