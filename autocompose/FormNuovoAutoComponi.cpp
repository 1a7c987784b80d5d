/*
 * Runs the window where an automatic album gets its name, page count and photos. The arrows, the
 * menu and, for contact sheets, the number of photos set PagineRichieste and the caption of
 * LabPag; aggiornaContatoreFoto turns that caption into photo limits, and ControllaNrFoto compares
 * them with the chosen strip to show or hide OK. The captions of LabPag, LabMin and LabMax are
 * thus working values, read back as numbers, and must be written before these two run.
 * PictOK_Click gathers the choices with callbacks for progress and locking, and the window closes
 * only if ConfermaSceltaAuto succeeds.
 */
#include "autocompose/FormNuovoAutoComponi.h"

#include <QDir>
#include <algorithm>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "autocompose/ConfermaSceltaAuto.h"
#include "autocompose/SceltaFotoAuto.h"
#include "autocompose/StatoComposizione.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/controls.h"
#include "platform/forms/keys.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/text/Numeri.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// Font and height are fixed here; callers choose place, width and weight.
ui::Label* Etichetta(QWidget* padre, const char* nome, const QString& testo, int l, int t, int w,
                     bool grassetto = false) {
  auto* e = new ui::Label(padre, QString::fromLatin1(nome));
  e->SetCaption(testo);
  e->SetFontName(QStringLiteral("Arial"));
  e->SetFontSize(9);
  e->SetFontBold(grassetto);
  e->Move(l, t, w, 18);
  return e;
}

// The marker pictures are the window's own.
QPixmap Spia(const QString& nome) {
  return Immagine(ArchivioFinestra(QStringLiteral("FormNuovoAutoComponi")), nome);
}

}  // namespace

FormNuovoAutoComponi::FormNuovoAutoComponi()
    : FinestraDueStrisce(QStringLiteral("FormNuovoAutoComponi")) {
  // The shared controls in this window's places (1024 x 717): the tree on the left, the folder
  // strip above its row of commands, the chosen strip above its own; below the tree the name
  // and the page count, bottom right OK and Annulla.
  CnTreeView1->Move(12, 55, 295, 480);
  // These tops leave room for the strips that Form_Load places: the folder strip ends at 55 + 250
  // = 305, above the commands from 310, the chosen one at 345 + 250 = 595, above those from 598.
  Pict_tutte_giu->Move(317, 317);
  Picture6_0->Move(337, 317, 150, 18);
  Pict_giu->Move(560, 310);
  PictOrdina->Move(680, 314, 210, 22);
  Pict_tutte_su->Move(317, 607);
  Picture6_1->Move(337, 607, 150, 18);
  Pict_su->Move(560, 600);
  PictRuota_sx->Move(690, 598);
  PictRuota->Move(730, 598);

  Pict_giu->SetToolTipText(QStringLiteral("aggiunge una o più foto"));
  Pict_su->SetToolTipText(QStringLiteral("toglie una o più foto"));
  PictOK->SetToolTipText(
      QStringLiteral("conferma le scelte fatte e inizia la composizione automatica"));
  PictAnnulla->SetToolTipText(QStringLiteral("chiude la videata e annulla tutte le scelte"));
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata"));
  GialloAlPassaggio(PictEsci, QStringLiteral("PictEsci_Giallo"));

  // Label12 counts the folder's photos, Label6 the chosen ones; both texts are rewritten by
  // ControllaNrFoto.
  Label12 = Etichetta(this, "Label12", QStringLiteral("0"), 890, 317, 120, true);
  Label12->SetAlignment(ui::Alignment::Right);
  PictCerchio = new ui::PictureBox(this, QStringLiteral("PictCerchio"));
  PictCerchio->Move(820, 601, 24, 24);
  Label6 = Etichetta(this, "Label6", QStringLiteral("tot. foto 0"), 850, 605, 160, true);
  Label6->SetAlignment(ui::Alignment::Right);
  for (ui::Label* l : {Label12, Label6})
    l->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };

  TexNomeAlbum = new ui::TextBox(this, QStringLiteral("TexNomeAlbum"));
  TexNomeAlbum->Move(12, 548, 295, 24);
  TexNomeAlbum->SetText(QStringLiteral("nome fotolibro"));
  TexNomeAlbum->SetAlignment(ui::Alignment::Center);
  TexNomeAlbum->SetFontName(QStringLiteral("Arial"));
  TexNomeAlbum->SetFontSize(8.25);
  TexNomeAlbum->SetFontBold(true);
  TexNomeAlbum->SetBackColor(QColor(224, 224, 224));
  TexNomeAlbum->KeyPress = [this](int& KeyAscii) {
    if (KeyAscii == 27) {
      KeyAscii = 0;
      fondazione().DialogoAnnullato = Vero;
      Unload();
      return;
    }
    // Codes below 32 are not tested, so Backspace (8) still edits the name. A forbidden character
    // is swallowed by setting the code to 0.
    if (KeyAscii >= 32 && TastoVietato(QChar(char16_t(KeyAscii)))) KeyAscii = 0;
  };
  // Form_Activate gives this box the focus, so the proposed name is selected and the first key
  // typed replaces it.
  TexNomeAlbum->GotFocus = [this] { TexNomeAlbum->selectAll(); };
  TexNomeAlbum->Click = [] { fondazione().FormAttivo = QStringLiteral("nome dell'album"); };

  LabPagine = Etichetta(this, "LabPagine", QStringLiteral("pagine"), 12, 591, 60);
  PictIndietro =
      CreaPulsante(QStringLiteral("PictIndietro"), QStringLiteral("Pict_pagina_Giu_press"), 34, 31);
  PictIndietro->Move(80, 584);
  PictIndietro->SetToolTipText(QStringLiteral("numero precedente"));
  PictIndietro->Click = [this] { PictIndietro_Click(); };
  // The condition is a function because the count changes while the window is open: it is read
  // anew, so the arrow does not light up once the smallest count is reached. PictAvanti does the
  // same with the largest.
  GialloAlPassaggio(PictIndietro, QStringLiteral("Pict_pagina_Giu_Giallo"),
                    [this] { return nuovoAlbum().PagineRichieste != MinimoPagine; });
  LabPag = Etichetta(this, "LabPag", QStringLiteral("16"), 118, 591, 40, true);
  LabPag->SetAlignment(ui::Alignment::Center);
  LabPag->SetToolTipText(QStringLiteral("elenco delle pagine"));
  LabPag->MouseUp = [this](int b, int s, double x, double y) { LabPag_MouseUp(b, s, x, y); };
  PictAvanti =
      CreaPulsante(QStringLiteral("PictAvanti"), QStringLiteral("Pict_pagina_Su_press"), 34, 31);
  PictAvanti->Move(162, 584);
  PictAvanti->SetToolTipText(QStringLiteral("numero successivo"));
  PictAvanti->Click = [this] { PictAvanti_Click(); };
  GialloAlPassaggio(PictAvanti, QStringLiteral("Pict_pagina_Su_Giallo"),
                    [this] { return nuovoAlbum().PagineRichieste != fondazione().PagineMassime; });
  // pagine owns the menu and contenitore only borrows it. The entry "4" is a first one; Form_Load
  // passes the structure to CaricaMenuPagine before reading any count from it.
  pagine = std::make_unique<ui::PopupMenu>(QStringLiteral("pagine"), QStringLiteral("Mn"));
  MenuNumeroPagine.contenitore = pagine.get();
  MenuNumeroPagine.Mn_pagine.push_back(
      pagine->Add(QStringLiteral("Mn_pagine"), QStringLiteral("4")));
  MenuNumeroPagine.Mn_pagine_Click = [this](int i) { Mn_pagine_Click(i); };

  Label3 = Etichetta(this, "Label3", QStringLiteral("Min. foto"), 12, 630, 70);
  LabMin = Etichetta(this, "LabMin", QString(), 82, 630, 50, true);
  Label5 = Etichetta(this, "Label5", QStringLiteral("Max. foto"), 150, 630, 70);
  LabMax = Etichetta(this, "LabMax", QString(), 220, 630, 60, true);

  ImgAvviso = new ui::PictureBox(this, QStringLiteral("ImgAvviso"));
  ImgAvviso->Move(317, 664, 240, 40);
  ImgAvviso->SetVisible(false);

  // The strip is looked up at each call, not stored, because the editor view may not exist. A null
  // result makes PictOK_Click return with the window still open.
  StrisciaEditor = []() -> imaging::ThumbStripModel* {
    const FinestraPagina* vista = statoPagine().VistaEditorPagine;
    return vista ? vista->ImageEnMultiX1 : nullptr;
  };
}

FormNuovoAutoComponi::~FormNuovoAutoComponi() = default;

// Prepares a fresh showing. The order matters: the frame comes before what is centred in it, the
// menu before the smallest count, and the contact sheet case after the ordinary page choice, which
// it replaces.
void FormNuovoAutoComponi::Form_Load() {
  StatoFondazione& f = fondazione();
  ImpostaCornice(15360, 10755);
  f.AutoComponiAperto = Vero;
  f.FormAttivo = QStringLiteral("FormNuovoAutoComponi");
  f.ModoNuovoAlbum.clear();
  OrdinaPerData = Falso;
  Picture2->SetVisible(false);
  Picture2->raise();
  // Centres the panel in the area that ImpostaCornice has just set.
  Picture2->Move((ScaleWidth() - Picture2->Width()) / 2, (ScaleHeight() - Picture2->Height()) / 2);

  // The user's own folders; the old system's "C:\" has no meaning here.
  CnTreeView1->SetRootFolder(QDir::homePath());
  ImpostaStriscia(*ImageEnMultiX1, 317, 55, 695, 250, 110, 110, 3, QStringLiteral("245,245,245"));
  ImpostaStriscia(*ImageEnMultiX2, 317, 345, 695, 250, 110, 110, 3, QStringLiteral("245,245,245"));
  // The switch starts on so its step turns it off and loads the tree's folder.
  OrdinaPerData = Vero;
  Pict_ordina_Click();

  // Set before contaListaPagine below, which computes the photo limits for the first time.
  nuovoAlbum().FotoPerPagina = navigatori().CategoriaLayout == u"fantasia\\" ? 6 : 3;
  CaricaMenuPagine(MenuNumeroPagine);
  const auto& voci = MenuNumeroPagine.Mn_pagine;
  // The first menu entry is taken as the smallest count. Clamping to 0 to 255 keeps the conversion
  // to eight bits defined.
  MinimoPagine = std::uint8_t(
      std::clamp(text::Val(voci.empty() ? QString() : voci.front()->Caption()), 0.0, 255.0));
  // Zero is only a start: contaListaPagine raises it to MinimoPagine and writes LabPag.
  nuovoAlbum().PagineRichieste = 0;
  contaListaPagine();
  // The window starts out as cancelled, so a way out that leaves this flag alone counts as a
  // cancel.
  f.DialogoAnnullato = Vero;
  foto().ComposizioneAutomatica = Vero;
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  PictOK->Move(810, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(908, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  TexNomeAlbum->SetText(album().NomeAlbum);

  // The album's page count, when the menu offers it; else the smallest count.
  const int conteggio = album().NumeroPagine - 4;
  std::size_t i = 0;
  while (i < voci.size() && int(text::Val(voci[i]->Caption())) != conteggio) ++i;
  // When nothing matches, i equals the number of entries, an index that Mn_pagine_Click rejects in
  // favour of MinimoPagine. The cap at 255 is for the eight-bit field.
  IndiceMenuPagine = std::uint8_t(std::min<std::size_t>(i, 255));
  LabPag->SetCaption(QString::number(MinimoPagine));
  aggiornaContatoreFoto();
  Mn_pagine_Click(IndiceMenuPagine);

  // The working folder stays as the new-album command made it: only the turned copies of an
  // earlier showing go.
  if (!f.PercorsoLavoro.isEmpty()) {
    const QString temp = fs::UnisciPercorso(f.PercorsoLavoro, u"FotoTemp");
    // The folder is created if it was absent or has been deleted; if the deletion fails, it stays
    // as it is and no creation is tried.
    if (!f.FileSystem.FolderExists(temp) || f.FileSystem.DeleteFolder(temp, true).riuscito())
      f.FileSystem.CreateFolder(temp);
  }
  // Contact sheets hold nine photos each, and their page count follows the photos, overriding the
  // menu choice made above.
  if (progetto().AlbumProvini != Falso) {
    nuovoAlbum().FotoPerPagina = 9;
    CalcolaPagineProvini();
  }
  TutteScelte = Falso;
  TutteCartella = Falso;
  MostraImmagine(Pict_tutte_giu, QStringLiteral("PictCheck_norm"));
  MostraImmagine(Pict_tutte_su, QStringLiteral("PictCheck_norm"));
  MostraRuota(false);
  pulsanti_mod_Norm();
}

void FormNuovoAutoComponi::Form_Activate() { TexNomeAlbum->SetFocus(); }

void FormNuovoAutoComponi::Form_Unload(int&) {
  // Takes back the open flag set by Form_Load. ComposizioneAutomatica is not reset here;
  // PictEsci_Click does that before it unloads.
  fondazione().AutoComponiAperto = Falso;
  fondazione().ModoNuovoAlbum.clear();
}

void FormNuovoAutoComponi::pulsanti_mod_Norm() {
  FinestraDueStrisce::pulsanti_mod_Norm();
  // In these pictures "_press" is the usable look and "_norm" marks an arrow at the end of its
  // range.
  const std::int16_t n = nuovoAlbum().PagineRichieste;
  MostraImmagine(PictAvanti, n == fondazione().PagineMassime
                                 ? QStringLiteral("Pict_pagina_Su_norm")
                                 : QStringLiteral("Pict_pagina_Su_press"));
  MostraImmagine(PictIndietro, n == MinimoPagine ? QStringLiteral("Pict_pagina_Giu_norm")
                                                 : QStringLiteral("Pict_pagina_Giu_press"));
}

// ---- counts and limits ----------------------------------------------------------------------

void FormNuovoAutoComponi::ControllaNrFoto() {
  // The last indices are totals less one, so an empty strip gives -1.
  TotaleFotoCartella = ImageEnMultiX1->ThumbTotal();
  TotaleFotoScelte = ImageEnMultiX2->ThumbTotal();
  UltimaFotoCartella = TotaleFotoCartella - 1;
  UltimaFotoScelta = TotaleFotoScelte - 1;
  const int n = NumeroFotoScelte = TotaleFotoScelte;
  // The limits come from the captions, so a change of page count must pass through
  // aggiornaContatoreFoto, not call this method directly.
  const int minimo = int(text::Val(LabMin->Caption()));
  const int massimo = int(text::Val(LabMax->Caption()));
  ImgAvviso->SetVisible(false);
  // Both limits are included. With 16 and 48, 16 and 48 photos pass, 15 brings the "poche" message
  // and 49 the "troppe" one.
  if (massimo >= n && minimo <= n) {
    Label6->SetForeColor(palette().color(QPalette::ButtonText));
    PictCerchio->SetPicture(Spia(QStringLiteral("PictVerde")));
    PictOK->SetVisible(true);
  } else {
    Label6->SetForeColor(QColor(192, 0, 0));
    PictCerchio->SetPicture(Spia(QStringLiteral("PictRosso")));
    // With nothing chosen yet no message is shown, even though the minimum is not met.
    if (n > 0) {
      ImgAvviso->SetPicture(ImmaginePulsantiBis(massimo < n
                                                    ? QStringLiteral("Pict_messaggio_troppe")
                                                    : QStringLiteral("Pict_messaggio_poche")));
      ImgAvviso->SetVisible(true);
    }
    // In full-page composition blank pages make up for too few photos.
    PictOK->SetVisible(composizione().TuttaPagina != Falso);
  }
  Label12->SetCaption(QStringLiteral("tot. foto ") + QString::number(TotaleFotoCartella));
  Label6->SetCaption(QStringLiteral("tot. foto ") + QString::number(n));
  // Sorting is offered only while no photo has been chosen.
  PictOrdina->SetVisible(n == 0);
  Label6->SetVisible(n > 0);
  PictCerchio->SetVisible(n > 0);
  MostraImmagine(Pict_giu, TotaleFotoCartella > 0 ? QStringLiteral("Pict_giu_press")
                                                  : QStringLiteral("Pict_giu_norm"));
  MostraImmagine(Pict_su, n > 0 ? QStringLiteral("Pict_su_press") : QStringLiteral("Pict_su_norm"));
}

void FormNuovoAutoComponi::aggiornaContatoreFoto() {
  StatoNuovoAlbum& na = nuovoAlbum();
  // The count is read from the label, not from PagineRichieste, so callers write the label first.
  const int p = int(text::Val(LabPag->Caption()));
  // A caption of 16 gives 16 when PaginaFinale is set and 17 when it is not. The value is stored
  // before LimitiFotoAlbum, which takes no arguments and has to find its data in shared state.
  na.PagineDialogo = std::int16_t(p + (statoPagine().PaginaFinale != Falso ? 0 : 1));
  const LimitiFoto l = LimitiFotoAlbum();
  LabMin->SetCaption(QString::number(l.minimo));
  LabMax->SetCaption(QString::number(l.massimo));
  ControllaNrFoto();
}

void FormNuovoAutoComponi::contaListaPagine() {
  // The upper limit is applied first, so if the two ever crossed, MinimoPagine would win.
  if (nuovoAlbum().PagineRichieste > fondazione().PagineMassime)
    nuovoAlbum().PagineRichieste = fondazione().PagineMassime;
  if (nuovoAlbum().PagineRichieste < MinimoPagine) nuovoAlbum().PagineRichieste = MinimoPagine;
  LabPag->SetCaption(QString::number(nuovoAlbum().PagineRichieste));
  aggiornaContatoreFoto();
}

void FormNuovoAutoComponi::CalcolaPagineProvini() {
  NumeroFotoScelte = ImageEnMultiX2->ThumbTotal();
  // Rounds up to whole sheets: 0 photos give 0, 1 to 9 give 1, 10 give (10 + 8) / 9 = 2. The
  // result may lie below MinimoPagine, and this method does not pass through contaListaPagine,
  // which would raise it.
  const int fogli = (NumeroFotoScelte + 8) / 9;
  LabPag->SetCaption(QString::number(fogli));
  nuovoAlbum().PagineRichieste = std::int16_t(fogli);
  aggiornaContatoreFoto();
  pulsanti_mod_Norm();
  // Must follow aggiornaContatoreFoto, whose check sets the same button by the photo limits; for
  // contact sheets one photo is enough.
  PictOK->SetVisible(fogli > 0);
}

void FormNuovoAutoComponi::DopoSpostamento() {
  // After a move the chosen strip keeps no selection, so the rotation buttons go too.
  ImageEnMultiX2->DeselectAllThumbs();
  MostraRuota(false);
  if (progetto().AlbumProvini != Falso) CalcolaPagineProvini();
}

// ---- the page count -------------------------------------------------------------------------

void FormNuovoAutoComponi::Mn_pagine_Click(int Index) {
  const auto& voci = MenuNumeroPagine.Mn_pagine;
  // An index out of range or an empty slot falls back to the smallest count; Form_Load relies on
  // this when the album's count is not in the menu.
  if (Index >= 0 && std::size_t(Index) < voci.size() && voci[std::size_t(Index)]) {
    const QString testo = voci[std::size_t(Index)]->Caption();
    LabPag->SetCaption(testo);
    nuovoAlbum().PagineRichieste = std::int16_t(text::Val(testo));
  } else {
    LabPag->SetCaption(QString::number(MinimoPagine));
    nuovoAlbum().PagineRichieste = MinimoPagine;
  }
  aggiornaContatoreFoto();
  pulsanti_mod_Norm();
}

void FormNuovoAutoComponi::PictAvanti_Click() {
  // The step may overshoot: contaListaPagine brings the count back into range before it is shown,
  // so a click at the limit changes nothing. PictIndietro_Click works the same way downwards.
  nuovoAlbum().PagineRichieste =
      std::int16_t(nuovoAlbum().PagineRichieste + fondazione().PassoPagine);
  contaListaPagine();
  pulsanti_mod_Norm();
}

void FormNuovoAutoComponi::PictIndietro_Click() {
  nuovoAlbum().PagineRichieste =
      std::int16_t(nuovoAlbum().PagineRichieste - fondazione().PassoPagine);
  contaListaPagine();
  pulsanti_mod_Norm();
}

void FormNuovoAutoComponi::LabPag_MouseUp(int Button, int, double, double) {
  if (Button != ui::LeftButton && Button != ui::RightButton) return;
  pagine->Popup(ui::PopupMenu::Align::Center);
}

// ---- leaving --------------------------------------------------------------------------------

void FormNuovoAutoComponi::PictEsci_Click() {
  // Closing is refused while a confirmation is running, because its callbacks let events through
  // and would then work on a window being unloaded.
  if (Occupato()) return;
  foto().ComposizioneAutomatica = Falso;
  Unload();
}

void FormNuovoAutoComponi::PictAnnulla_Click() { PictEsci_Click(); }

void FormNuovoAutoComponi::Comandi(bool attivi) {
  // Repeated calls with the same value must do nothing, because occupato_ is a counter: two calls
  // to switch off would add 2, and a single call to switch on would leave the window busy.
  if (attivi == !comandiSpenti_) return;
  comandiSpenti_ = !attivi;
  // Esc and the window's own handlers wait too while OK's passes let events run.
  occupato_ += attivi ? -1 : 1;
  // The base class handles the shared buttons; the loop covers the controls it is given by name
  // here.
  attivi ? PulsantiAttivi() : PulsantiInattivi();
  for (QWidget* w : std::initializer_list<QWidget*>{CnTreeView1, ImageEnMultiX1, ImageEnMultiX2,
                                                    TexNomeAlbum, LabPag, PictAvanti, PictIndietro,
                                                    PictRuota, PictRuota_sx, PictEsci})
    w->setEnabled(attivi);
  // Switching the commands back on also takes down the progress panel that fase raised.
  if (attivi) MostraPannello(false);
}

void FormNuovoAutoComponi::PictOK_Click() {
  // Stops a second OK from starting while the first one lets events run.
  if (Occupato()) return;
  imaging::ThumbStripModel* editorStriscia = StrisciaEditor ? StrisciaEditor() : nullptr;
  if (!editorStriscia) return;
  SceltaAuto s;
  s.nomeAlbum = TexNomeAlbum->Text();
  s.scelte = FotoScelte();
  s.perData = OrdinaPerData != Falso;
  // The callbacks hold this window's address, so it must outlive the call to ConfermaSceltaAuto;
  // it is unloaded only after that returns.
  s.origine = [this](const QString& p) { return OrigineData(p); };
  s.comandi = [this](bool on) { Comandi(on); };
  // Opens a phase: the caption and the bar's number of steps are set before the panel is shown,
  // and DoEvents lets it be painted before the work goes on.
  s.fase = [this](const QString& didascalia, int passi) {
    LabCaricamentiInCorso->SetCaption(didascalia);
    Barra_(passi);
    MostraPannello(true);
    ui::DoEvents();
  };
  // The second argument is ignored because fase has already given the bar its length.
  s.progresso = [this](int fatte, int) {
    Passo(fatte);
    ui::DoEvents();
  };
  // On failure the window stays open with the name and the chosen photos still in place.
  if (ConfermaSceltaAuto(s, *editorStriscia)) {
    MostraPannello(false);
    Unload();
  }
}

}  // namespace q4
