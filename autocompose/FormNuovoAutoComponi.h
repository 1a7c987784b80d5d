#pragma once
// FormNuovoAutoComponi: the photo picker of an automatic album. The folder tree (from the
// user's home) fills the folder strip; the user adds the selected or all photos to the chosen
// strip, takes some out, asks for date order, and reads the least and most photos the pages
// can take. OK runs ConfermaSceltaAuto onto the page editor's photo strip.
#include "foundation/CorniceDialogo.h"

namespace ui {
class CnTreeView;
}

namespace q4 {

namespace imaging {
class ThumbStrip;
class ThumbStripModel;
}  // namespace imaging

class FormNuovoAutoComponi : public FinestraDialogo {
 public:
  FormNuovoAutoComponi();
  ~FormNuovoAutoComponi() override;

  ui::CnTreeView* CnTreeView1;
  imaging::ThumbStrip* ImageEnMultiX1;  // the photos of the folder
  imaging::ThumbStrip* ImageEnMultiX2;  // the chosen photos, in the order of use
  ui::TextBox* TexNomeAlbum;
  ui::PictureBox *PictAggiungi, *PictAggiungiTutte, *PictTogli, *Pict_ordina;
  ui::Label *LabMin, *LabMax, *LabPag, *LabFoto, *LabCaricamentiInCorso;
  ui::PictureBox *PictOK, *PictAnnulla, *PictEsci;
  bool OrdinaPerData = false;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void pulsanti_mod_Norm() override;

  void CnTreeView1_SelChanged(const QString& cartella);
  void PictAggiungi_Click(bool tutte);
  void PictTogli_Click();
  void Pict_ordina_Click();
  void PictOK_Click();
  void aggiornaContatoreFoto();
  // The add, take-out, order and OK commands on or off (off while a pass runs).
  void PulsantiAttivi(bool attivi);

  // The page editor's photo strip, which receives the copies; the loaded editor's by default.
  std::function<imaging::ThumbStripModel*()> StrisciaEditor;
};

}  // namespace q4
