#include "album/CopertinaTemp.h"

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

}  // namespace

void CopiaCopertinaTemp() {
  const DatiPagina* copertina = RecordPagina(1);
  DatiPagina* copia = RecordPagina(2);
  if (copertina && copia) CopiaRecordCopertina(*copertina, *copia);
  CopiaSeEsiste(FileLivelliPagina(1), FileLivelliCopertinaTemp());
  CopiaSeEsiste(FileOggettiPagina(1), FileOggettiCopertinaTemp());
}

void RipristinaCopertina() {
  const DatiPagina* copia = RecordPagina(2);
  DatiPagina* copertina = RecordPagina(1);
  if (copertina && copia) CopiaRecordCopertina(*copia, *copertina);
  CopiaSeEsiste(FileLivelliCopertinaTemp(), FileLivelliPagina(1));
  CopiaSeEsiste(FileOggettiCopertinaTemp(), FileOggettiPagina(1));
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
}

}  // namespace q4
