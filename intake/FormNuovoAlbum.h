#pragma once
// FormNuovoAlbum: the new album's name and page count, with the number of photos the album can
// take. OK checks the name whole, empties the working folder (and stays open, telling why, when
// that folder cannot be prepared) and records the name and the page count.
#include <memory>

#include "foundation/CorniceDialogo.h"
#include "foundation/RoutineFile.h"
#include "platform/forms/popupmenu.h"

namespace q4 {

class FormNuovoAlbum : public FinestraDialogo {
 public:
  FormNuovoAlbum();
  ~FormNuovoAlbum() override;

  ui::TextBox* TexNomeAlbum;
  ui::Label* LabPag;
  std::unique_ptr<ui::PopupMenu> pagine;
  MenuPagine MenuNumeroPagine;  // Mn_pagine
  ui::PictureBox* PictIndietro;
  ui::PictureBox* PictAvanti;
  ui::Label* LabMin;
  ui::Label* LabMax;
  ui::Label* LabMin_classico;
  ui::Label* LabMax_classico;
  ui::PictureBox* PictLogo;  // the logo option: hidden, nothing shows it
  ui::PictureBox* Pict_pagina_finale;
  ui::Label* Label4;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictEsci;

  std::uint8_t MinimoPagine = 16;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void Mn_pagine_Click(int indice);
  void PictAvanti_Click();
  void PictIndietro_Click();
  void PictLogo_Click();
  void PictOK_Click();
  void PictEsci_Click();
  void ContaFoto();

 private:
  void MostraPagine(int n);
};

}  // namespace q4
