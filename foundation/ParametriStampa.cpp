/*
 * Loads and saves the print settings as six raw text lines, and turns the bleed and quality lines
 * into values for printing. Reading and writing leave the text unchecked; a bleed is judged only
 * when AbbondanzaMillimetri converts it, and the two message functions word its refusal.
 */
#include "foundation/ParametriStampa.h"

#include <algorithm>

#include "foundation/CartellaProgramma.h"
#include "platform/fs/FileAtomico.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Numeri.h"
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
  // Lines past the sixth are dropped, and a shorter file leaves the remaining entries empty.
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
  // A path already reported by the write is kept; otherwise the target is filled in.
  if (e.fallito() && e.percorso.isEmpty()) e.percorso = percorso;
  return e;
}

std::optional<double> AbbondanzaMillimetri(const QString& riga) {
  const std::optional<double> mm = text::NumeroDecimale(riga);
  if (!mm) {
    // Text that does not parse but holds a digit is refused, so a mistyped bleed is not taken for
    // none; "abc" or an empty line gives 0.
    const bool cifre =
        std::any_of(riga.begin(), riga.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return cifre ? std::nullopt : std::optional<double>(0);
  }
  // Both ends are allowed: 0 and 100 pass, 100.5 does not.
  if (*mm < 0 || *mm > AbbondanzaMassimaMm) return std::nullopt;
  return *mm;
}

QString AbbondanzaNonStampabile(const QString& riga) {
  return QStringLiteral("ATTENZIONE: un abbondaggio di ") + riga.trimmed() +
         QStringLiteral(" millimetri non si può stampare!");
}

QString MotivoAbbondanzaMassima() {
  return QStringLiteral("La stampa fa un abbondaggio di al massimo ") +
         QString::number(AbbondanzaMassimaMm) +
         QStringLiteral(
             " millimetri: scrivere nei ''millimetri di abbondaggio'' dei parametri "
             "del fotolibro un numero da 0 a ") +
         QString::number(AbbondanzaMassimaMm) + u'.';
}

// The match is exact, so "Standard" or an empty string gives 11; ParametriAbb::Qualita() turns an
// empty line into "standard" beforehand.
int FiltroDiQualita(const QString& qualita) { return qualita == u"standard" ? 0 : 11; }

}  // namespace q4
