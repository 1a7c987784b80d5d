#include "editing/pages/PagineNascoste.h"

#include <QWidget>

#include "album/AiutiFinestra.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/ProgressoPagine.h"
#include "album/SfondoPagina.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageCanvasPictures.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

void SvuotaCanvas(imaging::ImageCanvas& canvas) {
  canvas.Clear();
  canvas.RemoveAllLayers();
  canvas.RemoveAllObjects();
}

// The background of record p on layer 0, toned grey or sepia as its descriptor says (the
// toning is never in the picture file, so every load tones again), with the record's own data
// string.
void SfondoDelRecord(FinestraPagina& f, const DatiPagina& pagina, bool filtroPrima) {
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  canvas.LayersCurrent(0);
  if (filtroPrima) canvas.LayersSetResampleFilter(0, 0);
  CaricaSfondoPagina(
      canvas, PercorsoSfondoRecord(pagina.Sfondo, album().ModelloCorrente, f.SfondiPersonaliAlbum));
  const DescrittoreSfondo d = LeggiDescrittoreSfondo(pagina.Sfondo);
  TonaSfondo(canvas, d.Grigio, d.Seppia);
  canvas.LayersSetName(0, StringaDatiLivelloSfondo(pagina.Sfondo, pagina.NumeroModello));
}

// A photo layer dressed with its four edit values kept around the rebuild.
void VestizioneA(FinestraPagina& f) {
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  salvaParametriFoto(f);
  aggiornaLivello(f);
  AggiornaDatiStringaLayer(canvas);
  ripristinaParametriFoto(f);
  if (const DatiFoto* slot = SlotFotoCorrente())
    canvas.LayersSetLocked(album().FotoCorrente, slot->Bloccata != Falso);
  LasciaScorrereEventi();
}

void VestizioneB(FinestraPagina& f) {
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  aggiornaLivello(f);
  canvas.LayersSetResampleFilter(album().FotoCorrente, 0);
  AggiornaDatiStringaLayer(canvas);
  if (const DatiFoto* slot = SlotFotoCorrente())
    canvas.LayersSetLocked(album().FotoCorrente, slot->Bloccata != Falso);
  LasciaScorrereEventi();
}

// One layer per used slot, in slot order, each dressed by `veste`; `perSlot` runs for every slot
// (the progress of the single-page rebuild).
template <class Veste, class PerSlot>
void LivelliFoto(FinestraPagina& f, const DatiPagina& pagina, Veste veste, PerSlot perSlot) {
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  // The previews of every photo decoded side by side first: each photo dressed then finds its
  // own decoded already.
  QStringList anteprime;
  for (int i = 1; i <= UltimoSlot; ++i) {
    const DatiFoto& slot = pagina.Foto[static_cast<std::size_t>(i)];
    if (!slot.NomeFotoOrigine.isEmpty()) anteprime << AnteprimaFoto(slot.NomeFotoLocale);
  }
  imaging::KeepRecentPictures(anteprime);
  for (int i = 1; i <= UltimoSlot; ++i) {
    perSlot(i);
    if (pagina.Foto[static_cast<std::size_t>(i)].NomeFotoOrigine.isEmpty()) continue;
    const int livello = canvas.LayersAdd();
    if (livello > UltimoSlot) break;
    album().FotoCorrente = static_cast<std::uint8_t>(livello);
    veste(f);
  }
}

}  // namespace

void CostruisceLaPaginaNascosta101(FinestraPagina& f, const TestiPagina& testi) {
  StatoAlbum& a = album();
  const int p = a.PaginaCorrente;
  if (!EPaginaAlbum(p, a.NumeroPagine)) {
    MostraCanvas(f.ImageEnX1, false);
    return;
  }
  const DatiPagina* pagina = RecordPagina(p);
  if (!f.ImageEnX1 || !pagina) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  SvuotaCanvas(canvas);
  a.ModelloCorrente = pagina->NumeroModello;
  SfondoDelRecord(f, *pagina, false);
  canvas.RemoveAllObjects();
  LivelliFoto(f, *pagina, VestizioneA, [](int) {});
  if (testi) testi(canvas, p);
  SalvaLivelliPagina_lyr(canvas);
  salvaNavigPagina(f);
  statoPagine().RicostruisciDaRecord = Falso;
  LasciaScorrereEventi();
}

void CostruisceLePagineNascoste(FinestraPagina& f) {
  if (!f.ImageEnX1) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  StatoAlbum& a = album();
  ScriviEtichetta(f.LabCaricamentiInCorso, QStringLiteral("aggiornamento pagine in corso...."));
  MostraCanvas(&canvas, false);
  Mostra(f.PictPagina, false);
  statoPagine().CostruzioneInSerie = Vero;
  Mostra(f.LabNomeFoto, false);

  // Every album page: the pages a composition left for a text are album pages too.
  const int ultima = UltimaPaginaAlbum();
  ProgressoPagine progresso(f, ultima - 2);
  const AvvisoPagineNonScritte avviso;
  for (int p = 3; p <= ultima; ++p) {
    progresso.Passo(p - 2);
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    const DatiPagina* pagina = RecordPagina(p);
    if (!pagina) continue;
    SvuotaCanvas(canvas);
    a.ModelloCorrente = pagina->NumeroModello;
    if (p == a.NumeroPagine - 2 && statoPagine().PaginaFinale != Falso) a.ModelloCorrente = 0;
    SfondoDelRecord(f, *pagina, false);
    LasciaScorrereEventi();
    LivelliFoto(f, *pagina, VestizioneA, [](int) {});
    CaricaTestiPagina(canvas, p);
    // Saved as built, once: the page is on the canvas with its toning and its texts.
    SalvaPaginaCostruita(f);
  }

  statoPagine().CostruzioneInSerie = Falso;
  MostraCanvas(&canvas, true);
  Mostra(f.LabNomeFoto, true);
  LasciaScorrereEventi();
}

void CostruisceLaPaginaNascosta(FinestraPagina& f) {
  StatoAlbum& a = album();
  const int p = a.PaginaCorrente;
  if (!EPaginaAlbum(p, a.NumeroPagine)) {
    MostraCanvas(f.ImageEnX1, false);
    return;
  }
  const DatiPagina* pagina = RecordPagina(p);
  if (!f.ImageEnX1 || !pagina) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  MostraCanvas(&canvas, false);
  SvuotaCanvas(canvas);
  a.ModelloCorrente = pagina->NumeroModello;
  SfondoDelRecord(f, *pagina, true);

  const QString didascalia = LeggiEtichetta(f.LabPagine);
  Mostra(f.Picture5, true);
  MostraCanvas(&canvas, true);
  ScriviEtichetta(f.LabCaricamentiInCorso, QStringLiteral("costruzione layout in corso...."));
  ProgressoPagine progresso(f, UltimoSlot);
  LivelliFoto(
      f, *pagina,
      [](FinestraPagina& fin) {
        ScriviEtichetta(fin.LabPagine,
                        QStringLiteral("foto ") + text::StrLong(album().FotoCorrente));
        VestizioneB(fin);
      },
      [&progresso](int i) { progresso.Passo(i); });
  salvaNavigPagina(f);
  Mostra(f.Picture5, false);
  ScriviEtichetta(f.LabPagine, didascalia);
  statoPagine().RicostruisciDaRecord = Falso;
  LasciaScorrereEventi();
}

}  // namespace q4
