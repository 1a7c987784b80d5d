#pragma once
// The dialogs of the file commands: the album list FormApri (choose or delete a saved album),
// the album name window FormSalva, the export folder window FormPercorso and the archive chooser
// FormScegliAlbum. Each sets the shared results the commands read (NomeAlbum, DialogoAnnullato,
// CartellaScelta, RisultatoDialogo) as every choice window does: cancelled when it loads,
// confirmed only by its confirming button.
#include <QStringList>

#include "foundation/CorniceDialogo.h"
#include "platform/forms/foldertree.h"

namespace q4 {

// The saved albums (AlbumSalvati): an album whose save was stopped between its two renames put
// back first, then the folders of "progetti" but the working folder "Temp" in any letter case,
// sorted by name.
QStringList ElencoAlbumSalvati(const QString& percorsoDati);

class FormApri : public FinestraDialogo {
 public:
  FormApri();

  ui::PictureBox* PictChiudi;
  ui::Label* Label4;
  ui::ListBox* List1;
  ui::PictureBox* PictApri;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictCancella;

  QString AlbumDaCancellare;
  bool ElencoVuoto = false;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;
  void ApreLIsta();
  void cancella();
  void PictApri_Click();
  void PictCancella_Click();
  void PictAnnulla_Click();
};

class FormSalva : public FinestraDialogo {
 public:
  FormSalva();

  ui::PictureBox* PictChiudi;
  ui::Label* Label1;
  ui::TextBox* TextNomeAlbum;
  ui::PictureBox* PictSalva;
  ui::PictureBox* PictAnnulla;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;
  void TextNomeAlbum_KeyPress(int& KeyAscii);
  void PictSalva_Click();
  void PictAnnulla_Click();
};

// What the export folder window and the archive chooser share: a folder tree and a path label.
class FinestraCartella : public FinestraDialogo {
 public:
  ui::PictureBox* PictChiudiElenco;
  ui::CnTreeView* CnTreeView1;
  ui::Label* Label4;
  ui::Label* LabPercorso;
  ui::PictureBox* PictOk;
  ui::PictureBox* PictAnnulla;

  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void PictAnnulla_Click();
  virtual void PictOk_Click() = 0;

 protected:
  FinestraCartella(const QString& nome, const QString& titolo);
};

class FormPercorso : public FinestraCartella {
 public:
  FormPercorso();

  void Form_Load() override;
  void pulsanti_mod_Norm() override;
  void CnTreeView1_SelChanged(const QString& percorso);
  void PictOk_Click() override;
};

class FormScegliAlbum : public FinestraCartella {
 public:
  FormScegliAlbum();

  ui::FileListBox* File1;
  ui::Label* Label5;

  void Form_Load() override;
  void pulsanti_mod_Norm() override;
  void CnTreeView1_SelChanged(const QString& percorso);
  void File1_Click();
  void PictOk_Click() override;

 private:
  QString cartellaElencata_;
};

}  // namespace q4
