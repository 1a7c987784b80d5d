// The navigators and the page commands of the main window: the page strip and the page change,
// the four page buttons and the go-to box, the cover command, the page count and the page move,
// the navigator tabs, the photo strip's fill and its buttons, the category menus, and the
// backgrounds, layouts, masks and frames strips with what their clicks apply.
//
// The rules these handlers follow live in editing/navigators/ and are tested there; here the
// controls are read and written around them.
#include <QDir>
#include <QFile>
#include <vector>

#include "album/CopertinaTemp.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "album/SfondiPersonali.h"
#include "album/SfondoPagina.h"
#include "backgrounds/ArchivioSfondi.h"
#include "backgrounds/FormSfondiPersonali.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/ComandiPagina.h"
#include "editing/navigators/EffettiNavigatore.h"
#include "editing/navigators/FileLayout.h"
#include "editing/navigators/MenuCategorie.h"
#include "editing/navigators/OrientamentoPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/navigators/StrisceEffetti.h"
#include "editing/navigators/StrisciaFoto.h"
#include "editing/pages/AggiornaDati.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/ModelliSfondo.h"
#include "editing/pages/PagineNascoste.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/ComandiFoto.h"
#include "editing/photos/Effetti.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormCancellaFotoNavig.h"
#include "intake/FormCartelle.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/painthold.h"
#include "platform/fs/FileAtomico.h"
#include "platform/text/Numeri.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// The message dialog: true for OK.
bool ChiediMsg(ui::Form* proprietario, const QString& riga1, const QString& riga2,
               bool conAnnulla) {
  return MostraDueRighe(riga1, riga2, conAnnulla, proprietario);
}

// The objects file of the current page set aside around a rebuild from the record, which
// builds no texts, and put back (and onto the canvas) afterwards. It is kept in memory, and
// written back only when the rebuild left other bytes there: the rebuild's canvas mostly takes
// the page's texts from that very file and writes them unchanged.
void RicostruisciConTesti(FinestraPagina& finestra) {
  const int p = album().PaginaCorrente;
  const QString iev = FileOggettiPagina(p);
  QFile letto(iev);
  const bool conTesti = fondazione().FileSystem.FileExists(iev) && letto.open(QIODevice::ReadOnly);
  const QByteArray testi = conTesti ? letto.readAll() : QByteArray();
  letto.close();
  CostruisceLaPaginaNascosta(finestra);
  if (conTesti) {
    QFile dopo(iev);
    if (!dopo.open(QIODevice::ReadOnly) || dopo.readAll() != testi) {
      dopo.close();
      fs::FileInSostituzione scritto(iev);
      if (scritto.Apri()) {
        scritto.Scrivi(testi.constData(), testi.size());
        scritto.Conferma();
      }
    }
    if (finestra.ImageEnX1) finestra.ImageEnX1->LoadFromFileIEV(iev);
  }
}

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

void FuoriVista(StrisciaMiniature* s) {
  if (AlbumVerticale())
    s->SetLeft(-1000);
  else
    s->SetTop(-1000);
}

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
  if (copia.riuscito() && ApriCopertina) ApriCopertina();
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

// ---- tabs -------------------------------------------------------------------------------------

namespace {

void NascondiStrisce(FormAlbum_libero& w) {
  for (int k = 1; k <= 6; ++k) FuoriVista(w.ImageEnMultiX[static_cast<size_t>(k)]);
}

void MostraStriscia(StrisciaMiniature* s) {
  s->SetVisible(true);
  s->Move(navigatori().StrisciaSinistra, navigatori().StrisciaAlto);
  s->raise();
  s->SetFocus();
}

// A category menu opened at the tab's right edge, at the height of the pointer.
void MenuAlBordo(ui::PopupMenu& menu, QWidget* linguetta, double Y) {
  menu.PopupAt(linguetta->mapToGlobal(QPoint(linguetta->width(), static_cast<int>(Y))));
}

}  // namespace

void FormAlbum_libero::PremiPannellino(int Index) {
  StatoEditor& e = editor();
  e.PannelloDaCodice = Vero;
  PictPannellino_MouseDown(Index, ui::LeftButton, 0, 0, 0);
  e.PannelloDaCodice = Falso;
}

void FormAlbum_libero::PictPannellino_MouseDown(int Index, int Button, int, double, double Y) {
  if (Index < 0 || Index > 3) return;
  StatoEditor& e = editor();
  const StatoAlbum& a = album();
  const bool vert = AlbumVerticale();
  e.UltimoPannellino = static_cast<std::uint8_t>(Index);
  ListaScelte->SetVisible(false);
  e.StatoEffetti[1] = Falso;
  e.StatoEffetti[2] = Falso;
  NascondiStrisce(*this);

  if (vert) {
    MostraPulsante(PictCancella_Foto, QStringLiteral("PictCancella_orizz_norm"));
    PictCancella_Foto->Move(44, PictNavigatoreBassoFine->Top() - PictCancella_Foto->Height() + 2);
  } else {
    MostraPulsante(PictCancella_Foto, QStringLiteral("PictCancella_vert_norm"));
    PictCancella_Foto->Move(
        ScaleWidth() - PictNavigatoreBassoFine->Width() - PictCancella_Foto->Width() + 5, 10);
  }
  PictCancella_Foto->SetVisible(ImageEnMultiX1->ThumbTotal() > 0);
  if (PictCancella_Foto->Visible()) PictCancella_Foto->raise();
  Pict_ApplicaFoto_Click();

  for (int i = 0; i < 4; ++i) {
    e.StatoPannellino[static_cast<size_t>(i)] = Falso;
    MostraPulsante(PictPannellino[static_cast<size_t>(i)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", i));
  }
  for (int i = 1; i <= 2; ++i) {
    e.StatoEffetti[static_cast<size_t>(i)] = Falso;
    MostraPulsante(PictEffetti[static_cast<size_t>(i)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", i));
  }
  e.StatoPannellino[static_cast<size_t>(Index)] = Vero;
  MostraPulsante(PictPannellino[static_cast<size_t>(Index)],
                 Indice(vert ? "PictPannellino_Vert_Press" : "PictPannellino_Press", Index));
  PictCaricaFoto->SetVisible(true);
  Pict_SchedaOpzioni->SetVisible(false);
  Pict_SchedaPagine->SetVisible(false);
  const bool menu =
      (Button == ui::LeftButton || Button == ui::RightButton) && e.PannelloDaCodice == Falso;

  switch (Index) {
    case 1:
      statoPagine().PannelloAttivo = QStringLiteral("navigatore");
      MostraSchedaOpzioni();
      MostraStriscia(ImageEnMultiX2);
      break;
    case 2:
      statoPagine().PannelloAttivo = QStringLiteral("foto");
      if (ImageEnMultiX1->ThumbTotal() == 0 && MostraFormCartelle) {
        statoPagine().OperazioneInCorso = Vero;
        MostraFormCartelle();
        statoPagine().OperazioneInCorso = Falso;
        AllineaFotoAlbum(*ImageEnMultiX1);
      }
      MostraStriscia(ImageEnMultiX1);
      PictCancellaEffetto->SetVisible(true);
      PictCopertina->SetVisible(true);
      Pict_GestionePagine->SetVisible(true);
      Pict_p_storia->SetVisible(statoCanvas().StoriaAttiva != Falso);
      break;
    case 3:
      if (!PaginaConEffetti(a.PaginaCorrente, a.NumeroPagine, statoPagine().PaginaFinale != Falso))
        break;
      statoPagine().PannelloAttivo = QStringLiteral("sfondi");
      MostraStriscia(ImageEnMultiX3);
      PictOpzioniEffetti->SetVisible(true);
      Pict_ApplicaPagina_Click();
      // The page's scope leaves the background current on the canvas: no photo stays chosen
      // behind it, for the boxes to tell and a typed place to move.
      album().FotoCorrente = 0;
      MostraUltimaFotoScelta(ServiziFoto);
      if (menu) MenuAlBordo(*Menu_sfondi, PictPannellino[3], Y);
      break;
    case 0:
      RiempiElencoLayout();
      statoPagine().PannelloAttivo = QStringLiteral("modelli");
      MostraStriscia(ImageEnMultiX4);
      if (menu) MenuAlBordo(*Menu_Layout, PictPannellino[0], Y);
      break;
    default:
      break;
  }
  ui::DoEvents();
}

void FormAlbum_libero::PictEffetti_MouseDown(int Index, int Button, int, double, double Y) {
  if (Index != 1 && Index != 2) return;
  StatoEditor& e = editor();
  const StatoAlbum& a = album();
  const bool vert = AlbumVerticale();
  e.UltimoEffetto = static_cast<std::uint8_t>(Index);
  const QString nome = Index == 1 ? QStringLiteral("la CORNICE") : QStringLiteral("la MASCHERA");
  if (controllaPNG_PSB(nome, QString())) return;
  if (ImageEnX1->LayersCount() < 2) return;
  ListaScelte->SetVisible(false);
  for (auto& s : e.StatoPannellino) s = Falso;
  NascondiStrisce(*this);
  for (QWidget* w :
       std::initializer_list<QWidget*>{PictCaricaFoto, PictCancellaEffetto, PictCopertina,
                                       Pict_GestionePagine, Pict_ApplicaFoto})
    w->setVisible(true);
  Pict_p_storia->SetVisible(statoCanvas().StoriaAttiva != Falso);
  Pict_ApplicaFoto_Click();
  for (int i = 0; i < 4; ++i)
    MostraPulsante(PictPannellino[static_cast<size_t>(i)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", i));
  for (int i = 1; i <= 2; ++i) {
    e.StatoEffetti[static_cast<size_t>(i)] = Falso;
    MostraPulsante(PictEffetti[static_cast<size_t>(i)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", i));
  }
  e.StatoEffetti[static_cast<size_t>(Index)] = Vero;
  const QString premuta = Indice(vert ? "PictEffetti_Vert_press" : "PictEffetti_press", Index);
  MostraPulsante(PictEffetti[static_cast<size_t>(Index)], premuta);
  Pict_SchedaOpzioni->SetVisible(false);
  Pict_SchedaPagine->SetVisible(false);
  if (PaginaConEffetti(a.PaginaCorrente, a.NumeroPagine, statoPagine().PaginaFinale != Falso)) {
    statoPagine().PannelloAttivo =
        Index == 1 ? QStringLiteral("cornici") : QStringLiteral("maschere");
    MostraStriscia(Index == 1 ? ImageEnMultiX6 : ImageEnMultiX5);
    PictOpzioniEffetti->SetVisible(true);
    MostraPulsante(PictEffetti[static_cast<size_t>(Index)], premuta);
    if (Button == ui::LeftButton || Button == ui::RightButton)
      MenuAlBordo(Index == 1 ? *Menu_Cornice : *Menu_maschere,
                  PictEffetti[static_cast<size_t>(Index)], Y);
  }
  ui::DoEvents();
}

// ---- the photo strip --------------------------------------------------------------------------

void FormAlbum_libero::RiempiNavigatori() {
  // The menus follow the album's format; then every strip matches the working folder.
  CaricaMenuCorniciSfondi();
  RiempiElencoSfondi();
  RiempiElencoEffettiCornici();
  RiempiElencoEffettiMaschere();
  riempiListaFoto();
  riempiNavigatore();
  PremiPannellino(1);
  Oggetti_Disattivi();
}

void FormAlbum_libero::riempiListaFoto() {
  ui::DoEvents();
  ImageEnMultiX1->SetVisible(false);
  q4::riempiListaFoto(*ImageEnMultiX1);
  ImageEnMultiX1->SetVisible(true);
}

void FormAlbum_libero::PictCaricaFoto_Click() {
  StatoFondazione& f = fondazione();
  f.RisultatoDialogo = 0;
  statoPagine().OperazioneInCorso = Vero;
  if (MostraFormCartelle) MostraFormCartelle();
  statoPagine().OperazioneInCorso = Falso;
  Picture5->SetVisible(false);
  ui::DoEvents();
  AllineaFotoAlbum(*ImageEnMultiX1);
  if (f.RisultatoDialogo != -1) return;
  q4::foto().ComposizioneAutomatica = Falso;
  album().AlbumModificato = Vero;
  PremiPannellino(2);
}

void FormAlbum_libero::PictCancella_Foto_MouseDown(int, int, double, double) {
  const bool vert = AlbumVerticale();
  MostraPulsante(PictCancella_Foto, vert ? QStringLiteral("PictCancella_orizz_press")
                                         : QStringLiteral("PictCancella_vert_press"));
  statoPagine().OperazioneInCorso = Vero;
  if (MostraFormCancellaFotoNavig) MostraFormCancellaFotoNavig();
  statoPagine().OperazioneInCorso = Falso;
  AllineaFotoAlbum(*ImageEnMultiX1);
  MostraPulsante(PictCancella_Foto, vert ? QStringLiteral("PictCancella_orizz_norm")
                                         : QStringLiteral("PictCancella_vert_norm"));
  PictCancella_Foto->SetVisible(ImageEnMultiX1->ThumbTotal() > 0);
}

// ---- category menus ---------------------------------------------------------------------------

void FormAlbum_libero::CaricaMenuCorniciSfondi() {
  StatoNavigatori& n = navigatori();
  n.NumeriCornici.clear();
  n.NumeriMaschere.clear();
  n.NumeriSfondi.clear();
  n.NumeriLayout.clear();

  if (const auto voci = CaricaMenuCategorie(*Menu_Cornice, QStringLiteral("Mnu_Cornice"),
                                            FileMenuCornici(), Mnu_Cornice, n.NumeriCornici,
                                            [this](int i) { Mnu_Cornice_Click(i); }))
    if (!voci->empty()) n.CategoriaCornici = voci->front().didascalia + QLatin1Char('\\');
  if (const auto voci =
          CaricaMenuCategorie(*Menu_sfondi, QStringLiteral("Mnu_sfondi"), FileMenuSfondi(),
                              Mnu_sfondi, n.NumeriSfondi, [this](int i) { Mnu_sfondi_Click(i); })) {
    for (std::size_t k = 1; k < Mnu_sfondi.size(); ++k)
      if (CategoriaCopertina(Mnu_sfondi[k]->Caption())) Mnu_sfondi[k]->SetEnabled(false);
    if (!voci->empty())
      album().CategoriaSfondi = voci->front().didascalia.trimmed() + QLatin1Char('\\');
  }
  if (const auto voci = LeggiMenuCategorie(FileMenuLayout())) {
    Menu_Layout->Clear();
    M_10x15 = Menu_Layout->Add(QStringLiteral("M_10x15"), QStringLiteral("formato foto 3:2"));
    M_10x13 = Menu_Layout->Add(QStringLiteral("M_10x13"), QStringLiteral("formato foto 4:3"));
    Mnu_Layout10x15 = VociDaFile(*M_10x15, QStringLiteral("Mnu_Layout10x15"), *voci,
                                 [this](int i) { Mnu_Layout10x15_Click(i); });
    Mnu_Layout = VociDaFile(*M_10x13, QStringLiteral("Mnu_Layout"), *voci,
                            [this](int i) { Mnu_Layout_Click(i); });
    n.NumeriLayout = NumeriDelMenu(*voci);
    if (!voci->empty()) navigatori().CategoriaLayout = voci->front().didascalia + QLatin1Char('\\');
  }
  const auto maschere =
      CaricaMenuCategorie(*Menu_maschere, QStringLiteral("Mnu_maschere"), FileMenuMaschere(),
                          Mnu_maschere, n.NumeriMaschere, [this](int i) { Mnu_maschere_Click(i); });
  if (!maschere) return;
  // A masks category chosen earlier survives; the default is the second line.
  if (navigatori().CategoriaMaschere.trimmed().isEmpty() && maschere->size() > 1)
    navigatori().CategoriaMaschere = (*maschere)[1].didascalia + QLatin1Char('\\');
}

void FormAlbum_libero::Mnu_Cornice_Click(int Index) {
  SpuntaSola(Mnu_Cornice, Index);
  navigatori().CategoriaCornici = Didascalia(Mnu_Cornice, Index) + QLatin1Char('\\');
  RiempiElencoEffettiCornici();
}

void FormAlbum_libero::Mnu_maschere_Click(int Index) {
  navigatori().CategoriaMaschere = Didascalia(Mnu_maschere, Index) + QLatin1Char('\\');
  SpuntaSola(Mnu_maschere, Index);
  RiempiElencoEffettiMaschere();
}

void FormAlbum_libero::Mnu_Layout_Click(int Index) {
  navigatori().CategoriaLayout = Didascalia(Mnu_Layout, Index) + QLatin1Char('\\');
  navigatori().FamigliaLayout.clear();
  RiempiElencoLayout();
}

void FormAlbum_libero::Mnu_Layout10x15_Click(int Index) {
  navigatori().CategoriaLayout = Didascalia(Mnu_Layout, Index) + QLatin1Char('\\');
  navigatori().FamigliaLayout = FamigliaLayout10x15.toString();
  RiempiElencoLayout();
}

void FormAlbum_libero::Mnu_sfondi_Click(int Index) {
  SpuntaSola(Mnu_sfondi, Index);
  const QString didascalia = Didascalia(Mnu_sfondi, Index);
  if (VoceSfondiPersonali(didascalia)) {
    statoPagine().OperazioneInCorso = Vero;
    // The personal-backgrounds dialog; a test may put its own in this entry.
    if (MostraFormSfondiPersonali)
      MostraFormSfondiPersonali();
    else
      forms().FormSfondiPersonali().ShowModal(this);
    RiempiElencoSfondi();
    statoPagine().OperazioneInCorso = Falso;
    return;
  }
  album().CategoriaSfondi = didascalia.trimmed() + QLatin1Char('\\');
  RiempiArraySfondiPersonali();
  RiempiElencoSfondi();
}

// ---- backgrounds and toning -------------------------------------------------------------------

void FormAlbum_libero::RiempiElencoSfondi() {
  const StatoFondazione& f = fondazione();
  const QString categoria = album().CategoriaSfondi;
  LabCaricamentiInCorso->SetCaption(QStringLiteral("caricamento modelli...."));
  ImageEnMultiX3->ThumbAutoOrientation(false);
  ImageEnMultiX3->ThumbClear();
  ui::DoEvents();
  if (!categoria.contains(QStringLiteral("personalizzati"))) {
    const QString cartella = PercorsoProgrammaLettura(
        QString(f.PercorsoModelliPagina + categoria + QStringLiteral("nav/")));
    const auto elenco = f.FileSystem.Files(cartella);
    if (!elenco.fallito())
      for (const QString& nome : ModelliDellaCartella(elenco.valore))
        ImageEnMultiX3->ThumbInsertFile(ImageEnMultiX3->ThumbCount(),
                                        cartella + QLatin1Char('/') + nome);
  } else {
    const TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
    const int m = NumeroRigheSfondi(t);
    auto aggiungi = [&](int r) {
      const RigaSfondoPersonale& riga = t[static_cast<std::size_t>(r)];
      const int i = ImageEnMultiX3->ThumbCount();
      ImageEnMultiX3->ThumbInsertFile(i, riga[ColCartellaNav] + riga[ColNomeFile]);
      // Under the picture its name; the row rides in a slot not shown.
      ImageEnMultiX3->ThumbSetText(i, 2, riga[ColNomeFile]);
      ImageEnMultiX3->ThumbSetText(
          i, 0, QString::number(r) + QLatin1Char('|') + riga[ColCartellaNav] + riga[ColNomeFile]);
    };
    int aggiunte = 0;
    for (int r = 1; r <= m; ++r) {
      const RigaSfondoPersonale& riga = t[static_cast<std::size_t>(r)];
      if (riga[ColOrigine] == u"P" && riga[ColCancellato] != u"C") {
        aggiungi(r);
        ++aggiunte;
      }
    }
    for (int r = aggiunte + 1; r <= m; ++r) {
      const RigaSfondoPersonale& riga = t[static_cast<std::size_t>(r)];
      if (riga[ColCancellato] == u"C") continue;
      bool omonimo = false;
      for (int q = 1; q <= aggiunte; ++q)
        if (t[static_cast<std::size_t>(q)][ColNomeFile] == riga[ColNomeFile]) omonimo = true;
      if (!omonimo) aggiungi(r);
    }
  }
  ImageEnMultiX3->SetVisible(false);
  if (ImageEnMultiX3->ThumbCount() > 0) ImageEnMultiX3->SelectedThumb(0);
  ImageEnMultiX3->SetVisible(true);
  ImageEnMultiX3->Move(navigatori().StrisciaSinistra, navigatori().StrisciaAlto);
  // The save fills it again under whatever tab is pressed: there it waits out of view, or it
  // would come in front of that tab's strip.
  if (editor().StatoPannellino[3] == Falso) FuoriVista(ImageEnMultiX3);
}

void FormAlbum_libero::ImageEnMultiX3_ThumbClick(int index) {
  StatoAlbum& a = album();
  ListaScelte->SetVisible(false);
  SetMousePointer(ui::MousePointer::Hourglass);
  const QString file = ImageEnMultiX3->ThumbFileName(index);
  a.ModelloCorrente = NumeroDelFile(file);
  QString nome = file;
  if (a.CategoriaSfondi.contains(QStringLiteral("personalizzati"))) {
    const int riga = ImageEnMultiX3->ThumbGetText(index, 0).section(u'|', 0, 0).toInt();
    nome = PercorsoSfondoPersonale(sfondiPersonali().SfondiPersonaliAlbum, riga);
  }
  if (a.PaginaCorrente >= 3 && !file.isEmpty() && !fondazione().FileSystem.FileExists(file)) {
    ChiediMsg(this,
              QStringLiteral("Si è verificato l'errore 'File non trovato' nello sfondo: ") + nome,
              QStringLiteral("Provare ad inserire un altro sfondo"), false);
  } else {
    AggiornaModello(finestraPagina_);
  }
  SetMousePointer(ui::MousePointer::Default);
}

void FormAlbum_libero::PictGrigio_Click() {
  CambiaTono(ServiziFoto, Tono::Grigio, statoPagine().SfondoGrigio, statoPagine().SfondoSeppia);
}

void FormAlbum_libero::PictSeppia_Click() {
  CambiaTono(ServiziFoto, Tono::Seppia, statoPagine().SfondoGrigio, statoPagine().SfondoSeppia);
}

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
  // The page is painted once, in its new cells, not while it is taken down and built again.
  const ui::PaintHeld fermi{ImageEnXPagina, ImageEnX1, ImageEnMultiX2};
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

// ---- start-up and wiring -----------------------------------------------------------------------

void FormAlbum_libero::AvvioNavigatori() {
  CaricaMenuCorniciSfondi();
  RiempiElencoEffettiMaschere();
}

void FormAlbum_libero::CollegaNavigatori() {
  // The personal-backgrounds window refills the backgrounds strip after a change.
  // Reached through the window registry, so the entry never outlives the window it names.
  entrateSfondiPersonali().RiempiElencoSfondi = [] {
    if (FormAlbum_libero* w = forms().FormAlbum_libero.peek()) w->RiempiElencoSfondi();
  };
  // What the photo commands reach of the navigators.
  ServiziFoto.RiempiElencoLayout = [this] { RiempiElencoLayout(); };
  ServiziFoto.RiempiElencoEffettiMaschere = [this] { RiempiElencoEffettiMaschere(); };
  ServiziFoto.PictPannellino_MouseDown = [this](int indice, int pulsante) {
    PictPannellino_MouseDown(indice, pulsante, 0, 0, 0);
  };
  ServiziFoto.AltoStriscia = [] { return int(navigatori().StrisciaAlto); };
  ServiziFoto.SinistraStriscia = [] { return int(navigatori().StrisciaSinistra); };
  // A photo placed from the strip: FotoAlbum and the counter follow the strip again.
  if (auto posa = ImageEnMultiX1->ThumbClick)
    ImageEnMultiX1->ThumbClick = [this, posa](int i) {
      posa(i);
      AllineaFotoAlbum(*ImageEnMultiX1);
    };
  // A photo deleted from the page comes back to the strip: the same.
  if (auto togli = Pict_cancellaFoto->Click)
    Pict_cancellaFoto->Click = [this, togli] {
      togli();
      AllineaFotoAlbum(*ImageEnMultiX1);
    };
  ImageEnMultiX2->ThumbClick = [this](int i) { ImageEnMultiX2_ThumbClick(i); };
  ImageEnMultiX3->ThumbClick = [this](int i) { ImageEnMultiX3_ThumbClick(i); };
  ImageEnMultiX4->ThumbClick = [this](int i) { ImageEnMultiX4_ThumbClick(i); };
  ImageEnMultiX5->ThumbClick = [this](int i) { ImageEnMultiX5_ThumbClick(i); };
  ImageEnMultiX6->ThumbClick = [this](int i) { ImageEnMultiX6_ThumbClick(i); };
  for (int k : {2, 3, 4, 5, 6})
    ImageEnMultiX[static_cast<size_t>(k)]->StripMouseMove = [this](int, int, int) {
      pulsanti_mod_foto_Norm();
    };

  Pict_pagina_Ini->Click = [this] { Pict_pagina_Ini_Click(); };
  Pict_pagina_Giu->Click = [this] { Pict_pagina_Giu_Click(); };
  Pict_pagina_Su->Click = [this] { Pict_pagina_Su_Click(); };
  Pict_pagina_Fin->Click = [this] { Pict_pagina_Fin_Click(); };
  const std::pair<ui::PictureBox*, const char*> pagine[] = {{Pict_pagina_Ini, "Pict_pagina_Ini"},
                                                            {Pict_pagina_Giu, "Pict_pagina_Giu"},
                                                            {Pict_pagina_Su, "Pict_pagina_Su"},
                                                            {Pict_pagina_Fin, "Pict_pagina_Fin"}};
  for (const auto& [p, nome] : pagine) {
    const QString base = QString::fromLatin1(nome);
    p->MouseDown = [p = p, base](int, int, double, double) {
      MostraPulsante(p, base + QStringLiteral("_press"));
    };
    p->MouseUp = [p = p, base](int, int, double, double) {
      MostraPulsante(p, base + QStringLiteral("_norm"));
    };
    if (p != Pict_pagina_Su) p->LostFocus = [this] { pulsanti_mod_foto_Norm(); };
  }
  TextPagina->KeyPress = [this](int& k) {
    if (k == 13) {
      k = 0;
      TextPagina_InvioUtente();
    } else {
      TextPagina_KeyPress(k);
    }
  };
  TextPagina->GotFocus = [this] { TextPagina_GotFocus(); };
  PictCopertina->Click = [this] { PictCopertina_Click(); };
  ApriCopertina = [this] { MostraFormCopertina(ImageEnMultiX1); };

  Pict_GestionePagine->Click = [this] { Pict_GestionePagine_Click(); };
  PictPagine->Click = [this] { PictPagine_Click(); };
  PictAvanti->Click = [this] { PictAvanti_Click(); };
  PictIndietro->Click = [this] { PictIndietro_Click(); };
  LabPag->MouseUp = [this](int b, int s, double x, double y) { LabPag_MouseUp(b, s, x, y); };
  Pict_ok_pagine->Click = [this] { Pict_ok_pagine_Click(); };
  Pict_NaviPagineDX->Click = [this] { Pict_NaviPagineDX_Click(); };
  Pict_NaviPagineSX->Click = [this] { Pict_NaviPagineSX_Click(); };
  PictSpostaPagine->Click = [this] { PictSpostaPagine_Click(); };
  Pict_NaviPagineDX->SetToolTipText(
      QStringLiteral("sposta la pagina selezionata di una posizione avanti"));
  Pict_NaviPagineSX->SetToolTipText(
      QStringLiteral("sposta la pagina selezionata di una posizione indietro"));
  PictSpostaPagine->SetToolTipText(QStringLiteral("sposta una pagina in un'altra posizione"));

  for (int i = 0; i < 4; ++i)
    PictPannellino[static_cast<size_t>(i)]->MouseDown =
        [this, i](int b, int s, double x, double y) { PictPannellino_MouseDown(i, b, s, x, y); };
  for (int i = 1; i <= 2; ++i)
    PictEffetti[static_cast<size_t>(i)]->MouseDown = [this, i](int b, int s, double x, double y) {
      PictEffetti_MouseDown(i, b, s, x, y);
    };

  PictCaricaFoto->Click = [this] { PictCaricaFoto_Click(); };
  MostraFormCartelle = [] { forms().FormCartelle().ShowModal(); };
  MostraFormCancellaFotoNavig = [] { forms().FormCancellaFotoNavig().ShowModal(); };
  PictCaricaFoto->MouseDown = [this](int, int, double, double) {
    MostraPulsante(PictCaricaFoto, QStringLiteral("PictCaricaFoto_Press"));
  };
  PictCancella_Foto->MouseDown = [this](int b, int s, double x, double y) {
    PictCancella_Foto_MouseDown(b, s, x, y);
  };
  PictCancella_Foto->SetToolTipText(
      QStringLiteral("cancella definitivamente alcune foto dall'elenco"));

  PictGrigio->Click = [this] { PictGrigio_Click(); };
  Picture9->Click = [this] { PictGrigio_Click(); };
  PictSeppia->Click = [this] { PictSeppia_Click(); };
  Picture10->Click = [this] { PictSeppia_Click(); };
  for (QWidget* w : std::initializer_list<QWidget*>{PictGrigio, Picture9})
    w->setToolTip(QStringLiteral("applica o toglie la scala di grigio allo sfondo"));
  for (QWidget* w : std::initializer_list<QWidget*>{PictSeppia, Picture10})
    w->setToolTip(QStringLiteral("applica o toglie il seppia allo sfondo"));
  PictCancellaEffetto->Click = [this] { PictCancellaEffetto_Click(); };
}

}  // namespace q4
