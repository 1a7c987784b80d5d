/*
 * Shows a hint on rotating a photo, with a picture beside it and a tick box to stop the hint from
 * coming up. The constructor builds and wires the controls, and Form_Load sets the frame, the text
 * and the button places. The tick takes effect in Check1_Click, apart from the closing buttons,
 * and reaches the rest of the program through fondazione() and a marker.
 */
#include "foundation/FormMsgRotate.h"

#include "foundation/ArchiviPulsanti.h"
#include "foundation/Marcatori.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

FormMsgRotate::FormMsgRotate() : FinestraDialogo(QStringLiteral("FormMsgRotate")) {
  // One handler for the controls that have no highlight of their own; each assignment stores a
  // copy, so it may go out of scope with the constructor.
  const auto riposo = [this](int, int, double, double) { pulsanti_mod_Norm(); };

  Label1 = new ui::Label(this, QStringLiteral("Label1"));
  Label1->SetTransparent(true);
  Label1->SetAlignment(ui::Alignment::Left);
  Label1->SetFontName(QStringLiteral("Arial"));
  Label1->SetFontSize(12);
  Label1->SetFontBold(true);
  Label1->SetForeColor(Qt::black);
  Label1->Move(20, 62, 210, 210);
  Label1->MouseMove = riposo;

  Picture1 = new ui::PictureBox(this, QStringLiteral("Picture1"));
  Picture1->Move(246, 62, 140, 140);
  Picture1->SetAutoSize(true);
  Picture1->SetBackColor(Qt::transparent);  // a missing picture leaves the dialog's ground
  Picture1->SetPicture(
      Immagine(ArchivioFinestra(QStringLiteral("FormMsgRotate")), QStringLiteral("Picture1")));
  Picture1->MouseMove = riposo;

  Check1 = new ui::CheckBox(this, QStringLiteral("Check1"));
  Check1->Move(20, 300, 18, 18);
  Check1->Click = [this] { Check1_Click(); };
  // The caption starts right of the 18 pixel tick box, which ends at 38, and passes its clicks on
  // through Label2_Click.
  Label2 = CreaDidascaliaNonMostrare(42, 300);
  Label2->Click = [this] { Label2_Click(); };
  Label2->MouseMove = riposo;

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  PictChiudi->MouseMove = [this](int b, int s, double x, double y) {
    PictChiudi_MouseMove(b, s, x, y);
  };
}

void FormMsgRotate::Form_Load() {
  // Records this window as the active one in the shared state; it is not set back here on closing.
  fondazione().FormAttivo = QStringLiteral("FormMsgRotate");
  ImpostaCornice(6090, 6000);
  Label1->SetCaption(
      QStringLiteral("per ruotare la foto, posizionarsi sul bordo tratteggiato, cliccare e "
                     "spostare il mouse nel senso della rotazione desiderata."));
  PictChiudi->SetLeft(361);
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  // OK stands at the right instead of the middle: 304 + 92 is 396, 10 short of the 406 pixels that
  // 6090 twips make.
  PictOK->SetLeft(304);
  PictOK->SetTop(TopPulsantiBasso(*this, *PictOK));
}

void FormMsgRotate::Form_KeyDown(int& KeyCode, int) {
  TastiOkEsc(KeyCode, [this] { PictOK_Click(); });
}

void FormMsgRotate::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormMsgRotate::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
}

void FormMsgRotate::PictOK_Click() {
  // Only OK writes an answer in this window: Form_Load does not clear RisultatoDialogo, and the
  // close button leaves it as it was.
  fondazione().RisultatoDialogo = -1;
  Unload();
}

void FormMsgRotate::PictChiudi_Click() { Unload(); }

// The marker is written at the tick, not at OK: a notice closed any other way keeps the choice.
// Unticking clears the switch of this run and leaves the marker where it is.
void FormMsgRotate::Check1_Click() {
  StatoFondazione& s = fondazione();
  // Falso is the starting point for both cases; a tick then writes the marker and sets the switch
  // to Vero.
  s.NonMostrareRotazione = Falso;
  if (Check1->Value() == 1) {
    CreaMarcatore(QString::fromLatin1(MarcatoreRotazione));
    s.NonMostrareRotazione = Vero;
  }
}

// Reads the present value and sets the opposite one, so clicking the text works as a toggle like
// the box itself.
void FormMsgRotate::Label2_Click() { Check1->SetValue(Check1->Value() == 1 ? 0 : 1); }

void FormMsgRotate::PictOK_MouseMove(int, int, double, double) {
  // Both buttons go to rest before OK turns yellow; the reset would undo the highlight if it came
  // second.
  pulsanti_mod_Norm();
  MostraImmagine(PictOK, QStringLiteral("PictOK_giallo"));
}

void FormMsgRotate::PictChiudi_MouseMove(int, int, double, double) {
  // Same order as for OK, which also clears OK's highlight when the mouse comes straight from
  // there.
  pulsanti_mod_Norm();
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_Giallo"));
}

}  // namespace q4
