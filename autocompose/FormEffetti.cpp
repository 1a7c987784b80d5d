/*
 * Builds the effects dialog and keeps it a plain view of the rules object opzioni: a click on a
 * tick, tab, menu entry, preview or thumbnail calls one of its methods, then Aggiorna copies
 * opzioni.v onto the controls. The constructor creates and wires the controls but leaves the menus
 * empty; Form_Load loads the categories, fills the menus and draws the first state. The strip is
 * refilled only when Riempi in opzioni.v is up, and Aggiorna takes that flag down. Pointer moves
 * change button pictures alone, through pulsanti_mod_Norm. Both ways out end in Unload; a
 * confirmation calls opzioni.OK first.
 */
#include "autocompose/FormEffetti.h"

#include <QPixmap>

#include "album/DatiAlbum.h"
#include "autocompose/StatoComposizione.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/forms/keys.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

// Font and height are fixed here, so callers give only left, top and width. With an empty
// suggerimento no tool tip is set.
ui::Label* Etichetta(QWidget* padre, const char* nome, const QString& testo, int l, int t, int w,
                     const QString& suggerimento = {}) {
  auto* e = new ui::Label(padre, QString::fromLatin1(nome));
  e->SetCaption(testo);
  e->SetFontName(QStringLiteral("Arial"));
  e->SetFontSize(9);
  e->Move(l, t, w, 18);
  if (!suggerimento.isEmpty()) e->SetToolTipText(suggerimento);
  return e;
}

// An empty path hides the box and also drops its old picture. Otherwise the image is stretched to
// exactly the box, proportions ignored, so the box must have its final size before this runs.
void Anteprima(ui::PictureBox* p, const QString& file) {
  p->SetVisible(!file.isEmpty());
  p->SetPicture(file.isEmpty() ? QPixmap() : QPixmap(file).scaled(p->width(), p->height()));
}

}  // namespace

FormEffetti::FormEffetti() : FinestraDialogo(QStringLiteral("FormEffetti")) {
  ImageEnMultiX3 = new imaging::ThumbStrip(this);
  ImageEnMultiX3->setObjectName(QStringLiteral("ImageEnMultiX3"));
  ImageEnMultiX3->setGeometry(26, 95, 326, 409);
  ImageEnMultiX3->ThumbClick = [this](int i) { ImageEnMultiX3_ThumbClick(i); };

  const char* nomiTab[4] = {"PictEffetti0", "PictEffetti1", "PictEffetti2", "PictEffetti3"};
  const int ordine[4] = {3, 2, 1, 0};  // backgrounds, masks, frames, layouts from the left
  for (int k = 0; k < 4; ++k) {
    // k is the place on screen, i the identity used by PictEffetti, the menus and opzioni.Tab. The
    // tabs touch each other: k = 0 puts tab 3 at x 26, k = 3 puts tab 0 at 26 + 243 = 269. Their
    // bottom, 70 + 25 = 95, is the top of the strip.
    const int i = ordine[k];
    PictEffetti[size_t(i)] =
        CreaPulsante(QString::fromLatin1(nomiTab[i]), ImmagineLinguetta("off", i), 81, 25);
    PictEffetti[size_t(i)]->Move(26 + k * 81, 70);
    PictEffetti[size_t(i)]->MouseDown = [this, i](int Button, int, double, double) {
      PictEffetti_MouseDown(i, Button);
    };
  }

  Picture3 = new ui::PictureBox(this, QStringLiteral("Picture3"));
  Picture3->Move(359, 67, 362, 438);
  // The panel puts the buttons back at rest just as Form_MouseMove does for the bare window.
  Picture3->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };

  // Makes a tick box inside Picture3, which must therefore exist already. The box starts without a
  // picture; Aggiorna draws the checked or unchecked one.
  const auto tick = [this](const char* nome, int t) {
    auto* p = new ui::PictureBox(Picture3, QString::fromLatin1(nome));
    p->Move(12, t, 16, 16);
    p->SetBorderStyle(1);
    return p;
  };
  // One option row. The first two fields are addresses of the window's member pointers, so the
  // loop below can create the controls and store them in place; click is the rule to run, without
  // the refresh that the loop adds.
  struct Riga {
    ui::PictureBox** tick;
    ui::Label** etichetta;
    const char* nomeTick;
    const char* nomeEtichetta;
    const char* testo;
    const char* suggerimento;
    int top;
    std::function<void()> click;
  };
  const Riga righe[] = {
      {&PictSfondo, &LabelSfondo, "PictSfondo", "LabelSfondo", "sfondo",
       "applica lo sfondo scelto a tutto l'album", 20, [this] { opzioni.Click_sfondi(); }},
      {&PictMaschera, &LabelMaschera, "PictMaschera", "LabelMaschera", "maschera",
       "applica la maschera scelta a tutte le foto dell'album", 90,
       [this] { opzioni.Click_maschere(); }},
      {&PictCornice, &LabelCornice, "PictCornice", "LabelCornice", "cornice",
       "applica la cornice scelta a tutte le foto dell'album", 160,
       [this] { opzioni.Click_cornici(); }},
      {&PictOmbra, &LabelOmbra, "PictOmbra", "LabelOmbra", "metti l'ombra",
       "applica l'ombra a tutte le foto dell'album", 260, [this] { opzioni.Click_ombra(); }},
      {&PictTuttaPagina, &Label7, "PictTuttaPagina", "Label7", "foto a tutta pagina",
       "inserisce in tutte le pagine una sola foto alla massima grandezza", 290,
       [this] {
         // The test comes after the click, so it sees what the click left in the shared
         // composition state.
         opzioni.Click_tuttaPagina();
         if (composizione().TuttaPagina != Falso) pulsanti_mod_Norm();
       }},
      {&Pict_TestoInizio, &Label2, "Pict_TestoInizio", "Label2", "all'inizio",
       "non mette foto nella prima pagina (per inserire un testo)", 350,
       [this] { opzioni.Click_testoInizio(); }},
      {&Pict_TestoFine, &Label8, "Pict_TestoFine", "Label8", "alla fine",
       "non mette foto nell'ultima pagina (per inserire un testo)", 380,
       [this] { opzioni.Click_testoFine(); }},
  };
  for (const Riga& r : righe) {
    *r.tick = tick(r.nomeTick, r.top);
    *r.etichetta = Etichetta(Picture3, r.nomeEtichetta, QString::fromUtf8(r.testo), 34, r.top - 1,
                             170, QString::fromUtf8(r.suggerimento));
    // righe dies with the constructor, so the handler must own a copy of the function; capturing r
    // would leave it with a dangling reference. Running the rule before Aggiorna makes the refresh
    // show its result.
    const std::function<void()> click = r.click;
    (*r.tick)->Click = [this, click] {
      click();
      Aggiorna();
    };
    (*r.tick)->SetToolTipText(QString::fromUtf8(r.suggerimento));
    // The background's label has no click of its own.
    if (*r.etichetta != LabelSfondo) (*r.etichetta)->Click = (*r.tick)->Click;
  }
  LabelCornice->SetToolTipText(
      QStringLiteral("applica la cornicescelta a tutte le foto dell'album"));
  // The final-page logo option of the new-album dialogs is not offered here.
  Pict_pagina_finale = tick("Pict_pagina_finale", 410);
  Label4 = Etichetta(Picture3, "Label4", QStringLiteral("logo nella pagina finale"), 34, 409, 170);
  Pict_pagina_finale->SetVisible(false);
  Label4->SetVisible(false);
  LabelLayout = Etichetta(Picture3, "LabelLayout", QStringLiteral("layout"), 34, 229, 80,
                          QStringLiteral("applica il layout scelto a tutte le pagine dell'album"));
  // The layouts have no on and off: this tick stays hidden and disabled, and Aggiorna gives it no
  // picture, while the label and the category name beside it remain visible.
  PictLayout = tick("PictLayout", 230);
  PictLayout->SetVisible(false);
  PictLayout->SetEnabled(false);
  // The four category names start empty and are written by Aggiorna. Each top is one pixel above
  // its tick's, as for the row labels: 19 for the tick at 20, 89 for 90.
  LabCartellaSfondo = Etichetta(Picture3, "LabCartellaSfondo", QString(), 110, 19, 150);
  LabCartellaMaschera = Etichetta(Picture3, "LabCartellaMaschera", QString(), 110, 89, 150);
  LabCartellaCornice = Etichetta(Picture3, "LabCartellaCornice", QString(), 110, 159, 150);
  LabCartellaLayout = Etichetta(Picture3, "LabCartellaLayout", QString(), 110, 229, 150);
  Image2 = new ui::PictureBox(Picture3, QStringLiteral("Image2"));
  Image2->Move(280, 12, 74, 53);
  Image3 = new ui::PictureBox(Picture3, QStringLiteral("Image3"));
  Image3->Move(280, 82, 74, 53);
  Image4 = new ui::PictureBox(Picture3, QStringLiteral("Image4"));
  Image4->Move(280, 152, 74, 53);
  for (auto* im : {Image2, Image3, Image4}) im->SetBorderStyle(1);
  // The number handed to opzioni.Anteprima is the one in the control's name, 2 background, 3 mask,
  // 4 frame; it is not a tab index.
  Image2->Click = [this] {
    opzioni.Anteprima(2);
    Aggiorna();
  };
  Image3->Click = [this] {
    opzioni.Anteprima(3);
    Aggiorna();
  };
  Image4->Click = [this] {
    opzioni.Anteprima(4);
    Aggiorna();
  };
  // Each of these lies across its preview: this one covers x 230 to 360 and y 30 to 48, Image2 x
  // 280 to 354 and y 12 to 65. Created later, it is stacked above the preview; separate fields of
  // opzioni.v decide which of the two is visible.
  LabSfondo = Etichetta(Picture3, "LabSfondo", QStringLiteral("SFONDO CASUALE"), 230, 30, 130);
  LabMaschera =
      Etichetta(Picture3, "LabMaschera", QStringLiteral("MASCHERA CASUALE"), 230, 100, 130);
  LabCornice = Etichetta(Picture3, "LabCornice", QStringLiteral("CORNICE CASUALE"), 230, 170, 130);

  // The random button's pictures are FormPulsantiBis's.
  PictCasuale = new ui::PictureBox(this, QStringLiteral("PictCasuale"));
  // A provisional place: Form_Load moves the button to the bottom row.
  PictCasuale->Move(0, 0, 130, 31);
  PictCasuale->SetAutoSize(true);
  PictCasuale->SetPicture(ImmaginePulsantiBis(QStringLiteral("PictSfondoCasuale_press")));
  PictCasuale->Click = [this] {
    opzioni.Casuale();
    Aggiorna();
  };
  // The order matters: pulsanti_mod_Norm also resets this button, so the yellow picture has to be
  // set after it.
  PictCasuale->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    ImmagineCasuale(true);
  };
  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictOK->Click = [this] { PictOK_Click(); };
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude il programma"));
  PictEsci->Click = [this] { PictAnnulla_Click(); };
  GialloAlPassaggio(PictOK, QStringLiteral("PictOK_giallo"));
  GialloAlPassaggio(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  // The close button keeps its picture under the pointer.
  PictEsci->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };

  // The menus are owned here and empty until Form_Load passes them to MenuDa.
  menu_cornici = std::make_unique<ui::PopupMenu>(QStringLiteral("menu_cornici"));
  menu_sfondi = std::make_unique<ui::PopupMenu>(QStringLiteral("menu_sfondi"));
  Menu_maschere = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_maschere"));
  Menu_Layout = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_Layout"));
}

FormEffetti::~FormEffetti() = default;

// Rebuilds a menu from a list of the rules. The click passes on the entry's position in that list,
// and disabled entries keep theirs: with entry 1 disabled, the third entry still reports 2. Click
// handlers hold their own copy of the function and of the index, since both outlive this call.
void FormEffetti::MenuDa(ui::PopupMenu& menu, const char* nome,
                         const std::vector<MenuEffetti::Voce>& voci,
                         std::function<void(int)> click) {
  menu.Clear();
  for (std::size_t k = 0; k < voci.size(); ++k) {
    ui::MenuItem* voce = menu.Add(QString::fromLatin1(nome), voci[k].didascalia);
    voce->SetEnabled(voci[k].abilitata);
    const int i = static_cast<int>(k);
    voce->Click = [this, click, i] {
      click(i);
      Aggiorna();
    };
  }
}

void FormEffetti::Form_Load() {
  ImpostaCornice(10755, 8460);
  PictFineBasso->Move(0, 554);
  PictFineDX->Move(727, 0);
  PictAngolo->Move(727, 554);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  PictCasuale->Move(119, TopPulsantiBasso(*this, *PictCasuale));
  PictOK->Move(420, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(513, TopPulsantiBasso(*this, *PictAnnulla) + 1);

  // The lists must be loaded first, because MenuDa copies captions and enabled states out of
  // opzioni.menu and does not look at it again.
  opzioni.Carica(CaricaMenuCorniciSfondi());
  MenuDa(*menu_cornici, "Mnu_Cornice", opzioni.menu.cornici,
         [this](int i) { opzioni.Mnu_Cornice_Click(i); });
  MenuDa(*menu_sfondi, "Mnu_sfondi", opzioni.menu.sfondi,
         [this](int i) { opzioni.Mnu_sfondi_Click(i); });
  MenuDa(*Menu_maschere, "Mnu_maschere", opzioni.menu.maschere,
         [this](int i) { opzioni.Mnu_maschere_Click(i); });
  MenuDa(*Menu_Layout, "Mnu_Layout", opzioni.menu.layout,
         [this](int i) { opzioni.Mnu_Layout_Click(i); });

  // The background preview takes the album's shape.
  const QString formato = album().FormatoAlbum;
  // Only the width changes, the height stays 53: "vert" gives int(35.33) = 35, "quad" 53, any
  // other format keeps 74. This precedes Aggiorna because the preview is scaled to the box as it
  // stands then.
  if (formato == u"vert") Image2->Move(Image2->x(), Image2->y(), int(53 / 1.5), 53);
  if (formato == u"quad") Image2->Move(Image2->x(), Image2->y(), 53, 53);
  Aggiorna();
}

// Copies the whole state each time, so a caller need not know what its rule changed. v refers to
// opzioni.v itself and follows changes made during the refill.
void FormEffetti::Aggiorna() {
  const VistaEffetti& v = opzioni.v;
  // The property "spuntata" keeps the state readable on the control, which the picture alone would
  // not.
  const auto spunta = [](ui::PictureBox* p, bool on) {
    MostraImmagine(p, on ? QStringLiteral("PictCheck_press") : QStringLiteral("PictCheck_norm"));
    p->setProperty("spuntata", on);
  };
  spunta(PictSfondo, v.Sfondo);
  spunta(PictMaschera, v.Maschera);
  spunta(PictCornice, v.Cornice);
  spunta(PictOmbra, v.Ombra);
  spunta(PictTuttaPagina, v.TuttaPagina);
  spunta(Pict_TestoInizio, v.Inizio);
  spunta(Pict_TestoFine, v.Fine);
  // Only the three photo effects are switched together; background, full page and text pages stay
  // clickable.
  for (QWidget* w : std::initializer_list<QWidget*>{PictMaschera, LabelMaschera, PictCornice,
                                                    LabelCornice, PictOmbra, LabelOmbra})
    w->setEnabled(v.EffettiAbilitati);
  // Tab 0 is left out: the layouts are not switched off here.
  PictEffetti[1]->SetEnabled(v.TabCornici);
  PictEffetti[2]->SetEnabled(v.TabMaschere);
  PictEffetti[3]->SetEnabled(v.TabSfondi);
  LabCartellaSfondo->SetCaption(v.CartellaSfondo);
  LabCartellaMaschera->SetCaption(v.CartellaMaschera);
  LabCartellaCornice->SetCaption(v.CartellaCornice);
  LabCartellaLayout->SetCaption(v.CartellaLayout);
  LabSfondo->SetVisible(v.SfondoCasuale);
  LabMaschera->SetVisible(v.MascheraCasuale);
  LabCornice->SetVisible(v.CorniceCasuale);
  Anteprima(Image2, v.AnteprimaSfondo);
  Anteprima(Image3, v.AnteprimaMaschera);
  Anteprima(Image4, v.AnteprimaCornice);
  PictCasuale->SetVisible(v.Casuale);
  ImmaginiLinguette(-1);
  // The flag goes down before the refill, not after: RiempiElenco lets events run, and an Aggiorna
  // called from one of them would otherwise start a second refill inside the first.
  if (opzioni.v.Riempi) {
    opzioni.v.Riempi = false;
    RiempiElenco();
  }
  // Comes last because RiempiElenco shows the strip whatever v.Striscia says.
  ImageEnMultiX3->setVisible(v.Striscia);
}

void FormEffetti::RiempiElenco() {
  imaging::ThumbStrip& s = *ImageEnMultiX3;
  s.setVisible(true);
  s.ThumbClear();
  // One column of large thumbnails on white.
  s.StripUpdatesEnabled(false);
  // At 290 pixels a second column would need at least 580, and the strip is 326 wide.
  s.ThumbWidth(290);
  s.ThumbHeight(290);
  s.StripSettingE(1);
  s.StripFlagF(true);
  s.StripSettingG(0);
  s.StripSettingA(2);
  s.ThumbGapX(4);
  s.ThumbGapY(10);
  s.StripSettingC(2);
  s.StripFlagG(false);
  s.StripColor(QStringLiteral("255,255,255"));
  s.StripSettingD(3);
  s.SetStripColor(QStringLiteral("255,255,255"));
  s.StripSettingH(1);
  s.StripFlagD(true);
  ui::DoEvents();
  // The random button shows the list it now acts on.
  ImmagineCasuale(false);
  // With no folder the strip just stays cleared: the caption loop finds no thumbnails and none is
  // selected.
  const QString cartella = opzioni.CartellaElenco();
  if (!cartella.isEmpty()) ImageEnMultiX3->ThumbFillFromFolder(cartella);
  // Text 2 is more than a caption: ImageEnMultiX3_ThumbClick reads it back and hands it to
  // opzioni.Miniatura as the choice made.
  for (int i = 0; i < ImageEnMultiX3->ThumbCount(); ++i)
    ImageEnMultiX3->ThumbSetText(i, 2, DidascaliaMiniatura(ImageEnMultiX3->ThumbFileName(i)));
  if (ImageEnMultiX3->ThumbCount() > 0) ImageEnMultiX3->SelectedThumb(0);
  // Filled: one repaint.
  s.StripUpdatesEnabled(true);
}

QString FormEffetti::ImmagineLinguetta(const char* stato, int indice) {
  return QStringLiteral("PictEffetti_%1(%2)").arg(QLatin1String(stato)).arg(indice);
}

// A negative premuta means no tab is pressed. Above 3 it would index past the array, so callers
// keep to 0 to 3. Example: with only the frame on and premuta 2, tabs 0 and 2 end pressed, 1 at
// rest, 3 off.
void FormEffetti::ImmaginiLinguette(int premuta) {
  const VistaEffetti& v = opzioni.v;
  const bool attive[4] = {true, v.Cornice, v.Maschera, v.Sfondo};
  for (int i = 0; i < 4; ++i)
    MostraImmagine(PictEffetti[size_t(i)], ImmagineLinguetta(attive[i] ? "norm" : "off", i));
  if (premuta < 0) return;
  // A press marks the layouts tab too: the layouts always apply.
  MostraImmagine(PictEffetti[0], ImmagineLinguetta("press", 0));
  MostraImmagine(PictEffetti[size_t(premuta)], ImmagineLinguetta("press", premuta));
}

// The picture name is built from the active list and a suffix: "maschera" with giallo true gives
// "PictMascheraCasuale_giallo".
void FormEffetti::ImmagineCasuale(bool giallo) {
  const QString& elenco = opzioni.v.ElencoAttivo;
  const char* nome = elenco == u"sfondo"     ? "PictSfondoCasuale"
                     : elenco == u"maschera" ? "PictMascheraCasuale"
                     : elenco == u"cornice"  ? "PictCorniceCasuale"
                                             : nullptr;
  if (!nome) return;  // the layouts list has no random choice: the picture stays
  PictCasuale->SetPicture(ImmaginePulsantiBis(
      QLatin1String(nome) + (giallo ? QStringLiteral("_giallo") : QStringLiteral("_press"))));
}

// Since it redraws the tabs with -1, a pressed tab keeps its pressed picture only until the next
// pointer move that calls this.
void FormEffetti::pulsanti_mod_Norm() {
  MostraImmagine(PictOK, QStringLiteral("PictOK_press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
  ImmagineCasuale(false);
  ImmaginiLinguette(-1);
}

void FormEffetti::Form_KeyDown(int& KeyCode, int) {
  // Every key stops here: Esc cancels, Enter means nothing.
  if (KeyCode == ui::vk::Escape) PictAnnulla_Click();
  KeyCode = 0;
}

void FormEffetti::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormEffetti::PictEffetti_MouseDown(int indice, int Button) {
  // PictEffetti and the menu array below both have exactly four entries.
  if (indice < 0 || indice > 3) return;
  ImmaginiLinguette(indice);
  if (Button == ui::LeftButton || Button == ui::RightButton) {
    // The category menu hangs from the tab's bottom-left corner.
    ui::PopupMenu* menu[4] = {Menu_Layout.get(), menu_cornici.get(), Menu_maschere.get(),
                              menu_sfondi.get()};
    ui::PictureBox* tab = PictEffetti[size_t(indice)];
    menu[indice]->PopupAt(tab->mapToGlobal(QPoint(0, tab->height())));
  }
  // The tab's list is made active whichever button was pressed; only the menu depends on the
  // button.
  opzioni.Tab(indice);
  Aggiorna();
  // Aggiorna has just drawn the tabs at rest, so the press is drawn again, and DoEvents lets it
  // appear at once.
  ImmaginiLinguette(indice);
  ui::DoEvents();
}

void FormEffetti::ImageEnMultiX3_ThumbClick(int indice) {
  opzioni.Miniatura(ImageEnMultiX3->ThumbGetText(indice, 2));
  Aggiorna();
}

void FormEffetti::PictOK_Click() {
  // This call is the only difference from PictAnnulla_Click, and it must come before the window
  // unloads.
  opzioni.OK();
  Unload();
}

void FormEffetti::PictAnnulla_Click() { Unload(); }

}  // namespace q4
