// The start-up of the program (the main window's load), its first activation, the exit and
// the close by the window system.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <initializer_list>
#include <memory>
#include <optional>

#include "album/DatiAlbum.h"
#include "album/SfondiPersonali.h"
#include "backgrounds/ArchivioSfondi.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/CartellaLavoroAvvio.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormParametriStoria.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgInput.h"
#include "foundation/Forms.h"
#include "foundation/ParametriStampa.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "foundation/cHtmlHelp.h"
#include "intake/StatoNuovoAlbum.h"
#include "online/ModuleCollegaSito.h"
#include "platform/forms/painthold.h"
#include "platform/shell/IstanzaUnica.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "project/Versione.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

// The message dialog with OK alone.
void MostraMessaggio(const QString& riga1, const QString& riga2) { MostraDueRighe(riga1, riga2); }

// The exit status of a start the program refused: a failure to any script or launcher.
constexpr int CodiceAvvioRifiutato = 1;

QString Programma(const char* relativo) {
  return QString::fromStdString(CartellaInstallazione().string()) + QString::fromLatin1(relativo);
}

bool FileProgrammaEsiste(const QString& nome) {
  return fondazione().FileSystem.FileExists(PercorsoProgrammaLettura(nome));
}

}  // namespace

QString EtichettaVersione(bool modoProva) {
  QString s = TestoVersione(VersioneProgramma) + QLatin1Char(' ');
  if (modoProva) s += QStringLiteral("  versione prove nostre");
  return s;
}

bool RinominaSfondiCollezioneAllAvvio(const Versione& programma) {
  return programma == Versione{4, 1, 1};
}

void ControlloCartellePersonalizzate() {
  for (const char* formato : {"Modello_O", "Modello_V", "Modello_Q"}) {
    const QString stampa = QString::fromLatin1(formato) + QStringLiteral("/Modelli stampa");
    if (QFileInfo(PercorsoProgrammaLettura(stampa)).isDir()) continue;
    // Written where the program writes beside its installation: the path comes back with its
    // parent made, the folder itself is made here.
    const QString personalizzati =
        PercorsoProgrammaScrittura(stampa + QStringLiteral("/personalizzati"));
    ui::DoEvents();
    if (!personalizzati.isEmpty()) QDir().mkpath(personalizzati);
    ui::DoEvents();
  }
}

Avanzamento FormAlbum_libero::AvanzamentoFinestra() {
  // The panel a step puts up is painted only once the step has run a fifth of a second: a
  // shorter step (a few pages added) would show it for a moment only, and every move of its bar
  // painted would cost the step about as much again. A longer one shows the panel and its bar
  // from then on, at its next caption or step.
  struct Pannello {
    QElapsedTimer da;
    std::optional<ui::PaintHeld> fermo;
  };
  const auto pannello = std::make_shared<Pannello>();
  const auto tardi = [pannello] {
    if (pannello->fermo && pannello->da.elapsed() >= 200) pannello->fermo.reset();
  };
  Avanzamento a;
  a.Didascalia = [this, tardi](const QString& t) {
    tardi();
    LabCaricamentiInCorso->SetCaption(t);
  };
  a.Dettaglio = [this, tardi](const QString& t) {
    tardi();
    LabPagine->SetCaption(t);
  };
  a.MostraPannello = [this, pannello](bool v) {
    if (v && !Picture5->isVisible() && !pannello->fermo) {
      pannello->da.start();
      pannello->fermo.emplace(std::initializer_list<QWidget*>{Picture5});
    }
    Picture5->SetVisible(v);
    if (v) Picture5->raise();
    if (!v) pannello->fermo.reset();
  };
  // The window's own bar, found once, not looked up by name among all its controls at each
  // step.
  a.Barra = [this, tardi](int passo, int passi) {
    tardi();
    if (!PictBarrettaInterna) return;
    const int larghezza = PictBarrettaInterna->ScaleWidth();
    const float inizio = -static_cast<float>(larghezza);
    const float unPasso =
        passi == 0 ? 0.0f : static_cast<float>(larghezza) / static_cast<float>(passi);
    PictBarrettaInterna->SetLeft(int(std::lround(inizio + unPasso * passo)));
  };
  a.Eventi = [tardi] {
    tardi();
    ui::DoEvents();
  };
  return a;
}

void FormAlbum_libero::CollegaFinestraPagina() {
  FinestraPagina& p = finestraPagina_;
  p.ImageEnX1 = ImageEnX1;
  p.ImageEnX2 = ImageEnX2.get();
  p.ImageEnXPagina = ImageEnXPagina;
  p.ImageEnMultiX2 = ImageEnMultiX2;
  p.ImageEnMultiX1 = ImageEnMultiX1;
  for (int k = 1; k <= 6; ++k)
    p.ImageEnMultiX[static_cast<size_t>(k - 1)] = ImageEnMultiX[static_cast<size_t>(k)];
  p.Finestra = this;
  p.PictPagina = PictPagina;
  p.PictNavigatoreBasso = PictNavigatoreBasso;
  p.Picture5 = Picture5;
  p.PictOpzioniEffetti = PictOpzioniEffetti;
  p.PictBarrettaInterna = PictBarrettaInterna;
  p.PictGrigio = PictGrigio;
  p.PictSeppia = PictSeppia;
  p.LabNomeFoto = LabNomeFoto;
  p.LabCaricamentiInCorso = LabCaricamentiInCorso;
  p.LabPagine = LabPagine;
  p.LabPerCento_sfondo = LabPerCento_sfondo;
  p.HScroll2 = HScroll2;
  p.TextPagina = TextPagina;
  p.List2 = List2;
  p.ListaScelte = ListaScelte;
  p.Pict_Testo = Pict_Testo;
  p.Pict_TestoRuotato = Pict_TestoRuotato;
  p.PictCancellaEffetto = PictCancellaEffetto;
  p.PictCopertina = PictCopertina;
  p.Pict_p_storia = Pict_p_storia;
  p.Pict_GestionePagine = Pict_GestionePagine;
  p.PictCaricaFoto = PictCaricaFoto;
  p.LineeGuida = {PictLineetta_Oz[0], PictLineetta_Oz[1], PictLineetta_Vt[0], PictLineetta_Vt[1]};
  p.adattaPagina = [this] { adattaPagina(); };
  p.PulsantiNavigPagine = [this] { PulsantiNavigPagine(); };
  p.PosizionaNavigatore = [this] { PosizionaNavigatore(); };
  p.riempiListaFoto = [this] { riempiListaFoto(); };
  p.SfondiPersonaliAlbum = &sfondiPersonali().SfondiPersonaliAlbum;
  p.ZoomPagina = [] { return double(editor().ZoomPagina); };
  p.PaginaLarghezza = [] { return double(fondazione().PaginaLarghezza); };
  p.HScroll1 = HScroll1;
  p.LabPerCento = LabPerCento;
  // The dialogs that serve the page editor work on its view.
  statoPagine().VistaEditorPagine = &p;
}

void FormAlbum_libero::Form_Load() {
  if (!AvvioControlli()) return;
  AvvioCartelle();
  if (ProgrammaTerminato()) return;
  AvvioPosizioni();
  AvvioTela();
}

// Steps 1 to 16: the checks that can refuse the start, and the values fixed before any folder
// of the user is touched.
bool FormAlbum_libero::AvvioControlli() {
  StatoFondazione& f = fondazione();
  StatoAlbum& a = album();

  // The locale must write decimals with a comma: the stored numbers depend on it.
  if (!SeparatoreDecimaleVirgola()) {
    MostraMessaggio(
        QStringLiteral("ATTENZIONE: questo software funziona solo col separatore decimale "
                       "di sistama impostato a '','' (virgola)."),
        QStringLiteral("Avviare il programma col formato dei numeri italiano "
                       "(LC_NUMERIC=it_IT.UTF-8) oppure col comando di avvio del README "
                       "(bash scripts/start)."));
    RifiutaAvvio();
    return false;
  }

  fondazione().FlagProve[1] = Falso;
  fondazione().FlagProve[0] = Falso;
  if (FileProgrammaEsiste(QStringLiteral("ClipArt.txt"))) fondazione().FlagProve[1] = Vero;
  if (FileProgrammaEsiste(QStringLiteral("ProveN.txt"))) fondazione().FlagProve[0] = Vero;

  statoCanvas().TestoCorrente = -1;
  f.ScalaTesto = 1;
  f.PaginePerFoglio = 2;

  ControlloCartellePersonalizzate();
  // The collection's old numbered backgrounds were renamed by one release only.
  if (RinominaSfondiCollezioneAllAvvio()) ControllaSfondiPersonalizzati();

  LabNomeFoto->SetVisible(false);
  SetKeyPreview(true);
  f.FormAttivo = QStringLiteral("FormAlbum_libero");
  fondazione().StatoFinestre[0] = Vero;
  for (int i = 0; i < 3; ++i) {
    PictLineetta_Oz[static_cast<size_t>(i)]->SetVisible(false);
    PictLineetta_Vt[static_cast<size_t>(i)]->SetVisible(false);
  }
  Picture11->Move(0, 0);
  statoCanvas().PassoFrecce = 1;

  TimerSalvataggio->SetInterval(0);
  Timer1->SetInterval(0);
  statoPagine().OperazioneInCorso = Vero;

  navigatori().FamigliaLayout.clear();
  Lab_spostaFinestra->SetWidth(ScaleWidth());
  Lab_spostaFinestra->SetTransparent(true);
  Lab_spostaFinestra->Move(0, 0);
  ListaScelte->Move(10, 7);

  ImpostaGuidaHtml(this);

  LabelVersione->Move(297, 38);
  LabelVersione->SetCaption(EtichettaVersione(fondazione().FlagProve[0] != Falso));

  // A special folder the system cannot give would leave the program working in a made-up
  // folder: it does not start.
  QString riga1, riga2;
  if (!LeggeCartelleSpecialiAvvio(riga1, riga2)) {
    MostraMessaggio(riga1, riga2);
    RifiutaAvvio();
    return false;
  }

  statoPagine().NomeEditore = objectName();
  foto().PercorsoCornici = Programma("/Effetti/cornici/");
  foto().PercorsoNavCornici = foto().PercorsoCornici + QStringLiteral("navigatore/");
  foto().PercorsoMaschere = Programma("/Effetti/maschere/");

  LabPagine->SetCaption(QString());
  SetMousePointer(ui::MousePointer::Hourglass);

  // Before any folder of the user is touched, so a second start leaves the first one's
  // working folder alone.
  istanza_ = std::make_unique<shell::IstanzaUnica>(QStringLiteral("QUARNELO4"));
  if (istanza_->Acquisisci() == shell::IstanzaUnica::Stato::AltraIstanza) {
    istanza_.reset();
    MostraMessaggio(QStringLiteral("Il programma è già aperto"), QString());
    RifiutaAvvio();
    return false;
  }

  ImpostaEdizione();

  a.FormatoAlbum = QStringLiteral("orizz");
  statoPagine().PagineAccoppiate = Vero;
  statoPagine().PaginaFinale = Falso;
  ImageEnX1->LayersCurrent(0);
  return true;
}

// Steps 17 and 18: the data folder, its projects folder and the working folder of the previous
// run.
void FormAlbum_libero::AvvioCartelle() {
  StatoFondazione& f = fondazione();
  const fs::FileSystem& fsys = f.FileSystem;
  const QString documenti = f.PercorsoDati;
  const QString dati = QDir(documenti).filePath(QStringLiteral("QUARNELO4"));
  if (!fsys.FolderExists(dati)) {
    fsys.CreateFolder(dati);
    ui::DoEvents();
  }
  f.PercorsoDati = dati;
  const QString progetti = QDir(dati).filePath(QStringLiteral("progetti"));
  if (!fsys.FolderExists(progetti)) {
    fsys.CreateFolder(progetti);
    ui::DoEvents();
  }
  ui::DoEvents();
  if (!fsys.FolderExists(progetti)) {
    // Without it no album can be made, opened or saved.
    QString riga1, riga2;
    MessaggioCartellaProgetti(progetti, riga1, riga2);
    MostraMessaggio(riga1, riga2);
    RifiutaAvvio();
    return;
  }

  // An album whose save was stopped between its two renames is put back in place.
  QStringList collegamenti;
  RipristinaSalvataggiInterrotti(f.PercorsoDati, &collegamenti);
  if (!collegamenti.isEmpty()) {
    const Messaggio m = MessaggioCollegamentiInProgetti(collegamenti);
    MostraMessaggio(m.MsgRiga1, m.MsgRiga2);
  }
  f.PercorsoLavoro = QDir(progetti).filePath(QStringLiteral("Temp"));
  f.PercorsoFotoOrigine = QDir(f.PercorsoLavoro).filePath(QStringLiteral("FotoOrigine"));
  // The working folder of the previous run may hold the only copy of unsaved work: it is
  // deleted only when that run closed cleanly or left nothing in it, else kept aside.
  const EsitoCartellaLavoro esito =
      PreparaCartellaLavoro(fsys, OperazioniCartellaInUso(fsys), f.PercorsoLavoro, f.PercorsoDati,
                            QDateTime::currentDateTime());
  QString riga1, riga2;
  MessaggioCartellaLavoro(esito, f.PercorsoLavoro, riga1, riga2);
  if (!riga1.isEmpty()) MostraMessaggio(riga1, riga2);
  if (esito.caso == EsitoCartellaLavoro::Caso::Bloccata) RifiutaAvvio();
}

void FormAlbum_libero::RifiutaAvvio() {
  // The lock goes with the refused start, so the next start is not taken for a second one.
  if (istanza_) istanza_->Rilascia();
  TerminaProgramma(CodiceAvvioRifiutato);
}

// Steps 19 to 28: the controls for the state with no album, the history setting, the font
// table and the defaults of new texts.
void FormAlbum_libero::AvvioPosizioni() {
  Label1->SetCaption(QString());
  Label1->SetAutoSize(true);
  Label1->SetTransparent(true);
  PictCaricaFoto->SetVisible(false);
  PictImporta->SetVisible(true);
  controlloButtonStampa();

  // Layout, first group.
  Picture5->Move((ScaleWidth() - Picture5->Width()) / 2, (ScaleHeight() - Picture5->Height()) / 2);
  PictTitoloFinestra->Move(0, 0);
  Pict_pann_chiuso->Move(0, Pict_pulsanti_alto->Height());
  Pict_pann_chiuso->SetBorderStyle(0);
  Pict_pann_aperto->Move(108, Pict_pulsanti_alto->Height());
  Pict_pann_aperto->SetBorderStyle(0);
  PictAlaFarfalla->SetTop(0);
  PictNuovo->Move(170, 35);
  PictElenco->Move(91, 66);
  PictImporta->Move(170, 66);
  PictStampa->Move(91, 66);
  PictStampaPDF->Move(170, 66);
  PictSalva->Move(12, 97);
  PictChiudi->Move(91, 97);
  PictEsporta->Move(170, 97);
  Pict_Navigatore->Move(55, 29);
  Line2->SetLeft(16);
  PictNavigatoreBassoFine->SetTop(0);
  PictNavigatoreBasso->SetLeft(0);
  statoCanvas().StoriaAttiva = Vero;
  SistemaRigaStoria();

  // The history setting.
  statoCanvas().StoriaAttiva = ComeFlag(LeggeStoriaSiNo() == 1);
  SistemaRigaStoria();

  // Layout, second group.
  Pic_contenitore_puls_foto->Move(0, 77);
  Pic_contenitore_puls_foto->SetVisible(false);
  Picture2->SetBorderStyle(0);
  Pict_SchedaOpzioni->Move(0, 95);
  Pict_SchedaOpzioni->SetVisible(false);
  Pict_SchedaPagine->Move(0, 130);
  Pict_SchedaPagine->SetBorderStyle(0);
  Pict_SchedaPagine->SetVisible(false);
  Pict_pann_testo->SetVisible(false);

  statoPagine().PannelloAttivo = QStringLiteral("foto");

  PictPagina->SetBorderStyle(0);
  PictPagina->Move(190, 132);
  ImageEnX1->CanvasFlagA(false);

  Oggettivisibili_SI_NO(Falso);
  nuovoAlbum().ChiediTipoStampante = Falso;
  ControllaAlbumAperto();

  CaricaTabellaFont();
  DivideTabellaFont();
  // The page-count bounds of the print parameters, and the page-count menu with them.
  CaricaMenuPagine(MenuConteggioPagine);
  // Every layer resample follows the print quality from the start, not only after a print job.
  fondazione().QualitaStampa = LeggiParametriAbb().Qualita();
  fondazione().FiltroRicampionamento =
      static_cast<std::uint8_t>(FiltroDiQualita(fondazione().QualitaStampa));

  testi().FontNuovoTesto = QStringLiteral("Arial");
  testi().ColoreNuovoTesto = QStringLiteral("0,0,0");
  testi().DimensioneNuovoTesto = 20;

  PictImporta->SetVisible(true);
  SetMousePointer(ui::MousePointer::Default);
}

// Steps 29 to 37: the page canvas, the strips, the page geometry, the edition layout.
void FormAlbum_libero::AvvioTela() {
  StatoFondazione& f = fondazione();
  StatoEditor& e = editor();

  ImageEnX1->SetSelectionColors(QColor(255, 50, 255), QColor(255, 255, 255));
  ImageEnX1->ObjectStyleTriple(5, 2, 2);
  ImageEnX1->SetInteractionOption(QStringLiteral("MEMOFORMATTEDSTRING"), QStringLiteral("1"));
  ImageEnX1->SetDefaultObjectProperty(QStringLiteral("PENSTYLE"), QStringLiteral("5"));
  ImageEnX1->SetDefaultObjectProperty(QStringLiteral("BRUSHSTYLE"), QStringLiteral("1"));
  ImageEnX1->SetDefaultObjectProperty(QStringLiteral("TEXTAUTOSIZE"), QStringLiteral("1"));
  ImageEnX1->SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
  ImageEnX1->SetDefaultObjectProperty(QStringLiteral("FONTLOCKED"), QStringLiteral("0"));
  ImageEnX1->SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("0"));
  ImageEnX1->CanvasFlagC(true);
  ImageEnX1->CanvasFlagB(true);
  ImageEnX1->SetGripStyle(0, 5, 1);  // grips in the colour 243,69,9

  album().FormatoAlbum = QStringLiteral("orizz");
  PosizionaNavigatore();
  ImageEnX1->SystemDPI(300);
  ImageEnX1->SetDPI(300, 300);
  f.PaginaSinistra = 66;
  f.PaginaAlto = 15;
  f.PaginaLarghezza = 692;
  f.PaginaAltezza = 490;
  f.CornicePaginaSinistra = 10;
  f.CornicePaginaAlto = 131;
  f.CornicePaginaLarghezza = 780;
  f.CornicePaginaAltezza = 515;
  f.FondinoSinistra = 1;
  f.FondinoAlto = 1;
  f.FondinoLarghezza = 821;
  f.FondinoAltezza = 543;
  f.LarghezzaFinestra = static_cast<float>(ScaleWidth());

  ImageEnXPagina->CanvasFlagA(false);
  ImageEnX1->RotationOptionA(2);
  ImageEnX1->RotationOptionB(false);
  for (int k = 1; k <= 6; ++k) {
    ImageEnMultiX[static_cast<size_t>(k)]->SetTop(-1000);
    ImageEnMultiX[static_cast<size_t>(k)]->StripFlagE(false);
  }

  dimensioniOriginali();
  for (int k = 1; k <= 6; ++k) ImageEnMultiX[static_cast<size_t>(k)]->SetVisible(false);

  // The guide lines, still hidden; the layout places them again before they show.
  const int fl = PictPagina->Left();
  const int ft = PictPagina->Top();
  PictLineetta_Vt[0]->SetLeft(fl + 89);
  PictLineetta_Vt[1]->SetLeft(ImageEnX1->Left() + fl + ImageEnX1->Width() / 2);
  PictLineetta_Vt[2]->SetLeft(fl + 738);
  PictLineetta_Oz[0]->SetTop(ft + 37);
  PictLineetta_Oz[1]->SetTop(ImageEnX1->Top() + ft + ImageEnX1->Height() / 2);
  PictLineetta_Oz[2]->SetTop(ft + 482);
  for (auto* l : PictLineetta_Oz) l->SetLeft(fl);

  // The category menus of frames, backgrounds, layouts and masks, and the masks strip. No format
  // is set yet: the backgrounds and layouts menus are looked for in the program folder itself.
  AvvioNavigatori();

  PictOpzioniEffetti->SetVisible(false);
  PictOpzioniEffetti->SetBorderStyle(0);
  ImageEnX1->CanvasFlagE(true);
  Pict_trasparenza->SetBorderStyle(0);
  Pict_trasparenza->SetBackColor(QColor(255, 255, 255));
  controlloTipologia();

  Pict_pann_testo->Move(3, 321);
  Pict_trasparenza_sfondo->Move(0, 166);
  Pict_trasparenza_sfondo->SetHeight(66);
  Pict_trasparenza_sfondo->SetVisible(false);
  Mnu_infoAlbum->SetEnabled(false);
  e.GuideCentroVisibili = Falso;
}

// The history row of the tool column for StoriaAttiva: cover, page management and, while the
// history is on and the row shows, the history button.
void FormAlbum_libero::SistemaRigaStoria() {
  if (statoCanvas().StoriaAttiva) {
    PictCopertina->SetLeft(28);
    Pict_GestionePagine->SetLeft(PictCopertina->Left() + PictCopertina->Width() + 4);
    Pict_p_storia->SetLeft(Pict_GestionePagine->Left() + Pict_GestionePagine->Width() + 4);
  } else {
    PictCopertina->SetLeft(50);
    Pict_GestionePagine->SetLeft(128);
  }
  // The button belongs to the album's page tools: it shows only where they show.
  Pict_p_storia->SetVisible(statoCanvas().StoriaAttiva != Falso && !PictCopertina->isHidden());
}

void FormAlbum_libero::Form_Activate() {
  fondazione().EditorAttivo = QStringLiteral("Singola");
  Pict_Storia->ZOrder(0);
  if (fondazione().StatoFinestre[0]) {
    Pict_windows_Click();
    ui::DoEvents();
    PosizionaNavigatore();
    ui::DoEvents();
    fondazione().StatoFinestre[0] = Falso;
    statoCanvas().StoriaAttiva = Vero;
    if (!FileProgrammaEsiste(QString::fromLatin1(FileStoriaSiNo))) {
      StatoFondazione& f = fondazione();
      f.MsgRiga1 = QStringLiteral(
          "ATTENZIONE: con questa versione é possibile scegliere se attivare o disattivare la "
          "gestione della storia.");
      f.MsgRiga2 = QStringLiteral("La scelta verrà memorizzata ed usata in seguito.") + QChar(13) +
                   QStringLiteral("E' possibile cambiarla in qualsiasi momento!");
      forms().FormMsgInput().ShowModal(this);
      forms().FormParametriStoria().ShowModal(this);
    }
    if (LeggeStoriaSiNo() != 1) {
      statoCanvas().StoriaAttiva = Falso;
      Pict_p_storia->SetVisible(false);
      MostraPulsante(Pict_p_storia, QStringLiteral("Pict_storia_norm"));
    }
    // The answer may have turned the history on: the row is laid out for it now.
    SistemaRigaStoria();
  }
  MostraPulsante(Picture1, QStringLiteral("PictOpzioneAlbum"), true);
  ui::DoEvents();
  Pict_pann_testo->Refresh();
  ui::DoEvents();
  Picture1->Refresh();
  ui::DoEvents();
  ui::DoEvents();
  fondazione().FormAttivo = QStringLiteral("FormAlbum_libero");
}

void FormAlbum_libero::PictEsci_Click() {
  StatoFondazione& f = fondazione();
  if (album().AlbumModificato) {
    f.MsgRiga1 = QStringLiteral("NON hai salvato l'album!");
    f.MsgRiga2 = QStringLiteral("Vuoi veramente uscire dal programma?");
    f.MsgConAnnulla = Vero;
    forms().FormMsg().ShowModal(this);
    f.MsgConAnnulla = Falso;
    if (f.RisultatoDialogo == 0) return;
  }
  LabNomeFoto->SetVisible(false);
  if (f.FileSystem.FolderExists(f.PercorsoLavoro)) {
    ImageEnX1->SetVisible(false);
    PictPagina->SetLeft(-10000);
    ui::DoEvents();
    // Confirmed or with nothing unsaved: a deletion that stops halfway leaves no crash behind.
    SegnaChiusuraRegolare(f.PercorsoLavoro);
    const EsitoPulizia pulizia = CancellaCartellaTemp(AvanzamentoFinestra());
    if (!pulizia.riuscita) MostraMessaggio(pulizia.messaggio.MsgRiga1, pulizia.messaggio.MsgRiga2);
    ui::DoEvents();
  }
  if (istanza_) istanza_->Rilascia();
  TerminaProgramma();
}

void FormAlbum_libero::PictEsci_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
  pulsanti_mod_foto_Norm();
  MostraPulsante(PictEsci, QStringLiteral("PictEsci_Giallo"));
}

void FormAlbum_libero::Form_Unload(int& Cancel) {
  StatoFondazione& f = fondazione();
  if (album().AlbumModificato) {
    f.MsgRiga1 = QStringLiteral("Devi prima salvare l'album!");
    f.MsgRiga2 = QString();
    f.MsgConAnnulla = Falso;
    forms().FormMsg().ShowModal(this);
    Cancel = 1;
    return;
  }
  // Nothing is unsaved: the next start may delete the working folder without keeping it.
  SegnaChiusuraRegolare(f.PercorsoLavoro);
  ImmagineAppoggio.reset();
  if (istanza_) istanza_->Rilascia();
  TerminaProgramma();
}

void FormAlbum_libero::Form_Terminate() {}

}  // namespace q4
