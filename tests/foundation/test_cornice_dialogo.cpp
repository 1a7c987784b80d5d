// The frame every dialog shares: dragging by the title bar, the places of the close and bottom
// buttons, the progress bar as the long jobs drive it, and the picture stores with every
// picture the windows ask for by name.
#include <QDir>

#include "foundation/CorniceDialogo.h"
#include "foundation/FormMsg.h"
#include "tests/foundation/dialoghi.h"

namespace q4::prova {
namespace {

// Tests the shared dialog frame, partly on a live FormMsg and partly by calling the frame routines
// on bare ui::Form objects. ConDialogo installs a modal hook before ShowModal, so a test's lambda
// makes its gestures and checks while the dialog is open, and Escape then ends the modal call if
// the lambda left it open. The drag tests share the grip TrascinaX/TrascinaY in fondazione(): a
// press writes it and later moves are measured from it. The progress tests turn a width and a step
// into positions of the inner bar. The store tests look pictures up by name and read the shared
// log of failed look-ups, which must be emptied around deliberate misses.
class CorniceDialogoTest : public ConDialoghi {
 protected:
  // Shows FormMsg (a dialog built on the frame) and runs `agisci` on it, then closes it.
  void ConDialogo(const std::function<void(FormMsg&)>& agisci) {
    // The expectations sit inside the hook, so a ShowModal that came back without showing anything
    // would pass with nothing checked. This flag turns that case into a failure.
    bool mostrato = false;
    ui::testing::ScopedModalHook hook([&](ui::Form& f) {
      // The cast is to a reference, so a different form coming up throws std::bad_cast instead of
      // running the checks on the wrong window.
      auto& msg = dynamic_cast<FormMsg&>(f);
      mostrato = true;
      agisci(msg);
      // The lambda may have closed the dialog itself. Escape is sent only to a window that is
      // still visible, so that the modal call can return.
      if (msg.isVisible()) QTest::keyClick(&msg, Qt::Key_Escape);
    });
    forms().FormMsg().ShowModal();
    EXPECT_TRUE(mostrato);
  }
};

// ---- the title ------------------------------------------------------------------------------

// Light pixels (the title's letters) in a box of an image.
int PixelChiari(const QImage& img, const QRect& box) {
  int n = 0;
  // QRect's right() and bottom() are the last pixels inside the box, hence the <= in both loops.
  // QRect(12, 6, 200, 29) covers x 12 to 211 and y 6 to 34. The box must lie inside the image,
  // because QImage::pixel is not valid outside it.
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (qGray(img.pixel(x, y)) > 180) ++n;
  return n;
}

TEST_F(CorniceDialogoTest, TheTitleBarShowsTheTitleTheWindowIsGiven) {
  // The bar's picture carries no name of its own: every letter on it is the window's title.
  const QImage barra = ImmagineCornice(QStringLiteral("PictTitoloFinestra")).toImage();
  ASSERT_FALSE(barra.isNull());
  // The stock picture has no light pixel in this box, so the light pixels counted in the later
  // grabs can only be title letters.
  EXPECT_EQ(PixelChiari(barra, QRect(12, 6, 200, 29)), 0);
  ConDialogo([](FormMsg& f) {
    EXPECT_EQ(f.LabTitoloFinestra->Caption(), QStringLiteral("QUARNELO4"));
    const QRect lettere(12, 6, 200, 29);
    // The exact count depends on the font that draws the title, so only a lower bound is asked
    // for.
    EXPECT_GT(PixelChiari(f.PictTitoloFinestra->grab().toImage(), lettere), 20);
    f.SetCaption(QString());
    // Back to exactly zero: an empty title must also wipe the old letters from the bar, not just
    // change the stored text.
    EXPECT_EQ(PixelChiari(f.PictTitoloFinestra->grab().toImage(), lettere), 0);
    f.SetCaption(QStringLiteral("Una prova"));
    EXPECT_EQ(f.LabTitoloFinestra->Caption(), QStringLiteral("Una prova"));
    EXPECT_GT(PixelChiari(f.PictTitoloFinestra->grab().toImage(), lettere), 20);
    f.SetCaption(QStringLiteral("QUARNELO4"));
  });
}

// ---- dragging -----------------------------------------------------------------------------

TEST_F(CorniceDialogoTest, TheTitleBarDragsTheWindowAndKeepsItsGrip) {
  ConDialogo([](FormMsg& f) {
    ui::PictureBox* titolo = f.PictTitoloFinestra;
    const QPoint inizio = f.pos();
    Premi(titolo, {50, 20}, Qt::LeftButton, Qt::LeftButton);
    // The grip is kept in the title bar's own coordinates. It stays valid during the drag because
    // the bar travels with the window.
    EXPECT_EQ(fondazione().TrascinaX, 50);
    EXPECT_EQ(fondazione().TrascinaY, 20);
    Muovi(titolo, {80, 27}, Qt::LeftButton);
    // The shift is the pointer minus the grip: 80 - 50 = 30 across and 27 - 20 = 7 down.
    EXPECT_EQ(f.pos(), inizio + QPoint(30, 7));
    // The bar moved with the window: the pointer's screen point is at the grip again, and a
    // further move of 10 to the right moves the window 10 more.
    Muovi(titolo, {60, 20}, Qt::LeftButton);
    EXPECT_EQ(f.pos(), inizio + QPoint(40, 7));
    Rilascia(titolo, {60, 20}, Qt::LeftButton, Qt::NoButton);
    // The grip may still hold 50, 20 here, and measured from it this move would shift the window
    // by another 40, 10. The held buttons passed with the move have to stop it.
    Muovi(titolo, {90, 30}, Qt::NoButton);
    EXPECT_EQ(f.pos(), inizio + QPoint(40, 7)) << "no button held: no drag";
  });
}

// Each row gives the button that goes down and the whole set held during the gesture. The
// "entrambi" row matters most: the left button is the one pressed, but the right is held too, so
// testing merely whether the left bit is set would wrongly start a drag.
TEST_F(CorniceDialogoTest, OnlyTheLeftButtonAloneDrags) {
  const struct {
    const char* nome;
    Qt::MouseButton premuto;
    Qt::MouseButtons tenuti;
  } casi[] = {
      {"destro", Qt::RightButton, Qt::RightButton},
      {"entrambi", Qt::LeftButton, Qt::LeftButton | Qt::RightButton},
      {"centrale", Qt::MiddleButton, Qt::MiddleButton},
  };
  for (const auto& c : casi) {
    ConDialogo([&](FormMsg& f) {
      const QPoint inizio = f.pos();
      Premi(f.PictTitoloFinestra, {50, 20}, c.premuto, c.tenuti);
      // Measured from a grip at 50, 20 this would shift the window by 40, 15, so an unchanged
      // position cannot come about by chance.
      Muovi(f.PictTitoloFinestra, {90, 35}, c.tenuti);
      EXPECT_EQ(f.pos(), inizio) << c.nome;
      Rilascia(f.PictTitoloFinestra, {90, 35}, c.premuto, Qt::NoButton);
    });
  }
}

TEST_F(CorniceDialogoTest, AMaximisedWindowStaysWhereItIs) {
  ui::Form f;
  f.Move(100, 100, 300, 200);
  f.SetWindowState(ui::WindowState::Maximized);
  // Read after maximising, so the comparison is with the maximised geometry and not with the 300
  // by 200 set above.
  const QRect prima = f.geometry();
  // The grip is written directly, without a press, so TrascinaFinestra is tested on its own.
  fondazione().TrascinaX = 10;
  fondazione().TrascinaY = 10;
  TrascinaFinestra(60, 40, f);
  EXPECT_EQ(f.geometry(), prima);
  f.SetWindowState(ui::WindowState::Normal);
  TrascinaFinestra(60, 40, f);
  // The same call on the normal window does move it: 100 + (60 - 10) = 150 and 100 + (40 - 10) =
  // 130. This shows that the maximised state, not the numbers, held it still before.
  EXPECT_EQ(f.pos(), QPoint(150, 130));
}

TEST_F(CorniceDialogoTest, TheGripIsRoundedToTheNearestHalvesToEven) {
  const struct {
    double x, y;
    // Ties go to the even neighbour: 10.5 gives 10, 11.5 gives 12 and -2.5 gives -2. Other values
    // go to the nearest, so 3.49 gives 3 and 0.51 gives 1. Values out of range stop at the limits
    // of a signed 16-bit integer, as 1e9 does at 32767 and -1e9 at -32768.
    int attesoX, attesoY;
  } casi[] = {
      {10.5, 11.5, 10, 12}, {-2.5, 3.49, -2, 3}, {0.51, 7.0, 1, 7}, {1e9, -1e9, 32767, -32768}};
  for (const auto& c : casi) {
    AfferraFinestra(c.x, c.y);
    EXPECT_EQ(fondazione().TrascinaX, c.attesoX) << c.x;
    EXPECT_EQ(fondazione().TrascinaY, c.attesoY) << c.y;
  }
}

// ---- buttons ------------------------------------------------------------------------------

TEST_F(CorniceDialogoTest, CloseButtonsGoFromTheRightEdgeFiveApart) {
  ui::Form f;
  f.Move(0, 0, 406, 274);
  ui::PictureBox primo(&f), secondo(&f);
  primo.Move(0, 0, 24, 22);
  secondo.Move(0, 0, 24, 22);
  // The last argument counts places from the right edge, starting at 1. Each place takes the
  // button's 24 pixels plus a gap of 5, so place 1 starts at 406 - 29 = 377 and place 2 at 406 -
  // 58 = 348.
  PosizionaPulsanteChiudi(f, primo, 1);
  PosizionaPulsanteChiudi(f, secondo, 2);
  EXPECT_EQ(primo.pos(), QPoint(406 - 29, 5));
  EXPECT_EQ(secondo.pos(), QPoint(406 - 58, 5));
}

TEST_F(CorniceDialogoTest, BottomButtonsStandFifteenAboveTheBottomEdge) {
  const struct {
    // The expected top is window height minus button height minus 15, for example 274 - 31 - 15 =
    // 228. The last row shows that the result is not held at zero: 20 - 31 - 15 = -26.
    int altezzaFinestra, altezzaPulsante, atteso;
  } casi[] = {{274, 31, 228}, {294, 31, 248}, {400, 31, 354}, {500, 31, 454}, {20, 31, -26}};
  for (const auto& c : casi) {
    ui::Form f;
    f.Move(0, 0, 406, c.altezzaFinestra);
    ui::PictureBox b(&f);
    b.Move(0, 0, 92, c.altezzaPulsante);
    EXPECT_EQ(TopPulsantiBasso(f, b), c.atteso) << c.altezzaFinestra;
  }
}

// ---- progress bar -------------------------------------------------------------------------

class BarraTest : public CorniceDialogoTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, so that the environment the dialog tests rely on is ready
    // before the bar and its pictures are made.
    CorniceDialogoTest::SetUp();
    finestra.Move(0, 0, 400, 120);
    barra = CreaBarraProgresso(&finestra);
    // This moves the outer picture within the form. The inner one is placed relative to the outer,
    // so the positions checked below do not depend on 20, 60.
    barra.PictBarrettaEsterna->Move(20, 60);
  }
  ui::Form finestra;
  // Empty until SetUp fills it. GoogleTest builds a new fixture for each test, so no bar position
  // carries over from one test to the next.
  BarraProgresso barra;
};

TEST_F(BarraTest, AJobFillsTheBarOneStepPerItemUntilItIsFull) {
  ASSERT_EQ(barra.PictBarrettaEsterna->size(), QSize(247, 13));
  // The inner picture is 17 pixels wider than the outer one. The start position and the step both
  // come from this 264, not from the visible 247.
  ASSERT_EQ(barra.PictBarrettaInterna->size(), QSize(264, 15));
  // AzzeraBarraProgresso both hides the inner bar and returns its width as a positive number. The
  // negated value is the starting Left from which a job counts.
  const int origine = -AzzeraBarraProgresso(finestra);
  EXPECT_EQ(origine, -264);
  EXPECT_EQ(barra.PictBarrettaInterna->Left(), -264) << "empty: wholly hidden to the left";
  const float passo = PassoBarraProgresso(finestra, 4);
  EXPECT_FLOAT_EQ(passo, 66);
  const int attese[] = {-198, -132, -66, 0};
  for (int i = 1; i <= 4; ++i) {
    // Each position is worked out afresh from the origin, and the cast drops the fraction only at
    // the end. Adding truncated steps would lose pixels: with 7 items the step is about 37.7, and
    // seven steps of 37 reach only 259 of 264.
    barra.PictBarrettaInterna->SetLeft(static_cast<int>(origine + passo * i));
    EXPECT_EQ(barra.PictBarrettaInterna->Left(), attese[i - 1]);
  }
  EXPECT_EQ(barra.PictBarrettaInterna->Top(), 0);
}

TEST_F(BarraTest, WhatTheUserSeesHalfWay) {
  const QImage piena = ImmagineCornice("PictBarrettaInterna").toImage();
  const QImage vuota = ImmagineCornice("PictBarrettaEsterna").toImage();
  ASSERT_FALSE(piena.isNull());
  ASSERT_FALSE(vuota.isNull());
  // A precondition for the two checks at the end: if both pictures had the same colour at these
  // points, the checks would pass wherever the inner bar stood.
  ASSERT_NE(piena.pixelColor(232, 6), vuota.pixelColor(200, 6)) << "the two bars look alike";
  const int origine = -AzzeraBarraProgresso(finestra);
  // One step of two is 132, so the inner bar stands at -264 + 132 = -132. Outer x 100 then shows
  // inner x 232, while the inner bar ends at outer x 132, leaving x 200 to the empty picture.
  barra.PictBarrettaInterna->SetLeft(static_cast<int>(origine + PassoBarraProgresso(finestra, 2)));
  const QImage vista = barra.PictBarrettaEsterna->grab().toImage();
  EXPECT_EQ(vista.pixelColor(100, 6), piena.pixelColor(232, 6)) << "done part: the full bar";
  EXPECT_EQ(vista.pixelColor(200, 6), vuota.pixelColor(200, 6)) << "rest: the empty bar";
}

TEST_F(BarraTest, OneItemFillsTheBarInOneStepAndNoItemsLeaveItEmpty) {
  const int origine = -AzzeraBarraProgresso(finestra);
  barra.PictBarrettaInterna->SetLeft(static_cast<int>(origine + PassoBarraProgresso(finestra, 1)));
  EXPECT_EQ(barra.PictBarrettaInterna->Left(), 0);
  // No items gives a step of 0 instead of a division by zero, so a job with nothing to do leaves
  // the bar at its origin.
  EXPECT_EQ(PassoBarraProgresso(finestra, 0), 0);
}

TEST_F(BarraTest, TheSecondBarIsReachedByItsOwnNameAndStepsLikeTheFirst) {
  // The suffix is added to the pictures' object names, which lets two bars live on one form and be
  // told apart.
  BarraProgresso seconda = CreaBarraProgresso(&finestra, QStringLiteral("_2"));
  EXPECT_EQ(seconda.PictBarrettaInterna->objectName(), "PictBarrettaInterna_2");
  EXPECT_EQ(AzzeraBarraProgresso2(finestra), 264);
  EXPECT_EQ(seconda.PictBarrettaInterna->Left(), -264);
  // The set-up never resets the first bar, so it still stands at 0. A reset that reached the wrong
  // bar would show here as -264.
  EXPECT_EQ(barra.PictBarrettaInterna->Left(), 0) << "the first bar is left alone";
}

TEST_F(CorniceDialogoTest, AWindowWithoutABarGetsZeroEverywhere) {
  ui::Form f;
  f.Move(0, 0, 300, 200);
  EXPECT_EQ(AzzeraBarraProgresso(f), 0);
  EXPECT_EQ(AzzeraBarraProgresso2(f), 0);
  // With zero for both origin and step, a job can run the same position arithmetic whether or not
  // its window has a bar.
  EXPECT_EQ(PassoBarraProgresso(f, 10), 0);
}

// ---- picture stores -----------------------------------------------------------------------

// Every picture the windows take by name from each store, as the windows' descriptions give
// them; an element of a picture array carries its index.
const char* const NomiFormPulsanti = R"(
  PictOK_norm PictOK_giallo PictOK_press PictOK_off PictAnnulla_norm PictAnnulla_Giallo
  PictAnnulla_Press PictEsci_press PictEsci_Giallo PictCheck_norm PictCheck_press
  Pict_allineaSU_Norm Pict_allineaSU_press Pict_allineaSU_giallo Pict_allineaGiu_norm
  Pict_allineaGiu_press Pict_allineaGiu_giallo Pict_allineaSX_norm Pict_allineaSX_press
  Pict_allineaSX_giallo Pict_allineaDX_norm Pict_allineaDX_press Pict_allineaDX_giallo
  Pict_modificaFoto_Norm Pict_modificaFoto_press Pict_modificaFoto_giallo PictOcchio_Norm
  PictOcchio_press PictOcchio_giallo Pic_ritaglio_norm Pic_ritaglio_press Pic_ritaglio_giallo
  Pic_ritaglio_off_norm PictOmbra_press PictOmbra_Giallo PictOmbra_OFF_giallo PictOmbra_norm
  Pict_blocca_press Pict_blocca_OFF_press Pict_blocca_giallo Pict_blocca_OFF_giallo
  Pict_cancella_norm Pict_cancella_giallo Pict_portaSU_giallo Pict_portaGIU_giallo
  PictEsci_Storia_giallo Pict_storia_giallo Pict_ingrandisce_norm Pict_ingrandisce_giallo
  Pict_riduce_giallo
  Pict_pagina_Ini_norm Pict_pagina_Ini_giallo Pict_pagina_Ini_press Pict_pagina_Giu_norm
  Pict_pagina_Giu_Giallo Pict_pagina_Giu_press Pict_pagina_Su_norm Pict_pagina_Su_Giallo
  Pict_pagina_Su_press Pict_pagina_Fin_norm Pict_pagina_Fin_Giallo Pict_pagina_Fin_press
  PictPagine_giallo Pict_NaviPagineSX_norm Pict_NaviPagineSX_giallo Pict_NaviPagineSX_press
  Pict_NaviPagineDX_norm Pict_NaviPagineDX_giallo Pict_NaviPagineDX_press
  PictSpostaPagine_giallo PictSpostaPagine_press
  PictPannellino_norm(0) PictPannellino_norm(1) PictPannellino_norm(2) PictPannellino_norm(3)
  PictPannellino_Giallo(0) PictPannellino_Giallo(1) PictPannellino_Giallo(2)
  PictPannellino_Giallo(3) PictPannellino_Press(0) PictPannellino_Press(1)
  PictPannellino_Press(2) PictPannellino_Press(3) PictPannellino_vert_norm(0)
  PictPannellino_vert_norm(1) PictPannellino_vert_norm(2) PictPannellino_vert_norm(3)
  PictPannellino_vert_Giallo(0) PictPannellino_vert_Giallo(1) PictPannellino_vert_Giallo(2)
  PictPannellino_vert_Giallo(3) PictPannellino_Vert_Press(0) PictPannellino_Vert_Press(1)
  PictPannellino_Vert_Press(2) PictPannellino_Vert_Press(3)
  PictEffetti_norm(0) PictEffetti_norm(1) PictEffetti_norm(2) PictEffetti_norm(3)
  PictEffetti_press(0) PictEffetti_press(1) PictEffetti_press(2) PictEffetti_press(3)
  PictEffetti_off(0) PictEffetti_off(1) PictEffetti_off(2) PictEffetti_off(3)
  PictEffetti_Giallo(1) PictEffetti_Giallo(2) PictEffetti_Vert_norm(1) PictEffetti_Vert_norm(2)
  PictEffetti_Vert_Giallo(1) PictEffetti_Vert_Giallo(2) PictEffetti_Vert_press(1)
  PictEffetti_Vert_press(2)
  PictCancella_vert_norm PictCancella_vert_giallo PictCancella_vert_press
  PictCancella_orizz_norm PictCancella_orizz_giallo PictCancella_orizz_press
  PictCaricaFoto_Press PictCaricaFoto_Giallo Pict_giu_norm Pict_giu_press Pict_giu_giallo
  Pict_su_norm Pict_su_press Pict_su_giallo Pict_O_off Pict_O_off_giallo Pict_V_off
  Pict_V_off_giallo Pict_Q_off Pict_Q_off_giallo Pict_Provini_off Pict_Provini_giallo
  PictAutocomp_Press PictAutocomp_Giallo PictCompLibera_Press PictCompLibera_Giallo
  Pict_cancella_tutto_press Pict_cancella_tutto_giallo
  PictStampa_JPG_norm PictStampa_JPG_Giallo PictStampa_JPG_Press PictStampa_PDF_norm
  PictStampa_PDF_Giallo PictStampa_PDF_Press
  Pict_lum_meno Pict_lum_piu Pict_Contr_meno Pict_Contr_piu Pict_satur_meno Pict_satur_piu
  Pict_cyan Pict_rosso Pict_magenta Pict_verde Pict_giallo Pict_blu
  Pict_lum_meno_pass Pict_lum_piu_pass Pict_Contr_meno_pass Pict_Contr_piu_pass
  Pict_satur_meno_pass Pict_satur_piu_pass Pict_cyan_pass Pict_rosso_pass Pict_magenta_pass
  Pict_verde_pass Pict_giallo_pass Pict_blu_pass
)";

// The names are separated by white space, so line breaks in the list carry no meaning. Letter case
// does: PictRuota_giallo and PictRuota_sx_GIALLO must stay spelt as they are.
const char* const NomiFormPulsantiBis = R"(
  Pict_applica_norm Pict_applica_press Pict_applica_giallo Pict_ripristina_norm
  Pict_ripristina_press Pict_ripristina_giallo PictRuota_giallo PictRuota_norm PictRuota_Press
  PictRuota_off_giallo PictRuota_off_norm PictRuota_off_Press PictRuota_sx_Press
  PictRuota_sx_GIALLO PictCopertina_press PictCopertina_giallo Pict_gestione_pagine_giallo
  Pict_Navigatore_Orizz Pict_Navigatore_Orizz_fine Pict_Navigatore_Vert
  Pict_Navigatore_Vert_fine PictMascherina_Orizz PictMascherina_Vert PictCancellaEffetto_giallo
  Pict_Laser_press Pict_Laser_giallo Pict_fotografica_press Pict_fotografica_giallo
  PictTutte_press PictTutte_giallo Pict_messaggio_troppe Pict_messaggio_poche PictOpzioneAlbum
  PictGrigio_norm PictGrigio_giallo PictSeppia_norm PictSeppia_giallo PictRifletti_Orizz_norm
  PictRifletti_Orizz_Giallo PictRifletti_Vert_norm PictRifletti_Vert_Giallo
  PictRipristinaFoto_norm PictRipristinaFoto_giallo PictApplica_norm PictApplica_giallo
  Pict_stampaLaser Pict_stampaMinilab PictSfondoCasuale_press PictSfondoCasuale_giallo
  PictMascheraCasuale_press PictMascheraCasuale_giallo PictCorniceCasuale_press
  PictCorniceCasuale_giallo MANO_WEB
)";

const char* const NomiCornice = R"(
  PictTitoloFinestra PictFineDX PictFineBasso PictAngolo Sfondo PictBarrettaEsterna
  PictBarrettaInterna
)";

TEST_F(CorniceDialogoTest, TheStoresHoldEveryPictureTheWindowsAskFor) {
  const struct {
    // A reference, so the table looks into the shared stores themselves.
    ui::PictureStore& archivio;
    const char* nomi;
  } archivi[] = {{FormPulsanti(), NomiFormPulsanti},
                 {FormPulsantiBis(), NomiFormPulsantiBis},
                 {ArchivioCornice(), NomiCornice}};
  for (const auto& a : archivi) {
    // The raw strings start and end with a line break. Without SkipEmptyParts the split would
    // yield empty names, which would then be looked up as pictures.
    for (const QString& nome :
         QString::fromLatin1(a.nomi).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
      // EXPECT and not ASSERT, so that a single run lists all the absent pictures with their
      // store.
      EXPECT_FALSE(Immagine(a.archivio, nome).isNull())
          << a.archivio.StoreName().toStdString() << "/" << nome.toStdString();
    }
  }
  EXPECT_TRUE(ImmaginiMancanti().isEmpty()) << ImmaginiMancanti().join(", ").toStdString();
  // The sizes the dialogs are laid out for.
  EXPECT_EQ(ImmaginePulsanti("PictOK_norm").size(), QSize(92, 31));
  EXPECT_EQ(ImmaginePulsanti("PictEsci_press").size(), QSize(24, 22));
  // Far wider than the 406 pixels of the message dialog, so the window's edge cuts the bar off.
  EXPECT_EQ(ImmagineCornice("PictTitoloFinestra").size(), QSize(3000, 41));
  EXPECT_EQ(ImmagineCornice("PictAngolo").size(), QSize(8, 8));
}

TEST_F(CorniceDialogoTest, AMissingPictureIsNullAndReportedNeverACrash) {
  // Empties the log first, so that the entries found below come from this test's own look-ups.
  AzzeraImmaginiMancanti();
  EXPECT_TRUE(ImmaginePulsanti("PictNonCè_norm").isNull());
  EXPECT_TRUE(ImmaginePulsanti("pictok_norm").isNull()) << "names keep their letter case";
  EXPECT_TRUE(Immagine(ArchivioFinestra("FinestraSenzaImmagini"), "Picture1").isNull());
  const QStringList mancanti = ImmaginiMancanti();
  // A log entry is the store name, a slash and the picture name exactly as it was asked for.
  EXPECT_TRUE(mancanti.contains("FormPulsanti/PictNonCè_norm"))
      << mancanti.join(", ").toStdString();
  EXPECT_TRUE(mancanti.contains("FormPulsanti/pictok_norm"));
  EXPECT_TRUE(mancanti.contains("FinestraSenzaImmagini/Picture1"));
  AzzeraImmaginiMancanti();

  // A button whose picture is missing keeps its size and stays clickable.
  ui::Form f;
  ui::PictureBox b(&f);
  b.Move(0, 0, 92, 31);
  // With automatic sizing the box would take the picture's size. A null picture has none to give,
  // so the 92 by 31 set before must survive.
  b.SetAutoSize(true);
  b.SetPicture(ImmaginePulsanti("PictNonCè_norm"));
  EXPECT_EQ(b.size(), QSize(92, 31));
  // SetPicture was given a missing picture, which logged a miss again. It is dropped so that a
  // later check for an empty log does not trip over it.
  AzzeraImmaginiMancanti();
}

}  // namespace
}  // namespace q4::prova
