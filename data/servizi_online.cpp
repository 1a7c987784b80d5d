// The installation settings of the online services: "ServerOnline.ini", with no address, so an
// installation asks nothing of any server until its address is set.
#include <QDir>
#include <QSaveFile>
#include <cstdio>

#include "data/generatori.h"

namespace q4data {

// QSaveFile writes to a temporary file and commit() puts it in place of ServerOnline.ini, so a
// failed run leaves the earlier file as it was. A successful run replaces it whole, along with any
// values set in it by hand.
bool GeneraImpostazioniServer(const QString& cartella) {
  const QString percorso = QDir(cartella).filePath(QStringLiteral("ServerOnline.ini"));
  QSaveFile f(percorso);
  // The line ends are spelled out because the file is opened without QIODevice::Text, so the bytes
  // are written as they stand.
  const QByteArray testo =
      "; Servizi online di QUARNELO4: il server del produttore.\r\n"
      "; IndirizzoServer: l'indirizzo di base, https:// e la \"/\" finale; vuoto, il programma\r\n"
      ";   non si collega a nessun server.\r\n"
      "; CodiceAccessoServer: il valore che il server si aspetta nella chiave \"xx\" (non e'\r\n"
      ";   un segreto: viaggia in ogni richiesta, sempre su https).\r\n"
      "; TempoMassimoMillisecondi: quanto puo' durare al massimo una richiesta.\r\n"
      "; CertificatiAggiuntivi: un file PEM di certificati da accettare oltre a quelli del\r\n"
      ";   sistema (relativo a questa cartella); vuoto, solo quelli del sistema.\r\n"
      "[Server]\r\n"
      "IndirizzoServer=\r\n"
      "CodiceAccessoServer=\r\n"
      "TempoMassimoMillisecondi=10000\r\n"
      "CertificatiAggiuntivi=\r\n";
  // The order matters: commit() is reached only after every byte was accepted; without it the
  // temporary file is dropped.
  if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size() || !f.commit()) {
    std::fprintf(stderr, "q4datagen: impossibile scrivere %s\n", qPrintable(percorso));
    return false;
  }
  return true;
}

}  // namespace q4data
