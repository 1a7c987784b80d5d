/*
 * Lists, numbers, makes, deletes, backs up and restores personal page backgrounds, each a set of
 * same-named JPEG files in a small, a page and a print size. Reading looks in an overlay folder
 * before the installation, and deletion and renaming in the collection touch the overlay alone.
 * CostruisciTabellaSfondi joins the album's copies and the collection into the table that
 * ControllaSfondoExiste searches. Pages refer to a background by the number in its file name, so a
 * rename in the album must change files and pages together.
 */
#include "backgrounds/ArchivioSfondi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "album/RoutineFoto.h"
#include "album/SfondiPersonali.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// An empty folder stays empty: a slash added to it would make it the root of the file system.
QString ConBarra(const QString& cartella) {
  if (cartella.isEmpty() || cartella.endsWith(u'/')) return cartella;
  return cartella + u'/';
}

// Leading separators go so that the paths built on the model are relative: "/Modello_O" becomes
// "Modello_O".
QString SenzaBarra(QString modello) {
  while (modello.startsWith(u'/') || modello.startsWith(u'\\')) modello.remove(0, 1);
  return modello;
}

// Needed before a name is joined to a folder for deletion: a separator or a dot name would lead
// out of that folder.
bool NomeSemplice(const QString& nome) {
  return !nome.isEmpty() && !nome.contains(u'/') && !nome.contains(u'\\') && nome != u"." &&
         nome != u"..";
}

// The names of the collection folder and, for each, the folder its file lies in: the overlay's
// first, then those of the installation that the overlay does not have.
struct VoceCollezione {
  QString nome;
  QString cartella;  // with final "/"
};
// Relies on CartelleProgrammaLettura giving the overlay's folder first: the first file met under a
// name is kept and later namesakes are skipped. Letter case is ignored, so "12.JPG" in the overlay
// hides "12.jpg" of the installation.
std::vector<VoceCollezione> ElencoCollezione(const QString& relativo) {
  std::vector<VoceCollezione> voci;
  for (const QString& cartella : CartelleProgrammaLettura(relativo)) {
    for (const QString& nome : FileJpgCartella(cartella)) {
      bool gia = false;
      for (const VoceCollezione& v : voci)
        if (v.nome.compare(nome, Qt::CaseInsensitive) == 0) gia = true;
      if (!gia) voci.push_back({nome, ConBarra(cartella)});
    }
  }
  return voci;
}

// The folder of the named file of the collection folder: where it lies (overlay first), or the
// overlay's when it lies nowhere.
QString CartellaFileCollezione(const QString& relativo, const QString& nome) {
  // Looks up the file and not just its folder, since the sizes of one background may lie in
  // different places.
  const QString file = PercorsoProgrammaLettura(relativo + u'/' + nome);
  if (QFileInfo(file).isFile()) return ConBarra(QFileInfo(file).absolutePath());
  return ConBarra(PercorsoProgrammaLettura(relativo));
}

}  // namespace

// Built once, so references to its rows stay valid while the program runs. The order matters:
// FormatoSfondiDi falls back on the first row, and backup and restore go through the formats in
// this order.
const std::array<FormatoSfondi, 3>& FormatiSfondi() {
  static const std::array<FormatoSfondi, 3> formati{{
      {QStringLiteral("Modello_O"), QStringLiteral("orizzontali"),
       QStringLiteral("sfondi orizzontali"), QStringLiteral("orizz")},
      {QStringLiteral("Modello_V"), QStringLiteral("verticali"), QStringLiteral("sfondi verticali"),
       QStringLiteral("vert")},
      {QStringLiteral("Modello_Q"), QStringLiteral("quadrati"), QStringLiteral("sfondi quadrati"),
       QStringLiteral("quad")},
  }};
  return formati;
}

const FormatoSfondi& FormatoSfondiDi(const QString& formatoAlbum) {
  for (const FormatoSfondi& f : FormatiSfondi())
    if (f.formatoAlbum == formatoAlbum) return f;
  // An unknown format counts as horizontal, in line with the last return of MisuraStampa.
  return FormatiSfondi()[0];
}

// The print files hang from another parent and have no subfolder for their size. Callers also pass
// 0, 1 and 2 as the size, so these numbers must stay in the order of CartelleTaglia.
QString CartellaCollezione(const QString& modello, int taglia) {
  const QString m = SenzaBarra(modello);
  switch (taglia) {
    case TagliaNav:
      return m + QStringLiteral("/Modelli Pagina/personalizzati/nav");
    case TagliaPagina:
      return m + QStringLiteral("/Modelli Pagina/personalizzati/pagina");
    default:
      return m + QStringLiteral("/Modelli stampa/personalizzati");
  }
}

QStringList FileJpgCartella(const QString& cartella) {
  QStringList nomi;
  // QDir takes an empty path as the current directory, whose pictures would then pass for
  // backgrounds.
  if (cartella.isEmpty()) return nomi;
  const QDir dir(cartella);
  const QFileInfoList voci = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& v : voci) {
    const QString nome = v.fileName();
    // Also keeps out the ".ripristino" and ".sostituito" files that InstallaSfondo puts beside the
    // real ones and an interrupted restore can leave.
    if (nome.startsWith(u'.')) continue;
    // The dot is not tested, so "12.JPG" passes and "12jpg" does too; BackupSfondi makes the
    // stricter test itself.
    if (nome.size() >= 3 && nome.right(3).toLower() == u"jpg") nomi << nome;
  }
  return nomi;
}

// ---- the table ----------------------------------------------------------------------------------

TabellaSfondiPersonali CostruisciTabellaSfondi(const QString& navAlbum, const QString& paginaAlbum,
                                               const QString& stampaAlbum, const QString& modello,
                                               const std::vector<DatiPagina>& pagine,
                                               int numeroPagine) {
  // Row 0 stays unused: n is raised before a row is written, so rows count from 1 as the pages do.
  TabellaSfondiPersonali t(static_cast<std::size_t>(RigheSfondiPersonali));
  int n = 0;
  // The table grows past its 200 rows: a background the table missed would neither show on its
  // page nor travel with the album. An empty row always ends it.
  const auto aggiungi = [&](const RigaSfondoPersonale& riga) {
    ++n;
    // In a table of 201 entries, row 200 makes 201 >= 201 true and the size becomes 202, which
    // leaves row 201 empty as the end.
    if (static_cast<std::size_t>(n) + 1 >= t.size()) t.resize(static_cast<std::size_t>(n) + 2);
    t[static_cast<std::size_t>(n)] = riga;
  };

  // The album's copies first, so a lookup by name finds the album's own.
  if (!navAlbum.isEmpty()) {
    for (const QString& nome : FileJpgCartella(navAlbum))
      aggiungi({ConBarra(navAlbum),
                nome,
                QStringLiteral("P"),
                {},
                {},
                ConBarra(paginaAlbum),
                ConBarra(stampaAlbum)});
  }

  // In use: only the album's copies are in the table yet.
  const int ultimo = std::min(numeroPagine, static_cast<int>(pagine.size()) - 1);
  // The vector may hold fewer pages than the count says: with 10 pages counted and 8 entries the
  // loop ends at page 7, the last valid index.
  for (int p = 1; p <= ultimo; ++p) {
    const DatiPagina& pagina = pagine[static_cast<std::size_t>(p)];
    if (!pagina.Sfondo.contains(QStringLiteral("personal"))) continue;
    // A page keeps a number, not a name, so the name is rebuilt from it: 12 gives "12.jpg".
    const QString nome = text::CStrDouble(pagina.NumeroModello) + QStringLiteral(".jpg");
    for (int r = 1; r <= n; ++r) {
      RigaSfondoPersonale& riga = t[static_cast<std::size_t>(r)];
      if (riga[ColNomeFile] == nome) {
        riga[ColInUso] = QStringLiteral("U");
        break;
      }
    }
  }

  // Without a model there is no collection to list: the relative paths would begin with a slash
  // instead of the model's folder.
  if (!SenzaBarra(modello).isEmpty()) {
    const QString relNav = CartellaCollezione(modello, TagliaNav);
    const QString relPagina = CartellaCollezione(modello, TagliaPagina);
    const QString relStampa = CartellaCollezione(modello, TagliaStampa);
    for (const VoceCollezione& v : ElencoCollezione(relNav))
      aggiungi({v.cartella,
                v.nome,
                QStringLiteral("G"),
                {},
                {},
                CartellaFileCollezione(relPagina, v.nome),
                CartellaFileCollezione(relStampa, v.nome)});
  }
  return t;
}

// Rebuilds the whole table from the current folders and pages, replacing marks set since the last
// build. ControllaSfondoExiste reads this table and not the disk, so it has to be filled first.
void RiempiArraySfondiPersonali() {
  const StatoFondazione& f = fondazione();
  const StatoAlbum& a = album();
  sfondiPersonali().SfondiPersonaliAlbum = CostruisciTabellaSfondi(
      f.PercorsoSfondiPersNav, f.PercorsoSfondiPersPagina, f.PercorsoSfondiPersStampa,
      f.SottocartellaModello, a.Pagine, a.NumeroPagine);
}

// Only collection rows not marked as deleted count; an album copy of the same name does not. The
// match is exact in letter case.
bool ControllaSfondoExiste(const QString& nome) {
  const TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
  const int righe = NumeroRigheSfondi(t);
  for (int r = 1; r <= righe; ++r) {
    const RigaSfondoPersonale& riga = t[static_cast<std::size_t>(r)];
    if (riga[ColOrigine] == u"G" && riga[ColCancellato] != u"C" && riga[ColNomeFile] == nome)
      return true;
  }
  return false;
}

// ---- names ----------------------------------------------------------------------------------

qint64 SecondiDal2008(const QDateTime& momento) {
  // Both moments are in local time: midnight of 2 January 2008 gives 86400, and an earlier date
  // gives a negative number.
  const QDateTime inizio(QDate(2008, 1, 1), QTime(0, 0), Qt::LocalTime);
  return inizio.secsTo(momento.toLocalTime());
}

// Reads the digits at the start and ignores what follows, so "12b.jpg" gives 12. A name without
// digits gives no value, which keeps it apart from "0.jpg".
std::optional<double> NumeroNomeSfondo(const QString& nome) {
  // Older versions wrote a date before 2008 as a negative number: "-89467200.jpg" is that one.
  const qsizetype inizio = nome.startsWith(u'-') ? 1 : 0;
  qsizetype n = inizio;
  double v = 0;
  // A double holds whole numbers exactly up to 2^53, far above any count of seconds used here; a
  // longer run of digits loses precision but does not overflow as an integer would.
  while (n < nome.size() && nome[n] >= u'0' && nome[n] <= u'9')
    v = v * 10 + (nome[n++].unicode() - u'0');
  if (n == inizio) return std::nullopt;
  return inizio ? -v : v;
}

double ValoreNomeSfondo(const QString& nome) { return NumeroNomeSfondo(nome).value_or(0); }

// Counts up by one until no folder has the name, so two pictures of the same second get
// neighbouring numbers. The name is not reserved: the file must be written or moved before another
// name is asked for.
QString NomeSfondoLibero(qint64 secondi, const QStringList& cartelle) {
  // A moment before the names of seconds begin would give an old numbered name, moved again at
  // every open: the lowest free current name stands for it.
  for (qint64 s = std::max<qint64>(secondi, PrimoNumeroSfondo);; ++s) {
    const QString nome = QString::number(s) + QStringLiteral(".jpg");
    bool libero = true;
    for (const QString& c : cartelle) {
      // An empty entry stands for a folder the caller lacks; QDir would list the current directory
      // in its place.
      if (c.isEmpty()) continue;
      // Letter case ignored: the names must stay apart on a file system that ignores it too.
      for (const QString& presente : QDir(c).entryList(QDir::Files | QDir::Hidden))
        if (presente.compare(nome, Qt::CaseInsensitive) == 0) libero = false;
    }
    if (libero) return nome;
  }
}

// Moves old-numbered backgrounds to names made of seconds, in up to three folders, and repoints
// the pages that use them. The first folder is the one listed, so it decides which files are met.
// The pages may be null when files alone are to change.
EsitoRinomina SalvaNomePersonalizzate(const std::array<QString, 3>& cartelle,
                                      std::vector<DatiPagina>* pagine, int numeroPagine) {
  EsitoRinomina esito;
  const fs::FileSystem fsys;
  const QStringList tutte{cartelle[0], cartelle[1], cartelle[2]};
  // The listing is taken once: a file renamed here is not met again.
  for (const QString& vecchio : FileJpgCartella(cartelle[0])) {
    const double numero = ValoreNomeSfondo(vecchio);
    // Files already in the current numbering stay, so a later run leaves alone what an earlier one
    // renamed.
    if (numero >= PrimoNumeroSfondo) continue;
    // The date is read in the first folder and serves for the other sizes too, because they must
    // keep one common name.
    const auto data = fsys.DateLastModified(fs::UnisciPercorso(cartelle[0], vecchio));
    if (data.fallito()) {
      esito.falliti << vecchio;
      continue;
    }
    // The three folders are searched together: the name must be free in all of them before the
    // first file moves.
    const QString nuovo = NomeSfondoLibero(SecondiDal2008(data.valore), tutte);
    const double nuovoNumero = ValoreNomeSfondo(nuovo);
    std::vector<QString> spostati;
    bool ok = true;
    for (const QString& c : cartelle) {
      if (c.isEmpty()) continue;
      const QString da = fs::UnisciPercorso(c, vecchio);
      if (!fsys.FileExists(da)) continue;  // a size the background lacks: nothing to move
      if (fsys.MoveFile(da, fs::UnisciPercorso(c, nuovo)).fallito()) {
        ok = false;
        break;
      }
      spostati.push_back(c);
    }
    if (!ok) {
      // Puts back the sizes already moved, so that the background stays under its old number, the
      // one its pages still hold.
      for (const QString& c : spostati)
        fsys.MoveFile(fs::UnisciPercorso(c, nuovo), fs::UnisciPercorso(c, vecchio));
      esito.falliti << vecchio;
      continue;
    }
    ++esito.rinominati;
    if (pagine == nullptr) continue;
    const int ultimo = std::min(numeroPagine, static_cast<int>(pagine->size()) - 1);
    for (int p = 1; p <= ultimo; ++p) {
      DatiPagina& pagina = (*pagine)[static_cast<std::size_t>(p)];
      // Reached after the files have moved, so a failed rename leaves the pages as they were. The
      // number decides, not the text of the name.
      if (pagina.Sfondo.contains(QStringLiteral("personal")) && pagina.NumeroModello == numero)
        pagina.NumeroModello = nuovoNumero;
    }
  }
  return esito;
}

// Renames the album's own copies in the working folder and updates its pages in memory. The page
// size goes first, so it is the one listed and dated. Without a working folder the paths would be
// relative, hence the early return.
void NuovoNomePersonalizzate() {
  StatoAlbum& a = album();
  const QString lavoro = fondazione().PercorsoLavoro;
  if (lavoro.isEmpty()) return;
  for (const FormatoSfondi& f : FormatiSfondi()) {
    const QString base =
        fs::UnisciPercorso(lavoro, QStringLiteral("SfondiPersonali/") + f.cartella);
    SalvaNomePersonalizzate({fs::UnisciPercorso(base, u"pagina"), fs::UnisciPercorso(base, u"nav"),
                             fs::UnisciPercorso(base, u"stampa")},
                            &a.Pagine, a.NumeroPagine);
  }
}

void NuovoNomePersonalizzate411() { NuovoNomePersonalizzate(); }

void ControllaSfondiPersonalizzati() {
  const QString sovrapposta = CartellaSovrapposta();
  if (sovrapposta.isEmpty()) return;
  for (const FormatoSfondi& f : FormatiSfondi()) {
    std::array<QString, 3> cartelle;
    for (int t = 0; t < 3; ++t) {
      // The folder on disk may differ in letter case from the name built here. A size not found
      // becomes an empty path, which SalvaNomePersonalizzate skips.
      const fs::PercorsoRisolto r =
          fs::RisolviMaiuscole(sovrapposta, CartellaCollezione(f.modello, t));
      cartelle[static_cast<std::size_t>(t)] = r.trovato ? r.percorso : QString();
    }
    // The small size is the one whose files are listed, so without it there is nothing to go
    // through.
    if (cartelle[0].isEmpty()) continue;
    SalvaNomePersonalizzate(cartelle, nullptr, 0);
  }
}

void CopiaSfondiPersonalizzati() {}

// ---- in use, deletion -----------------------------------------------------------------------

bool SfondoUsatoNelleRecord(const QString& nomeFile, const std::vector<DatiPagina>& pagine,
                            int numeroPagine) {
  // The comparison is by number, so the extension and its letter case play no part.
  const double numero = ValoreNomeSfondo(nomeFile);
  const int ultimo = std::min(numeroPagine, static_cast<int>(pagine.size()) - 1);
  for (int p = 1; p <= ultimo; ++p) {
    const DatiPagina& pagina = pagine[static_cast<std::size_t>(p)];
    if (pagina.Sfondo.contains(QStringLiteral("personalizzati"), Qt::CaseInsensitive) &&
        pagina.NumeroModello == numero)
      return true;
  }
  return false;
}

// Each size is looked up by itself, so the small file may come from the overlay and the print file
// from the installation. A path returned is no proof that the file exists.
FileSfondo FileSfondoCollezione(const QString& modello, const QString& nome) {
  FileSfondo f;
  f.nav = PercorsoProgrammaLettura(CartellaCollezione(modello, TagliaNav) + u'/' + nome);
  f.pagina = PercorsoProgrammaLettura(CartellaCollezione(modello, TagliaPagina) + u'/' + nome);
  f.stampa = PercorsoProgrammaLettura(CartellaCollezione(modello, TagliaStampa) + u'/' + nome);
  return f;
}

// Deletes the overlay's files of one background and leaves the installation's alone. When the
// overlay has none, the result is SoloInstallazione, without an error.
RisultatoCancellazione CancellaSfondoCollezione(const QString& modello, const QString& nome) {
  RisultatoCancellazione r;
  if (!NomeSemplice(nome)) {
    r.errore = fs::Esito::Errore(fs::ChiamataNonValida, nome);
    return r;
  }
  const fs::FileSystem fsys;
  const QString sovrapposta = CartellaSovrapposta();
  // Gathered before the first deletion, so that nothing to delete can be told from a deletion that
  // failed.
  std::vector<QString> daCancellare;
  if (!sovrapposta.isEmpty()) {
    for (int t = 0; t < 3; ++t) {
      const fs::PercorsoRisolto p =
          fs::RisolviMaiuscole(sovrapposta, CartellaCollezione(modello, t) + u'/' + nome);
      if (p.trovato && fsys.FileExists(p.percorso)) daCancellare.push_back(p.percorso);
    }
  }
  if (daCancellare.empty()) {
    r.esito = EsitoCancellazione::SoloInstallazione;
    return r;
  }
  for (const QString& file : daCancellare) {
    const fs::Esito e = fsys.DeleteFile(file);
    // The loop goes on after a failure and keeps the first error; files deleted before or after it
    // are not brought back.
    if (e.fallito() && r.errore.riuscito()) r.errore = e;
  }
  r.esito = r.errore.riuscito() ? EsitoCancellazione::Cancellato : EsitoCancellazione::Fallito;
  return r;
}

// ---- making ---------------------------------------------------------------------------------

MisuraStampaSfondo MisuraStampa(const QString& formatoAlbum) {
  // These sizes in pixels are a least size for ScriviNuovoSfondo and, with the long side doubled,
  // the limit in MisuraDiSfondo.
  if (formatoAlbum == u"vert") return {2480, 3602};
  if (formatoAlbum == u"quad") return {3508, 3508};
  return {3602, 2480};
}

BoxPagina BoxPaginaFormato(const QString& formatoAlbum) {
  if (formatoAlbum == u"vert") return {432, 357, 500};
  if (formatoAlbum == u"quad") return {376, 500, 500};
  return {275, 700, 500};
}

// Makes the three sizes from one picture and writes them as a set: a failure removes those already
// written. The small file comes last; as the collection is listed from the small folder, a
// background appears there once its other sizes exist.
EsitoNuovoSfondo ScriviNuovoSfondo(const QImage& scelta, const QString& modello,
                                   MisuraStampaSfondo stampa, int paginaLarghezza,
                                   int paginaAltezza, qint64 secondi, int filtro) {
  EsitoNuovoSfondo e;
  if (scelta.isNull() || paginaLarghezza <= 0 || paginaAltezza <= 0) {
    e.errore = QStringLiteral("immagine vuota");
    return e;
  }
  const QString relNav = CartellaCollezione(modello, TagliaNav);
  const QString relPagina = CartellaCollezione(modello, TagliaPagina);
  const QString relStampa = CartellaCollezione(modello, TagliaStampa);
  // The name must be free in the collection wherever it is read from.
  QStringList cartelle;
  for (const QString& rel : {relNav, relPagina, relStampa})
    cartelle << CartelleProgrammaLettura(rel);
  e.nome = NomeSfondoLibero(secondi, cartelle);

  e.file.stampa = PercorsoProgrammaScrittura(relStampa + u'/' + e.nome);
  e.file.pagina = PercorsoProgrammaScrittura(relPagina + u'/' + e.nome);
  e.file.nav = PercorsoProgrammaScrittura(relNav + u'/' + e.nome);

  // The cut keeps its proportions at print size: the smallest size that is at least the print
  // size both ways (the renderer brings it to the page), never a stretch to it.
  QImage imgStampa = imaging::Resampled(scelta, -1, stampa.altezza, filtro);
  // For a print size of 3602 x 2480, a 3000 x 2000 cut at height 2480 is 3720 wide and stays. A
  // 4000 x 3000 cut would be about 3307 wide, so it is made again at width 3602, about 2702 high.
  if (imgStampa.width() < stampa.larghezza)
    imgStampa = imaging::Resampled(scelta, stampa.larghezza, -1, filtro);
  // Unlike the print size, this one is forced both ways, so the cut should already have the page's
  // proportions.
  const QImage imgPagina = imaging::Resampled(scelta, paginaLarghezza, paginaAltezza, filtro);
  // Made from the page picture and so of the same proportions: a page of 700 x 500 gives 136 by
  // about 97.
  const QImage imgNav = imaging::Resampled(imgPagina, 136, -1, filtro);

  const std::array<std::pair<QString, const QImage*>, 3> passi{
      {{e.file.stampa, &imgStampa}, {e.file.pagina, &imgPagina}, {e.file.nav, &imgNav}}};
  std::vector<QString> scritti;
  for (const auto& [file, img] : passi) {
    QString errore;
    if (file.isEmpty() ||
        !imaging::WriteImageFile(file, *img, 90, 0, QColor(255, 255, 255), errore)) {
      for (const QString& s : scritti) QFile::remove(s);
      e.errore = file.isEmpty() ? QStringLiteral("cartella dei programmi non scrivibile") : file;
      return e;
    }
    scritti.push_back(file);
  }
  e.riuscito = true;
  return e;
}

// Gives the row a rebuilt table would have for this background, in the same column order, with the
// final slash the folder columns carry.
RigaSfondoPersonale RigaNuovoSfondo(const EsitoNuovoSfondo& e) {
  return {QFileInfo(e.file.nav).absolutePath() + u'/',
          e.nome,
          QStringLiteral("G"),
          QString(),
          QString(),
          QFileInfo(e.file.pagina).absolutePath() + u'/',
          QFileInfo(e.file.stampa).absolutePath() + u'/'};
}

// ---- backup and restore ---------------------------------------------------------------------

namespace {

// The names of the size folders in a backup. The same index goes to CartellaCollezione as the
// size, so the two orders must agree.
const std::array<QString, 3>& CartelleTaglia() {
  static const std::array<QString, 3> nomi{QStringLiteral("nav"), QStringLiteral("pagina"),
                                           QStringLiteral("stampa")};
  return nomi;
}

// Every failure is counted, but the text of the first alone is kept.
void Fallito(EsitoCopiaSfondi& e, const QString& file, const QString& motivo) {
  ++e.falliti;
  if (e.primoErrore.isEmpty()) e.primoErrore = file + QStringLiteral(": ") + motivo;
}

}  // namespace

// Saves the collection as the program reads it, with an overlay file in place of its installed
// namesake. A copy that fails is counted and the rest goes on.
EsitoCopiaSfondi BackupSfondi(const QString& destinazione, const AvanzamentoCopiaSfondi& passo) {
  EsitoCopiaSfondi e;
  const fs::FileSystem fsys;
  // The whole tree is made first, even for a format without backgrounds, because
  // ContieneBackupSfondi knows a backup by these folders.
  for (const FormatoSfondi& f : FormatiSfondi()) {
    const QString base = fs::UnisciPercorso(destinazione, f.cartella);
    if (!fsys.FolderExists(base)) fsys.CreateFolder(base);
    for (const QString& t : CartelleTaglia()) {
      const QString c = fs::UnisciPercorso(base, t);
      if (!fsys.FolderExists(c)) fsys.CreateFolder(c);
    }
  }
  for (const FormatoSfondi& f : FormatiSfondi()) {
    // Listed before the copying starts, so that the first progress call already has the total.
    std::array<std::vector<std::pair<QString, QString>>, 3> file;  // name, source
    int totale = 0;
    for (int t = 0; t < 3; ++t) {
      for (const VoceCollezione& v : ElencoCollezione(CartellaCollezione(f.modello, t))) {
        // FileJpgCartella lets through a name without the dot, which the restore would refuse.
        if (!v.nome.toLower().endsWith(QStringLiteral(".jpg"))) continue;
        file[static_cast<std::size_t>(t)].push_back({v.nome, v.cartella + v.nome});
        ++totale;
      }
    }
    // Progress counts files, failed ones included, and starts again from 0 with each format.
    int fatti = 0;
    if (passo) passo(f, 0, totale);
    for (int t = 0; t < 3; ++t) {
      const QString verso = fs::UnisciPercorso(fs::UnisciPercorso(destinazione, f.cartella),
                                               CartelleTaglia()[static_cast<std::size_t>(t)]);
      for (const auto& [nome, sorgente] : file[static_cast<std::size_t>(t)]) {
        const QString bersaglio = fs::UnisciPercorso(verso, nome);
        const fs::Esito r = fsys.CopyFile(sorgente, bersaglio, true);
        if (r.fallito())
          Fallito(e, bersaglio, r.descrizione());
        else
          ++e.copiati;
        if (passo) passo(f, ++fatti, totale);
      }
    }
  }
  return e;
}

namespace {

namespace stdfs = std::filesystem;

// Uses Qt's own encoding of file names, so that both libraries mean the same file.
stdfs::path NativoSfondi(const QString& p) {
  return stdfs::path(QFile::encodeName(p).toStdString());
}

// The collection names its backgrounds by a number: digits, then ".jpg" in any letter case.
bool NomeDiSfondo(const QString& nome) {
  // Five characters are one digit and ".jpg"; 24 leave room for 20 digits. The minus of an old
  // name such as "-89467200.jpg" does not pass.
  if (nome.size() < 5 || nome.size() > 24 || nome.right(4).toLower() != u".jpg") return false;
  for (const QChar c : QStringView(nome).chopped(4))
    if (c < u'0' || c > u'9') return false;
  return true;
}

// No background the program makes comes near these: a print-size picture is 3602 pixels on its
// long side and a few megabytes.
constexpr qint64 ByteMassimiSfondo = 64LL * 1024 * 1024;
bool MisuraDiSfondo(const imaging::ImageParams& p, const FormatoSfondi& f) {
  // Twice the long print side, for both measures: 7204 pixels for a horizontal or vertical
  // background, 7016 for a square one. The margin matters because a print file may exceed the
  // print size on one side.
  const MisuraStampaSfondo stampa = MisuraStampa(f.formatoAlbum);
  const int lato = 2 * std::max(stampa.larghezza, stampa.altezza);
  return p.width > 0 && p.height > 0 && p.width <= lato && p.height <= lato;
}

// Why an entry of a backup folder is no background file; empty for one that is.
QString MotivoScarto(const stdfs::directory_entry& voce, const QString& nome,
                     const FormatoSfondi& f) {
  // Kind, name and byte count are settled before the file is opened as a picture, so an oversized
  // or special file is turned away unread.
  std::error_code ec;
  // Not followed: a link could lead anywhere, a FIFO or a device would never end.
  if (!stdfs::is_regular_file(voce.symlink_status(ec))) return QStringLiteral("non è un file");
  if (!NomeDiSfondo(nome)) return QStringLiteral("non ha il nome di uno sfondo");
  const auto byte = voce.file_size(ec);
  if (ec) return QStringLiteral("non si legge");
  if (byte == 0) return QStringLiteral("è vuoto");
  if (byte > static_cast<std::uintmax_t>(ByteMassimiSfondo))
    return QStringLiteral("è troppo grande");
  const QString percorso = QFile::decodeName(QByteArray::fromStdString(voce.path().string()));
  imaging::ImageParams p;
  QString errore;
  if (!imaging::ProbeImageFile(percorso, p, errore) || p.format != "jpeg")
    return QStringLiteral("non è un'immagine JPEG");
  if (!MisuraDiSfondo(p, f)) return QStringLiteral("ha misure che nessuno sfondo ha");
  if (const QString d = DifettoFileImmagine(percorso); !d.isEmpty()) return d;
  return {};
}

// The three files of one background of a backup, by size; empty where the backup has none.
struct SfondoDelBackup {
  // The spelling first met in the backup. Sizes that differ in letter case join it, and the
  // installed files take this name.
  QString nome;
  std::array<QString, 3> file;
  // Set when one of the files was refused; the others are then set aside too.
  bool guasto = false;
};

// The background's files put into the collection together: each first copied under a hidden
// name beside its place, then all renamed into place, the replaced ones kept aside until the
// last is in; a failure puts back what was there. False, with the reason, when nothing changed.
bool InstallaSfondo(const SfondoDelBackup& s, const FormatoSfondi& f, QString& errore) {
  const fs::FileSystem fsys;
  // The size is the index in all three. An empty string marks a size the backup lacks, and the
  // loops skip it.
  std::array<QString, 3> bersagli, nuovi, vecchi;
  const auto pulisci = [&] {
    for (const QString& n : nuovi)
      if (!n.isEmpty()) QFile::remove(n);
  };
  for (std::size_t t = 0; t < 3; ++t) {
    if (s.file[t].isEmpty()) continue;
    const QString rel = CartellaCollezione(f.modello, static_cast<int>(t)) + u'/' + s.nome;
    bersagli[t] = PercorsoProgrammaScrittura(rel);
    // No file of the collection has been replaced in this first phase, so clearing the staged
    // copies is enough to undo it.
    if (bersagli[t].isEmpty()) {
      pulisci();
      errore = rel + QStringLiteral(": ") + fs::DescrizioneErrore(fs::AutorizzazioneNegata);
      return false;
    }
    const QFileInfo b(bersagli[t]);
    // Staging in the target's own folder keeps the later rename inside one file system, where it
    // replaces the target in one step.
    nuovi[t] = b.absolutePath() + QStringLiteral("/.ripristino ") + b.fileName();
    vecchi[t] = b.absolutePath() + QStringLiteral("/.sostituito ") + b.fileName();
    QFile::remove(nuovi[t]);
    const fs::Esito r = fsys.CopyFile(s.file[t], nuovi[t], true);
    // The lengths are compared as well, so that a copy cut short is caught before it replaces
    // anything.
    if (r.fallito() || QFileInfo(nuovi[t]).size() != QFileInfo(s.file[t]).size()) {
      pulisci();
      errore = bersagli[t] + QStringLiteral(": ") +
               (r.fallito() ? r.descrizione() : QStringLiteral("copia incompleta"));
      return false;
    }
  }
  std::vector<std::size_t> fatti;
  // Undoes the sizes in fatti: a file kept aside goes back over the new one; where none was kept
  // the place was empty before, so the new file is removed.
  const auto rimetti = [&] {
    std::error_code ec;
    for (std::size_t t : fatti) {
      if (QFileInfo::exists(vecchi[t]))
        stdfs::rename(NativoSfondi(vecchi[t]), NativoSfondi(bersagli[t]), ec);
      else
        QFile::remove(bersagli[t]);
    }
    pulisci();
  };
  for (std::size_t t = 0; t < 3; ++t) {
    if (bersagli[t].isEmpty()) continue;
    std::error_code ec;
    // A leftover under this name would make the link fail, or be taken by rimetti for the file
    // that was here.
    QFile::remove(vecchi[t]);
    if (QFileInfo(bersagli[t]).isFile()) {
      // The link gives the old file a second name while the target stays in place until the
      // rename. Where linking fails, a plain copy does the same job.
      stdfs::create_hard_link(NativoSfondi(bersagli[t]), NativoSfondi(vecchi[t]), ec);
      if (ec) {
        ec.clear();
        stdfs::copy_file(NativoSfondi(bersagli[t]), NativoSfondi(vecchi[t]), ec);
      }
    }
    if (!ec) stdfs::rename(NativoSfondi(nuovi[t]), NativoSfondi(bersagli[t]), ec);
    if (ec) {
      // The rename did not take place for this size, so its target is still the old file and the
      // one kept aside can go. rimetti then deals with the sizes before it.
      QFile::remove(vecchi[t]);
      rimetti();
      errore = bersagli[t] + QStringLiteral(": ") + QString::fromStdString(ec.message());
      return false;
    }
    fatti.push_back(t);
  }
  for (const QString& v : vecchi)
    if (!v.isEmpty()) QFile::remove(v);
  return true;
}

}  // namespace

// Groups the entries of a backup into backgrounds by name, sets aside those that fail a check, and
// installs each remaining background as a whole. The counts in the result are of files, not of
// backgrounds.
EsitoCopiaSfondi RipristinaSfondi(const QString& sorgente, const AvanzamentoCopiaSfondi& passo) {
  EsitoCopiaSfondi e;
  for (const FormatoSfondi& f : FormatiSfondi()) {
    const QString base = fs::UnisciPercorso(sorgente, f.cartella);
    // Every entry of the three folders, each either part of a background or set aside.
    std::vector<SfondoDelBackup> sfondi;
    const auto scarta = [&](const QString& rel, const QString& motivo) {
      ++e.scartati;
      e.nomiScartati.append(rel + QStringLiteral(": ") + motivo);
    };
    int totale = 0;
    for (std::size_t t = 0; t < 3; ++t) {
      const QString cartella = fs::UnisciPercorso(base, CartelleTaglia()[t]);
      std::error_code ec;
      // A folder that is missing or cannot be read sets ec, and the loop ends there; the other
      // sizes are still gone through.
      for (stdfs::directory_iterator it(NativoSfondi(cartella), ec), fine; !ec && it != fine;
           it.increment(ec)) {
        const QString nome = QFile::decodeName(QByteArray::fromStdString(it->path().filename()));
        const QString rel = f.cartella + u'/' + CartelleTaglia()[t] + u'/' + nome;
        ++totale;
        const QString motivo = MotivoScarto(*it, nome, f);
        // An entry without a background's name stands alone and is dropped. One with a proper name
        // goes on, so that its background is marked and its other sizes are not installed without
        // it.
        if (!motivo.isEmpty() && !NomeDiSfondo(nome)) {
          scarta(rel, motivo);
          continue;
        }
        auto s = std::find_if(sfondi.begin(), sfondi.end(), [&](const SfondoDelBackup& x) {
          return x.nome.compare(nome, Qt::CaseInsensitive) == 0;
        });
        // The iterator is taken from insert because growing the vector makes earlier ones invalid.
        if (s == sfondi.end()) s = sfondi.insert(sfondi.end(), SfondoDelBackup{nome, {}, false});
        if (!motivo.isEmpty()) {
          scarta(rel, motivo);
          s->guasto = true;
        } else {
          s->file[t] = QFile::decodeName(QByteArray::fromStdString(it->path().string()));
        }
      }
    }
    int fatti = 0;
    if (passo) passo(f, 0, totale);
    for (const SfondoDelBackup& s : sfondi) {
      int presenti = 0;
      bool copre = true;
      for (std::size_t t = 0; t < 3; ++t) {
        if (!s.file[t].isEmpty()) {
          ++presenti;
          continue;
        }
        // A size the backup lacks but the collection has would leave a background made of two.
        const QString rel = CartellaCollezione(f.modello, static_cast<int>(t)) + u'/' + s.nome;
        // Say the backup has the small and page files of "12.jpg" and the collection also a print
        // file: the old print picture would stay beside the new ones, so the background is set
        // aside. If the collection has no print file, the two are installed.
        if (QFileInfo(PercorsoProgrammaLettura(rel)).isFile()) copre = false;
      }
      // Reports the files that passed their own check; a refused one was reported when it was met
      // and left its slot empty.
      const auto scartaSfondo = [&](const QString& motivo) {
        for (std::size_t t = 0; t < 3; ++t)
          if (!s.file[t].isEmpty())
            scarta(f.cartella + u'/' + CartelleTaglia()[t] + u'/' + QFileInfo(s.file[t]).fileName(),
                   motivo);
      };
      if (s.guasto) {
        scartaSfondo(QStringLiteral("un altro file dello stesso sfondo non è valido"));
      } else if (!copre) {
        scartaSfondo(QStringLiteral("mancano altri file dello stesso sfondo"));
      } else {
        QString errore;
        if (InstallaSfondo(s, f, errore)) {
          e.copiati += presenti;
        } else {
          e.falliti += presenti;
          if (e.primoErrore.isEmpty()) e.primoErrore = errore;
        }
      }
      fatti += presenti;
      if (passo) passo(f, fatti, totale);
    }
    // Refused entries are in totale but not in fatti: with 9 entries and 1 refused the loop ends
    // at 8, and this call completes the progress.
    if (passo) passo(f, totale, totale);
  }
  return e;
}

// Asks for the format folders and their small subfolders; the page and print ones, and the files
// inside, are not looked at.
bool ContieneBackupSfondi(const QString& cartella) {
  bool tutte = true;
  for (const char* sotto : {"orizzontali", "orizzontali/nav", "verticali", "verticali/nav",
                            "quadrati", "quadrati/nav"}) {
    if (!QFileInfo(fs::UnisciPercorso(cartella, QString::fromLatin1(sotto))).isDir()) tutte = false;
  }
  return tutte;
}

// Judges the name without its outer spaces, so the folder should be created under the trimmed name
// too. An empty name gives no reason here.
std::optional<QString> MotivoNomeCartellaNonValido(const QString& nome) {
  const QString n = nome.trimmed();
  if (n == u"." || n == u"..") return QStringLiteral("il nome non può essere \".\" o \"..\".");
  static const QString vietati = QStringLiteral("\\/:*?\"<>|");
  for (const QChar c : n) {
    if (vietati.contains(c) || c.unicode() < 32)
      return QStringLiteral("il nome contiene caratteri non ammessi: \\ / : * ? \" < > |");
  }
  return std::nullopt;
}

}  // namespace q4
