// Packing a folder into a ZIP archive and unpacking an archive into a folder, on libzip.
//
// The two calls keep the shape of the packing and unpacking libraries the application was
// written against: an option record, a record of callbacks (a print message per member, the
// replace question, a password), and a result that is 0 for success. Member names are stored
// with "/" separators and in UTF-8 (with the UTF-8 flag when they are not plain ASCII).
//
// An archive to unpack is untrusted input: every member name is checked before anything is
// written, links and special files are refused, sizes are bounded, each file is written under a
// temporary name and renamed into place only once its data passed the CRC check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace q4::zip {

// Result codes: 0 is success, every other value a failure with its text in Risultato::errore.
enum class Esito : int {
  Ok = 0,
  NonTrovato = 1,          // the folder to pack or the archive to unpack does not exist
  NienteDaArchiviare = 2,  // the folder to pack holds nothing
  ArchivioNonValido = 3,   // not a ZIP archive, truncated or inconsistent
  ErroreLettura = 4,       // a file to pack or the archive could not be read
  ErroreScrittura = 5,     // the archive or an unpacked file could not be written
  MembroRifiutato = 6,     // a name escaping the target, a link, a device, a bad name
  LimiteSuperato = 7,      // too large, too many members or a suspicious compression ratio
  DatiDanneggiati = 8,     // CRC mismatch or invalid compressed data
  NonSupportato = 9,       // compression or encryption method libzip cannot read
  PasswordMancante = 10,   // an encrypted member and no (right) password
  Annullato = 11,          // the user answered Cancel to the replace question
  ParametroNonValido = 12,
  DiscoPieno = 13,  // the archive or an unpacked file could not be written: the disk is full
};

struct Risultato {
  Esito esito = Esito::Ok;
  std::string errore;  // Italian, for the user or the log; empty on success

  int codice() const { return static_cast<int>(esito); }
  bool ok() const { return esito == Esito::Ok; }
};

// One message per member, in the order the members are written or read.
struct MessaggioZip {
  enum class Tipo {
    File,      // a file packed ("  adding: NAME") or unpacked ("  inflating: NAME")
    Cartella,  // a folder member ("   creating: NAME/")
    Saltato,   // an existing file kept on the replace question ("  skipping: NAME")
  };
  Tipo tipo = Tipo::File;
  std::string nome;   // the member name as stored: relative, "/" separators, UTF-8
  std::string testo;  // the line the packing and unpacking tools print for it
};

using StampaMessaggio = std::function<void(const MessaggioZip&)>;

// ---- packing ------------------------------------------------------------------------------

struct OpzioniZip {
  bool ricorsione = true;        // include the subfolders at every depth
  std::filesystem::path radice;  // stored names are relative to it; empty: the packed folder
};

struct FunzioniZip {
  StampaMessaggio StampaMessaggioZip;
};

// Packs `cartella` (its files, and with `ricorsione` its subfolders, empty ones included) into a
// new archive `archivio`. The archive is written under a temporary name beside it and renamed at
// the end, so an archive already there is replaced only by a complete one and a failed packing
// leaves nothing under the final name. Links and special files in the folder make it fail.
Risultato ZpArchive(const std::filesystem::path& cartella, const std::filesystem::path& archivio,
                    const OpzioniZip& opzioni = {}, const FunzioniZip& funzioni = {});

// ---- unpacking ----------------------------------------------------------------------------

// The answers of the replace question, with the codes the unpacking library used for them.
enum class Sostituzione : int {
  Si = 102,       // overwrite this file
  No = 100,       // keep the existing file, go on with the next member
  Annulla = 104,  // keep it and stop: the result is Esito::Annullato
};

struct LimitiUnzip {
  std::uint64_t totaleMassimo = 4ull << 30;  // sum of the members' uncompressed sizes
  std::uint64_t membroMassimo = 4ull << 30;  // one member's uncompressed size
  std::uint64_t membriMassimi = 100000;      // number of members
  // Uncompressed size over compressed size, checked on members larger than rapportoSopra:
  // deflate never goes much past 1000 on real data, so a higher ratio marks a bomb.
  std::uint64_t rapportoMassimo = 1000;
  std::uint64_t rapportoSopra = 1ull << 20;
};

struct OpzioniUnzip {
  bool chiediPrimaDiSostituire = true;  // ask ChiediSostituzione before overwriting a file
  bool sovrascriviTutto = false;        // overwrite every existing file without asking
  LimitiUnzip limiti;
};

struct FunzioniUnzip {
  StampaMessaggio StampaMessaggioZip;
  // Given the existing file's full path; without it the existing file is kept.
  std::function<Sostituzione(const std::filesystem::path& file)> ChiediSostituzione;
  // Given the member name of an encrypted member; nullopt gives no password.
  std::function<std::optional<std::string>(const std::string& nome)> PasswordZip;
};

// Unpacks the whole of `archivio` into `cartella` (created when missing), recreating the stored
// folders. Nothing is written when a member name or type is refused or a limit is passed. With
// neither option set an existing file is kept without asking.
Risultato Wiz_SingleEntryUnzip(const std::filesystem::path& archivio,
                               const std::filesystem::path& cartella,
                               const OpzioniUnzip& opzioni = {},
                               const FunzioniUnzip& funzioni = {});

}  // namespace q4::zip
