#pragma once
// FormMsgInput: the history notice. The page editor shows it on its first activation when the
// history settings file "StoriaSiNo.dat" is missing, just before the history settings dialog.
// Its content is one picture; it reads none of the message values and sets no result. The OK
// button closes it as soon as the mouse button goes down on it; Enter and Esc do nothing.
#include "foundation/CorniceDialogo.h"

namespace q4 {

class FormMsgInput : public FinestraDialogo {
 public:
  FormMsgInput();

  ui::PictureBox* PictChiudi;
  ui::PictureBox* Picture1;
  ui::PictureBox* PictOK;

  void Form_Load() override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void PictOK_MouseDown(int Button, int Shift, double X, double Y);
  void PictChiudi_Click();
  void PictOK_MouseMove(int Button, int Shift, double X, double Y);
  void PictChiudi_MouseMove(int Button, int Shift, double X, double Y);
};

}  // namespace q4
