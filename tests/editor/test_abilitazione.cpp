// What the main window shows and lets the user use, with and without an open album, during a
// long job and after a page change; and the button groups.
#include <gtest/gtest.h>

#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

// Runs the main window through album, page and long-job states and checks what is shown, enabled,
// drawn and clickable. A test starts the window with Avvia(), writes the global album state
// directly, then calls the window methods that bring the controls into line with it. Clicks are
// counted by handlers put in place of the buttons' own, so no real command runs. The page-change
// test repeats the same checks for both covers and two inner records. Some steps lean on the state
// left by the step before, so their order matters.
class Abilitazione : public ProvaFinestra {};

TEST_F(Abilitazione, AlbumApertoOChiuso) {
  FormAlbum_libero& f = Avvia();
  const std::initializer_list<QWidget*> navigazione = {
      f.Pict_pagina_Ini, f.Pict_pagina_Giu, f.Pict_pagina_Su, f.Pict_pagina_Fin, f.PictTestoPagina};
  const std::initializer_list<QWidget*> areaLavoro = {
      f.PictPagina,        f.ImageEnX1,         f.ImageEnMultiX1,    f.PictPannellino[0],
      f.PictPannellino[1], f.PictPannellino[2], f.PictPannellino[3], f.PictEffetti[1],
      f.PictEffetti[2],    f.Pict_Navigatore};
  // Open comes first, so the closed pass has to hide controls that the first pass has just shown.
  for (bool aperto : {true, false}) {
    SCOPED_TRACE(aperto ? "aperto" : "chiuso");
    album().AlbumAperto = ComeFlag(aperto);
    f.ControllaAlbumAperto();
    f.Oggettivisibili_SI_NO(ComeFlag(aperto));
    EXPECT_EQ(f.PictSalva->Enabled(), aperto);
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents,
    // which isVisible() would mix in.
    for (QWidget* w : navigazione)
      EXPECT_EQ(!w->isHidden(), aperto) << w->objectName().toStdString();
    for (QWidget* w : areaLavoro)
      EXPECT_EQ(!w->isHidden(), aperto) << w->objectName().toStdString();
    // The other five strips are the tabs' business.
    EXPECT_TRUE(f.ImageEnMultiX2->isHidden());
  }
  // Any value other than 0 counts as open.
  album().AlbumAperto = 1;
  // The loop ended with the album closed and PictSalva off, so it is this call that must turn it
  // on again.
  f.ControllaAlbumAperto();
  EXPECT_TRUE(f.PictSalva->Enabled());
}

TEST_F(Abilitazione, UnLavoroLungoBloccaLaFinestraELaRidaComeEra) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria();
  int salvataggi = 0;
  // This replaces the button's own handler: a click only raises the counter and saves nothing.
  f.PictSalva->Click = [&] { ++salvataggi; };
  f.ControllaAlbumAperto();

  // An enable before any disable puts every strip at Top 0.
  f.Oggetti_Attivi();
  // The strips are numbered from 1; element 0 is left out.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(f.ImageEnMultiX[static_cast<size_t>(k)]->Top(), 0);

  // One strip in view, the others out of it.
  for (int k = 1; k <= 6; ++k) f.ImageEnMultiX[static_cast<size_t>(k)]->SetTop(k == 2 ? 6 : -1000);
  // The disable has to remember each Top before moving the strips to -1000, or the enable below
  // could not tell strip 2 from the others.
  f.Oggetti_Disattivi();
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(f.ImageEnMultiX[static_cast<size_t>(k)]->Top(), -1000);
  EXPECT_TRUE(f.PictPannellinoGrigio->Visible());
  for (QWidget* w : std::initializer_list<QWidget*>{f.Pic_contenitore_puls_foto, f.Pict_pann_aperto,
                                                    f.Pict_pann_chiuso, f.Pict_Navigatore,
                                                    f.PictCaricaFoto, f.PictCancellaEffetto})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  EXPECT_EQ(salvataggi, 0);

  // This enable follows a disable, so it puts back the remembered places, 6 for strip 2 and -1000
  // for the rest, instead of the 0 of the first call.
  f.Oggetti_Attivi();
  EXPECT_FALSE(f.PictPannellinoGrigio->Visible());
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(f.ImageEnMultiX[static_cast<size_t>(k)]->Top(), k == 2 ? 6 : -1000);
  QTest::mouseClick(f.PictSalva, Qt::LeftButton);
  // Exactly one: the click made during the job is dropped, not kept for later.
  EXPECT_EQ(salvataggi, 1);
}

// record is the page to stand on, with -1 for the last one; opzioniEffetti is the visibility
// expected of PictOpzioniEffetti afterwards.
struct CasoPagina {
  int record;
  Flag direzione;
  bool opzioniEffetti;
};

class DopoUnCambioDiPagina : public ProvaFinestra,
                             public ::testing::WithParamInterface<CasoPagina> {};

TEST_P(DopoUnCambioDiPagina, PulsantiDellePagine) {
  const CasoPagina& c = GetParam();
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, c.record == -1 ? 20 : c.record);
  // The back cover is taken from NumeroPagine, so the case does not depend on the 20 passed above.
  if (c.record == -1) album().PaginaCorrente = album().NumeroPagine;
  statoPagine().DirezionePagina = c.direzione;
  // Scope, chosen photo and tools start as if a photo were being edited, the opposite of what is
  // expected later. Without this the checks could pass with nothing having been reset.
  album().AmbitoFoto = QStringLiteral("foto");
  album().FotoCorrente = 2;
  f.Pic_contenitore_puls_foto->SetVisible(true);
  f.Pict_rotazione->SetVisible(true);
  f.ControllaAlbumAperto();
  f.PulsantiNavigPagine();

  const StatoAlbum& a = album();
  // With an album open all four page buttons are shown when it returns.
  for (QWidget* w : std::initializer_list<QWidget*>{f.Pict_pagina_Ini, f.Pict_pagina_Giu,
                                                    f.Pict_pagina_Su, f.Pict_pagina_Fin})
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  // Record 1 and the last record are the covers. The album page is the record less 2, so record 7
  // shows "5" and record 2 shows "0".
  const bool prima = a.PaginaCorrente == 1, ultima = a.PaginaCorrente == a.NumeroPagine;
  // A button with nowhere to go has its "_norm" picture: on record 1 the first-page button is
  // "_norm" and the last-page one "_press"; on record 7 both are "_press".
  EXPECT_TRUE(HaImmagine(f.Pict_pagina_Ini, prima ? QStringLiteral("Pict_pagina_Ini_norm")
                                                  : QStringLiteral("Pict_pagina_Ini_press")));
  EXPECT_TRUE(HaImmagine(f.Pict_pagina_Fin, ultima ? QStringLiteral("Pict_pagina_Fin_norm")
                                                   : QStringLiteral("Pict_pagina_Fin_press")));
  // Scope "pagina", layer 0, the photo tools and the angle box hidden.
  EXPECT_EQ(a.AmbitoFoto, QStringLiteral("pagina"));
  EXPECT_EQ(f.ImageEnX1->LayersCurrent(), 0);
  EXPECT_FALSE(f.Pic_contenitore_puls_foto->Visible());
  EXPECT_FALSE(f.Pict_rotazione->Visible());
  EXPECT_EQ(foto().StatoPulsantiFoto[0], Falso);
  EXPECT_EQ(f.PictOpzioniEffetti->Visible(), c.opzioniEffetti);
  // The page-number box: the album page, empty on the covers.
  EXPECT_EQ(f.TextPagina->Text(),
            prima || ultima ? QString() : QString::number(a.PaginaCorrente - 2));
  // The centre guides on the canvas centre.
  EXPECT_EQ(f.PictLineetta_Vt[2]->Left(),
            f.PictPagina->Left() + f.ImageEnX1->Left() + f.ImageEnX1->Width() / 2);
  // The guides are placed in the coordinates of PictPagina's parent, so the offsets of frame and
  // canvas are added up. Half the height is a whole-number division: 601 gives 300.
  EXPECT_EQ(f.PictLineetta_Oz[2]->Top(),
            f.PictPagina->Top() + f.ImageEnX1->Top() + f.ImageEnX1->Height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Casi, DopoUnCambioDiPagina,
                         ::testing::Values(CasoPagina{1, Falso, false},  // front cover
                                           CasoPagina{-1, Vero, false},  // back cover
                                           CasoPagina{2, Falso, true},   // inside front cover
                                           CasoPagina{7, Vero, true}));  // an album page

TEST_F(Abilitazione, GruppiDiPulsanti) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria();
  int nuovi = 0, pagine = 0, uscite = 0;
  f.PictNuovo->Click = [&] { ++nuovi; };
  f.Pict_pagina_Su->Click = [&] { ++pagine; };
  f.ControllaAlbumAperto();

  f.disattivaPulsanti_basso();
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  QTest::mouseClick(f.Pict_pagina_Su, Qt::LeftButton);
  EXPECT_EQ(nuovi + pagine, 0);
  EXPECT_TRUE(HaImmagine(f.Pict_pagina_Su, QStringLiteral("Pict_pagina_Su_norm")));

  // The page is set to the first record before the group is enabled, to show that enabling does
  // not look at the current page when it picks the pictures.
  album().PaginaCorrente = 1;
  f.AttivaPulsanti_basso();
  QTest::mouseClick(f.PictNuovo, Qt::LeftButton);
  QTest::mouseClick(f.Pict_pagina_Su, Qt::LeftButton);
  EXPECT_EQ(nuovi, 1);
  EXPECT_EQ(pagine, 1);
  // Blue on the first record too, until the next reset.
  EXPECT_TRUE(HaImmagine(f.Pict_pagina_Ini, QStringLiteral("Pict_pagina_Ini_press")));
  // After this the picture follows the page again, and on record 1 that is "_norm".
  Passa(f.PictStrumenti);
  EXPECT_TRUE(HaImmagine(f.Pict_pagina_Ini, QStringLiteral("Pict_pagina_Ini_norm")));

  f.gruppoPulsantiAlti_SINO(Falso);
  EXPECT_FALSE(f.PictRiduci->isEnabled());
  EXPECT_FALSE(f.PictInfo->isEnabled());
  // Exit and Pict_windows stay usable while the rest of the upper group is off.
  EXPECT_TRUE(f.PictEsci->isEnabled());
  EXPECT_TRUE(f.Pict_windows->isEnabled());
  // The counter takes the place of the exit command, so the click leaves the window open for the
  // checks that follow.
  f.PictEsci->Click = [&] { ++uscite; };
  QTest::mouseClick(f.PictEsci, Qt::LeftButton);
  EXPECT_EQ(uscite, 1);
  f.gruppoPulsantiAlti_SINO(Vero);
  EXPECT_TRUE(f.PictInfo->isEnabled());

  f.grupponavigatori(Falso);
  for (auto* t : f.PictPannellino) EXPECT_FALSE(t->isEnabled());
  // The navigator group covers the PictPannellino tabs only; the effects tab keeps its state.
  EXPECT_TRUE(f.PictEffetti[1]->isEnabled());
  f.grupponavigatori(Vero);
  for (auto* t : f.PictPannellino) EXPECT_TRUE(t->isEnabled());
}

}  // namespace
}  // namespace q4::prova
