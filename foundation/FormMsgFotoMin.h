#pragma once
// FormMsgFotoMin: the message dialog with a thumbnail strip of the photos a check of the photo
// intake did not like (too small for a good print, or one photo too large).
//
// The caller sets MsgRiga1, MsgRiga2 and FotoFuoriMisura (paths from entry 1 up), and
// StatoIntake[1] for a refusal that offers OK alone, shows the window modally and reads
// RisultatoDialogo: -1 for OK (button or Enter), 0 otherwise. MsgConAnnulla is not read.
#include <QStringList>

#include "foundation/CorniceDialogo.h"

namespace q4 {

namespace imaging {
class ThumbStrip;
}

class FormMsgFotoMin : public FinestraDialogo {
 public:
  FormMsgFotoMin();

  imaging::ThumbStrip* ImageEnMultiX1;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictChiudi;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void PictOK_Click();
  void PictAnnulla_Click();
  void PictChiudi_Click();
  void PictOK_MouseMove(int Button, int Shift, double X, double Y);

 private:
  // The two texts read whole: a box grows to its text, the window with it.
  void AdattaAlTesto();
};

// The window over the active one with its two lines and `foto` in its strip, OK alone when
// `soloOk` (a refusal); true when it was left with OK.
bool MostraFotoFuoriMisura(const QString& riga1, const QString& riga2, const QStringList& foto,
                           bool soloOk);

}  // namespace q4
