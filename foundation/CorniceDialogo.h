#pragma once
// The frame every dialog shares, and the routines that do its work.
//
// A dialog is a borderless window with a picture title bar by which it is dragged, picture
// strips along its right and bottom edges and a corner piece, a close button in the top-right
// corner and picture buttons along the bottom edge whose pictures change under the pointer.
// FinestraDialogo builds the frame; a dialog derives from it, adds its own controls and, in
// its Form_Load, calls ImpostaCornice with its size and then places its buttons with
// PosizionaPulsanteChiudi and TopPulsantiBasso.
//
// The routines take the window as a plain widget and find its controls by name, so any
// window with a control named "PictBarrettaInterna" can show progress.
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace q4 {

// ---- dragging -----------------------------------------------------------------------------
// A press on a title bar: keeps the pointer position within it (TrascinaX, TrascinaY), to the
// nearest whole number, halves to even.
void AfferraFinestra(double x, double y);
// A pointer move over the title bar with the left button held: moves the window by the
// pointer's travel since the press (x, y: the pointer within the title bar, pixels), then lets
// pending events run. A maximised or minimised window stays where it is.
void TrascinaFinestra(double x, double y, QWidget& finestra);

// ---- placing buttons ----------------------------------------------------------------------
// Puts the button n-th from the right on the top edge: left = inner width - n x button width
// - 5 x n, top = 5.
void PosizionaPulsanteChiudi(QWidget& finestra, QWidget& pulsante, std::uint8_t n);
// The top that puts the button 15 pixels above the bottom edge.
std::int16_t TopPulsantiBasso(QWidget& finestra, QWidget& pulsante);

// ---- progress bar -------------------------------------------------------------------------
// Moves the window's PictBarrettaInterna to left = minus its inner width (the bar shows
// empty) and returns that width; 0 when the window has no such control.
std::int16_t AzzeraBarraProgresso(QWidget& finestra);
// The same on PictBarrettaInterna_2 (the second bar of the print preview window).
std::int16_t AzzeraBarraProgresso2(QWidget& finestra);
// The inner width of the window's PictBarrettaInterna divided by the number of steps: how far
// the bar moves per item. 0 when n is 0 or there is no bar.
float PassoBarraProgresso(QWidget& finestra, std::int32_t n);

// The two pictures of a progress bar on a window: PictBarrettaEsterna (the empty bar, 247 x
// 13) holding PictBarrettaInterna (the full bar, 264 x 15) at top 0; `suffisso` "_2" names the
// second bar. The caller places the outer bar.
struct BarraProgresso {
  ui::PictureBox* PictBarrettaEsterna = nullptr;
  ui::PictureBox* PictBarrettaInterna = nullptr;
};
BarraProgresso CreaBarraProgresso(QWidget* finestra, const QString& suffisso = {});

// The progress panel of the photo dialogs: the grey 300 x 64 panel "Picture2" at (left, top) of
// `finestra`, its centred caption "LabCaricamentiInCorso" and the bar under it.
struct PannelloProgresso {
  ui::PictureBox* Picture2 = nullptr;
  ui::Label* LabCaricamentiInCorso = nullptr;
  BarraProgresso Barra;
};
PannelloProgresso CreaPannelloProgresso(QWidget* finestra, int left, int top);

// The progress panel of the personal background windows: the grey 404 x 120 panel "Picture6"
// at (left, top) of `finestra`, hidden, its italic centred caption "LabPagine" and the bar.
struct PannelloPagine {
  ui::PictureBox* Picture6 = nullptr;
  ui::Label* LabPagine = nullptr;
};
PannelloPagine CreaPannelloPagine(QWidget* finestra, int left, int top);

// ---- the frame ----------------------------------------------------------------------------
class FinestraDialogo : public ui::Form {
 public:
  ui::PictureBox* PictTitoloFinestra = nullptr;  // 3000 x 41, clipped by the window
  // The window's title (its Caption, "QUARNELO4" unless the window sets its own), drawn on the
  // title bar and kept in step with it.
  ui::Label* LabTitoloFinestra = nullptr;
  ui::PictureBox* PictFineDX = nullptr;     // right edge strip, 8 wide
  ui::PictureBox* PictFineBasso = nullptr;  // bottom edge strip, 8 high
  ui::PictureBox* PictAngolo = nullptr;     // bottom-right corner, 8 x 8

  // Every picture button back to its rest picture; the pointer-move handlers of the window
  // surface, the labels, the title bar and each button run it first.
  virtual void pulsanti_mod_Norm() {}

 protected:
  // `nome` is the window's name (its objectName): FormAttivo and the tests know it by it.
  explicit FinestraDialogo(const QString& nome);

  // Title bar at (0, 0), the window's size (twips, 15 to a pixel), then the corner and the
  // edge strips for that size.
  void ImpostaCornice(int larghezzaTwips, int altezzaTwips);
  // The corner and the edge strips for the window's present size.
  void PosizionaBordi();

  // A picture button of the window showing `immagine` of FormPulsanti, sized to its picture
  // (to the given size while the picture is missing).
  ui::PictureBox* CreaPulsante(const QString& nomeControllo, const QString& immagine, int larghezza,
                               int altezza);
  static void MostraImmagine(ui::PictureBox* pulsante, const QString& immagine);
  // Under the pointer the button shows `giallo` of FormPulsanti, once every button of the
  // window went back to rest; with `quando`, only while it holds (a button at its limit keeps
  // its rest picture).
  void GialloAlPassaggio(ui::PictureBox* pulsante, const QString& giallo,
                         std::function<bool()> quando = {});
  // The italic caption "non visualizzare più" beside a notice's tick box, at (left, top).
  ui::Label* CreaDidascaliaNonMostrare(int left, int top);
  // The keys of a dialog with an OK button: Enter is OK, Esc closes, and no key goes on to a
  // control of the window.
  void TastiOkEsc(int& KeyCode, const std::function<void()>& ok);

  void changeEvent(QEvent* e) override;

  // The title bar's handlers, wired by the constructor: a press keeps the grip point, a move
  // first resets the buttons and then, with the left button alone held, drags the window.
  virtual void PictTitoloFinestra_MouseDown(int Button, int Shift, double X, double Y);
  virtual void PictTitoloFinestra_MouseMove(int Button, int Shift, double X, double Y);
};

}  // namespace q4
