// The design of the main window: its controls, their places, pictures and events.
#include "editor/FormAlbum_libero.h"

#include <QFont>
#include <QPalette>

#include "album/FilePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/PulsantiStrumentiFoto.h"
#include "editing/photos/TestiStrumenti.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/ControlliFinestra.h"
#include "foundation/CorniceDialogo.h"
#include "platform/shell/IstanzaUnica.h"

namespace q4 {

namespace {

const QColor LineaGuida(255, 50, 255);

// Takes the picture filed under a control's name in this window's own archive. A picture of the
// common dialog frame comes from ImmagineCornice instead.
QPixmap ImmagineFinestra(const char* nome) {
  return Immagine(ArchivioFinestra(QStringLiteral("FormAlbum_libero")), QString::fromLatin1(nome));
}

}  // namespace

// The q4:: prefix is needed: the bare name would find this method itself, which would then call
// itself without end.
QStringList FormAlbum_libero::ImmaginiMancanti() { return q4::ImmaginiMancanti(); }

// The order matters. ImageEnX2 is built in the initialiser list because CreaControlli already sets
// its file limits. CreaControlli then fills the control pointers and CreaMenu the menu entries,
// and the linking steps run after both, so they find existing objects. It also means the opacity
// bars have their design values before those steps. A control that a linking step uses must
// therefore be made in CreaControlli.
FormAlbum_libero::FormAlbum_libero()
    : ImageEnX2(std::make_unique<imaging::ImageCanvas>()),
      ImageEnX3(std::make_unique<imaging::ImageCanvas>()) {
  setObjectName(QStringLiteral("FormAlbum_libero"));
  SetBackColor(SfondoFinestra);
  resize(LarghezzaProgetto, AltezzaProgetto);
  SetStartUpPosition(ui::StartUpPosition::CenterScreen);
  CreaControlli();
  CreaMenu();
  CollegaEventi();
  CollegaPassaggi();
  CollegaFinestraPagina();
  CollegaComandiFile();
  CollegaComandiStampa();
  CollegaSfondiPersonali();
  CollegaEventiCanvas();
  CollegaFoto();
  CollegaNavigatori();
  CollegaTesti();
  // The design pictures: every button in the rest picture of a window with no album.
  pulsanti_mod_foto_Norm();
}

// The shared page state may point to finestraPagina_, a member that dies with this window, so the
// pointer is cleared here. The comparison leaves it alone when it belongs to another window.
FormAlbum_libero::~FormAlbum_libero() {
  if (statoPagine().VistaEditorPagine == &finestraPagina_)
    statoPagine().VistaEditorPagine = nullptr;
}

// Builds the control tree at design size. Each place is relative to the parent given as first
// argument, so moving a panel moves what it holds. Siblings lie in order of creation, the later
// one on top, until the ZOrder and raise calls at the end rearrange the window's own children.
// Several panels share the same area and start hidden; hiding a panel hides its contents too.
void FormAlbum_libero::CreaControlli() {
  // Places tied to the right or bottom edge are worked out from W and H, such as W - 259 for the
  // tool column, so they follow a change of the design size. Places on the left and top are plain
  // numbers and do not.
  const int W = LarghezzaProgetto;
  const int H = AltezzaProgetto;

  // ---- title area (the drag strip lies under everything else) ---------------------------
  Lab_spostaFinestra = Etichetta(this, "Lab_spostaFinestra", 0, 0, W, 61);
  Picture3 = Pannello(this, "Picture3", 0, 0, 0, 0);
  Picture3->SetVisible(false);
  LabelVersione = Etichetta(this, "LabelVersione", 297, 38, 300, 16);
  LabelVersione->SetForeColor(TestoTitolo);
  LabelVersione->SetFontName(QStringLiteral("Arial"));
  LabelVersione->SetFontSize(8);
  LabelVersione->SetAutoSize(true);
  LabDataOra =
      Etichetta(this, "LabDataOra", 638, 10, 131, 16, QStringLiteral("ven 29 gen 2010 - 0.15"));
  LabDataOra->SetForeColor(TestoTitolo);
  LabDataOra->SetFontName(QStringLiteral("Arial"));
  LabDataOra->SetFontSize(8);
  // Aligned to the right, so texts of different length all end at the same place, 638 + 131 = 769.
  LabDataOra->SetAlignment(ui::Alignment::Right);
  Label1 = Etichetta(this, "Label1", 638, 30, 131, 22);
  Label1->SetForeColor(TestoTitolo);
  Label1->SetFontName(QStringLiteral("Arial"));
  Label1->SetFontSize(13);
  Label1->SetFontBold(true);

  // ---- page area ---------------------------------------------------------------------------
  PictPagina = Pannello(this, "PictPagina", 10, 131, 780, 515);
  PictPagina->SetBackColor(SfondoFinestra);
  ImageEnXPagina = new TelaImmagine(PictPagina);
  ImageEnXPagina->setObjectName(QStringLiteral("ImageEnXPagina"));
  // Larger than its parent, 821 x 543 in 780 x 515, so the panel cuts it off at the right and at
  // the bottom.
  ImageEnXPagina->Move(1, 1, 821, 543);
  {
    // At the window's zoom the picture may fall short of its box by a fraction of a pixel:
    // there the window shows, not a light line along the frame.
    QPalette sfondo = ImageEnXPagina->palette();
    sfondo.setColor(QPalette::Window, SfondoFinestra);
    ImageEnXPagina->setPalette(sfondo);
  }
  // Made after ImageEnXPagina in the same panel, so it lies on top of it. Its box ends at 66 + 692
  // = 758 and 15 + 490 = 505, inside the panel's 780 x 515.
  ImageEnX1 = new TelaImmagine(PictPagina);
  ImageEnX1->setObjectName(QStringLiteral("ImageEnX1"));
  ImageEnX1->Move(66, 15, 692, 490);
  // The page canvas and the scratch one that draws the thumbnails and reads the other pages'
  // texts read and write the album pages' files, within what a page holds.
  ImageEnX1->SetFileLimits(LimitiFilePagina());
  ImageEnX2->SetFileLimits(LimitiFilePagina());
  LabNomeFoto = Etichetta(this, "LabNomeFoto", 10, 644, 780, 18);
  LabNomeFoto->SetForeColor(TestoTitolo);
  LabNomeFoto->SetFontName(QStringLiteral("Arial"));
  LabNomeFoto->SetFontSize(8);
  // Three horizontal and three vertical guide lines. They are children of the window, so
  // PictPagina does not cut them off, and they need the raise at the end to stay above the panels.
  // Each object name gets its index, as the three of a kind would otherwise share one name.
  for (int i = 0; i < 3; ++i) {
    PictLineetta_Oz[static_cast<size_t>(i)] = Pannello(this, "PictLineetta_Oz", 0, 0, 3060, 1);
    PictLineetta_Oz[static_cast<size_t>(i)]->setObjectName(
        QStringLiteral("PictLineetta_Oz(%1)").arg(i));
    PictLineetta_Vt[static_cast<size_t>(i)] = Pannello(this, "PictLineetta_Vt", 0, 0, 1, 2000);
    PictLineetta_Vt[static_cast<size_t>(i)]->setObjectName(
        QStringLiteral("PictLineetta_Vt(%1)").arg(i));
    for (ui::PictureBox* l :
         {PictLineetta_Oz[static_cast<size_t>(i)], PictLineetta_Vt[static_cast<size_t>(i)]}) {
      l->SetBackColor(LineaGuida);
      l->SetVisible(false);
    }
  }

  // ---- navigator band -----------------------------------------------------------------------
  PictNavigatoreBasso = Pannello(this, "PictNavigatoreBasso", 0, H - 153, 3000, 153);
  PictNavigatoreBassoFine =
      Pannello(PictNavigatoreBasso, "PictNavigatoreBassoFine", W - 10, 0, 10, 153);
  // Counts from 1, so the index equals the number in the object name; slot 0 is not filled here,
  // and a loop over the array must allow for that.
  for (int k = 1; k <= 6; ++k) {
    auto* s = new StrisciaMiniature(PictNavigatoreBasso);
    s->setObjectName(QStringLiteral("ImageEnMultiX%1").arg(k));
    // Parked above the band at -1000 as well as hidden, so showing a strip also takes a move.
    // Strip 1 is 30 pixels narrower: it ends at 89 + W - 125 = W - 36, clear of PictCancella_Foto,
    // which starts at W - 30. The others end at W - 6.
    s->Move(89, -1000, k == 1 ? W - 125 : W - 95, 138);
    s->SetVisible(false);
    ImageEnMultiX[static_cast<size_t>(k)] = s;
  }
  // Second names for the strips in the array, not further widgets: replacing one means changing
  // both.
  ImageEnMultiX1 = ImageEnMultiX[1];
  ImageEnMultiX2 = ImageEnMultiX[2];
  ImageEnMultiX3 = ImageEnMultiX[3];
  ImageEnMultiX4 = ImageEnMultiX[4];
  ImageEnMultiX5 = ImageEnMultiX[5];
  ImageEnMultiX6 = ImageEnMultiX[6];
  // The four tabs are all made at the same place, so they cover one another until they are moved.
  for (int i = 0; i < 4; ++i) {
    auto* t = Pannello(PictNavigatoreBasso, "PictPannellino", 4, 0, 81, 25);
    t->setObjectName(QStringLiteral("PictPannellino(%1)").arg(i));
    PictPannellino[static_cast<size_t>(i)] = t;
  }
  // Numbered from 1 like the strips; slot 0 is not filled here.
  for (int i = 1; i <= 2; ++i) {
    auto* t = Pannello(PictNavigatoreBasso, "PictEffetti", 4, 0, 81, 25);
    t->setObjectName(QStringLiteral("PictEffetti(%1)").arg(i));
    PictEffetti[static_cast<size_t>(i)] = t;
  }
  PictPannellinoGrigio = Pannello(PictNavigatoreBasso, "PictPannellinoGrigio", 5, 4, 82, 146);
  PictPannellinoGrigio->SetVisible(false);
  PictCancella_Foto = Pannello(PictNavigatoreBasso, "PictCancella_Foto", W - 30, 10, 25, 130);
  PictCancella_Foto->SetVisible(false);

  // ---- file-command panels --------------------------------------------------------------------
  PictAlaFarfalla = Pannello(this, "PictAlaFarfalla", 50, 0, 58, 100);
  PictAlaFarfalla->SetPicture(ImmagineFinestra("PictAlaFarfalla"));

  Pict_pann_aperto = Pannello(this, "Pict_pann_aperto", 108, 40, 261, 312);
  Pict_pann_aperto->SetPicture(ImmagineFinestra("Pict_pann_aperto"));
  Pict_pann_aperto->SetBorderStyle(1);
  // The five cells fill the group without a gap: 34 + 34 + 48 + 34 + 34 = 184. Widening one means
  // moving those after it and the group's own width.
  Pict_Navigatore = Gruppo(Pict_pann_aperto, "Pict_Navigatore", 55, 29, 184, 31);
  Pict_pagina_Ini = Pannello(Pict_Navigatore, "Pict_pagina_Ini", 0, 0, 34, 31);
  Pict_pagina_Giu = Pannello(Pict_Navigatore, "Pict_pagina_Giu", 34, 0, 34, 31);
  PictTestoPagina = Gruppo(Pict_Navigatore, "PictTestoPagina", 68, 0, 48, 31);
  TextPagina = Casella(PictTestoPagina, "TextPagina", 4, 5, 40, 21);
  TextPagina->SetAlignment(ui::Alignment::Center);
  Pict_pagina_Su = Pannello(Pict_Navigatore, "Pict_pagina_Su", 116, 0, 34, 31);
  Pict_pagina_Fin = Pannello(Pict_Navigatore, "Pict_pagina_Fin", 150, 0, 34, 31);
  Line2 = Pannello(Pict_pann_aperto, "Line2", 16, 63, 227, 1);
  Line2->SetBackColor(QColor(150, 160, 176));
  // The file buttons are 79 x 31 and touch one another: columns at 12, 91 and 170, rows 31 apart.
  // Pict_pann_chiuso uses the same columns, with rows at 35 and 66.
  PictStampa = Pannello(Pict_pann_aperto, "PictStampa", 91, 66, 79, 31);
  PictStampaPDF = Pannello(Pict_pann_aperto, "PictStampaPDF", 170, 66, 79, 31);
  PictSalva = Pannello(Pict_pann_aperto, "PictSalva", 12, 97, 79, 31);
  PictChiudi = Pannello(Pict_pann_aperto, "PictChiudi", 91, 97, 79, 31);
  PictEsporta = Pannello(Pict_pann_aperto, "PictEsporta", 170, 97, 79, 31);

  // The same size as Pict_pann_aperto but starting at 0, so the two overlap from 108 to 261. This
  // one is made later and lies on top there.
  Pict_pann_chiuso = Pannello(this, "Pict_pann_chiuso", 0, 40, 261, 312);
  Pict_pann_chiuso->SetPicture(ImmagineFinestra("Pict_pann_chiuso"));
  Pict_pann_chiuso->SetBorderStyle(1);
  Picture1 = Pannello(Pict_pann_chiuso, "Picture1", 0, 0, 259, 30);
  Picture1->SetBackColor(Trasparente);
  PictNuovo = Pannello(Pict_pann_chiuso, "PictNuovo", 170, 35, 79, 31);
  PictElenco = Pannello(Pict_pann_chiuso, "PictElenco", 91, 66, 79, 31);
  PictImporta = Pannello(Pict_pann_chiuso, "PictImporta", 170, 66, 79, 31);

  // ---- tool column ------------------------------------------------------------------------
  PictOpzioniiFine = Pannello(this, "PictOpzioniiFine", W - 261, 170, 259, 10);
  PictOpzioniiFine->SetPicture(ImmagineFinestra("PictOpzioniiFine"));
  // The 1500 pixels are deliberately more than is seen: PictStrumentiFine closes the column from H
  // - 163 to H - 153, and the navigator band covers everything from there down. Both must stay
  // above the column.
  PictStrumenti = Pannello(this, "PictStrumenti", W - 259, 178, 259, 1500);
  PictStrumenti->SetPicture(ImmagineFinestra("PictStrumenti"));
  PictStrumentiFine = Pannello(this, "PictStrumentiFine", W - 259, H - 163, 259, 10);
  PictStrumentiFine->SetPicture(ImmagineFinestra("PictStrumentiFine"));

  // scope dots
  Picture2 = Gruppo(PictStrumenti, "Picture2", 0, 8, 259, 60);
  PictOpzioniEffetti = Gruppo(Picture2, "PictOpzioniEffetti", 0, 0, 259, 60);
  auto* titoloAmbito =
      Etichetta(PictOpzioniEffetti, "LabAmbito", 14, 6, 231, 16, QStringLiteral("applica a:"));
  titoloAmbito->SetFontName(QStringLiteral("Arial"));
  titoloAmbito->SetFontSize(8);
  titoloAmbito->SetFontBold(true);
  // Each scope choice is a dot with a label beside it. The tooltip is given to both, so it appears
  // over either; a changed text must be changed twice.
  Pict_ApplicaFoto = Pannello(PictOpzioniEffetti, "Pict_ApplicaFoto", 20, 28, 19, 20);
  Pict_ApplicaFoto->SetToolTipText(QStringLiteral("applica l'effetto alla foto"));
  Label3 = Etichetta(PictOpzioniEffetti, "Label3", 42, 30, 50, 16, QStringLiteral("foto"));
  Label3->SetToolTipText(QStringLiteral("applica l'effetto alla foto"));
  Pict_ApplicaPagina = Pannello(PictOpzioniEffetti, "Pict_ApplicaPagina", 98, 28, 19, 20);
  Pict_ApplicaPagina->SetToolTipText(
      QStringLiteral("applica a tutta la pagina (cancella i passi della storia)"));
  Label6 = Etichetta(PictOpzioniEffetti, "Label6", 120, 30, 55, 16, QStringLiteral("pagina"));
  Label6->SetToolTipText(
      QStringLiteral("applica a tutta la pagina (cancella i passi della storia)"));
  Pict_ApplicaAlbum = Pannello(PictOpzioniEffetti, "Pict_ApplicaAlbum", 180, 28, 19, 20);
  Pict_ApplicaAlbum->SetToolTipText(
      QStringLiteral("applica a tutto l'album (cancella i passi della storia)"));
  Label7 = Etichetta(PictOpzioniEffetti, "Label7", 202, 30, 50, 16, QStringLiteral("album"));
  Label7->SetToolTipText(QStringLiteral("applica a tutto l'album (cancella i passi della storia)"));
  for (ui::Label* e : {Label3, Label6, Label7}) {
    e->SetFontName(QStringLiteral("Arial"));
    e->SetFontSize(8);
  }

  // photo tool panel
  Pic_contenitore_puls_foto = Gruppo(PictStrumenti, "Pic_contenitore_puls_foto", 0, 77, 259, 190);
  CreaPulsantiStrumentiFoto(*this);
  // Fills the free end of the third button row. That row holds four buttons, the last ending at 8
  // + 35 * 3 + 32 = 145, and this starts at 148 with the row's own top, 4 + 34 * 2 = 72. A fifth
  // button in the row would run into it.
  Pict_trasparenza = Pannello(Pic_contenitore_puls_foto, "Pict_trasparenza", 148, 72, 105, 30);
  Pict_trasparenza->SetBorderStyle(0);
  Pict_trasparenza->SetBackColor(QColor(255, 255, 255));
  HScroll1 = new ui::HScrollBar(Pict_trasparenza, QStringLiteral("HScroll1"));
  HScroll1->Move(3, 7, 68, 17);
  LabPerCento = Etichetta(Pict_trasparenza, "LabPerCento", 73, 7, 30, 17);
  // In the small type of the cover editor's, so that "100%" is read whole in its 30 pixels.
  LabPerCento->SetFontName(QStringLiteral("Arial"));
  LabPerCento->SetFontSize(8);
  PictMisureFoto = Gruppo(Pic_contenitore_puls_foto, "PictMisureFoto", 0, 108, 259, 80);
  // Object name of the box and letter of its label, in the order in which the boxes are handed to
  // their members below.
  const char* misure[4][2] = {{"Text_X", "X"}, {"Text_Y", "Y"}, {"Text_L", "L"}, {"Text_A", "A"}};
  std::array<ui::TextBox*, 4> caselle{};
  // Two columns and two rows: i % 2 picks the column, i / 2 the row. For i = 3 the label is at x =
  // 10 + 125 = 135 and its box at 177, with y = 6 + 32 = 38.
  for (int i = 0; i < 4; ++i) {
    const int x = 10 + (i % 2) * 125;
    const int y = 6 + (i / 2) * 32;
    auto* e = Etichetta(PictMisureFoto, "LabMisura", x, y + 3, 40, 16,
                        QString::fromLatin1(misure[i][1]) + QStringLiteral(" mm"));
    // All four labels are made under one name, so each is renamed with its letter, as in
    // LabMisura_X.
    e->setObjectName(QStringLiteral("LabMisura_") + QString::fromLatin1(misure[i][1]));
    e->SetFontName(QStringLiteral("Arial"));
    e->SetFontSize(8);
    caselle[static_cast<size_t>(i)] = Casella(PictMisureFoto, misure[i][0], x + 42, y, 60, 21);
  }
  // The indexes follow the rows of misure: a change of order there must be repeated here.
  Text_X = caselle[0];
  Text_Y = caselle[1];
  Text_L = caselle[2];
  Text_A = caselle[3];
  // Takes the buttons, the opacity panel and the measures with it, since all are inside this
  // group.
  Pic_contenitore_puls_foto->SetVisible(false);

  // the typed angle
  Pict_rotazione = Gruppo(PictStrumenti, "Pict_rotazione", 0, 270, 259, 28);
  auto* titoloGradi = Etichetta(Pict_rotazione, "LabRotazione", 14, 6, 130, 16,
                                QStringLiteral("rotazione (gradi):"));
  titoloGradi->SetFontName(QStringLiteral("Arial"));
  titoloGradi->SetFontSize(8);
  TextGradi = Casella(Pict_rotazione, "TextGradi", 150, 3, 60, 21);
  Pict_rotazione->SetVisible(false);

  // page panels
  Pict_SchedaOpzioni = Gruppo(PictStrumenti, "Pict_SchedaOpzioni", 0, 95, 259, 70);
  PictSpostaPagine = Pannello(Pict_SchedaOpzioni, "PictSpostaPagine", 56, 4, 63, 25);
  PictSpostaPagine->SetToolTipText(QStringLiteral("sposta una pagina in un'altra posizione"));
  PictPagine = Pannello(Pict_SchedaOpzioni, "PictPagine", 140, 4, 63, 25);
  Pict_NaviPagineSX = Pannello(Pict_SchedaOpzioni, "Pict_NaviPagineSX", 90, 36, 32, 30);
  Pict_NaviPagineSX->SetToolTipText(
      QStringLiteral("sposta la pagina selezionata di una posizione indietro"));
  Pict_NaviPagineDX = Pannello(Pict_SchedaOpzioni, "Pict_NaviPagineDX", 137, 36, 32, 30);
  Pict_NaviPagineDX->SetToolTipText(
      QStringLiteral("sposta la pagina selezionata di una posizione avanti"));
  Pict_SchedaOpzioni->SetVisible(false);

  // Lies over the lower part of Pict_SchedaOpzioni, whose two arrow buttons begin at 95 + 36 =
  // 131. It carries the column's own picture as its background, so it blends in while covering
  // them.
  Pict_SchedaPagine = Pannello(PictStrumenti, "Pict_SchedaPagine", 0, 130, 259, 100);
  Pict_SchedaPagine->SetPicture(ImmagineFinestra("PictStrumenti"));
  PictIndietro = Pannello(Pict_SchedaPagine, "PictIndietro", 50, 4, 34, 31);
  LabPag = Etichetta(Pict_SchedaPagine, "LabPag", 90, 10, 78, 20);
  LabPag->SetAlignment(ui::Alignment::Center);
  LabPag->SetFontName(QStringLiteral("Arial"));
  LabPag->SetFontSize(11);
  LabPag->SetFontBold(true);
  PictAvanti = Pannello(Pict_SchedaPagine, "PictAvanti", 174, 4, 34, 31);
  LabMessaggio = Etichetta(Pict_SchedaPagine, "LabMessaggio", 8, 40, 243, 16);
  LabMessaggio->SetAlignment(ui::Alignment::Center);
  LabMessaggio->SetFontName(QStringLiteral("Arial"));
  LabMessaggio->SetFontSize(8);
  Pict_ok_pagine = Pannello(Pict_SchedaPagine, "Pict_ok_pagine", 84, 62, 92, 31);
  Pict_SchedaPagine->SetVisible(false);

  // background options
  Pict_trasparenza_sfondo = Gruppo(PictStrumenti, "Pict_trasparenza_sfondo", 0, 166, 259, 66);
  LabOpzioniSfondo = Etichetta(Pict_trasparenza_sfondo, "LabOpzioniSfondo", 70, 0, 150, 14);
  HScroll2 = new ui::HScrollBar(Pict_trasparenza_sfondo, QStringLiteral("HScroll2"));
  HScroll2->Move(14, 15, 180, 17);
  LabPerCento_sfondo = Etichetta(Pict_trasparenza_sfondo, "LabPerCento_sfondo", 200, 15, 50, 17);
  PictGrigio = Pannello(Pict_trasparenza_sfondo, "PictGrigio", 30, 38, 19, 20);
  Picture9 =
      Etichetta(Pict_trasparenza_sfondo, "Picture9", 52, 40, 60, 16, QStringLiteral("grigio"));
  PictSeppia = Pannello(Pict_trasparenza_sfondo, "PictSeppia", 140, 38, 19, 20);
  Picture10 =
      Etichetta(Pict_trasparenza_sfondo, "Picture10", 162, 40, 60, 16, QStringLiteral("seppia"));
  Pict_trasparenza_sfondo->SetVisible(false);

  // texts
  Pict_pann_testo = Gruppo(PictStrumenti, "Pict_pann_testo", 3, 321, 253, 28);
  Label9 =
      Etichetta(Pict_pann_testo, "Label9", 11, 6, 130, 16, QStringLiteral("inserisci un testo:"));
  Pict_Testo = Pannello(Pict_pann_testo, "Pict_Testo", 160, 2, 26, 24);
  Pict_TestoRuotato = Pannello(Pict_pann_testo, "Pict_TestoRuotato", 192, 2, 26, 24);
  // Picture9 and Picture10 are labels of the background panel in spite of their names, and get
  // their font here together with Label9.
  for (ui::Label* e : {Picture9, Picture10, Label9}) {
    e->SetFontName(QStringLiteral("Arial"));
    e->SetFontSize(8);
  }
  Pict_pann_testo->SetVisible(false);

  // page tools
  PictCopertina = Pannello(PictStrumenti, "PictCopertina", 28, 340, 72, 29);
  Pict_GestionePagine = Pannello(PictStrumenti, "Pict_GestionePagine", 104, 340, 57, 29);
  Pict_p_storia = Pannello(PictStrumenti, "Pict_p_storia", 165, 340, 57, 29);
  PictCaricaFoto = Pannello(PictStrumenti, "PictCaricaFoto", 22, 370, 103, 28);
  PictCancellaEffetto = Pannello(PictStrumenti, "PictCancellaEffetto", 134, 370, 103, 28);
  // The page tools show on album pages only.
  for (ui::PictureBox* p :
       {PictCopertina, Pict_GestionePagine, PictCaricaFoto, PictCancellaEffetto})
    p->SetVisible(false);

  // Placed at the top of the column over the scope group, which starts at 8; being made later, it
  // covers that group when shown.
  ListaScelte = new ui::ListBox(PictStrumenti, QStringLiteral("ListaScelte"));
  ListaScelte->Move(10, 7, 239, 32);
  ListaScelte->SetToolTipText(
      QStringLiteral("F5 per rivedere/nascondere le infoemazioni sull'album"));
  ListaScelte->SetFontName(QStringLiteral("Arial"));
  ListaScelte->SetFontSize(8);
  ListaScelte->SetVisible(false);

  // ---- title button bar ----------------------------------------------------------------------
  Pict_pulsanti_alto = Pannello(this, "Pict_pulsanti_alto", W - 259, 0, 259, 40);
  Pict_pulsanti_alto->SetPicture(ImmagineFinestra("Pict_pulsanti_alto"));
  PictInfo = Pannello(Pict_pulsanti_alto, "PictInfo", 144, 7, 24, 22);
  Pict_windows = Pannello(Pict_pulsanti_alto, "Pict_windows", 172, 7, 24, 22);
  PictRiduci = Pannello(Pict_pulsanti_alto, "PictRiduci", 200, 7, 24, 22);
  PictEsci = Pannello(Pict_pulsanti_alto, "PictEsci", 229, 7, 24, 22);

  // ---- history panel ------------------------------------------------------------------------
  Pict_Storia = Pannello(this, "Pict_Storia", W - 159 - 50, 70, 159, 493);
  Pict_Storia->SetPicture(ImmagineFinestra("Pict_Storia"));
  // The heading strip and the close button share the panel's width: 134 + 25 = 159.
  Picture11 = Gruppo(Pict_Storia, "Picture11", 0, 0, 134, 26);
  auto* titoloStoria =
      Etichetta(Picture11, "LabStoria", 8, 5, 120, 16, QStringLiteral("storia delle azioni"));
  titoloStoria->SetFontName(QStringLiteral("Arial"));
  titoloStoria->SetFontSize(8);
  titoloStoria->SetFontBold(true);
  // Lets the mouse through to Picture11, so a press on the words acts like one on the strip around
  // them. Without it the label would take those events.
  titoloStoria->setAttribute(Qt::WA_TransparentForMouseEvents);
  Pict_chiudiStoria = Pannello(Pict_Storia, "Pict_chiudiStoria", 134, 0, 25, 26);
  List2 = new ui::ListBox(Pict_Storia, QStringLiteral("List2"));
  List2->Move(5, 30, 149, 457);
  Pict_Storia->SetVisible(false);

  // ---- progress box --------------------------------------------------------------------------
  Picture5 = Pannello(this, "Picture5", (W - 409) / 2, (H - 206) / 2, 409, 206);
  Picture5->SetPicture(ImmagineFinestra("Picture5"));
  PictTitoloFinestra = Pannello(Picture5, "PictTitoloFinestra", 0, 0, 409, 41);
  PictTitoloFinestra->SetPicture(ImmagineCornice(QStringLiteral("PictTitoloFinestra")));
  LabCaricamentiInCorso = Etichetta(Picture5, "LabCaricamentiInCorso", 20, 64, 369, 20);
  LabCaricamentiInCorso->SetAlignment(ui::Alignment::Center);
  LabCaricamentiInCorso->SetFontName(QStringLiteral("Arial"));
  LabCaricamentiInCorso->SetFontSize(10);
  LabCaricamentiInCorso->SetFontBold(true);
  // The bar is made inside Picture5 by the common helper, and its two parts are copied to the
  // members through which the window reaches them.
  const BarraProgresso barra = CreaBarraProgresso(Picture5);
  PictBarrettaEsterna = barra.PictBarrettaEsterna;
  PictBarrettaInterna = barra.PictBarrettaInterna;
  // (409 - 247) / 2 = 81 centres a bar 247 wide in the box; the number has to follow any change of
  // the bar's width.
  if (PictBarrettaEsterna) PictBarrettaEsterna->Move((409 - 247) / 2, 104);
  LabPagine = Etichetta(Picture5, "LabPagine", 20, 136, 369, 18);
  LabPagine->SetAlignment(ui::Alignment::Center);
  LabPagine->SetFontName(QStringLiteral("Arial"));
  LabPagine->SetFontSize(8);
  Picture5->SetVisible(false);

  Command1 = new ui::CommandButton(this, QStringLiteral("Command1"));
  Command1->SetVisible(false);

  // The design texts the cover editor's same controls carry.
  ControlliConTesto testi = ControlliComuni(*this);
  testi.TitoloSfondo = LabOpzioniSfondo;
  TestiDiProgetto(testi);

  // ---- timers -------------------------------------------------------------------------------
  Timer1 = new ui::Timer(this, QStringLiteral("Timer1"));
  Timer1->SetInterval(100);
  Timer4 = new ui::Timer(this, QStringLiteral("Timer4"));
  Timer4->SetInterval(0);
  Timer5 = new ui::Timer(this, QStringLiteral("Timer5"));
  Timer5->SetInterval(900);
  TimerSalvataggio = new ui::Timer(this, QStringLiteral("TimerSalvataggio"));
  TimerSalvataggio->SetInterval(0);

  // Stacking: the drag strip under everything; the tool column over the file panels; the
  // title button bar, the history panel and the progress box over all.
  Lab_spostaFinestra->ZOrder(1);
  PictOpzioniiFine->raise();
  PictStrumenti->raise();
  PictStrumentiFine->raise();
  PictNavigatoreBasso->raise();
  Pict_pulsanti_alto->raise();
  for (auto* l : PictLineetta_Oz) l->raise();
  for (auto* l : PictLineetta_Vt) l->raise();
  Pict_Storia->raise();
  Picture5->raise();
}

// Makes the menus before the linking steps of the constructor need their entries. Entries appear
// in the order of the calls, and each is kept in a member, the "-" ones included, so other code
// can reach it without searching by name.
void FormAlbum_libero::CreaMenu() {
  MnuOpzioni =
      std::make_unique<ui::PopupMenu>(QStringLiteral("MnuOpzioni"), QStringLiteral("OpzioneFoto"));
  // The name is plain ASCII, but the text is read as UTF-8: as Latin-1, an accented letter such as
  // the one in "Porta Giù" would come out as two wrong characters.
  auto voce = [this](const char* nome, const char* testo) {
    return MnuOpzioni->Add(QString::fromLatin1(nome), QString::fromUtf8(testo));
  };
  Mn_opzione_Nuovo = voce("Mn_opzione_Nuovo", "Nuovo fotolibro");
  Mn_opzione_Apri = voce("Mn_opzione_Apri", "Apri un fotolibro");
  Mn7 = voce("Mn7", "-");
  Mnu_controllo =
      voce("Mnu_controllo", "controllo generale dell'album con ricostruzione forzata delle pagine");
  Mnuyt = voce("Mnuyt", "-");
  Mn_opzione_chiudi = voce("Mn_opzione_chiudi", "Chiudi quarnelo");
  Mn_opzione_Salva = voce("Mn_opzione_Salva", "Salva quarnelo");
  Mn6 = voce("Mn6", "-");
  Mn_opzione_Importa = voce("Mn_opzione_Importa", "Importa un fotolibro");
  Mn_opzione_Esporta = voce("Mn_opzione_Esporta", "Esporta quarnelo in corso");
  Mn9 = voce("Mn9", "-");
  Mn_opzione_VediFoto = voce("Mn_opzione_VediFoto", "Vedi le foto ingrandite");
  Mn_opzione_Ritaglio = voce("Mn_opzione_Ritaglio", "Ritaglio");
  Mn_opzione_Ruota = voce("Mn_opzione_Ruota", "Ruota");
  Mn_opzione_RuotaOFF = voce("Mn_opzione_RuotaOFF", "Annulla Ruota");
  Mn_opzione_Ombra = voce("Mn_opzione_Ombra", "Ombra");
  Mn_opzione_ombraOFF = voce("Mn_opzione_ombraOFF", "Togli Ombra");
  Mn_opzione_TogliMaschera = voce("Mn_opzione_TogliMaschera", "Togli maschera");
  Mn_opzione_TogliCornice = voce("Mn_opzione_TogliCornice", "Togli cornice");
  Mn_opzione_Modifica = voce("Mn_opzione_Modifica", "Modifica Foto");
  Mn_opzione_Occhi = voce("Mn_opzione_Occhi", "Occhi rossi");
  Mn1 = voce("Mn1", "-");
  Mn_opzione_PortaPrimo = voce("Mn_opzione_PortaPrimo", "In primo priano");
  Mn_opzione_PortaSu = voce("Mn_opzione_PortaSu", "Porta su");
  Mn_opzione_PortaGIU = voce("Mn_opzione_PortaGIU", "Porta Giù");
  Mn_opzione_PortaFondo = voce("Mn_opzione_PortaFondo", "In fondo");
  Mn2 = voce("Mn2", "-");
  Mn_opzione_Ripristina = voce("Mn_opzione_Ripristina", "Ripristina la foto originale");
  Mn_opzione_blocca = voce("Mn_opzione_blocca", "Blocca la foto");
  Mn_opzione_Sblocca = voce("Mn_opzione_Sblocca", "Sblocca la foto");
  Mn_opzione_PrimaPagina = voce("Mn_opzione_PrimaPagina", "Prima pagina");
  Mn_opzione_PaginaAvanti = voce("Mn_opzione_PaginaAvanti", "Pagina avanti");
  Mn_opzione_PaginaIndietro = voce("Mn_opzione_PaginaIndietro", "Pagina indietro");
  Mn_opzione_ultimaPagina = voce("Mn_opzione_ultimaPagina", "ultima pagina");
  Myt = voce("Myt", "-");
  Mn_opzione_AggiungiPagine = voce("Mn_opzione_AggiungiPagine", "aggiungi/rimuovi pagine");
  Mn_opzione_SpostaPagina = voce("Mn_opzione_SpostaPagina", "Sposta una pagina");
  Mn8 = voce("Mn8", "-");
  Mn_opzione_StampaJPG = voce("Mn_opzione_StampaJPG", "Stampa JPG");
  Mn_opzione_StampaPDF = voce("Mn_opzione_StampaPDF", "Stampa PDF");
  reta = voce("reta", "-");
  Mn4 = voce("Mn4", "-");
  Mnu_storia = voce("Mnu_storia", "storia delle azioni");
  Mn12 = voce("Mn12", "-");
  // The keys in brackets are just part of the text, here as in the info menu: this method binds
  // none, so changing the words does not change the key.
  Mn_PrimoPiano = voce("Mn_PrimoPiano", "sposta il testo in primo piano   (ALT+PagSu)");
  Mn_ultimoPiano = voce("Mn_ultimoPiano", "sposta il testo in ultimo piano  (ALT+PagGiu)");

  mnInfo = std::make_unique<ui::PopupMenu>(QStringLiteral("mnInfo"), QStringLiteral("info"));
  // The same helper as voce, adding to the info menu instead.
  auto info = [this](const char* nome, const char* testo) {
    return mnInfo->Add(QString::fromLatin1(nome), QString::fromUtf8(testo));
  };
  Mnu_infoAlbum = info("Mnu_infoAlbum", "informazioni sull'album ( F5 )");
  Mnur = info("Mnur", "-");
  info_redim = info("info_redim", "Informazione generali (foto, testi e combinazione di tasti)");
  sd5 = info("sd5", "-");
  Mnu_parametriStampa =
      info("Mnu_parametriStampa",
           "parametri del fotolibro (tipo di stampante, abbondaggio e qualità di stampa, ecc.)");
  Mnu_parametriStoria = info("Mnu_parametriStoria", "attiva/disattiva la gestione della storia");
  serPersonal = info("serPersonal", "-");
  Mnu_righelli =
      info("Mnu_righelli", "visualizza/nascondi le guide di centro pagina       (CTRL+ R)");
  Mnn = info("Mnn", "-");
  // Becomes a submenu: the next two entries are added to it and not to mnInfo.
  BackRest = info("BackRest", "Esporta/Importa gli sfondi personalizzati");
  Mnu_salvaPersonal = BackRest->Add(QStringLiteral("Mnu_salvaPersonal"),
                                    QStringLiteral("Esporta gli sfondi personali"));
  Mnu_ripristinaPersonal = BackRest->Add(QStringLiteral("Mnu_ripristinaPersonal"),
                                         QStringLiteral("Importa gli sfondi personali"));
  // Of the info menu's entries, these two alone get their handler here. They hold this window's
  // pointer, which is sound because the window owns the menu.
  Mnu_salvaPersonal->Click = [this] { Mnu_salvaPersonal_Click(); };
  Mnu_ripristinaPersonal->Click = [this] { Mnu_ripristinaPersonal_Click(); };

  pagine = std::make_unique<ui::PopupMenu>(QStringLiteral("pagine"), QStringLiteral("Mn"));
  // MenuConteggioPagine gets a plain pointer and the member pagine keeps the ownership, so pagine
  // must not be replaced without renewing this one.
  MenuConteggioPagine.contenitore = pagine.get();
  // The list starts with a single entry, at index 0.
  MenuConteggioPagine.Mn_pagine.push_back(
      pagine->Add(QStringLiteral("Mn_pagine"), QStringLiteral("16")));
  // One handler serves the whole list and is given an index, so entries added later need none of
  // their own.
  MenuConteggioPagine.Mn_pagine_Click = [this](int i) { Mn_pagine_Click(i); };

  // These five are made without entries, so that the pointers are valid for whatever fills them
  // later.
  MnDimFont = std::make_unique<ui::PopupMenu>(QStringLiteral("MnDimFont"));
  Menu_Cornice = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_Cornice"));
  Menu_maschere = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_maschere"));
  Menu_sfondi = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_sfondi"));
  Menu_Layout = std::make_unique<ui::PopupMenu>(QStringLiteral("Menu_Layout"));
}

}  // namespace q4
