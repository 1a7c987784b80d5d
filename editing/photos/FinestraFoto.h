#pragma once
// What the photo commands use of the page editor window: the page routines' view of it, the
// second scratch canvas, the photo strip, the controls the commands show, hide or write, and
// the window entries of later subsystems. The window fills one of these once; a test fills only
// what it needs. A control left null or an entry left empty is skipped, as a failing statement
// is: a dialog entry left empty makes its command do nothing.
#include <QString>
#include <functional>

class QWidget;

namespace ui {
class Label;
class PictureBox;
class TextBox;
}  // namespace ui

namespace q4 {

namespace imaging {
class ImageCanvas;
class ThumbStripModel;
}  // namespace imaging
struct FinestraPagina;

struct FinestraFoto {
  FinestraPagina* pagina = nullptr;
  imaging::ImageCanvas* ImageEnX3 = nullptr;           // the scratch canvas of the fillets
  imaging::ThumbStripModel* ImageEnMultiX1 = nullptr;  // the photo strip
  QWidget* Pic_contenitore_puls_foto = nullptr;
  QWidget* ListaScelte = nullptr;
  QWidget* PictCancella_Foto = nullptr;
  ui::PictureBox* Pict_BloccaFoto = nullptr;
  ui::PictureBox* Pict_ombra = nullptr;
  ui::TextBox* TextGradi = nullptr;
  // The typed position and size of the selected photo, in millimetres.
  ui::TextBox* Text_X = nullptr;
  ui::TextBox* Text_Y = nullptr;
  ui::TextBox* Text_L = nullptr;
  ui::TextBox* Text_A = nullptr;
  QWidget* Pict_trasparenza = nullptr;  // the photo opacity panel
  // The photo tools whose pictures follow the lock of the selected photo.
  ui::PictureBox* Pict_allineaSU = nullptr;
  ui::PictureBox* Pict_allineaGiu = nullptr;
  ui::PictureBox* Pict_allineaSX = nullptr;
  ui::PictureBox* Pict_allineaDX = nullptr;
  ui::PictureBox* Pict_occhiRossi = nullptr;
  ui::PictureBox* Pict_modificaFoto = nullptr;
  ui::PictureBox* Pict_cancellaFoto = nullptr;
  ui::PictureBox* Pict_ombra_OFF = nullptr;
  ui::PictureBox* Pict_ruota = nullptr;
  ui::PictureBox* Pict_ruota_off = nullptr;
  ui::PictureBox* Pict_ritaglio = nullptr;
  // The masks and frames strips (the controls are the page view's ImageEnMultiX[4] and [5]).
  imaging::ThumbStripModel* ImageEnMultiX5 = nullptr;
  imaging::ThumbStripModel* ImageEnMultiX6 = nullptr;

  // ---- the window's own routines ----------------------------------------------------------
  // A picture of the button stores on a button (FormPulsantiBis with `bis`).
  std::function<void(ui::PictureBox*, const QString&, bool bis)> MostraPulsante;
  // Navigator strip 1 to 6 put back where the navigator layout shows it.
  std::function<void(int striscia)> RimettiStriscia;
  std::function<void()> pulsanti_mod_foto_Norm;
  // The guide lines put on the selected layer, the position and the size boxes read from it.
  std::function<void()> SpostaLineeGuida;
  std::function<void()> MisureXY_legge;
  std::function<void()> MisureWH_legge;
  // The window's views of the chosen photo brought up to date after a command changed which
  // photo is chosen: its boxes, and its angle box in view with its angle or hidden with none.
  // Unlike a selection by the mouse, it leaves the text selection as it stands.
  std::function<void()> MostraFotoScelta;
  // The layouts strip and the masks strip refilled for the page and the selected photo.
  std::function<void()> RiempiElencoLayout;
  std::function<void()> RiempiElencoEffettiMaschere;
  // The tab press of the navigator panel (tab index, button), the layouts menu kept closed.
  std::function<void(int indice, int pulsante)> PictPannellino_MouseDown;
  // The top and the left of the strip rectangle of the navigator panel.
  std::function<int()> AltoStriscia;
  std::function<int()> SinistraStriscia;
  // A resize by the measure boxes keeps the layer's width before it and the slot's after it
  // where the window's own resize by the mouse compares them.
  std::function<void(float larghezza)> LarghezzaPrima;
  std::function<void(float larghezza)> LarghezzaDopo;
  // The photo editing dialogs, shown modally; each leaves DialogoAnnullato as it ended.
  std::function<void()> FormModifica_foto;
  std::function<void()> FormModifica_OcchiRossi;
  std::function<void()> FormRitaglio;

  // ---- what the measures use of the window: another window gives its own --------------------
  // The millimetres one canvas pixel stands for (the album format's MmPerPixel when empty).
  std::function<double()> MmPerPixel;
  // The area a photo must touch to stay on the canvas (the page when empty); a photo typed
  // wholly outside it goes back to the strip.
  std::function<double()> AreaLarghezza;
  std::function<double()> AreaAltezza;

  double Millimetri() const;
  bool FuoriArea(double sinistra, double alto, double larghezza, double altezza) const;
};

}  // namespace q4
