#pragma once
// FormEffetti: the effects of a new automatic album: a background on every page, one of frame,
// mask or shadow on every photo, full-page photos, a first or last page left for a text and the
// layouts category, each set from its category menu and thumbnail strip. The rules live in
// OpzioniEffetti; the window shows its state and forwards the clicks. OK leaves
// DialogoAnnullato False; Annulla, the close button and Esc leave it True.
#include <array>
#include <memory>

#include "autocompose/OpzioniEffetti.h"
#include "foundation/CorniceDialogo.h"
#include "platform/forms/popupmenu.h"

namespace q4 {

namespace imaging {
class ThumbStrip;
}

class FormEffetti : public FinestraDialogo {
 public:
  FormEffetti();
  ~FormEffetti() override;

  ui::PictureBox* Picture3;  // the options panel
  ui::PictureBox *PictSfondo, *PictMaschera, *PictCornice, *PictOmbra, *PictTuttaPagina;
  ui::PictureBox *Pict_TestoInizio, *Pict_TestoFine, *PictLayout, *Pict_pagina_finale;
  ui::Label *LabelSfondo, *LabelMaschera, *LabelCornice, *LabelLayout, *LabelOmbra, *Label7;
  ui::Label *Label2, *Label8, *Label4;
  ui::Label *LabCartellaSfondo, *LabCartellaMaschera, *LabCartellaCornice, *LabCartellaLayout;
  ui::Label *LabSfondo, *LabMaschera, *LabCornice;  // "... CASUALE"
  ui::PictureBox *Image2, *Image3, *Image4;         // previews: background, mask, frame
  std::array<ui::PictureBox*, 4> PictEffetti{};     // 0 layouts, 1 frames, 2 masks, 3 backgrounds
  ui::PictureBox *PictCasuale, *PictOK, *PictAnnulla, *PictEsci;
  imaging::ThumbStrip* ImageEnMultiX3;
  std::unique_ptr<ui::PopupMenu> menu_cornici, menu_sfondi, Menu_maschere, Menu_Layout;

  OpzioniEffetti opzioni;

  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void PictEffetti_MouseDown(int indice, int Button);
  void ImageEnMultiX3_ThumbClick(int indice);
  void PictOK_Click();
  void PictAnnulla_Click();

  // The window brought in line with the rules' state; the strip refilled when the rules ask.
  void Aggiorna();
  // The strip cleared and filled with the list the rules name, its first thumbnail selected.
  void RiempiElenco();

  // "PictEffetti_norm(2)" and the like: a tab's picture of FormPulsanti.
  static QString ImmagineLinguetta(const char* stato, int indice);

 private:
  void MenuDa(ui::PopupMenu& menu, const char* nome, const std::vector<MenuEffetti::Voce>& voci,
              std::function<void(int)> click);
  // Each tab off, or at rest when its option is on (the layouts tab always); with a tab
  // pressed (0 to 3), that one and the layouts tab pressed.
  void ImmaginiLinguette(int premuta);
  // The random button's picture of the list shown, under the pointer or at rest; unchanged
  // for the layouts.
  void ImmagineCasuale(bool giallo);
};

}  // namespace q4
