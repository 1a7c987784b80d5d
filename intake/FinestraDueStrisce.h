#pragma once
// FinestraDueStrisce: what the two photo-gathering dialogs share (the photo-folder dialog and
// the automatic-composition picker). A folder tree; the photos of the chosen folder as
// thumbnails in the folder strip above; the photos the user wants gathered in the chosen strip
// below (double clicks, the arrow buttons, the select-all boxes with their captions), turned by
// a quarter where needed (buttons and the chosen strip's pop-up menu), the folder strip sorted
// by shooting date on request; a progress panel with its bar; OK, Annulla and the close button.
//
// A dialog derives from it, places the controls for its own size, adds what is its own and
// gives its own count of the strips (ControllaNrFoto) and what follows a move.
//
// While a move, a sort or a folder loading runs the dialog takes no input (tree, strips, Esc
// included) but repaints its bar and label.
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

class FinestraDueStrisce : public FinestraDialogo {
 public:
  ~FinestraDueStrisce() override;

  ui::CnTreeView* CnTreeView1;
  imaging::ThumbStrip* ImageEnMultiX1;              // the folder strip
  imaging::ThumbStrip* ImageEnMultiX2;              // the chosen strip
  std::unique_ptr<imaging::ImageCanvas> ImageEnX2;  // scratch image of the turn step
  ui::PictureBox* Pict_giu;
  ui::PictureBox* Pict_su;
  ui::PictureBox* Pict_tutte_giu;
  ui::PictureBox* Pict_tutte_su;
  ui::Label* Picture6_0;  // the select-all boxes' captions: folder strip, chosen strip
  ui::Label* Picture6_1;
  ui::PictureBox* PictOrdina;
  ui::PictureBox* Pict_ordina;
  ui::Label* LabOrdina;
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
  int IndiceMiniatura = 0;  // the folder-strip thumbnail last clicked
  int IndiceScelta = 0;     // the chosen-strip thumbnail last clicked or last added
  Flag OrdinaPerData = Falso;
  int UltimaFotoCartella = -1;
  int UltimaFotoScelta = -1;
  int TotaleFotoCartella = 0;
  int TotaleFotoScelte = 0;
  Flag TutteCartella = Falso;
  Flag TutteScelte = Falso;

  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  // Recounts both strips and shows the counts and the commands they allow.
  virtual void ControllaNrFoto() = 0;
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
  virtual void PictOK_Click() = 0;
  virtual void PictEsci_Click() = 0;

  // The chosen strip's files, in strip order.
  QStringList FotoScelte() const;
  // The file whose shooting date a chosen photo goes by: the photo a turned copy was made from.
  QString OrigineData(const QString& foto) const;
  // True while a long step runs.
  bool Occupato() const { return occupato_ > 0; }

 protected:
  explicit FinestraDueStrisce(const QString& nome);

  // The strip's look: thumbnails of `lato` pixels (its width two pixels less for the folder
  // dialog's narrower cells), `gap` between them, `fondo` behind them.
  static void ImpostaStriscia(imaging::ThumbStrip& s, int l, int t, int w, int h, int larghezza,
                              int altezza, int gap, const QString& fondo);
  // The label that counts the photos while a folder loads; nullptr: none.
  virtual ui::Label* ContatoreCartella() const = 0;
  // The label the select-all step counts the selected photos in; nullptr: none.
  virtual ui::Label* ContatoreSelezione(bool cartella) const;
  // After a folder was loaded into the folder strip.
  virtual void CartellaCaricata(const QString& path) { (void)path; }
  // After every move between the strips (add, give back, select-all, double clicks).
  virtual void DopoSpostamento() {}

  void MostraRuota(bool v);
  void Barra_(int totale);
  void Passo(int k);
  void MostraPannello(bool v);
  int occupato_ = 0;

 private:
  void Prendi(const QString& foto, imaging::ThumbStrip& destinazione);
  void SpostaSelezionate(imaging::ThumbStrip& da, imaging::ThumbStrip& a, int ultima);
  void SelezionaTutte(imaging::ThumbStrip& striscia, Flag& stato, ui::PictureBox* casella,
                      ui::Label* contatore, int ultima);
  void Ruota(float angolo);
  QHash<QString, QString> origineRuotate_;  // a turned copy and the photo it was made from
  float inizioBarra_ = 0;
  float passoBarra_ = 0;
};

}  // namespace q4
