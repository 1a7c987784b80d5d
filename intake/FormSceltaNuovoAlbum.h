#pragma once
// The three choice dialogs of a new album: its format, its printer type and its kind of
// composition. Each choice writes its values, appends one line to the page editor's choice list
// ListaScelte and closes; the close button and Esc close without a choice (DialogoAnnullato
// True), which the new-album command takes as a step back. Every other key is dropped.
#include "album/DatiAlbum.h"
#include "foundation/CorniceDialogo.h"

namespace q4 {

class FormFormatoPagina : public FinestraDialogo {
 public:
  FormFormatoPagina();

  ui::PictureBox* Pict_O_off;
  ui::PictureBox* Pict_V_off;
  ui::PictureBox* Pict_Q_off;
  ui::PictureBox* Pict_Provini;  // contact sheets: hidden, a new album cannot be made of them
  ui::PictureBox* PictChiudi;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void Pict_O_off_Click();
  void Pict_V_off_Click();
  void Pict_Q_off_Click();
  void Pict_Provini_Click();
  void PictChiudi_Click();

 private:
  void Scegli(const QString& formato, const QString& riga);
};

class FormTipoStampante : public FinestraDialogo {
 public:
  FormTipoStampante();

  ui::PictureBox* Pict_Laser;
  ui::PictureBox* Pict_fotografica;
  ui::PictureBox* PictEsci;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void Pict_Laser_Click();
  void Pict_fotografica_Click();
  void PictEsci_Click();

 private:
  void Scegli(bool laser, const QString& riga);
};

class FormTipoComposizione : public FinestraDialogo {
 public:
  FormTipoComposizione();

  ui::PictureBox* PictAutocomp;
  ui::PictureBox* PictCompLibera;
  ui::PictureBox* PictAnnulla;  // placed, never shown
  ui::PictureBox* PictEsci;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void PictAutocomp_Click();
  void PictCompLibera_Click();
  void PictEsci_Click();
};

// The values of a square album's printer type: laser, print model 0, no layout suffix, as its
// page geometry and the open of a saved square album have them.
void ImpostaStampanteQuadrato();

}  // namespace q4
