#pragma once
// The canvas routines on a window view without a window: a temporary home with its working
// folder, the landscape laser geometry (0.6 mm a pixel), an album of six album pages shown on
// record 5, the page canvas with a white background layer, the measure boxes, the opacity bar
// and the history list as loose controls, and the history on in a folder of the view's own.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "editing/photos/FinestraFoto.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

class AmbienteCanvas : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A photo in slot `slot` (the next layer) of the record shown, a w x h layer at x, y with the
  // slot filled (ratio w / h, opacity 255) and its data string; the photo selected.
  void Foto(int slot, int x, int y, int w, int h);
  void Seleziona(int foto);
  DatiFoto& Slot(int k);
  // The entries of the history list.
  QStringList Storia() const;

  QString lavoro;
  imaging::ImageCanvas x1, x2;
  std::unique_ptr<QWidget> contenitore;  // holds the loose controls
  ui::TextBox *Text_X = nullptr, *Text_Y = nullptr, *Text_L = nullptr, *Text_A = nullptr,
              *TextGradi = nullptr;
  ui::HScrollBar* HScroll1 = nullptr;
  ui::Label *LabPerCento = nullptr, *LabNomeFoto = nullptr;
  ui::ListBox* List2 = nullptr;
  ui::PictureBox* Pict_cancellaFoto = nullptr;
  FinestraPagina pagina;
  FinestraFoto ff;
  float larghezzaPrima = -1, larghezzaDopo = -1;  // what the view's resize memory received
};

}  // namespace q4::prova
