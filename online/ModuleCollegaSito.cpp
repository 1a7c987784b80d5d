/*
 * Builds the addresses of the server's requests and pages, runs the requests and keeps their
 * outcome, and moves the affiliation code between the stored settings and the project. Each
 * request reads the settings file anew, composes its address from the base, and asks for a single
 * named field of the answer. LeggeVersioneServer leaves its outcome in online(), where
 * MostraErroreConnessione and the affiliation dialog look for it. ImpostaEdizione has to run
 * before the version request, which sends the edition name.
 */
#include "online/ModuleCollegaSito.h"

#include "foundation/FormMsg.h"
#include "online/ImpostazioniServer.h"
#include "online/StatoOnline.h"
#include "platform/settings/Impostazioni.h"
#include "platform/shell/Apertura.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

const QString kApplicazione = QStringLiteral("Velmord4");
const QString kSezione = QStringLiteral("Setting");
const QString kChiave = QStringLiteral("CodReg");

QString Base(const ImpostazioniServer& imp) {
  QString base = imp.IndirizzoServer.trimmed();
  if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
  return base;
}

QUrl Indirizzo(const ImpostazioniServer& imp, const QString& percorso, const QString& query) {
  const QString base = Base(imp);
  // Stops here so that an unset base gives an empty QUrl and not a relative address made of the
  // path alone.
  if (base.isEmpty()) return {};
  return QUrl(base + percorso + u'?' + query, QUrl::StrictMode);
}

}  // namespace

QString RigaRispostaNonValida() {
  return QStringLiteral("Il server ha dato una risposta non valida.");
}

void ImpostaEdizione() { online().Edizione = QStringLiteral("Clienti"); }

QString CifreVersione(const Versione& v) {
  return QString::number(v.Maggiore) + QString::number(v.Minore) + QString::number(v.Revisione);
}

QUrl IndirizzoRichiestaVersione(const ImpostazioniServer& imp, const QString& edizione,
                                const QString& cifre) {
  return Indirizzo(imp, QStringLiteral("_xml/controllaversioneinternet.asp"),
                   QStringLiteral("xx=") + imp.CodiceAccessoServer + QStringLiteral("&cartella=") +
                       edizione + QStringLiteral("&versione=") + cifre);
}

QUrl IndirizzoRichiestaAffiliazione(const ImpostazioniServer& imp, const QString& codice) {
  // The code is percent-encoded, so a "&" in it would go out as "%26" and stay part of the value
  // instead of starting another key.
  return Indirizzo(imp, QStringLiteral("_xml/affiliazione.asp"),
                   QStringLiteral("xx=") + imp.CodiceAccessoServer +
                       QStringLiteral("&CodiceAffiliazione=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(codice)));
}

QString IndirizzoPagina(const ImpostazioniServer& imp, const QString& percorso) {
  const QString base = Base(imp);
  return base.isEmpty() ? QString() : base + percorso;
}

QString LeggeVersioneServer() {
  StatoOnline& o = online();
  // The old outcome is cleared before asking, so nothing of an earlier answer can be seen while
  // this request runs.
  o.VersioneServer.clear();
  o.ServerRaggiungibile = Falso;
  o.RispostaNonValida = false;
  const ImpostazioniServer imp = LeggeImpostazioniServer();
  const net::RispostaRecordset r =
      net::LeggiCampoRecordset(IndirizzoRichiestaVersione(imp, o.Edizione, CifreVersione()),
                               QStringLiteral("versione"), ImpostazioniRete(imp));
  o.VersioneServer = r.valore;
  o.ServerRaggiungibile = ComeFlag(!r.valore.isEmpty());
  // An empty field is an answer that says nothing, as unusable as one that cannot be read.
  o.RispostaNonValida = r.valore.isEmpty() && (r.rispostaNonValida() || r.letto());
  o.MotivoUltimaRichiesta = r.letto() ? QString() : r.motivo;
  return o.VersioneServer;
}

// Leaves ServerRaggiungibile and RispostaNonValida as the version request set them; only
// MotivoUltimaRichiesta is rewritten. Callers judge this request by the value returned.
net::RispostaRecordset RichiestaAffiliazione(const QString& codice) {
  const ImpostazioniServer imp = LeggeImpostazioniServer();
  net::RispostaRecordset r =
      net::LeggiCampoRecordset(IndirizzoRichiestaAffiliazione(imp, codice.trimmed()),
                               QStringLiteral("ragionesociale"), ImpostazioniRete(imp));
  online().MotivoUltimaRichiesta = r.letto() ? QString() : r.motivo;
  return r;
}

// A failed read empties the code in memory instead of keeping the previous one.
void LeggeCodiceAffiliazione() {
  const auto letto = settings::GetSetting(kApplicazione, kSezione, kChiave);
  progetto().CodiceFotografo = letto.riuscito() ? letto.valore : QString();
}

// Writes the store only; progetto() keeps its old code until LeggeCodiceAffiliazione runs.
fs::Esito SalvaCodiceAffiliazione(const QString& codice) {
  return settings::SaveSetting(kApplicazione, kSezione, kChiave, codice);
}

void MostraErroreConnessione() {
  QString riga2 = QStringLiteral("Al momento la connessione al server non è disponibile.");
  if (online().RispostaNonValida) riga2 += u'\r' + RigaRispostaNonValida();
  MostraDueRighe(QStringLiteral("ATTENZIONE: errore di connessione!"), riga2);
}

bool ChiediConferma(const QString& riga1, const QString& riga2) {
  return MostraDueRighe(riga1, riga2, true);
}

bool ApriPaginaSito(const QString& percorso) {
  const QString pagina = IndirizzoPagina(LeggeImpostazioniServer(), percorso);
  // Only a web address goes to the opener, never a path or a command.
  const QUrl url(pagina, QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (schema != u"https" && schema != u"http"))
    return false;
  return shell::ApriConProgrammaPredefinito(pagina);
}

}  // namespace q4
