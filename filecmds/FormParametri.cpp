/*
 * Shows a dialog that edits the saved print parameters. Form_Load reads them into the form's own
 * fields and into the shared QualitaStampa; the click handlers then change those values and redraw
 * the images or captions that show them. The bleed, crop-mark and page choices stay in the form
 * until PictOK_Click gathers them into one record, writes it and refreshes the print settings held
 * in memory. The quality is different: a click puts it straight into the shared state, where
 * PictOK_Click finds it. The page arrows, page label and popup menu all work on PagineScelte and
 * must be kept in step.
 */
#include "filecmds/FormParametri.h"

#include <cmath>

#include "album/DatiAlbum.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/ParametriStampa.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/keys.h"
#include "platform/text/Numeri.h"
#include "project/Apertura.h"

namespace q4 {

// The low bound is tested before rounding, so "9.8" gives 60 and not 10. The non-finite test and
// the two bounds come before the cast, which therefore receives only values from 10 to 32767.
int PagineDaParametro(const QString& riga) {
  if (riga.trimmed().isEmpty()) return 60;
  const double v = text::Val(riga);
  if (!std::isfinite(v) || v < 10) return 60;
  if (v > 32767) return 32767;
  // With the default rounding mode halves go to the even number: 60.5 gives 60, 61.5 gives 62.
  return int(std::nearbyint(v));
}

// Odd counts have no item of their own and tick a neighbour: 61 gives 0.5 and so item 0, 63 gives
// 1.5 and so item 2. The ends round inwards: 59 still ticks item 0 and 121 item 30, while 58 and
// 122 give -1.
int PosizioneMenuPagine(int pagine) {
  const int p = int(std::nearbyint((pagine - 60) / 2.0));
  return p >= 0 && p <= 30 ? p : -1;
}

namespace {

ui::Label* Didascalia(QWidget* padre, const char* nome, const QString& testo, int x, int y, int w,
                      bool grassetto = false) {
  auto* l = new ui::Label(padre, QString::fromLatin1(nome));
  l->Move(x, y, w, 20);
  l->SetCaption(testo);
  l->SetFontName(QStringLiteral("Arial"));
  l->SetFontSize(9);
  l->SetFontBold(grassetto);
  return l;
}

}  // namespace

FormParametri::FormParametri() : FinestraDialogo(QStringLiteral("FormParametri")) {
  SetCaption(QStringLiteral("Parametri del fotolibro"));
  SetKeyPreview(true);
  // The check boxes are plain image buttons that hold no state. What is chosen lives in the bool
  // fields or in QualitaStampa, so each change must also call Spunta to keep the picture true.
  const auto casella = [this](const char* nome, int x, int y) {
    ui::PictureBox* p =
        CreaPulsante(QString::fromLatin1(nome), QStringLiteral("PictCheck_norm"), 17, 17);
    p->Move(x, y);
    return p;
  };
  LabAbbondaggio = Didascalia(this, "LabAbbondaggio", QStringLiteral("conferma l'abbondaggio"), 30,
                              60, 360, true);
  Pict_Digitale = casella("Pict_Digitale", 40, 90);
  LabDigitale = Didascalia(this, "LabDigitale", QStringLiteral("Laser (A4)"), 66, 89, 320);
  Pict_Fotografica = casella("Pict_Fotografica", 40, 118);
  LabFotografica = Didascalia(this, "LabFotografica",
                              QStringLiteral("Fotografico (minilab 20,3 x 30,5)"), 66, 117, 320);
  Text2 = new ui::TextBox(this, QStringLiteral("Text2"));
  Text2->Move(40, 148, 50, 22);
  Text2->SetAlignment(ui::Alignment::Center);
  Text2->SetText(QStringLiteral("0"));
  // The key code is passed by reference, so Text2_KeyPress can cancel a character by setting it to
  // zero.
  Text2->KeyPress = [this](int& k) { Text2_KeyPress(k); };
  LabMillimetri =
      Didascalia(this, "LabMillimetri", QStringLiteral("millimetri di abbondaggio"), 100, 149, 290);
  Pict_StampaCrocini = casella("Pict_StampaCrocini", 40, 182);
  LabCrocini =
      Didascalia(this, "LabCrocini", QStringLiteral("Stampa crocini di ritaglio"), 66, 181, 320);

  LabPagineMassime = Didascalia(this, "LabPagineMassime",
                                QStringLiteral("numero massimo di pagine"), 30, 226, 360, true);
  PictIndietro =
      CreaPulsante(QStringLiteral("PictIndietro"), QStringLiteral("Pict_pagina_Giu_norm"), 28, 24);
  PictIndietro->Move(120, 256);
  PictIndietro->SetToolTipText(QStringLiteral("numero precedente"));
  Lab_pagine = new ui::Label(this, QStringLiteral("Lab_pagine"));
  Lab_pagine->Move(156, 256, 100, 24);
  Lab_pagine->SetAlignment(ui::Alignment::Center);
  Lab_pagine->SetFontName(QStringLiteral("Arial"));
  Lab_pagine->SetFontSize(12);
  Lab_pagine->SetFontBold(true);
  Lab_pagine->SetToolTipText(QStringLiteral("elenco delle pagine"));
  PictAvanti =
      CreaPulsante(QStringLiteral("PictAvanti"), QStringLiteral("Pict_pagina_Su_norm"), 28, 24);
  PictAvanti->Move(264, 256);
  PictAvanti->SetToolTipText(QStringLiteral("numero successivo"));

  Pict_formati = new ui::PictureBox(this, QStringLiteral("Pict_formati"));
  Pict_formati->Move(30, 304, 370, 110);
  Pict_formati->SetBorderStyle(1);
  Pict_formati->SetBackColor(QColor(236, 240, 246));
  LabQualita =
      Didascalia(Pict_formati, "LabQualita", QStringLiteral("qualità di stampa"), 12, 8, 340, true);
  Pict_Qualita_standard = casella("Pict_Qualita_standard", 20, 40);
  Pict_Qualita_standard->setParent(Pict_formati);
  Didascalia(Pict_formati, "LabStandard", QStringLiteral("Standard"), 46, 39, 200);
  Pict_Qualita_alta = casella("Pict_Qualita_alta", 20, 70);
  Pict_Qualita_alta->setParent(Pict_formati);
  Didascalia(Pict_formati, "LabAlta", QStringLiteral("Alta"), 46, 69, 200);

  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_norm"), 92, 31);
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_norm"), 92, 31);
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));

  pagine = std::make_unique<ui::PopupMenu>(QStringLiteral("pagine"));

  Pict_Digitale->Click = [this] { Pict_Digitale_Click(); };
  Pict_Fotografica->Click = [this] { Pict_Fotografica_Click(); };
  Pict_StampaCrocini->Click = [this] { Pict_StampaCrocini_Click(); };
  Pict_Qualita_standard->Click = [this] { Pict_Qualita_standard_Click(); };
  Pict_Qualita_alta->Click = [this] { Pict_Qualita_alta_Click(); };
  PictAvanti->Click = [this] { PictAvanti_Click(); };
  PictIndietro->Click = [this] { PictIndietro_Click(); };
  Lab_pagine->MouseUp = [this](int b, int s, double x, double y) {
    Lab_pagine_MouseUp(b, s, x, y);
  };
  PictOK->Click = [this] { PictOK_Click(); };
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  // Hover effect: every button goes back to its normal image before the one under the pointer
  // turns yellow, so two are not lit together when the pointer passes straight from one to the
  // next. The lambda keeps only the pointer to the image name, which is valid after the
  // constructor ends because string literals live as long as the program.
  const auto giallo = [this](ui::PictureBox* p, const char* immagine) {
    p->MouseMove = [this, p, immagine](int, int, double, double) {
      pulsanti_mod_Norm();
      MostraImmagine(p, QString::fromLatin1(immagine));
    };
  };
  giallo(PictOK, "PictOK_giallo");
  giallo(PictAnnulla, "PictAnnulla_Giallo");
  giallo(PictChiudi, "PictEsci_Giallo");
  giallo(PictAvanti, "Pict_pagina_Su_Giallo");
  giallo(PictIndietro, "Pict_pagina_Giu_Giallo");
}

void FormParametri::Spunta(ui::PictureBox* casella, bool si) {
  MostraImmagine(casella,
                 si ? QStringLiteral("PictCheck_press") : QStringLiteral("PictCheck_norm"));
}

void FormParametri::Form_Load() {
  StatoFondazione& f = fondazione();
  f.FormAttivo = QStringLiteral("FormParametriAbbondaggio");
  f.RisultatoDialogo = 0;
  ImpostaCornice(6615, 8370);
  const int top = TopPulsantiBasso(*this, *PictOK);
  PictOK->Move(121, top);
  PictAnnulla->Move(214, top + 1);
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  // The quality panel stays hidden while the values are loaded and is shown again once all of them
  // are in place.
  Pict_formati->SetVisible(false);
  SceltaAbbondanzaDigitale = SceltaAbbondanzaFotografica = SceltaCrocini = false;
  Spunta(Pict_Digitale, false);
  Spunta(Pict_Fotografica, false);
  Spunta(Pict_StampaCrocini, false);

  const ParametriAbb p = LeggiParametriAbb();
  f.QualitaStampa = p.Qualita();
  const bool standard = f.QualitaStampa == u"standard";
  // Only the exact text "standard" ticks the standard box; any other quality ticks the high one,
  // so one of the two is always marked after loading.
  Spunta(Pict_Qualita_standard, standard);
  Spunta(Pict_Qualita_alta, !standard);

  // The order matters from here on. controllaCrocini clears the crop-mark choice while both bleeds
  // are off, so both bleeds must be loaded before the stored crop-mark value is applied; done
  // earlier, that value could be wiped.
  SceltaAbbondanzaDigitale = p.AbbondanzaLaser();
  Spunta(Pict_Digitale, SceltaAbbondanzaDigitale);
  controllaCrocini();
  SceltaAbbondanzaFotografica = p.AbbondanzaFotografica();
  Spunta(Pict_Fotografica, SceltaAbbondanzaFotografica);
  controllaCrocini();
  // As read: a file with both bleeds off may still tick the (disabled) crop-mark box.
  if (p.Crocini()) {
    SceltaCrocini = true;
    Spunta(Pict_StampaCrocini, true);
  }
  // Must precede riempieListaPagine, which takes both the ticked item and the label from
  // PagineScelte. Indexes 3 and 4 follow the order in which PictOK_Click fills the record.
  PagineScelte = PagineDaParametro(p.righe[3]);
  Text2->SetText(p.righe[4]);
  riempieListaPagine();
  Pict_formati->SetVisible(true);
  // Told last, because the message speaks of the default values as already on show. Nothing is
  // written here: the damaged file stays until OK.
  if (p.danneggiato)
    MostraDueRighe(QStringLiteral("ATTENZIONE: il file ''") + QString::fromLatin1(FileParamAbb) +
                       QStringLiteral("'' dei parametri è danneggiato!"),
                   QStringLiteral("Sono mostrati i parametri predefiniti: con OK prendono il suo "
                                  "posto."));
}

void FormParametri::Form_Unload(int&) {}

void FormParametri::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    PictChiudi_Click();
    return;
  }
  // No key acts as a shortcut here; typed characters still reach the bleed box.
  if (KeyCode != ui::vk::Back && !(KeyCode >= '0' && KeyCode <= '9') &&
      !(KeyCode >= ui::vk::Numpad0 && KeyCode <= ui::vk::Numpad0 + 9))
    KeyCode = 0;
}

void FormParametri::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// Resets only the five buttons that have a hover image. The check boxes are left out because their
// picture shows a choice, which a mouse movement must not erase.
void FormParametri::pulsanti_mod_Norm() {
  MostraImmagine(PictOK, QStringLiteral("PictOK_norm"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_norm"));
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictAvanti, QStringLiteral("Pict_pagina_Su_norm"));
  MostraImmagine(PictIndietro, QStringLiteral("Pict_pagina_Giu_norm"));
}

// Builds 31 items, from 60 (i = 0) to 120 (i = 30) in steps of two. Mn_pagine is refilled together
// with the menu so that its index equals the menu position, which aggiornaChek and Mn_pagine_Click
// rely on.
void FormParametri::riempieListaPagine() {
  pagine->Clear();
  Mn_pagine.clear();
  for (int i = 0; i <= 30; ++i) {
    ui::MenuItem* m = pagine->Add(QStringLiteral("Mn_pagine"), QString::number(60 + 2 * i));
    m->Click = [this, i] { Mn_pagine_Click(i); };
    Mn_pagine.push_back(m);
  }
  aggiornaChek(PosizioneMenuPagine(PagineScelte));
  MostraPagine();
}

void FormParametri::MostraPagine() { Lab_pagine->SetCaption(QString::number(PagineScelte)); }

// Ticks one item and unticks the rest in the same pass. With -1 no index matches, so a count
// outside the menu leaves every item unticked.
void FormParametri::aggiornaChek(int posizione) {
  for (std::size_t i = 0; i < Mn_pagine.size(); ++i) Mn_pagine[i]->SetChecked(int(i) == posizione);
}

// Crop marks are available only with at least one bleed. Turning off the last bleed also drops the
// choice itself, so turning a bleed on again enables the box but leaves it unticked.
void FormParametri::controllaCrocini() {
  Pict_StampaCrocini->SetEnabled(true);
  if (!SceltaAbbondanzaDigitale && !SceltaAbbondanzaFotografica) {
    Pict_StampaCrocini->SetEnabled(false);
    Spunta(Pict_StampaCrocini, false);
    SceltaCrocini = false;
  }
}

void FormParametri::Pict_Digitale_Click() {
  SceltaAbbondanzaDigitale = !SceltaAbbondanzaDigitale;
  Spunta(Pict_Digitale, SceltaAbbondanzaDigitale);
  controllaCrocini();
}

void FormParametri::Pict_Fotografica_Click() {
  SceltaAbbondanzaFotografica = !SceltaAbbondanzaFotografica;
  Spunta(Pict_Fotografica, SceltaAbbondanzaFotografica);
  controllaCrocini();
}

void FormParametri::Pict_StampaCrocini_Click() {
  // The handler checks the enabled state itself, so a click that arrives while both bleeds are off
  // cannot set SceltaCrocini.
  if (!Pict_StampaCrocini->Enabled()) return;
  SceltaCrocini = !SceltaCrocini;
  Spunta(Pict_StampaCrocini, SceltaCrocini);
}

// The two quality boxes behave as a pair of radio buttons: each handler ticks its own and unticks
// the other, and a second click on the same box changes nothing.
void FormParametri::Pict_Qualita_standard_Click() {
  Spunta(Pict_Qualita_standard, true);
  Spunta(Pict_Qualita_alta, false);
  fondazione().QualitaStampa = QStringLiteral("standard");
}

void FormParametri::Pict_Qualita_alta_Click() {
  Spunta(Pict_Qualita_alta, true);
  Spunta(Pict_Qualita_standard, false);
  fondazione().QualitaStampa = QStringLiteral("alta");
}

// The step of two keeps the parity, so an odd count read from the file stays odd until a limit or
// a menu choice replaces it. The limit also pulls in a count already above it. PictIndietro_Click
// mirrors this at the lower end.
void FormParametri::PictAvanti_Click() {
  PagineScelte = std::min(PagineMassimeMassimoParametri, PagineScelte + 2);
  MostraPagine();
  aggiornaChek(PosizioneMenuPagine(PagineScelte));
}

void FormParametri::PictIndietro_Click() {
  PagineScelte = std::max(PagineMassimeMinimoParametri, PagineScelte - 2);
  MostraPagine();
  aggiornaChek(PosizioneMenuPagine(PagineScelte));
}

void FormParametri::Lab_pagine_MouseUp(int Button, int, double, double) {
  if (Button == ui::LeftButton || Button == ui::RightButton)
    pagine->Popup(ui::PopupMenu::Align::Center);
}

// The count is read back from the item's caption: index 5 carries "70", so PagineScelte becomes 70
// and the label shows the same text.
void FormParametri::Mn_pagine_Click(int indice) {
  if (indice < 0 || std::size_t(indice) >= Mn_pagine.size()) return;
  Lab_pagine->SetCaption(Mn_pagine[std::size_t(indice)]->Caption());
  PagineScelte = Mn_pagine[std::size_t(indice)]->Caption().toInt();
  aggiornaChek(indice);
}

// Lets through digits, Backspace (8) and Enter (13). Signs and decimal separators are dropped, so
// only whole numbers can be typed.
void FormParametri::Text2_KeyPress(int& KeyAscii) {
  if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == 13) return;
  KeyAscii = 0;
}

void FormParametri::PictOK_Click() {
  if (!AbbondanzaMillimetri(Text2->Text())) {
    // Kept, it would stop every print with a bleed: the dialog stays open on the box.
    MostraDueRighe(AbbondanzaNonStampabile(Text2->Text()), MotivoAbbondanzaMassima(), false, this);
    // Focus and full selection let the next digit typed replace the refused value.
    Text2->SetFocus();
    Text2->SetSelStart(0);
    Text2->SetSelLength(int(Text2->Text().size()));
    return;
  }
  // The order of these six entries is the file's layout and must match what Form_Load reads back:
  // the fourth is the page count, the fifth the millimetres. The page count comes from the label,
  // which is kept equal to PagineScelte.
  ParametriAbb p;
  p.righe = {SceltaAbbondanzaDigitale ? QStringLiteral("SI") : QStringLiteral("NO"),
             SceltaAbbondanzaFotografica ? QStringLiteral("SI") : QStringLiteral("NO"),
             SceltaCrocini ? QStringLiteral("SI") : QStringLiteral("NO"),
             Lab_pagine->Caption(),
             Text2->Text(),
             fondazione().QualitaStampa};
  const fs::Esito e = ScriviParametriAbb(p);
  // The resampling filter and the print model are updated before the result of the write is looked
  // at, so the new quality applies in memory even when the file could not be saved.
  fondazione().FiltroRicampionamento =
      static_cast<std::uint8_t>(FiltroDiQualita(fondazione().QualitaStampa));
  const StatoAlbum& a = album();
  ImpostaModelloStampa(a.TipoStampante != Falso, a.FormatoAlbum);
  if (e.fallito()) {
    // The parameters must not seem kept when they were not.
    StatoFondazione& f = fondazione();
    f.MsgRiga1 = QStringLiteral("ATTENZIONE: i parametri non sono stati salvati!");
    f.MsgRiga2 = QStringLiteral("Non si può scrivere il file ") + e.percorso;
    f.MsgConAnnulla = Falso;
    forms().FormMsg().ShowModal(this);
  }
  Unload();
}

void FormParametri::PictAnnulla_Click() {
  fondazione().RisultatoDialogo = 0;
  Unload();
}

// Leaves RisultatoDialogo alone: Form_Load has set it to 0 and no handler of this form gives it
// another value.
void FormParametri::PictChiudi_Click() { Unload(); }

}  // namespace q4
