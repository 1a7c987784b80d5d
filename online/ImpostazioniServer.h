#pragma once
// Where the maker's server is and how it is asked: an installation settings file of the program
// folder, "ServerOnline.ini", read through the per-user overlay first, as "ParamAbb.dat" is.
// Nothing of it is built into the program; an installation whose file names no address sends
// nothing.
//
//   [Server]
//   IndirizzoServer=https://www.example.com/          base address, ending with "/"
//   CodiceAccessoServer=ABCD1234                        the value the server expects in "xx"
//   TempoMassimoMillisecondi=10000                      the longest a request may take
//   CertificatiAggiuntivi=                              a PEM file of certificates trusted
//                                                       beside the system's (relative: to the
//                                                       folder of this file)
//
// Lines starting with ";" or "#" are comments; key names are matched without regard to case.
#include <QString>

#include "platform/net/Recordset.h"

namespace q4 {

inline constexpr int TempoMassimoPredefinitoMs = 10000;

struct ImpostazioniServer {
  QString IndirizzoServer;
  QString CodiceAccessoServer;
  int TempoMassimoMs = TempoMassimoPredefinitoMs;
  QString CertificatiAggiuntivi;  // the PEM file's path, resolved; empty for none
};

// "ServerOnline.ini".
QString NomeFileImpostazioniServer();

// The settings as the file gives them; a missing file or key leaves its default (no address).
ImpostazioniServer LeggeImpostazioniServer();
// The same from the file's text; `cartella` resolves a relative certificate path.
ImpostazioniServer LeggeImpostazioniServerDaTesto(const QString& testo, const QString& cartella);

// The maker's site as people write it: the host of `IndirizzoServer` ("www.example.com"); empty
// when no address is set or it is no address.
QString IndirizzoSito(const ImpostazioniServer& impostazioni);

// What the net layer takes: the timeout and the extra certificates.
net::ImpostazioniRichiesta ImpostazioniRete(const ImpostazioniServer& impostazioni);

}  // namespace q4
