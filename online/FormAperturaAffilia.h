#pragma once
// FormAperturaAffilia: the affiliation dialog. The customer types the 12-digit code of the
// photographer who serves him; OK checks it with the maker's server, stores it as "CodReg" and
// loads it into progetto().CodiceFotografo, from where every saved album carries it. The link
// opens the photographers' page of the site.
//
// The code box takes digits only, typed or pasted (anything else is dropped). While a request
// runs the dialog's buttons and the code box take no input.
#include "foundation/CorniceDialogo.h"
#include "platform/net/Recordset.h"

namespace q4 {

class FormAperturaAffilia : public FinestraDialogo {
 public:
  FormAperturaAffilia();

  ui::PictureBox* PictEsci;
  ui::Label* Label1;
  ui::Label* LabSito;
  ui::Label* Label2;
  ui::PictureBox* Shape1;
  ui::TextBox* TextCodiceInserito;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;

  // The text of the code box has exactly 12 characters after trimming.
  bool CodiceCompleto = false;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_MouseDown(int Button, int Shift, double X, double Y) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  // OK enabled, with its rest picture, exactly while the code is complete; gives that state.
  bool ContrLung();
  // The affiliation request for the code in the box: its "ragionesociale" when read.
  net::RispostaRecordset CodiceDIAffiliazione();

  void TextCodiceInserito_GotFocus();
  void TextCodiceInserito_KeyPress(int& KeyAscii);
  void TextCodiceInserito_KeyDown(int& KeyCode, int Shift);
  void TextCodiceInserito_Change();
  void PictOK_Click();
  void PictAnnulla_Click();
  void PictEsci_Click();
  void LabSito_Click();
  void PictOK_MouseMove(int Button, int Shift, double X, double Y);
  void PictAnnulla_MouseMove(int Button, int Shift, double X, double Y);
  void PictEsci_MouseMove(int Button, int Shift, double X, double Y);

 private:
  // The dialog takes no input while a request runs, and takes it again after.
  void Occupato(bool occupato);
};

// The two texts of Label1: without a complete stored code, and with one.
QString TestoNonAffiliato();
QString TestoAffiliato();

}  // namespace q4
