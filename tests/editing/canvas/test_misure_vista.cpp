// The measure boxes, the push against an edge and the photo opacity bar on a window view
// without a window, as a second editor window calls them: the steps go to the view's own
// history folder and list.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <array>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/BarreOpacita.h"
#include "editing/canvas/Calamita.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "tests/editing/canvas/AmbienteCanvas.h"

namespace q4::prova {
namespace {

class MisureVista : public AmbienteCanvas {};

TEST_F(MisureVista, SenzaFotoSceltaLeCaselleSonoVuote) {
  Foto(1, 40, 30, 150, 100);
  MisureXY_legge(ff);
  MisureWH_legge(ff);
  EXPECT_EQ(Text_X->Text(), QStringLiteral("24"));
  EXPECT_EQ(Text_L->Text(), QStringLiteral("90"));
  // The background is no photo: nothing of the photo read before stays in the boxes.
  Seleziona(0);
  MisureXY_legge(ff);
  MisureWH_legge(ff);
  for (ui::TextBox* t : {Text_X, Text_Y, Text_L, Text_A})
    EXPECT_TRUE(t->Text().isEmpty()) << t->objectName().toStdString();
}

TEST_F(MisureVista, LaPosizioneDigitataVaNellaStoriaDellaVista) {
  Foto(1, 40, 30, 150, 100);
  Text_X->SetText(QStringLiteral("25"));  // 42 pixels: 2 pixels are no move
  ApplicaPosizioneDigitata(ff, Text_X, true);
  EXPECT_EQ(x1.LayersGetPosX(1), 42);
  EXPECT_EQ(Slot(1).PosX, 42);
  EXPECT_EQ(Storia(), QStringList{});
  Text_Y->SetText(QStringLiteral("30"));
  ApplicaPosizioneDigitata(ff, Text_Y, false);
  EXPECT_EQ(x1.LayersGetPosY(1), 50);
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("sposta FOTO")});
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_TRUE(QFileInfo::exists(lavoro + QStringLiteral("/StoriaProva/pagina 1.lyr")));
  EXPECT_EQ(FileLivelliPasso(pagina, 1), lavoro + QStringLiteral("/StoriaProva/pagina 1.lyr"));
  EXPECT_FALSE(QFileInfo::exists(lavoro + QStringLiteral("/Storia")));
  // What is no number keeps the place and shows it again.
  Text_X->SetText(QStringLiteral("abc"));
  ApplicaPosizioneDigitata(ff, Text_X, true);
  EXPECT_EQ(x1.LayersGetPosX(1), 42);
  EXPECT_EQ(Text_X->Text(), QStringLiteral("25"));
}

TEST_F(MisureVista, UnaPosizioneFuoriPaginaTogliLaFotoSenzaDomanda) {
  Foto(1, 40, 30, 150, 100);
  bool senzaDomanda = false;
  Pict_cancellaFoto->Click = [&] { senzaDomanda = statoCanvas().CancellaSenzaConferma; };
  Text_Y->SetText(QStringLiteral("2000"));
  ApplicaPosizioneDigitata(ff, Text_Y, false);
  EXPECT_TRUE(senzaDomanda);
  EXPECT_EQ(statoCanvas().CancellaSenzaConferma, Falso);
  EXPECT_EQ(album().FotoCorrente, 0);
  EXPECT_EQ(x1.LayersCurrent(), 0);
  EXPECT_EQ(Slot(1).PosY, 30);
}

TEST_F(MisureVista, LaDimensioneDigitataTieneLeProporzioniEDiceLeLarghezze) {
  Foto(1, 40, 30, 150, 100);               // ratio 1.5
  Text_L->SetText(QStringLiteral("100"));  // 166.67 cut to 166, 166 / 1.5 = 110.67 to 111
  ApplicaDimensioneDigitata(ff, Text_L, true);
  EXPECT_EQ(Slot(1).Larghezza, 166);
  EXPECT_EQ(Slot(1).Altezza, 111);
  EXPECT_EQ(x1.LayersGetWidth(1), 166);
  EXPECT_EQ(x1.LayersGetHeight(1), 111);
  EXPECT_EQ(Text_A->Text(), QStringLiteral("67"));
  EXPECT_TRUE(LabNomeFoto->Caption().contains(QStringLiteral("L. 100 x H. 67")))
      << LabNomeFoto->Caption().toStdString();
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("ridimensiona +")});
  // The window's own resize by the mouse compares the two widths.
  EXPECT_EQ(larghezzaPrima, 150);
  EXPECT_EQ(larghezzaDopo, 166);
  // No size: the photo keeps its own.
  for (const char* t : {"", "abc", "-3", "1/2", "0"}) {
    Text_L->SetText(QString::fromUtf8(t));
    ApplicaDimensioneDigitata(ff, Text_L, true);
    EXPECT_EQ(Slot(1).Larghezza, 166) << t;
  }
  EXPECT_EQ(Storia().size(), 1);
}

TEST_F(MisureVista, LAngoloDigitatoGiraLaFotoSenzaPasso) {
  Foto(1, 40, 30, 150, 100);
  TextGradi->SetText(QStringLiteral("12.5"));
  TextGradi_Invio(ff);
  EXPECT_FLOAT_EQ(Slot(1).Rotazione, -12.5f);
  EXPECT_TRUE(x1.LayersGetName(1).contains(QStringLiteral("-12.5")));
  EXPECT_GT(x1.LayersGetHeight(1), 100);
  EXPECT_TRUE(Slot(1).ParamRitaglio.startsWith(QStringLiteral("|1,")));
  EXPECT_EQ(Storia(), QStringList{});
  TextGradi->SetText(QString());
  TextGradi_Invio(ff);
  EXPECT_FLOAT_EQ(Slot(1).Rotazione, -12.5f);
  EXPECT_EQ(TextGradi->Text(), QStringLiteral("12,5"));
}

// A turn changes the photo's box on the page: after a typed angle the boxes and the line under
// the page say the size it now has.
TEST_F(MisureVista, LeCaselleSeguonoLAngoloDigitato) {
  Foto(1, 40, 30, 150, 100);
  MisureWH_legge(ff);
  ASSERT_EQ(Text_A->Text(), QStringLiteral("60"));
  const auto mm = [](int pixel) { return QString::number(std::lround(pixel * 0.6)); };
  TextGradi->SetText(QStringLiteral("20"));
  TextGradi_Invio(ff);
  const int alta = x1.LayersGetHeight(1);
  ASSERT_GT(alta, 100);
  EXPECT_EQ(Text_A->Text(), mm(alta));
  EXPECT_EQ(Text_L->Text(), mm(x1.LayersGetWidth(1)));
  EXPECT_TRUE(LabNomeFoto->Caption().contains(QStringLiteral("x H. ") + mm(alta)))
      << LabNomeFoto->Caption().toStdString();
}

// A value typed in a box moves, sizes or turns an unlocked photo; a locked photo keeps its place,
// size and angle, as it does against every other command, and the box shows its own value again.
enum class Casella { X, Y, L, A, Gradi };

struct CasoDigitato {
  const char* nome;
  Casella casella;
  const char* digitato;
  bool bloccata;
  // The record's box after the Enter, which the layer shows too (a width of 0: the box of the
  // turned picture), and its rotation.
  int x, y, w, h;
  float rotazione;
  const char* mostrato;  // what the box shows after it
};

void PrintTo(const CasoDigitato& c, std::ostream* os) { *os << c.nome; }

class MisureDigitate : public AmbienteCanvas, public testing::WithParamInterface<CasoDigitato> {
 protected:
  ui::TextBox* Scatola(Casella c) const {
    switch (c) {
      case Casella::X:
        return Text_X;
      case Casella::Y:
        return Text_Y;
      case Casella::L:
        return Text_L;
      case Casella::A:
        return Text_A;
      case Casella::Gradi:
        return TextGradi;
    }
    return nullptr;
  }
  void Invio(Casella c) {
    switch (c) {
      case Casella::X:
        ApplicaPosizioneDigitata(ff, Text_X, true);
        break;
      case Casella::Y:
        ApplicaPosizioneDigitata(ff, Text_Y, false);
        break;
      case Casella::L:
        ApplicaDimensioneDigitata(ff, Text_L, true);
        break;
      case Casella::A:
        ApplicaDimensioneDigitata(ff, Text_A, false);
        break;
      case Casella::Gradi:
        TextGradi_Invio(ff);
        break;
    }
  }
};

TEST_P(MisureDigitate, IlValoreDigitatoCambiaSoloLaFotoSbloccata) {
  const CasoDigitato& c = GetParam();
  Foto(1, 40, 30, 150, 100);  // 24, 18, 90 x 60 mm
  Slot(1).Bloccata = ComeFlag(c.bloccata);
  x1.LayersSetLocked(1, c.bloccata);
  MisureXY_legge(ff);
  MisureWH_legge(ff);
  TextGradi->SetText(QStringLiteral("0"));
  album().AlbumModificato = Falso;

  ui::TextBox* t = Scatola(c.casella);
  t->SetText(QString::fromLatin1(c.digitato));
  Invio(c.casella);

  const DatiFoto& s = Slot(1);
  EXPECT_FLOAT_EQ(s.Rotazione, c.rotazione);
  EXPECT_EQ(t->Text(), QString::fromLatin1(c.mostrato));
  const std::array<int, 4> record{s.PosX, s.PosY, int(s.Larghezza), int(s.Altezza)};
  const std::array<int, 4> livello{x1.LayersGetPosX(1), x1.LayersGetPosY(1), x1.LayersGetWidth(1),
                                   x1.LayersGetHeight(1)};
  EXPECT_EQ(livello, record) << "the layer shows the record's box";
  if (c.w == 0)  // a turned photo's box is its turned picture's
    EXPECT_GT(record[3], 100);
  else
    EXPECT_EQ(record, (std::array<int, 4>{c.x, c.y, c.w, c.h}));
  EXPECT_EQ(x1.LayersGetLocked(1), c.bloccata);
  if (c.bloccata) {
    EXPECT_EQ(Storia(), QStringList{});
    EXPECT_EQ(album().AlbumModificato, Falso);
    EXPECT_EQ(CampiDaStringa(x1.LayersGetName(1))[CampoRotazione], QStringLiteral("0"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    , MisureDigitate,
    testing::Values(
        // 60 mm are 100 pixels; 120 mm wide are 200 pixels, 133 high by the ratio 1.5; 90 mm
        // high are 150 pixels, 225 wide.
        CasoDigitato{"X", Casella::X, "60", false, 100, 30, 150, 100, 0, "60"},
        CasoDigitato{"X_bloccata", Casella::X, "60", true, 40, 30, 150, 100, 0, "24"},
        CasoDigitato{"Y", Casella::Y, "60", false, 40, 100, 150, 100, 0, "60"},
        CasoDigitato{"Y_bloccata", Casella::Y, "60", true, 40, 30, 150, 100, 0, "18"},
        CasoDigitato{"L", Casella::L, "120", false, 40, 30, 200, 133, 0, "120"},
        CasoDigitato{"L_bloccata", Casella::L, "120", true, 40, 30, 150, 100, 0, "90"},
        CasoDigitato{"A", Casella::A, "90", false, 40, 30, 225, 150, 0, "90"},
        CasoDigitato{"A_bloccata", Casella::A, "90", true, 40, 30, 150, 100, 0, "60"},
        CasoDigitato{"gradi", Casella::Gradi, "20", false, 0, 0, 0, 0, -20, "20"},
        CasoDigitato{"gradi_bloccata", Casella::Gradi, "20", true, 40, 30, 150, 100, 0, "0"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(MisureVista, LaCalamitaSpingeControIlBordoPiuVicino) {
  Foto(1, 50, 100, 100, 80);
  Foto(2, 300, 40, 100, 80);
  Foto(3, 500, 70, 100, 80);
  struct {
    int foto;
    const char* direzione;
    int x, y;
    const char *mmX, *mmY;  // what the boxes show at 0.6 mm a pixel
  } casi[] = {{1, "su", 50, 70, "30", "42"},
              {1, "sx", 50, 70, "30", "42"},
              {3, "sx", 300, 70, "180", "42"},
              {2, "su", 300, 40, "180", "24"}};
  for (const auto& c : casi) {
    Seleziona(c.foto);
    calamita(ff, QString::fromLatin1(c.direzione));
    EXPECT_EQ(x1.LayersGetPosX(c.foto), c.x) << c.foto << c.direzione;
    EXPECT_EQ(x1.LayersGetPosY(c.foto), c.y) << c.foto << c.direzione;
    EXPECT_EQ(Slot(c.foto).PosX, c.x);
    EXPECT_EQ(Slot(c.foto).PosY, c.y);
    // The boxes say where the photo now is, not where it was.
    EXPECT_EQ(Text_X->Text(), QString::fromLatin1(c.mmX)) << c.foto << c.direzione;
    EXPECT_EQ(Text_Y->Text(), QString::fromLatin1(c.mmY)) << c.foto << c.direzione;
  }
  // Every push is a step, a push with no target too.
  EXPECT_EQ(Storia().size(), 4);
  // A locked photo, or the background: nothing at all.
  Slot(2).Bloccata = Vero;
  Seleziona(2);
  album().AlbumModificato = Falso;
  calamita(ff, QStringLiteral("su"));
  Seleziona(0);
  calamita(ff, QStringLiteral("dx"));
  EXPECT_EQ(Storia().size(), 4);
  EXPECT_EQ(album().AlbumModificato, Falso);
}

TEST_F(MisureVista, LOpacitaDellaFotoDallaBarraDellaVista) {
  Foto(1, 50, 100, 100, 80);
  HScroll1->setValue(128);
  ApplicaOpacitaFoto(pagina, false);  // a value of a drag: no step
  EXPECT_EQ(x1.LayersGetTransparency(1), 128);
  EXPECT_EQ(Slot(1).Trasparenza, 128);
  EXPECT_TRUE(x1.LayersGetName(1).endsWith(QStringLiteral(" 128")));  // field 14
  EXPECT_EQ(LabPerCento->Caption(), QStringLiteral("50%"));
  EXPECT_EQ(Storia(), QStringList{});
  ApplicaOpacitaFoto(pagina, true);
  EXPECT_EQ(Storia(), QStringList{QStringLiteral("opacità 50%")});
  // During a press on the canvas the bar only shows its value.
  statoCanvas().MouseGiuCanvas = Vero;
  HScroll1->setValue(254);
  ApplicaOpacitaFoto(pagina, true);
  EXPECT_EQ(LabPerCento->Caption(), QStringLiteral("99%"));
  EXPECT_EQ(Slot(1).Trasparenza, 128);
  EXPECT_EQ(Storia().size(), 1);
}

}  // namespace
}  // namespace q4::prova
