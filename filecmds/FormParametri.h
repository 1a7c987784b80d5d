#pragma once
// FormParametri, "Parametri del fotolibro": the print parameters of the installation kept in
// "ParamAbb.dat" (bleed for each printer type, crop marks, the bleed in millimetres, the highest
// page count of the page-count menus, the print quality). OK writes the file and sets the album's
// print naming from its printer type and format; Annulla, the close button and Esc write nothing.
#include "foundation/CorniceDialogo.h"
#include "platform/forms/popupmenu.h"

namespace q4 {

// The highest page count the dialog shows for line 4: 60 when empty or below 10, else the value
// to the nearest whole number.
int PagineDaParametro(const QString& riga);
// The menu position of a page count: (count - 60) / 2, halves to even; -1 beyond the 31 items.
int PosizioneMenuPagine(int pagine);

class FormParametri : public FinestraDialogo {
 public:
  FormParametri();

  ui::PictureBox* PictChiudi;
  ui::Label* LabAbbondaggio;
  ui::PictureBox* Pict_Digitale;
  ui::Label* LabDigitale;
  ui::PictureBox* Pict_Fotografica;
  ui::Label* LabFotografica;
  ui::TextBox* Text2;
  ui::Label* LabMillimetri;
  ui::PictureBox* Pict_StampaCrocini;
  ui::Label* LabCrocini;
  ui::Label* LabPagineMassime;
  ui::PictureBox* PictIndietro;
  ui::Label* Lab_pagine;
  ui::PictureBox* PictAvanti;
  ui::PictureBox* Pict_formati;
  ui::Label* LabQualita;
  ui::PictureBox* Pict_Qualita_standard;
  ui::PictureBox* Pict_Qualita_alta;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  std::unique_ptr<ui::PopupMenu> pagine;
  std::vector<ui::MenuItem*> Mn_pagine;

  bool SceltaAbbondanzaDigitale = false;
  bool SceltaAbbondanzaFotografica = false;
  bool SceltaCrocini = false;
  int PagineScelte = 60;

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void riempieListaPagine();
  void aggiornaChek(int posizione);
  void controllaCrocini();
  void Pict_Digitale_Click();
  void Pict_Fotografica_Click();
  void Pict_StampaCrocini_Click();
  void Pict_Qualita_standard_Click();
  void Pict_Qualita_alta_Click();
  void PictAvanti_Click();
  void PictIndietro_Click();
  void Lab_pagine_MouseUp(int Button, int Shift, double X, double Y);
  void Mn_pagine_Click(int indice);
  void Text2_KeyPress(int& KeyAscii);
  void PictOK_Click();
  void PictAnnulla_Click();
  void PictChiudi_Click();

 private:
  static void Spunta(ui::PictureBox* casella, bool si);
  void MostraPagine();
};

}  // namespace q4
