#pragma once
// FormNuovoAutoComponi: the photo picker of an automatic album. On the photo-gathering frame
// it shares with the photo-folder dialog (tree from the user's home, folder strip, chosen
// strip, moves, select-all, date order, quarter turns, progress panel) it adds its own: the
// album name, the page count with its menu and arrows, the least and most photos that count
// admits, the counters of both strips with the in-range marker and the too many / too few
// banner, and the contact-sheet page count. OK runs ConfermaSceltaAuto onto the page editor's
// photo strip; cancel, close and Esc leave ComposizioneAutomatica False and DialogoAnnullato
// True.
#include <functional>
#include <memory>

#include "foundation/RoutineFile.h"
#include "intake/FinestraDueStrisce.h"

namespace q4 {

namespace imaging {
class ThumbStripModel;
}

class FormNuovoAutoComponi : public FinestraDueStrisce {
 public:
  FormNuovoAutoComponi();
  ~FormNuovoAutoComponi() override;

  ui::TextBox* TexNomeAlbum;
  ui::Label* LabPagine;  // the caption beside the page count
  ui::Label* LabPag;     // the album page count; a click opens the page-count menu
  std::unique_ptr<ui::PopupMenu> pagine;
  MenuPagine MenuNumeroPagine;  // its entries Mn_pagine
  ui::PictureBox* PictAvanti;
  ui::PictureBox* PictIndietro;
  ui::Label *Label3, *LabMin, *Label5, *LabMax;
  ui::Label* Label12;           // "tot. foto " of the folder strip
  ui::Label* Label6;            // "tot. foto " of the chosen strip
  ui::PictureBox* PictCerchio;  // green in range, red out of it
  ui::PictureBox* ImgAvviso;    // the too many / too few banner

  // Form variables.
  std::uint8_t MinimoPagine = 0;      // the smallest page count offered: the menu's first entry
  std::uint8_t IndiceMenuPagine = 0;  // the entry of the album's page count; past the end: none
  int NumeroFotoScelte = 0;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void pulsanti_mod_Norm() override;

  void ControllaNrFoto() override;
  void PictOK_Click() override;
  void PictEsci_Click() override;
  void PictAnnulla_Click();
  void contaListaPagine();
  void aggiornaContatoreFoto();
  void CalcolaPagineProvini();
  void Mn_pagine_Click(int Index);
  void PictAvanti_Click();
  void PictIndietro_Click();
  void LabPag_MouseUp(int Button, int Shift, double X, double Y);

  // The page editor's photo strip, which receives the copies; the loaded editor's by default.
  std::function<imaging::ThumbStripModel*()> StrisciaEditor;

 protected:
  ui::Label* ContatoreCartella() const override { return Label12; }
  void DopoSpostamento() override;

 private:
  // Every command of the window off (false) while OK's passes run, on again after a stop.
  void Comandi(bool attivi);
  bool comandiSpenti_ = false;
};

}  // namespace q4
