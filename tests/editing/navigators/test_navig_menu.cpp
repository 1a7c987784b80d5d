// The category menu files: entries, counts and the special captions of the backgrounds menu.
#include <gtest/gtest.h>

#include <QFile>

#include "editing/navigators/MenuCategorie.h"
#include "platform/forms/popupmenu.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

// The text before the first bar is the caption, with its spaces kept, and the number after it must
// fit a byte: 300 gives 0, neither wrapped to 44 nor cut to 255.
TEST(MenuCategorieTest, CountsAreWholeBytesRoundedToEven) {
  struct Caso {
    const char* campo;
    const char* didascalia;
    int numero;
  };
  // Halves go to the even neighbour, so 7.5 gives 8 and 6.5 gives 6. With "6,7" reading stops at
  // the comma; a decimal comma would have given 7.
  const Caso casi[] = {{"filetti|12", "filetti", 12},
                       {"grandi|300", "grandi", 0},
                       {"meno|-1", "meno", 0},
                       {"mezzo|7.5", "mezzo", 8},
                       {"pari|6.5", "pari", 6},
                       {"virgola|6,7", "virgola", 6},  // the leading number, "." as point
                       {"senza numero", "senza numero", 0},
                       {"vuoto|", "vuoto", 0},
                       {"lettere|abc", "lettere", 0},
                       {" spazi |3|altro", " spazi ", 3},
                       {"limite|255", "limite", 255}};
  for (const Caso& c : casi) {
    const VoceCategoria v = LeggiVoceCategoria(QString::fromUtf8(c.campo));
    EXPECT_EQ(v.didascalia, QString::fromUtf8(c.didascalia)) << c.campo;
    EXPECT_EQ(v.numero, c.numero) << c.campo;
  }
}

class MenuSuDisco : public ConTempHome {
 protected:
  // The file closes when f goes out of scope, so the bytes are written out before the caller reads
  // the path.
  QString Scrivi(const QByteArray& contenuto) {
    const QString p = casa->percorso(u"Menu.txt");
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
    return p;
  }
};

TEST_F(MenuSuDisco, CommasAndQuotesMakeTheEntries) {
  // Three lines make four entries because the comma in the second line separates too; the quotes
  // reach neither caption nor count.
  const auto voci =
      LeggiMenuCategorie(Scrivi("filetti|12\r\nclassiche|8,moderne|4\r\n\"art|2\"\r\n"));
  ASSERT_TRUE(voci.has_value());
  ASSERT_EQ(voci->size(), 4U);
  EXPECT_EQ((*voci)[1].didascalia, QStringLiteral("classiche"));
  EXPECT_EQ((*voci)[2].didascalia, QStringLiteral("moderne"));
  EXPECT_EQ((*voci)[3].didascalia, QStringLiteral("art"));
  // A 0 stands before the counts, so entry i has its count at position i + 1: "classiche", entry
  // 1, has its 8 at position 2.
  EXPECT_EQ(NumeriDelMenu(*voci), (std::vector<std::uint8_t>{0, 12, 8, 4, 2}));
  EXPECT_FALSE(LeggiMenuCategorie(casa->percorso(u"manca.txt")).has_value());
}

TEST(MenuCategorieTest, SpecialBackgroundCaptions) {
  EXPECT_TRUE(CategoriaCopertina(u"copertina classica"));
  EXPECT_FALSE(CategoriaCopertina(u"Copertina"));
  EXPECT_TRUE(VoceSfondiPersonali(u"sfondi personalizzati"));
  // The whole caption is compared: this one contains "personalizzati" and still belongs to the
  // other test.
  EXPECT_FALSE(CategoriaPersonale(u"sfondi personalizzati"));
  EXPECT_TRUE(CategoriaPersonale(u"personalizzati"));
  EXPECT_FALSE(VoceSfondiPersonali(u"personalizzati"));
  EXPECT_FALSE(CategoriaPersonale(u"Personalizzati"));
}

// The entries a window's category menu gets from the file, their clicks, captions and checks.
TEST(MenuCategorieTest, EntriesFromTheFileClickCaptionAndOneCheck) {
  ui::PopupMenu menu(QStringLiteral("Menu_Cornice"));
  // An entry already in the menu shows that the list is replaced: were it kept, the count below
  // would be 3.
  menu.Add(QStringLiteral("vecchia"), QStringLiteral("voce di prima"));
  std::vector<int> cliccate;
  const std::vector<VoceCategoria> dalFile = {{QStringLiteral("legno"), 12},
                                              {QStringLiteral("metallo"), 3}};
  // The handler gets the entry's zero-based position in the list, which is what the clicks below
  // record.
  std::vector<ui::MenuItem*> voci = VociDaFile(menu, QStringLiteral("Mnu_Cornice"), dalFile,
                                               [&](int i) { cliccate.push_back(i); });
  ASSERT_EQ(voci.size(), 2U);
  ASSERT_EQ(menu.Count(), 2) << "the entries of before go";
  EXPECT_EQ(voci[1]->Name(), QStringLiteral("Mnu_Cornice"));
  EXPECT_TRUE(voci[0]->Enabled());
  EXPECT_FALSE(voci[0]->Checked());
  voci[1]->Click();
  voci[0]->Click();
  EXPECT_EQ(cliccate, (std::vector<int>{1, 0}));
  EXPECT_EQ(Didascalia(voci, 1), QStringLiteral("metallo"));
  // Position 2 is one past the last entry; outside the list the caption is empty.
  EXPECT_EQ(Didascalia(voci, 2), QString());
  EXPECT_EQ(Didascalia(voci, -1), QString());
  SpuntaSola(voci, 1);
  EXPECT_FALSE(voci[0]->Checked());
  EXPECT_TRUE(voci[1]->Checked());
  // The second call shows that the check set before is cleared, not only the new one added.
  SpuntaSola(voci, 0);
  EXPECT_TRUE(voci[0]->Checked());
  EXPECT_FALSE(voci[1]->Checked());
}

}  // namespace
}  // namespace q4::prova
