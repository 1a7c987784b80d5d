#pragma once
// FormParametriStoria: the choice of the undo history, on or off, stored in "StoriaSiNo.dat" of
// the program folder (one line, "1" or "0"). The page editor opens it modally at its first
// activation while the file is missing, and from its info menu. It can be left only through OK,
// which writes the file and sets StoriaAttiva; every key is discarded.
#include <QString>

#include "foundation/CorniceDialogo.h"

namespace q4 {

inline constexpr const char* FileStoriaSiNo = "StoriaSiNo.dat";
// At most this many bytes are read: the file holds one short line.
inline constexpr qint64 DimensioneMassimaStoriaSiNo = 4096;

// The first value of "StoriaSiNo.dat" (the overlay of the program folder first): its leading
// whole number; -1 when the file is missing, cannot be read, is no plain file or is larger than
// DimensioneMassimaStoriaSiNo, or starts with no number.
int LeggeStoriaSiNo();
// Writes "1" or "0" as the file's one line; false when it cannot be written.
bool ScriveStoriaSiNo(bool attiva);

class FormParametriStoria : public FinestraDialogo {
 public:
  FormParametriStoria();

  ui::PictureBox* Picture11;
  ui::Label* LabGestione;
  ui::PictureBox* Pict_attiva;
  ui::Label* Picture13;
  ui::PictureBox* Pict_disattiva;
  ui::Label* Picture15;
  ui::Label* Pict_attenzione;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;  // stays hidden
  ui::PictureBox* PictChiudi;   // stays hidden

  bool StoriaScelta = false;  // "attiva" is ticked

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void Pict_attiva_Click();
  void Pict_disattiva_Click();
  void PictOK_Click();
  void PictOK_MouseMove(int Button, int Shift, double X, double Y);

 private:
  void MostraScelta();
};

}  // namespace q4
