#pragma once
// The backup of the personal backgrounds into a folder the user picks (FormSalvaPersonal, with
// its name dialog FormSalvaNomeCartella for a new folder) and the restore from such a folder
// (FormSalvaPersonalRestore). Both copy every file and say at the end how many could not be
// copied; the copying itself is ArchivioSfondi's.
#include "foundation/CorniceDialogo.h"
#include "platform/forms/foldertree.h"

namespace q4 {

struct EsitoCopiaSfondi;

// What the two windows share: the tree, the path, the help picture, the progress panel.
class FinestraCopiaSfondi : public FinestraDialogo {
 public:
  ui::PictureBox* PictChiudi;
  ui::PictureBox* PictInfo;
  ui::PictureBox* PictSalva;
  ui::PictureBox* PictAnnulla;
  ui::CnTreeView* CnTreeView1;
  ui::Label* Label2;
  ui::Label* LabPercorso;
  ui::PictureBox* Pict_aiuto;
  ui::Timer* Timer1;
  ui::PictureBox* Picture6;
  ui::Label* LabPagine;

  QString PercorsoCorrente;
  QString PercorsoScelto;

  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;

  void CnTreeView1_SelChanged(const QString& percorso);
  void Timer1_Timer();
  void Pict_aiuto_Click();
  void PictInfo_Click();
  void PictAnnulla_Click();
  void PictChiudi_Click();

 protected:
  FinestraCopiaSfondi(const QString& nome, const QString& titolo);
  // The bar of a format: its label, then empty for `totale` files, then one step per file.
  void Avanza(const QString& etichetta, int fatti, int totale);
  // The end of a copy: one message, then the window closes.
  void FineCopia(const EsitoCopiaSfondi& esito);

  std::int16_t larghezzaBarra_ = 0;
  float passo_ = 0;
};

class FormSalvaPersonal : public FinestraCopiaSfondi {
 public:
  FormSalvaPersonal();

  ui::PictureBox* PictNuovaCartella;

  void Form_Load() override;
  void Form_Activate() override;
  void pulsanti_mod_Norm() override;
  void aggiornaPath();
  void PictNuovaCartella_Click();
  void PictSalva_Click();
};

class FormSalvaPersonalRestore : public FinestraCopiaSfondi {
 public:
  FormSalvaPersonalRestore();

  void Form_Load() override;
  void pulsanti_mod_Norm() override;
  void misureMin();
  void aggiornaPath();
  void PictSalva_Click();
};

class FormSalvaNomeCartella : public FinestraDialogo {
 public:
  FormSalvaNomeCartella();

  ui::PictureBox* PictChiudi;
  ui::PictureBox* Picture1;
  ui::TextBox* TextNomeCartella;
  ui::PictureBox* PictSalva;
  ui::PictureBox* PictAnnulla;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;
  void TextNomeCartella_KeyPress(int& KeyAscii);
  void PictSalva_Click();
  void PictAnnulla_Click();
  void PictChiudi_Click();
};

}  // namespace q4
