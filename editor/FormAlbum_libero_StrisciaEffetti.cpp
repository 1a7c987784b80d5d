// The masks and frames strips of the main window: their fill, and what a click applies to the
// photo chosen, the photos of the page or those of the whole album, as the scope says; the
// removal of the effects in the same scope.
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/navigators/EffettiNavigatore.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/navigators/StrisceEffetti.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormAlbum_libero_NavigatoriInterno.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "project/StatoProgetto.h"

namespace q4 {

using namespace interno_navigatori;

// ---- masks and frames -----------------------------------------------------------------------

// The fills put their strip in view at the strips' place; a strip filled under another tab (the
// masks after a click on a photo, the frames after an album is made or opened) waits out of view
// instead, or it would lie behind the strip in view and show where that one ends.
void FormAlbum_libero::RiempiElencoEffettiMaschere() {
  q4::RiempiElencoEffettiMaschere(ServiziFoto, navigatori().CategoriaMaschere);
  if (editor().StatoEffetti[2] == Falso) FuoriVista(ImageEnMultiX5);
}

void FormAlbum_libero::RiempiElencoEffettiCornici() {
  q4::RiempiElencoEffettiCornici(ServiziFoto);
  if (editor().StatoEffetti[1] == Falso) FuoriVista(ImageEnMultiX6);
}

void FormAlbum_libero::ApplicaEffettoAmbito(const std::function<void(DatiFoto&, int slot)>& applica,
                                            OperaEffetto opera) {
  StatoAlbum& a = album();
  const bool tutto = a.AmbitoFoto == QLatin1String("album");
  const AvvisoPagineNonScritte avviso;  // one message for all the pages, at the end
  salvaNavigPagina(finestraPagina_);
  PictOpzioniEffetti->SetVisible(false);
  const QString didascalia = LabCaricamentiInCorso->Caption();
  if (tutto) {
    PictPagina->SetVisible(false);
    Picture5->SetVisible(true);
    Picture5->raise();
  }
  const int mostrata = a.PaginaCorrente;
  const int da = tutto ? 3 : mostrata;
  const int a_ = tutto ? UltimaPaginaAlbum() : mostrata;
  for (int p = da; p <= a_; ++p) {
    DatiPagina* pagina = RecordPagina(p);
    if (!pagina || !EPaginaAlbum(p, a.NumeroPagine)) continue;
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    const std::vector<int> slot = SlotDellAmbito(*pagina, opera);
    for (int k : slot) {
      a.FotoCorrente = static_cast<std::uint8_t>(k);
      applica(pagina->Foto[static_cast<std::size_t>(k)], k);
    }
    if (tutto) {
      // An album page is rebuilt only when the page files are to change (or it is shown).
      if (slot.empty() && p != mostrata) continue;
      statoPagine().RicostruisciDaRecord = Vero;
      RicostruisciConTesti(finestraPagina_);
    } else {
      statoPagine().RicostruisciDaRecord = Vero;
      RicostruisciConTesti(finestraPagina_);
    }
  }
  statoPagine().RicostruisciDaRecord = Falso;
  a.PaginaCorrente = static_cast<std::int16_t>(mostrata);
  a.AlbumModificato = Vero;
  statoPagine().DirezionePagina = Falso;
  PulsantiNavigPagine();
  LabCaricamentiInCorso->SetCaption(didascalia);
}

namespace {

// The end of every mask or frame click.
void FineEffetto(FormAlbum_libero& w) {
  w.PictOpzioniEffetti->SetVisible(true);
  w.Picture5->SetVisible(false);
  w.PictPagina->SetVisible(true);
  w.ImageEnMultiX4->SetTop(-1000);
  w.ImageEnMultiX6->SetTop(navigatori().StrisciaAlto);
  w.SetMousePointer(ui::MousePointer::Default);
  w.setEnabled(true);
  MostraPulsante(w.Pict_ombra, QStringLiteral("PictOmbra_norm"));
}

bool DomandaCumulativa(FormAlbum_libero& w, const QString& riga1) {
  const StatoAlbum& a = album();
  if (a.AmbitoFoto != QLatin1String("pagina") && a.AmbitoFoto != QLatin1String("album"))
    return true;
  if (statoCanvas().StoriaAttiva == Falso) return true;
  return ChiediMsg(&w, riga1,
                   QStringLiteral("SE CONFERMI NON SARA' PIU' POSSIBILE TORNARE INDIETRO!"), true);
}

}  // namespace

void FormAlbum_libero::ImageEnMultiX5_ThumbClick(int index) {
  StatoAlbum& a = album();
  const QString ambito = a.AmbitoFoto;
  if (ambito == u"foto") {
    if (ClicMascheraFoto(ServiziFoto, *ImageEnMultiX5, index, navigatori().StrisciaAlto)) {
      FineEffetto(*this);
      ui::DoEvents();
    }
    return;
  }
  const DatiFoto* scelto = SlotFotoCorrente();
  if (a.FotoCorrente > ImageEnX1->LayersCount() - 1) return;
  if (!DomandaCumulativa(*this, QStringLiteral("ATTENZIONE: questa é un'azione cumulativa\ntutti "
                                               "i passi della storia verranno cancellati!")))
    return;
  ListaScelte->SetVisible(false);
  if (scelto && scelto->Bloccata != Falso) return;
  SetMousePointer(ui::MousePointer::Hourglass);
  setEnabled(false);
  const int numero = NumeroDidascalia(ImageEnMultiX5->ThumbGetText(index, 2));
  const QString descrittore = DescrittoreMaschera(navigatori().CategoriaMaschere, numero);
  ui::DoEvents();
  a.AlbumModificato = Vero;
  if (a.FotoCorrente > 0) ImageEnX1->LayersSetVisible(a.FotoCorrente, false);
  if (ambito == u"pagina" || ambito == u"album") {
    ApplicaEffettoAmbito(
        [&descrittore](DatiFoto& slot, int) { ApplicaMascheraAlloSlot(slot, descrittore); },
        OperaEffetto::Applica);
    Pict_trasparenza->SetVisible(true);
  }
  FineEffetto(*this);
  ui::DoEvents();
}

void FormAlbum_libero::ImageEnMultiX6_ThumbClick(int index) {
  StatoAlbum& a = album();
  ui::DoEvents();
  const QString ambito = a.AmbitoFoto;
  if (ambito == u"foto") {
    if (ClicCorniceFoto(ServiziFoto, *ImageEnMultiX6, index, navigatori().StrisciaAlto,
                        progetto().AlbumProvini != Falso))
      FineEffetto(*this);
    return;
  }
  const DatiFoto* scelto = SlotFotoCorrente();
  if (a.FotoCorrente > ImageEnX1->LayersCount() - 1) return;
  if (scelto && scelto->Bloccata != Falso && progetto().AlbumProvini == Falso) return;
  if (!DomandaCumulativa(*this, QStringLiteral("ATTENZIONE: questa é un'azione cumulativa tutti i "
                                               "passi della storia verranno cancellati!")))
    return;
  SetMousePointer(ui::MousePointer::Hourglass);
  setEnabled(false);
  ListaScelte->SetVisible(false);
  a.AlbumModificato = Vero;
  // The whole number of the caption: frame 100 is 100, not 10.
  const int numero = NumeroDidascalia(ImageEnMultiX6->ThumbGetText(index, 2));
  const QString descrittore = DescrittoreCornice(navigatori().CategoriaCornici, numero);
  if (ambito == u"pagina" || ambito == u"album") {
    ApplicaEffettoAmbito(
        [&descrittore](DatiFoto& slot, int) { ApplicaCorniceAlloSlot(slot, descrittore); },
        OperaEffetto::Applica);
  }
  Pict_trasparenza->SetVisible(false);
  FineEffetto(*this);
}

void FormAlbum_libero::PictCancellaEffetto_Click() {
  StatoAlbum& a = album();
  if (a.AmbitoFoto == u"foto") {
    if (!TogliEffettiFoto(ServiziFoto)) return;
  } else if (a.AmbitoFoto == u"pagina" || a.AmbitoFoto == u"album") {
    a.FotoCorrente =
        static_cast<std::uint8_t>(std::clamp(ImageEnX1->LayersCurrent(), 0, UltimoSlot));
    if (a.AmbitoFoto == u"album")
      LabCaricamentiInCorso->SetCaption(QStringLiteral("aggiornamento pagine in corso...."));
    ApplicaEffettoAmbito(
        [](DatiFoto& slot, int) {
          slot.Cornice.clear();
          slot.Maschera.clear();
        },
        OperaEffetto::Togli);
    if (a.AmbitoFoto == u"album")
      LabCaricamentiInCorso->SetCaption(QStringLiteral("aggiornamento pagine in corso...."));
  }
  Picture5->SetVisible(false);
  PictPagina->SetVisible(true);
  PictOpzioniEffetti->SetVisible(true);
  ImageEnX1->update();
}

}  // namespace q4
