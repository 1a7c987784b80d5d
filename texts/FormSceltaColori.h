#pragma once
// FormSceltaColori: the colour picker. The user takes a colour from the palette of 48
// swatches, from the spectrum (held and dragged) or types its red, green and blue parts; the
// swatch and "nr: " show it. It works on the target its caller gives in
// testi().BersaglioColori: every colour taken goes at once on that text, Annulla puts back the
// colour the text had when the picker opened. With no target (the personal backgrounds) it
// writes to no canvas: OK hands the colour over in ColoreScelto, and DialogoAnnullato says
// whether it was confirmed.
#include <QImage>
#include <cstdint>

#include "foundation/CorniceDialogo.h"
#include "texts/StatoTesti.h"

namespace q4 {

// The number of a colour box: its leading number with "." as decimal point; 0 for an empty box
// or one that begins with no digit.
double NumeroCasellaColore(const QString& casella);

class FormSceltaColori : public FinestraDialogo {
 public:
  FormSceltaColori();

  ui::PictureBox* PictChiudi;
  ui::PictureBox* Shape1;
  ui::PictureBox* Shape2;
  ui::PictureBox* Shape3;
  ui::PictureBox* PictColori;
  ui::PictureBox* PictIride;
  ui::PictureBox* PictColoreScelto;
  ui::Label* LabNrColore;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::Label* Label3;
  ui::TextBox* Text_col1;
  ui::TextBox* Text_col2;
  ui::TextBox* Text_col3;
  ui::Label* LabCol1;
  ui::Label* LabCol2;
  ui::Label* LabCol3;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;

  std::int32_t ColoreCorrente = 0;
  QString FormChiamante;
  QString ColoreTestoIniziale;
  bool IridePremuta = false;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void calcolaColore();
  void calcolaColoreInverso();
  void PictColori_MouseDown(int Button, int Shift, double X, double Y);
  void PictIride_MouseDown(int Button, int Shift, double X, double Y);
  void PictIride_MouseMove(int Button, int Shift, double X, double Y);
  void PictIride_MouseUp(int Button, int Shift, double X, double Y);
  void Text_col_KeyPress(int quale, int& KeyAscii);
  void PictOK_Click();
  void PictAnnulla_Click();
  void PictChiudi_Click();

 private:
  bool SenzaBersaglio() const;
  void PrendiDaIride(double X, double Y);
  LegameTesto bersaglio_;
  bool chiudendo_ = false;
  QImage tavolozza_, iride_;
};

}  // namespace q4
