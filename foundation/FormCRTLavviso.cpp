/*
 * Builds and runs a help window of five pictures, a red hint line, a tick box and two closing
 * buttons. The constructor creates the controls and wires their events to the methods below;
 * Form_Load then sets the frame, places what depends on its size and hides the tick box when the
 * information menu opened the window. Mouse moves go through pulsanti_mod_Norm, which puts the
 * buttons back to rest before OK is highlighted. The tick is shared with the rest of the program
 * through fondazione().
 */
#include "foundation/FormCRTLavviso.h"

#include "foundation/ArchiviPulsanti.h"
#include "foundation/Marcatori.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

FormCRTLavviso::FormCRTLavviso() : FinestraDialogo(QStringLiteral("FormCRTLavviso")) {
  // x, y, width and height: one tall panel on the left, four stacked on the right in steps of 92
  // (50, 142, 234, 326).
  const QRect posti[5] = {{15, 50, 420, 356},
                          {450, 50, 426, 88},
                          {450, 142, 426, 88},
                          {450, 234, 426, 88},
                          {450, 326, 426, 80}};
  const ui::PictureStore& proprie = ArchivioFinestra(QStringLiteral("FormCRTLavviso"));
  for (int i = 0; i < 5; ++i) {
    // Names count from 1, the array from 0: i = 0 makes Picture1, kept in Picture[0], and the same
    // name finds its picture in the archive.
    auto* p = new ui::PictureBox(this, QStringLiteral("Picture%1").arg(i + 1));
    p->Move(posti[i].x(), posti[i].y(), posti[i].width(), posti[i].height());
    p->SetAutoSize(true);
    p->SetBackColor(Qt::transparent);  // a missing picture leaves the dialog's ground
    p->SetPicture(Immagine(proprie, QStringLiteral("Picture%1").arg(i + 1)));
    // Pressing a picture drags the window like the surface around it.
    p->MouseDown = [this](int b, int s, double x, double y) { Form_MouseDown(b, s, x, y); };
    p->MouseMove = [this](int b, int s, double x, double y) { Form_MouseMove(b, s, x, y); };
    Picture[size_t(i)] = p;
  }

  Label6 = new ui::Label(this, QStringLiteral("Label6"));
  Label6->SetCaption(
      QStringLiteral("il testo, una volta confermato, potrà essere ruotato con i "
                     "tasti + e - della tastiera"));
  Label6->SetAlignment(ui::Alignment::Center);
  Label6->SetFontName(QStringLiteral("Arial"));
  Label6->SetFontSize(11);
  Label6->SetFontBold(true);
  Label6->SetForeColor(QColor(255, 0, 0));
  Label6->Move(15, 414, 861, 24);
  Label6->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };

  Check1 = new ui::CheckBox(this, QStringLiteral("Check1"));
  Check1->Move(15, 462, 18, 18);
  Check1->Click = [this] { Check1_Click(); };
  Label2 = CreaDidascaliaNonMostrare(37, 462);
  Label2->Click = [this] { Label2_Click(); };

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_norm"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata"));
  PictEsci->Click = [this] { PictEsci_Click(); };
  PictEsci->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

void FormCRTLavviso::Form_Load() {
  // At 15 twips to the pixel 13365 is 891: the content ends at 876, so the right margin is 15 like
  // the left one.
  ImpostaCornice(13365, 7500);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  // Needs the frame set first, because it reads the window's width: (891 - 92) / 2 gives 399.
  PictOK->SetLeft((ScaleWidth() - PictOK->Width()) / 2);
  PictOK->SetTop(TopPulsantiBasso(*this, *PictOK));
  const bool daMenu = fondazione().AvvisoDaMenu != Falso;
  Check1->SetVisible(!daMenu);
  Label2->SetVisible(!daMenu);
}

void FormCRTLavviso::Form_KeyDown(int& KeyCode, int) {
  TastiOkEsc(KeyCode, [this] { PictOK_Click(); });
}

void FormCRTLavviso::Form_MouseDown(int, int, double X, double Y) { AfferraFinestra(X, Y); }

void FormCRTLavviso::Form_MouseMove(int Button, int, double X, double Y) {
  pulsanti_mod_Norm();
  // AfferraFinestra got the point of the press in Form_MouseDown; a move drags the window only
  // while the left button is held.
  if (Button == ui::LeftButton) TrascinaFinestra(X, Y, *this);
}

void FormCRTLavviso::pulsanti_mod_Norm() {
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_norm"));
}

void FormCRTLavviso::PictOK_Click() { Unload(); }
void FormCRTLavviso::PictEsci_Click() { Unload(); }

void FormCRTLavviso::Check1_Click() {
  StatoFondazione& s = fondazione();
  // Cleared first, so that unticking ends with Falso. Unticking does not remove a marker already
  // written.
  s.NonMostrareAvvisoTasti[0] = Falso;
  if (Check1->Value() == 1) {
    CreaMarcatore(QString::fromLatin1(MarcatoreTasti));
    s.NonMostrareAvvisoTasti[0] = Vero;
  }
}

// The caption is a label of its own, so a click on it has to flip the tick: 1 becomes 0, any other
// value 1.
void FormCRTLavviso::Label2_Click() { Check1->SetValue(Check1->Value() == 1 ? 0 : 1); }

void FormCRTLavviso::PictOK_MouseMove(int, int, double, double) {
  // Rest comes first: in the other order the normal picture would replace the yellow one at once.
  pulsanti_mod_Norm();
  MostraImmagine(PictOK, QStringLiteral("PictOK_giallo"));
}

}  // namespace q4
