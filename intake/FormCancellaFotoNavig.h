#pragma once
// FormCancellaFotoNavig: the project's photos that no page and no history step uses, from which
// the user deletes the selected ones for good after a confirmation. A file that cannot be
// deleted keeps its thumbnail and is told.
#include "foundation/CorniceDialogo.h"

namespace q4 {

namespace imaging {
class ThumbStrip;
}

class FormCancellaFotoNavig : public FinestraDialogo {
 public:
  FormCancellaFotoNavig();

  imaging::ThumbStrip* ImageEnMultiX1;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::PictureBox* Picture2;
  ui::Label* LabCaricamentiInCorso;
  BarraProgresso Barra;
  ui::PictureBox* Pict_cancella_tutto;
  ui::PictureBox* PictTutte;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictEsci;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void RiempiLista();
  void PictTutte_Click();
  void Pict_cancella_tutto_Click();
  void PictEsci_Click();
};

}  // namespace q4
