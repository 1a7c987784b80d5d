// The page editor's file commands: close, open from the album list, save under a name, export
// into a chosen folder, import an archive, and the print parameters. The dialogs and their rules
// live in filecmds/; the work on the album in project/.
#include <QDateTime>
#include <QFileInfo>
#include <array>
#include <utility>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "autocompose/AutoComponi.h"
#include "autocompose/FormEffetti.h"
#include "autocompose/FormNuovoAutoComponi.h"
#include "autocompose/StatoComposizione.h"
#include "backgrounds/ArchivioSfondi.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/CartellaLavoroAvvio.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "filecmds/FinestreFile.h"
#include "filecmds/FormParametri.h"
#include "filecmds/NuovoAlbum.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/FormCRTLavviso.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/Marcatori.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormNuovoAlbum.h"
#include "intake/FormSceltaNuovoAlbum.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/pointer.h"
#include "platform/text/Numeri.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/ControlloGenerale.h"
#include "project/EsportaImporta.h"
#include "project/NomeAlbum.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// A contact-sheet album, new or opened, has no use for layouts, photos to place or masks: their
// tabs are hidden.
void SchedeAlbumProvini(FormAlbum_libero& f) {
  if (progetto().AlbumProvini == Falso) return;
  f.PictPannellino[0]->SetVisible(false);
  f.PictPannellino[2]->SetVisible(false);
  f.PictEffetti[2]->SetVisible(false);
}

// A choice dialog of the new album, shown modally: true when it was left with a choice.
template <class F>
bool Scelta(ui::FormSlot<F>& finestra, ui::Form* proprietario) {
  finestra().ShowModal(proprietario);
  return fondazione().DialogoAnnullato == Falso;
}

// What a cancelled new album gives back: the window's album format and printer and what the
// dialogs noted, and the navigator band as it was, which the preparation of an automatic album
// lays out for the format chosen.
class FinestraPrimaDelNuovo {
 public:
  explicit FinestraPrimaDelNuovo(FormAlbum_libero& f)
      : f_(f),
        formato_(album().FormatoAlbum),
        stampante_(album().TipoStampante),
        suffissoLayout_(progetto().SuffissoLayout),
        modelloStampa_(progetto().NumeroModelloStampa),
        albumNuovo_(progetto().AlbumNuovo),
        pannelloDaCodice_(editor().PannelloDaCodice),
        chiediStampante_(nuovoAlbum().ChiediTipoStampante),
        automatica_(foto().ComposizioneAutomatica),
        righeInfo_(progetto().RigheInfoAlbum),
        infoAlbum_(f.Mnu_infoAlbum->Enabled()) {
    std::vector<QWidget*> pezzi{f.PictNavigatoreBasso,  f.PictNavigatoreBassoFine,
                                f.PictPannellinoGrigio, f.PictStrumentiFine,
                                f.PictCancella_Foto,    f.PictLineetta_Vt[2],
                                f.PictLineetta_Oz[2]};
    for (int k = 1; k <= 6; ++k) pezzi.push_back(f.ImageEnMultiX[static_cast<std::size_t>(k)]);
    for (QWidget* t : f.PictPannellino) pezzi.push_back(t);
    pezzi.push_back(f.PictEffetti[1]);
    pezzi.push_back(f.PictEffetti[2]);
    for (QWidget* w : pezzi)
      if (w) pezzi_.push_back({w, w->geometry(), w->isHidden()});
  }

  void Ripristina() const {
    album().FormatoAlbum = formato_;
    album().TipoStampante = stampante_;
    progetto().SuffissoLayout = suffissoLayout_;
    progetto().NumeroModelloStampa = modelloStampa_;
    StatoEditor& e = editor();
    progetto().AlbumNuovo = albumNuovo_;
    e.PannelloDaCodice = pannelloDaCodice_;
    nuovoAlbum().ChiediTipoStampante = chiediStampante_;
    progetto().RigheInfoAlbum = righeInfo_;
    foto().ComposizioneAutomatica = automatica_;
    // The band's pictures, tabs and strip settings of the format, then each piece where it was.
    f_.PosizionaNavigatore();
    for (const Pezzo& p : pezzi_) {
      p.w->setGeometry(p.posto);
      p.w->setHidden(p.nascosto);
    }
    f_.Mnu_infoAlbum->SetEnabled(infoAlbum_);
  }

 private:
  struct Pezzo {
    QWidget* w;
    QRect posto;
    bool nascosto;
  };
  FormAlbum_libero& f_;
  QString formato_;
  Flag stampante_;
  QString suffissoLayout_;
  std::int16_t modelloStampa_;
  Flag albumNuovo_, pannelloDaCodice_, chiediStampante_, automatica_;
  std::array<QString, 7> righeInfo_;
  bool infoAlbum_;
  std::vector<Pezzo> pezzi_;
};

}  // namespace

void FormAlbum_libero::CollegaComandiFile() {
  PictNuovo->Click = [this] { PictNuovo_Click(); };
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  PictElenco->Click = [this] { PictElenco_Click(); };
  PictSalva->Click = [this] { PictSalva_Click(); };
  PictEsporta->Click = [this] { PictEsporta_Click(); };
  PictImporta->Click = [this] { PictImporta_Click(); };
  PictImporta->MouseDown = [this](int, int, double, double) {
    MostraPulsante(PictImporta, QStringLiteral("PictImporta_Press"));
  };
  Mnu_parametriStampa->Click = [this] { Mnu_parametriStampa_Click(); };
  MostraFormEffetti = [this] { return Scelta(forms().FormEffetti, this); };
  MostraFormNuovoAutoComponi = [this] { return Scelta(forms().FormNuovoAutoComponi, this); };
  EseguiAutoComponi = [this] { AutoComponi(*this); };
  // Contact sheets always get the same look.
  OpzioniProvini = [] {
    album().CategoriaSfondi = QStringLiteral("Pittorico\\");
    navigatori().CategoriaCornici = QStringLiteral("filetti\\");
    StatoComposizione& c = composizione();
    c.NumeroSfondoAuto = 1;
    c.NumeroCorniceAuto = 1;
    c.OmbraAuto = Vero;
  };
}

// ---- new ------------------------------------------------------------------------------------

void FormAlbum_libero::PictNuovo_Click() {
  StatoEditor& e = editor();
  StatoAlbum& a = album();
  // A new album starts in an empty working folder: what is left of another album's stops it
  // before the first question.
  if (const EsitoPulizia pulizia = LiberaCartellaLavoro(AvanzamentoFinestra()); !pulizia.riuscita) {
    MostraDueRighe(pulizia.messaggio.MsgRiga1, pulizia.messaggio.MsgRiga2, false, this);
    return;
  }
  const FinestraPrimaDelNuovo prima(*this);
  statoPagine().OperazioneInCorso = Vero;
  progetto().AlbumProvini = Falso;
  ListaScelte->SetVisible(true);
  ListaScelte->Clear();
  AdattaAltezzaScelte(*ListaScelte);
  MostraPulsante(PictNuovo, QStringLiteral("PictNuovo_Press"));

  PassiNuovoAlbum p;
  p.Formato = [this] { return Scelta(forms().FormFormatoPagina, this); };
  p.Stampante = [this] {
    if (!Scelta(forms().FormTipoStampante, this)) return false;
    nuovoAlbum().ChiediTipoStampante = Vero;
    return true;
  };
  p.Composizione = [this] { return Scelta(forms().FormTipoComposizione, this); };
  p.Nome = [this] { return Scelta(forms().FormNuovoAlbum, this); };
  p.Effetti = [this] { return MostraFormEffetti && MostraFormEffetti(); };
  p.Foto = [this] { return MostraFormNuovoAutoComponi && MostraFormNuovoAutoComponi(); };
  p.Quadrato = [&a] { return a.FormatoAlbum == u"quad"; };
  p.Provini = [] { return progetto().AlbumProvini != Falso; };
  p.Automatica = [] { return foto().ComposizioneAutomatica != Falso; };
  p.TogliUltimaRiga = [this] {
    if (ListaScelte->ListCount() > 0) ListaScelte->RemoveItem(ListaScelte->ListCount() - 1);
    AdattaAltezzaScelte(*ListaScelte);
  };
  p.NascondiLista = [this] { ListaScelte->SetVisible(false); };
  p.PrimaDellaComposizione = [] {
    nuovoAlbum().ChiediTipoStampante = Falso;  // asked again on the next pass through the printer
  };
  p.PresetProvini = [this, &a] {
    CreaCartelleLavoro();
    a.NumeroPagine = 20;
    AggiungiRigaScelte(QStringLiteral("nr. pagine: 0"));
    a.NomeAlbum = QStringLiteral("provino");
    fondazione().DialogoAnnullato = Falso;
  };
  p.Preparazione = [this, &e] {
    ImageEnMultiX1->ThumbClear();
    ImageEnMultiX2->ThumbClear();
    PosizionaNavigatore();
    InizializzaReraRidad(FinestraDiPagina());
    ImpostaFormatoPagina();
    progetto().AlbumPrima421 = Falso;
    ui::DoEvents();
    e.PannelloDaCodice = Vero;
    progetto().AlbumNuovo = Vero;
    Mnu_infoAlbum->SetEnabled(true);
    PictLineetta_Vt[2]->SetVisible(e.GuideCentroVisibili != Falso);
    PictLineetta_Oz[2]->SetVisible(e.GuideCentroVisibili != Falso);
    CaricaMenuCorniciSfondi();
    RiempiElencoEffettiCornici();
    RiempiArraySfondiPersonali();
    RiempiElencoSfondi();
  };
  p.OpzioniProvini = [this] {
    if (OpzioniProvini) OpzioniProvini();
  };
  p.FotoAnnullate = [this, &e] {
    ListaScelte->SetVisible(false);
    statoPagine().OperazioneInCorso = Falso;
  };
  const StradaNuovoAlbum strada = SequenzaNuovoAlbum(p);
  if (strada == StradaNuovoAlbum::Nessuna) {
    // Cancelled: nothing of the format chosen stays on view or in the album's state.
    prima.Ripristina();
    statoPagine().OperazioneInCorso = Falso;
    return;
  }

  // The album starts.
  progetto().AlbumNuovo = Vero;
  ui::DoEvents();
  a.AlbumAperto = Vero;
  PictPagina->SetVisible(false);
  ImageEnX1->SetVisible(false);
  Label1->SetCaption(a.NomeAlbum);
  allineaNomeReraridad();
  PictOpzioniEffetti->SetVisible(false);
  TimerSalvataggio->SetInterval(65000);
  statoPagine().OperazioneInCorso = Falso;
  BackRest->SetEnabled(false);
  // A new album has no folder of its own until it is saved.
  progetto().PercorsoAlbum.clear();
  progetto().PercorsoFotoStampa.clear();
  if (foto().ComposizioneAutomatica != Falso)
    AvvioAlbumAutomatico();
  else
    AvvioAlbumLibero();
}

void FormAlbum_libero::PosizionaStrisceNuovoAlbum() {
  for (StrisciaMiniature* s :
       {ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX4, ImageEnMultiX5, ImageEnMultiX6})
    FuoriVista(s);
  if (AlbumVerticale())
    ImageEnMultiX2->SetLeft(navigatori().StrisciaSinistra);
  else
    ImageEnMultiX2->SetTop(navigatori().StrisciaAlto);
  PosizionaCancellaFoto();
}

void FormAlbum_libero::AvvioAlbumAutomatico() {
  StatoAlbum& a = album();
  SetMousePointer(ui::MousePointer::Hourglass);
  ImageEnMultiX2->ThumbClear();
  InizializzaReraRidad(FinestraDiPagina());
  ImpostaFormatoPagina();
  PosizionaPagina();
  statoPagine().OperazioneInCorso = Vero;
  if (EseguiAutoComponi) EseguiAutoComponi();
  ControllaAlbumAperto();
  SetMousePointer(ui::MousePointer::Default);
  Picture5->SetVisible(false);
  Oggettivisibili_SI_NO(Vero);
  ui::DoEvents();
  Pict_pann_chiuso->SetVisible(false);
  controlloButtonStampa();
  ImageEnX1->SetVisible(false);
  PictPannellinoGrigio->SetVisible(false);
  PremiPannellino(1);
  a.PaginaCorrente = 2;
  Pict_pagina_Su_Click();
  // The page change leaves the photo's scope with no photo chosen, no dot lit: the album starts
  // on the page's scope, as an opened or a free new album does.
  Pict_ApplicaPagina_Click();
  foto().ComposizioneAutomatica = Falso;
  Oggetti_Attivi();
  ListaScelte->SetVisible(false);
  PosizionaStrisceNuovoAlbum();
  CopiaSfondiPersonalizzati();
  Pic_contenitore_puls_foto->SetVisible(true);
  Pict_pann_testo->SetVisible(true);
  Pict_SchedaOpzioni->SetVisible(false);
  Picture5->SetVisible(false);
  statoPagine().OperazioneInCorso = Falso;
  SchedeAlbumProvini(*this);
  a.AlbumModificato = Vero;
  LabNomeFoto->SetVisible(true);
  if (AvvisoTastiDaMostrare()) forms().FormCRTLavviso().ShowModal(this);
  LabNomeFoto->Move(PictPagina->Left(), PictPagina->Top() + PictPagina->Height() - 2);
  if (a.CategoriaSfondi.contains(QStringLiteral("personalizzati"))) RiempiElencoSfondi();
}

void FormAlbum_libero::AvvioAlbumLibero() {
  StatoEditor& e = editor();
  StatoAlbum& a = album();
  PosizionaPagina();
  SetMousePointer(ui::MousePointer::Hourglass);
  ImageEnMultiX1->ThumbClear();
  ImageEnMultiX2->ThumbClear();
  CreaCartelleLavoro();
  a.FotoAlbum.clear();
  CopiaSfondiPersonalizzati();
  e.SfondiPersonaliScelti = 0;

  LabCaricamentiInCorso->SetCaption(QStringLiteral("aggiorna le pagine..."));
  Picture5->SetVisible(true);
  const float inizio = -float(AzzeraBarraProgresso(*this));
  const float passo = PassoBarraProgresso(*this, a.NumeroPagine);
  if (a.Pagine.size() > 1) {
    a.Pagine[1].Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
    a.Pagine[1].NumeroModello = 2;
  }
  statoPagine().CostruzioneInSerie = Vero;
  auto* barra = findChild<ui::PictureBox*>(QStringLiteral("PictBarrettaInterna"));
  {
    // Pages whose files cannot be written are told once, when they are all made.
    const AvvisoPagineNonScritte avviso;
    for (int i = 3; i <= a.NumeroPagine && std::size_t(i) < a.Pagine.size(); ++i) {
      if (barra) barra->SetLeft(int(inizio + passo * float(i)));
      a.Pagine[std::size_t(i)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
      a.Pagine[std::size_t(i)].NumeroModello = 1;
      a.PaginaCorrente = std::int16_t(i);
      salvaNavigPagina(FinestraDiPagina());
    }
    statoPagine().CostruzioneInSerie = Falso;
  }
  ui::DoEvents();

  riempiNavigatore();
  Pict_pagina_Ini_Click();
  ControllaAlbumAperto();
  Picture5->SetVisible(false);
  Oggettivisibili_SI_NO(Vero);
  PictPagina->SetVisible(true);
  ImageEnX1->SetVisible(true);
  LabNomeFoto->Move(PictPagina->Left(), PictPagina->Top() + PictPagina->Height() - 2);
  Pict_pagina_Ini_Click();
  SetMousePointer(ui::MousePointer::Default);
  ui::DoEvents();
  Pict_pann_chiuso->SetVisible(true);
  controlloButtonStampa();
  ImageEnMultiX1->ThumbClear();
  for (StrisciaMiniature* s : {ImageEnMultiX1, ImageEnMultiX2, ImageEnMultiX3, ImageEnMultiX4,
                               ImageEnMultiX5, ImageEnMultiX6})
    s->setVisible(false);
  PosizionaStrisceNuovoAlbum();
  ui::DoEvents();
  ImageEnMultiX2->SelectedThumb(1);
  ui::DoEvents();
  a.PaginaCorrente = 3;
  statoPagine().DirezionePagina = Falso;
  PulsantiNavigPagine();
  pulsanti_mod_foto_Norm();
  PictPannellinoGrigio->SetVisible(false);
  ui::DoEvents();
  Pic_contenitore_puls_foto->SetVisible(true);
  Pict_SchedaOpzioni->SetVisible(false);
  Pict_pann_chiuso->SetVisible(false);
  Pict_pann_testo->SetVisible(true);
  AttivaPulsanti_basso();
  PictCaricaFoto_Click();
  e.PannelloDaCodice = Falso;
  ListaScelte->SetVisible(false);
  statoPagine().OperazioneInCorso = Falso;
  a.AlbumModificato = Vero;
  ui::DoEvents();
  allineaNomeReraridad();
  LabNomeFoto->SetVisible(true);
  SetMousePointer(ui::MousePointer::Default);
  if (AvvisoTastiDaMostrare()) forms().FormCRTLavviso().ShowModal(this);
}

// ---- close ----------------------------------------------------------------------------------

void FormAlbum_libero::PictChiudi_Click() {
  StatoAlbum& a = album();
  if (a.AlbumModificato != Falso &&
      !MostraDueRighe(QStringLiteral("Hai fatto delle modifiche e non hai salvato il lavoro!"),
                      QStringLiteral("Vuoi veramente chiudere l'album in corso?"), true))
    return;
  Mnu_infoAlbum->SetEnabled(false);
  LabNomeFoto->SetVisible(false);
  TextPagina->SetText(QString());
  a.AlbumModificato = Falso;
  Oggettivisibili_SI_NO(Falso);
  Pict_trasparenza->SetVisible(false);
  a.AlbumAperto = Falso;
  progetto().AlbumNuovo = Falso;
  a.NomeAlbum.clear();
  // The folder of the album in memory goes with it: the next album must never pack or print it.
  progetto().PercorsoAlbum.clear();
  progetto().PercorsoFotoStampa.clear();
  Label1->SetCaption(QString());
  BackRest->SetEnabled(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Pict_rotazione, PictCancellaEffetto, Pict_p_storia,
                                       PictCopertina, Pict_GestionePagine, Pict_trasparenza_sfondo})
    w->setVisible(false);
  if (!LiberaLavoroAllaChiusura()) return;
  for (StrisciaMiniature* s : {ImageEnMultiX1, ImageEnMultiX2, ImageEnMultiX3, ImageEnMultiX4,
                               ImageEnMultiX5, ImageEnMultiX6}) {
    if (!s) continue;
    s->setVisible(false);
    s->SetTop(-1000);
  }
  ui::DoEvents();
  Pict_Storia->SetVisible(false);
  List2->Clear();
  PictPannellinoGrigio->SetVisible(true);
  Pict_Testo->SetEnabled(false);
  Pict_TestoRuotato->SetEnabled(false);
  MostraPulsante(Pict_Testo, QStringLiteral("Pict_testo_norm"));
  MostraPulsante(Pict_TestoRuotato, QStringLiteral("Pict_TestoRuotato_norm"));
  PictOpzioniEffetti->SetVisible(false);
  Pict_pann_chiuso->SetVisible(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Pict_SchedaOpzioni, Pict_SchedaPagine, PictCaricaFoto,
                                       PictCancella_Foto, Pic_contenitore_puls_foto})
    w->setVisible(false);
  for (auto* l : PictLineetta_Oz) l->SetVisible(false);
  for (auto* l : PictLineetta_Vt) l->SetVisible(false);
  TimerSalvataggio->SetInterval(0);
  controlloTipologia();
  album().ContatoreSalvataggio = 0;
  Pict_pann_testo->SetVisible(false);
  ui::DoEvents();
}

bool FormAlbum_libero::LiberaLavoroAllaChiusura() {
  const StatoFondazione& f = fondazione();
  // Nothing in it is wanted any more: a stop from here on is no crash to recover from.
  SegnaChiusuraRegolare(f.PercorsoLavoro);
  const EsitoPulizia pulizia = CancellaCartellaTemp(AvanzamentoFinestra());
  const fs::FileSystem& fsys = f.FileSystem;
  if (pulizia.riuscita && !fsys.FolderExists(f.PercorsoLavoro) &&
      !fsys.FileExists(f.PercorsoLavoro))
    return true;
  // A working folder outside "progetti" is never moved.
  if (!DentroProgetti(f.PercorsoLavoro, f.PercorsoDati)) {
    MostraDueRighe(pulizia.messaggio.MsgRiga1, pulizia.messaggio.MsgRiga2, false, this);
    RifiutaAvvio();
    return false;
  }
  const EsitoCartellaLavoro esito =
      PreparaCartellaLavoro(fsys, OperazioniCartellaInUso(fsys), f.PercorsoLavoro, f.PercorsoDati,
                            QDateTime::currentDateTime());
  QString riga1, riga2;
  MessaggioCartellaLavoro(esito, f.PercorsoLavoro, riga1, riga2, MomentoCartellaLavoro::Chiusura);
  if (!riga1.isEmpty()) MostraDueRighe(riga1, riga2, false, this);
  if (esito.caso != EsitoCartellaLavoro::Caso::Bloccata) return true;
  RifiutaAvvio();
  return false;
}

// ---- open -----------------------------------------------------------------------------------

void FormAlbum_libero::PictElenco_Click() {
  if (album().AlbumModificato != Falso &&
      !MostraDueRighe(QStringLiteral("NON hai salvato il lavoro!"),
                      QStringLiteral("Vuoi continuare?"), true))
    return;
  ElencoEApertura();
}

void FormAlbum_libero::ElencoEApertura() {
  StatoAlbum& a = album();
  StatoFondazione& f = fondazione();
  MostraPulsante(PictElenco, QStringLiteral("PictElenco_Press"));
  // What stays on screen if no album comes out of the list.
  const Flag apertoPrima = a.AlbumAperto;
  const QString nomePrima = a.NomeAlbum;
  f.FormAttivo = QStringLiteral("FormApri");
  a.AlbumAperto = Falso;
  statoPagine().OperazioneInCorso = Vero;
  forms().FormApri().ShowModal(this);
  statoPagine().OperazioneInCorso = Falso;
  if (f.DialogoAnnullato != Falso) {
    a.AlbumAperto = apertoPrima;
    a.NomeAlbum = nomePrima;
    setEnabled(true);
    return;
  }
  ApriAlbumScelto(apertoPrima, nomePrima);
}

void FormAlbum_libero::ApriAlbumScelto(Flag apertoPrima, const QString& nomePrima) {
  StatoAlbum& a = album();
  StatoEditor& e = editor();
  StatoFondazione& f = fondazione();
  if (!QFileInfo::exists(CartellaProgetti(f.PercorsoDati) + u'/' + a.NomeAlbum +
                         QStringLiteral("/dati.txt"))) {
    MostraDueRighe(QStringLiteral("ATTENZIONE:  \r\rl'album  ''") + a.NomeAlbum +
                       QStringLiteral("''  NON  esiste!"),
                   QString(), false);
    SetMousePointer(ui::MousePointer::Default);
    a.AlbumAperto = apertoPrima;
    a.NomeAlbum = nomePrima;
    ui::DoEvents();
    return;
  }

  // The chosen album read, and its version notice answered, while the album on screen is still
  // whole: a refusal leaves that one open with its unsaved edits and its working folder, and
  // the list comes again for another choice.
  ServiziApertura s = ServiziAperturaFinestra();
  const ControlloApertura controllo =
      ControllaAlbumDaAprire(a.NomeAlbum, f.PercorsoDati, s.ConfermaAvviso);
  if (!controllo.accettata) {
    a.AlbumAperto = apertoPrima;
    a.NomeAlbum = nomePrima;
    SetMousePointer(ui::MousePointer::Default);
    if (!controllo.messaggio.vuoto()) {
      const Messaggio m = MessaggioAperturaRifiutata(controllo.messaggio,
                                                     apertoPrima != Falso ? nomePrima : QString());
      MostraDueRighe(m.MsgRiga1, m.MsgRiga2, false, this);
    }
    ElencoEApertura();
    return;
  }
  s.ControlloFatto = &controllo;  // read and answered above: the open reads it no more

  progetto().AlbumProvini = Falso;
  navigatori().FamigliaLayout.clear();
  e.PannelloDaCodice = Vero;
  Pict_pann_chiuso->SetVisible(false);
  gruppoPulsantiAlti_SINO(Falso);
  a.AlbumModificato = Falso;
  ImageEnX1->SetVisible(false);
  Label1->SetCaption(a.NomeAlbum);
  LabCaricamentiInCorso->SetCaption(QStringLiteral("apertura fotolibro in corso"));
  ui::DoEvents();
  allineaNomeReraridad();
  ui::DoEvents();

  progetto().AperturaFallita = Falso;
  CompletaServiziApertura(s, FinestraDiPagina());
  const EsitoApertura esito = ApreReraRidad(s);
  if (progetto().AperturaFallita != Falso) {
    e.PannelloDaCodice = Falso;
    PictChiudi_Click();
    // Why, as the storage wrote it, over the editor with no album; then the list again, for
    // another choice.
    if (!esito.messaggio.vuoto()) {
      const Messaggio m = MessaggioAperturaRifiutata(esito.messaggio);
      MostraDueRighe(m.MsgRiga1, m.MsgRiga2, false, this);
    }
    ElencoEApertura();
    return;
  }

  BackRest->SetEnabled(false);
  setEnabled(false);
  Mnu_infoAlbum->SetEnabled(true);
  PictPagina->SetVisible(true);
  ImageEnX1->SetVisible(true);
  Oggettivisibili_SI_NO(Vero);
  ui::DoEvents();
  ImpostaFormatoPagina();
  // The page, its frame and the window laid out for this album's format: nothing of the
  // previous album's sizes stays around the page.
  PosizionaPagina();
  e.SoloRiposiziona = Vero;
  Pict_windows_Click();
  e.SoloRiposiziona = Falso;
  controlloButtonStampa();
  ApplicaEsportaDopoApertura();
  gruppoPulsantiAlti_SINO(Vero);
  Oggetti_Attivi();
  PictPannellinoGrigio->SetVisible(false);
  PictCaricaFoto->SetVisible(true);
  PictCancellaEffetto->SetVisible(true);
  PictCopertina->SetVisible(true);
  Pict_p_storia->SetVisible(statoCanvas().StoriaAttiva != Falso);
  Pict_GestionePagine->SetVisible(true);
  PictOpzioniEffetti->SetVisible(false);
  // In view from now on, under the keys' help too, before the page is shown: none of this
  // album's photos is chosen yet, so nothing of the album before stays in its boxes.
  for (ui::TextBox* t : {Text_X, Text_Y, Text_L, Text_A}) t->SetText(QString());
  Pic_contenitore_puls_foto->SetVisible(true);
  Pict_SchedaOpzioni->SetVisible(false);
  TimerSalvataggio->SetInterval(65000);
  statoPagine().OperazioneInCorso = Falso;
  a.AlbumAperto = Vero;
  allineaNomeReraridad();

  if (AvvisoTastiDaMostrare()) forms().FormCRTLavviso().ShowModal(this);
  e.PannelloDaCodice = Falso;
  ui::DoEvents();
  Pict_pann_testo->SetVisible(true);
  ui::DoEvents();
  ControllaAlbumAperto();
  LabNomeFoto->SetVisible(true);
  SchedeAlbumProvini(*this);

  a.AlbumModificato = Falso;
  ui::DoEvents();
  f.MsgConElenco = Vero;
  ControlloGenerale();
  f.MsgConElenco = Falso;
  // Files the saved album lacks were made again: the close asks before it drops them, and the
  // export and the print ask for the save that carries them into the album.
  if (esito.fileRifatti) a.AlbumModificato = Vero;
  // The check leaves its busy pointer over the whole screen for its caller to take back.
  SetMousePointer(ui::MousePointer::Default);
  ui::SetScreenPointer(ui::MousePointer::Default);
  TextPagina->SetText(QStringLiteral("1"));
  a.PaginaCorrente = 3;
  // None of this album's photos is chosen yet: a photo chosen before the close would name a
  // layer of this page in the boxes and take what is typed in them.
  a.FotoCorrente = 0;
  statoPagine().DirezionePagina = Falso;
  PulsantiNavigPagine();
  // The measure boxes tell this album's selection, never what the album before left there.
  MisureXY_legge();
  MisureWH_legge();
  setEnabled(true);
}

// ---- save -----------------------------------------------------------------------------------

void FormAlbum_libero::PictSalva_Click() {
  StatoAlbum& a = album();
  StatoEditor& e = editor();
  const QString didascalia = LabCaricamentiInCorso->Caption();
  ServiziComandoSalva s;
  s.salvaNavigPagina = [this] {
    const std::int16_t pagina = album().PaginaCorrente;
    salvaNavigPagina(FinestraDiPagina());
    album().PaginaCorrente = pagina;
  };
  s.RiscriviPagineNonScritte = [this] { RiscriviPagineNonScritte(FinestraDiPagina()); };
  s.ChiediNomeAlbum = [this, &e, didascalia]() -> std::optional<QString> {
    LabCaricamentiInCorso->SetCaption(didascalia);
    Pict_Storia->SetVisible(false);
    TimerSalvataggio->SetInterval(0);
    statoPagine().OperazioneInCorso = Vero;
    fondazione().FormAttivo = QStringLiteral("nome dell'album");
    // The window hands the name back through NomeAlbum; the album takes it only once the name
    // is accepted.
    const QString prima = album().NomeAlbum;
    forms().FormSalva().ShowModal(this);
    ui::DoEvents();
    const QString nome = album().NomeAlbum;
    album().NomeAlbum = prima;
    if (fondazione().DialogoAnnullato != Falso) return std::nullopt;
    return nome;
  };
  s.Oggetti_Disattivi = [this] {
    LabNomeFoto->SetVisible(false);
    Oggetti_Disattivi();
  };
  s.Oggetti_Attivi = [this] { Oggetti_Attivi(); };
  s.MostraCanvas = [this](bool v) {
    PictPagina->SetVisible(v);
    // The covers and inside covers show their fixed picture in the frame, with the canvas
    // hidden: shown again, the canvas would cover it with the last album page it held.
    const StatoAlbum& al = album();
    ImageEnX1->SetVisible(v && EPaginaAlbum(al.PaginaCorrente, al.NumeroPagine));
    if (!v) PictOpzioniEffetti->SetVisible(false);
  };
  s.TimerSalvataggio = [this](int ms) { TimerSalvataggio->SetInterval(ms); };
  s.MostraNomeAlbum = [this] {
    Label1->SetCaption(album().NomeAlbum);
    allineaNomeReraridad();
  };
  s.controlloTipologia = [this] { controlloTipologia(); };
  s.salvataggio = ServiziSalvataggioFinestra();
  // What the save hides around the page. A save shows the page again when it ends; an overwrite
  // declined leaves the page as it was, its photo still chosen, so these come back as they were.
  const bool riga = LabNomeFoto->Visible(), opzioni = PictOpzioniEffetti->Visible();
  std::vector<std::pair<ui::PictureBox*, bool>> guide;
  for (auto* l : PictLineetta_Oz)
    if (l) guide.emplace_back(l, l->Visible());
  for (auto* l : PictLineetta_Vt)
    if (l) guide.emplace_back(l, l->Visible());
  const EsitoComandoSalva r = EseguiComandoSalva(s);
  if (r.annullato) {
    LabNomeFoto->SetVisible(riga);
    PictOpzioniEffetti->SetVisible(opzioni);
    for (const auto& [l, vista] : guide) l->SetVisible(vista);
  }
  if (r.controlloFallito) {
    const QString& fase = progetto().FaseControllo;
    if (fase == u"ANTEPRIME")
      MostraDueRighe(
          QStringLiteral("ATTENZIONE: il salvataggio viene annullato perché é stato risolto un "
                         "problema!"),
          QStringLiteral("(controllare attentamente le pagine del fotolibro)"), true);
    else
      MostraDueRighe(
          QStringLiteral("ATTENZIONE: il salvataggio viene annullato perché c'é da risolvere un "
                         "problema!"),
          QString(), true);
  }
  if (r.salvato) {
    for (auto* l : PictLineetta_Oz) l->SetVisible(false);
    for (auto* l : PictLineetta_Vt) l->SetVisible(false);
  }
  // Nothing written, nothing saved: a declined overwrite keeps the album marked as changed.
  (void)a;
  TimerSalvataggio->SetInterval(65000);
  statoPagine().OperazioneInCorso = Falso;
  album().ContatoreSalvataggio = 0;
  setEnabled(true);
}

// ---- export ---------------------------------------------------------------------------------

void FormAlbum_libero::PictEsporta_Click() {
  StatoFondazione& f = fondazione();
  StatoProgetto& p = progetto();
  StatoAlbum& a = album();
  const bool problemi = ControlloGenerale();
  SetMousePointer(ui::MousePointer::Default);
  ui::SetScreenPointer(ui::MousePointer::Default);
  if (problemi) {
    MostraDueRighe(QStringLiteral("l'esportazione viene annullata."), QString(), false);
    return;
  }
  MostraPulsante(PictEsporta, QStringLiteral("PictEsporta_Press"));
  f.CartellaScelta.clear();
  if (p.PercorsoAlbum.isEmpty() || a.AlbumModificato != Falso) {
    MostraDueRighe(QStringLiteral("Devi prima salvare l'album!"), QString(), false);
    return;
  }
  if (text::Val(p.CodiceFotografo) > 0 && p.CodiceFotografo != p.CodiceFotografoAlbum) {
    MostraDueRighe(QStringLiteral("Salva quarnelo!"), QString(), false);
    PictSalva_Click();
    return;
  }
  f.RisultatoDialogo = -1;
  forms().FormPercorso().ShowModal(this);
  ui::DoEvents();
  if (f.RisultatoDialogo != -1) return;
  statoPagine().OperazioneInCorso = Vero;
  Esportazione e;
  e.CartellaScelta = f.CartellaScelta;
  e.NomeAlbum = a.NomeAlbum;
  e.PercorsoAlbum = p.PercorsoAlbum;
  e.PercorsoDati = f.PercorsoDati;
  e.ChiediSovrascrivi = [this](const QString&) {
    return MostraDueRighe(QStringLiteral("L'album esiste già! Vuoi sovrascriverlo?"), QString(),
                          true);
  };
  e.avanzamento = AvanzamentoFinestra();
  const EsitoArchivio r = EsportaAlbum(e);
  statoPagine().OperazioneInCorso = Falso;
  if (!r.annullata && !r.messaggio.vuoto())
    MostraDueRighe(r.messaggio.MsgRiga1, r.messaggio.MsgRiga2, false);
}

// ---- import ---------------------------------------------------------------------------------

void FormAlbum_libero::PictImporta_Click() {
  StatoFondazione& f = fondazione();
  MostraPulsante(PictImporta, QStringLiteral("PictImporta_Press"));
  f.CartellaScelta.clear();
  forms().FormScegliAlbum().ShowModal(this);
  if (f.RisultatoDialogo != -1) return;
  Importazione i;
  i.Archivio = f.CartellaScelta;
  i.PercorsoDati = f.PercorsoDati;
  i.ModoProve = EsisteMarcatore(QStringLiteral("ProveN.txt"));
  i.ChiediSostituzione = [this](const QString& file) {
    return MostraDueRighe(QStringLiteral("Il file esiste già:"), file, true)
               ? zip::Sostituzione::Si
               : zip::Sostituzione::No;
  };
  i.avanzamento = AvanzamentoFinestra();
  // The album in memory keeps its own folder: the import never points it elsewhere.
  const EsitoImportazione r = importaAlbum(i);
  if (!r.annullata && !r.messaggio.vuoto())
    MostraDueRighe(r.messaggio.MsgRiga1, r.messaggio.MsgRiga2, false);
  PictPannellinoGrigio->SetVisible(true);
}

// ---- print parameters -----------------------------------------------------------------------

void FormAlbum_libero::Mnu_parametriStampa_Click() { forms().FormParametri().ShowModal(this); }

}  // namespace q4
