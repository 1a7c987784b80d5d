/*
 * Fingerprints files by size and CRC-32, and stores and reloads a history step's record as lines
 * of text. ScriviRegistro closes the text with a CRC of all the bytes before; LeggiRegistro checks
 * that line first, then parses the others and gives up on the whole record at the first line it
 * cannot accept. TieneIlPasso compares a step's file with a working file, cheap file data first
 * and the full read of ImprontaFile last.
 */
#include "editing/canvas/RegistroPasso.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <cerrno>

#include "platform/fs/FileAtomico.h"
#include "platform/imaging/Crc32.h"

namespace q4::storia {

namespace {

// Zero-padded because LeggiImpronta takes exactly eight digits: 0x1a2b becomes 00001a2b.
QByteArray Esadecimale(quint32 v) { return QByteArray::number(v, 16).rightJustified(8, '0'); }

QByteArray RigaImpronta(const Impronta& i) {
  return QByteArray::number(i.misura) + ' ' + Esadecimale(i.crc);
}

std::optional<Impronta> LeggiImpronta(const QByteArray& misura, const QByteArray& crc) {
  bool buona = false, buono = false;
  Impronta i;
  i.misura = misura.toLongLong(&buona);
  i.crc = crc.toUInt(&buono, 16);
  // A negative size is refused, so a fingerprint written while still at -1 makes the whole record
  // unreadable.
  if (!buona || !buono || i.misura < 0 || crc.size() != 8) return std::nullopt;
  return i;
}

}  // namespace

bool ScriviRegistro(const QString& percorso, const RegistroPasso& r) {
  QByteArray t = "Q4PASSO 1\n";
  t += "livelli " + RigaImpronta(r.livelli) + '\n';
  t += "oggetti " + RigaImpronta(r.oggetti) + '\n';
  // Percent-encoding turns tabs, spaces and newlines inside names into %09, %20 and %0A, so the
  // separators stay unambiguous when the line is split again.
  for (const FotoDelLivello& f : r.foto)
    t += QByteArray("foto ") + (f.elaborata ? '1' : '0') + '\t' +
         f.origine.toUtf8().toPercentEncoding() + '\t' + f.anteprima.toUtf8().toPercentEncoding() +
         '\n';
  // An empty preso is written as "-" to keep three space-separated fields before the tab. It goes
  // out unencoded, so it must hold no space, tab or newline.
  for (const auto& [dove, i] : r.file)
    t += "file " + RigaImpronta(i.impronta) + ' ' + (i.preso.isEmpty() ? "-" : i.preso) + '\t' +
         dove.toUtf8().toPercentEncoding() + '\n';
  // A QSet has no fixed order; sorting gives equal records equal bytes.
  QStringList mancanti(r.mancanti.begin(), r.mancanti.end());
  mancanti.sort();
  for (const QString& dove : mancanti) t += "manca " + dove.toUtf8().toPercentEncoding() + '\n';
  // The CRC is worked out before the append, so it covers everything up to this line but not the
  // line itself.
  t += "crc " + Esadecimale(imaging::Crc32(0, t.constData(), size_t(t.size()))) + '\n';
  fs::FileInSostituzione f(percorso);
  // Conferma is reached only when every byte was written; a short write returns false.
  return f.Apri() && f.Scrivi(t.constData(), t.size()) == t.size() && f.Conferma();
}

Impronta ImprontaFile(const QString& percorso) {
  Impronta r;
  // O_NOFOLLOW makes the open fail on a link, and fstat then checks the very file that was opened.
  const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return r;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return r;
  }
  // One 1 MiB buffer per thread, reused from call to call.
  thread_local std::vector<unsigned char> pezzo(1 << 20);
  quint32 crc = 0;
  qint64 letti = 0;
  for (;;) {
    const ssize_t n = ::read(fd, pezzo.data(), pezzo.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      // r is filled only after the end of the file is reached, so a read that fails halfway still
      // returns size -1.
      return r;
    }
    if (n == 0) break;
    crc = imaging::Crc32(crc, pezzo.data(), size_t(n));
    letti += n;
  }
  ::close(fd);
  // The size is the count of bytes read, not st_size, so it and the CRC describe the same bytes.
  r.misura = letti;
  r.crc = crc;
  return r;
}

bool TieneIlPasso(const QString& delPasso, const QString& lavoro, const Impronta* registrata) {
  if (!registrata) return false;
  struct stat a {};
  struct stat b {};
  if (::lstat(QFile::encodeName(delPasso).constData(), &a) != 0 || !S_ISREG(a.st_mode) ||
      ::lstat(QFile::encodeName(lavoro).constData(), &b) != 0 || !S_ISREG(b.st_mode))
    return false;
  if (a.st_size != b.st_size || a.st_mtim.tv_sec != b.st_mtim.tv_sec ||
      a.st_mtim.tv_nsec != b.st_mtim.tv_nsec)
    return false;
  // valida() is needed: an unreadable file gives size -1 and CRC 0, which would equal a record
  // that was never filled in.
  return registrata->valida() && ImprontaFile(lavoro) == *registrata;
}

Impronta ImprontaLivelli(const QString& percorso) {
  Impronta r;
  const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return r;
  struct stat st {};
  uchar coda[4];
  const bool letta = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 4 &&
                     ::pread(fd, coda, 4, st.st_size - 4) == 4;
  ::close(fd);
  if (!letta) return r;
  r.misura = st.st_size;
  // crc32_combine joins the CRC of the body, stored big-endian in the last four bytes, with the
  // CRC of those four bytes. For a 1000-byte file the stored value covers the first 996. The
  // result matches ImprontaFile only if the file really closes with its own CRC.
  r.crc = quint32(crc32_combine(qFromBigEndian<quint32>(coda), crc32_z(0, coda, 4), 4));
  return r;
}

QByteArray IdentitaFile(const QString& percorso) {
  struct stat st {};
  if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  // Digits and dots alone, so the token holds no space or tab that would split a line of the
  // record.
  return QByteArray::number(quint64(st.st_dev)) + '.' + QByteArray::number(quint64(st.st_ino)) +
         '.' + QByteArray::number(qint64(st.st_size)) + '.' +
         QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
         QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

std::optional<RegistroPasso> LeggiRegistro(const QString& percorso) {
  if (!QFileInfo::exists(percorso)) return std::nullopt;
  const fs::Risultato<fs::InizioFile> letto = fs::LeggiInizioFile(percorso, 1 << 20);
  if (letto.fallito() || !letto.valore.intero) return std::nullopt;
  const QByteArray& t = letto.valore.byte;
  if (!t.startsWith("Q4PASSO 1\n") || !t.endsWith('\n')) return std::nullopt;
  // The search starts before the final newline, to find the one that ends the line above. In a
  // 23-byte text of the header and a crc line it finds index 9, so the crc line starts at 10. With
  // no earlier newline the result is 0 and the comparison below fails.
  const qsizetype ultima = t.lastIndexOf('\n', t.size() - 2) + 1;
  const QByteArray chiusa = t.mid(ultima);
  if (chiusa != "crc " + Esadecimale(imaging::Crc32(0, t.constData(), size_t(ultima))) + '\n')
    return std::nullopt;
  RegistroPasso r;
  bool livelli = false, oggetti = false;
  for (const QByteArray& riga : t.left(ultima).split('\n')) {
    // The split leaves an empty last piece after the closing newline.
    if (riga.isEmpty() || riga == "Q4PASSO 1") continue;
    const qsizetype spazio = riga.indexOf(' ');
    // A line without a space has an empty resto, which every branch below refuses.
    const QByteArray voce = riga.left(spazio),
                     resto = spazio < 0 ? QByteArray() : riga.mid(spazio + 1);
    if (voce == "livelli" || voce == "oggetti") {
      const QList<QByteArray> parti = resto.split(' ');
      const std::optional<Impronta> i =
          parti.size() == 2 ? LeggiImpronta(parti[0], parti[1]) : std::nullopt;
      if (!i) return std::nullopt;
      (voce == "livelli" ? r.livelli : r.oggetti) = *i;
      (voce == "livelli" ? livelli : oggetti) = true;
    } else if (voce == "foto") {
      const QList<QByteArray> parti = resto.split('\t');
      if (parti.size() != 3 || (parti[0] != "0" && parti[0] != "1")) return std::nullopt;
      FotoDelLivello f;
      f.elaborata = parti[0] == "1";
      f.origine = QString::fromUtf8(QByteArray::fromPercentEncoding(parti[1]));
      f.anteprima = QString::fromUtf8(QByteArray::fromPercentEncoding(parti[2]));
      r.foto.push_back(f);
    } else if (voce == "file") {
      const QList<QByteArray> parti = resto.split('\t');
      const QList<QByteArray> numeri = parti.value(0).split(' ');
      const std::optional<Impronta> i = parti.size() == 2 && numeri.size() == 3
                                            ? LeggiImpronta(numeri[0], numeri[1])
                                            : std::nullopt;
      if (!i) return std::nullopt;
      // A place listed twice keeps the later line.
      r.file[QString::fromUtf8(QByteArray::fromPercentEncoding(parti[1]))] = {
          *i, numeri[2] == "-" ? QByteArray() : numeri[2]};
    } else if (voce == "manca" && !resto.isEmpty()) {
      r.mancanti.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(resto)));
    } else {
      // An unknown entry voids the record instead of being skipped.
      return std::nullopt;
    }
  }
  if (!livelli || !oggetti) return std::nullopt;
  return r;
}

}  // namespace q4::storia
