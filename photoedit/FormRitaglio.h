#pragma once
// FormRitaglio: crops one placed photo. It shows the slot's image (its processed copy when the
// retouch note names one, else the source photo) at full resolution, lets the user draw a
// rectangle (Alt keeps its proportions) or type its width and height in millimetres, applies the
// crop in the view as often as wanted, and on OK writes the cropped image as the slot's
// processed copy in "CopiaFoto" and then the note "ritaglio|…" into the slot and field 12 of
// the layer string of the bound canvas. The source photo is never written.
//
//   if (forms().FormRitaglio().Apri(ImageEnX1)) { rebuild the preview from the copy, ... }
// Apri returns true when OK stored the copy and the note (DialogoAnnullato False). A copy that
// cannot be written is reported once and the dialog ends as cancelled, note and old copy as
// they were.
#include "foundation/CorniceDialogo.h"
#include "photoedit/PulsantiFoto.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
class ImageCanvasWidget;
}  // namespace imaging

class FormRitaglio : public FinestraDialogo {
 public:
  FormRitaglio();

  bool Apri(imaging::ImageCanvas* canvas);

  imaging::ImageCanvasWidget* ImageEnX1;  // the photo, 768 x 501
  ui::PictureBox* PictApplica;
  ui::PictureBox* Pict_ripristina;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictEsci;
  ui::Label* Label2;
  ui::TextBox* Tx_X;  // width in millimetres
  ui::Label* Label3;
  ui::TextBox* Tx_Y;  // height in millimetres
  ui::Label* LabMessaggio;

  bool RitaglioApplicato = false;
  // The photo shown could be read (an empty view is never written).
  bool FotoCaricata = false;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void azzeraVariabili();
  void calcolaMisure();
  void MisureDallaSelezione();

  void PictApplica_Click();
  void Pict_ripristina_Click();
  void PictOK_Click();
  void PictAnnulla_Click();
  void Tx_KeyPress(ui::TextBox* casella, int& KeyAscii);

 private:
  imaging::ImageCanvas* canvas_ = nullptr;
  PulsantiFoto pulsanti_;
};

}  // namespace q4
