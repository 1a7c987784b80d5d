#pragma once
// FormSceltaFoto: one photo chosen from the user's folders (for a personal background). A folder
// tree and one strip; the photo last clicked can be turned; OK returns its path in FotoScelta
// with RisultatoDialogo -1. The index goes back to the first photo whenever a folder loads, and
// OK without a photo there does nothing.
#include <QString>
#include <memory>
#include <optional>

#include "foundation/CorniceDialogo.h"
#include "platform/forms/foldertree.h"
#include "platform/forms/popupmenu.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
class ThumbStrip;
}  // namespace imaging

class FormSceltaFoto : public FinestraDialogo {
 public:
  FormSceltaFoto();
  ~FormSceltaFoto() override;

  ui::CnTreeView* CnTreeView1;
  imaging::ThumbStrip* ImageEnMultiX1;
  std::unique_ptr<imaging::ImageCanvas> ImageEnX2;
  ui::PictureBox* Picture2;
  ui::Label* LabCaricamentiInCorso;
  BarraProgresso Barra;
  ui::Label* Label1;
  ui::Label* LabPercorso;
  ui::Label* LabPercorso2;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictEsci;
  ui::PictureBox* PictRuota;
  ui::PictureBox* PictRuota_sx;
  std::unique_ptr<ui::PopupMenu> Mnu_ruota;
  ui::MenuItem* Mnu_orario;
  ui::MenuItem* Mnu_antiorario;

  int IndiceFotoScelta = 0;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void ControllaNrFoto();
  void CnTreeView1_SelChanged(const QString& path);
  void PictOK_Click();
  void PictEsci_Click();
  void PictRuota_Click();
  void PictRuota_sx_Click();

 private:
  bool occupato_ = false;
};

// Shows the chooser and gives the chosen photo's path; none when the user closed it.
std::optional<QString> ScegliUnaFoto();

}  // namespace q4
