// The canvas popup menu and its openers, the info menu, the page-count menu, the panels that
// close the information list, and the window's keys.
#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/photos/MenuFoto.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormParametriStoria.h"
#include "editor/StatoEditor.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"

namespace q4 {

namespace {

void Abilita(std::initializer_list<ui::MenuItem*> voci, bool abilitate) {
  for (ui::MenuItem* v : voci) v->SetEnabled(abilitate);
}
void Mostra(std::initializer_list<ui::MenuItem*> voci, bool visibili) {
  for (ui::MenuItem* v : voci) v->SetVisible(visibili);
}

// Runs what the button's click runs, when its command is there.
void Premi(ui::PictureBox* pulsante) {
  if (pulsante && pulsante->Click) pulsante->Click();
}

}  // namespace

void FormAlbum_libero::ControllaOpzioniMenu() {
  const StatoAlbum& a = album();
  const VociMenuFoto vociFoto = VociMenuFotoDi(*MnuOpzioni);
  const bool aperto = a.AlbumAperto != Falso;
  const bool fotoSelezionata = a.FotoCorrente >= 1 && a.PaginaCorrente >= 3 &&
                               a.PaginaCorrente <= a.NumeroPagine - 2 && aperto;

  if (!fotoSelezionata) {
    Abilita({Mn_opzione_Apri, Mn_opzione_Nuovo}, false);
    q4::ControllaOpzioniMenu(vociFoto, false, nullptr);
    Abilita({Mn_opzione_AggiungiPagine, Mn_opzione_SpostaPagina}, false);
    Mn12->SetVisible(true);
    Mn4->SetVisible(false);
    Mn6->SetVisible(true);
    Mostra({Mn_opzione_Esporta, Mn_opzione_Importa}, false);
    Mnu_controllo->SetEnabled(false);
    Mostra({Mn8, Mn_opzione_StampaPDF, Mn_opzione_StampaJPG}, false);
  } else {
    Mostra({Mn8, Mn9}, false);
    Mn6->SetVisible(true);
    Mostra({Mn_opzione_StampaPDF, Mn_opzione_StampaJPG, Mn_opzione_Esporta, Mn_opzione_Importa},
           false);
    q4::ControllaOpzioniMenu(vociFoto, true, SlotFotoCorrente());
    Abilita({Mn_opzione_Apri, Mn_opzione_Nuovo, Mn_opzione_chiudi, Mn_opzione_Salva}, true);
    Mn4->SetVisible(true);
    Abilita({Mn_opzione_AggiungiPagine, Mnu_controllo, Mn_opzione_SpostaPagina}, true);
  }

  const bool testi = ImageEnX1->ObjectsCount() > 0 && a.FotoCorrente == 0;
  Abilita({Mn_PrimoPiano, Mn_ultimoPiano}, testi);

  const std::initializer_list<ui::MenuItem*> vociPagina = {
      Mn_opzione_PrimaPagina, Mn_opzione_PaginaAvanti, Mn_opzione_PaginaIndietro,
      Mn_opzione_ultimaPagina};
  if (aperto) {
    Abilita({Mn_opzione_Apri, Mn_opzione_Nuovo}, false);
    Abilita({Mn_opzione_chiudi, Mn_opzione_Salva}, true);
    Mn4->SetVisible(true);
    Mostra(vociPagina, true);
    Abilita({Mn_opzione_AggiungiPagine, Mn_opzione_SpostaPagina, Mnu_controllo}, true);
    Mostra({Mn_PrimoPiano, Mn_ultimoPiano}, true);
    info_redim->SetEnabled(true);
  } else {
    Abilita({Mn_opzione_Apri, Mn_opzione_Nuovo}, true);
    Abilita({Mn_opzione_chiudi, Mn_opzione_Salva}, false);
    Mostra(vociPagina, false);
    Mnu_controllo->SetEnabled(false);
    Mostra({Mn_PrimoPiano, Mn_ultimoPiano}, false);
    info_redim->SetEnabled(false);
  }
}

void FormAlbum_libero::MostraMenuOpzioni() {
  ControllaOpzioniMenu();
  MnuOpzioni->Popup();
}

void FormAlbum_libero::EseguiRichiestePagine() {
  StatoEditor& e = editor();
  const bool sposta = e.RichiestaSpostaPagina != Falso;
  const bool gestione = e.RichiestaAggiungiPagine != Falso;
  // Cleared first: the page commands below must not find them set again.
  e.RichiestaSpostaPagina = Falso;
  e.RichiestaAggiungiPagine = Falso;
  // The page-options panel holds the move buttons: shown first, so the entry shows them.
  if (sposta) {
    Pict_SchedaOpzioni->SetVisible(true);
    Pict_SchedaOpzioni->raise();
    Premi(PictSpostaPagine);
  }
  if (gestione) Premi(PictPagine);
}

void FormAlbum_libero::ImageEnXPagina_CanvasMouseDown(int Button, int, int, int) {
  if (Button != 1) return;
  MostraMenuOpzioni();
  // The page entries only raise their request: carried out now, so none is left behind for a
  // later press on the canvas.
  EseguiRichiestePagine();
}

void FormAlbum_libero::PictPagina_MouseDown(int Button, int, double, double) {
  if (Button != ui::RightButton) return;
  MostraMenuOpzioni();
  EseguiRichiestePagine();
}

void FormAlbum_libero::PictPagina_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
  pulsanti_mod_foto_Norm();
  if (statoCanvas().TrascinaCanvas != Falso) SetMousePointer(ui::MousePointer::Custom);
}

void FormAlbum_libero::Mn_opzione_AggiungiPagine_Click() {
  editor().RichiestaAggiungiPagine = Vero;
}

void FormAlbum_libero::Mn_opzione_SpostaPagina_Click() { editor().RichiestaSpostaPagina = Vero; }

void FormAlbum_libero::Mnu_storia_Click() {
  Pict_Storia->ZOrder(0);
  Pict_Storia->SetVisible(true);
}

// ---- info menu and its small forwarders ---------------------------------------------------

void FormAlbum_libero::Mnu_parametriStoria_Click() {
  const bool primaAttiva = statoCanvas().StoriaAttiva != Falso;
  forms().FormParametriStoria().ShowModal(this);
  SistemaRigaStoria();
  // Turned on over an album page, the history starts from the page as it stands, as a page shown
  // starts it: without that first step the first change made could not be undone.
  const StatoAlbum& a = album();
  if (!primaAttiva && statoCanvas().StoriaAttiva != Falso && a.AlbumAperto != Falso &&
      EPaginaAlbum(a.PaginaCorrente, a.NumeroPagine) && List2->ListCount() == 0) {
    CreaCartellaSoria(finestraPagina_);
    SalvaPassiStoria(finestraPagina_, QStringLiteral("apri"));
  }
}

void FormAlbum_libero::Mnu_righelli_Click() { righelli(); }

void FormAlbum_libero::righelli() {
  // The cross marks the centre of a page: with no album open there is none.
  if (album().AlbumAperto == Falso) return;
  // Each centre line is inverted on its own; the vertical one tells what the cross now is.
  PictLineetta_Vt[2]->SetVisible(!PictLineetta_Vt[2]->Visible());
  PictLineetta_Oz[2]->SetVisible(!PictLineetta_Oz[2]->Visible());
  editor().GuideCentroVisibili = ComeFlag(PictLineetta_Vt[2]->Visible());
  ui::DoEvents();
}

void FormAlbum_libero::Mn_pagine_Click(int Index) {
  const auto& voci = MenuConteggioPagine.Mn_pagine;
  if (Index < 0 || Index >= static_cast<int>(voci.size()) || !voci[static_cast<size_t>(Index)])
    return;
  const QString testo = voci[static_cast<size_t>(Index)]->Caption();
  LabPag->SetCaption(testo);
  nuovoAlbum().PagineRichieste = static_cast<std::int16_t>(testo.trimmed().toInt());
  contaListaPagine();
}

void FormAlbum_libero::contaListaPagine() {
  const StatoFondazione& f = fondazione();
  const int c = album().NumeroPagine - 4;
  if (nuovoAlbum().PagineRichieste > f.PagineMassime)
    nuovoAlbum().PagineRichieste = f.PagineMassime;
  if (nuovoAlbum().PagineRichieste < f.PagineMinime) nuovoAlbum().PagineRichieste = f.PagineMinime;
  const QColor testo = palette().color(QPalette::ButtonText);
  LabPag->SetCaption(QString::number(nuovoAlbum().PagineRichieste));
  LabPag->SetForeColor(testo);
  LabMessaggio->SetForeColor(testo);
  LabMessaggio->SetCaption(QString());
  if (nuovoAlbum().PagineRichieste < c) {
    LabPag->SetForeColor(QColor(192, 0, 0));
    LabMessaggio->SetForeColor(QColor(192, 0, 0));
    LabMessaggio->SetCaption(QStringLiteral("verranno CANCELLATE n. ") +
                             QString::number(c - nuovoAlbum().PagineRichieste) +
                             QStringLiteral("  pagine"));
  } else if (nuovoAlbum().PagineRichieste == c) {
    LabPag->SetForeColor(QColor(128, 128, 128));
  } else {
    LabMessaggio->SetCaption(QStringLiteral("verranno aggiunte n. ") +
                             QString::number(nuovoAlbum().PagineRichieste - c) +
                             QStringLiteral("  pagine"));
  }
  Pict_ok_pagine->SetVisible(nuovoAlbum().PagineRichieste != c);
}

void FormAlbum_libero::PictStrumenti_MouseDown(int, int, double, double) {
  ListaScelte->SetVisible(false);
}
void FormAlbum_libero::Pict_pann_chiuso_MouseDown(int, int, double, double) {
  ListaScelte->SetVisible(false);
}
void FormAlbum_libero::Pict_pann_aperto_MouseDown(int, int, double, double) {
  ListaScelte->SetVisible(false);
}

void FormAlbum_libero::Pict_pann_chiuso_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
  pulsanti_mod_foto_Norm();
}
void FormAlbum_libero::Pict_pann_aperto_MouseMove(int, int, double, double) {
  SetMousePointer(ui::MousePointer::Default);
  pulsanti_mod_foto_Norm();
}
void FormAlbum_libero::PictStrumenti_MouseMove(int, int, double, double) {
  pulsanti_mod_foto_Norm();
}

}  // namespace q4
