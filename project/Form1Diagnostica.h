#pragma once
// Form1: the layer diagnostic window. For one layer of the active editor's canvas it lists, one
// field a row, what the page record stores for that layer's slot beside what the canvas holds
// (the layer's box and the fields of its data string), so the user can read the two columns
// against each other. It computes no comparison and changes nothing in the album; every refresh
// makes layer 0 the current layer of the page editor's canvas.
//
// Reached by Ctrl+F12 only: the page editor's hidden Command1 runs ApriDiagnosticaPagina (the
// window stays open beside the editor), the cover editor's runs ApriDiagnosticaCopertina
// (modal). The class keeps the system's name inside its own namespace.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "album/DatiAlbum.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/listview.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}

namespace diagnostica {

// One row of the list: the label, the stored value ("File dati"), the live value ("ImagenEx").
struct RigaDiagnostica {
  QString Tipo;
  QString FileDati;
  QString ImagenEx;

  bool operator==(const RigaDiagnostica&) const = default;
};

// The layer's box as the canvas gave it at the last fill.
struct RiquadroCanvas {
  double PosX = 0;
  double PosY = 0;
  double Altezza = 0;
  double Larghezza = 0;
};

// The 19 rows of a layer: `record` is the page record (null: no album, the stored cells stay
// empty), `campi` the layer's data string split at every "[", untrimmed. Layer 0 lists the
// background descriptor and model number, then 17 rows of "-"; a photo layer its slot's
// fields (a layer above 20 has no slot: its stored cells stay empty).
std::vector<RigaDiagnostica> RigheDiagnostica(int livello, const DatiPagina* record,
                                              const QStringList& campi, const RiquadroCanvas& box);

// The picture of the layer: the slot's preview in the working folder, or the background's
// navigator image (a personal background's from the working folder, else from the program's
// "personalizzati\nav\"; a model's from its category's "nav\"). Empty when there is none.
QString ImmagineLivello(int livello, const DatiPagina* record);

// Where the window reads the live values. Empty CanvasPagina: the page editor's canvas when the
// editor is loaded. The cover editor sets CanvasCopertina.
struct SorgentiDiagnostica {
  std::function<imaging::ImageCanvas*()> CanvasPagina;
  std::function<imaging::ImageCanvas*()> CanvasCopertina;
};
SorgentiDiagnostica& sorgentiDiagnostica();

class Form1 : public ui::Form {
 public:
  Form1();

  using Striscia = ui::ControlBase<imaging::ThumbStrip>;

  ui::ListView* ListView1;
  Striscia* ImageEnMultiX1;
  ui::PictureBox* Frame1;
  ui::CommandButton* Command1;  // "<<<<"
  ui::CommandButton* Command2;  // ">>>>"
  ui::Label* Label1;
  ui::Label* Label2;
  ui::Label* Label3;

  // ---- the window's state ---------------------------------------------------------------
  std::int16_t LivelloMostrato = 0;
  std::uint8_t UltimoLivello = 0;
  double PosXCanvas = 0;
  double PosYCanvas = 0;
  double AltezzaCanvas = 0;
  double LarghezzaCanvas = 0;

  void Form_Load() override;
  void Form_Resize() override;
  void Form_DblClick() override;
  void ListView1_DblClick();
  void Command1_Click();
  void Command2_Click();

  // The fills from the page editor's canvas and from the cover editor's.
  void pagineSingola(int livello);
  void pagineCopertina(int livello);
  void visualizzaLista(int livello, const QStringList& campi);
  // The refresh: fill by EditorAttivo, picture, labels, title.
  void VediFoto();

 private:
  void Riempi(imaging::ImageCanvas* canvas, int livello);
  void ImpostaTitolo();
};

// The page editor's Command1_Click (Ctrl+F12): the window for the selected slot, shown beside
// the editor.
void ApriDiagnosticaPagina();
// The cover editor's: the window over the cover canvas, shown modally.
void ApriDiagnosticaCopertina();

}  // namespace diagnostica
}  // namespace q4
