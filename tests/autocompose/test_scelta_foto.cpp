// The picker's decisions: the photo limits of a page count, the checks of OK, the format
// classes with the layout family they give, and the copy pass into "FotoOrigine".
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "autocompose/SceltaFotoAuto.h"
#include "foundation/StatoFondazione.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

TEST(LimitiPicker, TheMostIsWhatThePagesToFillHold) {
  // Every row follows one sum: a page of pagineDialogo is set aside, inizio and fine each take off
  // one more, and the pages left, at one photo each, are the least; times perPagina they are the
  // most. So {21, 6, 1, 1} gives 21 - 1 - 1 - 1 = 18 and 18 * 6 = 108, and a dialog of one page
  // leaves 0 and 0.
  const struct {
    int pagineDialogo, perPagina, inizio, fine;
    int minimo, massimo;
  } casi[] = {
      {21, 6, 0, 0, 20, 120}, {21, 3, 0, 0, 20, 60}, {21, 6, 1, 0, 19, 114},
      {21, 6, 1, 1, 18, 108}, {17, 1, 0, 0, 16, 16}, {1, 6, 0, 0, 0, 0},
  };
  for (const auto& c : casi) {
    const LimitiFoto l = CalcolaLimitiFoto(c.pagineDialogo, c.perPagina, c.inizio, c.fine);
    EXPECT_EQ(l.minimo, c.minimo) << c.pagineDialogo << " " << c.inizio << c.fine;
    EXPECT_EQ(l.massimo, c.massimo) << c.pagineDialogo << " " << c.inizio << c.fine;
  }
}

TEST(LimitiPicker, TenAPageOfTheLargestAlbumCapsTheMost) {
  // 23 contact sheets of 9 with 16 pages at most: the sheets hold 207, the cap is 160.
  EXPECT_EQ(CalcolaLimitiFoto(24, 9, 0, 0, 16).massimo, 160);
  // The cap touches the most alone: the least still comes from the pages, 24 - 1 = 23.
  EXPECT_EQ(CalcolaLimitiFoto(24, 9, 0, 0, 16).minimo, 23);
  // Below the cap the pages decide, and never more than they hold.
  EXPECT_EQ(CalcolaLimitiFoto(17, 9, 0, 0, 16).massimo, 144);
  // 60 pages of 6 hold 360, under the 600 that ten a page of a 60-page album would allow.
  EXPECT_EQ(CalcolaLimitiFoto(61, 6, 0, 0, 60).massimo, 360);
}

TEST(ControlliOK, NameCountsAndTheirMessages) {
  const LimitiFoto l = CalcolaLimitiFoto(21, 3, 0, 0);  // 20 .. 60
  // A row breaks one rule at a time: the bad names come with 30 photos, well inside 20 to 60, and
  // the wrong counts come with a good name. The bounds themselves pass, so 20 and 60 go through
  // while 19 and 61 do not; tuttaPagina turns too few photos from a stop into a question.
  const struct {
    const char* nome;
    int foto;
    bool tuttaPagina;
    EsitoControllo::Tipo tipo;
    const char* riga1;
  } casi[] = {
      {"   ", 30, false, EsitoControllo::Ferma, "Devi inserire il nome dell'album!"},
      {"mare/2024", 30, false, EsitoControllo::Ferma, nullptr},
      {"Le nostre vacanze al mare in Sardegna con i nonni e con gli zii 2X", 30, false,
       EsitoControllo::Ferma,
       "Il nome dell'album è troppo lungo: al massimo 65 caratteri, ne ha 66."},
      {"Le nostre vacanze al mare in Sardegna con i nonni e con gli zii 2", 30, false,
       EsitoControllo::Passa, ""},
      {"mare", 20, false, EsitoControllo::Passa, ""},
      {"mare", 60, false, EsitoControllo::Passa, ""},
      {"mare", 19, false, EsitoControllo::Ferma,
       "Impossibile continuare!\rNumero insufficiente di foto selezionate (min. 20)"},
      {"mare", 19, true, EsitoControllo::Domanda, "Numero insufficiente di foto!"},
      {"mare", 61, false, EsitoControllo::Ferma,
       "Impossibile continuare!\rTroppe foto selezionate (max. 60)"},
  };
  for (const auto& c : casi) {
    const EsitoControllo e =
        ControllaSceltaFoto(QString::fromUtf8(c.nome), c.foto, l, c.tuttaPagina);
    EXPECT_EQ(e.tipo, c.tipo) << c.nome << " " << c.foto;
    // A null riga1 in the table asks only for some message, so that wording can change without
    // touching this test.
    if (c.riga1)
      EXPECT_EQ(e.riga1, QString::fromUtf8(c.riga1));
    else
      EXPECT_FALSE(e.riga1.isEmpty());
  }
  // The blank pages are the shortfall from the least: 20 - 19 = 1.
  EXPECT_EQ(ControllaSceltaFoto("mare", 19, l, true).riga2,
            QStringLiteral("Verranno inserite 1 pagine bianche in fondo all'album."));
}

TEST(Formati, ClassesAndTheLayoutFamily) {
  EXPECT_EQ(ClasseDelFormato({6000, 4000}), ClasseFormato::Foto10x15);
  // Orientation does not count: the ratio is taken long side to short side.
  EXPECT_EQ(ClasseDelFormato({4000, 6000}), ClasseFormato::Foto10x15);
  EXPECT_EQ(ClasseDelFormato({4000, 3000}), ClasseFormato::Foto10x13);
  // Being near 3:2 is not enough: 4928 / 3264 is about 1.51 and already falls outside Foto10x15.
  EXPECT_EQ(ClasseDelFormato({4928, 3264}), ClasseFormato::Vario);
  EXPECT_EQ(ClasseDelFormato({1920, 1080}), ClasseFormato::Vario);
  EXPECT_EQ(ClasseDelFormato({3000, 3000}), ClasseFormato::Vario);
  EXPECT_EQ(ClasseDelFormato({0, 0}), ClasseFormato::Vario);

  ConteggioFormati sei4;
  for (int i = 0; i < 6; ++i) sei4.Aggiungi(ClasseFormato::Foto10x15);
  for (int i = 0; i < 4; ++i) sei4.Aggiungi(ClasseFormato::Foto10x13);
  EXPECT_TRUE(sei4.Misto());
  EXPECT_EQ(sei4.Famiglia(), QStringLiteral("Layout10x15"));
  EXPECT_EQ(sei4.Righe(), QStringLiteral("Le foto scelte non sono tutte dello stesso formato.\r6 "
                                         "foto formato 10x15 (3:2)\r4 foto formato 10x13 (4:3)"));
  ConteggioFormati cinque5;
  // Half is too little: 5 of 10 gives no family, where 6 of 10 did above.
  for (int i = 0; i < 5; ++i) cinque5.Aggiungi(ClasseFormato::Foto10x15);
  for (int i = 0; i < 5; ++i) cinque5.Aggiungi(ClasseFormato::Foto10x13);
  EXPECT_TRUE(cinque5.Famiglia().isEmpty());
  ConteggioFormati tutte;
  // A single class is not mixed, yet Foto10x13 gives no family even when it is the whole choice.
  tutte.Aggiungi(ClasseFormato::Foto10x13);
  EXPECT_FALSE(tutte.Misto());
  EXPECT_TRUE(tutte.Famiglia().isEmpty());
  ConteggioFormati varie;
  // Vario covers many shapes, so even one such photo is reported as mixed.
  varie.Aggiungi(ClasseFormato::Vario);
  EXPECT_TRUE(varie.Misto());
}

class CopiaScelte : public ConTempHome {
 protected:
  // The paths are set after resetFondazione, which would otherwise undo them, and after the base
  // class, whose casa they are built from. The FotoOrigine folder is made here so that the copy
  // pass finds its destination.
  void SetUp() override {
    ConTempHome::SetUp();
    resetFondazione();
    fondazione().PercorsoDati = casa->percorso(u"Documents/QUARNELO4");
    fondazione().PercorsoFotoOrigine = fondazione().PercorsoDati + "/progetti/Temp/FotoOrigine";
    ASSERT_TRUE(QDir().mkpath(fondazione().PercorsoFotoOrigine));
  }
  void TearDown() override {
    resetFondazione();
    ConTempHome::TearDown();
  }
  // Writes a plain JPEG of the given size and dates it through the file's modification time, the
  // date the tests below order by. The fill colour is checked again in the thumbnails, so the two
  // must change together.
  QString Foto(QStringView rel, QSize d, const QDateTime& quando) {
    const QString p = casa->percorso(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QImage im(d, QImage::Format_RGB32);
    im.fill(QColor(120, 30, 200));
    EXPECT_TRUE(im.save(p, "JPEG", 90));
    // setFileTime needs an open file, and ReadWrite leaves the picture whole where WriteOnly would
    // empty it.
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    return p;
  }
};

TEST_F(CopiaScelte, DateOrderUniqueNamesAndUnreadablePhotosLeftOut) {
  const QDateTime t0(QDate(2023, 5, 1), QTime(10, 0));
  const QString tardi = Foto(u"Pictures/a/IMG_1.jpg", {300, 200}, t0.addDays(2));
  const QString presto = Foto(u"Pictures/b/IMG_1.jpg", {200, 300}, t0);
  const QString rotta = casa->percorso(u"Pictures/b/rotta.jpg");
  {
    QFile f(rotta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non una foto");
  }
  const QString medio = Foto(u"Pictures/a/IMG_2.jpg", {400, 300}, t0.addDays(1));
  // The photos are passed out of date order on purpose: presto is of day 0, medio of day 1 and
  // tardi of day 2, so the copies must come back as presto, medio, tardi, with rotta leaving no
  // gap.
  const EsitoCopiaScelte e = CopiaFotoScelte({tardi, presto, rotta, medio}, true);
  ASSERT_EQ(e.copie.size(), 3) << e.copie.join(" ").toStdString();
  SCOPED_TRACE(e.copie.join(" ").toStdString());
  EXPECT_EQ(e.scartate, QStringList{rotta});
  // Why it was left out, naming the photo.
  ASSERT_EQ(e.motivi.size(), 1);
  EXPECT_TRUE(e.motivi[0].contains(u"non riconosciuto") && e.motivi[0].contains(rotta))
      << e.motivi[0].toStdString();
  // shot first, first; same-named photos of two folders stay two
  EXPECT_EQ(QFileInfo(e.copie[0]).fileName(), QStringLiteral("IMG_1.jpg"));
  EXPECT_EQ(QFileInfo(e.copie[1]).fileName(), QStringLiteral("IMG_2.jpg"));
  // The last copy is tardi, also called IMG_1.jpg at its source; keeping that name would overwrite
  // the copy of presto.
  EXPECT_NE(QFileInfo(e.copie[2]).fileName(), QStringLiteral("IMG_1.jpg"));
  for (const QString& c : e.copie) {
    ASSERT_TRUE(QFileInfo::exists(c)) << c.toStdString();
    const QSize s = QImageReader(c).size();
    // The sources are at most 400 pixels long, so this also shows that small photos are enlarged
    // until the long side is 1600.
    EXPECT_EQ(std::max(s.width(), s.height()), 1600) << c.toStdString();
  }
  // the portrait photo shot first stays portrait
  EXPECT_GT(QImageReader(e.copie[0]).size().height(), QImageReader(e.copie[0]).size().width());
  // the user's photos are only read
  EXPECT_TRUE(QFileInfo::exists(tardi));
  EXPECT_EQ(QImageReader(tardi).size(), QSize(300, 200));
}

TEST_F(CopiaScelte, GivenABoxEachCopyComesWithItsThumbnailInAlbumOrder) {
  const QDateTime t0(QDate(2023, 5, 1), QTime(10, 0));
  const QString orizzontale = Foto(u"Pictures/o.jpg", {300, 200}, t0.addDays(1));
  const QString verticale = Foto(u"Pictures/v.jpg", {200, 300}, t0);
  const QString rotta = casa->percorso(u"Pictures/rotta.jpg");
  {
    QFile f(rotta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non una foto");
  }
  const EsitoCopiaScelte e =
      CopiaFotoScelte({orizzontale, rotta, verticale}, true, {}, {}, QSize(240, 240));
  ASSERT_EQ(e.copie.size(), 2);
  // The thumbnails run parallel to the copies, index by index, so the unreadable photo must be
  // missing from both lists.
  ASSERT_EQ(e.miniature.size(), 2u);
  // the portrait photo was shot first: its thumbnail comes first, portrait, inside the box
  EXPECT_EQ(e.miniature[0].size(), QSize(160, 240));
  // The long side fills the box: 300 x 200 is scaled by 0.8 to 240 x 160.
  EXPECT_EQ(e.miniature[1].size(), QSize(240, 160));
  // the copy's own colour
  EXPECT_NEAR(qRed(e.miniature[0].pixel(80, 120)), 120, 8);
  EXPECT_NEAR(qBlue(e.miniature[1].pixel(120, 80)), 200, 8);
  // without a box, none
  EXPECT_TRUE(CopiaFotoScelte({orizzontale}, false).miniature.empty());
}

}  // namespace
}  // namespace q4::prova
