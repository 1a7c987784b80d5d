// The layouts strip of the main window: the layouts of the page shown, for its number of photos
// and their orientation, and the layout a click applies to the page.
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/FileLayout.h"
#include "editing/navigators/OrientamentoPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/ComandiFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormAlbum_libero_NavigatoriInterno.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/painthold.h"
#include "platform/text/Numeri.h"
#include "project/StatoProgetto.h"

namespace q4 {

using namespace interno_navigatori;

// ---- layouts ------------------------------------------------------------------------------------

void FormAlbum_libero::RiempiElencoLayout() {
  StatoNavigatori& nav = navigatori();
  const int n = ImageEnX1->LayersCount() - 1;
  ImageEnMultiX4->ThumbClear();
  // A cover shows its fixed picture alone, and the canvas hidden under it still holds the layers
  // of the page left: no layout is listed there.
  if (n < 1 || !EPaginaAlbum(album().PaginaCorrente, album().NumeroPagine)) return;
  const QString set = SetLayoutDellaCategoria(navigatori().CategoriaLayout);
  const QString dati = PercorsoProgrammaLettura(
      FileDatiLayoutRelativo(navigatori().FamigliaLayout, set, n, progetto().SuffissoLayout));
  std::vector<RigaLayout> righe;
  if (dati.isEmpty() || !fondazione().FileSystem.FileExists(dati) || !LeggiFileLayout(dati, righe))
    return;
  nav.SetLayoutElenco = set;
  nav.FamigliaLayoutElenco = navigatori().FamigliaLayout;
  const QString cartella = dati.left(dati.lastIndexOf(u'/') + 1);
  const QString chiave = StringaOrientamentoFoto();
  ImageEnMultiX4->ThumbAutoOrientation(false);
  for (const RigaLayout& r : righe) {
    if (r.chiave != chiave) continue;
    const QString nome = r.numeroTesto + QStringLiteral(".jpg");
    const int i = ImageEnMultiX4->ThumbCount();
    ImageEnMultiX4->ThumbInsertFile(i, cartella + nome);
    ImageEnMultiX4->ThumbSetText(i, 2, nome);
  }
  ImageEnMultiX4->SetVisible(false);
  if (ImageEnMultiX4->ThumbCount() > 0) ImageEnMultiX4->SelectedThumb(0);
  ImageEnMultiX4->SetVisible(true);
  ImageEnMultiX4->Move(navigatori().StrisciaSinistra, navigatori().StrisciaAlto);
}

void FormAlbum_libero::ImageEnMultiX4_ThumbClick(int index) {
  StatoAlbum& a = album();
  // A cover takes no layout: its canvas, hidden under the cover's picture, still holds the page
  // left, whose layers a layout would rearrange into the cover's record.
  if (!EPaginaAlbum(a.PaginaCorrente, a.NumeroPagine)) return;
  const StatoNavigatori& nav = navigatori();
  auto fine = [this] {
    SetMousePointer(ui::MousePointer::Default);
    setEnabled(true);
    ImageEnMultiX4->SetEnabled(true);
    ImageEnMultiX4->StripRefresh();
  };
  // The page is painted once, in its new cells, not while it is taken down and built again; the
  // loading panel the build puts up and takes down again within the step, and the tools panel
  // whose boxes follow each photo placed, are not painted at every photo either.
  const ui::PaintHeld fermi{ImageEnXPagina, ImageEnX1, ImageEnMultiX2, Picture5, PictStrumenti};
  setEnabled(false);
  ImageEnMultiX4->SetEnabled(false);
  ListaScelte->SetVisible(false);
  // The page is saved as it is, then built again in its new cells and saved: its thumbnail is
  // drawn once, after.
  MiniatureRimandate miniatura(finestraPagina_);
  const auto salvaComE = [&] {
    salvaNavigPagina(finestraPagina_);
    miniatura.Riprendi();
  };
  const QString didascalia = ImageEnMultiX4->ThumbGetText(index, 2);
  const int numero =
      static_cast<int>(std::nearbyint(text::Val(didascalia.left(didascalia.size() - 4))));
  SetMousePointer(ui::MousePointer::Hourglass);
  const int n = ImageEnX1->LayersCount() - 1;
  // The folder the strip was filled from, so the layout applied is the one clicked.
  const QString set =
      !nav.SetLayoutElenco.isEmpty()
          ? nav.SetLayoutElenco
          : (navigatori().CategoriaLayout == u"fantasia\\" ? SetLayoutFantasia.toString()
                                                           : SetLayoutClassico.toString());
  const QString famiglia =
      !nav.SetLayoutElenco.isEmpty() ? nav.FamigliaLayoutElenco : navigatori().FamigliaLayout;
  const QString dati =
      PercorsoProgrammaLettura(FileDatiLayoutRelativo(famiglia, set, n, progetto().SuffissoLayout));
  std::vector<RigaLayout> righe;
  DatiPagina* pagina = RecordCorrente();
  if (n < 1 || !pagina || dati.isEmpty() || !LeggiFileLayout(dati, righe)) {
    salvaComE();
    return fine();
  }
  const RigaLayout* scelta = nullptr;
  for (const RigaLayout& r : righe)
    if (r.numero == numero) scelta = &r;
  if (!scelta) {
    salvaComE();
    return fine();
  }
  // The layers file and the thumbnail are written by the build in the new cells.
  if (!SalvaPaginaDaRicostruire(finestraPagina_)) salvaComE();
  miniatura.Riprendi();

  QStringList classi;
  for (int k = 1; k <= n; ++k) {
    const QString o = pagina->Foto[static_cast<std::size_t>(std::min(k, UltimoSlot))].Orientamento;
    classi.append(o == u"Q" ? QStringLiteral("O") : o);
    ImageEnX1->LayersSetVisible(k, false);
  }
  std::vector<CellaLayout> celle(
      scelta->celle.begin(),
      scelta->celle.begin() + std::min<std::ptrdiff_t>(n, std::ssize(scelta->celle)));
  const std::vector<int> assegnati = AssegnaCelle(celle, classi);
  for (std::size_t b = 0; b < celle.size(); ++b) {
    const int slot = assegnati[b];
    if (slot <= 0 || slot > UltimoSlot) continue;
    ImageEnX1->LayersCurrent(slot);
    a.FotoCorrente = static_cast<std::uint8_t>(slot);
    AdattaMisureLayout(*ImageEnX1, celle[b].testi, slot);
  }
  statoPagine().RicostruisciDaRecord = Vero;
  statoPagine().CostruzioneInSerie = Vero;
  RicostruisciConTesti(finestraPagina_);
  SalvaPassiStoria(finestraPagina_, QStringLiteral("layout"));
  for (int i = 1; i <= n && i < ImageEnX1->LayersCount(); ++i) {
    ImageEnX1->LayersCurrent(i);
    a.FotoCorrente = static_cast<std::uint8_t>(std::min(i, UltimoSlot));
    if (i <= UltimoSlot) pagina->Foto[static_cast<std::size_t>(i)].Bloccata = Falso;
    aggiornaLayerStringa(*ImageEnX1, 6, QStringLiteral("False"));
    ImageEnX1->LayersSetLocked(i, false);
    ImageEnX1->LayersSetSelected(i, true);
    ui::DoEvents();
  }
  statoPagine().RicostruisciDaRecord = Falso;
  statoPagine().CostruzioneInSerie = Falso;
  ImageEnX1->SetVisible(true);
  Pic_contenitore_puls_foto->SetVisible(false);
  // The first photo is the chosen one now, with its handles; a canvas left with no photo has none
  // chosen, rather than the photo chosen before the click.
  const bool conFoto = ImageEnX1->LayersCount() > 1;
  ImageEnX1->LayersCurrent(conFoto ? 1 : 0);
  a.FotoCorrente = conFoto ? 1 : 0;
  // The boxes, the angle box and the line under the page say it: the pointer is on the strip, so
  // no hover over the page writes that line.
  MostraUltimaFotoScelta(ServiziFoto);
  a.AlbumModificato = Vero;
  fine();
}

}  // namespace q4
