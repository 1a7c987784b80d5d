// The photo strip: which photos it lists (the placed rule), FotoAlbum and the counter kept with
// it, the minimum size of a photo, and the split of a file name.
#include <gtest/gtest.h>

#include <QDir>

#include "album/DatiAlbum.h"
#include "editing/navigators/StrisciaFoto.h"
#include "foundation/NomeEstensione.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/editing/navigators/AmbienteNavigatori.h"

namespace q4::prova {
namespace {

using StrisciaFotoTest = AmbienteNavigatori;

// Text 2 of each thumb is where these tests find the file name; the list keeps the order of the
// strip.
QStringList Didascalie(const imaging::ThumbStripModel& s) {
  QStringList d;
  for (int i = 0; i < s.ThumbCount(); ++i) d.append(s.ThumbGetText(i, 2));
  return d;
}

// Three photos lie in the origin folder and records 5 and 1 name two of them, so b.jpg alone is
// left to list.
TEST_F(StrisciaFotoTest, ListsOnlyPhotosNoRecordNames) {
  FotoOrigine(QStringLiteral("a.jpg"));
  FotoOrigine(QStringLiteral("b.jpg"));
  FotoOrigine(QStringLiteral("c.jpg"));
  Colloca(5, 2, QStringLiteral("a.jpg"));
  Colloca(1, 1, QStringLiteral("c.jpg"));  // the front cover places a photo too
  imaging::ThumbStripModel s;
  riempiListaFoto(s);
  EXPECT_EQ(Didascalie(s), QStringList{QStringLiteral("b.jpg")});
  // Entry 0 of FotoAlbum is a filler: thumb i of the strip matches FotoAlbum[i + 1], so one listed
  // photo makes a list of two.
  ASSERT_EQ(album().FotoAlbum.size(), 2);
  EXPECT_EQ(album().FotoAlbum[1], origine + QStringLiteral("/b.jpg"));
  EXPECT_EQ(s.ThumbFileName(0), album().FotoAlbum[1]);
  // The counter follows the photos listed in the strip, not the two already placed on pages.
  EXPECT_EQ(album().NumeroFotoInserite, 1);
  EXPECT_EQ(s.SelectedThumb(), 0);
  EXPECT_FALSE(s.ThumbAutoOrientation());
}

// Stray files of the working folder's root hide nothing: only the records decide.
TEST_F(StrisciaFotoTest, StrayRootFilesHideNothing) {
  FotoOrigine(QStringLiteral("IMG_0001.JPG"));
  FotoOrigine(QStringLiteral("foto.jpeg"));
  FileLavoro(QStringLiteral("IMG_0001_4_2.jpg"));  // a preview no record names
  FileLavoro(QStringLiteral("foto_1_1.jpeg"));     // a cancelled cover edit's preview
  FileLavoro(QStringLiteral("Nav_pagina 3.jpg"));
  FileLavoro(QStringLiteral("pagina 3.lyr"));
  imaging::ThumbStripModel s;
  riempiListaFoto(s);
  EXPECT_EQ(Didascalie(s),
            (QStringList{QStringLiteral("foto.jpeg"), QStringLiteral("IMG_0001.JPG")}));
  EXPECT_EQ(album().NumeroFotoInserite, 2);
}

// A name that differs in case, in extension or by lacking one counts as not placed, even when the
// rest is the same.
TEST_F(StrisciaFotoTest, PlacedRuleComparesTheWholeNameExactly) {
  Colloca(7, 3, QStringLiteral("IMG_0001.JPG"));
  EXPECT_TRUE(FotoCollocata(QStringLiteral("IMG_0001.JPG")));
  EXPECT_FALSE(FotoCollocata(QStringLiteral("img_0001.jpg")));
  EXPECT_FALSE(FotoCollocata(QStringLiteral("IMG_0001.JPEG")));
  EXPECT_FALSE(FotoCollocata(QStringLiteral("IMG_0001")));
}

TEST_F(StrisciaFotoTest, EmptyOrMissingFolderGivesAnEmptyStrip) {
  imaging::ThumbStripModel s;
  // A thumb put in beforehand shows that refilling the strip also drops its old content, even when
  // there is no folder to read.
  s.ThumbInsertFile(0, QStringLiteral("/nessuno.jpg"));
  ASSERT_TRUE(QDir(origine).removeRecursively());
  riempiListaFoto(s);
  EXPECT_EQ(s.ThumbCount(), 0);
  // A list of one empty string, not an empty list: the filler at entry 0 stays when there are no
  // photos.
  EXPECT_EQ(album().FotoAlbum, QStringList(1));
  EXPECT_EQ(album().NumeroFotoInserite, 0);
}

TEST_F(StrisciaFotoTest, AppendAndRemoveKeepFotoAlbumWithTheStrip) {
  FotoOrigine(QStringLiteral("a.jpg"));
  imaging::ThumbStripModel s;
  riempiListaFoto(s);
  // The photo is written to disk before the call, as it is the call's argument. The returned value
  // is the new thumb's index, 1 after a.jpg at 0.
  const int i = AggiungiFotoStriscia(s, FotoOrigine(QStringLiteral("z.jpg")));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(s.ThumbGetText(1, 2), QStringLiteral("z.jpg"));
  ASSERT_EQ(album().FotoAlbum.size(), 3);
  EXPECT_EQ(album().FotoAlbum[2], origine + QStringLiteral("/z.jpg"));
  s.ThumbRemove(0);
  // Removing thumb 0 shifts the rest down, so FotoAlbum has to be brought back in step with the
  // strip: z.jpg moves from entry 2 to entry 1 and the counter is 1.
  AllineaFotoAlbum(s);
  EXPECT_EQ(album().FotoAlbum, (QStringList{QString(), origine + QStringLiteral("/z.jpg")}));
  EXPECT_EQ(album().NumeroFotoInserite, 1);
}

struct CasoMinimo {
  int w, h;
  bool passa;
};

class MinimoFotoTest : public AmbienteNavigatori,
                       public ::testing::WithParamInterface<CasoMinimo> {};

// An oblong photo fails when both sides are short; one sufficient side is enough, and a side equal
// to the minimum counts as sufficient. A square is judged more strictly: 90 x 90 fails against 100
// x 70 although 90 exceeds 70.
TEST_P(MinimoFotoTest, SizeAgainstTheMinimum) {
  fondazione().MinimoFoto = {100, 70};
  const CasoMinimo c = GetParam();
  const QString p = FotoOrigine(QStringLiteral("m.jpg"), c.w, c.h);
  EXPECT_EQ(controllaDimensioniMinima(p), c.passa) << c.w << "x" << c.h;
}

INSTANTIATE_TEST_SUITE_P(Casi, MinimoFotoTest,
                         ::testing::Values(CasoMinimo{120, 60, true},   // only the height short
                                           CasoMinimo{90, 80, true},    // only the width short
                                           CasoMinimo{90, 60, false},   // both short
                                           CasoMinimo{90, 90, false},   // square, short
                                           CasoMinimo{100, 100, true},  // square, enough
                                           CasoMinimo{100, 70, true}));

TEST_F(StrisciaFotoTest, MissingOrUnreadablePhotoFailsTheMinimum) {
  // With a minimum of one pixel each way no real picture could be too small, so a false result can
  // come just from the file being absent or unreadable.
  fondazione().MinimoFoto = {1, 1};
  EXPECT_FALSE(controllaDimensioniMinima(origine + QStringLiteral("/manca.jpg")));
  FileLavoro(QStringLiteral("rotta.jpg"), "non un jpeg");
  EXPECT_FALSE(controllaDimensioniMinima(lavoro + QStringLiteral("/rotta.jpg")));
}

struct CasoNome {
  const char* nome;
  const char* base;
  const char* estensione;
};

TEST(NomeEstensioneTest, SplitAtTheLastDot) {
  // Folders are dropped at either kind of slash, and a dot inside a folder name does not split.
  // The extension keeps its dot, so "fine." gives "." while "senza" gives an empty one.
  const CasoNome casi[] = {{"IMG_0001.JPG", "IMG_0001", ".JPG"},
                           {"foto.jpeg", "foto", ".jpeg"},
                           {"a.b.c.png", "a.b.c", ".png"},
                           {"senza", "senza", ""},
                           {"/cartella.x/foto.psd", "foto", ".psd"},
                           {"\\FotoOrigine\\foto_1.jpg", "foto_1", ".jpg"},
                           {"fine.", "fine", "."}};
  for (const CasoNome& c : casi) {
    const NomeDiviso d = DividiNomeFile(QString::fromUtf8(c.nome));
    EXPECT_EQ(d.base, QString::fromUtf8(c.base)) << c.nome;
    EXPECT_EQ(d.estensione, QString::fromUtf8(c.estensione)) << c.nome;
  }
  // The end of the name is compared without regard to case and with the dot included, which is why
  // "ajpg" does not match.
  EXPECT_TRUE(HaEstensione(u"a.JPG", u".jpg"));
  EXPECT_TRUE(HaEstensione(u"a.Psd", u".PSD"));
  EXPECT_FALSE(HaEstensione(u"a.jpeg", u".jpg"));
  EXPECT_FALSE(HaEstensione(u"a.jpg.txt", u".jpg"));
  EXPECT_FALSE(HaEstensione(u"ajpg", u".jpg"));
}

}  // namespace
}  // namespace q4::prova
