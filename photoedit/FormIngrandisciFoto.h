#pragma once
// FormIngrandisciFoto: the photos of one page shown large. A strip at the bottom holds the
// page's photos as thumbnails numbered 1, 2, 3...; the large view above shows the chosen one
// whole, from its source photo (never its processed copy), with a zoom bar; the arrow keys move
// to the previous or the next album page. It changes nothing in the album.
//
//   forms().FormIngrandisciFoto().Apri();   // on PaginaCorrente, at the photo of FotoCorrente
#include <QString>
#include <vector>

#include "foundation/CorniceDialogo.h"
#include "photoedit/PulsantiFoto.h"

namespace q4 {

namespace imaging {
class ImageCanvasWidget;
class ThumbStrip;
}  // namespace imaging

class FormIngrandisciFoto : public FinestraDialogo {
 public:
  FormIngrandisciFoto();

  // Shows the viewer modally on record PaginaCorrente.
  void Apri();

  imaging::ImageCanvasWidget* ImageEnX1;  // the large view
  imaging::ThumbStrip* ImageEnMultiX1;    // the page's photos
  ui::PictureBox* Pict_trasparenza;
  ui::HScrollBar* HScroll1;
  ui::Label* LabPerCento;
  ui::PictureBox* PictIndietro;
  ui::Label* LabPagina;
  ui::PictureBox* PictAvanti;
  ui::PictureBox* PictEsci;

  int PaginaVista = 0;
  // The slot of each strip item, in strip order.
  std::vector<int> SlotStriscia;
  // The file the large view shows (empty when none could be read).
  QString FotoMostrata;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void pulsanti_mod_Norm() override;

  void leggeLaPagina();
  void MostraElemento(int k);
  void Avanti();
  void Indietro();
  void HScroll1_Change();
  void ImageEnX1_ViewChange();

 private:
  void Apertura();
  bool aperto_ = false;
  bool seguendo_ = false;
};

}  // namespace q4
