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
#include <QHash>
#include <QStringList>
#include <memory>

#include "album/DatiAlbum.h"
#include "foundation/CorniceDialogo.h"
#include "platform/forms/foldertree.h"
#include "platform/forms/popupmenu.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
class ThumbStrip;
}  // namespace imaging

class FormCartelle : public FinestraDialogo {
 public:
  FormCartelle();
  ~FormCartelle() override;

  ui::CnTreeView* CnTreeView1;
  imaging::ThumbStrip* ImageEnMultiX1;              // the folder list
  imaging::ThumbStrip* ImageEnMultiX2;              // the chosen list
  std::unique_ptr<imaging::ImageCanvas> ImageEnX2;  // scratch image of the rotate step
  ui::PictureBox* Pict_giu;
  ui::PictureBox* Pict_su;
  ui::PictureBox* Pict_tutte_giu;
  ui::PictureBox* Pict_tutte_su;
  ui::Label* Picture6_0;  // the select-all boxes' captions
  ui::Label* Picture6_1;
  ui::PictureBox* PictOrdina;
  ui::PictureBox* Pict_ordina;
  ui::Label* LabOrdina;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::Label* LabPercorso;
  ui::Label* LabPercorso2;
  ui::PictureBox* Picture2;  // the progress panel
  ui::Label* LabCaricamentiInCorso;
  BarraProgresso Barra;
  ui::PictureBox* PictRuota;
  ui::PictureBox* PictRuota_sx;
  std::unique_ptr<ui::PopupMenu> Mnu_ruota;
  ui::MenuItem* Mnu_orario;
  ui::MenuItem* Mnu_antiorario;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictEsci;

  // Form variables.
  int IndiceMiniatura = 0;
  int IndiceScelta = 0;
  Flag OrdinaPerData = Falso;
  int UltimaFotoCartella = -1;
  int UltimaFotoScelta = -1;
  int TotaleFotoCartella = 0;
  int TotaleFotoScelte = 0;
  Flag TutteCartella = Falso;
  Flag TutteScelte = Falso;

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void ControllaNrFoto();
  void PulsantiAttivi();
  void PulsantiInattivi();
  void controllaCheckOrdina();
  void CnTreeView1_SelChanged(const QString& path);
  void OrdnaFoto();

  void ImageEnMultiX1_ThumbClick(int i);
  void ImageEnMultiX1_ThumbDblClick(int i);
  void ImageEnMultiX2_ThumbClick(int i);
  void ImageEnMultiX2_ThumbDblClick(int i);
  void ImageEnMultiX2_StripMouseDown(int button, int shift, int x, int y);
  void Pict_giu_Click();
  void Pict_su_Click();
  void Pict_tutte_giu_Click();
  void Pict_tutte_su_Click();
  void Pict_ordina_Click();
  void PictRuota_Click();
  void PictRuota_sx_Click();
  void PictOK_Click();
  void PictEsci_Click();
  void PictAnnulla_MouseDown();

  // The chosen list's files, in strip order.
  QStringList FotoScelte() const;
  // The file whose shooting date a chosen photo goes by: the photo a turned copy was made from.
  QString OrigineData(const QString& foto) const;
  // True while a long step runs.
  bool Occupato() const { return occupato_ > 0; }

 private:
  void Prendi(const QString& foto, imaging::ThumbStrip& destinazione);
  void SpostaSelezionate(imaging::ThumbStrip& da, imaging::ThumbStrip& a, int ultima);
  void SelezionaTutte(imaging::ThumbStrip& striscia, Flag& stato, ui::PictureBox* casella,
                      ui::Label* contatore, int ultima);
  void MostraRuota(bool v);
  void Ruota(float angolo);
  void Barra_(int totale);
  void Passo(int k);
  void MostraPannello(bool v);
  QHash<QString, QString> origineRuotate_;  // a turned copy and the photo it was made from
  int occupato_ = 0;
  float inizioBarra_ = 0;
  float passoBarra_ = 0;
};

}  // namespace q4
