// The cover's photo tools: the typed measures, the align buttons, the held enlarge and reduce,
// the pictures of the tool buttons at rest and under the pointer, the photo popup's entries,
// and the pair that takes the tools and strips away and gives them back. The commands are the
// page's shared routines, run on this window's views; the cover has no guide lines, so the
// guide-line step after a move or a resize stays empty.
#include <QApplication>

#include "album/DatiAlbum.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "cover/StrumentiCopertina.h"
#include "editing/canvas/Calamita.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/ComandiFoto.h"
#include "editing/photos/MenuFoto.h"
#include "editing/photos/PulsantiFoto.h"
#include "editing/photos/TestiStrumenti.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

namespace {

// Runs what the button's click runs, when its command is there.
void Premi(ui::PictureBox* pulsante) {
  if (pulsante && pulsante->Click) pulsante->Click();
}

// Gives null when no photo is chosen, that is when FotoCorrente is 0 or below, so SlotFotoCorrente
// runs only with a positive number. Callers test the result before reading it, and ask again on
// each event instead of keeping the pointer, because the chosen photo changes between events.
const DatiFoto* FotoScelta() { return album().FotoCorrente > 0 ? SlotFotoCorrente() : nullptr; }

// The tools whose hover is the reset then one picture: the highlighted one, or the greyed one
// (where there is one) for a locked photo.
struct PassaggioStrumentoCopertina {
  // A pointer to member, not a button: the table is one constant for the class, and
  // CollegaStrumenti finds the real button of its own window with this->*.
  ui::PictureBox* FormCopertina::*pulsante;
  const char* giallo;
  // Left null for a tool that has no greyed picture; CollegaStrumenti then passes an empty string
  // on.
  const char* grigio = nullptr;
  // Handed unchanged to PassaggioStrumento. In this table only Pict_ripristina sets it; the two
  // rotation buttons, wired by hand, pass true as well.
  bool bis = false;
};

// One row for each tool whose pictures depend on nothing else. Crop, rotation, lock and shadow are
// missing here because their hover also reads the chosen photo or writes a tooltip, so
// CollegaStrumenti wires them one by one. A new plain tool needs a row here and its rest picture
// in pulsanti_mod_foto_Norm, or it would stay lit once the pointer leaves it.
const PassaggioStrumentoCopertina PassaggiStrumenti[] = {
    {&FormCopertina::Pict_allineaSU, "Pict_allineaSU_giallo"},
    {&FormCopertina::Pict_allineaGiu, "Pict_allineaGiu_giallo"},
    {&FormCopertina::Pict_allineaSX, "Pict_allineaSX_giallo"},
    {&FormCopertina::Pict_allineaDX, "Pict_allineaDX_giallo"},
    // The enlarge button's highlighted look is the picture named "_norm".
    {&FormCopertina::Pict_ingrandisce, "Pict_ingrandisce_norm"},
    {&FormCopertina::Pict_riduce, "Pict_riduce_giallo"},
    {&FormCopertina::Pict_cancellaFoto, "Pict_cancella_giallo", "Pict_cancella_norm"},
    {&FormCopertina::Pict_PortaSu, "Pict_portaSU_giallo"},
    {&FormCopertina::Pict_PortaGiu, "Pict_portaGIU_giallo"},
    {&FormCopertina::Pict_ripristina, "Pict_ripristina_giallo", nullptr, true},
    {&FormCopertina::Pict_modificaFoto, "Pict_modificaFoto_giallo", "Pict_modificaFoto_Norm"},
    {&FormCopertina::Pict_occhiRossi, "PictOcchio_giallo", "PictOcchio_Norm"},
    {&FormCopertina::PictCaricaFoto, "PictCaricaFoto_Giallo"},
};

}  // namespace

// Wires the tools to their handlers. The controls must exist before this runs, since their
// pointers are copied and dereferenced here.
void FormCopertina::CollegaStrumenti() {
  // What the shared routines need of the cover beyond the page's: its millimetres, its area
  // (both covers and the spine) and its canvas width.
  finestraPagina_.PaginaLarghezza = [] { return LarghezzaTelaCopertina(); };
  // A reference, so the assignments below fill the member itself, the same structure to which
  // CollegaFoto gives the buttons and dialogs. The shared routines receive it at every command.
  FinestraFoto& f = finestraFoto_;
  // The measures are given as functions, not numbers: each call reads the current value, so a
  // cover whose size changes later needs no new wiring.
  f.MmPerPixel = [] { return static_cast<double>(fondazione().MmPerPixelCopertina); };
  f.AreaLarghezza = [] { return LarghezzaTelaCopertina(); };
  f.AreaAltezza = [] { return static_cast<double>(fondazione().CopertinaAltezza); };
  f.Text_X = Text_X;
  f.Text_Y = Text_Y;
  f.Text_L = Text_L;
  f.Text_A = Text_A;
  // The mouse resize compares the same pair of widths.
  f.LarghezzaPrima = [](float w) { statoCanvas().LarghezzaPrima = w; };
  f.LarghezzaDopo = [](float w) { statoCanvas().LarghezzaDopo = w; };

  // List2_Click calls this hook and the next one after a restored history step, and skips them
  // while they are unset.
  MisureXY_legge = [this] { q4::MisureXY_legge(finestraFoto_); };
  MisureWH_legge = [this] { q4::MisureWH_legge(finestraFoto_); };
  // Refreshes the popup's entries from the chosen photo as it stands at the moment of the call.
  ControllaOpzioniMenu = [this] { ControllaOpzioniMenuCopertina(); };

  // The five boxes.
  CollegaCasellaMisura(Text_X, [this] { Text_X_Invio(); });
  CollegaCasellaMisura(Text_Y, [this] { Text_Y_Invio(); });
  CollegaCasellaMisura(Text_L, [this] { Text_L_Invio(); });
  CollegaCasellaMisura(Text_A, [this] { Text_A_Invio(); });
  CollegaCasellaMisura(TextGradi, [this] { TextGradi_Invio(); });
  // The same five boxes are listed in TastoDiCasella; a box added to one list belongs in the other
  // too.
  for (ui::TextBox* t : {Text_X, Text_Y, Text_L, Text_A, TextGradi}) {
    t->SetText(QStringLiteral("0"));
    t->SetAlignment(ui::Alignment::Center);
  }

  // Align, enlarge and reduce.
  Pict_allineaSU->Click = [this] { Pict_allineaSU_Click(); };
  Pict_allineaGiu->Click = [this] { Pict_allineaGiu_Click(); };
  Pict_allineaSX->Click = [this] { Pict_allineaSX_Click(); };
  Pict_allineaDX->Click = [this] { Pict_allineaDX_Click(); };
  Pict_ingrandisce->MouseDown = [this](int b, int s, double x, double y) {
    Pict_ingrandisce_MouseDown(b, s, x, y);
  };
  Pict_ingrandisce->MouseUp = [this](int b, int s, double x, double y) {
    Pict_ingrandisce_MouseUp(b, s, x, y);
  };
  Pict_riduce->MouseDown = [this](int b, int s, double x, double y) {
    Pict_riduce_MouseDown(b, s, x, y);
  };
  Pict_riduce->MouseUp = [this](int b, int s, double x, double y) {
    Pict_riduce_MouseUp(b, s, x, y);
  };
  // Drives the repeated resize while the enlarge or reduce button is held. It is created here on
  // every call, so this wiring is meant to run once for a window.
  TimerRidimensiona = new ui::Timer(this, QStringLiteral("TimerRidimensiona"));
  TimerRidimensiona->SetInterval(CicloRidimensiona);
  // The timer starts at rest: only an accepted press on enlarge or reduce switches it on, and the
  // release switches it off.
  TimerRidimensiona->SetEnabled(false);
  TimerRidimensiona->Tick = [this] { TimerRidimensiona_Timer(); };

  // The popup's entries run their buttons' commands, whatever code gave the button its click.
  const std::pair<ui::MenuItem*, ui::PictureBox*> voci[] = {
      {Mn_opzione_Ritaglio, Pict_ritaglio},
      {Mn_opzione_Ruota, Pict_ruota},
      {Mn_opzione_RuotaOFF, Pict_ruota_off},
      {Mn_opzione_Ombra, Pict_ombra},
      {Mn_opzione_ombraOFF, Pict_ombra_OFF},
      {Mn_opzione_TogliMaschera, PictCancellaEffetto},
      {Mn_opzione_TogliCornice, PictCancellaEffetto},
      {Mn_opzione_Modifica, Pict_modificaFoto},
      {Mn_opzione_Occhi, Pict_occhiRossi},
      {Mn_opzione_PortaSu, Pict_PortaSu},
      {Mn_opzione_PortaGIU, Pict_PortaGiu},
      {Mn_opzione_Ripristina, Pict_ripristina},
      {Mn_opzione_blocca, Pict_BloccaFoto},
      {Mn_opzione_Sblocca, Pict_BloccaFoto},
  };
  // The button is captured, not its handler: Premi looks up Click when the entry is chosen, so a
  // command given to the button after this line still runs. Two entries may share a button:
  // Mn_opzione_blocca and Mn_opzione_Sblocca both press Pict_BloccaFoto, whose single command
  // serves both.
  for (const auto& [voce, pulsante] : voci) voce->Click = [p = pulsante] { Premi(p); };
  // This entry is absent from the table above, so it gets no command here and is hidden.
  Mn_opzione_Cancella->SetVisible(false);

  // ---- hover: the reset, then the button's own picture ------------------------------------
  const auto su = [](ui::PictureBox* p, ui::MouseHandler h) { p->MouseMove = std::move(h); };
  // Each handler keeps its own copies of the button, the names and the flag, because the loop's
  // variables are gone by the time the pointer moves.
  for (const PassaggioStrumentoCopertina& v : PassaggiStrumenti) {
    ui::PictureBox* p = this->*v.pulsante;
    const QString giallo = QString::fromLatin1(v.giallo);
    const QString grigio = v.grigio ? QString::fromLatin1(v.grigio) : QString();
    const bool bis = v.bis;
    su(p, [this, p, giallo, grigio, bis](int, int, double, double) {
      PassaggioStrumento(p, giallo, grigio, bis);
    });
  }
  su(Pict_ritaglio, [this](int, int, double, double) {
    const DatiFoto* slot = FotoScelta();
    // A crop counts as present when the first field of ParamRitaglio, up to the first bar, holds
    // more than spaces. For example "10|20" gives "10" and selects the "off" pictures, while "
    // |20" gives a blank field and selects the plain ones. With no photo chosen the plain ones are
    // used too.
    const bool nota = slot && !slot->ParamRitaglio.section(u'|', 0, 0).trimmed().isEmpty();
    PassaggioStrumento(
        Pict_ritaglio,
        nota ? QStringLiteral("Pic_ritaglio_off_giallo") : QStringLiteral("Pic_ritaglio_giallo"),
        nota ? QStringLiteral("Pic_ritaglio_off_norm") : QStringLiteral("Pic_ritaglio_norm"));
  });
  su(Pict_ruota, [this](int, int, double, double) {
    PassaggioStrumento(Pict_ruota, QStringLiteral("PictRuota_giallo"),
                       QStringLiteral("PictRuota_norm"), true);
    Pict_ruota->SetToolTipText(QStringLiteral("ruota la foto selezionata"));
  });
  su(Pict_ruota_off, [this](int, int, double, double) {
    PassaggioStrumento(Pict_ruota_off, QStringLiteral("PictRuota_off_giallo"),
                       QStringLiteral("PictRuota_off_norm"), true);
    Pict_ruota_off->SetToolTipText(QStringLiteral("annulla la rotazione alla foto selezionata"));
  });
  // This hover passes no greyed picture, unlike the other tools: on a locked photo the button must
  // still respond, since it is also the one that unlocks. The lock decides which highlighted
  // picture and which tooltip appear.
  su(Pict_BloccaFoto, [this](int, int, double, double) {
    const DatiFoto* slot = FotoScelta();
    const bool bloccata = slot && slot->Bloccata != Falso;
    Passaggio(Pict_BloccaFoto, bloccata ? QStringLiteral("Pict_blocca_OFF_giallo")
                                        : QStringLiteral("Pict_blocca_giallo"));
    Pict_BloccaFoto->SetToolTipText(SuggerimentoBloccaFoto(bloccata));
  });
  // The shadow buttons light only where their command can act; the reset alone tells a lock.
  su(Pict_ombra, [this](int, int, double, double) {
    // The reset comes before the test, so an early return leaves the button at rest and also puts
    // out whichever tool was lit before.
    pulsanti_mod_foto_Norm();
    const DatiFoto* slot = FotoScelta();
    // No highlight without a chosen photo, with a frame or a mask on it, or when its shadow is
    // already on.
    if (!slot || !slot->Cornice.isEmpty() || !slot->Maschera.isEmpty() || slot->Ombra == 1) return;
    MostraPulsante(Pict_ombra, QStringLiteral("PictOmbra_Giallo"));
    Pict_ombra->SetToolTipText(QStringLiteral("mette l'ombra alla foto selezionata"));
  });
  su(Pict_ombra_OFF, [this](int, int, double, double) {
    pulsanti_mod_foto_Norm();
    const DatiFoto* slot = FotoScelta();
    if (!slot || !slot->Cornice.isEmpty() || !slot->Maschera.isEmpty()) return;
    MostraPulsante(Pict_ombra_OFF, QStringLiteral("PictOmbra_OFF_giallo"));
    Pict_ombra_OFF->SetToolTipText(QStringLiteral("annulla l'ombra alla foto selezionata"));
  });
  // The toning buttons and the remove-effect button light by the background and effects'
  // own wiring (FormCopertina_Effetti.cpp).
  // The panel of the photo tools only puts them back at rest.
  su(Pic_contenitore_puls_foto, [this](int, int, double, double) { pulsanti_mod_foto_Norm(); });
}

// ---- the typed measures -------------------------------------------------------------------------

void FormCopertina::Text_X_Invio() { ApplicaPosizioneDigitata(finestraFoto_, Text_X, true); }
// The last argument picks the axis: true for the horizontal position, false for the vertical one.
void FormCopertina::Text_Y_Invio() { ApplicaPosizioneDigitata(finestraFoto_, Text_Y, false); }
// Here the flag picks the side: true for the width, false for the height.
void FormCopertina::Text_L_Invio() { ApplicaDimensioneDigitata(finestraFoto_, Text_L, true); }
void FormCopertina::Text_A_Invio() { ApplicaDimensioneDigitata(finestraFoto_, Text_A, false); }
void FormCopertina::TextGradi_Invio() { q4::TextGradi_Invio(finestraFoto_); }

// ---- align, enlarge and reduce ------------------------------------------------------------------

void FormCopertina::Pict_allineaSU_Click() { calamita(finestraFoto_, QStringLiteral("su")); }
// The four align commands differ only in the word for the side, which calamita receives as text;
// the spelling must match exactly.
void FormCopertina::Pict_allineaGiu_Click() { calamita(finestraFoto_, QStringLiteral("giu")); }
void FormCopertina::Pict_allineaSX_Click() { calamita(finestraFoto_, QStringLiteral("sx")); }
void FormCopertina::Pict_allineaDX_Click() { calamita(finestraFoto_, QStringLiteral("dx")); }

void FormCopertina::Pict_ingrandisce_MouseDown(int, int, double, double) {
  // When Ridimensiona_Premi returns false the timer stays off, so holding the button down repeats
  // nothing.
  if (Ridimensiona_Premi(finestraFoto_, true)) TimerRidimensiona->SetEnabled(true);
}
void FormCopertina::Pict_ingrandisce_MouseUp(int, int, double, double) {
  // The timer stops before the release is handled, so no further resize step can start once
  // Ridimensiona_Rilascia is closing the operation. The release runs even if the press was
  // refused.
  TimerRidimensiona->SetEnabled(false);
  Ridimensiona_Rilascia(finestraFoto_, true);
}
void FormCopertina::Pict_riduce_MouseDown(int, int, double, double) {
  if (Ridimensiona_Premi(finestraFoto_, false)) TimerRidimensiona->SetEnabled(true);
}
void FormCopertina::Pict_riduce_MouseUp(int, int, double, double) {
  TimerRidimensiona->SetEnabled(false);
  Ridimensiona_Rilascia(finestraFoto_, false);
}
// The tick carries no direction, unlike the press and the release, which say true for enlarge and
// false for reduce.
void FormCopertina::TimerRidimensiona_Timer() { Ridimensiona_Ciclo(finestraFoto_); }

// Tells whether the keyboard focus is in one of the five measure boxes, so that a key can be left
// to the box being typed in.
bool FormCopertina::TastoDiCasella() const {
  const QWidget* fuoco = QApplication::focusWidget();
  // focusWidget returns null when no widget of the application has the focus; the test keeps that
  // null from matching a box pointer that is itself null.
  for (const ui::TextBox* t : {Text_X, Text_Y, Text_L, Text_A, TextGradi})
    if (fuoco && fuoco == t) return true;
  return false;
}

// ---- the button pictures --------------------------------------------------------------------

void FormCopertina::pulsanti_mod_foto_Norm() {
  // Puts the tool buttons back to their rest pictures. Hover handlers run it before lighting their
  // own button, which is how the previous one goes out, and click handlers run it to show the new
  // state. The suffix alone does not tell the look: most tools rest on "_press" and use "_norm"
  // for the greyed look, while PictAnnulla and Pict_ok_pagine rest on "_norm".
  MostraPulsante(PictAnnulla, QStringLiteral("PictAnnulla_norm"));
  MostraPulsante(Pict_ok_pagine, QStringLiteral("PictOK_norm"));
  const StatoPagine& sp = statoPagine();
  // The grey and sepia buttons share one pair of pictures; each shows the pressed one while its
  // own background toning is on.
  for (const auto& [p, acceso] : {std::pair{PictGrigio, sp.SfondoGrigio != Falso},
                                  std::pair{PictSeppia, sp.SfondoSeppia != Falso}})
    MostraPulsante(
        p, acceso ? QStringLiteral("Pict_applica_press") : QStringLiteral("Pict_applica_norm"),
        true);
  MostraPulsante(Pict_chiudiStoria, QStringLiteral("PictEsci_Storia_norm"));
  // The picture follows the history panel's visibility, so code that opens or closes the panel
  // must call this method afterwards, as Pict_p_storia_Click and Pict_chiudiStoria_Click do.
  MostraPulsante(Pict_p_storia, Pict_Storia->Visible() ? QStringLiteral("Pict_storia_norm")
                                                       : QStringLiteral("Pict_storia_press"));
  MostraPulsante(PictEsci, QStringLiteral("PictEsci_press"));
  MostraPulsante(Pict_Testo, QStringLiteral("Pict_testo_press"));
  MostraPulsante(Pict_TestoRuotato, QStringLiteral("Pict_TestoRuotato_press"));
  MostraPulsante(Pict_ingrandisce, QStringLiteral("Pict_ingrandisce_press"));
  MostraPulsante(Pict_riduce, QStringLiteral("Pict_riduce_press"));
  MostraPulsante(Pict_ripristina, QStringLiteral("Pict_ripristina_press"), true);

  // The lock's sets first: the rest pictures below cover all but the lock and the shadows.
  const DatiFoto* slot = FotoScelta();
  // With no photo chosen the tools take the unlocked set.
  if (slot && slot->Bloccata != Falso) {
    PulsantiFotoBloccata();
    MostraPulsante(Pict_BloccaFoto, QStringLiteral("Pict_blocca_OFF_press"));
  } else {
    PulsantiFotoSbloccata();
    MostraPulsante(Pict_BloccaFoto, QStringLiteral("Pict_blocca_press"));
  }

  MostraPulsante(Pict_PortaGiu, QStringLiteral("Pict_portaGIU_press"));
  MostraPulsante(Pict_PortaSu, QStringLiteral("Pict_portaSU_press"));
  MostraPulsante(PictCaricaFoto, QStringLiteral("PictCaricaFoto_Press"));
  MostraPulsante(Pict_windows, QStringLiteral("Pict_windows_press"));

  const bool vert = AlbumVerticale();
  const StatoCopertina& c = statoCopertina();
  // Both tabs first get the rest picture, then the loop further down overwrites the pressed ones.
  // With PannellinoPremuto[2] set and [3] at Falso, tab 2 ends on the pressed picture and tab 3
  // stays at rest. Swapping the loops would lose the pressed look.
  for (int i : {2, 3})
    MostraPulsante(PictPannellino[static_cast<size_t>(i)],
                   Indice(vert ? "PictPannellino_vert_norm" : "PictPannellino_norm", i));
  for (int i : {1, 2})
    MostraPulsante(PictEffetti[static_cast<size_t>(i)],
                   Indice(vert ? "PictEffetti_Vert_norm" : "PictEffetti_norm", i));
  for (int i : {2, 3})
    if (c.PannellinoPremuto[static_cast<size_t>(i)] != Falso)
      MostraPulsante(PictPannellino[static_cast<size_t>(i)],
                     Indice(vert ? "PictPannellino_Vert_Press" : "PictPannellino_Press", i));

  MostraPulsante(PictCancellaEffetto, QStringLiteral("PictCancellaEffetto_press"), true);
  MostraPulsante(Pict_ritaglio, QStringLiteral("Pic_ritaglio_press"));
  MostraPulsante(Pict_ruota, QStringLiteral("PictRuota_Press"), true);
  MostraPulsante(Pict_ruota_off, QStringLiteral("PictRuota_off_Press"), true);
  MostraPulsante(Pict_modificaFoto, QStringLiteral("Pict_modificaFoto_press"));
  MostraPulsante(Pict_occhiRossi, QStringLiteral("PictOcchio_press"));
  MostraPulsante(Pict_cancellaFoto, QStringLiteral("Pict_cancella_press"));
  MostraPulsante(Pict_allineaSU, QStringLiteral("Pict_allineaSU_press"));
  MostraPulsante(Pict_allineaGiu, QStringLiteral("Pict_allineaGiu_press"));
  MostraPulsante(Pict_allineaSX, QStringLiteral("Pict_allineaSX_press"));
  MostraPulsante(Pict_allineaDX, QStringLiteral("Pict_allineaDX_press"));
}

// The q4:: is required here and in the next method: inside the class the bare name finds the
// member, which takes no argument and hides the shared function.
void FormCopertina::PulsantiFotoBloccata() { q4::PulsantiFotoBloccata(finestraFoto_); }
void FormCopertina::PulsantiFotoSbloccata() { q4::PulsantiFotoSbloccata(finestraFoto_); }

void FormCopertina::PassaggioStrumento(ui::PictureBox* pulsante, const QString& giallo,
                                       const QString& grigio, bool bis) {
  PassaggioStrumentoFoto(finestraFoto_, pulsante, giallo, grigio, bis);
}

// ---- the photo popup ----------------------------------------------------------------------------

void FormCopertina::ControllaOpzioniMenuCopertina() {
  // The pointer is null exactly when the flag passed beside it is false, so both arguments always
  // agree.
  const DatiFoto* slot = FotoScelta();
  q4::ControllaOpzioniMenu(VociMenuFotoDi(*MnuOpzioni), slot != nullptr, slot);
}

// ---- the tools taken away and given back --------------------------------------------------------

void FormCopertina::Oggetti_Disattivi() {
  // A reference to the member that Oggetti_Attivi reads back. The two calls must alternate: a
  // second call here before the tools are given back would save the disabled states and the -1000
  // position over the real ones.
  StatoAttivi& s = salvatiDisattivi_;
  s.strumenti = Pic_contenitore_puls_foto->Enabled();
  s.pannello = Pict_pann_chiuso->Enabled();
  s.caricaFoto = PictCaricaFoto->Enabled();
  s.cancellaEffetto = PictCancellaEffetto->Enabled();
  // Oggetti_Attivi repeats this list in the same order, because the saved heights are matched to
  // the strips by index alone.
  const std::array<StrisciaMiniature*, 4> strisce{ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX5,
                                                  ImageEnMultiX6};
  // Only the vertical position is saved, since the strips are moved straight up and keep their
  // horizontal one.
  for (size_t i = 0; i < strisce.size(); ++i) s.alto[i] = strisce[i]->y();
  for (QWidget* w : std::initializer_list<QWidget*>{Pic_contenitore_puls_foto, Pict_pann_chiuso,
                                                    PictCaricaFoto, PictCancellaEffetto})
    w->setEnabled(false);
  // The strips are moved out of view instead of hidden, so their own visible or hidden state is
  // untouched. A strip at y 40 saves 40, goes to -1000 and later returns to 40.
  for (StrisciaMiniature* st : strisce) st->move(st->x(), -1000);
  // Pending events run now, so the window can show the change before the caller goes on.
  ui::DoEvents();
}

void FormCopertina::Oggetti_Attivi() {
  const StatoAttivi& s = salvatiDisattivi_;
  // The saved state is restored, not simply true: a tool that was already disabled before
  // Oggetti_Disattivi stays disabled.
  Pic_contenitore_puls_foto->setEnabled(s.strumenti);
  Pict_pann_chiuso->setEnabled(s.pannello);
  PictCaricaFoto->setEnabled(s.caricaFoto);
  PictCancellaEffetto->setEnabled(s.cancellaEffetto);
  // Hidden whatever its state was; Oggetti_Disattivi neither shows it nor saves it.
  PictPannellinoGrigio->SetVisible(false);
  const std::array<StrisciaMiniature*, 4> strisce{ImageEnMultiX1, ImageEnMultiX3, ImageEnMultiX5,
                                                  ImageEnMultiX6};
  // The horizontal position is the strip's current one, so a sideways move made in the meantime is
  // kept.
  for (size_t i = 0; i < strisce.size(); ++i) strisce[i]->move(strisce[i]->x(), s.alto[i]);
}

}  // namespace q4
