// The picture buttons of the main window: the reset that gives every button the rest picture
// the state calls for, the locked and unlocked photo sets, the button groups, the scope dots,
// the look under the pointer, and the wiring of the window's events.
#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/PulsantiFoto.h"
#include "editing/photos/TestiStrumenti.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"

namespace q4 {

namespace {

// The selected photo slot; the tests on it count as met when it cannot be read.
bool FotoBloccata() {
  // A slot that cannot be read comes out as locked, so the callers that light a tool only for an
  // unlocked photo leave it dark. For a readable slot, every value of Bloccata other than Falso
  // means locked.
  const DatiFoto* f = SlotFotoCorrente();
  return !f || f->Bloccata != Falso;
}

// The photo carries the note of a crop or a red-eye correction.
bool FotoConNota() {
  // Only the text before the first bar of ParamRitaglio counts. "12|5" gives "12" and so a note;
  // "|5" and an empty string both give an empty first field and no note. A slot that cannot be
  // read has no note, while FotoBloccata answers true for it.
  const DatiFoto* f = SlotFotoCorrente();
  return f && !f->ParamRitaglio.section(u'|', 0, 0).isEmpty();
}

}  // namespace

// ---- the reset ----------------------------------------------------------------------------

void FormAlbum_libero::pulsanti_mod_foto_Norm() {
  // Draws the buttons from the current state and keeps no memory of what they showed before.
  // Within the method the last call for a button wins, so several blocks draw a plain look first
  // and then overrule it; moving such a call up would lose the exception. Passaggio and most
  // pointer handlers run this first to clear the yellow look left on another button.
  const StatoEditor& e = editor();
  const StatoAlbum& a = album();
  const StatoFondazione& f = fondazione();
  const bool bis = true;

  // The two toning dots work as switches here: the pressed picture stands for a toning that is on,
  // and each follows its own flag, so both can show pressed together.
  MostraPulsante(PictGrigio,
                 statoPagine().SfondoGrigio ? QStringLiteral("Pict_applica_press")
                                            : QStringLiteral("Pict_applica_norm"),
                 bis);
  MostraPulsante(PictSeppia,
                 statoPagine().SfondoSeppia ? QStringLiteral("Pict_applica_press")
                                            : QStringLiteral("Pict_applica_norm"),
                 bis);
  // For the arrows and page buttons the names run against intuition: "_press" is the rest look of
  // a button that can be used, and "_norm" is the light look at the end of the range. Here the
  // light one appears once the requested page count has reached PagineMassime.
  MostraPulsante(PictAvanti, nuovoAlbum().PagineRichieste == f.PagineMassime
                                 ? QStringLiteral("Pict_pagina_Fin_norm")
                                 : QStringLiteral("Pict_pagina_Fin_press"));
  MostraPulsante(Pict_GestionePagine, QStringLiteral("Pict_gestione_pagine_press"), bis);
  MostraPulsante(Pict_chiudiStoria, QStringLiteral("PictEsci_Storia_norm"));
  // The history button is light while the Pict_Storia panel is open. The panel's own visibility is
  // asked, not the StoriaAttiva flag that the pointer handler of this button tests.
  MostraPulsante(Pict_p_storia, Pict_Storia->Visible() ? QStringLiteral("Pict_storia_norm")
                                                       : QStringLiteral("Pict_storia_press"));
  // Mirror of PictAvanti: light when the requested page count is down at PagineMinime.
  MostraPulsante(PictIndietro, nuovoAlbum().PagineRichieste == f.PagineMinime
                                   ? QStringLiteral("Pict_pagina_Ini_norm")
                                   : QStringLiteral("Pict_pagina_Ini_press"));
  MostraPulsante(Pict_ok_pagine, QStringLiteral("PictOK_norm"));
  // The page-move arrows: light where the page can go no further that way.
  MostraPulsante(Pict_NaviPagineSX, a.PaginaCorrente > 3
                                        ? QStringLiteral("Pict_NaviPagineSX_press")
                                        : QStringLiteral("Pict_NaviPagineSX_norm"));
  // In an album of 20 pages the right arrow is usable up to page 17 and light from page 18, as 18
  // < 20 - 2 fails. The left arrow needs a page above 3, so page 4 is the first that can move
  // back. The handlers in CollegaPassaggi repeat both limits in another form and have to be
  // changed along with these.
  MostraPulsante(Pict_NaviPagineDX, a.PaginaCorrente < a.NumeroPagine - 2
                                        ? QStringLiteral("Pict_NaviPagineDX_press")
                                        : QStringLiteral("Pict_NaviPagineDX_norm"));
  MostraPulsante(Pict_TestoRuotato, QStringLiteral("Pict_TestoRuotato_press"));

  // Scope.
  for (auto* p : {Pict_ApplicaFoto, Pict_ApplicaPagina, Pict_ApplicaAlbum})
    MostraPulsante(p, QStringLiteral("Pict_applica_norm"), bis);
  // All three dots are off and the restore button has its usable look at this point. The chain
  // below changes only what the scope calls for, so a scope text that matches none of the three
  // leaves no dot pressed.
  MostraPulsante(Pict_ripristina, QStringLiteral("Pict_ripristina_press"), bis);
  // The scope is a plain text compared exactly, with "foto", "pagina" and "album" as its values
  // here. The three click methods further down write the same words, so a new spelling has to go
  // in at both ends.
  if (a.AmbitoFoto == QLatin1String("foto")) {
    MostraPulsante(Pict_ApplicaFoto, QStringLiteral("Pict_applica_press"), bis);
  } else if (a.AmbitoFoto == QLatin1String("pagina")) {
    MostraPulsante(Pict_ApplicaPagina, QStringLiteral("Pict_applica_press"), bis);
  } else if (a.AmbitoFoto == QLatin1String("album")) {
    // With the whole album as scope the restore button goes light, overruling the look it was
    // given before the chain.
    MostraPulsante(Pict_ripristina, QStringLiteral("Pict_ripristina_norm"), bis);
    MostraPulsante(Pict_ApplicaAlbum, QStringLiteral("Pict_applica_press"), bis);
  }
  // Has to follow the scope chain, because it takes back the pressed dot when no photo is current.
  // Only the picture changes: AmbitoFoto keeps its value.
  if (a.FotoCorrente == 0)
    MostraPulsante(Pict_ApplicaFoto, QStringLiteral("Pict_applica_norm"), bis);

  // Lock.
  if (FotoBloccata()) {
    // The set of photo buttons is drawn first and the lock button after it. The lock button shows
    // the action it offers, so a locked photo gets the "OFF" picture, the one for unlocking.
    PulsantiFotoBloccata();
    MostraPulsante(Pict_BloccaFoto, QStringLiteral("Pict_blocca_OFF_press"));
  } else {
    PulsantiFotoSbloccata();
    MostraPulsante(Pict_BloccaFoto, QStringLiteral("Pict_blocca_press"));
  }

  MostraPulsante(PictCaricaFoto, QStringLiteral("PictCaricaFoto_Press"));

  // Page buttons.
  const bool prima = a.PaginaCorrente == 1;
  // First and previous share one test, since on page 1 neither can move. The matching handlers in
  // CollegaPassaggi use the same comparison, which keeps a light button from turning yellow.
  MostraPulsante(Pict_pagina_Ini, prima ? QStringLiteral("Pict_pagina_Ini_norm")
                                        : QStringLiteral("Pict_pagina_Ini_press"));
  MostraPulsante(Pict_pagina_Giu, prima ? QStringLiteral("Pict_pagina_Giu_norm")
                                        : QStringLiteral("Pict_pagina_Giu_press"));
  // Last and next go light only when the current page equals the page count, for example on page
  // 20 of 20.
  const bool ultima = a.PaginaCorrente == a.NumeroPagine;
  MostraPulsante(Pict_pagina_Su, ultima ? QStringLiteral("Pict_pagina_Su_norm")
                                        : QStringLiteral("Pict_pagina_Su_press"));
  MostraPulsante(Pict_pagina_Fin, ultima ? QStringLiteral("Pict_pagina_Fin_norm")
                                         : QStringLiteral("Pict_pagina_Fin_press"));

  // File commands.
  if (a.AlbumAperto == Falso) {
    // Each branch draws only its own buttons. With no album open the new and list buttons are set
    // and the other four keep the picture they had; with an album open it is the other way round.
    MostraPulsante(PictNuovo, QStringLiteral("PictNuovo_norm"));
    MostraPulsante(PictElenco, QStringLiteral("PictElenco_norm"));
  } else {
    MostraPulsante(PictChiudi, QStringLiteral("PictChiudiAlbum_norm"));
    MostraPulsante(PictSalva, QStringLiteral("PictSalva_norm"));
    MostraPulsante(PictSpostaPagine, QStringLiteral("PictSpostaPagine_press"));
    MostraPulsante(PictPagine, QStringLiteral("PictPagine_press"));
  }

  // Called between two groups of file buttons on purpose of order: it runs after the new, list,
  // close and save pictures are set, and the four pictures for export, import and print are set
  // after it and have the last word on those buttons.
  ControllaAlbumAperto();

  MostraPulsante(PictEsporta, QStringLiteral("PictEsporta_norm"));
  MostraPulsante(PictImporta, QStringLiteral("PictImporta_norm"));
  MostraPulsante(PictStampaPDF, QStringLiteral("PictStampa_PDF_norm"));
  MostraPulsante(PictStampa, QStringLiteral("PictStampa_JPG_norm"));

  // Title bar.
  MostraPulsante(PictEsci, QStringLiteral("PictEsci_press"));
  // A maximized window gives this button its light look; in the other window states it shows the
  // usable one.
  MostraPulsante(PictRiduci, State() == ui::WindowState::Maximized
                                 ? QStringLiteral("PictRiduci_NORM")
                                 : QStringLiteral("PictRiduci_press"));
  MostraPulsante(PictInfo, QStringLiteral("PictInfo_press"));
  MostraPulsante(Pict_windows, QStringLiteral("Pict_windows_press"));

  // Tabs and the strip's delete button, by the layout of the format.
  const bool vert = AlbumVerticale();
  // All four tabs go back to rest before the open one is pressed again further down. Indice makes
  // the picture name from a base and the tab number, and the base depends on the layout of the
  // album.
  for (int i = 0; i < 4; ++i)
    MostraPulsante(PictPannellino[static_cast<size_t>(i)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", i));
  // The picture names are crossed with the layout: a vertical album takes the "orizz" picture and
  // the others take "vert". The pointer handler of this button crosses them in the same way.
  MostraPulsante(PictCancella_Foto, vert ? QStringLiteral("PictCancella_orizz_norm")
                                         : QStringLiteral("PictCancella_vert_norm"));
  // The effect tabs are numbered from 1, so the loop uses entries 1 and 2 of the array and leaves
  // entry 0 alone.
  for (int i = 1; i <= 2; ++i)
    MostraPulsante(PictEffetti[static_cast<size_t>(i)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", i));
  // Presses the last used tab again if its flag says it is open. It must stay after the loop that
  // puts all tabs at rest. The range test stands first so that a value of 4 or more is turned away
  // before it is used as an index.
  if (e.UltimoPannellino < 4 && e.StatoPannellino[e.UltimoPannellino])
    MostraPulsante(
        PictPannellino[e.UltimoPannellino],
        Indice(vert ? "PictPannellino_Vert_Press" : "PictPannellino_Press", e.UltimoPannellino));

  MostraPulsante(PictCancellaEffetto, QStringLiteral("PictCancellaEffetto_press"), bis);
  MostraPulsante(PictCopertina, QStringLiteral("PictCopertina_press"), bis);

  // Text buttons: on the pages that take texts.
  MostraPulsante(Pict_Testo, QStringLiteral("Pict_testo_norm"));
  // A final page moves the upper limit by one. With 20 pages and PaginaFinale set, k is 0 and
  // texts are taken on pages 3 to 19; without it k is 1 and the range ends at page 18.
  const int k = statoPagine().PaginaFinale ? 0 : 1;
  // Inside the range the two text buttons are enabled and Pict_Testo trades the light picture it
  // got just above for the usable one. Outside the range this method does not disable them; it
  // only leaves Pict_Testo light.
  if (a.PaginaCorrente > 2 && a.PaginaCorrente < a.NumeroPagine - k) {
    Pict_Testo->SetEnabled(true);
    Pict_TestoRuotato->SetEnabled(true);
    MostraPulsante(Pict_Testo, QStringLiteral("Pict_testo_press"));
  }

  // Photo tools: blue, and light outside the photo scope.
  const bool fotoScelta = a.AmbitoFoto == QLatin1String("foto");
  // From here to the end the choice rests on the scope text alone: one test is made above and
  // shared by all the photo tools, and neither the page nor FotoCorrente enters into it.
  MostraPulsante(Pict_ritaglio, fotoScelta ? QStringLiteral("Pic_ritaglio_press")
                                           : QStringLiteral("Pic_ritaglio_norm"));
  MostraPulsante(Pict_ruota,
                 fotoScelta ? QStringLiteral("PictRuota_Press") : QStringLiteral("PictRuota_norm"),
                 bis);
  MostraPulsante(
      Pict_ruota_off,
      fotoScelta ? QStringLiteral("PictRuota_off_Press") : QStringLiteral("PictRuota_off_norm"),
      bis);
  MostraPulsante(Pict_modificaFoto, fotoScelta ? QStringLiteral("Pict_modificaFoto_press")
                                               : QStringLiteral("Pict_modificaFoto_Norm"));
  MostraPulsante(Pict_occhiRossi, fotoScelta ? QStringLiteral("PictOcchio_press")
                                             : QStringLiteral("PictOcchio_Norm"));
  MostraPulsante(Pict_PortaSu, fotoScelta ? QStringLiteral("Pict_portaSU_press")
                                          : QStringLiteral("Pict_portaSU_norm"));
  MostraPulsante(Pict_PortaGiu, fotoScelta ? QStringLiteral("Pict_portaGIU_press")
                                           : QStringLiteral("Pict_portaGIU_norm"));
  // The light look of the enlarge button is the picture named "_giallo".
  MostraPulsante(Pict_ingrandisce, fotoScelta ? QStringLiteral("Pict_ingrandisce_press")
                                              : QStringLiteral("Pict_ingrandisce_giallo"));
  MostraPulsante(Pict_riduce, fotoScelta ? QStringLiteral("Pict_riduce_press")
                                         : QStringLiteral("Pict_riduce_norm"));
  MostraPulsante(Pict_cancellaFoto, fotoScelta ? QStringLiteral("Pict_cancella_press")
                                               : QStringLiteral("Pict_cancella_norm"));
  MostraPulsante(Pict_allineaSU, fotoScelta ? QStringLiteral("Pict_allineaSU_press")
                                            : QStringLiteral("Pict_allineaSU_Norm"));
  MostraPulsante(Pict_allineaGiu, fotoScelta ? QStringLiteral("Pict_allineaGiu_press")
                                             : QStringLiteral("Pict_allineaGiu_norm"));
  MostraPulsante(Pict_allineaSX, fotoScelta ? QStringLiteral("Pict_allineaSX_press")
                                            : QStringLiteral("Pict_allineaSX_norm"));
  MostraPulsante(Pict_allineaDX, fotoScelta ? QStringLiteral("Pict_allineaDX_press")
                                            : QStringLiteral("Pict_allineaDX_norm"));
}

// ---- the locked and unlocked photo sets ------------------------------------------------------

void FormAlbum_libero::PulsantiFotoBloccata() { q4::PulsantiFotoBloccata(ServiziFoto); }
// The q4:: prefix is needed here and in the method above. Inside the class the plain name finds
// the member itself, which hides the free function of the same name and takes no argument.
// ServiziFoto is what the free functions work through.
void FormAlbum_libero::PulsantiFotoSbloccata() { q4::PulsantiFotoSbloccata(ServiziFoto); }

// ---- button groups --------------------------------------------------------------------------

void FormAlbum_libero::AttivaPulsanti_basso() {
  // Enables the two panel handles and the navigator, and gives the four page buttons their usable
  // look without asking which page is current. On page 1 the first and previous buttons therefore
  // look usable until the next reset draws them by page number.
  Pict_pann_aperto->SetEnabled(true);
  Pict_pann_chiuso->SetEnabled(true);
  Pict_Navigatore->SetEnabled(true);
  MostraPulsante(Pict_pagina_Ini, QStringLiteral("Pict_pagina_Ini_press"));
  MostraPulsante(Pict_pagina_Giu, QStringLiteral("Pict_pagina_Giu_press"));
  MostraPulsante(Pict_pagina_Su, QStringLiteral("Pict_pagina_Su_press"));
  MostraPulsante(Pict_pagina_Fin, QStringLiteral("Pict_pagina_Fin_press"));
}

// Counterpart of AttivaPulsanti_basso. The page buttons only change picture and are not disabled
// here, and the next reset draws them again from the page number; the disabled state of the other
// three controls is not touched by the reset's own lines.
void FormAlbum_libero::disattivaPulsanti_basso() {
  Pict_pann_aperto->SetEnabled(false);
  Pict_pann_chiuso->SetEnabled(false);
  Pict_Navigatore->SetEnabled(false);
  MostraPulsante(Pict_pagina_Ini, QStringLiteral("Pict_pagina_Ini_norm"));
  MostraPulsante(Pict_pagina_Giu, QStringLiteral("Pict_pagina_Giu_norm"));
  MostraPulsante(Pict_pagina_Su, QStringLiteral("Pict_pagina_Su_norm"));
  MostraPulsante(Pict_pagina_Fin, QStringLiteral("Pict_pagina_Fin_norm"));
}

// Switches all the tabs together, and any value other than Falso enables them. Their pictures do
// not change here.
void FormAlbum_libero::grupponavigatori(Flag stato) {
  for (auto* t : PictPannellino) t->SetEnabled(stato != Falso);
}

// Covers only the reduce and information buttons; the exit and window buttons of the title bar
// keep their state.
void FormAlbum_libero::gruppoPulsantiAlti_SINO(Flag dato) {
  PictRiduci->SetEnabled(dato != Falso);
  PictInfo->SetEnabled(dato != Falso);
}

// ---- scope dots ----------------------------------------------------------------------------

void FormAlbum_libero::Pict_ApplicaFoto_Click() {
  // Without a current photo the click changes nothing but the dot's picture: the scope keeps its
  // old value and the reset is not run.
  if (album().FotoCorrente == 0) {
    MostraPulsante(Pict_ApplicaFoto, QStringLiteral("Pict_applica_norm"), true);
    return;
  }
  // The scope has to be stored before the reset, because the reset reads it to choose the pressed
  // dot and the look of the photo tools.
  album().AmbitoFoto = QStringLiteral("foto");
  pulsanti_mod_foto_Norm();
}

// After the reset the canvas goes back to layer 0. The pointer handler of the photo dot takes a
// current layer below 1 as no photo chosen, so from then on that dot does not turn yellow until a
// layer above 0 is current.
void FormAlbum_libero::Pict_ApplicaPagina_Click() {
  album().AmbitoFoto = QStringLiteral("pagina");
  pulsanti_mod_foto_Norm();
  ImageEnX1->LayersCurrent(0);
}

// Stores the scope, lets the reset draw everything, then sets the three dots and the restore
// button outright, so that they show the album scope whatever the reset left on them. Layer 0
// becomes current as in the page scope.
void FormAlbum_libero::Pict_ApplicaAlbum_Click() {
  album().AmbitoFoto = QStringLiteral("album");
  pulsanti_mod_foto_Norm();
  MostraPulsante(Pict_ApplicaPagina, QStringLiteral("Pict_applica_norm"), true);
  MostraPulsante(Pict_ApplicaFoto, QStringLiteral("Pict_applica_norm"), true);
  MostraPulsante(Pict_ApplicaAlbum, QStringLiteral("Pict_applica_press"), true);
  ImageEnX1->LayersCurrent(0);
  MostraPulsante(Pict_ripristina, QStringLiteral("Pict_ripristina_norm"), true);
}

// ---- the look under the pointer ------------------------------------------------------------

void FormAlbum_libero::Passaggio(ui::PictureBox* pulsante, const QString& giallo, bool bis) {
  // The reset comes first so that the button lit before goes back to rest and only this one ends
  // up yellow. In the opposite order the reset would wipe out the yellow just drawn.
  pulsanti_mod_foto_Norm();
  MostraPulsante(pulsante, giallo, bis);
}

// A photo tool: yellow in the photo scope only; the tools that a lock stops show their light
// picture for a locked photo.
void FormAlbum_libero::PassaggioStrumentoFoto(ui::PictureBox* pulsante, const QString& giallo,
                                              const QString& chiaro, bool bis, bool bloccabile) {
  // Hands the light picture on only for a tool that a lock stops; for the others chiaro is dropped
  // and an empty string goes in its place. The q4:: prefix reaches the free function, which the
  // member of the same name would otherwise hide.
  q4::PassaggioStrumentoFoto(ServiziFoto, pulsante, giallo, bloccabile ? chiaro : QString(), bis);
}

// Gives each control its pointer handler. No handler for the pointer leaving a button is set here:
// the look is cleared when the pointer reaches another button or one of the surfaces, whose
// handlers run the reset.
void FormAlbum_libero::CollegaPassaggi() {
  using MH = ui::MouseHandler;
  auto su = [](ui::PictureBox* p, MH h) { p->MouseMove = std::move(h); };
  // The handlers capture these references and run long after this method has ended. They refer to
  // the state objects themselves, not to local copies, so each pointer move sees the current page
  // and scope; those objects must outlive the window's handlers.
  const StatoAlbum& a = album();
  const StatoEditor& e = editor();

  // Surfaces: the reset alone.
  auto reset = [this](int, int, double, double) { pulsanti_mod_foto_Norm(); };
  // These are the areas around the buttons. A pointer that slides off a yellow button lands on one
  // of them, and the reset there puts the button back to rest.
  for (ui::PictureBox* p :
       {Pic_contenitore_puls_foto, Pict_Navigatore, Pict_pann_testo, Pict_SchedaOpzioni,
        Pict_SchedaPagine, Pict_Storia, Picture11, PictNavigatoreBasso})
    su(p, reset);
  Label9->MouseMove = reset;
  // The strip's event passes three integers instead of the four arguments of MouseMove, so the
  // shared handler does not fit and it gets one of its own.
  ImageEnMultiX1->StripMouseMove = [this](int, int, int) { pulsanti_mod_foto_Norm(); };
  su(Pict_pann_chiuso,
     [this](int b, int s, double x, double y) { Pict_pann_chiuso_MouseMove(b, s, x, y); });
  su(Pict_pann_aperto,
     [this](int b, int s, double x, double y) { Pict_pann_aperto_MouseMove(b, s, x, y); });
  su(PictStrumenti,
     [this](int b, int s, double x, double y) { PictStrumenti_MouseMove(b, s, x, y); });
  su(PictPagina, [this](int b, int s, double x, double y) { PictPagina_MouseMove(b, s, x, y); });

  // Title bar.
  su(PictEsci, [this](int b, int s, double x, double y) { PictEsci_MouseMove(b, s, x, y); });
  su(PictInfo, [this](int b, int s, double x, double y) { PictInfo_MouseMove(b, s, x, y); });
  su(Pict_windows,
     [this](int b, int s, double x, double y) { Pict_windows_MouseMove(b, s, x, y); });
  su(PictRiduci, [this](int b, int s, double x, double y) { PictRiduci_MouseMove(b, s, x, y); });
  su(Pict_chiudiStoria, [this](int, int, double, double) {
    Passaggio(Pict_chiudiStoria, QStringLiteral("PictEsci_Storia_giallo"));
  });

  // File commands.
  const std::pair<ui::PictureBox*, const char*> file[] = {
      {PictNuovo, "PictNuovo_Giallo"},
      {PictElenco, "PictElenco_giallo"},
      {PictSalva, "PictSalva_Giallo"},
      {PictChiudi, "PictChiudiAlbum_Giallo"},
      {PictEsporta, "PictEsporta_Giallo"},
      {PictImporta, "PictImporta_Giallo"},
      {PictStampa, "PictStampa_JPG_Giallo"},
      {PictStampaPDF, "PictStampa_PDF_Giallo"},
      {Pict_ok_pagine, "PictOK_giallo"},
      {PictPagine, "PictPagine_giallo"},
      {PictSpostaPagine, "PictSpostaPagine_giallo"}};
  // Each row pairs a button with its yellow picture, and the handler is the same for all rows:
  // reset, then yellow, with no test of the state.
  for (const auto& [p, giallo] : file) {
    const QString g = QString::fromLatin1(giallo);
    // The copy p = p is needed because a structured binding cannot be captured by its name before
    // C++20. Button and picture name are held by value, as the table is gone once this method
    // returns.
    su(p, [this, p = p, g](int, int, double, double) { Passaggio(p, g); });
  }
  // The last argument is true because the reset also draws this button with it; the cover button
  // below follows the same rule.
  su(Pict_GestionePagine, [this](int, int, double, double) {
    Passaggio(Pict_GestionePagine, QStringLiteral("Pict_gestione_pagine_giallo"), true);
  });
  su(PictCopertina, [this](int, int, double, double) {
    Passaggio(PictCopertina, QStringLiteral("PictCopertina_giallo"), true);
  });

  // Page buttons: the light picture where the move is not possible.
  su(Pict_pagina_Ini, [this, &a](int, int, double, double) {
    // On page 1 the handler draws the same light picture that the reset chooses, so the button
    // shows no reaction. The other page and arrow buttons below keep to this pattern.
    Passaggio(Pict_pagina_Ini, a.PaginaCorrente == 1 ? QStringLiteral("Pict_pagina_Ini_norm")
                                                     : QStringLiteral("Pict_pagina_Ini_giallo"));
  });
  su(Pict_pagina_Giu, [this, &a](int, int, double, double) {
    Passaggio(Pict_pagina_Giu, a.PaginaCorrente == 1 ? QStringLiteral("Pict_pagina_Giu_norm")
                                                     : QStringLiteral("Pict_pagina_Giu_Giallo"));
  });
  su(Pict_pagina_Su, [this, &a](int, int, double, double) {
    Passaggio(Pict_pagina_Su, a.PaginaCorrente == a.NumeroPagine
                                  ? QStringLiteral("Pict_pagina_Su_norm")
                                  : QStringLiteral("Pict_pagina_Su_Giallo"));
  });
  su(Pict_pagina_Fin, [this, &a](int, int, double, double) {
    Passaggio(Pict_pagina_Fin, a.PaginaCorrente == a.NumeroPagine
                                   ? QStringLiteral("Pict_pagina_Fin_norm")
                                   : QStringLiteral("Pict_pagina_Fin_Giallo"));
  });
  // Tests the requested page count against the maximum at each move, so the button stops turning
  // yellow as soon as the limit is reached. PictIndietro does the same at the minimum.
  su(PictAvanti, [this, &e](int, int, double, double) {
    Passaggio(PictAvanti, nuovoAlbum().PagineRichieste == fondazione().PagineMassime
                              ? QStringLiteral("Pict_pagina_Fin_norm")
                              : QStringLiteral("Pict_pagina_Fin_Giallo"));
  });
  su(PictIndietro, [this, &e](int, int, double, double) {
    Passaggio(PictIndietro, nuovoAlbum().PagineRichieste == fondazione().PagineMinime
                                ? QStringLiteral("Pict_pagina_Ini_norm")
                                : QStringLiteral("Pict_pagina_Ini_giallo"));
  });
  su(Pict_NaviPagineSX, [this, &a](int, int, double, double) {
    Passaggio(Pict_NaviPagineSX, a.PaginaCorrente <= 3
                                     ? QStringLiteral("Pict_NaviPagineSX_norm")
                                     : QStringLiteral("Pict_NaviPagineSX_giallo"));
  });
  // The test is the reset's limit turned round: with 20 pages, page 18 gives 16 >= 16 and the
  // light picture, while page 17 gives 15 >= 16, which fails, and the arrow turns yellow.
  su(Pict_NaviPagineDX, [this, &a](int, int, double, double) {
    Passaggio(Pict_NaviPagineDX, a.PaginaCorrente - 2 >= a.NumeroPagine - 4
                                     ? QStringLiteral("Pict_NaviPagineDX_norm")
                                     : QStringLiteral("Pict_NaviPagineDX_giallo"));
  });

  // History button: nothing while the history is off.
  su(Pict_p_storia, [this, &e](int, int, double, double) {
    if (statoCanvas().StoriaAttiva == Falso) return;
    Passaggio(Pict_p_storia, QStringLiteral("Pict_storia_giallo"));
  });

  // Scope dots.
  su(Pict_ApplicaFoto, [this, &a](int, int, double, double) {
    // Layer 0 or below means that no photo is chosen on the canvas, so the dot is held at rest.
    // The click on the same dot tests FotoCorrente instead of the layer.
    if (ImageEnX1->LayersCurrent() < 1) {
      MostraPulsante(Pict_ApplicaFoto, QStringLiteral("Pict_applica_norm"), true);
      return;
    }
    // A dot already pressed is left as it is; yellow would hide which scope is active. The page
    // and album dots leave early for the same reason.
    if (a.AmbitoFoto == QLatin1String("foto")) return;
    Passaggio(Pict_ApplicaFoto, QStringLiteral("Pict_applica_giallo"), true);
  });
  su(Pict_ApplicaPagina, [this, &a](int, int, double, double) {
    if (a.AmbitoFoto == QLatin1String("pagina")) return;
    Passaggio(Pict_ApplicaPagina, QStringLiteral("Pict_applica_giallo"), true);
  });
  su(Pict_ApplicaAlbum, [this, &a](int, int, double, double) {
    if (a.AmbitoFoto == QLatin1String("album")) return;
    Passaggio(Pict_ApplicaAlbum, QStringLiteral("Pict_applica_giallo"), true);
  });
  // In the album scope the restore button stays light under the pointer, in line with the picture
  // the reset gives it there.
  su(Pict_ripristina, [this, &a](int, int, double, double) {
    Passaggio(Pict_ripristina,
              a.AmbitoFoto == QLatin1String("album") ? QStringLiteral("Pict_ripristina_norm")
                                                     : QStringLiteral("Pict_ripristina_giallo"),
              true);
  });

  // Toning dots and their labels: no yellow while the toning is on.
  auto grigio = [this, &e](int, int, double, double) {
    // The reset has already drawn the dot pressed if the toning is on, so yellow is added only
    // when it is off. The flag is read at each move and the look follows a change at once.
    pulsanti_mod_foto_Norm();
    if (!statoPagine().SfondoGrigio)
      MostraPulsante(PictGrigio, QStringLiteral("Pict_applica_giallo"), true);
  };
  auto seppia = [this, &e](int, int, double, double) {
    pulsanti_mod_foto_Norm();
    if (!statoPagine().SfondoSeppia)
      MostraPulsante(PictSeppia, QStringLiteral("Pict_applica_giallo"), true);
  };
  // Dot and label share one handler, so pointing at the label lights the dot beside it. The label
  // itself has no picture to change.
  su(PictGrigio, grigio);
  Picture9->MouseMove = grigio;
  su(PictSeppia, seppia);
  Picture10->MouseMove = seppia;

  // Tabs: no yellow for the tab shown pressed.
  static const char* const suggerimenti[4] = {
      "navigatore Layout pagina", "navigatore pagine del fotolibro", "navigatore foto importate",
      "navigatore dei modelli del tema scelto"};
  // The index and the tab pointer are captured by value, giving each handler its own tab. The tip
  // texts need no capture because the array is static and lives on after this method.
  for (int i = 0; i < 4; ++i) {
    ui::PictureBox* t = PictPannellino[static_cast<size_t>(i)];
    su(t, [this, t, i, &e](int, int, double, double) {
      t->SetToolTipText(QString::fromUtf8(suggerimenti[i]));
      pulsanti_mod_foto_Norm();
      // The reset has drawn the rest looks by now, and leaving here keeps an open tab from being
      // covered by yellow.
      if (e.StatoPannellino[static_cast<size_t>(i)]) return;
      MostraPulsante(
          t, Indice(AlbumVerticale() ? "PictPannellino_vert_Giallo" : "PictPannellino_Giallo", i));
    });
  }
  // Same scheme as the tabs above, but for entries 1 and 2: number 1 is the frames and number 2
  // the masks, as the tips say. The layout is asked at each move, so the picture suits the album
  // open at that time.
  for (int i = 1; i <= 2; ++i) {
    ui::PictureBox* t = PictEffetti[static_cast<size_t>(i)];
    su(t, [this, t, i, &e](int, int, double, double) {
      t->SetToolTipText(i == 1 ? QStringLiteral("navigatore cornici")
                               : QStringLiteral("navigatore maschere"));
      pulsanti_mod_foto_Norm();
      if (e.StatoEffetti[static_cast<size_t>(i)]) return;
      MostraPulsante(
          t, Indice(AlbumVerticale() ? "PictEffetti_Vert_Giallo" : "PictEffetti_Giallo", i));
    });
  }

  // Photo tools.
  struct Strumento {
    ui::PictureBox* p;
    const char* giallo;
    // Light picture for a locked photo. It has an effect only when bloccabile is true, so a row
    // that sets the one has to fill the other.
    const char* chiaro;
    bool bis;
    // Marks a tool that a lock stops. In the table these are the rotations, the edit, the red-eye
    // and the delete tools; order, size and alignment stay usable on a locked photo.
    bool bloccabile;
  };
  // The row of Pict_ruota reads: yellow "PictRuota_giallo" in the photo scope, "PictRuota_norm" if
  // the photo is locked, drawn with bis set. A new tool needs a row here and its rest picture in
  // the reset.
  const Strumento strumenti[] = {
      {Pict_ruota, "PictRuota_giallo", "PictRuota_norm", true, true},
      {Pict_ruota_off, "PictRuota_off_giallo", "PictRuota_off_norm", true, true},
      {Pict_modificaFoto, "Pict_modificaFoto_giallo", "Pict_modificaFoto_Norm", false, true},
      {Pict_occhiRossi, "PictOcchio_giallo", "PictOcchio_Norm", false, true},
      {Pict_cancellaFoto, "Pict_cancella_giallo", "Pict_cancella_norm", false, true},
      {Pict_PortaSu, "Pict_portaSU_giallo", "", false, false},
      {Pict_PortaGiu, "Pict_portaGIU_giallo", "", false, false},
      // The yellow look of the enlarge button is the picture named "_norm".
      {Pict_ingrandisce, "Pict_ingrandisce_norm", "", false, false},
      {Pict_riduce, "Pict_riduce_giallo", "", false, false},
      {Pict_allineaSU, "Pict_allineaSU_giallo", "", false, false},
      {Pict_allineaGiu, "Pict_allineaGiu_giallo", "", false, false},
      {Pict_allineaSX, "Pict_allineaSX_giallo", "", false, false},
      {Pict_allineaDX, "Pict_allineaDX_giallo", "", false, false},
  };
  for (const Strumento& s : strumenti) {
    // The names are turned into QString once, when the handlers are set, and not at every pointer
    // move. The handler copies the row as well, since the table ends with this method.
    const QString g = QString::fromLatin1(s.giallo), c = QString::fromLatin1(s.chiaro);
    su(s.p, [this, s, g, c](int, int, double, double) {
      PassaggioStrumentoFoto(s.p, g, c, s.bis, s.bloccabile);
    });
  }
  // The crop tool stays out of the table because its pictures depend on the photo chosen when the
  // pointer moves. A photo with a note gets the "off" pair, the look for taking the crop away.
  su(Pict_ritaglio, [this](int, int, double, double) {
    const bool nota = FotoConNota();
    PassaggioStrumentoFoto(
        Pict_ritaglio,
        nota ? QStringLiteral("Pic_ritaglio_off_giallo") : QStringLiteral("Pic_ritaglio_giallo"),
        nota ? QStringLiteral("Pic_ritaglio_off_norm") : QStringLiteral("Pic_ritaglio_norm"));
  });
  su(Pict_BloccaFoto, [this](int, int, double, double) {
    // The lock is read once and serves both the picture and the tip, so the two agree. This button
    // turns yellow for a locked photo too, since it is the way to unlock it.
    const bool bloccata = FotoBloccata();
    Passaggio(Pict_BloccaFoto, bloccata ? QStringLiteral("Pict_blocca_OFF_giallo")
                                        : QStringLiteral("Pict_blocca_giallo"));
    Pict_BloccaFoto->SetToolTipText(SuggerimentoBloccaFoto(bloccata));
  });
  su(Pict_ombra, [this](int, int, double, double) {
    // The reset runs in either case; for a locked photo its result simply stands. Unlike the tools
    // in the table, the two shadow buttons are not held to the photo scope here.
    pulsanti_mod_foto_Norm();
    if (!FotoBloccata()) MostraPulsante(Pict_ombra, QStringLiteral("PictOmbra_Giallo"));
  });
  su(Pict_ombra_OFF, [this](int, int, double, double) {
    pulsanti_mod_foto_Norm();
    if (!FotoBloccata()) MostraPulsante(Pict_ombra_OFF, QStringLiteral("PictOmbra_OFF_giallo"));
  });

  // Buttons that take their yellow picture without the reset.
  su(Pict_Testo, [this](int, int, double, double) {
    // Only this button is drawn, so others keep the look they have. The yellow goes away with the
    // next reset, which draws all five buttons of this group.
    MostraPulsante(Pict_Testo, QStringLiteral("Pict_testo_giallo"));
  });
  su(Pict_TestoRuotato, [this](int, int, double, double) {
    MostraPulsante(Pict_TestoRuotato, QStringLiteral("Pict_TestoRuotato_giallo"));
  });
  su(PictCancella_Foto, [this](int, int, double, double) {
    MostraPulsante(PictCancella_Foto, AlbumVerticale()
                                          ? QStringLiteral("PictCancella_orizz_giallo")
                                          : QStringLiteral("PictCancella_vert_giallo"));
  });
  su(PictCancellaEffetto, [this](int, int, double, double) {
    MostraPulsante(PictCancellaEffetto, QStringLiteral("PictCancellaEffetto_giallo"), true);
  });
  su(PictCaricaFoto, [this](int, int, double, double) {
    MostraPulsante(PictCaricaFoto, QStringLiteral("PictCaricaFoto_Giallo"));
  });
}

// ---- the window's other events ---------------------------------------------------------------

void FormAlbum_libero::CollegaEventi() {
  // Title area: drag, double click, and the buttons of the title bar.
  for (ui::Label* l : {Lab_spostaFinestra, Label1, LabDataOra}) {
    // The three labels act as a title bar: pressing and moving go to the drag methods, and a
    // double click does the same as the window button. Pict_pulsanti_alto gets the same three
    // handlers below.
    l->MouseDown = [this](int b, int s, double x, double y) { Titolo_MouseDown(b, s, x, y); };
    l->MouseMove = [this](int b, int s, double x, double y) { Titolo_MouseMove(b, s, x, y); };
    l->DblClick = [this] { Pict_windows_Click(); };
  }
  Pict_pulsanti_alto->MouseDown = [this](int b, int s, double x, double y) {
    Titolo_MouseDown(b, s, x, y);
  };
  Pict_pulsanti_alto->MouseMove = [this](int b, int s, double x, double y) {
    Titolo_MouseMove(b, s, x, y);
  };
  Pict_pulsanti_alto->DblClick = [this] { Pict_windows_Click(); };
  // This picture takes the double click only; pressing and moving on it are not tied to the drag.
  PictAlaFarfalla->DblClick = [this] { Pict_windows_Click(); };
  Pict_windows->Click = [this] { Pict_windows_Click(); };
  PictRiduci->Click = [this] { PictRiduci_Click(); };
  PictEsci->Click = [this] { PictEsci_Click(); };
  // The information button acts on the press of the mouse and not on the click, and its method
  // receives the button and position.
  PictInfo->MouseDown = [this](int b, int s, double x, double y) {
    PictInfo_MouseDown(b, s, x, y);
  };

  // The information list and the panels that close it.
  ListaScelte->Click = [this] { ListaScelte_Click(); };
  PictStrumenti->MouseDown = [this](int b, int s, double x, double y) {
    PictStrumenti_MouseDown(b, s, x, y);
  };
  Pict_pann_chiuso->MouseDown = [this](int b, int s, double x, double y) {
    Pict_pann_chiuso_MouseDown(b, s, x, y);
  };
  Pict_pann_aperto->MouseDown = [this](int b, int s, double x, double y) {
    Pict_pann_aperto_MouseDown(b, s, x, y);
  };
  // Here the list is hidden directly, with no method in between, whichever mouse button is
  // pressed.
  Pict_SchedaOpzioni->MouseDown = [this](int, int, double, double) {
    ListaScelte->SetVisible(false);
  };

  // Page area: the popup.
  ImageEnX1->CanvasMouseDown = [this](int b, int s, int x, int y) {
    ImageEnX1_CanvasMouseDown(b, s, x, y);
  };
  ImageEnXPagina->CanvasMouseDown = [this](int b, int s, int x, int y) {
    ImageEnXPagina_CanvasMouseDown(b, s, x, y);
  };
  PictPagina->MouseDown = [this](int b, int s, double x, double y) {
    PictPagina_MouseDown(b, s, x, y);
  };

  // Scope dots and their labels.
  Pict_ApplicaFoto->Click = [this] { Pict_ApplicaFoto_Click(); };
  // A click on the label runs the same method as the dot, with the same test for a current photo.
  // Label6 does this for the page dot.
  Label3->Click = [this] { Pict_ApplicaFoto_Click(); };
  Pict_ApplicaPagina->Click = [this] { Pict_ApplicaPagina_Click(); };
  Label6->Click = [this] { Pict_ApplicaPagina_Click(); };
  Pict_ApplicaAlbum->Click = [this] { Pict_ApplicaAlbum_Click(); };

  // Timers.
  Timer4->Tick = [this] { Timer4_Timer(); };
  // Only the handlers are set here; starting the timers and choosing their intervals is not part
  // of this method.
  Timer5->Tick = [this] { Timer5_Timer(); };
  TimerSalvataggio->Tick = [this] { TimerSalvataggio_Timer(); };

  // Canvas popup: each entry runs the command behind its button; the layer-order and
  // text-order entries are wired by the commands they run.
  auto inoltra = [](ui::PictureBox* p) {
    // The button's Click is looked up when the entry is chosen, not when the menu is wired.
    // Handlers set or replaced later are therefore found, and the order of wiring does not matter.
    // A button with no handler yet makes the entry do nothing. The enabled state of the button
    // plays no part in this call.
    return [p] {
      if (p->Click) p->Click();
    };
  };
  Mn_opzione_Nuovo->Click = inoltra(PictNuovo);
  Mn_opzione_Apri->Click = inoltra(PictElenco);
  Mn_opzione_chiudi->Click = inoltra(PictChiudi);
  Mn_opzione_Salva->Click = inoltra(PictSalva);
  Mn_opzione_Importa->Click = inoltra(PictImporta);
  Mn_opzione_Esporta->Click = inoltra(PictEsporta);
  // This entry has no button behind it, so it runs the canvas's double-click handler, if one is
  // set by then.
  Mn_opzione_VediFoto->Click = [this] {
    if (ImageEnX1->CanvasDblClick) ImageEnX1->CanvasDblClick();
  };
  Mn_opzione_Ritaglio->Click = inoltra(Pict_ritaglio);
  Mn_opzione_Ruota->Click = inoltra(Pict_ruota);
  Mn_opzione_RuotaOFF->Click = inoltra(Pict_ruota_off);
  Mn_opzione_Ombra->Click = inoltra(Pict_ombra);
  Mn_opzione_ombraOFF->Click = inoltra(Pict_ombra_OFF);
  // Taking off a mask and taking off a frame go through the same button, so the entry chosen makes
  // no difference to the command that runs.
  Mn_opzione_TogliMaschera->Click = inoltra(PictCancellaEffetto);
  Mn_opzione_TogliCornice->Click = inoltra(PictCancellaEffetto);
  Mn_opzione_Modifica->Click = inoltra(Pict_modificaFoto);
  Mn_opzione_Occhi->Click = inoltra(Pict_occhiRossi);
  Mn_opzione_PortaSu->Click = inoltra(Pict_PortaSu);
  Mn_opzione_PortaGIU->Click = inoltra(Pict_PortaGiu);
  Mn_opzione_Ripristina->Click = inoltra(Pict_ripristina);
  // Lock and unlock also share one button. Which of the two happens cannot depend on the entry, as
  // nothing about it is passed on.
  Mn_opzione_blocca->Click = inoltra(Pict_BloccaFoto);
  Mn_opzione_Sblocca->Click = inoltra(Pict_BloccaFoto);
  Mn_opzione_PrimaPagina->Click = inoltra(Pict_pagina_Ini);
  // "Su" is the way forward through the album and "Giu" the way back, in agreement with the reset,
  // where the last page makes Su light and page 1 makes Giu light.
  Mn_opzione_PaginaAvanti->Click = inoltra(Pict_pagina_Su);
  Mn_opzione_PaginaIndietro->Click = inoltra(Pict_pagina_Giu);
  Mn_opzione_ultimaPagina->Click = inoltra(Pict_pagina_Fin);
  // These two entries call methods of the window itself and do not pass through PictPagine or
  // PictSpostaPagine.
  Mn_opzione_AggiungiPagine->Click = [this] { Mn_opzione_AggiungiPagine_Click(); };
  Mn_opzione_SpostaPagina->Click = [this] { Mn_opzione_SpostaPagina_Click(); };
  Mn_opzione_StampaJPG->Click = inoltra(PictStampa);
  Mn_opzione_StampaPDF->Click = inoltra(PictStampaPDF);
  Mnu_controllo->Click = [this] { Mnu_controllo_Click(); };
  Mnu_storia->Click = [this] { Mnu_storia_Click(); };

  // Info menu.
  Mnu_infoAlbum->Click = [this] { Mnu_infoAlbum_Click(); };
  info_redim->Click = [this] { info_redim_Click(); };
  Mnu_parametriStoria->Click = [this] { Mnu_parametriStoria_Click(); };
  Mnu_righelli->Click = [this] { Mnu_righelli_Click(); };
}

}  // namespace q4
