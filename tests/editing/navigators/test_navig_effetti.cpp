// Descriptors of masks, frames and toning, the strips' numbered items, and the photos a page or
// album scope reaches.
#include <gtest/gtest.h>

#include <QPoint>

#include "album/DatiAlbum.h"
#include "editing/navigators/EffettiNavigatore.h"

// Readable places in test failures.
static void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << ',' << p.y(); }

namespace q4::prova {
namespace {

TEST(EffettiTest, MaskAndFrameDescriptorsAndSteps) {
  EXPECT_EQ(DescrittoreMaschera(QStringLiteral("cuori\\"), 5), QStringLiteral("cuori\\5"));
  EXPECT_EQ(DescrittoreMaschera(QStringLiteral("cuori\\"), 12), QStringLiteral("cuori\\12"));
  EXPECT_EQ(DescrittoreCornice(QStringLiteral("filetti\\"), 5), QStringLiteral("filetti\\05"));
  EXPECT_EQ(DescrittoreCornice(QStringLiteral("filetti\\"), 100), QStringLiteral("filetti\\100"));
  EXPECT_EQ(NumeroDidascalia(QStringLiteral("100")), 100);  // read whole, not "10"
  EXPECT_EQ(NumeroDidascalia(QStringLiteral("07")), 7);
  EXPECT_EQ(PassoStoriaMaschera(QStringLiteral("cuori\\"), 5), QStringLiteral("cuori\\ nr. 05"));
  EXPECT_EQ(PassoStoriaCornice(QStringLiteral("filetti\\"), 12),
            QStringLiteral("cornice filetti\\ nr. 12"));
}

// A mask takes the frame and the shadow away, a frame the mask and the shadow. The place stored
// for a photo is its layer's corner, which a shadow grows 5.1 pixels up and left: the shadow
// gone, the corner comes back to the photo's own, so the photo does not move; a photo without a
// shadow keeps its corner.
TEST(EffettiTest, AMaskTakesTheFrameAndShadowAwayAndTheOtherWayRound) {
  struct Caso {
    bool maschera;  // a mask given, else a frame
    std::uint8_t ombra;
    QPoint angolo;  // PosX, PosY before
    QPoint foto;    // where the photo itself stands: PosX, PosY after
  };
  const Caso casi[] = {
      {true, 1, {95, 75}, {100, 80}},
      {false, 1, {95, 75}, {100, 80}},
      {true, 0, {100, 80}, {100, 80}},
      {false, 0, {100, 80}, {100, 80}},
      // A photo at the page's left edge: its shadow's corner stood beyond it.
      {false, 1, {-5, 12}, {0, 17}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message()
                 << (c.maschera ? "mask" : "frame") << ", shadow " << int(c.ombra) << ", at "
                 << c.angolo.x() << "," << c.angolo.y());
    DatiFoto f;
    f.Cornice = c.maschera ? QStringLiteral("filetti\\03") : QString();
    f.Maschera = c.maschera ? QString() : QStringLiteral("cuori\\1");
    f.Ombra = c.ombra;
    f.PosX = static_cast<std::int16_t>(c.angolo.x());
    f.PosY = static_cast<std::int16_t>(c.angolo.y());
    if (c.maschera) {
      ApplicaMascheraAlloSlot(f, QStringLiteral("cuori\\2"));
      EXPECT_EQ(f.Maschera, QStringLiteral("cuori\\2"));
      EXPECT_TRUE(f.Cornice.isEmpty());
    } else {
      ApplicaCorniceAlloSlot(f, QStringLiteral("filetti\\04"));
      EXPECT_EQ(f.Cornice, QStringLiteral("filetti\\04"));
      EXPECT_TRUE(f.Maschera.isEmpty());
    }
    EXPECT_EQ(f.Ombra, 0);
    EXPECT_EQ(QPoint(f.PosX, f.PosY), c.foto);
    // Given again, the photo without its shadow stays.
    if (c.maschera)
      ApplicaMascheraAlloSlot(f, QStringLiteral("cuori\\3"));
    else
      ApplicaCorniceAlloSlot(f, QStringLiteral("filetti\\05"));
    EXPECT_EQ(QPoint(f.PosX, f.PosY), c.foto);
  }
}

TEST(EffettiTest, NumberedItemsAndModels) {
  EXPECT_EQ(FileNumerati(3), (QStringList{"01.jpg", "02.jpg", "03.jpg"}));
  EXPECT_EQ(FileNumerati(100).last(), QStringLiteral("100.jpg"));
  EXPECT_TRUE(FileNumerati(0).isEmpty());
  EXPECT_EQ(ModelliDellaCartella({"01.jpg", "7.JPG", "note.txt", "02.jpg", "Thumbs.db"}),
            (QStringList{"01.jpg", "07.jpg", "02.jpg"}));
  EXPECT_DOUBLE_EQ(NumeroDelFile(QStringLiteral("/x/Pittorico/nav/03.jpg")), 3);
  EXPECT_DOUBLE_EQ(NumeroDelFile(QStringLiteral("C:\\a\\12.jpg")), 12);
}

TEST(EffettiTest, MaskOrientationFolders) {
  EXPECT_EQ(CartellaOrientamentoMaschere(QStringLiteral("V")), QStringLiteral("pagine/verticali/"));
  EXPECT_EQ(CartellaOrientamentoMaschere(QStringLiteral("o")),
            QStringLiteral("pagine/orizzontali/"));
  EXPECT_EQ(CartellaOrientamentoMaschere(QStringLiteral("Q")), QStringLiteral("pagine/quadrate/"));
  EXPECT_TRUE(CartellaOrientamentoMaschere(QString()).isEmpty());
  EXPECT_TRUE(CartellaOrientamentoMaschere(QStringLiteral("X")).isEmpty());
}

// Giving an effect passes over locked, empty and PNG or PSD slots; taking effects away passes
// over the empty ones only.
TEST(EffettiTest, ScopesPassOverLockedAndEmptyAndPngPsdPhotos) {
  DatiPagina p;
  auto metti = [&](int k, const char* nome, bool bloccata = false) {
    p.Foto[k].NomeFotoOrigine = QString::fromUtf8(nome);
    p.Foto[k].NomeFotoLocale = QString::fromUtf8(nome);
    p.Foto[k].Bloccata = ComeFlag(bloccata);
  };
  metti(1, "\\a.jpg");
  metti(2, "\\b.jpg", true);
  metti(4, "\\c.PNG");
  metti(5, "\\d.psd");
  metti(7, "\\e.jpg");
  EXPECT_EQ(SlotDellAmbito(p, OperaEffetto::Applica), (std::vector<int>{1, 7}));
  EXPECT_EQ(SlotDellAmbito(p, OperaEffetto::Togli), (std::vector<int>{1, 2, 4, 5, 7}));
}

TEST(EffettiTest, ToningDescriptors) {
  struct Caso {
    const char* prima;
    const char* grigio;
    const char* seppia;
  };
  const Caso casi[] = {
      {"Pittorico\\ | 255 | False | False", "Pittorico\\ | 255 | True | False",
       "Pittorico\\ | 255 | false | True"},
      {"Pittorico\\ | 255 | True | False", "Pittorico\\ | 255 | False | False",
       "Pittorico\\ | 255 | false | True"},
      {"Pittorico\\ | 255 | false | True", "Pittorico\\ | 255 | True | False",
       "Pittorico\\ | 255 | False | False"},
      {" Fiori\\ |128|TRUE|true", "Fiori\\ | 128 | False | False", "Fiori\\ | 128 | False | False"},
  };
  for (const Caso& c : casi) {
    EXPECT_EQ(DescrittoreDopoGrigio(QString::fromUtf8(c.prima)), QString::fromUtf8(c.grigio))
        << c.prima;
    EXPECT_EQ(DescrittoreDopoSeppia(QString::fromUtf8(c.prima)), QString::fromUtf8(c.seppia))
        << c.prima;
  }
  const Tonalita t = TonalitaDelDescrittore(QStringLiteral("a\\ | 1 | True | True"));
  EXPECT_TRUE(t.grigio);
  EXPECT_TRUE(t.seppia);
}

}  // namespace
}  // namespace q4::prova
