// The illustrations of the notices: each lies where its window looks for it, at the size the
// window gives it, shows a drawing and its captions whole inside its rim, and survives a
// rebuild over an older program folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <cstdlib>

#include "data/generatore.h"
#include "data/generatori.h"
#include "data/manifesto.h"

namespace {

struct Attesa {
  const char* archivio;
  const char* nome;
  QSize misura;
};

// As the windows place them: the rotate notice, the key-combination notice, the history notice.
const Attesa kAttese[] = {
    {"FormMsgRotate", "Picture1", {140, 140}}, {"FormCRTLavviso", "Picture1", {420, 356}},
    {"FormCRTLavviso", "Picture2", {426, 88}}, {"FormCRTLavviso", "Picture3", {426, 88}},
    {"FormCRTLavviso", "Picture4", {426, 88}}, {"FormCRTLavviso", "Picture5", {426, 80}},
    {"FormMsgInput", "Picture1", {564, 362}},
};

QString Percorso(const QString& cartella, const Attesa& a) {
  return q4data::PercorsoImmagine(cartella, QString::fromLatin1(a.archivio),
                                  QString::fromLatin1(a.nome));
}

std::string Nome(const Attesa& a) { return std::string(a.archivio) + "/" + a.nome; }

class Illustrazioni : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cartella_ = new QTemporaryDir;
    riuscito_ = cartella_->isValid() && q4data::GeneraTutto(cartella_->path());
  }
  static void TearDownTestSuite() {
    delete cartella_;
    cartella_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(riuscito_); }
  static QImage Leggi(const Attesa& a) {
    return QImage(Percorso(cartella_->path(), a)).convertToFormat(QImage::Format_RGB32);
  }

  static QTemporaryDir* cartella_;
  static bool riuscito_;
};
QTemporaryDir* Illustrazioni::cartella_ = nullptr;
bool Illustrazioni::riuscito_ = false;

TEST_F(Illustrazioni, EachIsOnDiskAtTheSizeItsWindowGivesIt) {
  for (const Attesa& a : kAttese) {
    const QImage im = Leggi(a);
    ASSERT_FALSE(im.isNull()) << Nome(a);
    EXPECT_EQ(im.size(), a.misura) << Nome(a);
  }
}

// A drawing with colours (the photo, the keys, the arrows) and dark captions, not a plain card.
TEST_F(Illustrazioni, EachShowsADrawingAndItsCaptions) {
  for (const Attesa& a : kAttese) {
    const QImage im = Leggi(a);
    ASSERT_FALSE(im.isNull()) << Nome(a);
    QSet<QRgb> colori;
    int scuri = 0, cielo = 0, prato = 0;
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x) {
        const QColor c = im.pixelColor(x, y);
        colori.insert(c.rgb());
        scuri += c.lightness() < 90;
        cielo += c.blue() > 180 && c.red() < 120;
        prato += c.green() > 140 && c.red() < 110 && c.blue() < 90;
      }
    EXPECT_GT(colori.size(), 60) << Nome(a);
    EXPECT_GT(scuri, im.width() * im.height() / 200) << Nome(a) << ": no captions";
    // Every one but the key panel shows a photo.
    if (a.misura != QSize(420, 356)) {
      EXPECT_GT(cielo, 40) << Nome(a) << ": no photo";
      EXPECT_GT(prato, 20) << Nome(a) << ": no photo";
    }
  }
}

// Nothing is cut at the edge of a picture: its one-pixel rim is whole.
TEST_F(Illustrazioni, NothingRunsOverTheRim) {
  for (const Attesa& a : kAttese) {
    const QImage im = Leggi(a);
    ASSERT_FALSE(im.isNull()) << Nome(a);
    const QRgb bordo = im.pixel(0, 0);
    int diversi = 0;
    for (int x = 0; x < im.width(); ++x)
      diversi += (im.pixel(x, 0) != bordo) + (im.pixel(x, im.height() - 1) != bordo);
    for (int y = 0; y < im.height(); ++y)
      diversi += (im.pixel(0, y) != bordo) + (im.pixel(im.width() - 1, y) != bordo);
    EXPECT_EQ(diversi, 0) << Nome(a);
  }
}

// In the history notice the drawings keep to their column: the gutter between them and the
// captions is bare paper in every section, but for the lines that part the sections.
TEST_F(Illustrazioni, TheHistoryNoticeDrawingsKeepOutOfTheCaptions) {
  const QImage im = Leggi(kAttese[6]);
  ASSERT_EQ(im.size(), QSize(564, 362));
  const QRgb carta = im.pixel(137, 60);
  int fuori = 0;
  QPoint primo;
  for (int y = 56; y < im.height() - 2; ++y) {
    if (std::abs(y - 166) <= 1 || std::abs(y - 276) <= 1) continue;
    for (int x = 131; x <= 142; ++x)
      if (im.pixel(x, y) != carta && fuori++ == 0) primo = QPoint(x, y);
  }
  EXPECT_EQ(fuori, 0) << "drawn first at " << primo.x() << "," << primo.y();
}

// The three gesture strips of one size in the key notice each show their own gesture.
TEST_F(Illustrazioni, TheGestureStripsDiffer) {
  const auto strip = [](int n) {
    return QImage(q4data::PercorsoImmagine(cartella_->path(), QStringLiteral("FormCRTLavviso"),
                                           QStringLiteral("Picture%1").arg(n)));
  };
  for (int i = 2; i <= 4; ++i)
    for (int j = i + 1; j <= 4; ++j) {
      const QImage a = strip(i), b = strip(j);
      ASSERT_EQ(a.size(), b.size());
      int diversi = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) diversi += a.pixel(x, y) != b.pixel(x, y);
      EXPECT_GT(diversi, a.width() * a.height() / 10) << "Picture" << i << " and Picture" << j;
    }
}

// Building again over the same program folder, as every build does, keeps the illustrations
// (the clean-up of pictures no window names must not take them) and writes the same bytes. The
// earlier build left the illustrations; the rebuild is a whole one.
TEST(IllustrazioniRigenerate, ARebuildKeepsThemByteForByte) {
  QTemporaryDir d;
  ASSERT_TRUE(q4data::GeneraImmaginiDialoghi(d.path()));
  QList<QByteArray> prima;
  for (const Attesa& a : kAttese) {
    QFile f(Percorso(d.path(), a));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Nome(a);
    prima.append(f.readAll());
  }
  ASSERT_TRUE(q4data::GeneraTutto(d.path()));
  for (size_t i = 0; i < std::size(kAttese); ++i) {
    QFile f(Percorso(d.path(), kAttese[i]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Nome(kAttese[i]);
    EXPECT_TRUE(f.readAll() == prima[int(i)]) << Nome(kAttese[i]);
  }
}

}  // namespace
