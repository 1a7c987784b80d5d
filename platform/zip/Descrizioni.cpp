#include "platform/zip/Descrizioni.h"

#include <zip.h>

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
    default: {
      zip_error_t e;
      zip_error_init_with_code(&e, codiceZip);
      std::string testo = zip_error_strerror(&e);
      zip_error_fini(&e);
      return testo;
    }
  }
}

}  // namespace q4::zip
