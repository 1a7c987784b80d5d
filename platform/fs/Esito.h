#pragma once
// The outcome of a file, folder or settings operation: the error number the program's
// handlers decide on, never an exception across callers.

#include <QString>
#include <utility>

namespace q4::fs {

// The error numbers callers react to, as the runtime numbered them.
enum NumeroErrore : int {
  NessunErrore = 0,
  ChiamataNonValida = 5,          // a bad argument (an empty name, a missing setting)
  MemoriaInsufficiente = 7,       // the memory for the work could not be had
  FileNonTrovato = 53,            // the file does not exist, or a pattern matched nothing
  FileEsistente = 58,             // a move or a folder creation met an existing entry
  DiscoPieno = 61,                // no space left for the write
  PerifericaNonDisponibile = 68,  // the volume is gone
  AutorizzazioneNegata = 70,      // read-only entry in the way, or the system refused access
  ErroreAccessoPercorso = 75,     // any other failure of the system on a path
  PercorsoNonTrovato = 76,        // a folder of the path does not exist
  FileNonOrdinario = 321,         // not a plain file: a link where none may be, a pipe, a device
};

// The Italian runtime text for an error number ("Autorizzazione negata"), what "errore N …"
// messages show; an unknown number gives the runtime's text for application errors.
QString DescrizioneErrore(int numero);
// The same in English ("Permission denied").
QString DescrizioneErroreInglese(int numero);

struct Esito;
// Why a file or folder operation failed, to follow its path in a message: " (disco pieno)",
// " (autorizzazione negata)"; empty when it succeeded.
QString Perche(const Esito& e);

struct Esito {
  int numero = NessunErrore;
  QString percorso;  // the file or folder the failure is about (empty when it succeeded)

  bool riuscito() const { return numero == NessunErrore; }
  bool fallito() const { return numero != NessunErrore; }
  QString descrizione() const { return DescrizioneErrore(numero); }
  QString descrizioneInglese() const { return DescrizioneErroreInglese(numero); }

  static Esito Ok() { return {}; }
  static Esito Errore(int n, QString p = {}) { return {n, std::move(p)}; }
};

// A value together with the outcome that produced it; on failure `valore` holds the
// documented fallback (empty, zero, or the caller's default).
template <class T>
struct Risultato {
  T valore{};
  Esito esito;

  bool riuscito() const { return esito.riuscito(); }
  bool fallito() const { return esito.fallito(); }
};

}  // namespace q4::fs
