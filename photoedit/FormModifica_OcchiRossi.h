#pragma once
// FormModifica_OcchiRossi: removes red eyes from one placed photo. It starts from the slot's
// image (its processed copy when the retouch note names one, so an earlier crop stays, else the
// source photo), lets the user mark each eye with a round selection and correct the red inside
// it, as often as needed (Space moves the photo in the view until the next key), and on OK,
// with or without a correction, writes the shown image as the slot's processed copy and then
// the note "occhi rossi|…" into the slot and field 12 of the bound canvas's layer string.
//
//   if (forms().FormModifica_OcchiRossi().Apri(ImageEnX1)) { rebuild the preview, ... }
// Apri returns true when OK stored the copy and the note. A copy that cannot be written is
// reported once and the dialog ends as cancelled, note and old copy as they were.
#include <QString>

#include "foundation/CorniceDialogo.h"
#include "photoedit/PulsantiFoto.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
class ImageCanvasWidget;
}  // namespace imaging

class FormModifica_OcchiRossi : public FinestraDialogo {
 public:
  FormModifica_OcchiRossi();

  bool Apri(imaging::ImageCanvas* canvas);

  imaging::ImageCanvasWidget* ImageEnX1;  // the photo, 753 x 651
  ui::PictureBox* PictApplica;
  ui::PictureBox* Pict_ripristina;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictEsci;

  QString FotoDaCorreggere;
  bool FotoCaricata = false;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void azzeraVariabili();
  void PictApplica_Click();
  void Pict_ripristina_Click();
  void PictOK_Click();
  void PictAnnulla_Click();
  void ImageEnX1_KeyDown(int& KeyCode, int Shift);
  void ImageEnX1_KeyPress(int& KeyAscii);

 private:
  imaging::ImageCanvas* canvas_ = nullptr;
  PulsantiFoto pulsanti_;
};

}  // namespace q4
