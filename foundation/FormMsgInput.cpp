/*
 * Shows one picture with an OK and a close button and hands nothing back to its caller. The
 * constructor loads the picture and gives the controls their places; Form_Load sets the frame and
 * then the close button, which is placed relative to the window. Hovering resets both buttons
 * through pulsanti_mod_Norm before one is highlighted.
 */
#include "foundation/FormMsgInput.h"

#include "foundation/ArchiviPulsanti.h"

namespace q4 {

FormMsgInput::FormMsgInput() : FinestraDialogo(QStringLiteral("FormMsgInput")) {
  SetKeyPreview(false);  // the notice has no keys of its own
  Picture1 = new ui::PictureBox(this, QStringLiteral("Picture1"));
  Picture1->Move(15, 48, 564, 362);
  Picture1->SetAutoSize(true);
  Picture1->SetBackColor(Qt::transparent);  // a missing picture leaves the dialog's ground
  Picture1->SetPicture(
      Immagine(ArchivioFinestra(QStringLiteral("FormMsgInput")), QStringLiteral("Picture1")));
  Picture1->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_norm"), 92, 31);
  // A fixed place under the picture: 251 + 46 is 297, half of the 594 pixels the window is wide.
  PictOK->Move(251, 423);
  PictOK->MouseDown = [this](int b, int s, double x, double y) { PictOK_MouseDown(b, s, x, y); };
  PictOK->MouseMove = [this](int b, int s, double x, double y) { PictOK_MouseMove(b, s, x, y); };
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  PictChiudi->MouseMove = [this](int b, int s, double x, double y) {
    PictChiudi_MouseMove(b, s, x, y);
  };
}

void FormMsgInput::Form_Load() {
  // 8910 twips at 15 to the pixel are 594: the picture's 564 and a margin of 15 on either side.
  ImpostaCornice(8910, 7035);
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
}

void FormMsgInput::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormMsgInput::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictOK, QStringLiteral("PictOK_norm"));
}

// The mouse button is not looked at, so a press of any of them closes the window.
void FormMsgInput::PictOK_MouseDown(int, int, double, double) { Unload(); }
void FormMsgInput::PictChiudi_Click() { Unload(); }

void FormMsgInput::PictOK_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictOK, QStringLiteral("PictOK_giallo"));
}

void FormMsgInput::PictChiudi_MouseMove(int, int, double, double) {
  pulsanti_mod_Norm();
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_Giallo"));
}

}  // namespace q4
