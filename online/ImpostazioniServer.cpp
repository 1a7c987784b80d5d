/*
 * Reads the server settings file and turns it into the values the requests use.
 * LeggeImpostazioniServer finds and reads the file, LeggeImpostazioniServerDaTesto parses its
 * text, and ImpostazioniRete passes on the part the net layer needs. Nothing is cached, so an edit
 * of the file counts from the next read.
 */
#include "online/ImpostazioniServer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "foundation/CartellaProgramma.h"
#include "platform/fs/FileAtomico.h"
#include "platform/text/Righe.h"

namespace q4 {

namespace {
constexpr qint64 kDimensioneMassimaFile = 64 * 1024;
constexpr int kTempoMassimoAmmessoMs = 120000;
}  // namespace

QString NomeFileImpostazioniServer() { return QStringLiteral("ServerOnline.ini"); }

// Keys count only inside [Server]; unknown ones are ignored, and a repeated key takes its last
// value.
ImpostazioniServer LeggeImpostazioniServerDaTesto(const QString& testo, const QString& cartella) {
  ImpostazioniServer imp;
  bool inServer = false;
  for (const QString& grezza : text::DividiRighe(testo)) {
    const QString riga = grezza.trimmed();
    if (riga.isEmpty() || riga.startsWith(u';') || riga.startsWith(u'#')) continue;
    if (riga.startsWith(u'[')) {
      inServer = riga.compare(QStringLiteral("[Server]"), Qt::CaseInsensitive) == 0;
      continue;
    }
    // Split at the first "=", so a value may itself contain "=".
    const qsizetype uguale = riga.indexOf(u'=');
    if (!inServer || uguale < 0) continue;
    const QString chiave = riga.left(uguale).trimmed();
    const QString valore = riga.mid(uguale + 1).trimmed();
    const auto e = [&](const char* nome) {
      return chiave.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
    };
    if (e("IndirizzoServer")) {
      imp.IndirizzoServer = valore;
    } else if (e("CodiceAccessoServer")) {
      imp.CodiceAccessoServer = valore;
    } else if (e("TempoMassimoMillisecondi")) {
      bool ok = false;
      // With the cap below, "500000" becomes 120000, while "0", "-5" and "abc" leave 10000.
      const int ms = valore.toInt(&ok);
      // A value that is no whole number, or no sensible time, keeps the default.
      if (ok && ms > 0) imp.TempoMassimoMs = std::min(ms, kTempoMassimoAmmessoMs);
    } else if (e("CertificatiAggiuntivi")) {
      imp.CertificatiAggiuntivi =
          valore.isEmpty() ? QString() : QDir(cartella).absoluteFilePath(valore);
    }
  }
  return imp;
}

QString IndirizzoSito(const ImpostazioniServer& impostazioni) {
  return QUrl(impostazioni.IndirizzoServer.trimmed()).host();
}

ImpostazioniServer LeggeImpostazioniServer() {
  const QString percorso = PercorsoProgrammaLettura(NomeFileImpostazioniServer());
  const auto letto = fs::LeggiFileImpostazioni(percorso, kDimensioneMassimaFile);
  // Defaults carry an empty address, from which no request address can be built.
  if (letto.fallito()) return {};
  return LeggeImpostazioniServerDaTesto(QString::fromUtf8(letto.valore),
                                        QFileInfo(percorso).absolutePath());
}

net::ImpostazioniRichiesta ImpostazioniRete(const ImpostazioniServer& impostazioni) {
  net::ImpostazioniRichiesta r;
  r.TempoMassimoMs = impostazioni.TempoMassimoMs;
  r.CertificatiAggiuntivi = net::LeggiCertificati(impostazioni.CertificatiAggiuntivi);
  return r;
}

}  // namespace q4
