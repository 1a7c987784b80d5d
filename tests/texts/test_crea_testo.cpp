// A text object made from a text slot (older albums, contact sheets): position, look, the box
// fitted as the dialog's opening fits it, a font the table lacks.
#include <gtest/gtest.h>

#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "foundation/StatoFondazione.h"
#include "tests/texts/AmbienteTesti.h"
#include "texts/CreaTesto.h"
#include "texts/StatoTesti.h"

using namespace q4;
using namespace q4::prova;

namespace {

class Crea : public AmbienteTesti {
 protected:
  DatiTesto& S(int record, int slot) {
    return album().Pagine[static_cast<std::size_t>(record)].Testi[static_cast<std::size_t>(slot)];
  }
};

}  // namespace

TEST_F(Crea, LoSlotDiUnAlbumVecchioFaUnTestoColBoxAdattato) {
  DatiTesto& t = S(5, 2);
  // As an older album stores a slot: the text with its kind and angle, the place in fifteenths
  // of a canvas pixel.
  t.Testo = QStringLiteral("Ciao\nMondo|6|-10");
  t.PosX = 525;
  t.PosY = 2210;
  t.Dimensione = 20.7f;
  t.Font = QStringLiteral("arial");
  t.Colore = 33023;
  t.Allineamento = 2;
  t.Grassetto = Vero;
  album().AlbumModificato = Falso;
  CreaILtesto(tela, 5, 2);
  ASSERT_EQ(tela.ObjectsCount(), 1);
  EXPECT_EQ(statoCanvas().TestoCorrente, 0);
  EXPECT_EQ(P(tela, 0, "LEFT"), QStringLiteral("35"));
  EXPECT_EQ(P(tela, 0, "TOP"), QStringLiteral("147"));
  EXPECT_EQ(P(tela, 0, "KIND"), QStringLiteral("11"));
  EXPECT_EQ(P(tela, 0, "FONTHEIGHT"), QStringLiteral("20"));
  EXPECT_EQ(P(tela, 0, "FONTNAME"), QStringLiteral("arial"));  // kept as written
  EXPECT_EQ(P(tela, 0, "PENCOLOR"), QStringLiteral("255,128,0"));
  EXPECT_EQ(P(tela, 0, "TEXTALIGN"), QStringLiteral("2"));
  EXPECT_EQ(P(tela, 0, "FONTBOLD"), QStringLiteral("1"));
  EXPECT_FALSE(tela.ObjectAt(0).Has(QStringLiteral("FONTITALIC")));
  EXPECT_EQ(P(tela, 0, "TEXT"), QStringLiteral("Ciao\nMondo"));
  // The box of the table, not the provisional one (length x (s + 10) / 2.2).
  EXPECT_EQ(P(tela, 0, "WIDTH"), QStringLiteral("69"));
  EXPECT_EQ(P(tela, 0, "HEIGHT"), QStringLiteral("78"));
  // What the dialog's opening leaves, unseen.
  EXPECT_EQ(testi().ColoreNuovoTesto, QStringLiteral("255,128,0"));
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  EXPECT_EQ(album().AlbumModificato, Vero);
  EXPECT_TRUE(fondazione().MsgElenco.isEmpty());
  EXPECT_TRUE(messaggi.empty());
}

TEST_F(Crea, LoSlotTieneIlPostoInQuindicesimiDiPixelELaFrazioneCade) {
  struct Caso {
    std::int16_t x, y;
    const char *left, *top;
  } const casi[] = {
      {2250, 6000, "150", "400"},  // an older album's text
      {6748, 6644, "449", "442"},  // a fraction of a pixel is dropped, not rounded
      {-20, 14, "-2", "0"},        // a box partly off the page's left edge
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.x);
    tela.RemoveAllObjects();
    DatiTesto& t = S(6, 4);
    t.Testo = QStringLiteral("Auguri|11|0");
    t.Font = QStringLiteral("Arial");
    t.Dimensione = 12;
    t.PosX = c.x;
    t.PosY = c.y;
    CreaILtesto(tela, 6, 4);
    ASSERT_EQ(tela.ObjectsCount(), 1);
    EXPECT_EQ(P(tela, 0, "LEFT"), QString::fromLatin1(c.left));
    EXPECT_EQ(P(tela, 0, "TOP"), QString::fromLatin1(c.top));
  }
}

TEST_F(Crea, UnFontCheLaTabellaNonHaDiventaArialConLaSuaRiga) {
  for (int slot : {1, 2}) {
    S(7, slot).Testo = QStringLiteral("testo %1").arg(slot);
    S(7, slot).Font = QStringLiteral("Font Inventato");
    S(7, slot).Dimensione = 20;
  }
  fondazione().MsgElenco = QStringList{QString()};
  CreaILtesto(tela, 7, 1);
  CreaILtesto(tela, 7, 2);
  EXPECT_EQ(P(tela, 0, "FONTNAME"), QStringLiteral("Arial"));
  EXPECT_EQ(P(tela, 1, "FONTNAME"), QStringLiteral("Arial"));
  EXPECT_EQ(fondazione().MsgElenco,
            (QStringList{QString(), QStringLiteral("pag. 5 'Font Inventato'"),
                         QStringLiteral("pag. 5 'Font Inventato'")}));
  EXPECT_EQ(statoCanvas().TestoCorrente, 1);
  // A text that holds "|" itself keeps it; a slot with no kind and angle is all text.
  S(8, 1).Testo = QStringLiteral("a|b|11|0");
  S(8, 1).Font = QStringLiteral("Arial");
  S(8, 2).Testo = QStringLiteral("didascalia");
  S(8, 2).Font = QStringLiteral("Arial");
  CreaILtesto(tela, 8, 1);
  CreaILtesto(tela, 8, 2);
  EXPECT_EQ(P(tela, 2, "TEXT"), QStringLiteral("a|b"));
  EXPECT_EQ(P(tela, 3, "TEXT"), QStringLiteral("didascalia"));
}

TEST_F(Crea, UnoSlotVuotoOFuoriDaiLimitiNonCreaNiente) {
  CreaILtesto(tela, 5, 0);
  CreaILtesto(tela, 5, 21);
  CreaILtesto(tela, 99, 1);
  EXPECT_EQ(tela.ObjectsCount(), 0);
}
