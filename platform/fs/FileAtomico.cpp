/*
 * Reads and writes whole files and reports each failure as an error number with the path. Every
 * read passes through ApriFileInLettura, which checks the path, then checks the opened descriptor
 * again, and hands it to a QFile. Writes go to a temporary file that takes the final name only at
 * the end, through QSaveFile or through FileInSostituzione. The latter is used as Apri, then
 * Scrivi, then Conferma; its provisional name, while not empty, marks a file the destructor still
 * has to remove.
 */
#include "platform/fs/FileAtomico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>

#include "platform/fs/Interno.h"
#include "platform/text/Cp1252.h"

namespace q4::fs {

using namespace interno;

namespace {

int NumeroDaQt(QFileDevice::FileError e) {
  switch (e) {
    case QFileDevice::NoError:
      return NessunErrore;
    case QFileDevice::ResourceError:
      return DiscoPieno;
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
      return AutorizzazioneNegata;
    default:
      return ErroreAccessoPercorso;
  }
}

// The number for a failed write: a full disk (or a file-size limit) is told as such, whatever
// Qt's own code says; errno is read straight after the failing call.
int NumeroDaScrittura(const QFileDevice& f, int err) {
  if (err == ENOSPC || err == EDQUOT || err == EFBIG) return DiscoPieno;
  if (err == ENOMEM) return MemoriaInsufficiente;
  const int n = NumeroDaQt(f.error());
  // Qt may report no error although the call failed; the general number stands in then, so a
  // failed write never comes back as success.
  return n ? n : ErroreAccessoPercorso;
}

// 0 when the path may be read or written, otherwise the number for why not.
int ControllaPercorso(const QString& percorso, bool scrittura) {
  if (percorso.isEmpty()) return PercorsoNonTrovato;
  const stdfs::path p = P(percorso);
  std::error_code ec;
  // A bare name such as "a.txt" has an empty parent path, which means the current folder.
  const stdfs::path padre = p.parent_path().empty() ? stdfs::path(".") : p.parent_path();
  if (!stdfs::is_directory(padre, ec)) return PercorsoNonTrovato;
  const stdfs::file_status st = stdfs::status(p, ec);
  if (stdfs::is_directory(st)) return AutorizzazioneNegata;
  // A missing file is an error only for reading; a write is about to create it.
  if (!stdfs::exists(st)) return scrittura ? NessunErrore : FileNonTrovato;
  if (scrittura && SolaLettura(st)) return AutorizzazioneNegata;
  if (!scrittura && !stdfs::is_regular_file(st)) return FileNonOrdinario;
  return NessunErrore;
}

// Opens a plain file for reading without waiting on a pipe put in its place; -1 with the
// number in `numero` otherwise.
int ApriInLettura(const QString& percorso, int& numero) {
  const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    numero = errno == ENOENT ? FileNonTrovato : AutorizzazioneNegata;
    return -1;
  }
  struct stat st {};
  // Asked of the open descriptor and not of the path: the file may have been swapped after
  // ControllaPercorso looked at it, and this is the one that will be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    numero = FileNonOrdinario;
    return -1;
  }
  return fd;
}

}  // namespace

Esito ApriFileInLettura(const QString& percorso, QFile& f) {
  if (const int n = ControllaPercorso(percorso, false)) return Esito::Errore(n, percorso);
  int numero = 0;
  const int fd = ApriInLettura(percorso, numero);
  if (fd < 0) return Esito::Errore(numero, percorso);
  // From a successful open on, the QFile owns the descriptor and closes it. If the open fails it
  // is still ours to close.
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return Esito::Errore(NumeroDaQt(f.error()), percorso);
  }
  return Esito::Ok();
}

Esito ScriviFileAtomico(const QString& percorso, const QByteArray& contenuto) {
  if (const int n = ControllaPercorso(percorso, true)) return Esito::Errore(n, percorso);
  QSaveFile f(percorso);
  // Cleared before each step, so that a value left by an earlier call is not taken for the cause
  // when Qt fails without a system error.
  errno = 0;
  if (!f.open(QIODevice::WriteOnly)) return Esito::Errore(NumeroDaScrittura(f, errno), percorso);
  errno = 0;
  if (f.write(contenuto) != contenuto.size()) {
    const int n = NumeroDaScrittura(f, errno);
    f.cancelWriting();
    return Esito::Errore(n, percorso);
  }
  errno = 0;
  if (!f.commit()) return Esito::Errore(NumeroDaScrittura(f, errno), percorso);
  return Esito::Ok();
}

Esito RinominaSopra(const QString& da, const QString& a) {
  errno = 0;
  if (::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0)
    return Esito::Ok();
  return Esito::Errore(NumeroDaErrno(errno, PercorsoNonTrovato), a);
}

bool StessoMontaggio(const QString& a, const QString& b) {
  struct statx sa = {};
  struct statx sb = {};
  if (::statx(AT_FDCWD, QFile::encodeName(a).constData(), 0, STATX_MNT_ID, &sa) != 0 ||
      ::statx(AT_FDCWD, QFile::encodeName(b).constData(), 0, STATX_MNT_ID, &sb) != 0)
    return true;
  // A system too old to tell the mount tells the disk.
  if ((sa.stx_mask & sb.stx_mask & STATX_MNT_ID) != 0) return sa.stx_mnt_id == sb.stx_mnt_id;
  return sa.stx_dev_major == sb.stx_dev_major && sa.stx_dev_minor == sb.stx_dev_minor;
}

FileInSostituzione::FileInSostituzione(const QString& percorso) : percorso_(percorso) {}

FileInSostituzione::~FileInSostituzione() {
  // The name is empty when Apri never succeeded or when Conferma has already moved the file into
  // place; in both cases there is nothing to drop.
  if (provvisorio_.isEmpty()) return;
  file_.close();
  QFile::remove(provvisorio_);
}

bool FileInSostituzione::Apri() {
  // One provisional file at a time: a second Apri before Conferma would lose the name of the first
  // and leave it on the disk.
  if (!provvisorio_.isEmpty()) return false;
  if (const int n = ControllaPercorso(percorso_, true)) {
    Fallito(n);
    return false;
  }
  provvisorio_ = Q(NomeProvvisorio(P(percorso_)));
  file_.setFileName(provvisorio_);
  // NewOnly: a name taken meanwhile by anything else is never written through.
  errno = 0;
  if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    Fallito(NumeroDaScrittura(file_, errno));
    // The name is forgotten because the file may belong to someone else, NewOnly having failed on
    // it; the destructor would otherwise delete it.
    provvisorio_.clear();
    return false;
  }
  // A file written again keeps the permissions it had.
  if (QFile::exists(percorso_)) file_.setPermissions(QFile::permissions(percorso_));
  return true;
}

qint64 FileInSostituzione::Scrivi(const char* dati, qint64 n) {
  errno = 0;
  const qint64 scritti = file_.write(dati, n);
  if (scritti != n) {
    // Only the first short write gives the reason. `corto_` then stays set, so later writes that
    // succeed cannot make Conferma accept a file with a gap.
    if (!corto_) Fallito(NumeroDaScrittura(file_, errno));
    corto_ = true;
  }
  return scritti;
}

bool FileInSostituzione::Conferma() {
  if (provvisorio_.isEmpty() || !file_.isOpen()) {
    Fallito(ErroreAccessoPercorso);
    return false;
  }
  errno = 0;
  // The flush brings buffered bytes to the system, so a full disk shows here, before the rename,
  // while the old file still stands.
  const bool scritto = !corto_ && file_.error() == QFileDevice::NoError && file_.flush();
  if (!scritto) Fallito(NumeroDaScrittura(file_, errno));
  errno = 0;
  file_.close();
  if (!scritto) return false;
  // Closing can fail too, and that also has to stop the rename.
  if (file_.error() != QFileDevice::NoError) {
    Fallito(NumeroDaScrittura(file_, errno));
    return false;
  }
  // On failure the provisional name is kept, which leaves the removal of the file to the
  // destructor.
  if (const Esito r = RinominaSopra(provvisorio_, percorso_); r.fallito()) {
    Fallito(r.numero);
    return false;
  }
  provvisorio_.clear();
  return true;
}

Esito ScriviTestoCp1252(const QString& percorso, QStringView testo) {
  return ScriviFileAtomico(percorso, text::CodificaCp1252(testo));
}

Risultato<QByteArray> LeggiFile(const QString& percorso) {
  Risultato<QByteArray> r;
  QFile f;
  r.esito = ApriFileInLettura(percorso, f);
  if (r.esito.fallito()) return r;
  try {
    r.valore = f.readAll();
  } catch (const std::bad_alloc&) {
    r.esito = Esito::Errore(MemoriaInsufficiente, percorso);
    return r;
  }
  // A read that breaks off may already have returned some bytes. They are dropped so that a part
  // is not taken for the whole file.
  if (f.error() != QFileDevice::NoError) {
    r.valore.clear();
    r.esito = Esito::Errore(ErroreAccessoPercorso, percorso);
  }
  return r;
}

Risultato<InizioFile> LeggiDalFile(QFile& f, const QString& percorso, qint64 massimo) {
  Risultato<InizioFile> r;
  // A negative bound becomes 0. The upper limit leaves room for the extra byte below, so that
  // adding 1 cannot overflow.
  massimo = std::clamp<qint64>(massimo, 0, std::numeric_limits<qsizetype>::max() - 1);
  // The buffer is made for what the file holds, one byte more telling a file that holds more:
  // a large bound costs nothing on a small file, and a file larger than the bound is never
  // held whole.
  const qint64 resto = std::max<qint64>(f.size() - f.pos(), 0);
  QByteArray letti;
  qint64 n = 0;
  try {
    // With a bound of 100, a file of 10 bytes gets a buffer of 11: one read gives 10, the next 0,
    // and the file is whole. A file of 500 gets 101, the read fills them, and 101 > 100 tells that
    // there is more; the result is cut to 100.
    letti.resize(qsizetype(std::min(massimo, resto) + 1));
    for (;;) {
      const qint64 k = f.read(letti.data() + n, letti.size() - n);
      if (k < 0) {
        r.esito = Esito::Errore(ErroreAccessoPercorso, percorso);
        return r;
      }
      if (k == 0 || (n += k) > massimo) break;
      // A file that grew meanwhile is read on, up to the bound.
      if (n == letti.size()) letti.resize(qsizetype(std::min(massimo + 1, 2 * n)));
    }
  } catch (const std::bad_alloc&) {
    r.esito = Esito::Errore(MemoriaInsufficiente, percorso);
    return r;
  }
  r.valore.intero = n <= massimo;
  letti.truncate(qsizetype(std::min(n, massimo)));
  r.valore.byte = std::move(letti);
  return r;
}

Risultato<InizioFile> LeggiInizioFile(const QString& percorso, qint64 massimo) {
  QFile f;
  if (const Esito e = ApriFileInLettura(percorso, f); e.fallito()) return {{}, e};
  return LeggiDalFile(f, percorso, massimo);
}

Risultato<QByteArray> LeggiFileImpostazioni(const QString& percorso, qint64 massimo) {
  Risultato<InizioFile> inizio = LeggiInizioFile(percorso, massimo);
  Risultato<QByteArray> r;
  r.esito = inizio.esito;
  if (inizio.fallito()) return r;
  // The start of a longer file is refused and not returned, so a caller never parses settings cut
  // off in the middle.
  if (!inizio.valore.intero) {
    r.esito = Esito::Errore(FileNonOrdinario, percorso);
    return r;
  }
  r.valore = std::move(inizio.valore.byte);
  return r;
}

Risultato<QString> LeggiTestoCp1252(const QString& percorso) {
  const Risultato<QByteArray> b = LeggiFile(percorso);
  // After a failure the bytes are empty, and the outcome is passed on as it is.
  return {text::DecodificaCp1252(b.valore), b.esito};
}

}  // namespace q4::fs
