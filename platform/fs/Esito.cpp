/*
 * Turns error numbers into texts, in Italian or English, from one table searched by number.
 * Success gives an empty text and a number outside the table a general one, so a caller can show
 * the result without testing the number first. Perche wraps the Italian text for use inside a
 * sentence.
 */
#include "platform/fs/Esito.h"

namespace q4::fs {
namespace {

struct Testi {
  int numero;
  const char16_t* italiano;
  const char16_t* inglese;
};

constexpr Testi kTesti[] = {
    {ChiamataNonValida, u"Chiamata di routine o argomento non validi",
     u"Invalid procedure call or argument"},
    {MemoriaInsufficiente, u"Memoria insufficiente", u"Out of memory"},
    {FileNonTrovato, u"Impossibile trovare il file", u"File not found"},
    {FileEsistente, u"File già esistente", u"File already exists"},
    {DiscoPieno, u"Disco pieno", u"Disk full"},
    {PerifericaNonDisponibile, u"Periferica non disponibile", u"Device unavailable"},
    {AutorizzazioneNegata, u"Autorizzazione negata", u"Permission denied"},
    {ErroreAccessoPercorso, u"Errore di accesso al percorso/file", u"Path/File access error"},
    {PercorsoNonTrovato, u"Impossibile trovare il percorso", u"Path not found"},
    {FileNonOrdinario, u"Formato di file non valido", u"Invalid file format"},
};

// A null result leaves the fallback text to the caller, since each language has its own.
const Testi* Cerca(int numero) {
  for (const Testi& t : kTesti)
    if (t.numero == numero) return &t;
  return nullptr;
}

}  // namespace

QString DescrizioneErrore(int numero) {
  // Success is answered before the search: zero has no row and would otherwise get the general
  // error text.
  if (numero == NessunErrore) return {};
  if (const Testi* t = Cerca(numero)) return QString::fromUtf16(t->italiano);
  return QStringLiteral("Errore definito dall'applicazione o dall'oggetto");
}

QString Perche(const Esito& e) {
  // The leading space belongs to the result, so a message can append it whether the operation
  // failed or not. The text is lowered because it stands in mid-sentence.
  return e.fallito() ? QStringLiteral(" (") + e.descrizione().toLower() + u')' : QString();
}

QString DescrizioneErroreInglese(int numero) {
  if (numero == NessunErrore) return {};
  if (const Testi* t = Cerca(numero)) return QString::fromUtf16(t->inglese);
  return QStringLiteral("Application-defined or object-defined error");
}

}  // namespace q4::fs
