#pragma once
// FormCartelle: the photo-folder dialog. A folder tree on the left; the photos of the chosen
// folder as thumbnails in the folder list above; the photos the user wants gathered in the
// chosen list below (double click, arrow buttons, select-all boxes), turned by a quarter where
// needed, the folder list sorted by shooting date on request. OK checks the chosen photos and
// copies them upright and resized into the project, appending the copies to the editors' photo
// strips; it closes with RisultatoDialogo -1 only when photos were added.
//
// While a move, a sort, a folder loading or the OK runs the dialog takes no input (tree, strips,
// Esc included) but repaints its bar and label.
#include "intake/FinestraDueStrisce.h"

namespace q4 {

class FormCartelle : public FinestraDueStrisce {
 public:
  FormCartelle();
  ~FormCartelle() override;

  ui::Label* Label1;  // "totale foto = " of the folder list and of the chosen list
  ui::Label* Label2;
  ui::Label* LabPercorso;
  ui::Label* LabPercorso2;

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  void ControllaNrFoto() override;
  void PictOK_Click() override;
  void PictEsci_Click() override;
  void PictAnnulla_MouseDown();

 protected:
  ui::Label* ContatoreCartella() const override { return Label1; }
  ui::Label* ContatoreSelezione(bool cartella) const override { return cartella ? Label1 : Label2; }
  void CartellaCaricata(const QString& path) override;
};

}  // namespace q4
