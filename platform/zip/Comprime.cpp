// Packing a folder: the tree is listed first (sorted, so an archive of the same folder always
// has its members in the same order), then every member is added with a source of our own that
// reads the file only when libzip writes it, so the print message of each member comes as that
// member is packed and the caller's progress bar follows the real work.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/zip/Descrizioni.h"
#include "platform/zip/Zip.h"

namespace fs = std::filesystem;

namespace q4::zip {

namespace {

// One member as the listing found it. ZpArchive completes the whole list before it creates a file,
// so a link or an unreadable folder is refused with nothing written yet.
struct Voce {
  fs::path percorso;
  std::string nome;  // stored name: relative, "/" separators, a folder ends with "/"
  bool cartella = false;
  std::uint64_t dimensione = 0;
  time_t modificato = 0;
};

// What the sources share with the call: the print callback and the first failure they met.
struct Contesto {
  // Points at ZpArchive's own argument; the sources that use it are run and freed before that
  // function returns.
  const FunzioniZip* funzioni = nullptr;
  // Kept apart from libzip's error because it names the file that failed, which libzip's code
  // cannot.
  std::string erroreSorgente;
};

std::string Testo(const fs::path& p) { return p.string(); }

// A time that cannot be read gives 0 and does not stop the packing.
time_t Modificato(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return 0;
  const auto sys = std::chrono::file_clock::to_sys(t);
  return std::chrono::system_clock::to_time_t(sys);
}

// Lists `cartella` in name order, each folder before its contents. Links and special files are
// an error: following a link could pack files from outside the album or loop forever.
bool Elenca(const fs::path& cartella, const std::string& prefisso, bool ricorsione,
            std::vector<Voce>& voci, Risultato& esito) {
  std::error_code ec;
  std::vector<fs::directory_entry> figli;
  // Opening and each step report through ec instead of throwing, so a folder that fails halfway
  // leaves the loop and is reported below, not packed in part.
  for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec))
    figli.push_back(*it);
  if (ec) {
    esito = {Esito::ErroreLettura,
             "Impossibile leggere la cartella \"" + Testo(cartella) + "\": " + ec.message()};
    return false;
  }
  // The iterator promises no order. Names are compared by their native bytes, without a locale, so
  // "B" comes before "a".
  std::sort(figli.begin(), figli.end(), [](const auto& a, const auto& b) {
    return a.path().filename().native() < b.path().filename().native();
  });
  for (const auto& figlio : figli) {
    // symlink_status does not follow a link, so a link to a folder or file is seen as a link and
    // reaches the refusal in the last branch.
    const auto stato = figlio.symlink_status(ec);
    // Leaves the loop with ec still set; the check after the loop turns it into a read error that
    // names the folder being listed.
    if (ec) break;
    const std::string nome = prefisso + figlio.path().filename().string();
    if (fs::is_directory(stato)) {
      // Without recursion a subfolder is left out altogether, not stored as an empty member.
      if (!ricorsione) continue;
      voci.push_back({figlio.path(), nome + "/", true, 0, Modificato(figlio.path())});
      // The inner call has already filled `esito`, so it goes up unchanged through every level.
      if (!Elenca(figlio.path(), nome + "/", ricorsione, voci, esito)) return false;
    } else if (fs::is_regular_file(stato)) {
      const auto dimensione = figlio.file_size(ec);
      if (ec) break;
      voci.push_back({figlio.path(), nome, false, dimensione, Modificato(figlio.path())});
    } else {
      esito = {Esito::MembroRifiutato, "\"" + Testo(figlio.path()) +
                                           "\" è un collegamento o un file speciale: l'archivio "
                                           "non viene creato."};
      return false;
    }
  }
  if (ec) {
    esito = {Esito::ErroreLettura,
             "Impossibile leggere la cartella \"" + Testo(cartella) + "\": " + ec.message()};
    return false;
  }
  return true;
}

// The data of one member, read from its file while libzip writes the archive.
struct Sorgente {
  Voce voce;
  Contesto* contesto = nullptr;
  std::FILE* file = nullptr;
  bool annunciata = false;
  zip_error_t errore;

  Sorgente(Voce v, Contesto* c) : voce(std::move(v)), contesto(c) { zip_error_init(&errore); }
  // Closes the file if the source is freed while still open, as may happen when the packing breaks
  // off.
  ~Sorgente() {
    if (file) std::fclose(file);
    zip_error_fini(&errore);
  }

  // The flag keeps the message to one per member even if libzip opens the source again.
  void Annuncia() {
    if (annunciata) return;
    annunciata = true;
    if (!contesto->funzioni->StampaMessaggioZip) return;
    MessaggioZip m;
    m.nome = voce.nome;
    if (voce.cartella) {
      m.tipo = MessaggioZip::Tipo::Cartella;
      m.testo = "   creating: " + voce.nome;
    } else {
      m.tipo = MessaggioZip::Tipo::File;
      m.testo = "  adding: " + voce.nome;
    }
    contesto->funzioni->StampaMessaggioZip(m);
  }

  // Records a failure twice: in `errore`, which libzip fetches with ZIP_SOURCE_ERROR, and as text
  // in the shared context, where only the first is kept. The -1 it returns is how a source tells
  // libzip that a command failed.
  zip_int64_t Fallisce(int codice, const std::string& testo) {
    zip_error_set(&errore, codice, errno);
    if (contesto->erroreSorgente.empty()) contesto->erroreSorgente = testo;
    return -1;
  }

  // The callback through which libzip drives one member; `dati` is the Sorgente given to
  // zip_source_function. What `dato` and `lunghezza` mean depends on the command: a buffer to fill
  // for a read, a zip_stat_t for a stat, an error record for an error. While the archive is
  // written, a member is opened, read until a read returns 0, and closed.
  static zip_int64_t Richiesta(void* dati, void* dato, zip_uint64_t lunghezza,
                               zip_source_cmd_t comando) {
    auto* s = static_cast<Sorgente*>(dati);
    switch (comando) {
      case ZIP_SOURCE_OPEN:
        s->Annuncia();
        if (s->voce.cartella) return 0;
        s->file = std::fopen(s->voce.percorso.c_str(), "rb");
        if (!s->file)
          return s->Fallisce(ZIP_ER_OPEN, "Impossibile aprire il file \"" +
                                              Testo(s->voce.percorso) +
                                              "\": " + std::strerror(errno));
        return 0;
      case ZIP_SOURCE_READ: {
        // A folder never has a file open, so its first read returns 0, the end of its data.
        if (!s->file) return 0;
        const std::size_t letti = std::fread(dato, 1, lunghezza, s->file);
        // A short count alone is only the end of the file; ferror tells a real failure from it.
        if (letti < lunghezza && std::ferror(s->file))
          return s->Fallisce(ZIP_ER_READ, "Impossibile leggere il file \"" +
                                              Testo(s->voce.percorso) +
                                              "\": " + std::strerror(errno));
        return static_cast<zip_int64_t>(letti);
      }
      case ZIP_SOURCE_CLOSE:
        if (s->file) std::fclose(s->file);
        s->file = nullptr;
        return 0;
      case ZIP_SOURCE_STAT: {
        // The macro yields null and sets `errore` when the buffer is too small for the structure.
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, dato, lunghezza, &s->errore);
        if (!st) return -1;
        zip_stat_init(st);
        st->mtime = s->voce.modificato;
        // libzip looks only at the fields whose bit is set in `valid`, so each assignment needs
        // its flag.
        st->valid |= ZIP_STAT_MTIME;
        st->size = s->voce.cartella ? 0 : s->voce.dimensione;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->errore, dato, lunghezza);
      case ZIP_SOURCE_FREE:
        // libzip sends this when the source's last reference goes, and the object must not be
        // touched afterwards. ZpArchive deletes it directly only when no source could be made
        // around it.
        delete s;
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        // The list of commands has to end with -1.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default:
        zip_error_set(&s->errore, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

// A new empty file beside `archivio`, reserved so that no other packing picks the same name.
fs::path RiservaTemporaneo(const fs::path& archivio, std::error_code& ec) {
  static std::atomic<unsigned> contatore{0};
  for (int tentativo = 0; tentativo < 1000; ++tentativo) {
    // The name extends the archive's own path, so the file lies in the same folder and the final
    // rename stays within one file system.
    fs::path p = archivio;
    p += ".parziale-" + std::to_string(::getpid()) + "-" + std::to_string(++contatore);
    // O_EXCL makes the test for an existing name and its creation a single step. The process id
    // keeps processes apart and the counter keeps calls within one apart; a name already there
    // gives EEXIST and the next number is tried.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      ec.clear();
      return p;
    }
    // Any other cause, such as a missing folder or no permission, would not change with another
    // name.
    if (errno != EEXIST) {
      ec = std::error_code(errno, std::generic_category());
      return {};
    }
  }
  ec = std::make_error_code(std::errc::file_exists);
  return {};
}

// Compares the paths by their components without looking at the disk, so both must be canonical
// already. "/a/bc" against "/a/b" gives "../bc" and is outside; equal paths give "." and count as
// inside.
bool Dentro(const fs::path& figlio, const fs::path& padre) {
  const auto rel = figlio.lexically_relative(padre);
  return !rel.empty() && *rel.begin() != "..";
}

// The high 16 bits hold the Unix mode and the low ones the DOS attributes. The modes are fixed, so
// the permissions of the packed files are not stored.
constexpr zip_uint32_t kAttributiFile = (S_IFREG | 0644u) << 16;
constexpr zip_uint32_t kAttributiCartella = ((S_IFDIR | 0755u) << 16) | 0x10u;  // 0x10: DOS folder

}  // namespace

Risultato ZpArchive(const fs::path& cartella, const fs::path& archivio, const OpzioniZip& opzioni,
                    const FunzioniZip& funzioni) {
  std::error_code ec;
  if (cartella.empty() || archivio.empty())
    return {Esito::ParametroNonValido, "Cartella o archivio non indicati."};
  if (!fs::is_directory(cartella, ec))
    return {Esito::NonTrovato, "La cartella \"" + Testo(cartella) + "\" non esiste."};
  const fs::path base = fs::weakly_canonical(fs::absolute(cartella, ec), ec);
  // The weak form resolves links and ".." in the part that exists and accepts a last part that
  // does not, as the archive usually is not there yet.
  const fs::path destinazione = fs::weakly_canonical(fs::absolute(archivio, ec), ec);
  if (ec) return {Esito::ParametroNonValido, "Percorso non valido: " + ec.message()};
  // An archive from an earlier run inside the folder would otherwise be listed and packed into its
  // own replacement.
  if (Dentro(destinazione, base) || destinazione == base)
    return {Esito::ParametroNonValido, "L'archivio \"" + Testo(archivio) +
                                           "\" non può stare dentro la cartella che contiene."};
  if (fs::is_directory(destinazione, ec))
    return {Esito::ParametroNonValido,
            "\"" + Testo(archivio) + "\" è una cartella, non un archivio."};

  // Stored names start with the packed folder's path below the root, if the root is above it.
  std::string prefisso;
  if (!opzioni.radice.empty()) {
    const fs::path radice = fs::weakly_canonical(fs::absolute(opzioni.radice, ec), ec);
    if (ec || (radice != base && !Dentro(base, radice)))
      return {Esito::ParametroNonValido, "La cartella \"" + Testo(cartella) +
                                             "\" non sta sotto \"" + Testo(opzioni.radice) + "\"."};
    // With root /a and folder /a/b/c the prefix is "b/c/". When the two are equal it stays empty
    // and names begin with the folder's own contents.
    if (radice != base) prefisso = base.lexically_relative(radice).generic_string() + "/";
  }

  std::vector<Voce> voci;
  if (!prefisso.empty()) {
    // The folders between the root and the packed folder are members of their own.
    std::string parziale;
    for (const auto& parte : fs::path(prefisso).relative_path()) {
      // The trailing "/" of the prefix can yield an empty last part, which is skipped: "b/c/"
      // gives the members "b/" and "b/c/".
      if (parte.empty()) continue;
      parziale += parte.string() + "/";
      voci.push_back({base, parziale, true, 0, Modificato(base)});
    }
  }
  Risultato esito;
  if (!Elenca(base, prefisso, opzioni.ricorsione, voci, esito)) return esito;
  // With a prefix the list already holds the folders leading to the packed one, so an empty folder
  // below the root still makes an archive.
  if (voci.empty())
    return {Esito::NienteDaArchiviare,
            "La cartella \"" + Testo(cartella) + "\" è vuota: non c'è nulla da archiviare."};

  const std::string citato = "l'archivio \"" + Testo(archivio) + "\"";
  const fs::path temporaneo = RiservaTemporaneo(destinazione, ec);
  if (ec) return ErroreScrittura(citato, ec.value());
  // Each failing return from here on goes through this, so the reserved file is not left behind; a
  // failure to remove it is ignored in favour of the result already at hand.
  auto scarta = [&](Risultato r) {
    std::error_code ignora;
    fs::remove(temporaneo, ignora);
    return r;
  };

  int codice = 0;
  // The reserved file already exists and is empty; ZIP_TRUNCATE makes libzip start a new archive
  // and disregard what is there.
  zip_t* za = zip_open(temporaneo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
  if (!za)
    return scarta({Esito::ErroreScrittura, "Impossibile creare l'archivio \"" + Testo(archivio) +
                                               "\": " + DescrizioneErroreZip(codice)});

  Contesto contesto;
  contesto.funzioni = &funzioni;
  for (const auto& voce : voci) {
    auto* sorgente = new Sorgente(voce, &contesto);
    zip_source_t* zs = zip_source_function(za, &Sorgente::Richiesta, sorgente);
    if (!zs) {
      delete sorgente;
      zip_discard(za);
      return scarta({Esito::ErroreScrittura, "Memoria insufficiente per creare l'archivio."});
    }
    const zip_int64_t indice = zip_file_add(za, voce.nome.c_str(), zs, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
      // zip_file_add takes the source over only when it succeeds. Freeing it here also deletes
      // `sorgente` through ZIP_SOURCE_FREE, so a delete of its own would be a second one.
      zip_source_free(zs);
      // Read before zip_discard, which frees the archive together with its error.
      const int motivo = zip_error_code_zip(zip_get_error(za));
      zip_discard(za);
      if (motivo == ZIP_ER_INVAL)
        return scarta({Esito::MembroRifiutato, "Il nome \"" + voce.nome +
                                                   "\" non è un nome UTF-8 valido: l'archivio "
                                                   "non viene creato."});
      return scarta(
          {Esito::ErroreScrittura, "Impossibile aggiungere \"" + voce.nome + "\" all'archivio."});
    }
    const auto i = static_cast<zip_uint64_t>(indice);
    zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX,
                                     voce.cartella ? kAttributiCartella : kAttributiFile);
    if (voce.cartella) zip_set_file_compression(za, i, ZIP_CM_STORE, 0);
  }

  // The members are read, compressed and written in this call, so the print messages and read
  // failures come from here. On failure the archive stays open and needs zip_discard, which must
  // wait until the result is built, since `e` points into the archive.
  if (zip_close(za) != 0) {
    const zip_error_t* e = zip_get_error(za);
    const int motivo = zip_error_code_zip(e);
    // The system's cause, when the failure has one (a zlib failure carries zlib's code).
    const int sistema = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
    Risultato r;
    // The order matters: a failing source also fails zip_close, and its own text names the file,
    // so it goes before anything deduced from libzip's codes.
    if (!contesto.erroreSorgente.empty())
      r = {Esito::ErroreLettura, contesto.erroreSorgente};
    else if (DiscoPienoDiSistema(sistema))
      // Whatever step met it: a seek that flushes what was buffered fails as a seek.
      r = ErroreScrittura(citato, sistema);
    else if (motivo == ZIP_ER_READ || motivo == ZIP_ER_OPEN)
      r = {Esito::ErroreLettura, std::string("Impossibile leggere i file da archiviare: ") +
                                     DescrizioneErroreZip(motivo)};
    else
      r = {Esito::ErroreScrittura,
           "Impossibile scrivere " + citato + ": " + DescrizioneErroreZip(motivo) +
               (sistema ? " (" + DescrizioneErroreSistema(sistema) + ")" : std::string())};
    zip_discard(za);
    return scarta(r);
  }

  // The rename replaces an archive of that name in one step, so an older one stays whole until the
  // new one is complete.
  fs::rename(temporaneo, destinazione, ec);
  if (ec)
    return scarta({Esito::ErroreScrittura, "Impossibile completare " + citato + ": " +
                                               DescrizioneErroreSistema(ec.value())});
  return {};
}

}  // namespace q4::zip
