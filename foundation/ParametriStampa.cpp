#include "foundation/ParametriStampa.h"

#include "foundation/CartellaProgramma.h"
#include "platform/fs/FileAtomico.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Righe.h"

namespace q4 {

ParametriAbb LeggiParametriAbb() {
  ParametriAbb p;
  const auto letto = fs::LeggiFileImpostazioni(
      PercorsoProgrammaLettura(QString::fromLatin1(FileParamAbb)), DimensioneMassimaParamAbb);
  if (letto.fallito()) {
    // A file that is there but cannot be a settings file (a pipe, a device, far too large) is
    // damaged; a missing one gives the defaults.
    p.danneggiato = letto.esito.numero == fs::FileNonOrdinario;
    return p;
  }
  const QStringList righe = text::DividiRighe(text::DecodificaCp1252(letto.valore));
  for (std::size_t i = 0; i < p.righe.size() && i < std::size_t(righe.size()); ++i)
    p.righe[i] = righe[qsizetype(i)];
  return p;
}

fs::Esito ScriviParametriAbb(const ParametriAbb& p) {
  const QString percorso = PercorsoProgrammaScrittura(QString::fromLatin1(FileParamAbb));
  if (percorso.isEmpty())
    return fs::Esito::Errore(fs::AutorizzazioneNegata, QString::fromLatin1(FileParamAbb));
  QString testo;
  for (const QString& r : p.righe) testo += r + QStringLiteral("\r\n");
  fs::Esito e = fs::ScriviTestoCp1252(percorso, testo);
  if (e.fallito() && e.percorso.isEmpty()) e.percorso = percorso;
  return e;
}

int FiltroDiQualita(const QString& qualita) { return qualita == u"standard" ? 0 : 11; }

}  // namespace q4
