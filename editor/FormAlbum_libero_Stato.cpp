// What the main window shows and enables by the album state: the album-open state, the lock
// during long jobs, the page buttons after a page change, the album information box and its
// timers, and the edition switch.
#include <QDateTime>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/GruppoPagine.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/InfoAlbum.h"
#include "editor/StatoEditor.h"
#include "foundation/FormCRTLavviso.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "project/StatoProgetto.h"

namespace q4 {

// ---- album-open state and enablement ------------------------------------------------------

void FormAlbum_libero::ControllaAlbumAperto() {
  // Compared with Falso, so any other value of the flag counts as open. The save button stays in
  // view and is only greyed, while the page buttons and the page box disappear altogether.
  const bool aperto = album().AlbumAperto != Falso;
  PictSalva->SetEnabled(aperto);
  for (QWidget* w : std::initializer_list<QWidget*>{
           Pict_pagina_Ini, Pict_pagina_Giu, Pict_pagina_Su, Pict_pagina_Fin, PictTestoPagina})
    w->setVisible(aperto);
}

void FormAlbum_libero::Oggettivisibili_SI_NO(Flag visibili) {
  const bool v = visibili != Falso;
  PictPagina->SetVisible(v);
  ImageEnX1->SetVisible(v);
  ImageEnMultiX1->SetVisible(v);
  for (auto* t : PictPannellino) t->SetVisible(v);
  PictEffetti[1]->SetVisible(v);
  PictEffetti[2]->SetVisible(v);
  Pict_Navigatore->SetVisible(v);
}

// Works as a pair with Oggetti_Attivi, which reads back the tops noted here. A second call before
// that would note -1000 for the six strips, and they would then stay out of view.
void FormAlbum_libero::Oggetti_Disattivi() {
  StatoEditor& e = editor();
  for (int k = 1; k <= 6; ++k)
    e.TopNavigatori[static_cast<size_t>(k)] =
        static_cast<float>(ImageEnMultiX[static_cast<size_t>(k)]->Top());
  // Disabling a Qt widget disables its children too, so the containers take the buttons inside
  // them along.
  for (QWidget* w : std::initializer_list<QWidget*>{Pic_contenitore_puls_foto, Pict_pann_aperto,
                                                    Pict_pann_chiuso, Pict_Navigatore,
                                                    PictCaricaFoto, PictCancellaEffetto})
    w->setEnabled(false);
  PictPannellinoGrigio->SetVisible(true);
  for (int k = 1; k <= 6; ++k) ImageEnMultiX[static_cast<size_t>(k)]->SetTop(-1000);
  // Lets the window repaint with the grey panel before the caller's long job holds the thread.
  ui::DoEvents();
}

void FormAlbum_libero::Oggetti_Attivi() {
  const StatoEditor& e = editor();
  for (QWidget* w : std::initializer_list<QWidget*>{Pic_contenitore_puls_foto, Pict_pann_aperto,
                                                    Pict_pann_chiuso, Pict_Navigatore,
                                                    PictCaricaFoto, PictCancellaEffetto})
    w->setEnabled(true);
  PictPannellinoGrigio->SetVisible(false);
  // Each strip returns to its own noted top, so one already parked at -1000 before the lock is
  // still parked after it. The tops are kept as float and rounded back to whole pixels.
  for (int k = 1; k <= 6; ++k)
    ImageEnMultiX[static_cast<size_t>(k)]->SetTop(
        static_cast<int>(std::lround(e.TopNavigatori[static_cast<size_t>(k)])));
}

void FormAlbum_libero::MostraPaginaCorrente() { AggiornaGruppoPagine(finestraPagina_); }

// Callers set PaginaCorrente, DirezionePagina and the page box first: the records choose the
// branch, the box text drives the strip. With NumeroPagine 42, record 1 takes the first test,
// record 42 the second, and records 2 to 41 the third or fourth by direction. Showing the page
// again sets the page scope, so a caller that must keep the user's scope saves AmbitoFoto and puts
// it back afterwards, as the save does.
void FormAlbum_libero::PulsantiNavigPagine() {
  const StatoAlbum& a = album();

  Pict_rotazione->SetVisible(false);
  foto().StatoPulsantiFoto[0] = Falso;
  PictOpzioniEffetti->SetVisible(false);
  Pict_trasparenza->SetVisible(false);
  ui::DoEvents();

  // The four tests one after the other, each on the values at that moment.
  if (a.PaginaCorrente == 1) {
    MostraPaginaCorrente();
    Pict_pagina_Ini->SetVisible(false);
    Pict_pagina_Giu->SetVisible(false);
    Pict_pagina_Fin->SetVisible(true);
    Pict_pagina_Su->SetVisible(true);
    MostraPulsante(Pict_pagina_Ini, QStringLiteral("Pict_pagina_Ini_press"));
  }
  if (a.PaginaCorrente >= a.NumeroPagine) {
    MostraPaginaCorrente();
    Pict_pagina_Fin->SetVisible(false);
    Pict_pagina_Su->SetVisible(false);
    Pict_pagina_Giu->SetVisible(true);
    Pict_pagina_Ini->SetVisible(true);
    MostraPulsante(Pict_pagina_Fin, QStringLiteral("Pict_pagina_Fin_press"));
  }
  if (a.PaginaCorrente > 1 && a.PaginaCorrente < a.NumeroPagine &&
      statoPagine().DirezionePagina == Falso) {
    MostraPaginaCorrente();
    PictOpzioniEffetti->SetVisible(true);
    Pict_pagina_Fin->SetVisible(true);
    Pict_pagina_Ini->SetVisible(true);
    Pict_pagina_Su->SetVisible(true);
    MostraPulsante(Pict_pagina_Giu, QStringLiteral("Pict_pagina_Giu_press"));
  }
  if (a.PaginaCorrente > 1 && a.PaginaCorrente < a.NumeroPagine &&
      statoPagine().DirezionePagina != Falso) {
    MostraPaginaCorrente();
    PictOpzioniEffetti->SetVisible(true);
    Pict_pagina_Fin->SetVisible(true);
    Pict_pagina_Ini->SetVisible(true);
    Pict_pagina_Giu->SetVisible(true);
    MostraPulsante(Pict_pagina_Su, QStringLiteral("Pict_pagina_Su_press"));
  }

  // The current layer is read before layer 0 is selected below, otherwise the width noted would be
  // that of layer 0. With no valid current layer, LarghezzaPrima keeps its earlier value.
  const int corrente = ImageEnX1->LayersCurrent();
  if (corrente >= 0 && corrente < ImageEnX1->LayersCount()) {
    statoCanvas().LarghezzaPrima = static_cast<float>(ImageEnX1->LayersGetWidth(corrente));
  }
  // Both widths start equal on the new page, so no change of width is carried over from the page
  // before.
  statoCanvas().LarghezzaDopo = statoCanvas().LarghezzaPrima;
  ui::DoEvents();

  ImageEnX1->LayersCurrent(0);
  Pic_contenitore_puls_foto->SetVisible(false);
  Pict_ApplicaPagina_Click();
  ui::DoEvents();

  // The page strip scrolled to the page: v is the leading number of the page box.
  const QString t = TextPagina->Text().trimmed();
  // Takes the leading digits and dots only: "12-13" gives "12", and v is 12.
  qsizetype n = 0;
  while (n < t.size() && (t[n].isDigit() || t[n] == u'.')) ++n;
  double v = t.left(n).toDouble();
  // An empty box, or text that does not start with a number, converts to 0 and is raised to 0.1,
  // which keeps the strip near its start.
  if (v < 1) v = 0.1;
  // The offset goes in the second argument for a "vert" album and in the first for the others.
  // With v 5, a thumb width of 100 and a gap of 10, the vertical offset is 100 * 5 - 10 = 490.
  if (a.FormatoAlbum == QLatin1String("vert"))
    ImageEnMultiX2->StripScrollTo(
        0, static_cast<int>(
               std::nearbyint(ImageEnMultiX2->ThumbWidth() * v - ImageEnMultiX2->ThumbGapY())));
  else
    ImageEnMultiX2->StripScrollTo(
        static_cast<int>(std::nearbyint(ImageEnMultiX2->ThumbHeight() * v)), 0);

  // The canvas position is relative to PictPagina, so both offsets are added to reach the middle.
  // With lefts of 100 and 20 and a width of 601 the sum is 420.5, cut to 420.
  PictLineetta_Vt[2]->SetLeft(
      static_cast<int>(PictPagina->Left() + ImageEnX1->Left() + ImageEnX1->Width() / 2.0f));
  PictLineetta_Oz[2]->SetTop(
      static_cast<int>(PictPagina->Top() + ImageEnX1->Top() + ImageEnX1->Height() / 2.0f));
}

// ---- album information box ------------------------------------------------------------------

void FormAlbum_libero::VediInfo() {
  const StatoAlbum& a = album();
  // Starts the countdown after which Timer4_Timer hides the list; opening the box again sets it
  // anew.
  Timer4->SetInterval(10000);
  DatiInfoAlbum d;
  d.tipoStampante = a.TipoStampante;
  d.numeroPagine = a.NumeroPagine;
  d.fotoInserite = ContaFotoInserite(a.Pagine, a.NumeroPagine);
  // Taken from the thumbnails now in the strip, not from the page records, so it is right only
  // while the strip is filled.
  d.fotoRimanenti = ImageEnMultiX1->ThumbTotal();
  d.albumNuovo = progetto().AlbumNuovo;
  d.versioneIniziale = progetto().VersioneIniziale;
  d.rigaVersioneAlbum = progetto().RigaVersioneAlbum;
  d.famigliaLayout = navigatori().FamigliaLayout;
  d.categoriaLayout = navigatori().CategoriaLayout;
  const ContenutoInfoAlbum c = VediInfoRighe(progetto().RigheInfoAlbum, d);
  // The rows are replaced at a small fixed height, and the final height, worked out with the rows,
  // is set once they are all in.
  ListaScelte->SetHeight(32);
  ListaScelte->Clear();
  for (const QString& r : c.righe) ListaScelte->AddItem(r);
  ListaScelte->SetHeight(c.altezza);
}

void FormAlbum_libero::Mnu_infoAlbum_Click() {
  if (album().AlbumAperto != Vero) return;
  ListaScelte->SetVisible(true);
  ListaScelte->raise();
  VediInfo();
}

void FormAlbum_libero::ListaScelte_Click() {
  // Stops the pending tick, which has nothing left to hide.
  Timer4->SetInterval(0);
  ListaScelte->SetVisible(false);
}

void FormAlbum_libero::Timer4_Timer() {
  ListaScelte->SetVisible(false);
  // Interval 0 makes the timer fire once for each opening of the box.
  Timer4->SetInterval(0);
}

void FormAlbum_libero::Timer5_Timer() {
  LabDataOra->SetCaption(TestoDataOra(QDateTime::currentDateTime()));
  // The whole text on one line: the box grows to the left, its right edge where it was.
  const int serve = LabDataOra->fontMetrics().horizontalAdvance(LabDataOra->Caption()) + 4;
  // The box only grows. With left 900, width 100 and 140 needed, the right edge stays at 1000 and
  // the left moves to 860. allineaNomeReraridad lines the title up with that edge.
  if (serve > LabDataOra->Width()) {
    const int destra = LabDataOra->Left() + LabDataOra->Width();
    LabDataOra->SetWidth(serve);
    LabDataOra->SetLeft(destra - serve);
  }
}

void FormAlbum_libero::TimerSalvataggio_Timer() {
  // Counts the minutes of unsaved work while nothing else runs; nothing is saved by it.
  if (statoPagine().OperazioneInCorso != Falso || album().AlbumModificato == Falso) return;
  ++album().ContatoreSalvataggio;
  // The count runs 1, 2, 3, 4 and then 0, as the fifth tick reaches 5 and wraps.
  if (album().ContatoreSalvataggio > 4) album().ContatoreSalvataggio = 0;
}

void FormAlbum_libero::PictInfo_MouseDown(int Button, int, double, double) {
  if (Button != ui::LeftButton) return;
  mnInfo->Popup();
}

void FormAlbum_libero::PictInfo_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
  pulsanti_mod_foto_Norm();
  MostraPulsante(PictInfo, QStringLiteral("PictInfo_Giallo"));
}

void FormAlbum_libero::info_redim_Click() {
  StatoFondazione& f = fondazione();
  // Raised only while the modal dialog is open, so a later showing from elsewhere does not pass
  // for one from the menu.
  f.AvvisoDaMenu = Vero;
  forms().FormCRTLavviso().ShowModal(this);
  f.AvvisoDaMenu = Falso;
}

// A caption that differs from the one last written here is a new name. Without that test the next
// layout would take the shortened text for the whole name.
void FormAlbum_libero::allineaNomeReraridad() {
  // The title ends where the clock ends and keeps to the room right of the version: a longer
  // name is cut with "…", never drawn over the version. The whole name stays for the next layout.
  if (Label1->Caption() != nomeAlbumMostrato_) nomeAlbumIntero_ = Label1->Caption();
  const int destra = LabDataOra->Left() + LabDataOra->Width();
  const int spazio = destra - (LabelVersione->Left() + LabelVersione->Width()) - 12;
  // The whole name goes in first because the width read next must be that of the full text; this
  // relies on the label sizing itself to its caption.
  Label1->SetCaption(nomeAlbumIntero_);
  if (Label1->Width() > spazio) {
    const QFontMetrics fm(Label1->font());
    // The label's own margin around the text. With a label of 210, a text of 200 and room for 150,
    // the margin is 10 and the name is cut to 140. The floor of 0 covers a version label that
    // leaves no room.
    const int margine = Label1->Width() - fm.horizontalAdvance(nomeAlbumIntero_);
    Label1->SetCaption(
        fm.elidedText(nomeAlbumIntero_, Qt::ElideRight, std::max(0, spazio - margine)));
  }
  nomeAlbumMostrato_ = Label1->Caption();
  // Placed last, since the left edge depends on the width after any cut.
  Label1->SetLeft(destra - Label1->Width());
}

// ---- edition switch -----------------------------------------------------------------------

void FormAlbum_libero::controlloTipologia() { controlloTipologia(Edizione); }
void FormAlbum_libero::controlloButtonStampa() { controlloButtonStampa(Edizione); }
void FormAlbum_libero::ApplicaEsportaDopoApertura() { ApplicaEsportaDopoApertura(Edizione); }

// The steps run from general to particular and later ones win: the edition, then
// SenzaImportaEsporta, then FlagProve[0]. A client edition without import and export shows
// PictEsporta and then hides it again, unless the flag brings it back.
void FormAlbum_libero::controlloTipologia(const ComandiEdizione& c) {
  if (c.EdizioneClienti) {
    PictStampa->SetVisible(false);
    PictStampaPDF->SetVisible(false);
    PictImporta->SetVisible(false);
    // PictNuovo moves up into the place of the hidden import button, so no gap is left.
    // PictImporta itself does not move, so repeating this is harmless.
    PictNuovo->SetTop(PictImporta->Top());
    Mnu_parametriStampa->SetVisible(false);
    PictEsporta->SetVisible(true);
  } else {
    PictStampaPDF->SetVisible(true);
    PictStampa->SetVisible(true);
    PictEsporta->SetVisible(false);
  }
  if (c.SenzaImportaEsporta) {
    PictImporta->SetVisible(false);
    PictEsporta->SetEnabled(false);
    PictNuovo->SetTop(PictImporta->Top());
    PictEsporta->SetVisible(false);
  }
  // Hidden first on each call, so the items go away again if the flag has been lowered since.
  for (ui::MenuItem* m : {serPersonal, BackRest, Mnu_salvaPersonal, Mnu_ripristinaPersonal})
    m->SetVisible(false);
  if (fondazione().FlagProve[0]) {
    PictEsporta->SetVisible(true);
    for (ui::MenuItem* m : {BackRest, serPersonal, Mnu_salvaPersonal, Mnu_ripristinaPersonal})
      m->SetVisible(true);
  }
}

void FormAlbum_libero::controlloButtonStampa(const ComandiEdizione& c) {
  if (c.StampeVisibili) {
    PictStampa->SetVisible(true);
    PictStampaPDF->SetVisible(true);
    PictEsporta->SetVisible(false);
  }
  if (c.SoloPDF) {
    PictStampa->SetVisible(false);
    PictStampaPDF->SetVisible(true);
  }
  // Tested after SoloPDF, so with both set the JPEG button is the one left by these two tests.
  if (c.SoloJPG) {
    PictStampaPDF->SetVisible(false);
    PictStampa->SetVisible(true);
  }
  if (c.StampaAbilitata) {
    PictStampa->SetVisible(true);
  } else {
    // Without StampaAbilitata both print buttons go, whatever the tests above have shown.
    PictStampa->SetVisible(false);
    PictStampaPDF->SetVisible(false);
  }
  if (fondazione().FlagProve[0]) PictEsporta->SetVisible(true);
}

// PictEsporta ends visible when either EsportaDopoApertura or FlagProve[0] is set, replacing the
// visibility that an earlier controlloTipologia or controlloButtonStampa gave it.
void FormAlbum_libero::ApplicaEsportaDopoApertura(const ComandiEdizione& c) {
  if (c.EsportaDopoApertura) {
    PictEsporta->SetVisible(true);
  } else {
    PictEsporta->SetVisible(false);
    if (fondazione().FlagProve[0]) PictEsporta->SetVisible(true);
  }
}

}  // namespace q4
