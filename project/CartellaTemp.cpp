/*
 * Empties and removes the album's working folder, reporting progress and turning a refusal into a
 * message for the window. CancellaCartellaTemp checks that the path lies inside "progetti", clears
 * write protection over the whole tree, then hands a real folder to CancellaAlberoLavoro, which
 * deletes histories first and the clean-close mark last. LiberaCartellaLavoro wraps that call and
 * looks at the disk again, because it must not let a new album start on leftovers. The paths come
 * from the shared fondazione() state.
 */
#include "project/CartellaTemp.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "editing/canvas/StoriaPagina.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "project/NomeAlbum.h"

namespace q4 {

namespace {

namespace stdfs = std::filesystem;

stdfs::path Nativo(const QString& p) { return stdfs::path(QFile::encodeName(p).toStdString()); }
QString DaNativo(const stdfs::path& p) {
  return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// Every folder and file of the tree, the folder before what it holds; links are listed as
// themselves and never entered.
std::vector<stdfs::path> Voci(const stdfs::path& radice) {
  std::vector<stdfs::path> voci;
  std::error_code ec;
  voci.push_back(radice);
  // An error while walking ends the loop without being reported, so the list may be partial; the
  // deletion that follows is what reveals an entry that will not go.
  stdfs::recursive_directory_iterator it(radice, stdfs::directory_options::skip_permission_denied,
                                         ec);
  for (const stdfs::recursive_directory_iterator fine; !ec && it != fine; it.increment(ec)) {
    const stdfs::file_status st = it->symlink_status(ec);
    if (ec) break;
    if (stdfs::is_symlink(st)) continue;
    // The folder is made writable before the iterator opens it, so its content can go.
    if (stdfs::is_directory(st)) fondazione().FileSystem.SetReadOnly(DaNativo(it->path()), false);
    voci.push_back(it->path());
  }
  return voci;
}

Messaggio MessaggioGrave(const fs::Esito& e) {
  return {QStringLiteral("ATTENZIONE: si é verificato un grave errore durante la cancellazione "
                         "della cartella temporanea!") +
              u'\r' + QStringLiteral("tipo errore:  ") + e.descrizione(),
          QStringLiteral(
              "La sessione di lavoro é stata gravemente compromessa, il programma verrà chiuso. ")};
}

// A folder of the tree that holds the steps of a history.
bool CartellaStoria(const fs::FileSystem& fsys, const QString& cartella) {
  return !fsys.SubFolders(cartella, u"passo_*").valore.isEmpty();
}

}  // namespace

bool SegnaChiusuraRegolare(const QString& percorsoLavoro) {
  // The empty path is refused first because QDir takes an empty string as the current directory,
  // and the mark would land there.
  if (percorsoLavoro.isEmpty() || !QDir(percorsoLavoro).exists()) return false;
  QFile f(QDir(percorsoLavoro).filePath(QString::fromLatin1(MarcaChiusuraRegolare)));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.close();
  return true;
}

fs::Esito CancellaAlberoLavoro(const fs::FileSystem& fsys, const QString& cartella) {
  std::error_code ec;
  const stdfs::path radice = Nativo(cartella);
  // symlink_status looks at the entry itself, so a link to a folder fails this test and its target
  // is never listed here.
  if (!stdfs::is_directory(stdfs::symlink_status(radice, ec)))
    return fsys.DeleteFolder(cartella, true);
  std::vector<stdfs::path> voci;
  // The mark is left out of the list, so it survives an early return below and goes only with the
  // final DeleteFolder.
  for (stdfs::directory_iterator it(radice, ec), fine; !ec && it != fine; it.increment(ec))
    if (it->path().filename() != MarcaChiusuraRegolare) voci.push_back(it->path());
  // A directory iterator promises no order; sorting makes the deletion order repeatable.
  std::sort(voci.begin(), voci.end());
  for (const stdfs::path& voce : voci) {
    const QString p = DaNativo(voce);
    if (stdfs::is_directory(stdfs::symlink_status(voce, ec)) && CartellaStoria(fsys, p))
      if (const fs::Esito e = CancellaStoriaSulPosto(p); e.fallito()) return e;
  }
  // Second pass, run only when every history has gone: each entry's state is read again because
  // the first pass may have removed it.
  for (const stdfs::path& voce : voci) {
    const stdfs::file_status st = stdfs::symlink_status(voce, ec);
    if (!stdfs::exists(st) && !stdfs::is_symlink(st)) continue;  // a history gone above
    const QString p = DaNativo(voce);
    const fs::Esito e =
        stdfs::is_directory(st) ? fsys.DeleteFolder(p, true) : fsys.DeleteFile(p, true);
    if (e.fallito()) return e;
  }
  return fsys.DeleteFolder(cartella, true);
}

EsitoPulizia CancellaCartellaTemp(const Avanzamento& a) {
  const StatoFondazione& f = fondazione();
  const QString lavoro = f.PercorsoLavoro;
  EsitoPulizia r;
  if (!DentroProgetti(lavoro, f.PercorsoDati)) {
    r.riuscita = false;
    r.esito = fs::Esito::Errore(fs::AutorizzazioneNegata, lavoro);
    r.messaggio = {QStringLiteral("ATTENZIONE: la cartella temporanea ''") + lavoro +
                       QStringLiteral("'' non si trova nella cartella ''progetti'' e non viene "
                                      "cancellata!"),
                   QStringLiteral("La sessione di lavoro é stata gravemente compromessa, il "
                                  "programma verrà chiuso. ")};
    return r;
  }

  a.pannello(true);
  a.barra(0, 1);
  a.didascalia(QStringLiteral("elaborazione in corso....."));
  std::error_code ec;
  const stdfs::path radice = Nativo(lavoro);
  const stdfs::file_status st = stdfs::symlink_status(radice, ec);
  if (stdfs::is_directory(st)) {
    // Write protection anywhere in the tree (photos copied from a read-only medium, a file the
    // user protected) would stop the deletion half-way: clear it first, file by file.
    f.FileSystem.SetReadOnly(lavoro, false);
    const std::vector<stdfs::path> voci = Voci(radice);
    // At least 1, since Voci lists the root itself: a folder with two files gives 3, and the bar
    // runs from 0 of 3 to 3 of 3.
    const int passi = static_cast<int>(voci.size());
    a.barra(0, passi);
    for (int i = 0; i < passi; ++i) {
      const stdfs::path& voce = voci[static_cast<std::size_t>(i)];
      // Voci has already made the folders writable, so they only move the bar on.
      if (!stdfs::is_directory(stdfs::symlink_status(voce, ec)))
        f.FileSystem.SetReadOnly(DaNativo(voce), false);
      a.barra(i + 1, passi);
      a.eventi();
    }
  }
  if (stdfs::exists(st) || stdfs::is_symlink(st)) {
    const fs::Esito e = stdfs::is_directory(st) ? CancellaAlberoLavoro(f.FileSystem, lavoro)
                                                : f.FileSystem.DeleteFile(lavoro);
    // A path not found is taken as already deleted and leaves riuscita true.
    if (e.fallito() && e.numero != fs::PercorsoNonTrovato) {
      r.riuscita = false;
      r.esito = e;
      r.messaggio = MessaggioGrave(e);
    }
  }
  a.pannello(false);
  a.eventi();
  return r;
}

EsitoPulizia LiberaCartellaLavoro(const Avanzamento& a) {
  EsitoPulizia r = CancellaCartellaTemp(a);
  std::error_code ec;
  const stdfs::file_status st = stdfs::symlink_status(Nativo(fondazione().PercorsoLavoro), ec);
  // Success needs both the result and an empty place on disk, as a path-not-found error passes as
  // success above.
  if (r.riuscita && !stdfs::exists(st) && !stdfs::is_symlink(st)) return r;
  r.riuscita = false;
  // A leftover after a reported success carries no error yet, and the message below needs one to
  // describe.
  if (r.esito.riuscito())
    r.esito = fs::Esito::Errore(fs::AutorizzazioneNegata, fondazione().PercorsoLavoro);
  // Replaces the grave message: here the operation is cancelled.
  r.messaggio = {
      QStringLiteral("ATTENZIONE: non è stato possibile cancellare la cartella temporanea "
                     "dell'album precedente!") +
          u'\r' + QStringLiteral("tipo errore:  ") + r.esito.descrizione(),
      QStringLiteral("L'operazione viene annullata per non mescolare i file di due album: "
                     "chiudere il programma e riprovare.")};
  return r;
}

}  // namespace q4
