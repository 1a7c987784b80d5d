// The layout template files: one line into number, key and boxes, the folder of a set, and the
// boxes given to the photo slots by class.
#include <gtest/gtest.h>

#include <QFile>

#include "editing/navigators/CampiSequenziali.h"
#include "editing/navigators/FileLayout.h"
#include "editing/navigators/OrientamentoPagina.h"
#include "foundation/StatoFondazione.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

TEST(FileLayoutTest, ALineGivesNumberKeyAndBoxes) {
  // Semicolons separate the fields and bars the boxes. A box is x, y, width, height and angle;
  // spaces around the number are trimmed, and the angle may use a decimal comma, so "-5,5" reads
  // as -5.5.
  const auto r = LeggiRigaLayout(u" 12 ;O2V1;35;16;193;129;0|300;16;100;150;-5,5|10;200;120;90;0");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->numeroTesto, QStringLiteral("12"));
  EXPECT_EQ(r->numero, 12);
  EXPECT_EQ(r->chiave, QStringLiteral("O2V1"));
  ASSERT_EQ(r->celle.size(), 3U);
  EXPECT_EQ(r->celle[0].testi, (QStringList{"35", "16", "193", "129", "0"}));
  EXPECT_DOUBLE_EQ(r->celle[1].angolo, -5.5);
  // The class comes from the box's own sides, not from the key: 193 x 129 is "O", 100 x 150 is
  // "V".
  EXPECT_EQ(r->celle[0].Classe(), QStringLiteral("O"));
  EXPECT_EQ(r->celle[1].Classe(), QStringLiteral("V"));
}

// The semicolon after the key decides: "3;O1" is refused, while "3;O1;" is a valid line with no
// boxes.
TEST(FileLayoutTest, LinesWithoutTheirTwoFieldsAreSkipped) {
  EXPECT_FALSE(LeggiRigaLayout(u"").has_value());
  EXPECT_FALSE(LeggiRigaLayout(u"3").has_value());
  EXPECT_FALSE(LeggiRigaLayout(u"3;O1").has_value());
  const auto vuota = LeggiRigaLayout(u"3;O1;");
  ASSERT_TRUE(vuota.has_value());
  EXPECT_TRUE(vuota->celle.empty());
  const auto corta = LeggiRigaLayout(u"3;O1;1;2;3|1;2;3;4;0");
  ASSERT_TRUE(corta.has_value());
  EXPECT_EQ(corta->celle.size(), 1U);  // a box of fewer than five fields is left out
}

TEST(FileLayoutTest, SequentialFieldsEndAtCommasAndLoseQuotes) {
  // A line break ends a field just as a comma does, but a comma inside quotes stays in the text.
  // The final line break adds no empty field.
  EXPECT_EQ(CampiSequenziali(u"a|1\r\nb|2,c|3\r\n\"d, e|4\"\r\n"),
            (QStringList{"a|1", "b|2", "c|3", "d, e|4"}));
  // Spaces at the ends are kept, and a blank line in the middle counts as an empty field.
  EXPECT_EQ(CampiSequenziali(u" blank |2\n\nx"), (QStringList{" blank |2", "", "x"}));
  EXPECT_TRUE(CampiSequenziali(u"").isEmpty());
}

TEST(FileLayoutTest, SetAndFolder) {
  fondazione().SottocartellaModello = QStringLiteral("/Modello_V");
  // The word is looked for anywhere in the category and with its case: "Fantasia" with a capital
  // falls to the classic set.
  EXPECT_EQ(SetLayoutDellaCategoria(QStringLiteral("fantasia\\")), QStringLiteral("Layout"));
  EXPECT_EQ(SetLayoutDellaCategoria(QStringLiteral("la fantasia mia\\")), QStringLiteral("Layout"));
  EXPECT_EQ(SetLayoutDellaCategoria(QStringLiteral("Fantasia\\")),
            QStringLiteral("LayoutClassico"));
  EXPECT_EQ(SetLayoutDellaCategoria(QStringLiteral("classico\\")),
            QStringLiteral("LayoutClassico"));
  // An empty family leaves out its folder level; the suffix, when given, goes between "dati" and
  // ".txt".
  EXPECT_EQ(FileDatiLayoutRelativo(QString(), QStringLiteral("LayoutClassico"), 3, QString()),
            QStringLiteral("/Modello_V/Modelli Pagina/LayoutClassico/Layout_3/dati.txt"));
  EXPECT_EQ(FileDatiLayoutRelativo(QStringLiteral("Layout10x15"), QStringLiteral("Layout"), 2,
                                   QStringLiteral("_Lab")),
            QStringLiteral("/Modello_V/Modelli Pagina/Layout10x15/Layout/Layout_2/dati_Lab.txt"));
  // This test has no fixture to clean up after it, so the changed global state is reset here.
  resetFondazione();
}

// The result follows the order of the boxes and holds slot numbers counted from 1, with 0 for a
// box that gets no photo.
TEST(FileLayoutTest, BoxesGoToTheLowestFreeSlotOfTheirClass) {
  const auto r = LeggiRigaLayout(u"1;O2V1;0;0;20;10;0|0;0;10;20;0|0;0;20;10;0|0;0;10;10;0");
  ASSERT_TRUE(r.has_value());
  // Slots 1 V, 2 O, 3 O: the first O box takes 2, the V box 1, the second O box 3; the square
  // box finds no class.
  EXPECT_EQ(AssegnaCelle(r->celle, {"V", "O", "O"}), (std::vector<int>{2, 1, 3, 0}));
  // More boxes of a class than photos: the later ones stay empty.
  EXPECT_EQ(AssegnaCelle(r->celle, {"O"}), (std::vector<int>{1, 0, 0, 0}));
}

class FileLayoutSuDisco : public ConTempHome {};

TEST_F(FileLayoutSuDisco, ReadsEveryParsingLine) {
  const QString p = casa->percorso(u"dati.txt");
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("1;O1;10;10;100;75;0\r\nrotta\r\n2;V1;10;10;75;100;0\r\n");
  // Closing writes out the buffered bytes before the reader opens the same file.
  f.close();
  std::vector<RigaLayout> righe;
  ASSERT_TRUE(LeggiFileLayout(p, righe));
  // The line "rotta" is dropped without failing the read, so the third line of the file becomes
  // righe[1].
  ASSERT_EQ(righe.size(), 2U);
  EXPECT_EQ(righe[1].chiave, QStringLiteral("V1"));
  EXPECT_FALSE(LeggiFileLayout(casa->percorso(u"manca.txt"), righe));
}

}  // namespace
}  // namespace q4::prova

namespace q4::prova {
namespace {

TEST(ChiavePaginaTest, KeyOfThePhotosOfAPage) {
  struct Caso {
    std::vector<const char*> lettere;  // slots 1 up; "" an empty slot
    const char* chiave;
  };
  // A square photo counts as landscape, so O, O, Q give "O3". An unknown letter or a lower-case
  // "v" counts for nothing, and the O part comes first whatever the slot order.
  const Caso casi[] = {{{"O", "O", "Q"}, "O3"},
                       {{"O", "V", "V"}, "O1V2"},
                       {{"V", "V"}, "V2"},
                       {{}, ""},
                       {{"O", "", "V"}, "O1V1"},
                       {{"O", "x", "v"}, "O1"},
                       {{"Q", "V", "O", "V"}, "O2V2"}};
  for (const Caso& c : casi) {
    DatiPagina p;
    int k = 1;
    for (const char* l : c.lettere) {
      // The slot number advances before the empty check, so a gap keeps its place: in O, "", V the
      // portrait goes to slot 3.
      DatiFoto& f = p.Foto[std::size_t(k++)];
      if (*l == 0) continue;  // a free slot
      f.NomeFotoOrigine = QStringLiteral("\\f.jpg");
      f.Orientamento = QString::fromUtf8(l);
    }
    EXPECT_EQ(ChiaveOrientamento(p), QString::fromUtf8(c.chiave)) << c.chiave;
  }
}

}  // namespace
}  // namespace q4::prova
