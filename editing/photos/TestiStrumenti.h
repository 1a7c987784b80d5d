#pragma once
// The texts both editor windows show on the controls they have in common, written once here:
// the tooltips the photo tools, the history buttons and the photo loader carry from the design,
// the lock button's tooltip that follows the lock of the photo under the pointer, and the
// opacity panels as designed (the background panel's heading, the per-cent captions, the bars
// from 0 to 255 in steps of 2 and 10, at 10 until a photo or the background is chosen).
#include <QString>

class QWidget;

namespace ui {
class HScrollBar;
class Label;
}  // namespace ui

namespace q4 {

// The controls of a window that take these texts. A window leaves null what it does not have
// and what carries no design text in it.
struct ControlliConTesto {
  QWidget* Pict_allineaSU = nullptr;
  QWidget* Pict_allineaGiu = nullptr;
  QWidget* Pict_allineaSX = nullptr;
  QWidget* Pict_allineaDX = nullptr;
  QWidget* Pict_PortaSu = nullptr;
  QWidget* Pict_PortaGiu = nullptr;
  QWidget* Pict_ingrandisce = nullptr;
  QWidget* Pict_riduce = nullptr;
  QWidget* Pict_ripristina = nullptr;
  QWidget* Pict_ritaglio = nullptr;
  QWidget* Pict_modificaFoto = nullptr;
  QWidget* Pict_occhiRossi = nullptr;
  // The rotate buttons share one text until their first hover names each one's command.
  QWidget* Pict_ruota = nullptr;
  QWidget* Pict_ruota_off = nullptr;
  QWidget* Pict_BloccaFoto = nullptr;
  QWidget* Pict_cancellaFoto = nullptr;
  QWidget* Pict_p_storia = nullptr;
  QWidget* Pict_chiudiStoria = nullptr;
  QWidget* PictCaricaFoto = nullptr;
  QWidget* PictCancellaEffetto = nullptr;
  ui::Label* TitoloSfondo = nullptr;  // the heading of the background options panel
  ui::Label* LabPerCento = nullptr;
  ui::Label* LabPerCento_sfondo = nullptr;
  ui::HScrollBar* HScroll1 = nullptr;  // the photo opacity bar
  ui::HScrollBar* HScroll2 = nullptr;  // the background opacity bar
};

// The controls both windows have under the same names, each taking its text in both.
template <class Finestra>
ControlliConTesto ControlliComuni(const Finestra& f) {
  ControlliConTesto c;
  c.Pict_allineaSU = f.Pict_allineaSU;
  c.Pict_allineaGiu = f.Pict_allineaGiu;
  c.Pict_allineaSX = f.Pict_allineaSX;
  c.Pict_allineaDX = f.Pict_allineaDX;
  c.Pict_PortaSu = f.Pict_PortaSu;
  c.Pict_PortaGiu = f.Pict_PortaGiu;
  c.Pict_ripristina = f.Pict_ripristina;
  c.Pict_ritaglio = f.Pict_ritaglio;
  c.Pict_modificaFoto = f.Pict_modificaFoto;
  c.Pict_occhiRossi = f.Pict_occhiRossi;
  c.PictCaricaFoto = f.PictCaricaFoto;
  c.PictCancellaEffetto = f.PictCancellaEffetto;
  c.LabPerCento = f.LabPerCento;
  c.LabPerCento_sfondo = f.LabPerCento_sfondo;
  c.HScroll1 = f.HScroll1;
  c.HScroll2 = f.HScroll2;
  return c;
}

// Gives each control its design text; run once when the window makes its controls, before any
// handler is attached to the bars.
void TestiDiProgetto(const ControlliConTesto& c);

// The lock button's tooltip over a photo locked or not: what a click will do to it.
QString SuggerimentoBloccaFoto(bool bloccata);

}  // namespace q4
