#pragma once
// FormStampa: the second dialog of a print job of single pages. Pages and cover, pages only or
// the cover only, and the album pages from one number to another (0 is the inside front cover).
// It prints nothing: StampaCopertina, SoloCopertina, IntervalloScelto, StampaDaPagina,
// StampaAPagina and DialogoAnnullato carry its choice.
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/CorniceDialogo.h"
#include "platform/forms/popupmenu.h"

namespace q4 {

// A range typed in the two boxes, for an album of `pagine` pages: empty when it holds, else the
// two lines of the message that tells what is wrong. A box reads its leading digits; an empty
// first box reads 0 (the inside front cover), an empty last box is a missing page.
struct ErroreIntervallo {
  QString riga1, riga2;
  int campo = 0;  // 1 the first box, 2 the second
  bool valido() const { return riga1.isEmpty(); }
};
ErroreIntervallo ControllaIntervallo(const QString& da, const QString& a, int pagine);

class FormStampa : public FinestraDialogo {
 public:
  FormStampa();

  ui::PictureBox* PictChiudi;
  ui::Label* Picture1;
  ui::TextBox* TextDA;
  ui::Label* Picture2;
  ui::TextBox* TextA;
  ui::PictureBox* Pict_opzioni;
  ui::PictureBox* Pict_Pag_Copertina;
  ui::PictureBox* Pict_Pagine;
  ui::PictureBox* Pict_Copertina;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::Label* Label3;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  // "tutte": its one entry "tutte le pagine", shown by the right button on the window's ground,
  // the choices and the two box captions.
  std::unique_ptr<ui::PopupMenu> M_tutt;

  std::uint8_t MemoDaPagina = 0;
  std::uint8_t MemoAPagina = 0;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseDown(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void Pict_Pag_Copertina_Click();
  void Pict_Pagine_Click();
  void Pict_Copertina_Click();
  void Mnu_tutte_Click();
  void TextDA_KeyPress(int& KeyAscii);
  void TextA_KeyPress(int& KeyAscii);
  void PictOK_Click();
  void PictAnnulla_Click();

 private:
  void Scelta(int quale);
  void Memorizza();
  int scelta_ = 0;
  bool attivata_ = false;  // this opening's first activation has put the caret in TextDA
};

}  // namespace q4
