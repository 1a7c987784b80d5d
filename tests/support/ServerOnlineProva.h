#pragma once
// The online services' settings file for a test: "ServerOnline.ini" written into the program
// folder's per-user overlay of the test's home, where the program reads it first. For tests
// that link the program.
#include <QFile>
#include <QString>

#include "foundation/CartellaProgramma.h"

namespace q4::prova {

// False when the file could not be written. `certificato` is a PEM file trusted beside the
// system's certificates; `tempoMs` 0 leaves the key out.
inline bool ScriviImpostazioniServer(const QString& indirizzo, const QString& certificato,
                                     const QString& codiceAccesso = QStringLiteral("PROVA123"),
                                     int tempoMs = 0) {
  QFile f(PercorsoProgrammaScrittura(QStringLiteral("ServerOnline.ini")));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray testo = "[Server]\r\nIndirizzoServer=" + indirizzo.toUtf8() +
                     "\r\nCodiceAccessoServer=" + codiceAccesso.toUtf8() +
                     "\r\nCertificatiAggiuntivi=" + certificato.toUtf8() + "\r\n";
  if (tempoMs > 0) testo += "TempoMassimoMillisecondi=" + QByteArray::number(tempoMs) + "\r\n";
  return f.write(testo) == testo.size();
}

}  // namespace q4::prova
