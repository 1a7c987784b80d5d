// Unpacking an archive. The whole central directory is checked before the first byte is
// written: a name that would land outside the target, a link, a device, an unreadable method or
// a size past the limits refuses the archive as a whole. Each file is then written under a
// temporary name in its own folder and renamed over its final name only after libzip has read
// it to the end with a matching CRC, so a damaged member never replaces a whole file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/zip/Descrizioni.h"
#include "platform/zip/NomiMembri.h"
#include "platform/zip/Zip.h"

namespace fs = std::filesystem;

namespace q4::zip {

namespace {

// What Esamina learns about one entry and the extraction uses later. Entries are reopened by
// `indice`, not by name, because the decoded name may differ from the stored bytes. For a folder
// `cifrato` and `dimensione` keep their defaults.
struct Membro {
  zip_uint64_t indice = 0;
  NomeMembro nome;
  bool cartella = false;
  bool cifrato = false;
  std::uint64_t dimensione = 0;
  time_t modificato = 0;
  // False when the archive gives no modification time; `modificato` is then not to be used, and
  // Estrai leaves the file its own date.
  bool conData = false;

  // The parts hold no trailing separator, so a folder gets its slash back here: parts "a" and "b"
  // print as "a/b/".
  std::string stampato() const { return nome.relativo() + (cartella ? "/" : ""); }
};

std::string Testo(const fs::path& p) { return p.string(); }

// A name between double quotes, built by appends: g++ 12 takes `"\"" + temporary` for an
// overlapping copy and warns in optimised builds.
std::string Citato(const std::string& s) {
  std::string r;
  r.reserve(s.size() + 2);
  r += '"';
  r += s;
  r += '"';
  return r;
}

std::string Descrizione(int codiceZip) { return DescrizioneErroreZip(codiceZip); }

// Read and memory failures are kept apart from the default because they say nothing about the
// archive's content; the codes without a case are taken as a sign of a file that is no ZIP or is
// damaged.
Risultato ErroreApertura(const fs::path& archivio, int codice) {
  const std::string nome = Citato(Testo(archivio));
  switch (codice) {
    case ZIP_ER_NOENT:
      return {Esito::NonTrovato, "L'archivio " + nome + " non esiste."};
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_MEMORY:
      return {Esito::ErroreLettura,
              "Impossibile leggere l'archivio " + nome + ": " + Descrizione(codice)};
    case ZIP_ER_MULTIDISK:
      return {Esito::NonSupportato,
              "L'archivio " + nome + " è diviso in più parti: non può essere letto."};
    default:
      return {Esito::ArchivioNonValido, "Il file " + nome +
                                            " non è un archivio ZIP oppure è danneggiato (" +
                                            Descrizione(codice) + ")."};
  }
}

// Folder or file, as the name and the stored attributes tell; links and devices are refused.
bool Tipo(zip_t* za, zip_uint64_t i, const std::string& nome, bool& cartella, bool& speciale) {
  zip_uint8_t sistema = 0;
  zip_uint32_t attributi = 0;
  // Needs the decoded name as it was before splitting, since the parts made by VerificaNomeMembro
  // no longer show the final separator. The attributes below can still turn a name without one
  // into a folder.
  cartella = !nome.empty() && (nome.back() == '/' || nome.back() == '\\');
  speciale = false;
  if (zip_file_get_external_attributes(za, i, 0, &sistema, &attributi) != 0) return false;
  if (sistema == ZIP_OPSYS_UNIX) {
    // Unix archivers keep the file mode in the upper 16 bits. For 0xA1FF0000 the shift gives
    // 0xA1FF and the mask 0xA000, a symbolic link, so the entry is marked special; 0x41ED0010
    // gives 0x4000, a folder.
    const zip_uint32_t modo = (attributi >> 16) & S_IFMT;
    if (modo == S_IFDIR) cartella = true;
    // A mode of 0 means that no file type was recorded, and the entry passes as an ordinary one.
    if (modo != 0 && modo != S_IFREG && modo != S_IFDIR) speciale = true;
  }
  if ((attributi & 0x10u) != 0) cartella = true;  // DOS folder attribute
  return true;
}

// Use only before extraction starts: the text promises that no file has been extracted.
Risultato Rifiuto(const std::string& nome, const std::string& motivo) {
  return {Esito::MembroRifiutato, "L'archivio contiene un elemento non accettato: \"" + nome +
                                      "\" (" + motivo + "). Nessun file è stato estratto."};
}

// Reads the central directory into the list of members, refusing what may not be unpacked.
Risultato Esamina(zip_t* za, const LimitiUnzip& limiti, std::vector<Membro>& membri) {
  const zip_int64_t numero = zip_get_num_entries(za, 0);
  if (numero < 0) return {Esito::ArchivioNonValido, "L'archivio è danneggiato."};
  // Tested before the loop, so the list never grows past membriMassimi.
  if (static_cast<std::uint64_t>(numero) > limiti.membriMassimi)
    return {Esito::LimiteSuperato, "L'archivio contiene " + std::to_string(numero) +
                                       " elementi, più dei " +
                                       std::to_string(limiti.membriMassimi) + " ammessi."};
  std::uint64_t totale = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(numero); ++i) {
    zip_stat_t st;
    // ZIP_FL_ENC_RAW returns the name bytes as stored. Without it libzip would convert them by its
    // own guess, and DecodificaNomeMembro could no longer choose the code page.
    if (zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      return {Esito::ArchivioNonValido,
              "L'archivio è danneggiato: elemento " + std::to_string(i + 1) + " illeggibile."};
    const std::string nome = DecodificaNomeMembro(st.name);
    std::string motivo;
    auto verificato = VerificaNomeMembro(nome, &motivo);
    if (!verificato) return Rifiuto(nome, motivo);
    Membro m;
    m.indice = i;
    m.nome = std::move(*verificato);
    bool speciale = false;
    if (!Tipo(za, i, nome, m.cartella, speciale))
      return {Esito::ArchivioNonValido,
              "L'archivio è danneggiato: attributi di \"" + nome + "\" illeggibili."};
    if (speciale) return Rifiuto(nome, "collegamento o file speciale");
    m.conData = (st.valid & ZIP_STAT_MTIME) != 0;
    m.modificato = st.mtime;
    // Folders skip the size, method and ratio checks because no data is ever read from them.
    if (!m.cartella) {
      if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
        return {Esito::ArchivioNonValido,
                "L'archivio è danneggiato: dimensione di \"" + nome + "\" illeggibile."};
      m.dimensione = st.size;
      if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
        return {Esito::NonSupportato, "\"" + nome + "\" è compresso con un metodo non supportato."};
      m.cifrato = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
      if (m.cifrato && !zip_encryption_method_supported(st.encryption_method, 0))
        return {Esito::NonSupportato, "\"" + nome + "\" è cifrato con un metodo non supportato."};
      if (st.size > limiti.membroMassimo)
        return {Esito::LimiteSuperato,
                "\"" + nome + "\" è troppo grande (" + std::to_string(st.size) + " byte)."};
      // Written as a subtraction because a sum could overflow. `totale` never exceeds
      // totaleMassimo, so the difference cannot wrap: with a limit of 100 and 70 already counted,
      // a member of 40 is refused since 40 > 30.
      if (st.size > limiti.totaleMassimo - totale)
        return {Esito::LimiteSuperato, "Il contenuto dell'archivio supera i " +
                                           std::to_string(limiti.totaleMassimo) + " byte ammessi."};
      totale += st.size;
      // Small members are exempt, as a high ratio does little harm there. The test for zero must
      // come first to avoid dividing by it. The division rounds down: with rapportoMassimo at 100
      // and 10 compressed bytes, 1009 bytes give 100 and pass, while 1010 give 101 and are
      // refused.
      if (st.size > limiti.rapportoSopra &&
          (st.comp_size == 0 || st.size / st.comp_size > limiti.rapportoMassimo))
        return {
            Esito::LimiteSuperato,
            "\"" + nome + "\" ha un rapporto di compressione sospetto: l'archivio è rifiutato."};
    }
    // Two entries with the same name are both kept. During extraction the second finds the file of
    // the first and is handled like any file already there.
    membri.push_back(std::move(m));
  }
  return {};
}

// Creates the folders of `parti` below `cartella`, never passing through a link: a link already
// in the target could otherwise carry the files outside it.
Risultato PreparaCartelle(const fs::path& cartella, const std::vector<std::string>& parti,
                          std::size_t quante, fs::path& fine) {
  // `fine` is an output: the folder reached on success, or the path that caused the failure. With
  // `quante` at 0 it is `cartella` itself, which is not examined here.
  fine = cartella;
  for (std::size_t k = 0; k < quante; ++k) {
    fine /= parti[k];
    std::error_code ec;
    // symlink_status looks at the link itself; status would follow it and report a linked folder
    // as an ordinary one.
    const auto stato = fs::symlink_status(fine, ec);
    if (fs::is_symlink(stato))
      return {Esito::MembroRifiutato,
              Citato(Testo(fine)) + " è un collegamento: l'estrazione si ferma qui."};
    if (fs::is_directory(stato)) continue;
    if (fs::exists(stato))
      return {Esito::ErroreScrittura, "Impossibile creare la cartella \"" + Testo(fine) +
                                          "\": esiste un file con lo stesso nome."};
    // create_directory also returns false, with no error, when the folder has appeared since the
    // check above, so only a set `ec` counts as a failure.
    if (!fs::create_directory(fine, ec) && ec)
      return {Esito::ErroreScrittura, "Impossibile creare la cartella \"" + Testo(fine) +
                                          "\": " + DescrizioneErroreSistema(ec.value())};
  }
  return {};
}

// A new empty file in `cartella`, created with the usual permissions (umask applies).
int CreaTemporaneo(const fs::path& cartella, fs::path& percorso) {
  // Shared by all calls in the process, so threads get different numbers, while the process id
  // keeps processes apart. A name looks like ".q4zip-4321-7.tmp".
  static std::atomic<unsigned> contatore{0};
  for (int tentativo = 0; tentativo < 1000; ++tentativo) {
    percorso = cartella / (".q4zip-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++contatore) + ".tmp");
    // O_EXCL makes the call fail on an existing name, even a link, instead of opening it. Only
    // that case moves on to the next number; any other error ends the search and stays in errno
    // for the caller.
    const int fd = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// write may accept fewer bytes than asked, so the loop goes on from where it stopped: if 40000 of
// 65536 are taken, 25536 remain. An interrupted call is repeated. On false, errno still holds the
// cause.
bool ScriviTutto(int fd, const char* dati, std::size_t n) {
  while (n > 0) {
    const ssize_t scritti = ::write(fd, dati, n);
    if (scritti < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    dati += scritti;
    n -= static_cast<std::size_t>(scritti);
  }
  return true;
}

// Besides the codes libzip reports, Estrai passes in ZIP_ER_NOPASSWD and ZIP_ER_INCONS for
// failures it finds itself, so both kinds get their wording here.
Risultato ErroreDati(const std::string& nome, int codice) {
  switch (codice) {
    case ZIP_ER_CRC:
      return {Esito::DatiDanneggiati,
              "\"" + nome + "\" nell'archivio è danneggiato: il controllo CRC non torna."};
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
      return {Esito::PasswordMancante, "\"" + nome +
                                           "\" è protetto da una password mancante o "
                                           "errata."};
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
      return {Esito::NonSupportato, "\"" + nome + "\" usa un metodo non supportato."};
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN:
      return {Esito::ErroreLettura,
              "Impossibile leggere \"" + nome + "\" dall'archivio: " + Descrizione(codice)};
    case ZIP_ER_NOENT:
      // A member the directory lists but whose data cannot be found: a damaged archive.
      return {Esito::DatiDanneggiati,
              "\"" + nome + "\" nell'archivio è danneggiato: i suoi dati non si trovano."};
    default:
      return {Esito::DatiDanneggiati,
              "\"" + nome + "\" nell'archivio è danneggiato (" + Descrizione(codice) + ")."};
  }
}

// A write that failed: a full disk (or a file-size limit) is said to be one.
Risultato ErroreScritturaFile(const fs::path& dove, int err) {
  return ErroreScrittura("\"" + Testo(dove) + "\"", err);
}

// zip_discard closes the archive without trying to write anything back, which suits one opened
// read-only.
struct ChiudiZip {
  void operator()(zip_t* za) const { zip_discard(za); }
};
struct ChiudiFile {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Writes one member to `finale` through a temporary file beside it.
Risultato Estrai(zip_t* za, const Membro& m, const fs::path& finale,
                 const FunzioniUnzip& funzioni) {
  const std::string nome = m.nome.relativo();
  std::unique_ptr<zip_file_t, ChiudiFile> zf;
  // The password is asked for each encrypted member separately, by its name. A missing callback
  // and an empty answer both end as PasswordMancante, before any temporary file exists.
  if (m.cifrato) {
    std::optional<std::string> password;
    if (funzioni.PasswordZip) password = funzioni.PasswordZip(nome);
    if (!password) return ErroreDati(nome, ZIP_ER_NOPASSWD);
    zf.reset(zip_fopen_index_encrypted(za, m.indice, 0, password->c_str()));
  } else {
    zf.reset(zip_fopen_index(za, m.indice, 0));
  }
  if (!zf) return ErroreDati(nome, zip_error_code_zip(zip_get_error(za)));

  fs::path temporaneo;
  // The temporary file sits in the destination folder so that the final rename stays within one
  // file system and can replace the old file in a single step.
  const int fd = CreaTemporaneo(finale.parent_path(), temporaneo);
  if (fd < 0) return ErroreScritturaFile(finale.parent_path(), errno);
  bool aperto = true;
  // Once the temporary file exists, each failure must leave through here, or the file would stay
  // behind. The result is built before the call, so close and remove can change errno without
  // altering the message.
  auto fallisce = [&](Risultato r) {
    if (aperto) ::close(fd);
    std::error_code ignora;
    fs::remove(temporaneo, ignora);
    return r;
  };

  std::vector<char> blocco(1 << 16);
  std::uint64_t letti = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(zf.get(), blocco.data(), blocco.size());
    if (n < 0) return fallisce(ErroreDati(nome, zip_error_code_zip(zip_file_get_error(zf.get()))));
    if (n == 0) break;
    letti += static_cast<std::uint64_t>(n);
    // The declared size was checked against the limits; data beyond it is a forged header.
    if (letti > m.dimensione)
      return fallisce({Esito::LimiteSuperato, "\"" + nome +
                                                  "\" contiene più dati di quanti "
                                                  "l'archivio ne dichiara."});
    // Reached only while `letti` is within the declared size, so the temporary file never grows
    // beyond what Esamina admitted.
    if (!ScriviTutto(fd, blocco.data(), static_cast<std::size_t>(n)))
      return fallisce(ErroreScritturaFile(finale, errno));
  }
  // The loop has already refused an excess, so a difference here means the data ended early.
  if (letti != m.dimensione) return fallisce(ErroreDati(nome, ZIP_ER_INCONS));
  // Closed by hand because the deleter would discard the returned code. release() gives up
  // ownership first, so the handle is not closed twice.
  const int chiusura = zip_fclose(zf.release());
  if (chiusura != 0) return fallisce(ErroreDati(nome, chiusura));
  // Cleared before close, not after: even a failing close may have released the descriptor, and
  // fallisce must not close a number that another thread may have reused. The result matters
  // because some file systems report a failed write only at this point.
  aperto = false;
  if (::close(fd) != 0) return fallisce(ErroreScritturaFile(finale, errno));

  std::error_code ec;
  // Set after the last write, which would otherwise move the date again, and before the rename, so
  // the file appears under its final name with its date in place.
  if (m.conData) {
    const auto quando =
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(m.modificato));
    fs::last_write_time(temporaneo, quando, ec);  // the date is a nicety: no failure
  }
  // Replaces an existing file; if the final name is a link, the link itself is replaced and its
  // target is left alone. The call resets `ec`, so a date that could not be set does not count as
  // a failure here.
  fs::rename(temporaneo, finale, ec);
  if (ec)
    return fallisce({Esito::ErroreScrittura, "Impossibile scrivere \"" + Testo(finale) +
                                                 "\": " + DescrizioneErroreSistema(ec.value())});
  return {};
}

void Stampa(const FunzioniUnzip& funzioni, MessaggioZip::Tipo tipo, const std::string& nome) {
  // Messages are optional: without a callback extraction goes on in the same way.
  if (!funzioni.StampaMessaggioZip) return;
  MessaggioZip m;
  m.tipo = tipo;
  m.nome = nome;
  switch (tipo) {
    case MessaggioZip::Tipo::File:
      m.testo = "  inflating: " + nome;
      break;
    case MessaggioZip::Tipo::Cartella:
      m.testo = "   creating: " + nome;
      break;
    case MessaggioZip::Tipo::Saltato:
      m.testo = "  skipping: " + nome;
      break;
  }
  funzioni.StampaMessaggioZip(m);
}

}  // namespace

// Checks the arguments, opens the archive, examines every entry and only then writes, in directory
// order. The first failure ends the run, and members extracted before it stay on disk.
Risultato Wiz_SingleEntryUnzip(const fs::path& archivio, const fs::path& cartella,
                               const OpzioniUnzip& opzioni, const FunzioniUnzip& funzioni) {
  if (archivio.empty() || cartella.empty())
    return {Esito::ParametroNonValido, "Archivio o cartella di destinazione non indicati."};
  std::error_code ec;
  const auto stato = fs::status(archivio, ec);
  // A missing file is let through here so that the next check can report it as NonTrovato and not
  // as a read error.
  if (ec && ec != std::errc::no_such_file_or_directory)
    return {Esito::ErroreLettura, "Impossibile leggere l'archivio \"" + Testo(archivio) +
                                      "\": " + DescrizioneErroreSistema(ec.value())};
  if (!fs::exists(stato)) return ErroreApertura(archivio, ZIP_ER_NOENT);
  // An empty file would open as an empty archive.
  if (!fs::is_regular_file(stato) || fs::file_size(archivio, ec) == 0 || ec)
    return ErroreApertura(archivio, ZIP_ER_NOZIP);

  int codice = 0;
  // ZIP_CHECKCONS asks libzip for stricter consistency checks on opening, so a contradictory
  // archive fails here, before any entry is looked at.
  std::unique_ptr<zip_t, ChiudiZip> za(
      zip_open(archivio.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codice));
  // The file is there: whatever libzip calls it, an archive it cannot open is no missing one.
  if (!za) return ErroreApertura(archivio, codice == ZIP_ER_NOENT ? ZIP_ER_NOZIP : codice);

  std::vector<Membro> membri;
  if (Risultato r = Esamina(za.get(), opzioni.limiti, membri); !r.ok()) return r;

  const fs::path base = fs::absolute(cartella, ec);
  // create_directories returns false when the folder is already there, hence the second test.
  // is_directory follows links, so the target itself may be a link; only the folders below it may
  // not.
  if (ec || !(fs::create_directories(base, ec) || fs::is_directory(base)))
    return {Esito::ErroreScrittura, "Impossibile creare la cartella \"" + Testo(cartella) +
                                        "\": " + DescrizioneErroreSistema(ec.value())};

  for (const Membro& m : membri) {
    const auto& parti = m.nome.parti;
    fs::path finale;
    if (m.cartella) {
      if (Risultato r = PreparaCartelle(base, parti, parti.size(), finale); !r.ok()) return r;
      Stampa(funzioni, MessaggioZip::Tipo::Cartella, m.stampato());
      continue;
    }
    // The last part is the file name: "a/b/c.txt" prepares two folders. VerificaNomeMembro never
    // returns an empty list, so the subtraction cannot wrap.
    if (Risultato r = PreparaCartelle(base, parti, parti.size() - 1, finale); !r.ok()) return r;
    finale /= parti.back();

    // Looks at the link itself, so a link with no target still counts as something to replace, and
    // a link to a folder is not taken for a folder.
    const auto esistente = fs::symlink_status(finale, ec);
    if (fs::is_directory(esistente))
      return {Esito::ErroreScrittura, "Impossibile estrarre \"" + Testo(finale) +
                                          "\": esiste una cartella con lo stesso nome."};
    if (fs::exists(esistente) || fs::is_symlink(esistente)) {
      // No is the answer when nobody decides: without sovrascriviTutto, and without both the wish
      // to ask and a callback, an existing file is kept.
      Sostituzione risposta = Sostituzione::No;
      if (opzioni.sovrascriviTutto)
        risposta = Sostituzione::Si;
      else if (opzioni.chiediPrimaDiSostituire && funzioni.ChiediSostituzione)
        risposta = funzioni.ChiediSostituzione(finale);
      if (risposta == Sostituzione::Annulla)
        return {Esito::Annullato, "Estrazione annullata: \"" + Testo(finale) +
                                      "\" e i file seguenti non sono stati estratti."};
      // A skipped member is not a failure; the run goes on and can still end well.
      if (risposta != Sostituzione::Si) {
        Stampa(funzioni, MessaggioZip::Tipo::Saltato, m.stampato());
        continue;
      }
    }
    // Sent before the work starts, so a member that then fails has already been announced.
    Stampa(funzioni, MessaggioZip::Tipo::File, m.stampato());
    if (Risultato r = Estrai(za.get(), m, finale, funzioni); !r.ok()) return r;
  }
  return {};
}

}  // namespace q4::zip
