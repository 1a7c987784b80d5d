/*
 * Turns libzip codes and errno values into short Italian phrases, and turns a refused write into a
 * result the caller can return as it stands. The two phrase functions are plain switches without
 * state: codes that mean the same to a reader share one phrase, and a code with no case of its own
 * falls to a default that prints its number. The phrases start in lower case and have no full
 * stop, because they are set inside longer sentences, after a colon or between parentheses.
 */
#include "platform/zip/Descrizioni.h"

#include <zip.h>

#include <cerrno>
#include <string>

namespace q4::zip {

std::string DescrizioneErroreZip(int codiceZip) {
  switch (codiceZip) {
    case ZIP_ER_OK:
      return "nessun errore";
    case ZIP_ER_MULTIDISK:
      return "archivio diviso in più parti";
    case ZIP_ER_RENAME:
      return "impossibile rinominare il file temporaneo";
    case ZIP_ER_CLOSE:
    case ZIP_ER_WRITE:
      return "errore di scrittura";
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_TELL:
      return "errore di lettura";
    case ZIP_ER_CRC:
      return "controllo CRC non superato";
    case ZIP_ER_NOENT:
      return "file non trovato";
    case ZIP_ER_EXISTS:
      return "il file esiste già";
    case ZIP_ER_OPEN:
      return "impossibile aprire il file";
    case ZIP_ER_TMPOPEN:
      return "impossibile creare il file temporaneo";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      return "dati compressi non validi";
    case ZIP_ER_MEMORY:
      return "memoria insufficiente";
    case ZIP_ER_COMPNOTSUPP:
      return "metodo di compressione non supportato";
    case ZIP_ER_EOF:
      return "il file finisce prima del previsto";
    case ZIP_ER_NOZIP:
      return "non è un archivio ZIP";
    case ZIP_ER_INCONS:
      return "archivio incoerente";
    case ZIP_ER_ENCRNOTSUPP:
      return "metodo di cifratura non supportato";
    case ZIP_ER_NOPASSWD:
      return "manca la password";
    case ZIP_ER_WRONGPASSWD:
      return "password errata";
    // Keeps the number so that a rare code can still be traced: 999 gives "errore dell'archivio
    // (codice 999)".
    default:
      return "errore dell'archivio (codice " + std::to_string(codiceZip) + ")";
  }
}

std::string DescrizioneErroreSistema(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "accesso negato";
    case EROFS:
      return "il disco è protetto in scrittura";
    case ENOENT:
      return "file o cartella inesistente";
    case ENOTDIR:
      return "una parte del percorso non è una cartella";
    case EISDIR:
      return "è una cartella";
    case EEXIST:
    case ENOTEMPTY:
      return "esiste già";
    case ENAMETOOLONG:
      return "nome troppo lungo";
    case ELOOP:
      return "troppi collegamenti nel percorso";
    // The same three codes are listed in DiscoPienoDiSistema. Change both together, or one failure
    // will be called a full disk in one message and something else in another.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "il disco è pieno";
    case EIO:
      return "errore di lettura o scrittura sul disco";
    case EMFILE:
    case ENFILE:
      return "troppi file aperti";
    case EBUSY:
    case ETXTBSY:
      return "il file è in uso";
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
      return "periferica non disponibile";
    default:
      return "errore di sistema " + std::to_string(err);
  }
}

bool DiscoPienoDiSistema(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

// Takes `err` by value, so the cause is fixed at the call, before building the text can disturb
// errno.
Risultato ErroreScrittura(const std::string& cosa, int err) {
  if (DiscoPienoDiSistema(err))
    return {Esito::DiscoPieno, "Il disco è pieno: impossibile scrivere " + cosa + "."};
  return {Esito::ErroreScrittura,
          "Impossibile scrivere " + cosa + ": " + DescrizioneErroreSistema(err)};
}

}  // namespace q4::zip
