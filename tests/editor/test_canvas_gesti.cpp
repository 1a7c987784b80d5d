// The mouse on the page canvas: what a press selects and shows, what a release writes into the
// record and records in the history.
#include <gtest/gtest.h>

#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "tests/editor/ProvaCanvas.h"

namespace q4::prova {
namespace {

class Gesti : public ProvaCanvas {};

struct CasoTrascina {
  const char* nome;
  int x0, y0, x1, y1;  // canvas pixels; the photo lies at 100, 80, 150 x 100
  QStringList storia;
  int posX, posY, larghezza;
};

TEST_F(Gesti, TrascinareUnaFotoOltreDuePixelEUnPasso) {
  const CasoTrascina casi[] = {
      {"un clic", 150, 120, 150, 120, {}, 100, 80, 150},
      {"2 pixel", 150, 120, 152, 118, {}, 102, 78, 150},
      {"3 pixel", 150, 120, 153, 120, {QStringLiteral("sposta FOTO")}, 103, 80, 150},
      {"3 in alto", 150, 120, 150, 117, {QStringLiteral("sposta FOTO")}, 100, 77, 150},
      // The bottom-right corner: the width grows by 3 and the place stays.
      {"angolo +3", 249, 179, 252, 181, {QStringLiteral("ridimensiona +")}, 100, 80, 153},
      // The top-left corner inwards: the place moves too, yet it is only a resize.
      {"angolo -3", 101, 81, 104, 83, {QStringLiteral("ridimensiona -")}, 103, 82, 147},
      {"angolo 2", 249, 179, 251, 180, {}, 100, 80, 152},
  };
  for (const CasoTrascina& c : casi) {
    SCOPED_TRACE(c.nome);
    Pagina();
    Foto(1, 100, 80, 150, 100);
    album().AlbumModificato = Falso;
    Trascina(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(Storia(), c.storia);
    EXPECT_EQ(album().AlbumModificato, Vero);
    EXPECT_EQ(album().FotoCorrente, 1);
    const DatiFoto& d = RecordCorrente()->Foto[1];
    EXPECT_EQ(d.PosX, c.posX);
    EXPECT_EQ(d.PosY, c.posY);
    EXPECT_NEAR(d.Larghezza, c.larghezza, 0.5);
    EXPECT_NEAR(f->ImageEnX1->LayersGetWidth(1), c.larghezza, 0.5);
    EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), c.posX);
    TearDown();
    SetUp();
  }
}

TEST_F(Gesti, LaPressioneSuUnaFotoMostraIlPannelloEIlSuoLivello) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  Foto(2, 300, 80, 150, 100);
  Foto(3, 100, 250, 150, 100);
  RecordCorrente()->Foto[1].Trasparenza = 128;
  RecordCorrente()->Foto[2].Cornice = QStringLiteral("filetti\\03");
  RecordCorrente()->Foto[3].Bloccata = Vero;
  struct Caso {
    int x, y, foto;
    bool opacita;
  };
  for (const Caso c :
       {Caso{150, 120, 1, true}, Caso{350, 120, 2, false}, Caso{150, 300, 3, false}}) {
    SCOPED_TRACE(c.foto);
    Premi(c.x, c.y);
    EXPECT_EQ(album().FotoCorrente, c.foto);
    EXPECT_EQ(album().AmbitoFoto, QStringLiteral("foto"));
    EXPECT_TRUE(f->Pic_contenitore_puls_foto->Visible());
    EXPECT_FALSE(f->Pict_trasparenza_sfondo->Visible());
    EXPECT_EQ(f->Pict_trasparenza->Visible(), c.opacita) << "a framed or locked photo has none";
    const int livello = RecordCorrente()->Foto[size_t(c.foto)].Trasparenza;
    EXPECT_EQ(f->HScroll1->Value(), livello);
    EXPECT_EQ(f->LabPerCento->Caption(),
              c.foto == 1 ? QStringLiteral("50%") : QStringLiteral("100%"));
    EXPECT_TRUE(f->PictLineetta_Oz[0]->Visible());
    EXPECT_EQ(f->Text_X->Text(), QString::number(c.x == 150 ? 60 : 180));  // 100 x 0.6
    Rilascia(c.x, c.y);
    EXPECT_FALSE(f->PictLineetta_Oz[0]->Visible());
  }
  // Selecting the photo put nothing on the layer, the record or the history.
  EXPECT_EQ(f->ImageEnX1->LayersGetTransparency(1), 128);
  EXPECT_EQ(Storia(), QStringList{});
}

TEST_F(Gesti, LaPressioneSulloSfondoMostraLeSueOpzioniSenzaPasso) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  Premi(150, 120);
  Rilascia(150, 120);
  Premi(500, 400);
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_EQ(album().AmbitoFoto, QStringLiteral("pagina"));
  EXPECT_FALSE(f->Pic_contenitore_puls_foto->Visible());
  EXPECT_TRUE(f->Pict_trasparenza_sfondo->Visible());
  EXPECT_EQ(f->HScroll2->Value(), 200) << "the level stored in Sfondo";
  EXPECT_EQ(f->LabPerCento_sfondo->Caption(), QStringLiteral("78%"));
  EXPECT_EQ(RecordCorrente()->Sfondo, QStringLiteral("Pittorico\\ |200| False | False"));
  Rilascia(500, 400);
  EXPECT_EQ(Storia(), QStringList{});
  EXPECT_EQ(album().AlbumModificato, Vero);
}

TEST_F(Gesti, UnaFotoTrascinataFuoriDallaPaginaLaLascia) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  int tolte = 0;
  bool senzaDomanda = false;
  f->Pict_cancellaFoto->Click = [&] {
    ++tolte;
    senzaDomanda = statoCanvas().CancellaSenzaConferma != Falso;
  };
  Trascina(150, 120, 150 - 100 - 151, 120);  // the right edge ends at -1
  EXPECT_EQ(tolte, 1);
  EXPECT_TRUE(senzaDomanda);
  Trascina(0, 0, 0, 0);  // nothing moved: the edge that touches the page stays
  f->ImageEnX1->LayersSetPosX(1, -150);
  album().FotoCorrente = 1;
  f->ImageEnX1->LayersCurrent(1);
  Trascina(-100, 120, -100, 120);
  EXPECT_EQ(tolte, 1) << "a photo touching the page edge stays";
}

TEST_F(Gesti, IlMenuDellaTelaApreIlPannelloDellePagineDopoLaChiusura) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  int pagine = 0, sposta = 0;
  bool opzioniVisibili = false;
  f->PictPagine->Click = [&] { ++pagine; };
  f->PictSpostaPagine->Click = [&] {
    ++sposta;
    opzioniVisibili = f->Pict_SchedaOpzioni->Visible();
  };
  QStringList scelta = {QStringLiteral("aggiungi/rimuovi pagine")};
  ui::testing::ScopedPopupHook hook(
      [&](ui::PopupMenu&, QMenu& q) { EXPECT_TRUE(ui::testing::ChooseMenuItem(q, scelta)); });
  Premi(150, 120, 1);
  EXPECT_EQ(album().FotoCorrente, 1);
  EXPECT_EQ(pagine, 1);
  EXPECT_FALSE(f->Pic_contenitore_puls_foto->Visible()) << "the photo panel stays hidden";
  Rilascia(150, 120);
  scelta = {QStringLiteral("Sposta una pagina")};
  Premi(150, 120, 1);
  EXPECT_EQ(sposta, 1);
  EXPECT_TRUE(opzioniVisibili) << "the move buttons are shown";
  EXPECT_EQ(editor().RichiestaSpostaPagina, Falso);
}

// A right press on a photo opens the canvas's popup, which takes the release: once it has
// closed the press is over, no guide line is left on the page, and the window shows what the
// entry chosen left.
TEST_F(Gesti, ChiusoIlMenuDellaTelaLaFinestraMostraCioCheLaVoceHaLasciato) {
  struct Caso {
    const char* nome;
    QStringList voce;  // none: Esc
    int foto;          // the photo chosen once the popup has closed
    bool pannello;     // the photo tools shown
  };
  const Caso casi[] = {
      {"Esc", {}, 1, true},
      // The restore leaves no photo chosen: no tools with nothing behind them.
      {"ripristina", {QStringLiteral("Ripristina la foto originale")}, 0, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Pagina();
    Foto(1, 100, 80, 150, 100);
    ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
      if (c.voce.isEmpty())
        ui::testing::DismissMenu(q);
      else
        EXPECT_TRUE(ui::testing::ChooseMenuItem(q, c.voce));
    });
    Premi(150, 120, 1);
    for (int i = 0; i < 2; ++i) {
      EXPECT_FALSE(f->PictLineetta_Oz[size_t(i)]->Visible()) << i;
      EXPECT_FALSE(f->PictLineetta_Vt[size_t(i)]->Visible()) << i;
    }
    EXPECT_EQ(album().FotoCorrente, c.foto);
    EXPECT_EQ(f->ImageEnX1->LayersCurrent(), c.foto) << "the grips are on the photo chosen";
    EXPECT_EQ(f->Pic_contenitore_puls_foto->Visible(), c.pannello);
    EXPECT_EQ(Storia(),
              c.voce.isEmpty() ? QStringList{} : QStringList{QStringLiteral("ripristina")})
        << "the entry ran";
    TearDown();
    SetUp();
  }
}

TEST_F(Gesti, IlPuntatoreSuUnLivelloNeScriveNomeEMisure) {
  Pagina();
  Foto(1, 100, 80, 150, 100, Qt::red, QStringLiteral("mare_5_1"));
  Muovi(150, 120);
  // The name keeps the blank before the string's separator.
  EXPECT_EQ(f->LabNomeFoto->Caption(),
            QStringLiteral("   foto: mare_5_1.jpg          mm = L. 90 x H. 60"));
  Muovi(500, 400);
  EXPECT_EQ(f->LabNomeFoto->Caption(), QStringLiteral("   sfondo: Pittorico   (tipo:  3)"));
}

}  // namespace
}  // namespace q4::prova

namespace q4::prova {
namespace {

TEST_F(Gesti, ConIlMouseVeroLaFotoSegueIlPuntatore) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  const double z = f->ImageEnX1->Zoom() / 100.0;
  const QPoint a = Vista(150, 120);
  QTest::mousePress(f->ImageEnX1, Qt::LeftButton, Qt::NoModifier, a);
  QTest::mouseMove(f->ImageEnX1, a + QPoint(20, 10));
  QTest::mouseMove(f->ImageEnX1, a + QPoint(40, 30));
  QTest::mouseRelease(f->ImageEnX1, Qt::LeftButton, Qt::NoModifier, a + QPoint(40, 30));
  EXPECT_NEAR(f->ImageEnX1->LayersGetPosX(1), 100 + 40 / z, 1.5);
  EXPECT_NEAR(f->ImageEnX1->LayersGetPosY(1), 80 + 30 / z, 1.5);
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("sposta FOTO")});
}

TEST_F(Gesti, LaFineDiUnaRotazioneSommaLAngoloSenzaPasso) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  RecordCorrente()->Foto[1].Rotazione = 10;
  album().FotoCorrente = 1;
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  tela.LayersCurrent(1);
  // The rotate command leaves the canvas in its rotation mode.
  statoCanvas().RotazioneInCorso = Vero;
  tela.SetInteractionOption(QStringLiteral("ROTATELAYERS"), QStringLiteral("1"));
  Trascina(240, 130, 175, 60);  // from right of the centre (175, 130) to straight above it
  EXPECT_EQ(statoCanvas().RotazioneInCorso, Falso);
  const DatiFoto& d = RecordCorrente()->Foto[1];
  EXPECT_NEAR(d.Rotazione, 10 + tela.LayersGetRotation(1), 1e-3);
  EXPECT_GT(tela.LayersGetRotation(1), 80);
  EXPECT_FALSE(tela.InteractionOption(QStringLiteral("ROTATELAYERS")));
  EXPECT_TRUE(d.ParamRitaglio.startsWith(QStringLiteral("|")));
  // The angle box: the opposite of the angle, to two decimals at most so that it fits.
  const QString gradi = f->TextGradi->Text();
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^-?[0-9]+(,[0-9]{1,2})?$")).match(gradi).hasMatch())
      << gradi.toStdString();
  EXPECT_NEAR(text::Val(QString(gradi).replace(u',', u'.')), -d.Rotazione, 0.005)
      << gradi.toStdString();
  EXPECT_EQ(Storia(), QStringList{});
}

// The page as a layout leaves it: every photo selected, the top one current with its grips, no
// tools. With Ctrl held a press on a photo chooses that photo (grips, tools, boxes) and Canc then
// takes away the photo chosen; a press on a grip of the chosen photo, or on the background,
// keeps the chosen photo for the resize.
TEST_F(Gesti, ConCtrlLaPressioneSceglieLaFotoECancTogliQuellaScelta) {
  struct Caso {
    const char* nome;
    int x, y;       // canvas pixels; photo 1 lies at 100, 80 and photo 2 at 100, 250, 150 x 100
    int foto;       // the photo chosen after the press
    bool pannello;  // the photo tools shown
  };
  const Caso casi[] = {
      {"l'altra foto", 150, 300, 2, true},
      {"la foto scelta", 150, 120, 1, true},
      {"una presa della foto scelta", 249, 179, 1, false},
      {"lo sfondo", 500, 400, 1, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Pagina();
    Foto(1, 100, 80, 150, 100);
    Foto(2, 100, 250, 150, 100);
    imaging::ImageCanvas& tela = *f->ImageEnX1;
    for (int i = 1; i < tela.LayersCount(); ++i) tela.LayersSetSelected(i, true);
    tela.LayersCurrent(1);
    album().FotoCorrente = 1;
    f->Pic_contenitore_puls_foto->SetVisible(false);
    f->ImageEnX1->setFocus();
    QTest::keyPress(f, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_EQ(statoCanvas().TastoCtrl, Vero);
    Premi(c.x, c.y);
    EXPECT_EQ(album().FotoCorrente, c.foto);
    EXPECT_EQ(tela.LayersCurrent(), c.foto) << "the grips are on the photo chosen";
    EXPECT_EQ(f->Pic_contenitore_puls_foto->Visible(), c.pannello);
    if (c.pannello) {
      EXPECT_EQ(f->Text_Y->Text(), QString::number(c.foto == 2 ? 150 : 48));  // y x 0.6
    }
    Rilascia(c.x, c.y);
    QTest::keyRelease(f, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(statoCanvas().TastoCtrl, Falso);
    // Canc, answered OK: the photo left is the one not chosen.
    QTest::keyClick(f->ImageEnX1, Qt::Key_Delete);
    ASSERT_EQ(tela.LayersCount(), 2);
    EXPECT_EQ(tela.LayersGetPosY(1), c.foto == 2 ? 80 : 250);
    EXPECT_EQ(RecordCorrente()->Foto[1].NomeFotoLocale,
              c.foto == 2 ? QStringLiteral("\\foto1.jpg") : QStringLiteral("\\foto2.jpg"));
    TearDown();
    SetUp();
  }
}

TEST_F(Gesti, UnTestoTrascinatoEUnPassoUnaVoltaSola) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  const int t = Testo(400, 300);
  Trascina(420, 310, 430, 315);  // over the background the press selects the text
  EXPECT_EQ(f->ImageEnX1->GetObjectProperty(t, QStringLiteral("LEFT")), QStringLiteral("410"));
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("sposta TESTO")});
  // Later gestures away from the text record no text move of their own.
  Trascina(150, 120, 150, 120);
  Trascina(600, 450, 600, 450);
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("sposta TESTO")});
}

}  // namespace
}  // namespace q4::prova
