#pragma once
// FormCRTLavviso: the notice on the key combinations and mouse gestures of the editor. The
// file commands show it after an album was opened or created while AvvisoTastiDaMostrare()
// (Marcatori.h); the information menu shows it always, with AvvisoDaMenu set, and then without
// the tick box. Ticking "non visualizzare più" writes the marker "TestCtrl.dat" at once.
// The whole window surface drags the window, not only the title bar.
#include <array>

#include "foundation/CorniceDialogo.h"

namespace q4 {

class FormCRTLavviso : public FinestraDialogo {
 public:
  FormCRTLavviso();

  ui::PictureBox* PictEsci;
  // The key panel, then resizing with Ctrl, selecting a text with Alt, rotating by the dashed
  // border, rotating by a typed angle.
  std::array<ui::PictureBox*, 5> Picture{};
  ui::Label* Label6;
  ui::CheckBox* Check1;
  ui::Label* Label2;
  ui::PictureBox* PictOK;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseDown(int Button, int Shift, double X, double Y) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void PictOK_Click();
  void PictEsci_Click();
  void Check1_Click();
  void Label2_Click();
  void PictOK_MouseMove(int Button, int Shift, double X, double Y);
};

}  // namespace q4
