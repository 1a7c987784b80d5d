// The photo tools of the canvas interaction: pushing a photo against an edge, the opacity bars,
// the double click with its text dialog, and the history panel.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/canvas/Calamita.h"
#include "editing/canvas/PannelloStoria.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/editor/ProvaCanvas.h"

namespace q4::prova {
namespace {

// ---- pushing against an edge ------------------------------------------------------------------

struct CasoCalamita {
  const char* nome;
  // Each box reads left, top, width, height.
  std::vector<BoxCalamita> livelli;
  // Counted from 1 while the vector starts at 0: 3 in {a, b, c} is c.
  int selezionato;
  const char* direzione;
  // The new left or top of the selected photo, not the edge it meets; empty when there is no
  // target.
  std::optional<int> nuovo;
};

TEST(Calamita, IlBordoSimilePiuVicinoOltreQuelloDellaFoto) {
  // The tops are 100, 40 and 70. Going up, a has both others beyond it and takes the nearer, 70; c
  // has only 40; b has none.
  const BoxCalamita a{10, 100, 50, 50}, b{200, 40, 50, 50}, c{400, 70, 50, 50};
  const CasoCalamita casi[] = {
      {"C in alto: l'unico piu' alto", {a, b, c}, 3, "su", 40},
      {"A in alto: il piu' vicino, non il piu' alto", {a, b, c}, 1, "su", 70},
      {"B in alto: nessuno", {a, b, c}, 2, "su", std::nullopt},
      // Bottom 300, height 120; other bottoms 250, 350 and 420: top 350 - 120.
      {"in basso",
       {{0, 180, 50, 120}, {100, 150, 50, 100}, {200, 250, 50, 100}, {300, 320, 50, 100}},
       1,
       "giu",
       230},
      // Two rights both at 500: the new left is 500 less the selected width.
      {"a destra, due uguali",
       {{0, 0, 80, 50}, {400, 0, 100, 50}, {300, 100, 200, 50}},
       1,
       "dx",
       420},
      {"a sinistra", {{300, 0, 80, 50}, {100, 0, 100, 50}, {250, 100, 20, 50}}, 1, "sx", 250},
      // An edge equal to the selected one is no target: the next beyond it is.
      {"bordo uguale saltato",
       {{0, 100, 50, 50}, {100, 100, 50, 50}, {200, 60, 50, 50}},
       1,
       "su",
       60},
      {"la sola foto", {{0, 100, 50, 50}}, 1, "su", std::nullopt},
      {"parola sconosciuta", {a, b, c}, 1, "centro", std::nullopt},
  };
  for (const CasoCalamita& k : casi) {
    SCOPED_TRACE(k.nome);
    // Comparing optionals also tells "no target" from a target at 0.
    EXPECT_EQ(BersaglioCalamita(k.livelli, k.selezionato, QString::fromUtf8(k.direzione)), k.nuovo);
  }
  // Padding is to four digits, with the minus sign put in front and not counted; a longer number
  // is kept whole.
  EXPECT_EQ(ChiaveCalamita(42), QStringLiteral("0042"));
  EXPECT_EQ(ChiaveCalamita(-5), QStringLiteral("-0005"));
  EXPECT_EQ(ChiaveCalamita(12345), QStringLiteral("12345"));
}

class Strumenti : public ProvaCanvas {
 protected:
  // The album's current photo and the canvas's current layer are two separate values and must
  // agree, so both are set here. 0 stands for the background, that is, no photo.
  void Seleziona(int foto) {
    album().FotoCorrente = static_cast<std::uint8_t>(foto);
    f->ImageEnX1->LayersCurrent(foto);
  }
};

TEST_F(Strumenti, IPulsantiDiAllineamentoSpostanoLaFotoEFannoUnPasso) {
  Pagina();
  Foto(1, 50, 100, 100, 80);
  Foto(2, 300, 40, 100, 80);
  Foto(3, 500, 70, 100, 80);
  Seleziona(1);
  // The tops of the other photos are 40 and 70, so photo 1 goes from 100 to 70, the nearer one,
  // both on the canvas and in the page record.
  QTest::mouseClick(f->Pict_allineaSU, Qt::LeftButton);
  EXPECT_EQ(f->ImageEnX1->LayersGetPosY(1), 70);
  EXPECT_EQ(RecordCorrente()->Foto[1].PosY, 70);
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 50) << "up moves only vertically";
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("sposta FOTO")});
  // No target: nothing moves, still a step.
  Seleziona(2);
  QTest::mouseClick(f->Pict_allineaSU, Qt::LeftButton);
  EXPECT_EQ(f->ImageEnX1->LayersGetPosY(2), 40);
  EXPECT_EQ(Storia().size(), 2);
  // A locked photo, or none selected: nothing at all.
  RecordCorrente()->Foto[2].Bloccata = Vero;
  // The moves above may have set the flag; clearing it lets the last check show that the two
  // refused clicks leave it alone.
  album().AlbumModificato = Falso;
  // Photo 2 is still selected and has a target: its bottom is 120 and the others are at 150. Only
  // the lock stops this move.
  QTest::mouseClick(f->Pict_allineaGiu, Qt::LeftButton);
  Seleziona(0);
  QTest::mouseClick(f->Pict_allineaDX, Qt::LeftButton);
  EXPECT_EQ(Storia().size(), 2);
  EXPECT_EQ(album().AlbumModificato, Falso);
}

// ---- the opacity bars ---------------------------------------------------------------------------

TEST_F(Strumenti, LOpacitaDellaFotoSegueLaBarraEUnTrascinamentoEUnPasso) {
  Pagina();
  Foto(1, 50, 100, 100, 80);
  Seleziona(1);
  f->HScroll1->SetValue(128);  // a click in the track: one step
  // One value must reach four places: the canvas layer, the page record, the layer's name and the
  // label. 128 of 255 is 50.2%, shown as 50%.
  EXPECT_EQ(f->ImageEnX1->LayersGetTransparency(1), 128);
  EXPECT_EQ(RecordCorrente()->Foto[1].Trasparenza, 128);
  EXPECT_TRUE(f->ImageEnX1->LayersGetName(1).endsWith(QStringLiteral(" 128")));  // field 14
  EXPECT_EQ(f->LabPerCento->Caption(), QStringLiteral("50%"));
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("opacità 50%")});
  // A drag: the canvas and the label follow each value, the step comes at the release.
  f->HScroll1->setSliderDown(true);
  for (int v : {120, 60, 3}) {
    f->HScroll1->setSliderPosition(v);
    EXPECT_EQ(f->ImageEnX1->LayersGetTransparency(1), v);
  }
  // 3 of 255 is 1.18%, shown as 1%.
  EXPECT_EQ(f->LabPerCento->Caption(), QStringLiteral("1%"));
  EXPECT_EQ(Storia().size(), 1);
  // The release records a single step with the last value, 3; the values 120 and 60 leave no
  // entry.
  f->HScroll1->setSliderDown(false);
  EXPECT_EQ(Storia(), (QStringList{QStringLiteral("opacità 50%"), QStringLiteral("opacità 1%")}));
  // During a press on the canvas the bar only shows its value.
  statoCanvas().MouseGiuCanvas = Vero;
  f->HScroll1->SetValue(254);
  // 254 of 255 is 99.6%: the percentage is cut, not rounded, so 100% appears only at 255.
  EXPECT_EQ(f->LabPerCento->Caption(), QStringLiteral("99%"));
  EXPECT_EQ(RecordCorrente()->Foto[1].Trasparenza, 3);
  // The widest value is read whole beside the bar.
  f->HScroll1->SetValue(255);
  ASSERT_EQ(f->LabPerCento->Caption(), QStringLiteral("100%"));
  EXPECT_LE(QFontMetrics(f->LabPerCento->font()).horizontalAdvance(QStringLiteral("100%")),
            f->LabPerCento->Width());
  // The label's right edge must also stay within the width of the picture box, or the end of the
  // text would be clipped.
  EXPECT_LE(f->LabPerCento->Left() + f->LabPerCento->Width(), f->Pict_trasparenza->Width());
}

TEST_F(Strumenti, LOpacitaDelloSfondoUnPassoPerTrascinamento) {
  Pagina();
  Foto(1, 50, 100, 100, 80);
  Seleziona(1);
  f->HScroll2->setSliderDown(true);
  f->HScroll2->setSliderPosition(100);
  f->HScroll2->setSliderPosition(128);
  f->HScroll2->setSliderDown(false);
  // Moving the background's bar drops the selection of photo 1 made above and makes the background
  // current.
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_EQ(f->ImageEnX1->LayersGetTransparency(0), 128);
  // The opacity is the second field of the background's string, between the first two bars; only
  // the last value of the drag, 128, is left in it.
  EXPECT_EQ(RecordCorrente()->Sfondo, QStringLiteral("Pittorico\\ |128| False | False"));
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("opacità sfondo 50%")});
}

// ---- the double click
// ----------------------------------------------------------------------------

class DoppioClic : public Strumenti {
 protected:
  // A stand-in text dialog: writes its text into the edited object, OK or not.
  void Dialogo(const QString& testo, bool ok) {
    // The text and the answer are captured by copy because the handler runs later, after this
    // method has returned.
    f->SostitutoFormTesti = [this, testo, ok] {
      ++dialoghi;
      EXPECT_EQ(statoPagine().OperazioneInCorso, Vero);
      // The text is written even when the dialog is cancelled, so the double click has a real
      // change to undo.
      f->ImageEnX1->SetObjectProperty(int(statoCanvas().TestoCorrente), QStringLiteral("TEXT"),
                                      testo);
      // Only OK clears the flag; a cancel leaves it as it was when the dialog opened.
      if (ok) fondazione().DialogoAnnullato = Falso;
    };
    f->SostitutoApplicaParamTesto = [this] { ++applicati; };
  }
  int dialoghi = 0, applicati = 0;
};

TEST_F(DoppioClic, IlDialogoDeiTestiAnnullatoOConIlSegnapostoNonCambiaNulla) {
  Pagina();
  const int t = Testo(300, 200, QStringLiteral("auguri"));
  Seleziona(0);
  statoCanvas().TestoCorrente = static_cast<float>(t);
  struct Caso {
    const char* testo;
    bool ok;
    const char* resta;
    // The total length of the history after the row, not the steps the row adds.
    int passi;
  };
  // The rows run in order on the same text: the first two must leave "auguri" for the third to
  // replace. The placeholder confirmed with OK is undone just like a cancel.
  const Caso casi[] = {
      {"buon natale", false, "auguri", 0},
      {"INSERISCI il testo e trascinalo per posizionarlo", true, "auguri", 0},
      {"buon natale", true, "buon natale", 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    Dialogo(QString::fromUtf8(c.testo), c.ok);
    f->ImageEnX1_DoppioClic();
    EXPECT_EQ(f->ImageEnX1->GetObjectProperty(t, QStringLiteral("TEXT")),
              QString::fromUtf8(c.resta));
    EXPECT_EQ(Storia().size(), c.passi);
    EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);
    EXPECT_EQ(f->ImageEnX1->SelectedObjectCount(), 0) << "the text is deselected, no Esc sent";
  }
  // Of the three dialogs only the accepted one goes on to apply the text's parameters.
  EXPECT_EQ(applicati, 1);
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("testo modificato")});
}

TEST_F(DoppioClic, UnAnnullamentoNonRiportaITestiDiUnDoppioClicPrecedente) {
  Pagina();
  const int t = Testo(300, 200, QStringLiteral("primo"));
  Seleziona(0);
  statoCanvas().TestoCorrente = static_cast<float>(t);
  Dialogo(QStringLiteral("secondo"), true);
  f->ImageEnX1_DoppioClic();  // "MemoTesto.iev" now holds "primo"
  ASSERT_EQ(f->ImageEnX1->GetObjectProperty(t, QStringLiteral("TEXT")), QStringLiteral("secondo"));
  // The cancel must bring back the text as it was just before this dialog, "secondo". Restoring a
  // copy saved by the first double click would give "primo".
  Dialogo(QStringLiteral("terzo"), false);
  f->ImageEnX1_DoppioClic();
  EXPECT_EQ(f->ImageEnX1->GetObjectProperty(t, QStringLiteral("TEXT")), QStringLiteral("secondo"));
}

TEST_F(DoppioClic, SuUnaFotoLIngrandimentoSullOggettoNiente) {
  Pagina();
  Foto(1, 50, 100, 100, 80);
  int ingrandita = 0;
  // The counter is a local captured by reference, so this handler must not be run after the test
  // ends.
  f->SostitutoIngrandisciFoto = [&] { ++ingrandita; };
  Dialogo(QStringLiteral("x"), true);
  Seleziona(1);
  f->ImageEnX1_DoppioClic();
  EXPECT_EQ(ingrandita, 1);
  EXPECT_EQ(dialoghi, 0);
  // The background of a page without texts: nothing.
  Seleziona(0);
  // -1 means no current text, so with no photo selected either the double click has nothing to act
  // on.
  statoCanvas().TestoCorrente = -1;
  f->ImageEnX1_DoppioClic();
  // The sum is still the 1 of the photo's double click, so neither handler ran again.
  EXPECT_EQ(ingrandita + dialoghi, 1);
  // Without the stand-in the real enlarged view opens, and closes again.
  f->SostitutoIngrandisciFoto = nullptr;
  Seleziona(1);
  // Nothing is checked afterwards: the point is that the call returns.
  f->ImageEnX1_DoppioClic();
}

TEST_F(DoppioClic, UnNuovoTestoDiventaQuelloCorrente) {
  Pagina();
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  // The kind is set as a default before the object is added, so the new object already has it when
  // the canvas reports it.
  tela.SetDefaultObjectProperty(QStringLiteral("KIND"), QStringLiteral("11"));
  const int o = tela.AddObject();
  EXPECT_EQ(statoCanvas().TestoCorrente, o);
  EXPECT_EQ(statoCanvas().OggettoSelezionato, o);
  EXPECT_EQ(tela.GetObjectProperty(o, QStringLiteral("MEMOBORDERSTYLE")), QStringLiteral("0"));
}

// ---- the history panel
// ---------------------------------------------------------------------------

TEST(PannelloStoria, IlTrascinamentoRestaNeiLimiti) {
  // Window 1130 x 743, panel 159 wide at 900, 70; pressed at 10, 10 of its title bar.
  EXPECT_EQ(PosizionePannelloStoria(30, 20, 10, 10, 900, 70, 159, 1130, 743).sinistra, 920);
  // 900 + 500 - 10 would be 1390; the limit is the window's width less the panel's, 1130 - 159 =
  // 971.
  EXPECT_EQ(PosizionePannelloStoria(500, 20, 10, 10, 900, 70, 159, 1130, 743).sinistra, 971);
  EXPECT_EQ(PosizionePannelloStoria(-2000, 20, 10, 10, 900, 70, 159, 1130, 743).sinistra, 0);
  // 70 - 100 - 10 would be -40, but the top never goes above 30.
  EXPECT_EQ(PosizionePannelloStoria(10, -100, 10, 10, 900, 70, 159, 1130, 743).alto, 30);
  EXPECT_EQ(PosizionePannelloStoria(10, 400, 10, 10, 900, 70, 159, 1130, 743).alto, 460);
  // Past ScaleHeight - 200 the top jumps to ScaleHeight - 210.
  EXPECT_EQ(PosizionePannelloStoria(10, 483, 10, 10, 900, 70, 159, 1130, 743).alto, 543);
  // One pixel more than the line before: 70 + 484 - 10 = 544 passes 743 - 200 = 543, so the top
  // falls back to 743 - 210 = 533.
  EXPECT_EQ(PosizionePannelloStoria(10, 484, 10, 10, 900, 70, 159, 1130, 743).alto, 533);
}

TEST_F(Strumenti, IlPannelloDellaStoriaSiApreSiChiudeESiTrascina) {
  Pagina();
  // Hidden first, so that the click on the button is what shows it.
  f->Pict_Storia->SetVisible(false);
  QTest::mouseClick(f->Pict_p_storia, Qt::LeftButton);
  EXPECT_TRUE(f->Pict_Storia->Visible());
  QTest::mouseClick(f->Pict_chiudiStoria, Qt::LeftButton);
  EXPECT_FALSE(f->Pict_Storia->Visible());
  QTest::mouseClick(f->Pict_p_storia, Qt::LeftButton);
  const int alto = f->Pict_Storia->Top();
  QTest::mousePress(f->Picture11, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  // The move carries the left button as held, which makes it a drag, and goes far above the title
  // bar to reach the upper limit.
  QMouseEvent sposta(QEvent::MouseMove, QPointF(10, -5000),
                     f->Picture11->mapToGlobal(QPointF(10, -5000)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QCoreApplication::sendEvent(f->Picture11, &sposta);
  EXPECT_EQ(f->Pict_Storia->Top(), 30);
  // The panel did not start at 30, so the drag is what brought it there.
  EXPECT_NE(alto, 30);
}

}  // namespace
}  // namespace q4::prova
