#include "album/CopertinaTemp.h"

#include <algorithm>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "foundation/StatoFondazione.h"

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

void CopiaSeEsiste(const QString& da, const QString& a) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  if (fsys.FileExists(da)) fsys.CopyFile(da, a, true);
}

// The backup file over the cover's own when the backup exists; otherwise the cover had no such
// file before the edit, and one written meanwhile goes (a cancelled text never comes back).
void RimettiOTogli(const QString& copia, const QString& file) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  if (fsys.FileExists(copia))
    fsys.CopyFile(copia, file, true);
  else if (fsys.FileExists(file))
    fsys.DeleteFile(file, true);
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

void CopiaCopertinaTemp() {
  const DatiPagina* copertina = RecordPagina(1);
  DatiPagina* copia = RecordPagina(2);
  if (copertina && copia) CopiaRecordCopertina(*copertina, *copia);
  CopiaSeEsiste(FileLivelliPagina(1), FileLivelliCopertinaTemp());
  CopiaSeEsiste(FileOggettiPagina(1), FileOggettiCopertinaTemp());
  // The previews and processed copies the cover shows, set aside with it: a crop or a red-eye
  // removal done in the cover editor rewrites them.
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const QString cartella = CartellaCopertinaCopia();
  if (cartella.isEmpty() || !copertina) return;
  if (fsys.FolderExists(cartella)) fsys.DeleteFolder(cartella, true);
  fsys.CreateFolder(cartella);
  fsys.CreateFolder(cartella + QStringLiteral("/ANTEPRIME"));
  fsys.CreateFolder(cartella + QStringLiteral("/CopiaFoto"));
  for (const FileDelloSlot& f : FileDelleFoto(*copertina)) CopiaSeEsiste(f.file, f.copia);
}

void RipristinaCopertina() {
  const DatiPagina* copia = RecordPagina(2);
  DatiPagina* copertina = RecordPagina(1);
  const fs::FileSystem& fsys = fondazione().FileSystem;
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
      if (fsys.FileExists(f.copia)) {
        fsys.CopyFile(f.copia, f.file, true);
      } else if (fsys.FileExists(f.file) && f.file.contains(QStringLiteral("/CopiaFoto/")) &&
                 !CopiaUsataAltrove(f.file)) {
        // The cover showed this photo without a processed copy: one made meanwhile goes.
        fsys.DeleteFile(f.file, true);
      }
    }
    CopiaRecordCopertina(*copia, *copertina);
  }
  RimettiOTogli(FileLivelliCopertinaTemp(), FileLivelliPagina(1));
  RimettiOTogli(FileOggettiCopertinaTemp(), FileOggettiPagina(1));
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
  for (const QString& file : {FileLivelliCopertinaTemp(), FileOggettiCopertinaTemp()})
    if (fsys.FileExists(file)) fsys.DeleteFile(file);
  const QString cartella = CartellaCopertinaCopia();
  if (!cartella.isEmpty() && fsys.FolderExists(cartella)) fsys.DeleteFolder(cartella, true);
}

}  // namespace q4
