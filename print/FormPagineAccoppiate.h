#pragma once
// FormPagineAccoppiate: the first dialog of a print job. The paper thickness (the spine of the
// cover), the printer the print is drawn for (the other one with "modifica", not for square
// albums) and single or paired pages with the two ways of pairing. It prints nothing: its
// choices go to the hand-over (stampa(), statoPagine().PagineAccoppiate) and DialogoAnnullato tells
// the command whether to go on.
#include <QString>
#include <optional>

#include "foundation/CorniceDialogo.h"

namespace q4 {

// The paper thickness typed in the box: a number above 0 and at most 10 with "," or "." as
// decimal sign, the whole text; nothing for an empty box or any other text.
std::optional<double> LeggiSpessore(const QString& testo);

class FormPagineAccoppiate : public FinestraDialogo {
 public:
  FormPagineAccoppiate();

  ui::PictureBox* PictChiudi;
  ui::PictureBox* Picture5;
  ui::TextBox* TexSpessore;
  ui::PictureBox* Picture3;
  ui::Label* Pict_Attuale;
  ui::Label* Pict_stampa;
  ui::PictureBox* Picture4;
  ui::PictureBox* Pict_flagModifica;
  ui::Label* PictMessaggio;
  ui::Label* Picture1;
  ui::PictureBox* PictSingola;
  ui::Label* Picture2;
  ui::PictureBox* PictDoppia;
  ui::PictureBox* PictOpzioni;
  ui::PictureBox* PictOpzione1;
  ui::PictureBox* PictOpzione2;
  ui::PictureBox* Pictok;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void pulsanti_mod_Norm() override;

  void PictSingola_Click();
  void PictDoppia_Click();
  void PictOpzione1_Click();
  void PictOpzione2_Click();
  void Pict_flagModifica_Click();
  void TexSpessore_KeyPress(int& KeyAscii);
  void PictOK_Click();
  void PictChiudi_Click();
  void VediFormato();
  void riempiLista();

 private:
  void Dimensioni(bool accoppiate);
  void Spunta(ui::PictureBox* p, bool on);
  // The two pairing ticks from OpzioneAccoppiamento.
  void SpunteAccoppiamento();
};

}  // namespace q4
