/*
 * Implements file and folder operations on std::filesystem and a few Linux calls, turning each
 * failure into an error number with the path it concerns. The public methods check names and
 * destinations first, in an order that decides which number is reported, then call the helpers
 * that copy, delete or list. Copies are written under a hidden provisional name and renamed when
 * whole. Moves try a rename first, and only across volumes copy and then delete the source. Links
 * are inspected as themselves wherever following them could touch something outside the given
 * path.
 */
#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fs/Interno.h"

namespace q4::fs {

using namespace interno;

namespace interno {

int NumeroDaErrno(int err, int seMancante) {
  switch (err) {
    case 0:
      return NessunErrore;
    case ENOENT:
      // ENOENT does not say whether the entry or a folder above it is missing, so the caller
      // supplies the number that fits its operation.
      return seMancante;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return PercorsoNonTrovato;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EISDIR:
      return AutorizzazioneNegata;
    case EEXIST:
    case ENOTEMPTY:
      return FileEsistente;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DiscoPieno;
    case ENOMEM:
      return MemoriaInsufficiente;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
      return PerifericaNonDisponibile;
    default:
      return ErroreAccessoPercorso;
  }
}

int NumeroDaSistema(const std::error_code& ec, int seMancante) {
  if (!ec) return NessunErrore;
  // Only in these two categories is the value an errno; a number from another category would be
  // misread by the table.
  if (ec.category() == std::generic_category() || ec.category() == std::system_category())
    return NumeroDaErrno(ec.value(), seMancante);
  return ErroreAccessoPercorso;
}

bool SolaLettura(const stdfs::file_status& st) {
  // Only the owner's bit counts. SetReadOnly gives back the same bit, so the two agree.
  return (st.permissions() & stdfs::perms::owner_write) == stdfs::perms::none;
}

// A hidden name beside `a` that nothing uses.
stdfs::path NomeProvvisorio(const stdfs::path& a) {
  // The counter keeps threads of this process apart and the process id keeps programs apart. A
  // name left by an earlier process with the same id is skipped by the loop.
  static std::atomic<unsigned> contatore{0};
  stdfs::path padre = a.parent_path();
  if (padre.empty()) padre = ".";
  for (;;) {
    stdfs::path p = padre / (PrefissoCopiaParziale + std::to_string(::getpid()) + "-" +
                             std::to_string(++contatore));
    std::error_code ec;
    const stdfs::file_status st = stdfs::symlink_status(p, ec);
    // A link that points nowhere counts as taken, since the link itself is examined. A status that
    // cannot be read also ends the loop: the caller's attempt to create the file then reports the
    // failure, where another round would repeat for ever.
    if (st.type() == stdfs::file_type::not_found || st.type() == stdfs::file_type::none) return p;
  }
}

}  // namespace interno

namespace {

bool HaCaratteriJolly(QStringView s) { return s.contains(u'*') || s.contains(u'?'); }

// For the destination of a copy or move, a final separator means "into this folder". A lone "/" is
// not counted.
bool TerminaConSeparatore(const QString& s) { return s.size() > 1 && s.endsWith(u'/'); }

// The path without trailing separators ("/" itself stays).
stdfs::path Normale(const QString& s) {
  QString t = s;
  while (t.size() > 1 && t.endsWith(u'/')) t.chop(1);
  return P(t);
}

// Follows links, while StatoLink looks at the link itself. For a link whose target is gone this
// one says not found and StatoLink says the name is taken, which is why the tests for a free
// destination use the other.
stdfs::file_status Stato(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::status(p, ec);
}
stdfs::file_status StatoLink(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::symlink_status(p, ec);
}
bool Esiste(const stdfs::file_status& st) {
  // Type none means the status could not be read; such an entry is treated as missing.
  return st.type() != stdfs::file_type::not_found && st.type() != stdfs::file_type::none;
}
bool Cartella(const stdfs::path& p) { return stdfs::is_directory(Stato(p)); }

stdfs::path Padre(const stdfs::path& p) {
  stdfs::path padre = p.parent_path();
  return padre.empty() ? stdfs::path(".") : padre;
}

// The number for a missing entry: 53 when its folder exists, 76 when the folder is missing.
int NumeroMancante(const stdfs::path& p) {
  return Cartella(Padre(p)) ? FileNonTrovato : PercorsoNonTrovato;
}

Esito Errore(int n, const stdfs::path& p) { return Esito::Errore(n, Q(p)); }

// True when `interno` is `cartella` or lies inside it.
bool Dentro(const stdfs::path& interno, const stdfs::path& cartella) {
  std::error_code ec;
  // Links and ".." are resolved first, so a folder reached by another route is still recognised.
  // The weak form accepts a final part that does not exist yet, as a destination usually does not.
  const stdfs::path a = stdfs::weakly_canonical(interno, ec);
  if (ec) return false;
  const stdfs::path b = stdfs::weakly_canonical(cartella, ec);
  if (ec) return false;
  auto ia = a.begin();
  // Compared component by component, not as text: "/a/bc" does not lie in "/a/b", while "/a/b/c"
  // and "/a/b" itself do.
  for (auto ib = b.begin(); ib != b.end(); ++ib, ++ia)
    if (ia == a.end() || *ia != *ib) return false;
  return true;
}

// The names of a folder's entries, sorted; false when it cannot be read.
bool NomiVoci(const stdfs::path& cartella, std::vector<stdfs::path>& voci, std::error_code& ec) {
  voci.clear();
  stdfs::directory_iterator it(cartella, ec), fine;
  if (ec) return false;
  for (; it != fine; it.increment(ec)) {
    if (ec) return false;
    // Full paths, gathered before the callers act: they delete or copy while walking this list,
    // and the folder iterator is no longer in use by then.
    voci.push_back(it->path());
  }
  std::sort(voci.begin(), voci.end());
  return true;
}

// Rename that never replaces an existing destination.
int RinominaSenzaSostituire(const stdfs::path& da, const stdfs::path& a) {
  if (::renameat2(AT_FDCWD, da.c_str(), AT_FDCWD, a.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two say that the file system or the kernel lacks the flag. Any other errno is the
  // answer, including the EEXIST and EXDEV that the move operations tell apart.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse by itself: test, then rename.
  if (Esiste(StatoLink(a))) return EEXIST;
  if (::rename(da.c_str(), a.c_str()) == 0) return 0;
  return errno;
}

// The errno CopiaContenuto gives for a source that is not a plain file (a pipe, a device).
constexpr int NonOrdinario = -1;

// The bytes of `da` into the new file `a`; 0, or the errno of the step that failed (the
// standard library's copy reports a full disk as a plain input/output error), NonOrdinario for
// a source that is no plain file. Only the size the file had when opened is copied: a file that
// grows meanwhile is refused rather than followed without end.
int CopiaContenuto(const stdfs::path& da, const stdfs::path& a, bool& letturaFallita) {
  // Tells CopiaFile which path to blame. It starts true because the steps up to the size concern
  // the source, and turns false before the destination is touched.
  letturaFallita = true;
  // Without blocking: a pipe put in the file's place must not hold the copy for ever.
  const int in = ::open(da.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return errno;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    // Negative, so it cannot be confused with an errno.
    return NonOrdinario;
  }
  off_t resto = st.st_size;
  letturaFallita = false;
  // O_EXCL refuses a name that is already there, a link included. With mode 0600 only the owner
  // can read the bytes until CopiaFile sets the source's permissions.
  const int out = ::open(a.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    // Saved at once, since closing the source may change errno.
    const int err = errno;
    ::close(in);
    return err;
  }
  std::vector<char> blocco(1 << 20);
  int err = 0;
  for (;;) {
    // One byte past the size: a file that grew is told from one that did not.
    const std::size_t chiesti =
        static_cast<std::size_t>(std::min<off_t>(resto + 1, off_t(blocco.size())));
    // For a file of 10 bytes, 11 are asked for and 10 arrive; then `resto` is 0, 1 is asked for
    // and 0 arrive, which ends the copy. Had the file grown, that last read would return 1 > 0 and
    // the copy would be refused.
    const ssize_t letti = ::read(in, blocco.data(), chiesti);
    if (letti < 0) {
      if (errno == EINTR) continue;
      err = errno;
      letturaFallita = true;
      break;
    }
    if (letti == 0) break;
    if (letti > resto) {
      err = EIO;
      letturaFallita = true;
      break;
    }
    resto -= letti;
    // A write may take only part of the block, so it resumes after the bytes already written. An
    // interrupted call leaves `err` at 0 and is repeated; any other failure ends the loop.
    for (ssize_t fatti = 0; fatti < letti && !err;) {
      const ssize_t n = ::write(out, blocco.data() + fatti, size_t(letti - fatti));
      if (n < 0) {
        if (errno != EINTR) err = errno;
        continue;
      }
      fatti += n;
    }
    if (err) break;
  }
  ::close(in);
  // Some file systems report a failed write only at the close. An earlier error is kept, being
  // nearer to the cause.
  if (::close(out) != 0 && !err) err = errno;
  return err;
}

Esito CopiaFile(const stdfs::path& da, const stdfs::path& a, bool sovrascrivi,
                Collegamento collegamento) {
  // The status follows links, so with Collegamento::Segui a link to a plain file is copied as the
  // content of its target.
  const stdfs::file_status stDa = Stato(da);
  if (!Esiste(stDa) || stdfs::is_directory(stDa)) return Errore(NumeroMancante(da), da);
  // Only plain files are copied: a pipe would hold the copy for ever, a device (a link to
  // /dev/zero) would fill the disk.
  if (!stdfs::is_regular_file(stDa) ||
      (collegamento == Collegamento::Rifiuta && stdfs::is_symlink(StatoLink(da))))
    return Errore(FileNonOrdinario, da);
  if (!Cartella(Padre(a))) return Errore(PercorsoNonTrovato, a);
  const stdfs::file_status stA = Stato(a);
  if (stdfs::is_directory(stA)) return Errore(AutorizzazioneNegata, a);
  if (Esiste(stA)) {
    if (!sovrascrivi) return Errore(FileEsistente, a);
    if (SolaLettura(stA)) return Errore(AutorizzazioneNegata, a);
    std::error_code ec;
    // Two paths can name one file, through a link or a hard link; copying it onto itself is
    // refused.
    if (stdfs::equivalent(da, a, ec)) return Errore(AutorizzazioneNegata, a);
  }
  // The copy goes to a hidden name of its own beside the destination and takes the final name
  // only when whole: a full disk or a failed read never leaves part of a file under that name.
  const stdfs::path provvisorio = NomeProvvisorio(a);
  bool letturaFallita = false;
  if (const int err = CopiaContenuto(da, provvisorio, letturaFallita)) {
    std::error_code ignora;
    stdfs::remove(provvisorio, ignora);
    if (err == NonOrdinario) return Errore(FileNonOrdinario, da);
    // The missing-entry number is worked out for the source, and the path reported is the side on
    // which CopiaContenuto stopped.
    return Errore(NumeroDaErrno(err, NumeroMancante(da)), letturaFallita ? da : a);
  }
  std::error_code ec;
  // A copy keeps the date of last change and the read-only mark of its source.
  const auto quando = stdfs::last_write_time(da, ec);
  // Date and permissions are set on a best-effort basis: `ec` is cleared after each, so a file
  // system that cannot hold them does not make the copy fail.
  if (!ec) stdfs::last_write_time(provvisorio, quando, ec);
  ec.clear();
  stdfs::permissions(provvisorio, stDa.permissions(), stdfs::perm_options::replace, ec);
  ec.clear();
  // The rename puts the whole copy over an existing destination in one step, so a reader finds
  // either the old file or the new one.
  stdfs::rename(provvisorio, a, ec);
  if (ec) {
    std::error_code ignora;
    stdfs::remove(provvisorio, ignora);
    return Errore(NumeroDaSistema(ec, PercorsoNonTrovato), a);
  }
  return Esito::Ok();
}

// `collegamenti`: true to copy a link as the link (a move), false to refuse it (a copy). A file
// for which `lascia` is true is not copied.
Esito CopiaCartella(const stdfs::path& da, const stdfs::path& a, bool sovrascrivi,
                    bool collegamenti, const std::function<bool(const QString&)>& lascia = {}) {
  // The link itself is looked at first: a link that leads nowhere occupies the name and gives 58,
  // where following it would suggest the name is free.
  const stdfs::file_status stA = StatoLink(a);
  if (Esiste(stA)) {
    // An existing folder is not an error: the entries are merged into it, and `sovrascrivi`
    // decides only about files that meet one another.
    if (!stdfs::is_directory(Stato(a))) return Errore(FileEsistente, a);
  } else {
    if (!Cartella(Padre(a))) return Errore(PercorsoNonTrovato, a);
    std::error_code ec;
    stdfs::create_directory(a, ec);
    if (ec) return Errore(NumeroDaSistema(ec, PercorsoNonTrovato), a);
  }
  std::vector<stdfs::path> voci;
  std::error_code ec;
  if (!NomiVoci(da, voci, ec)) return Errore(NumeroDaSistema(ec, PercorsoNonTrovato), da);
  for (const stdfs::path& voce : voci) {
    const stdfs::path meta = a / voce.filename();
    const stdfs::file_status st = StatoLink(voce);
    if (stdfs::is_symlink(st)) {
      // A link is never followed: it may point back up, or out of the folder copied.
      if (!collegamenti) return Errore(FileNonOrdinario, voce);
      // A name already taken at the destination is kept, and the link is passed over without an
      // error.
      if (!Esiste(StatoLink(meta))) {
        stdfs::copy_symlink(voce, meta, ec);
        if (ec) return Errore(NumeroDaSistema(ec, PercorsoNonTrovato), meta);
      }
      continue;
    }
    // A pipe, a socket or a device is no file of anyone's folder: left where it is.
    if (!stdfs::is_directory(st) && !stdfs::is_regular_file(st)) continue;
    // `lascia` receives the full source path and is asked about files only; folders are always
    // entered, so an empty one is still created.
    if (lascia && !stdfs::is_directory(st) && lascia(Q(voce))) continue;
    const Esito e = stdfs::is_directory(st)
                        ? CopiaCartella(voce, meta, sovrascrivi, collegamenti, lascia)
                        : CopiaFile(voce, meta, sovrascrivi, Collegamento::Rifiuta);
    // The first failure ends the whole copy, leaving what was copied so far. MoveFolder cleans
    // that up itself.
    if (e.fallito()) return e;
  }
  return Esito::Ok();
}

// Deletes depth first, since a folder can be removed only once it is empty. Without `forza` the
// first read-only entry stops it, and the entries sorted before that one are already gone.
Esito CancellaAlbero(const stdfs::path& cartella, bool forza) {
  std::error_code ec;
  if (SolaLettura(StatoLink(cartella))) {
    if (!forza) return Errore(AutorizzazioneNegata, cartella);
    // Entries can be removed only from a folder that is writable. If this change fails, the
    // removals below report the error.
    stdfs::permissions(cartella, stdfs::perms::owner_write, stdfs::perm_options::add, ec);
    ec.clear();
  }
  std::vector<stdfs::path> voci;
  if (!NomiVoci(cartella, voci, ec))
    return Errore(NumeroDaSistema(ec, PercorsoNonTrovato), cartella);
  for (const stdfs::path& voce : voci) {
    const stdfs::file_status st = StatoLink(voce);
    // Judged without following links: a link to a folder falls through to the plain removal, so
    // its target's content is not touched.
    if (stdfs::is_directory(st)) {
      const Esito e = CancellaAlbero(voce, forza);
      if (e.fallito()) return e;
      continue;
    }
    // The system looks at the folder's permissions when deleting, not the file's, so a read-only
    // file has to be refused here. Links are exempt because their own permission bits carry no
    // protection.
    if (!forza && !stdfs::is_symlink(st) && SolaLettura(st))
      return Errore(AutorizzazioneNegata, voce);
    stdfs::remove(voce, ec);
    if (ec) return Errore(NumeroDaSistema(ec, FileNonTrovato), voce);
  }
  stdfs::remove(cartella, ec);
  if (ec) return Errore(NumeroDaSistema(ec, PercorsoNonTrovato), cartella);
  return Esito::Ok();
}

enum class Tipo { File, Cartelle, Tutto };

Risultato<QStringList> Elenca(const QString& cartella, QStringView modello, Tipo tipo) {
  Risultato<QStringList> r;
  const stdfs::path c = Normale(cartella);
  if (cartella.isEmpty() || !Cartella(c)) {
    r.esito = Esito::Errore(PercorsoNonTrovato, cartella);
    return r;
  }
  std::vector<stdfs::path> voci;
  std::error_code ec;
  if (!NomiVoci(c, voci, ec)) {
    r.esito = Esito::Errore(NumeroDaSistema(ec, PercorsoNonTrovato), cartella);
    return r;
  }
  for (const stdfs::path& voce : voci) {
    const QString nome = Q(voce.filename());
    if (nome.startsWith(u'.')) continue;  // hidden
    // Follows links, so that a link to a folder is filtered as a folder.
    const bool dir = stdfs::is_directory(Stato(voce));
    // A pipe, a socket or a device is no file: never listed, so never opened. A link stays
    // listed (a link to a folder among the folders), for its reader to refuse.
    const stdfs::file_status st = StatoLink(voce);
    if (!dir && !stdfs::is_regular_file(st) && !stdfs::is_symlink(st)) continue;
    if ((tipo == Tipo::File && dir) || (tipo == Tipo::Cartelle && !dir)) continue;
    if (!CorrispondeModello(nome, modello)) continue;
    r.valore.append(nome);
  }
  // Case is ignored first and used only to break ties, which gives names differing in case alone a
  // fixed order: "b", "a", "A" becomes "A", "a", "b".
  std::sort(r.valore.begin(), r.valore.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return r;
}

}  // namespace

bool CorrispondeModello(QStringView nome, QStringView modello) {
  // "*.*" is answered here because the loop below would demand a dot, and names without one are
  // meant to match as well.
  if (modello == u"*.*" || modello == u"*") return true;
  auto uguali = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
  // `stellaM` is the place of the last star in the pattern and `stellaN` the place in the name
  // from which the rest is being tried. For "*.jpg" and "a.b.jpg", the dot at 1 matches but "b" is
  // not "j"; the try restarts at 2, then at 3, where ".jpg" fits to the end.
  qsizetype n = 0, m = 0, stellaM = -1, stellaN = 0;
  while (n < nome.size()) {
    if (m < modello.size() && modello[m] == u'*') {
      stellaM = m++;
      stellaN = n;
    } else if (m < modello.size() && (modello[m] == u'?' || uguali(modello[m], nome[n]))) {
      ++m;
      ++n;
    } else if (stellaM >= 0) {
      // The last star takes one character more and the pattern resumes just after it. Earlier
      // stars need no retry, since the shortest match for them leaves the most name for the rest.
      m = stellaM + 1;
      n = ++stellaN;
    } else {
      return false;
    }
  }
  while (m < modello.size() && modello[m] == u'*') ++m;
  // The name is used up; it matches only if nothing but stars was left in the pattern.
  return m == modello.size();
}

bool FileSystem::FileExists(const QString& percorso) const {
  // A path ending in a separator can only name a folder.
  if (percorso.isEmpty() || TerminaConSeparatore(percorso)) return false;
  const stdfs::file_status st = Stato(P(percorso));
  return Esiste(st) && !stdfs::is_directory(st);
}

bool FileSystem::FolderExists(const QString& percorso) const {
  return !percorso.isEmpty() && Cartella(Normale(percorso));
}

Esito FileSystem::CreateFolder(const QString& percorso) const {
  if (percorso.isEmpty()) return Esito::Errore(PercorsoNonTrovato);
  const stdfs::path p = Normale(percorso);
  // A link that leads nowhere also holds the name, so it is reported as an existing entry.
  if (Esiste(StatoLink(p))) return Errore(FileEsistente, p);
  // Only the last folder is made; a missing parent is an error and is not created along the way.
  if (!Cartella(Padre(p))) return Errore(PercorsoNonTrovato, p);
  std::error_code ec;
  stdfs::create_directory(p, ec);
  if (ec) return Errore(NumeroDaSistema(ec, PercorsoNonTrovato), p);
  return Esito::Ok();
}

bool CopiaParziale(QStringView nome) {
  return nome.startsWith(QLatin1String(PrefissoCopiaParziale));
}

// Removes each plain file whose name has the prefix of NomeProvvisorio, at any depth. That
// includes one still being written, so no copy may be running in this folder. The paths are
// gathered first, so the walk does not meet its own deletions.
Esito TogliCopieParziali(const QString& cartella) {
  std::vector<stdfs::path> parziali;
  std::error_code ec;
  for (stdfs::recursive_directory_iterator it(P(cartella), ec), fine; !ec && it != fine;
       it.increment(ec)) {
    std::error_code tipo;
    // is_regular_file follows links, hence the separate test that leaves links alone.
    if (CopiaParziale(Q(it->path().filename())) && it->is_regular_file(tipo) &&
        !it->is_symlink(tipo))
      parziali.push_back(it->path());
  }
  // A walk that broke off is reported, but the files found up to then are still removed.
  Esito r = ec ? Errore(NumeroDaSistema(ec, PercorsoNonTrovato), P(cartella)) : Esito::Ok();
  for (const stdfs::path& p : parziali) {
    stdfs::remove(p, ec);
    // Only the first failure is kept; the remaining files are tried all the same.
    if (ec && r.riuscito()) r = Errore(NumeroDaSistema(ec, FileNonTrovato), p);
  }
  return r;
}

Esito FileSystem::DeleteFolder(const QString& percorso, bool forza) const {
  if (percorso.isEmpty()) return Esito::Errore(PercorsoNonTrovato);
  const stdfs::path p = Normale(percorso);
  const stdfs::file_status st = StatoLink(p);
  if (stdfs::is_symlink(st) && Cartella(p)) {
    // A link to a folder: the link goes, what it points to stays.
    std::error_code ec;
    stdfs::remove(p, ec);
    return ec ? Errore(NumeroDaSistema(ec, PercorsoNonTrovato), p) : Esito::Ok();
  }
  // A plain file, or a link that leads to no folder, gets the number for a missing folder.
  if (!stdfs::is_directory(st)) return Errore(PercorsoNonTrovato, p);
  return CancellaAlbero(p, forza);
}

Esito FileSystem::DeleteFile(const QString& percorsoOModello, bool forza) const {
  if (percorsoOModello.isEmpty() || TerminaConSeparatore(percorsoOModello))
    return Esito::Errore(FileNonTrovato, percorsoOModello);
  const stdfs::path p = P(percorsoOModello);
  const QString nome = Q(p.filename());
  // Wildcards count in the last component only; in the folders above they are ordinary characters.
  if (!HaCaratteriJolly(nome)) {
    const stdfs::file_status st = StatoLink(p);
    // A folder is treated like a missing file: its parent exists, so the number is 53.
    if (!Esiste(st) || stdfs::is_directory(st)) return Errore(NumeroMancante(p), p);
    if (!forza && !stdfs::is_symlink(st) && SolaLettura(st)) return Errore(AutorizzazioneNegata, p);
    std::error_code ec;
    stdfs::remove(p, ec);
    return ec ? Errore(NumeroDaSistema(ec, FileNonTrovato), p) : Esito::Ok();
  }
  const stdfs::path cartella = Padre(p);
  if (!Cartella(cartella)) return Errore(PercorsoNonTrovato, p);
  std::vector<stdfs::path> voci;
  std::error_code ec;
  if (!NomiVoci(cartella, voci, ec)) return Errore(NumeroDaSistema(ec, PercorsoNonTrovato), p);
  bool trovato = false;
  for (const stdfs::path& voce : voci) {
    const stdfs::file_status st = StatoLink(voce);
    // Unlike the listings, this does not skip names starting with a dot: "*" deletes hidden files
    // too. Folders are passed over.
    if (stdfs::is_directory(st) || !CorrispondeModello(Q(voce.filename()), nome)) continue;
    trovato = true;
    // The deletion stops here, and matching files sorted earlier have already been removed.
    if (!forza && !stdfs::is_symlink(st) && SolaLettura(st))
      return Errore(AutorizzazioneNegata, voce);
    stdfs::remove(voce, ec);
    if (ec) return Errore(NumeroDaSistema(ec, FileNonTrovato), voce);
  }
  // A pattern that matched nothing is an error, as a missing single file is.
  return trovato ? Esito::Ok() : Errore(FileNonTrovato, p);
}

Esito FileSystem::CopyFile(const QString& sorgente, const QString& destinazione, bool sovrascrivi,
                           Collegamento collegamento) const {
  if (sorgente.isEmpty()) return Esito::Errore(FileNonTrovato);
  if (destinazione.isEmpty()) return Esito::Errore(PercorsoNonTrovato);
  const stdfs::path da = P(sorgente);
  stdfs::path a = Normale(destinazione);
  // Copying "/x/a.txt" to "/y/" writes "/y/a.txt". Without the separator, "/y" is the name of the
  // copy itself and is refused if a folder stands there.
  if (TerminaConSeparatore(destinazione)) a /= da.filename();
  return CopiaFile(da, a, sovrascrivi, collegamento);
}

Esito FileSystem::CopyFolder(const QString& sorgente, const QString& destinazione, bool sovrascrivi,
                             const std::function<bool(const QString&)>& lascia) const {
  if (sorgente.isEmpty() || destinazione.isEmpty()) return Esito::Errore(PercorsoNonTrovato);
  const stdfs::path da = Normale(sorgente);
  if (!Cartella(da)) return Errore(PercorsoNonTrovato, da);
  if (stdfs::is_symlink(StatoLink(da))) return Errore(FileNonOrdinario, da);
  stdfs::path a = Normale(destinazione);
  if (TerminaConSeparatore(destinazione)) a /= da.filename();
  // Copying a folder into itself would keep finding the entries it has just made.
  if (Dentro(a, da)) return Errore(AutorizzazioneNegata, a);
  return CopiaCartella(da, a, sovrascrivi, false, lascia);
}

Esito FileSystem::MoveFile(const QString& sorgente, const QString& destinazione) const {
  if (sorgente.isEmpty()) return Esito::Errore(FileNonTrovato);
  if (destinazione.isEmpty()) return Esito::Errore(PercorsoNonTrovato);
  const stdfs::path da = P(sorgente);
  const stdfs::file_status st = StatoLink(da);
  if (!Esiste(st) || stdfs::is_directory(st)) return Errore(NumeroMancante(da), da);
  stdfs::path a = Normale(destinazione);
  if (TerminaConSeparatore(destinazione)) a /= da.filename();
  if (!Cartella(Padre(a))) return Errore(PercorsoNonTrovato, a);
  if (Esiste(StatoLink(a))) return Errore(FileEsistente, a);
  // The rename refuses an existing destination itself, which covers an entry that appeared after
  // the test above.
  const int err = RinominaSenzaSostituire(da, a);
  if (err == 0) return Esito::Ok();
  if (err != EXDEV) return Errore(NumeroDaErrno(err, FileNonTrovato), err == EEXIST ? a : da);
  // Another volume: copy, then remove the source.
  const Esito copia = CopiaFile(da, a, false, Collegamento::Segui);
  // The source is removed only once the copy stands whole under its final name. If that removal
  // fails, both files exist and the error names the source.
  if (copia.fallito()) return copia;
  std::error_code ec;
  stdfs::remove(da, ec);
  return ec ? Errore(NumeroDaSistema(ec, FileNonTrovato), da) : Esito::Ok();
}

// Puts the source over the destination with a single rename, so there is no moment without a file
// at that name. It has no copying fallback: between two volumes it fails with 75 and both files
// stay. A trailing separator does not mean "into the folder" here; an existing folder is refused.
Esito FileSystem::ReplaceFile(const QString& sorgente, const QString& destinazione,
                              bool forza) const {
  if (sorgente.isEmpty()) return Esito::Errore(FileNonTrovato);
  if (destinazione.isEmpty()) return Esito::Errore(PercorsoNonTrovato);
  const stdfs::path da = P(sorgente);
  const stdfs::file_status st = StatoLink(da);
  if (!Esiste(st) || stdfs::is_directory(st)) return Errore(NumeroMancante(da), da);
  const stdfs::path a = Normale(destinazione);
  if (!Cartella(Padre(a))) return Errore(PercorsoNonTrovato, a);
  const stdfs::file_status stA = StatoLink(a);
  if (stdfs::is_directory(stA)) return Errore(AutorizzazioneNegata, a);
  // A rename does not look at the permissions of the file it replaces, so the read-only mark is
  // enforced here.
  if (!forza && Esiste(stA) && !stdfs::is_symlink(stA) && SolaLettura(stA))
    return Errore(AutorizzazioneNegata, a);
  if (::rename(da.c_str(), a.c_str()) == 0) return Esito::Ok();
  // Read before anything else runs, because building the error could change it.
  const int err = errno;
  return Errore(NumeroDaErrno(err, FileNonTrovato), err == ENOENT ? da : a);
}

Esito FileSystem::MoveFolder(const QString& sorgente, const QString& destinazione) const {
  if (sorgente.isEmpty() || destinazione.isEmpty()) return Esito::Errore(PercorsoNonTrovato);
  const stdfs::path da = Normale(sorgente);
  if (!Cartella(da)) return Errore(PercorsoNonTrovato, da);
  stdfs::path a = Normale(destinazione);
  if (TerminaConSeparatore(destinazione)) a /= da.filename();
  if (!Cartella(Padre(a))) return Errore(PercorsoNonTrovato, a);
  if (Esiste(StatoLink(a))) return Errore(FileEsistente, a);
  // Tested before the rename so that the answer is the same number on one volume and across two.
  if (Dentro(a, da)) return Errore(AutorizzazioneNegata, a);
  const int err = RinominaSenzaSostituire(da, a);
  if (err == 0) return Esito::Ok();
  // EEXIST concerns the destination; the other failures are reported on the source.
  if (err != EXDEV) return Errore(NumeroDaErrno(err, PercorsoNonTrovato), err == EEXIST ? a : da);
  const Esito copia = CopiaCartella(da, a, false, true);
  if (copia.fallito()) {
    // The destination did not exist: what the copy got into it is no folder of anyone's.
    std::error_code ignora;
    stdfs::remove_all(a, ignora);
    return copia;
  }
  // Forced, because read-only entries have already been copied and must not leave half of the
  // source behind.
  return CancellaAlbero(da, true);
}

Risultato<int> FileSystem::Attributes(const QString& percorso) const {
  Risultato<int> r;
  const stdfs::path p = Normale(percorso);
  const stdfs::file_status st = Stato(p);
  if (percorso.isEmpty() || !Esiste(st)) {
    r.esito = Esito::Errore(percorso.isEmpty() ? FileNonTrovato : NumeroMancante(p), percorso);
    return r;
  }
  int a = stdfs::is_directory(st) ? AttrCartella : AttrArchivio;
  // The mark describes the target when the path is a link, as the status above follows it; the
  // hidden mark below goes by the name given.
  if (SolaLettura(st)) a |= AttrSolaLettura;
  if (Q(p.filename()).startsWith(u'.')) a |= AttrNascosto;
  r.valore = a;
  return r;
}

Esito FileSystem::SetAttributes(const QString& percorso, int attributi) const {
  // Only the read-only bit is applied. Other bits are ignored without an error, since hidden
  // follows from the name and folder from the entry.
  return SetReadOnly(percorso, (attributi & AttrSolaLettura) != 0);
}

bool FileSystem::IsReadOnly(const QString& percorso) const {
  const Risultato<int> a = Attributes(percorso);
  // A path that cannot be examined counts as not read-only.
  return a.riuscito() && (a.valore & AttrSolaLettura) != 0;
}

Esito FileSystem::SetReadOnly(const QString& percorso, bool solaLettura) const {
  const stdfs::path p = Normale(percorso);
  if (percorso.isEmpty() || !Esiste(Stato(p)))
    return Esito::Errore(percorso.isEmpty() ? FileNonTrovato : NumeroMancante(p), percorso);
  using stdfs::perms;
  std::error_code ec;
  // Setting the mark takes the write bit from everyone, while clearing it gives it back to the
  // owner alone: 0666 becomes 0444 and then 0644. The round trip does not restore the group's and
  // others' bits.
  if (solaLettura)
    stdfs::permissions(p, perms::owner_write | perms::group_write | perms::others_write,
                       stdfs::perm_options::remove, ec);
  else
    stdfs::permissions(p, perms::owner_write, stdfs::perm_options::add, ec);
  return ec ? Errore(NumeroDaSistema(ec, FileNonTrovato), p) : Esito::Ok();
}

Risultato<QDateTime> FileSystem::DateLastModified(const QString& percorso) const {
  Risultato<QDateTime> r;
  const stdfs::path p = Normale(percorso);
  // Links are followed, so a link whose target is gone is reported as missing and gives no date.
  if (percorso.isEmpty() || !Esiste(Stato(p))) {
    r.esito = Esito::Errore(percorso.isEmpty() ? FileNonTrovato : NumeroMancante(p), percorso);
    return r;
  }
  r.valore = QFileInfo(Q(p)).lastModified();
  return r;
}

Risultato<QStringList> FileSystem::Files(const QString& cartella, QStringView modello) const {
  return Elenca(cartella, modello, Tipo::File);
}
Risultato<QStringList> FileSystem::SubFolders(const QString& cartella, QStringView modello) const {
  return Elenca(cartella, modello, Tipo::Cartelle);
}
Risultato<QStringList> FileSystem::Entries(const QString& cartella, QStringView modello) const {
  return Elenca(cartella, modello, Tipo::Tutto);
}

}  // namespace q4::fs
