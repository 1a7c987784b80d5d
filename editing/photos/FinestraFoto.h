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
  // The layouts strip and the masks strip refilled for the page and the selected photo.
  std::function<void()> RiempiElencoLayout;
  std::function<void()> RiempiElencoEffettiMaschere;
  // The tab press of the navigator panel (tab index, button), the layouts menu kept closed.
  std::function<void(int indice, int pulsante)> PictPannellino_MouseDown;
  // The top of the strip rectangle of the navigator panel.
  std::function<int()> AltoStriscia;
  // The photo editing dialogs, shown modally; each leaves DialogoAnnullato as it ended.
  std::function<void()> FormModifica_foto;
  std::function<void()> FormModifica_OcchiRossi;
  std::function<void()> FormRitaglio;
};

}  // namespace q4
