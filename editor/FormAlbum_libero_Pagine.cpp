// The page commands of the main window: the page strip and the page change, the four page
// buttons and the go-to box, the cover command, the page count and the page move.
//
// The rules these handlers follow live in editing/navigators/ and are tested there; here the
// controls are read and written around them.
#include <exception>
#include <new>
#include <vector>

#include "album/CopertinaTemp.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/SfondoPagina.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/ComandiPagina.h"
#include "editing/navigators/EffettiNavigatore.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/navigators/StrisciaFoto.h"
#include "editing/pages/AggiornaDati.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormAlbum_libero_NavigatoriInterno.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/painthold.h"

namespace q4 {

using namespace interno_navigatori;

namespace {

void ComandoPaginaFinestra(FormAlbum_libero& w, ComandoPagina comando) {
  StatoAlbum& a = album();
  StatoNavigatori& n = navigatori();
  const auto d = DestinazioneComando(comando, a.PaginaCorrente, a.NumeroPagine);
  if (!d) return;
  CreaCartellaSoria(w.FinestraDiPagina());
  n.CambioPaginaForzato = true;
  n.PaginaLasciata = a.PaginaCorrente;
  n.PaginaLasciataNota = true;
  if (d->direzione) statoPagine().DirezionePagina = ComeFlag(*d->direzione);
  a.PaginaCorrente = static_cast<std::int16_t>(d->record);
  w.ImageEnMultiX2->DeselectAllThumbs();
  if (d->record - 2 >= 0 && d->record - 2 < w.ImageEnMultiX2->ThumbCount())
    w.ImageEnMultiX2->SelectedThumb(d->record - 2);
  w.ImageEnMultiX2_ThumbClick(d->record - 2);
  n.CambioPaginaForzato = false;
}

}  // namespace

// ---- the page strip -------------------------------------------------------------------------

void FormAlbum_libero::riempiNavigatore() {
  StatoAlbum& a = album();
  const StatoFondazione& f = fondazione();
  const int N = a.NumeroPagine;
  ImageEnMultiX2->SetVisible(false);
  ImageEnX1->SetVisible(false);
  PictPagina->SetVisible(false);
  const double scala = a.FormatoAlbum == QLatin1String("vert")   ? 4.4
                       : a.FormatoAlbum == QLatin1String("quad") ? 4.0
                                                                 : 4.3;
  SetMousePointer(ui::MousePointer::Hourglass);
  Picture5->SetVisible(true);
  Picture5->raise();
  const Avanzamento avanzamento = AvanzamentoFinestra();
  avanzamento.barra(0, N);
  ImageEnMultiX2->SetVisible(true);
  // The cells are filled again in place and those left over go at the end: a page that kept its
  // thumbnail and caption is not repainted, and the strip's scroll bar does not go and come
  // back while it fills.
  ImageEnMultiX2->DeselectAllThumbs();
  LabCaricamentiInCorso->SetCaption(QStringLiteral("aggiorna il navigatore..."));

  QStringList mancanti;
  imaging::ImageCanvas& x3 = *ImageEnX3;
  int riempite = 0;
  for (int i = 2; i <= N - 1; ++i) {
    avanzamento.barra(i, N);
    ui::DoEvents();
    a.PaginaCorrente = static_cast<std::int16_t>(i);
    const DatiPagina* pagina = RecordPagina(i);
    if (!pagina) continue;
    double m = pagina->NumeroModello;
    if (i == N - 2 && statoPagine().PaginaFinale != Falso) m = 0;
    a.ModelloCorrente = m;
    const int idx = riempite++;
    const QString salvata = MiniaturaPagina(i);
    QImage miniatura;
    if (f.FileSystem.FileExists(salvata) && !(miniatura = MiniaturaSalvata(salvata)).isNull()) {
      ImageEnMultiX2->ThumbSetPicture(idx, miniatura);
    } else {
      QString sfondo;
      if (i == 2 || i == N - 1)
        sfondo = PercorsoProgrammaLettura(
            QString(f.PercorsoFondini + QStringLiteral("COPERTINA-NAV-INTERNA.jpg")));
      else if (m != 0)
        sfondo = PercorsoProgrammaLettura(
            QString(f.PercorsoModelliPagina + pagina->Sfondo.section(u'|', 0, 0).trimmed() +
                    QStringLiteral("nav/") + NumeroDueCifre(m) + QStringLiteral(".jpg")));
      else
        sfondo = PercorsoProgrammaLettura(QString(
            f.SottocartellaModello + QStringLiteral("/modello pagina/Modello_navigatore.jpg")));
      bool riuscita = true;
      x3.RemoveAllLayers();
      x3.LayersCurrent(0);
      x3.Clear();
      if (sfondo.isEmpty() || !x3.LoadFromFile(sfondo)) riuscita = false;
      // The photos are placed at the page's size divided by the scale: the background is
      // brought to that size too, whatever size its small picture has.
      x3.Resample(int(std::lround(f.PaginaLarghezza / scala)),
                  int(std::lround(f.PaginaAltezza / scala)));
      // The first c slots, c being the number of slots that hold a photo.
      int c = 0;
      for (int k = 1; k <= UltimoSlot; ++k)
        if (!pagina->Foto[static_cast<std::size_t>(k)].NomeFotoOrigine.isEmpty()) ++c;
      for (int j = 1; j <= c; ++j) {
        const DatiFoto& slot = pagina->Foto[static_cast<std::size_t>(j)];
        const int l = x3.LayersAdd();
        const QString anteprima = AnteprimaFoto(slot.NomeFotoLocale);
        if (anteprima.isEmpty() || !x3.LoadFromFile(anteprima)) riuscita = false;
        x3.LayersSetWidth(l, int(std::lround(slot.Larghezza / scala)));
        x3.LayersSetHeight(l, int(std::lround(slot.Altezza / scala)));
        x3.LayersSetPosX(l, int(std::lround(slot.PosX / scala)));
        x3.LayersSetPosY(l, int(std::lround(slot.PosY / scala)));
        x3.LayersFixSizes(l);
        if (slot.Rotazione != 0) {
          x3.LayersSetRotation(l, slot.Rotazione);
          x3.LayersFixRotation(l);
        }
      }
      x3.MergeAllLayers();
      ImageEnMultiX2->ThumbSetFromCanvas(idx, x3);
      if (!riuscita) mancanti.append(DidascaliaPagina(i, N));
    }
    ImageEnMultiX2->ThumbSetText(idx, 2, DidascaliaPagina(i, N));
    ui::DoEvents();
  }
  while (ImageEnMultiX2->ThumbCount() > riempite)
    ImageEnMultiX2->ThumbRemove(ImageEnMultiX2->ThumbCount() - 1);
  x3.RemoveAllLayers();
  DimenticaMiniatureNonUsate();
  ImageEnMultiX2->SetVisible(true);
  // One notice for the whole fill, not one per page.
  if (!mancanti.isEmpty()) {
    if (AvvisoMiniatureMancanti)
      AvvisoMiniatureMancanti(mancanti);
    else
      ChiediMsg(this, QStringLiteral("Non è stato possibile creare la miniatura di queste pagine:"),
                mancanti.join(QStringLiteral(", ")), false);
  }
}

void FormAlbum_libero::LasciaPagina(int pagina) {
  StatoAlbum& a = album();
  a.PaginaCorrente = static_cast<std::int16_t>(pagina);
  if (EPaginaAlbum(pagina, a.NumeroPagine)) {
    a.FotoCorrente = 0;
    Aggiorna_PaginaAlbum(finestraPagina_);
  }
  if (a.AlbumModificato != Falso) salvaNavigPagina(finestraPagina_);
}

void FormAlbum_libero::ImageEnMultiX2_ThumbClick(int index) {
  StatoAlbum& a = album();
  StatoNavigatori& n = navigatori();
  ListaScelte->SetVisible(false);
  n.PaginaDestinazione = static_cast<std::int16_t>(index + 2);
  if (a.PaginaCorrente == n.PaginaDestinazione && !n.CambioPaginaForzato) return;
  const int lasciata = n.PaginaLasciataNota ? n.PaginaLasciata : a.PaginaCorrente;
  n.PaginaLasciata = static_cast<std::int16_t>(lasciata);
  for (int l = 1; l < ImageEnX1->LayersCount(); ++l) ImageEnX1->LayersSetSelected(l, true);
  if (ImageEnX1->LayersCount() > 0) ImageEnX1->LayersSetSelected(0, false);
  PictPagina->SetEnabled(false);
  PictNavigatoreBasso->SetEnabled(false);
  n.PaginaLasciataNota = false;
  LasciaPagina(lasciata);
  ui::DoEvents();

  a.PaginaCorrente = n.PaginaDestinazione;
  pulsanti_mod_foto_Norm();
  PulsantiNavigPagine();
  if (LayoutInVista()) {
    PremiPannellino(0);
    for (int k : {1, 3, 4, 5, 6}) FuoriVista(ImageEnMultiX[static_cast<size_t>(k)]);
    if (AlbumVerticale())
      ImageEnMultiX2->SetLeft(navigatori().StrisciaSinistra);
    else
      ImageEnMultiX2->SetTop(navigatori().StrisciaAlto);
  }
  SetMousePointer(ui::MousePointer::Default);
  ImageEnMultiX2->StripRefresh();
  Pict_SchedaOpzioni->SetVisible(false);
  ImageEnX1->SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("1"));
  Pic_contenitore_puls_foto->SetVisible(false);
  PictPagina->SetEnabled(true);
  PictNavigatoreBasso->SetEnabled(true);

  TonoDalDescrittore();
  ImageEnX1->LayersCurrent(0);
  a.FotoCorrente = 0;
  a.AmbitoFoto = QStringLiteral("foto");
  // The scope dots say so: the one pressed before the change no longer holds.
  pulsanti_mod_foto_Norm();
  MisureXY_legge();
  MisureWH_legge();
  ImageEnMultiX2->StripRefresh();
}

// ---- page buttons and the go-to box ---------------------------------------------------------

void FormAlbum_libero::Pict_pagina_Ini_Click() {
  ComandoPaginaFinestra(*this, ComandoPagina::Prima);
}
void FormAlbum_libero::Pict_pagina_Giu_Click() {
  ComandoPaginaFinestra(*this, ComandoPagina::Indietro);
}
void FormAlbum_libero::Pict_pagina_Su_Click() {
  ComandoPaginaFinestra(*this, ComandoPagina::Avanti);
}
void FormAlbum_libero::Pict_pagina_Fin_Click() {
  ComandoPaginaFinestra(*this, ComandoPagina::Ultima);
}

void FormAlbum_libero::TextPagina_KeyPress(int& KeyAscii) {
  if (KeyAscii != 13) {
    if (!TastoPaginaAmmesso(KeyAscii)) KeyAscii = 0;
    return;
  }
  StatoAlbum& a = album();
  a.PaginaCorrente =
      static_cast<std::int16_t>(RecordDellaCasella(TextPagina->Text(), a.NumeroPagine));
  statoPagine().DirezionePagina = Falso;
  // The page comes back afresh with the background current, so no photo stays chosen: the
  // boxes and the photo tools shown below would otherwise tell the photo chosen before, as
  // after a print, which shows its page again through here without leaving it.
  a.FotoCorrente = 0;
  PulsantiNavigPagine();
  SetMousePointer(ui::MousePointer::Default);
  MostraStrumentiFoto();
  ImageEnX1->SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("1"));
  PictPagina->SetEnabled(true);
  PictNavigatoreBasso->SetEnabled(true);
  const int pagina = TextPagina->Text().trimmed().toInt();
  ImageEnMultiX2->DeselectAllThumbs();
  if (pagina >= 0 && pagina < ImageEnMultiX2->ThumbCount()) ImageEnMultiX2->SelectedThumb(pagina);
  ImageEnMultiX2->StripRefresh();
  // The layouts in view are those of the page shown, for its number of photos: a click applies
  // the layout of that number, so a thumbnail of the page left would not be what it applies.
  if (LayoutInVista()) RiempiElencoLayout();
}

bool FormAlbum_libero::LayoutInVista() const {
  return AlbumVerticale() ? ImageEnMultiX4->Left() > 0 : ImageEnMultiX4->Top() > 0;
}

void FormAlbum_libero::TextPagina_InvioUtente() {
  // The user leaves the page shown: its work is read back and written as a page change does.
  LasciaPagina(album().PaginaCorrente);
  int invio = 13;
  TextPagina_KeyPress(invio);
}

void FormAlbum_libero::TextPagina_GotFocus() {
  TextPagina->SetSelStart(0);
  TextPagina->SetSelLength(static_cast<int>(TextPagina->Text().size()));
}

void FormAlbum_libero::TonoDalDescrittore() {
  if (const DatiPagina* nuova = RecordCorrente()) {
    const Tonalita t = TonalitaDelDescrittore(nuova->Sfondo);
    statoPagine().SfondoGrigio = ComeFlag(t.grigio);
    statoPagine().SfondoSeppia = ComeFlag(t.seppia);
    const bool seppia = t.seppia;
    MostraPulsante(
        PictSeppia,
        seppia ? QStringLiteral("Pict_applica_press") : QStringLiteral("Pict_applica_norm"), true);
    MostraPulsante(PictGrigio,
                   !seppia && t.grigio ? QStringLiteral("Pict_applica_press")
                                       : QStringLiteral("Pict_applica_norm"),
                   true);
  }
}

// ---- the cover command ------------------------------------------------------------------------

void FormAlbum_libero::PictCopertina_Click() {
  StatoAlbum& a = album();
  StatoFondazione& f = fondazione();
  MostraPulsante(PictCopertina, QStringLiteral("PictCopertina_press"), true);
  salvaNavigPagina(finestraPagina_);
  CreaCartellaSoria(finestraPagina_);
  SalvaPassiStoria(finestraPagina_, QStringLiteral("apri"));
  statoPagine().CopertinaAperta = Vero;
  const auto foto = a.FotoCorrente;
  const auto pagina = a.PaginaCorrente;
  const auto indiceFoto = q4::foto().IndiceFotoElenco;
  // The cover editor applies its photo tools in a scope of its own; the page's comes back.
  const QString ambito = a.AmbitoFoto;
  // Without its backup (a full disk) the cover editor does not open: a cancel could not give
  // the cover back. Nothing was changed, and the page comes back as after a cancel.
  const fs::Esito copia = CopiaCopertinaTemp();
  if (copia.fallito()) {
    const MessaggioCopertina m = MessaggioCopiaCopertinaFallita(copia);
    MostraDueRighe(m.riga1, m.riga2, false, this);
  }
  // A cover editor that closes other than by its own OK counts as cancelled: the cover is put
  // back rather than taken half-edited.
  f.DialogoAnnullato = Vero;
  statoPagine().OperazioneInCorso = Vero;
  // A cover editor the memory stopped counts as cancelled too: the cover and the page come back
  // as they were, and then the command is refused.
  std::exception_ptr senzaMemoria;
  if (copia.riuscito() && ApriCopertina) {
    try {
      ApriCopertina();
    } catch (const std::bad_alloc&) {
      senzaMemoria = std::current_exception();
      f.DialogoAnnullato = Vero;
    }
  }
  statoPagine().OperazioneInCorso = Falso;
  if (copia.riuscito() && f.DialogoAnnullato != Falso) {
    const std::vector<FileNonRimesso> nonRimessi = RipristinaCopertina();
    const QString storia = f.PercorsoLavoro + QStringLiteral("/StoriaCopertina");
    if (f.FileSystem.FolderExists(storia)) f.FileSystem.DeleteFolder(storia, true);
    // A cover file that could not be given back is named, and its backup stays for the user.
    if (!nonRimessi.empty()) {
      const MessaggioCopertina m = MessaggioRipristinoCopertinaFallito(nonRimessi);
      MostraDueRighe(m.riga1, m.riga2, false, this);
    }
  }
  CancellaCopertinaTemp();
  riempiListaFoto();
  a.PaginaCorrente = pagina;
  a.FotoCorrente = foto;
  q4::foto().IndiceFotoElenco = indiceFoto;
  a.AmbitoFoto = ambito;
  statoPagine().CopertinaAperta = Falso;
  // The page shown again with its own tone, and its history started again: the cover kept its
  // steps in the history folder while it was open.
  MostraPaginaCorrente();
  TonoDalDescrittore();
  CreaCartellaSoria(finestraPagina_);
  SalvaPassiStoria(finestraPagina_, QStringLiteral("apri"));
  // The angle box and the boxes follow the photo chosen on the page built again, or go.
  MostraFotoScelta();
  // That photo comes back chosen, with its handles: its tools and its name under the page show
  // it as before the cover was opened, where the page built again shows the background's.
  const DatiFoto* slot = SlotFotoCorrente();
  if (slot && a.FotoCorrente != 0 && a.FotoCorrente < ImageEnX1->LayersCount()) {
    MostraStrumentiFoto();
    PulsantiDellaFoto(*slot);
    EtichettaFotoSelezionata();
  }
  // The scope dots show the page's scope again.
  pulsanti_mod_foto_Norm();
  if (senzaMemoria) std::rethrow_exception(senzaMemoria);
}

// ---- page count -----------------------------------------------------------------------------

void FormAlbum_libero::Pict_GestionePagine_Click() { MostraSchedaOpzioni(); }

void FormAlbum_libero::MostraSchedaOpzioni() {
  Pict_trasparenza_sfondo->SetVisible(false);
  Pic_contenitore_puls_foto->SetVisible(false);
  Pict_SchedaOpzioni->SetVisible(true);
  Pict_SchedaOpzioni->raise();
}

void FormAlbum_libero::MostraStrumentiFoto() {
  Pict_SchedaPagine->SetVisible(false);
  Pict_SchedaOpzioni->SetVisible(false);
  Pict_trasparenza_sfondo->SetVisible(false);
  Pic_contenitore_puls_foto->SetVisible(true);
  MisureXY_legge();
  MisureWH_legge();
}

void FormAlbum_libero::PictPagine_Click() {
  CaricaMenuPagine(MenuConteggioPagine);
  Pict_SchedaPagine->SetVisible(true);
  Pict_SchedaPagine->raise();
  contaListaPagine();
}

void FormAlbum_libero::PictAvanti_Click() {
  nuovoAlbum().PagineRichieste =
      static_cast<std::int16_t>(nuovoAlbum().PagineRichieste + fondazione().PassoPagine);
  contaListaPagine();
}

void FormAlbum_libero::PictIndietro_Click() {
  nuovoAlbum().PagineRichieste =
      static_cast<std::int16_t>(nuovoAlbum().PagineRichieste - fondazione().PassoPagine);
  contaListaPagine();
}

void FormAlbum_libero::LabPag_MouseUp(int Button, int, double, double) {
  if (Button != ui::LeftButton && Button != ui::RightButton) return;
  auto& voci = MenuConteggioPagine.Mn_pagine;
  ui::MenuItem* scelta = nullptr;
  for (ui::MenuItem* v : voci) {
    if (!v) continue;
    v->SetChecked(false);
    if (!scelta && v->Caption() == LabPag->Caption()) scelta = v;
  }
  if (!scelta && !voci.empty()) scelta = voci.front();
  if (scelta) scelta->SetChecked(true);
  pagine->Popup(ui::PopupMenu::Align::Center);
}

void FormAlbum_libero::Pict_ok_pagine_Click() {
  StatoAlbum& a = album();
  const int vecchioN = a.NumeroPagine;
  const int nuovoN = LabPag->Caption().trimmed().toInt() + 4;
  const int k = nuovoN - vecchioN;
  // The page and the page strip are shown again as the step leaves them: the states they pass
  // through on the way (pages built on the canvas, the strip refilled) are not painted.
  const ui::PaintHeld fermi{ImageEnXPagina, ImageEnX1, ImageEnMultiX2};
  setEnabled(false);
  const int p = a.PaginaCorrente;
  salvaNavigPagina(finestraPagina_);
  a.AlbumModificato = Vero;
  const Avanzamento avanzamento = AvanzamentoFinestra();

  if (k > 0) {
    RidimensionaPagine(static_cast<std::int16_t>(nuovoN));
    const DatiPagina* mostrata = RecordPagina(p);
    const ModelloPagineAggiunte modello =
        mostrata ? ModelloPerPagineAggiunte(mostrata->Sfondo, mostrata->NumeroModello)
                 : ModelloPerPagineAggiunte(QString(), 0);
    ImageEnX1->SetVisible(false);
    PictPagina->SetVisible(false);
    LabCaricamentiInCorso->SetCaption(QStringLiteral("aggiorna le pagine..."));
    avanzamento.pannello(true);
    statoPagine().RicostruisciDaRecord = Vero;
    statoPagine().SalvaNavigSospeso = Falso;
    int passo = 0;
    PagineDalRecord serie(finestraPagina_);
    for (int i = vecchioN - 1; i <= nuovoN; ++i) {
      avanzamento.barra(++passo, k + 2);
      DatiPagina* r = RecordPagina(i);
      if (!r) continue;
      r->Sfondo = modello.sfondo;
      r->NumeroModello = modello.numeroModello;
      a.PaginaCorrente = static_cast<std::int16_t>(i);
      for (int s = 1; s <= UltimoSlot; ++s) svuotaArrayFoto(s);
      serie.Costruisci();
    }
    riempiNavigatore();
  } else if (k < 0) {
    if (!ChiediMsg(this, DomandaRimozionePagine(-k),
                   QStringLiteral("ATTENZIONE:\nSE CONFERMI NON SARA' PIU' POSSIBILE TORNARE "
                                  "INDIETRO!"),
                   true)) {
      setEnabled(true);
      return;
    }
    RimuoviUltimePagine(nuovoN, [this](const QString& percorso, const QString&) {
      album().FileInserito = percorso;
      AggiungiFotoStriscia(*ImageEnMultiX1, percorso);
    });
    riempiNavigatore();
  }

  statoPagine().RicostruisciDaRecord = Falso;
  statoPagine().DirezionePagina = Vero;
  ui::DoEvents();
  PremiPannellino(1);
  ui::DoEvents();
  a.PaginaCorrente = static_cast<std::int16_t>(p);
  avanzamento.pannello(false);
  ImageEnX1->SetVisible(true);
  PictPagina->SetVisible(true);
  navigatori().PaginaLasciataNota = false;
  // The page comes back built afresh, and the photo chosen before may sit on a page that is
  // gone or on the canvas the added pages were built on: no photo stays chosen, so the boxes and
  // the photo tools do not act on a photo of the page now shown. The page left is not read back
  // as a page change does: it was saved above and may no longer exist.
  a.FotoCorrente = 0;
  ImageEnX1->LayersCurrent(0);
  TextPagina->SetText(QString::number(p - 2));
  int invio = 13;
  TextPagina_KeyPress(invio);
  Pict_SchedaPagine->SetVisible(false);
  nuovoAlbum().PagineRichieste = static_cast<std::int16_t>(a.NumeroPagine - 4);
  a.AlbumModificato = Vero;
  SetMousePointer(ui::MousePointer::Default);
  setEnabled(true);
}

// ---- moving a page ----------------------------------------------------------------------------

void FormAlbum_libero::spostaPaginaNav(const QString& dove) {
  StatoAlbum& a = album();
  const bool avanti = dove == QLatin1String("A");
  const int c = a.PaginaCorrente;
  const int d = avanti ? c + 1 : c - 1;
  setEnabled(false);
  a.AlbumModificato = Vero;
  const EsitoSpostamento esito = SpostaPaginaConFile(c, d);
  if (!esito.riuscito) {
    setEnabled(true);
    const QStringList m = MessaggioSpostamentoFallito(esito.file);
    ChiediMsg(this, m.value(0), m.value(1), false);
    return;
  }
  // The moved page's thumbnail is c - 2 whatever the strip had selected.
  const int s = c - 2;
  ImageEnMultiX2->DeselectAllThumbs();
  ImageEnMultiX2->SelectedThumb(s);
  int n = 0;
  if (avanti) {
    ImageEnMultiX2->MoveSelectedThumbsTo(s + 2);
    a.PaginaCorrente = static_cast<std::int16_t>(c + 1);
    n = s + 1;
  } else {
    ImageEnMultiX2->MoveSelectedThumbsTo(s - 1);
    a.PaginaCorrente = static_cast<std::int16_t>(c - 1);
    n = s - 1;
  }
  ui::DoEvents();
  ImageEnMultiX2->DeselectAllThumbs();
  ImageEnMultiX2->SelectedThumb(s);
  ImageEnMultiX2->ThumbSetText(s, 2, DidascaliaPaginaSpostata(s));
  ui::DoEvents();
  ImageEnMultiX2->ThumbSetText(n, 2, DidascaliaPaginaSpostata(n));
  ui::DoEvents();
  ImageEnMultiX2->DeselectAllThumbs();
  ImageEnMultiX2->SelectedThumb(n);
  ImageEnMultiX2->StripRefresh();
  TextPagina->SetText(QString::number(n));
  setEnabled(true);
}

void FormAlbum_libero::Pict_NaviPagineDX_Click() {
  const StatoAlbum& a = album();
  if (!SpostamentoAmmesso(a.PaginaCorrente, a.NumeroPagine, true)) return;
  spostaPaginaNav(QStringLiteral("A"));
}

void FormAlbum_libero::Pict_NaviPagineSX_Click() {
  const StatoAlbum& a = album();
  if (!SpostamentoAmmesso(a.PaginaCorrente, a.NumeroPagine, false)) return;
  spostaPaginaNav(QStringLiteral("I"));
}

void FormAlbum_libero::PictSpostaPagine_Click() { Pict_SchedaPagine->SetVisible(false); }

}  // namespace q4
