#pragma once
// FormTesti: the text dialog. It edits one text object live, the one its binding names (the
// page canvas's selected text), and is shown modally by the page editor's insert commands and
// by the double click on a text. FormTestiCopertina is the same dialog bound to the cover
// canvas's selected text.
//
// What the user works: the text box (Text1 for a multi-line text, Text2 for a single line),
// the font list List2 and the size list List_DIM, the three alignment buttons (multi-line
// texts), the case and palette buttons, the rotation box and bar (single lines), the scope
// buttons with their four copy toggles, OK, Annulla, the close button and Esc. The bold,
// italic and line-spacing buttons lie beyond the window's right edge and the tuning boxes and
// the shadow button on a panel never shown, as the dialog has always had them.
//
// Results: DialogoAnnullato (False only after OK), RisultatoDialogo, the new-text defaults on
// OK, the scope AmbitoTesto and the four toggles. The dialog restores nothing itself: the
// command that showed it deals with the live changes when it ends without OK.
#include <memory>

#include "foundation/CorniceDialogo.h"
#include "platform/forms/popupmenu.h"
#include "texts/DialogoTesto.h"

namespace q4 {

class CasellaMultilinea;

class FormTesti : public FinestraDialogo {
 public:
  FormTesti();
  ~FormTesti() override;

  ui::PictureBox* PictChiudi;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* Shape2;
  CasellaMultilinea* Text1;
  ui::TextBox* Text2;
  ui::Label* LabCarattere;
  ui::ListBox* List2;
  ui::Label* LabDimensione;
  ui::ListBox* List_DIM;
  ui::PictureBox* Pict_pann_testo;
  ui::Label* LabRotazione;
  ui::TextBox* TextRuotaTesto;
  ui::HScrollBar* HScroll2;
  ui::Label* Label6;
  ui::PictureBox* PictAllinea_SX;
  ui::PictureBox* PictAllinea_Centro;
  ui::PictureBox* PictAllinea_DX;
  ui::PictureBox* Pict_miniscolo;
  ui::PictureBox* Pict_tavolozza;
  ui::PictureBox* PicGrassetto;
  ui::PictureBox* PicCorsivo;
  ui::PictureBox* Pict_interllinea;
  ui::PictureBox* Picture1;  // the tuning panel, never shown
  ui::TextBox* TextLarghezza;
  ui::TextBox* TextInterlinea;
  ui::TextBox* TextMaiuscole;
  ui::Label* Label4;
  ui::Label* LabAltStampa;
  ui::Label* Label5;
  ui::PictureBox* Pict_ombraTesto;
  ui::PictureBox* PictOpzioniEffetti;  // the scope buttons
  ui::PictureBox* Pict_ApplicaTesto;
  ui::PictureBox* Pict_ApplicaPagina;
  ui::PictureBox* Pict_ApplicaAlbum;
  ui::Label* LabApplicaTesto;
  ui::Label* LabApplicaPagina;
  ui::Label* LabApplicaAlbum;
  ui::PictureBox* Picture2;  // the strip of the copy toggles
  ui::PictureBox* Pict_Carattere;
  ui::PictureBox* Pict_Dimensione;
  ui::PictureBox* Pict_Allineamento;
  ui::PictureBox* Pict_Colore;
  ui::Label* LabCarattereCopia;
  ui::Label* LabDimensioneCopia;
  ui::Label* LabAllineamentoCopia;
  ui::Label* LabColoreCopia;
  std::unique_ptr<ui::PopupMenu> interl;  // the line-spacing menu, Mn_interlinea
  std::vector<ui::MenuItem*> Mn_interlinea;

  // The dialog's work; valid while the dialog is loaded.
  DialogoTesto& Dialogo() { return *dialogo_; }

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void Text1_Change();
  void Text2_Change();
  void List2_Click();
  void List_DIM_Click();
  void PictAllinea_SX_Click();
  void PictAllinea_Centro_Click();
  void PictAllinea_DX_Click();
  void PicGrassetto_Click();
  void PicCorsivo_Click();
  void Pict_miniscolo_Click();
  void Pict_tavolozza_Click();
  void Pict_ombraTesto_Click();
  void Pict_interllinea_MouseDown(int Button, int Shift, double X, double Y);
  void HScroll2_Change();
  void TextRuotaTesto_KeyPress(int& KeyAscii);
  void TextRuotaTesto_KeyDown(int& KeyCode, int Shift);
  void Tuning_KeyPress(int& KeyAscii);
  void Pict_ApplicaTesto_Click();
  void Pict_ApplicaPagina_Click();
  void Pict_ApplicaAlbum_Click();
  void Pict_Carattere_Click();
  void Pict_Dimensione_Click();
  void Pict_Allineamento_Click();
  void Pict_Colore_Click();
  void PictOK_Click();
  void PictAnnulla_Click();
  void PictChiudi_Click();

 protected:
  explicit FormTesti(const QString& nome);
  // The text the dialog edits.
  virtual LegameTesto Legame() const;

 private:
  void Costruisci();
  // The controls from the dialog's work, without running their reactions.
  void MostraStato();
  void MostraAmbito();
  void MostraCopia(ui::PictureBox* p, Flag stato);
  bool mostrando_ = false;
  std::unique_ptr<DialogoTesto> dialogo_;
};

class FormTestiCopertina : public FormTesti {
 public:
  FormTestiCopertina();

 protected:
  LegameTesto Legame() const override;
};

}  // namespace q4
