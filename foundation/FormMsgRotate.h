#pragma once
// FormMsgRotate: how to rotate a photo on the canvas. The rotate command of the photo tools
// shows it, while AvvisoRotazioneDaMostrare() (Marcatori.h), before it switches the canvas to
// rotating. Ticking "non visualizzare più" writes the marker "TestRotate.dat" at once and keeps
// the notice away for the run (NonMostrareRotazione).
#include "foundation/CorniceDialogo.h"

namespace q4 {

class FormMsgRotate : public FinestraDialogo {
 public:
  FormMsgRotate();

  ui::PictureBox* PictChiudi;
  ui::Label* Label1;
  ui::PictureBox* Picture1;  // a photo in its dashed frame with the rotation pointer
  ui::CheckBox* Check1;
  ui::Label* Label2;
  ui::PictureBox* PictOK;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void PictOK_Click();
  void PictChiudi_Click();
  void Check1_Click();
  void Label2_Click();
  void PictOK_MouseMove(int Button, int Shift, double X, double Y);
  void PictChiudi_MouseMove(int Button, int Shift, double X, double Y);
};

}  // namespace q4
