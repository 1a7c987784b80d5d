// The selected photo's position, size and angle typed in the boxes of the photo tool panel,
// and the guide lines on the selection's edges.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "album/DatiAlbum.h"
#include "album/SfondoPagina.h"
#include "editing/canvas/LineeGuida.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/StatoCanvas.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/editor/ProvaCanvas.h"
#include "tests/support/CaselleProva.h"
#include "tests/support/CodaInput.h"

namespace q4::prova {
namespace {

// ---- the conversions ------------------------------------------------------------------------

struct CasoTesto {
  const char* testo;
  std::optional<int> posizione;  // pixels at 0.6 mm a pixel, nothing: the value stays
  std::optional<int> dimensione;
};

TEST(Misure, IlTestoDigitatoDiventaPixelOLasciaIlValore) {
  const CasoTesto casi[] = {
      {"25", 42, 41},  // 41.67: rounded for a place, cut for a size
      {"100", 167, 166},
      {"0", 0, std::nullopt},    // a size must be above 0
      {"-3", -5, std::nullopt},  // a place may lie left of the page
      {"", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"1/2", std::nullopt, std::nullopt},
      {"12,6", 21, 21},
      {"0,3", 0, std::nullopt},  // half a pixel: to the even neighbour, and no size
  };
  for (const CasoTesto& c : casi) {
    SCOPED_TRACE(c.testo);
    EXPECT_EQ(PixelPosizione(QString::fromUtf8(c.testo), 0.6), c.posizione);
    EXPECT_EQ(PixelDimensione(QString::fromUtf8(c.testo), 0.6), c.dimensione);
  }
}

// A size typed in whole millimetres shows back as typed, whatever the millimetres a pixel of the
// page or of the cover: the cover's are no short decimal (150 mm is 161.6 pixels of a landscape
// laser cover, which cut to 161 show 149).
TEST(Misure, UnaDimensioneInMillimetriInteriSiRivedeComeDigitata) {
  const float perPixel[] = {0.445f,     0.454f,     0.499f,     0.508f,    0.6f,
                            0.9282388f, 0.9532441f, 0.8401355f, 0.8121931f};
  for (const float m : perPixel) {
    SCOPED_TRACE(m);
    QStringList diverse;
    for (int mm = 1; mm <= 5000; ++mm) {
      const std::optional<int> px = PixelDimensione(QString::number(mm), m);
      const QString visto = px ? TestoMillimetri(*px, m) : QStringLiteral("nulla");
      if (visto != QString::number(mm) && diverse.size() < 5)
        diverse << QString::number(mm) + QStringLiteral(" mm: ") + visto;
    }
    EXPECT_TRUE(diverse.isEmpty()) << diverse.join(QStringLiteral(", ")).toStdString();
  }
  // The pixels below the size stay wherever they show it: 100 mm at 0.6 a pixel is 166 pixels.
  EXPECT_EQ(PixelDimensione(QStringLiteral("150"), 0.9282388f), 162);
  EXPECT_EQ(PixelDimensione(QStringLiteral("200"), 0.9282388f), 215);
  EXPECT_EQ(PixelDimensione(QStringLiteral("100"), 0.6f), 166);
  // Past what a box's 16-bit pixels count: no pixels, and said to be beyond the limit.
  EXPECT_EQ(PixelDimensione(QStringLiteral("30000"), 0.445f), std::nullopt);
  EXPECT_TRUE(DimensioneOltreIlLimite(QStringLiteral("30000"), 0.445f));
  EXPECT_FALSE(DimensioneOltreIlLimite(QStringLiteral("9999"), 0.445f));
  for (const char* t : {"", "abc", "0", "-30000"})
    EXPECT_FALSE(DimensioneOltreIlLimite(QString::fromUtf8(t), 0.445f)) << t;
}

// What a number box holds while a number is typed: digits alone for a page, '-' only first and
// one decimal comma (or period) where decimals are meant.
TEST(Misure, ITestiCheUnaCasellaDiNumeroTiene) {
  struct Caso {
    const char* testo;
    bool naturale, decimale;
  } const casi[] = {
      {"", true, true},          {"12", true, true},           {"-", false, true},
      {"-12", false, true},      {"12,5", false, true},        {"12.5", false, true},
      {",5", false, true},       {"12,", false, true},         {"0-12", false, false},
      {"12-1225", false, false}, {"--1", false, false},        {"12,5,1", false, false},
      {"12,12.5", false, false}, {"12-12,5-12", false, false}, {"+3", false, false},
      {"1 2", false, false},     {"12a", false, false},        {"\u0661\u0662", false, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    const QString t = QString::fromUtf8(c.testo);
    EXPECT_EQ(TestoDelNumero(t, TipoNumero::Naturale), c.naturale);
    EXPECT_EQ(TestoDelNumero(t, TipoNumero::Decimale), c.decimale);
  }
}

TEST(Misure, IMillimetriMostratiEIGradi) {
  EXPECT_EQ(TestoMillimetri(41, 0.6), QStringLiteral("25"));   // 24.6
  EXPECT_EQ(TestoMillimetri(111, 0.6), QStringLiteral("67"));  // 66.6
  EXPECT_EQ(TestoMillimetri(5, 0.5), QStringLiteral("2"));     // 2.5 to the even 2
  EXPECT_EQ(TestoMillimetri(7, 0.5), QStringLiteral("4"));     // 3.5 to 4
  EXPECT_EQ(AltezzaDaLarghezza(166, 1.5), 111);
  EXPECT_EQ(LarghezzaDaAltezza(100, 1.5), 150);
  EXPECT_EQ(AltezzaDaLarghezza(166, 0), std::nullopt);
  for (const char* t : {"12,5", "12.5", " 12.5 "})
    EXPECT_EQ(LeggiGradi(QString::fromUtf8(t)), 12.5);
  EXPECT_EQ(LeggiGradi(QStringLiteral("-15")), -15);
  EXPECT_EQ(LeggiGradi(QString()), std::nullopt);
  EXPECT_EQ(LeggiGradi(QStringLiteral("abc")), std::nullopt);
  EXPECT_EQ(TestoGradi(15), QStringLiteral("-15"));
  EXPECT_EQ(TestoGradi(-12.5f), QStringLiteral("12,5"));
  EXPECT_EQ(TestoGradi(0), QStringLiteral("0"));
  // An angle reached with the mouse, to two decimals.
  EXPECT_EQ(TestoGradi(32.36795f), QStringLiteral("-32,37"));
  EXPECT_EQ(TestoGradi(-100.3472f), QStringLiteral("100,35"));
  EXPECT_EQ(TestoGradi(7.004f), QStringLiteral("-7"));
  EXPECT_EQ(TestoGradi(0.004f), QStringLiteral("0"));
}

TEST(LineeGuida, SulBoxConLoSpostamentoDellaPaginaDispari) {
  // Record 3, zoom 1, the frame at left 100: a layer at x 50 gives 100 + 5 + 50 + 32.
  PosizioneGuide g = GuideSulBox(50, 20, 200, 100, 1, 3, 100, 40);
  EXPECT_EQ(g.sinistraVt0, 187);
  EXPECT_EQ(g.sinistraVt1, 387);
  EXPECT_EQ(g.altoOz0, 65);
  EXPECT_EQ(g.altoOz1, 165);
  EXPECT_EQ(GuideSulBox(50, 20, 200, 100, 1, 4, 100, 40).sinistraVt0, 155);
  // Zoomed by 1.5, a layer 200 wide puts the right line 300 right of the left one.
  g = GuideSulBox(50, 20, 200, 100, 1.5, 4, 100, 40);
  EXPECT_EQ(g.sinistraVt1 - g.sinistraVt0, 300);
}

// ---- the boxes on the window ------------------------------------------------------------------

class CaselleMisure : public ProvaCanvas {
 protected:
  void Digita(ui::TextBox* casella, const QString& testo) {
    casella->setFocus();
    casella->SetText(QString());
    QTest::keyClicks(casella, testo);
    QTest::keyClick(casella, Qt::Key_Return);
  }
  void Seleziona(int foto) {
    album().FotoCorrente = static_cast<std::uint8_t>(foto);
    f->ImageEnX1->LayersCurrent(foto);
  }
};

// Ctrl+A selects a box's whole text, as in every text box of the desktop, so what is typed next
// replaces it; the box's filter still drops a letter.
TEST_F(CaselleMisure, CtrlASceglieTuttoIlTestoDiOgniCasella) {
  Pagina();
  Foto(1, 40, 30, 150, 100);
  Seleziona(1);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  f->Pict_rotazione->SetVisible(true);
  f->MisureXY_legge();
  f->MisureWH_legge();
  f->TextGradi->SetText(QStringLiteral("-12,5"));
  for (ui::TextBox* t : {f->Text_X, f->Text_Y, f->Text_L, f->Text_A, f->TextGradi}) {
    SCOPED_TRACE(t->objectName().toStdString());
    ASSERT_GE(t->Text().size(), 2);
    EXPECT_EQ(DigitatoDopoCtrlA(t, QStringLiteral("25x")), QStringLiteral("25"));
  }
}

// Size and place typed in one go, each with its Enter, faster than the window applies them: each
// box takes its own characters once the Enter before them has moved the focus on, and the photo
// takes the sizes and the place typed.
TEST_F(CaselleMisure, MisureBattuteDiFilaConInvioVannoOgnunaNellaSuaCasella) {
  Pagina();
  Foto(1, 40, 30, 150, 100);
  Seleziona(1);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  f->MisureXY_legge();
  f->MisureWH_legge();
  f->Text_L->setFocus();
  ASSERT_TRUE(f->Text_L->hasFocus());
  // Width 150 mm, then height 90 mm, left 123 mm, top 45 mm.
  AccodaTesto(f->Text_L, QStringLiteral("150\r90\r123\r45\r"));
  LasciaArrivare();
  const DatiFoto& d = *SlotFotoCorrente();
  EXPECT_EQ(d.Altezza, 150);    // 90 / 0.6
  EXPECT_EQ(d.Larghezza, 225);  // 150 x 1.5, from the height typed last
  EXPECT_EQ(d.PosX, 205);       // 123 / 0.6
  EXPECT_EQ(d.PosY, 75);        // 45 / 0.6
  EXPECT_EQ(f->ImageEnX1->LayersGetWidth(1), 225);
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 205);
  EXPECT_EQ(f->Text_A->Text().toStdString(), "90");
  EXPECT_EQ(f->Text_X->Text().toStdString(), "123");
  EXPECT_EQ(f->Text_Y->Text().toStdString(), "45");
  EXPECT_TRUE(f->Text_L->hasFocus());
}

TEST_F(CaselleMisure, LaPosizioneDigitataSpostaLaFotoEOltreDuePixelEUnPasso) {
  Pagina();
  Foto(1, 40, 30, 150, 100);
  Seleziona(1);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  f->MisureXY_legge();
  EXPECT_EQ(f->Text_X->Text(), QStringLiteral("24"));  // 40 x 0.6
  EXPECT_EQ(f->Text_Y->Text(), QStringLiteral("18"));
  Digita(f->Text_X, QStringLiteral("25"));
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 42);
  EXPECT_EQ(SlotFotoCorrente()->PosX, 42);
  EXPECT_EQ(Storia(), QStringList{}) << "2 pixels are no move";
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_TRUE(f->Text_Y->hasFocus());
  Digita(f->Text_Y, QStringLiteral("30"));  // 50 pixels
  EXPECT_EQ(f->ImageEnX1->LayersGetPosY(1), 50);
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("sposta FOTO")});
  EXPECT_TRUE(f->Text_L->hasFocus());

  // What is no number keeps the place; letters never reach the box.
  for (const char* t : {"", "abc", "1/2"}) {
    Digita(f->Text_X, QString::fromUtf8(t));
    EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 42) << t;
    EXPECT_EQ(SlotFotoCorrente()->PosX, 42) << t;
  }
  f->Text_X->setFocus();
  f->Text_X->SetText(QString());
  QTest::keyClicks(f->Text_X, QStringLiteral("1a/b2,x"));
  EXPECT_EQ(f->Text_X->Text(), QStringLiteral("1/2,"));
  // A place left of the page edge is a place.
  Digita(f->Text_X, QStringLiteral("-3"));
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), -5);
}

TEST_F(CaselleMisure, UnaPosizioneFuoriPaginaTogliieLaFotoSenzaDomanda) {
  Pagina();
  Foto(1, 40, 30, 150, 100);
  Seleziona(1);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  bool senzaDomanda = false;
  f->Pict_cancellaFoto->Click = [&] { senzaDomanda = statoCanvas().CancellaSenzaConferma; };
  // Typed top 2000 mm: the photo's stored left with the typed top lies below the page.
  Digita(f->Text_Y, QStringLiteral("2000"));
  EXPECT_TRUE(senzaDomanda);
  EXPECT_EQ(statoCanvas().CancellaSenzaConferma, Falso);
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_EQ(f->ImageEnX1->LayersCurrent(), 0);
  EXPECT_EQ(RecordCorrente()->Foto[1].PosY, 30);
}

TEST_F(CaselleMisure, LaDimensioneDigitataTieneLeProporzioni) {
  Pagina();
  Foto(1, 40, 30, 150, 100);  // ratio 1.5
  Seleziona(1);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  Digita(f->Text_L, QStringLiteral("100"));  // 166.67 cut to 166, 166 / 1.5 = 110.67 to 111
  EXPECT_EQ(SlotFotoCorrente()->Larghezza, 166);
  EXPECT_EQ(SlotFotoCorrente()->Altezza, 111);
  EXPECT_EQ(f->ImageEnX1->LayersGetWidth(1), 166);
  EXPECT_EQ(f->ImageEnX1->LayersGetHeight(1), 111);
  EXPECT_EQ(f->Text_A->Text(), QStringLiteral("67"));
  // The info line tells the new size at once, the pointer wherever it is.
  EXPECT_TRUE(f->LabNomeFoto->Caption().contains(QStringLiteral("L. 100 x H. 67")))
      << f->LabNomeFoto->Caption().toStdString();
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("ridimensiona +")});
  EXPECT_TRUE(f->Text_A->hasFocus());
  Digita(f->Text_A, QStringLiteral("60"));  // 100 high, 150 wide
  EXPECT_EQ(SlotFotoCorrente()->Larghezza, 150);
  EXPECT_EQ(f->Text_L->Text(), QStringLiteral("90"));
  EXPECT_EQ(Storia().last(), QStringLiteral("ridimensiona -"));
  EXPECT_TRUE(f->Text_X->hasFocus());
  // No size: the photo keeps its own.
  for (const char* t : {"", "abc", "-3", "1/2", "0"}) {
    Digita(f->Text_L, QString::fromUtf8(t));
    EXPECT_EQ(SlotFotoCorrente()->Larghezza, 150) << t;
    EXPECT_EQ(f->ImageEnX1->LayersGetWidth(1), 150) << t;
  }
  EXPECT_EQ(Storia().size(), 2);
}

// The size the info line tells for the selected photo, as the user reads it.
QString MisuraLetta(const FormAlbum_libero& f, int foto) {
  return QStringLiteral("mm = L. ") + TestoMillimetri(f.ImageEnX1->LayersGetWidth(foto), 0.6) +
         QStringLiteral(" x H. ") + TestoMillimetri(f.ImageEnX1->LayersGetHeight(foto), 0.6);
}

TEST_F(CaselleMisure, LaRigaInfoDiceLaMisuraNuovaDopoOgniRidimensionamento) {
  Pagina();
  Foto(1, 100, 80, 150, 100);
  Seleziona(1);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  Muovi(150, 120);  // the pointer over the photo writes its name and size
  ASSERT_TRUE(f->LabNomeFoto->Caption().contains(QStringLiteral("mm = L. 90 x H. 60")));

  // Its bottom-right corner dragged 30 pixels outwards with the mouse.
  Trascina(249, 179, 279, 199);
  ASSERT_GT(f->ImageEnX1->LayersGetWidth(1), 170);
  EXPECT_TRUE(f->LabNomeFoto->Caption().contains(MisuraLetta(*f, 1)))
      << f->LabNomeFoto->Caption().toStdString();

  // The shrink button held for a while.
  const int prima = f->ImageEnX1->LayersGetWidth(1);
  QTest::mousePress(f->Pict_riduce, Qt::LeftButton);
  for (int i = 0; i < 20; ++i) f->TimerRidimensiona->Fire();
  QTest::mouseRelease(f->Pict_riduce, Qt::LeftButton);
  ASSERT_LT(f->ImageEnX1->LayersGetWidth(1), prima - 10);
  EXPECT_TRUE(f->LabNomeFoto->Caption().contains(MisuraLetta(*f, 1)))
      << f->LabNomeFoto->Caption().toStdString();
}

// A command of the whole page chooses each photo in turn and leaves the last one chosen (the
// restore leaves none): the boxes and the line under the page say the photo the canvas shows
// chosen, or nothing of a photo, never the one clicked before the command.
using P = ui::PictureBox* FormAlbum_libero::*;  // a button of the window
struct ComandiDellaPagina {
  const char* nome;
  bool ombraPrima;          // the page's photos have their shadows first
  std::vector<P> pulsanti;  // clicked in turn
  bool nessunaScelta;
};

void PrintTo(const ComandiDellaPagina& c, std::ostream* os) { *os << c.nome; }

class CaselleDopoLaPagina : public CaselleMisure,
                            public testing::WithParamInterface<ComandiDellaPagina> {};

TEST_P(CaselleDopoLaPagina, DiconoLaFotoSceltaDopoIComandi) {
  const ComandiDellaPagina& caso = GetParam();
  Pagina();
  // A landscape photo and a portrait one, each with its source photo for the restore.
  Foto(1, 40, 30, 150, 100, Qt::red, QStringLiteral("foto_7"));
  Foto(2, 300, 60, 80, 120, Qt::blue, QStringLiteral("verticale"));
  const QString origine = fondazione().PercorsoFotoOrigine;
  ASSERT_TRUE(QDir().mkpath(origine));
  for (const char* n : {"foto_7.jpg", "verticale.jpg"})
    ASSERT_TRUE(QFile::copy(fondazione().PercorsoLavoro + u'/' + QLatin1String(n),
                            origine + u'/' + QLatin1String(n)));
  imaging::ImageCanvas& tela = *f->ImageEnX1;
  if (caso.ombraPrima) {
    Seleziona(1);
    album().AmbitoFoto = QStringLiteral("pagina");
    f->Pict_ombra_Click();
    ASSERT_EQ(RecordCorrente()->Foto[2].Ombra, 1);
  }

  // The user clicks foto_7, then the page's scope dot, then the commands.
  Muovi(100, 70);
  Premi(100, 70);
  Rilascia(100, 70);
  ASSERT_EQ(album().FotoCorrente, 1);
  ASSERT_TRUE(f->LabNomeFoto->Caption().contains(QStringLiteral("foto_7.jpg")));
  ASSERT_EQ(f->Text_L->Text(), TestoMillimetri(RecordCorrente()->Foto[1].Larghezza, 0.6));
  QTest::mouseClick(f->Pict_ApplicaPagina, Qt::LeftButton);
  ASSERT_EQ(album().AmbitoFoto, QStringLiteral("pagina"));
  const int passi = Storia().size();
  for (P pulsante : caso.pulsanti) QTest::mouseClick(f->*pulsante, Qt::LeftButton);
  ASSERT_EQ(Storia().size(), passi + int(caso.pulsanti.size())) << "every command ran";

  const int scelta = tela.LayersCurrent();
  EXPECT_EQ(album().FotoCorrente, scelta) << "the photo chosen is the one shown chosen";
  const QStringList caselle = {f->Text_X->Text(), f->Text_Y->Text(), f->Text_L->Text(),
                               f->Text_A->Text()};
  if (caso.nessunaScelta) {
    EXPECT_EQ(scelta, 0);
    EXPECT_EQ(caselle, QStringList(4, QString()));
    EXPECT_EQ(f->LabNomeFoto->Caption(), DidascaliaSfondo(*RecordCorrente()).value_or(QString()));
    return;
  }
  ASSERT_EQ(scelta, 2) << "the last photo handled stays chosen";
  const DatiFoto& verticale = RecordCorrente()->Foto[2];
  EXPECT_EQ(caselle, (QStringList{TestoMillimetri(tela.LayersGetPosX(2), 0.6),
                                  TestoMillimetri(tela.LayersGetPosY(2), 0.6),
                                  TestoMillimetri(verticale.Larghezza, 0.6),
                                  TestoMillimetri(verticale.Altezza, 0.6)}));
  EXPECT_TRUE(f->LabNomeFoto->Caption().contains(QStringLiteral("foto: verticale.jpg")))
      << f->LabNomeFoto->Caption().toStdString();
  EXPECT_TRUE(f->LabNomeFoto->Caption().contains(MisuraLetta(*f, 2)))
      << f->LabNomeFoto->Caption().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , CaselleDopoLaPagina,
    testing::Values(
        ComandiDellaPagina{"ombra", false, {P(&FormAlbum_libero::Pict_ombra)}, false},
        ComandiDellaPagina{"togli_ombra", true, {P(&FormAlbum_libero::Pict_ombra_OFF)}, false},
        ComandiDellaPagina{"blocca", false, {P(&FormAlbum_libero::Pict_BloccaFoto)}, false},
        // The restore of the page needs a photo chosen on the canvas, which the shadow leaves.
        ComandiDellaPagina{
            "ombra_e_ripristina",
            false,
            {P(&FormAlbum_libero::Pict_ombra), P(&FormAlbum_libero::Pict_ripristina)},
            true}),
    [](const auto& info) { return std::string(info.param.nome); });

// The backgrounds tab takes the page's scope and leaves no photo chosen on the canvas: the boxes
// and the line under the page say so, and a place typed then moves no photo.
TEST_F(CaselleMisure, LaLinguettaDegliSfondiNonLasciaCaselleDellaFoto) {
  Pagina();
  Foto(1, 40, 30, 150, 100, Qt::red, QStringLiteral("foto_7"));
  f->PosizionaNavigatore();
  Muovi(100, 70);
  Premi(100, 70);
  Rilascia(100, 70);
  ASSERT_EQ(album().FotoCorrente, 1);
  ASSERT_FALSE(f->Text_X->Text().isEmpty());
  f->PremiPannellino(3);
  ASSERT_EQ(album().AmbitoFoto, QStringLiteral("pagina"));
  EXPECT_EQ(f->ImageEnX1->LayersCurrent(), 0);
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_EQ(
      (QStringList{f->Text_X->Text(), f->Text_Y->Text(), f->Text_L->Text(), f->Text_A->Text()}),
      QStringList(4, QString()));
  EXPECT_FALSE(f->LabNomeFoto->Caption().contains(QStringLiteral("foto_7")))
      << f->LabNomeFoto->Caption().toStdString();
  Digita(f->Text_X, QStringLiteral("60"));
  EXPECT_EQ(f->ImageEnX1->LayersGetPosX(1), 40);
  EXPECT_EQ(RecordCorrente()->Foto[1].PosX, 40);
}

TEST_F(CaselleMisure, LAngoloDigitatoSiLeggeConVirgolaOPunto) {
  Pagina();
  Foto(1, 40, 30, 150, 100);
  Seleziona(1);
  f->Pict_rotazione->SetVisible(true);
  f->Pic_contenitore_puls_foto->SetVisible(true);
  for (const char* t : {"12,5", "12.5"}) {
    SlotFotoCorrente()->Rotazione = 0;
    f->TextGradi->setFocus();
    f->TextGradi->SetText(QString());
    QTest::keyClicks(f->TextGradi, QString::fromUtf8(t));
    QTest::keyClick(f->TextGradi, Qt::Key_Return);
    EXPECT_FLOAT_EQ(SlotFotoCorrente()->Rotazione, -12.5f) << t;
    EXPECT_TRUE(f->ImageEnX1->LayersGetName(1).contains(QStringLiteral("-12.5"))) << t;
  }
  // A turned photo's box is its turned picture's.
  EXPECT_GT(f->ImageEnX1->LayersGetHeight(1), 100);
  EXPECT_TRUE(SlotFotoCorrente()->ParamRitaglio.startsWith(QStringLiteral("|1,")));
  EXPECT_EQ(Storia(), QStringList{}) << "the angle box records no step";
  f->TextGradi->SetText(QString());
  QTest::keyClick(f->TextGradi, Qt::Key_Return);
  EXPECT_FLOAT_EQ(SlotFotoCorrente()->Rotazione, -12.5f);
  EXPECT_EQ(f->TextGradi->Text(), QStringLiteral("12,5"));
}

TEST_F(CaselleMisure, LaSelezioneAggiornaLeCaselleELAngolo) {
  Pagina();
  Foto(1, 40, 30, 150, 100);
  SlotFoto(*RecordCorrente(), 1)->Rotazione = 15;
  Seleziona(1);
  f->ImageEnX1_CambioSelezione();
  EXPECT_EQ(f->Text_X->Text(), QStringLiteral("24"));
  EXPECT_EQ(f->Text_L->Text(), QStringLiteral("90"));
  EXPECT_EQ(f->TextGradi->Text(), QStringLiteral("-15"));
  EXPECT_TRUE(f->Pict_rotazione->isVisibleTo(f->Pict_rotazione->parentWidget()));
  EXPECT_EQ(statoCanvas().OggettoSelezionato, 0);
  Seleziona(0);
  f->ImageEnX1_CambioSelezione();
  EXPECT_FALSE(f->Pict_rotazione->isVisibleTo(f->Pict_rotazione->parentWidget()));
}

TEST_F(CaselleMisure, LeLineeGuidaSeguonoLaFotoOIlTesto) {
  Pagina();
  Foto(1, 50, 30, 150, 100);
  const int t = Testo(300, 200);
  const double sx = f->PictPagina->Left(), alto = f->PictPagina->Top();
  const double z = editor().ZoomPagina;  // the first activation maximised the window
  statoCanvas().TestoCorrente = static_cast<float>(t);
  Seleziona(1);  // a photo wins over a text index still set
  f->SpostaLineeGuida();
  EXPECT_NEAR(f->PictLineetta_Vt[0]->Left(), sx + 5 + (50 + 32) * z, 1);  // record 5 is odd
  EXPECT_NEAR(f->PictLineetta_Vt[1]->Left(), sx + 5 + (50 + 32 + 150) * z, 1);
  EXPECT_NEAR(f->PictLineetta_Oz[0]->Top(), alto + 5 + 30 * z, 1);
  EXPECT_NEAR(f->PictLineetta_Oz[1]->Top(), alto + 5 + 130 * z, 1);
  Seleziona(0);
  f->SpostaLineeGuida();
  EXPECT_NEAR(f->PictLineetta_Vt[0]->Left(), sx + 5 + (300 + 32) * z, 1);
  EXPECT_NEAR(f->PictLineetta_Oz[1]->Top(), alto + 5 + 230 * z, 1);
  // The background with no text: the lines stay.
  statoCanvas().TestoCorrente = -1;
  f->PictLineetta_Vt[0]->SetLeft(7);
  f->SpostaLineeGuida();
  EXPECT_EQ(f->PictLineetta_Vt[0]->Left(), 7);
}

}  // namespace
}  // namespace q4::prova
