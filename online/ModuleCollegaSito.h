#pragma once
// What the program knows of its maker's web server: the edition name, the version request, the
// affiliation request, the stored affiliation code, the web pages, and the two message
// routines the online services show their outcomes with.
//
// Every request runs over HTTPS with the settings of ServerOnline.ini (ImpostazioniServer.h).
// The access value and the affiliation code travel only in a request's query: no message and
// no reason ever holds them.
#include <QString>
#include <QUrl>

#include "platform/fs/Esito.h"
#include "platform/net/Recordset.h"
#include "project/Versione.h"

namespace q4 {

struct ImpostazioniServer;

// The line the connection message and the dialog's question add when the server was reached
// but its answer could not be used.
QString RigaRispostaNonValida();

// Sets the edition name the version request sends: "Clienti".
void ImpostaEdizione();

// The program's own version digits, run together: 4.3.8 gives "438", 4.10.2 gives "4102".
QString CifreVersione(const Versione& v = VersioneProgramma);

// The two requests' addresses: the base address (a "/" added when it lacks one), the path and
// the query keys in their order. Empty when no base address is set.
QUrl IndirizzoRichiestaVersione(const ImpostazioniServer& imp, const QString& edizione,
                                const QString& cifre);
QUrl IndirizzoRichiestaAffiliazione(const ImpostazioniServer& imp, const QString& codice);
// The base address followed by `percorso` ("ita/fotografi.asp"); empty when no base is set.
QString IndirizzoPagina(const ImpostazioniServer& imp, const QString& percorso = {});

// The version request: the text of the answer's "versione" field, empty when the server gave
// no usable answer. Sets VersioneServer, ServerRaggiungibile (the text is not empty) and
// RispostaNonValida of online().
QString LeggeVersioneServer();

// The photographer of a code: the answer to "_xml/affiliazione.asp" for the code trimmed; its
// "ragionesociale" field when read. Changes nothing.
net::RispostaRecordset RichiestaAffiliazione(const QString& codice);

// progetto().CodiceFotografo = the stored "CodReg" (empty when none is stored or it cannot be
// read).
void LeggeCodiceAffiliazione();
// Stores the code as "CodReg" (application "Velmord4", section "Setting").
fs::Esito SalvaCodiceAffiliazione(const QString& codice);

// "ATTENZIONE: errore di connessione!" / "Al momento la connessione al server non è
// disponibile.", OK alone; the line on an unusable answer follows when the last version
// request had one.
void MostraErroreConnessione();
// The question with OK and Annulla; true for OK.
bool ChiediConferma(const QString& riga1, const QString& riga2);

// Opens a page of the site in the browser (the base address followed by `percorso`); false,
// and nothing opened, when no address is set or the opener refused it.
bool ApriPaginaSito(const QString& percorso = {});

}  // namespace q4
