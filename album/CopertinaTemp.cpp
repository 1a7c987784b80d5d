#include "album/CopertinaTemp.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/Percorsi.h"

namespace q4 {

namespace {

// Every field of the photo slot but its photo-list index, which is the strip's and never saved.
void CopiaSlotFoto(const DatiFoto& da, DatiFoto& a) {
  const std::uint8_t indice = a.IndiceElenco;
  a = da;
  a.IndiceElenco = indice;
}

void CopiaRecordCopertina(const DatiPagina& da, DatiPagina& a) {
  a.Sfondo = da.Sfondo;
  a.NumeroModello = da.NumeroModello;
  for (int k = 1; k <= UltimoSlot; ++k) {
    const auto i = static_cast<std::size_t>(k);
    CopiaSlotFoto(da.Foto[i], a.Foto[i]);
    a.Testi[i] = da.Testi[i];
  }
}

// The files the backup found, as they were when it was made: a cancel removes only a file that
// was not there then. Unset while no backup is made (before, and after its clean-up).
struct BackupFatto {
  bool livelli = false, oggetti = false;  // "pagina 1.lyr", "pagina 1.iev"
  std::set<QString> fileFoto;             // the previews and processed copies there
};
std::optional<BackupFatto>& Backup() {
  static std::optional<BackupFatto> b;
  return b;
}

// The copy of `da` into `a` when `da` exists; true when it did, with its outcome in `esito`. A
// cover file larger than a page's canvas reads counts as none: the cover editor sets it aside
// unread and builds the cover from its record, and a copy would only fill the disk.
bool CopiaSeEsiste(const QString& da, const QString& a, fs::Esito& esito) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  if (!fsys.FileExists(da) || FilePaginaTroppoGrande(da)) return false;
  esito = fsys.CopyFile(da, a, true);
  // The message names the file of the cover, not its backup.
  if (esito.fallito()) esito.percorso = da;
  return true;
}

// The backups a cancel could not put back, which the clean-up keeps: the user was told where.
std::set<QString>& CopieTenute() {
  static std::set<QString> c;
  return c;
}

// The backup over the file, by a rename: the file is the edited one or the backup at every
// moment, and no room is needed. One that cannot go back is noted once (two photo slots may
// show the same processed copy), with why.
void Rimetti(const QString& copia, const QString& file, std::vector<FileNonRimesso>& non) {
  const fs::Esito e = fondazione().FileSystem.ReplaceFile(copia, file, true);
  if (e.fallito() &&
      std::none_of(non.begin(), non.end(), [&](const FileNonRimesso& n) { return n.file == file; }))
    non.push_back({file, copia, e});
}

// The file as it was when the backup was made: `esisteva` tells whether it was there. A file
// made meanwhile goes (a cancelled text never comes back); one that was there takes its backup
// back, and stays as it is when there is none. Without a backup made, a backup that exists is
// put back and nothing is removed.
void RimettiOTogli(const QString& copia, const QString& file, std::optional<bool> esisteva,
                   std::vector<FileNonRimesso>& non) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  if (esisteva == false) {
    // One larger than a page's canvas writes is not the editor's, but the file it left unread.
    if (!fsys.FileExists(file) || FilePaginaTroppoGrande(file)) return;
    if (const fs::Esito e = fsys.DeleteFile(file, true); e.fallito())
      non.push_back({file, QString(), e});
  } else if (fsys.FileExists(copia)) {
    Rimetti(copia, file, non);
  }
}

// The backup files of `cartella` deleted, but for those named in `tenute`.
void TogliCopie(const QString& cartella, const std::set<QString>& tenute) {
  if (cartella.isEmpty()) return;
  const fs::FileSystem& fsys = fondazione().FileSystem;
  for (const QString& nome : fsys.Files(cartella).valore) {
    const QString file = fs::UnisciPercorso(cartella, nome);
    if (FileCopiaCopertina(nome) && tenute.count(file) == 0) fsys.DeleteFile(file, true);
  }
}

// A stored name ("\name") as one plain file name; empty for one that would leave its folder.
QString NomeSemplice(const QString& memorizzato) {
  QString n = memorizzato.trimmed();
  while (n.startsWith(u'\\') || n.startsWith(u'/')) n.remove(0, 1);
  if (n.isEmpty() || n == u"." || n == u".." || n.contains(u'/') || n.contains(u'\\')) return {};
  for (const QChar c : n)
    if (c.unicode() < 32) return {};
  return n;
}

QString CartellaCopertinaCopia() {
  const QString& lavoro = fondazione().PercorsoLavoro;
  return lavoro.isEmpty() ? QString() : lavoro + QStringLiteral("/CopertinaCopia");
}

// The preview and the processed copy a cover slot names, and where each is set aside.
struct FileDelloSlot {
  QString file, copia;
};
std::vector<FileDelloSlot> FileDelleFoto(const DatiPagina& copertina) {
  std::vector<FileDelloSlot> v;
  const QString lavoro = fondazione().PercorsoLavoro;
  const QString cartella = CartellaCopertinaCopia();
  if (lavoro.isEmpty()) return v;
  for (int k = 1; k <= UltimoSlot; ++k) {
    const DatiFoto& f = copertina.Foto[static_cast<std::size_t>(k)];
    if (f.NomeFotoOrigine.isEmpty()) continue;
    const QString anteprima = NomeSemplice(f.NomeFotoLocale);
    if (!anteprima.isEmpty())
      v.push_back(
          {lavoro + u'/' + anteprima, cartella + QStringLiteral("/ANTEPRIME/") + anteprima});
    const QString origine = NomeSemplice(f.NomeFotoOrigine);
    if (!origine.isEmpty())
      v.push_back({lavoro + QStringLiteral("/CopiaFoto/") + origine,
                   cartella + QStringLiteral("/CopiaFoto/") + origine});
  }
  return v;
}

// Whether a record other than the cover and its backup shows `origine` processed: its copy is
// then theirs as much as the cover's.
bool CopiaUsataAltrove(const QString& copia) {
  const StatoAlbum& a = album();
  for (int p = 3; p <= a.NumeroPagine; ++p) {
    const DatiPagina* r = RecordPagina(p);
    if (!r) continue;
    for (int k = 1; k <= UltimoSlot; ++k) {
      const DatiFoto& f = r->Foto[static_cast<std::size_t>(k)];
      const QString n = NomeSemplice(f.NomeFotoOrigine);
      if (!n.isEmpty() && FotoElaborata(f.ParamRitaglio) && copia.endsWith(u'/' + n)) return true;
    }
  }
  return false;
}

}  // namespace

fs::Esito CopiaCopertinaTemp() {
  const DatiPagina* copertina = RecordPagina(1);
  const fs::FileSystem& fsys = fondazione().FileSystem;
  // Backup files left from another time (a folder made by hand, an import) are no backup of
  // this cover: the backup is made afresh.
  Backup().reset();
  CopieTenute().clear();
  TogliCopieCopertina(fondazione().PercorsoLavoro);
  BackupFatto fatto;
  fs::Esito esito;
  const QString cartella = CartellaCopertinaCopia();
  // What a copy that failed leaves: no backup at all, so the cover is as if none was tried.
  const auto ferma = [&] {
    TogliCopieCopertina(fondazione().PercorsoLavoro);
    if (!cartella.isEmpty() && fsys.FolderExists(cartella)) fsys.DeleteFolder(cartella, true);
    return esito;
  };
  fatto.livelli = CopiaSeEsiste(FileLivelliPagina(1), FileLivelliCopertinaTemp(), esito);
  if (esito.fallito()) return ferma();
  fatto.oggetti = CopiaSeEsiste(FileOggettiPagina(1), FileOggettiCopertinaTemp(), esito);
  if (esito.fallito()) return ferma();
  // The previews and processed copies the cover shows, set aside with it: a crop or a red-eye
  // removal done in the cover editor rewrites them.
  if (!cartella.isEmpty() && copertina) {
    if (fsys.FolderExists(cartella)) fsys.DeleteFolder(cartella, true);
    for (const QString& c : {cartella, cartella + QStringLiteral("/ANTEPRIME"),
                             cartella + QStringLiteral("/CopiaFoto")})
      if (esito = fsys.CreateFolder(c); esito.fallito()) return ferma();
    for (const FileDelloSlot& f : FileDelleFoto(*copertina)) {
      if (CopiaSeEsiste(f.file, f.copia, esito)) fatto.fileFoto.insert(f.file);
      if (esito.fallito()) return ferma();
    }
  }
  if (DatiPagina* copia = RecordPagina(2); copertina && copia)
    CopiaRecordCopertina(*copertina, *copia);
  Backup() = std::move(fatto);
  return {};
}

MessaggioCopertina MessaggioCopiaCopertinaFallita(const fs::Esito& esito) {
  const QString file = QFileInfo(esito.percorso).fileName();
  const QString nulla = QStringLiteral(
      "La copertina non viene aperta e non è stato cambiato nulla: senza la copia non si "
      "potrebbero annullare le modifiche.");
  if (esito.numero == fs::DiscoPieno)
    return {QStringLiteral("ATTENZIONE: il disco è pieno! Non è stato possibile fare la copia di "
                           "sicurezza della copertina (file ''") +
                file + QStringLiteral("'')."),
            nulla + QStringLiteral(" Liberare spazio sul disco e riprovare.")};
  return {QStringLiteral("ATTENZIONE: non è stato possibile fare la copia di sicurezza della "
                         "copertina (file ''") +
              file + QStringLiteral("'')!") + u'\r' + QStringLiteral("tipo errore:  ") +
              esito.descrizione(),
          nulla};
}

std::vector<FileNonRimesso> RipristinaCopertina() {
  std::vector<FileNonRimesso> non;
  const DatiPagina* copia = RecordPagina(2);
  DatiPagina* copertina = RecordPagina(1);
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const std::optional<BackupFatto>& fatto = Backup();
  // What the edited cover shows and the cover before it did not: previews made meanwhile go,
  // processed copies made meanwhile too unless another page shows them.
  if (copertina && copia) {
    const std::vector<FileDelloSlot> prima = FileDelleFoto(*copia);
    for (const FileDelloSlot& f : FileDelleFoto(*copertina)) {
      const bool primaAnche = std::any_of(prima.begin(), prima.end(),
                                          [&](const FileDelloSlot& p) { return p.file == f.file; });
      if (primaAnche || !fsys.FileExists(f.file)) continue;
      if (f.file.contains(QStringLiteral("/CopiaFoto/")) && CopiaUsataAltrove(f.file)) continue;
      fsys.DeleteFile(f.file, true);
    }
    for (const FileDelloSlot& f : prima) {
      const bool esisteva = fatto ? fatto->fileFoto.count(f.file) > 0 : fsys.FileExists(f.copia);
      if (esisteva) {
        if (fsys.FileExists(f.copia)) Rimetti(f.copia, f.file, non);
      } else if (fsys.FileExists(f.file) && f.file.contains(QStringLiteral("/CopiaFoto/")) &&
                 !CopiaUsataAltrove(f.file)) {
        // The cover showed this photo without a processed copy: one made meanwhile goes.
        fsys.DeleteFile(f.file, true);
      }
    }
    CopiaRecordCopertina(*copia, *copertina);
  }
  RimettiOTogli(FileLivelliCopertinaTemp(), FileLivelliPagina(1),
                fatto ? std::optional(fatto->livelli) : std::nullopt, non);
  RimettiOTogli(FileOggettiCopertinaTemp(), FileOggettiPagina(1),
                fatto ? std::optional(fatto->oggetti) : std::nullopt, non);
  for (const FileNonRimesso& n : non)
    if (!n.copia.isEmpty()) CopieTenute().insert(n.copia);
  return non;
}

MessaggioCopertina MessaggioRipristinoCopertinaFallito(const std::vector<FileNonRimesso>& file) {
  const QChar cr(13);
  QString riga1 = QStringLiteral(
      "ATTENZIONE: annullando le modifiche non è stato possibile rimettere la copertina com'era!");
  QStringList copie, senzaCopia;
  for (const FileNonRimesso& f : file) {
    const QString nome = QFileInfo(f.file).fileName();
    riga1 += cr + QStringLiteral("file ''") + nome + QStringLiteral("'', tipo errore:  ") +
             f.esito.descrizione();
    if (f.copia.isEmpty())
      senzaCopia.append(QStringLiteral("''") + nome + QStringLiteral("''"));
    else
      copie.append(QDir::toNativeSeparators(f.copia));
  }
  QString riga2;
  if (copie.size() == 1)
    riga2 =
        QStringLiteral("Il file com'era prima delle modifiche è conservato in:") + cr +
        copie.front() + cr +
        QStringLiteral("Copiarlo altrove prima di riaprire la copertina o di chiudere l'album.");
  else if (!copie.isEmpty())
    riga2 =
        QStringLiteral("I file com'erano prima delle modifiche sono conservati in:") + cr +
        copie.join(cr) + cr +
        QStringLiteral("Copiarli altrove prima di riaprire la copertina o di chiudere l'album.");
  if (!senzaCopia.isEmpty()) {
    if (!riga2.isEmpty()) riga2 += cr;
    riga2 += (senzaCopia.size() == 1 ? QStringLiteral("Il file ") : QStringLiteral("I file ")) +
             senzaCopia.join(QStringLiteral(", ")) +
             (senzaCopia.size() == 1
                  ? QStringLiteral(" resta come l'ha lasciato la copertina modificata.")
                  : QStringLiteral(" restano come li ha lasciati la copertina modificata."));
  }
  return {riga1, riga2};
}

void CancellaCopertinaTemp() {
  if (DatiPagina* copia = RecordPagina(2)) {
    copia->Sfondo.clear();
    copia->NumeroModello = 0;
    for (int k = 1; k <= UltimoSlot; ++k) {
      DatiFoto& f = copia->Foto[static_cast<std::size_t>(k)];
      SvuotaSlotFoto(f);
      f.IndiceElenco = 0;
    }
  }
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const std::set<QString> tenute = std::exchange(CopieTenute(), {});
  TogliCopie(fondazione().PercorsoLavoro, tenute);
  // The set-aside previews go, unless one of them could not be put back.
  const QString cartella = CartellaCopertinaCopia();
  const bool tenuta = std::any_of(tenute.begin(), tenute.end(),
                                  [&](const QString& c) { return c.startsWith(cartella + u'/'); });
  if (!cartella.isEmpty() && !tenuta && fsys.FolderExists(cartella))
    fsys.DeleteFolder(cartella, true);
  Backup().reset();
}

void TogliCopieCopertina(const QString& cartella) { TogliCopie(cartella, {}); }

}  // namespace q4
