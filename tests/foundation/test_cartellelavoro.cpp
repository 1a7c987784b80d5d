// The working-folder tree of a new or opened album, the read-only mark, and the count of files
// of one extension.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "tests/foundation/FixtureRoutine.h"

namespace q4 {
namespace {

using CartelleLavoro = prova::ConCartelleRoutine;

const char16_t* const AlberoLavoro[] = {
    u"FotoOrigine",
    u"CopiaFoto",
    u"SfondiPersonali",
    u"SfondiPersonali/orizzontali",
    u"SfondiPersonali/orizzontali/nav",
    u"SfondiPersonali/orizzontali/pagina",
    u"SfondiPersonali/orizzontali/stampa",
    u"SfondiPersonali/verticali",
    u"SfondiPersonali/verticali/nav",
    u"SfondiPersonali/verticali/pagina",
    u"SfondiPersonali/verticali/stampa",
    u"SfondiPersonali/quadrati",
    u"SfondiPersonali/quadrati/nav",
    u"SfondiPersonali/quadrati/pagina",
    u"SfondiPersonali/quadrati/stampa",
};

void AttendeAlberoCompleto(const QString& lavoro) {
  EXPECT_TRUE(QFileInfo(lavoro).isDir());
  for (const char16_t* rel : AlberoLavoro)
    EXPECT_TRUE(QFileInfo(lavoro + u'/' + QString::fromUtf16(rel)).isDir())
        << QString::fromUtf16(rel).toStdString();
}

TEST_F(CartelleLavoro, CreaLAlberoDaZero) {
  ASSERT_FALSE(QDir(lavoro()).exists());
  EXPECT_TRUE(CreaCartelleLavoro().riuscito());
  AttendeAlberoCompleto(lavoro());
  // Nothing but the tree: 15 folders below the working folder, no files.
  int cartelle = 0, file = 0;
  for (QDirIterator it(lavoro(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    it.next();
    (it.fileInfo().isDir() ? cartelle : file)++;
  }
  EXPECT_EQ(cartelle, 15);
  EXPECT_EQ(file, 0);
}

TEST_F(CartelleLavoro, TogliePrimaIlLavoroPrecedente) {
  ASSERT_TRUE(prova::ScriviFile(lavoro() + u"/pagina 3.lyr"_qs, "vecchio"));
  ASSERT_TRUE(prova::ScriviFile(fotoOrigine() + u"/IMG_0001.jpg"_qs, "vecchio"));
  ASSERT_TRUE(QDir().mkpath(lavoro() + u"/Storia/3"_qs));
  EXPECT_TRUE(CreaCartelleLavoro().riuscito());
  AttendeAlberoCompleto(lavoro());
  EXPECT_FALSE(QFileInfo::exists(lavoro() + u"/pagina 3.lyr"_qs));
  EXPECT_FALSE(QFileInfo::exists(fotoOrigine() + u"/IMG_0001.jpg"_qs));
  EXPECT_FALSE(QFileInfo::exists(lavoro() + u"/Storia"_qs));
}

TEST_F(CartelleLavoro, UnFileDiSolaLetturaRestaELeCartelleMancantiVengonoCreate) {
  const QString protetto = lavoro() + u"/CopiaFoto/protetta.jpg"_qs;
  ASSERT_TRUE(prova::ScriviFile(protetto, "foto"));
  ASSERT_TRUE(fondazione().FileSystem.SetReadOnly(protetto, true).riuscito());
  CreaCartelleLavoro();
  // The deletion stopped at the protected file; the tree is whole again around it.
  EXPECT_TRUE(QFileInfo::exists(protetto));
  EXPECT_EQ(prova::LeggiBytes(protetto), QByteArray("foto"));
  AttendeAlberoCompleto(lavoro());
}

TEST_F(CartelleLavoro, SenzaCartellaDiLavoroNonToccaNulla) {
  const QString corrente = QDir::currentPath();
  for (const QString& lavoroNonValido : {QString(), u"progetti/Temp"_qs}) {
    fondazione().PercorsoLavoro = lavoroNonValido;
    const fs::Esito e = CreaCartelleLavoro();
    EXPECT_EQ(e.numero, fs::PercorsoNonTrovato);
    EXPECT_FALSE(QFileInfo::exists(corrente + u"/FotoOrigine"_qs));
    EXPECT_FALSE(QFileInfo::exists(corrente + u"/progetti"_qs));
  }
}

// A working folder set anywhere but under "progetti" (a broken start-up, a wrong setting) keeps
// every file it holds: only the tree is added to it.
TEST_F(CartelleLavoro, FuoriDaProgettiNonCancellaNulla) {
  const QString altrove = casa->percorso(u"Documents/le mie foto");
  const QString foto = altrove + u"/mare.jpg"_qs;
  ASSERT_TRUE(prova::ScriviFile(foto, "foto"));
  for (const QString& lavoroFuori : {altrove, dati() + u"/progetti"_qs}) {
    fondazione().PercorsoLavoro = lavoroFuori;
    CreaCartelleLavoro();
  }
  EXPECT_EQ(prova::LeggiBytes(foto), QByteArray("foto"));
}

TEST_F(CartelleLavoro, CartellaMadreMancanteDaLErrore) {
  ASSERT_TRUE(QDir(dati()).removeRecursively());
  const fs::Esito e = CreaCartelleLavoro();
  EXPECT_EQ(e.numero, fs::PercorsoNonTrovato);
  EXPECT_EQ(e.percorso, lavoro());
  EXPECT_FALSE(QFileInfo::exists(lavoro()));
}

TEST_F(CartelleLavoro, TogliSolaLettura) {
  const QString foto = casa->percorso(u"foto.jpg");
  ASSERT_TRUE(prova::ScriviFile(foto, "x"));
  const fs::FileSystem& fsys = fondazione().FileSystem;
  ASSERT_TRUE(fsys.SetReadOnly(foto, true).riuscito());
  ASSERT_TRUE(fsys.IsReadOnly(foto));
  TogliSolaLettura(foto);
  EXPECT_FALSE(fsys.IsReadOnly(foto));
  // Now it can be deleted as the working-folder clean-up does.
  EXPECT_TRUE(fsys.DeleteFile(foto).riuscito());
  // A missing file, or one without the mark, is left alone.
  TogliSolaLettura(foto);
  EXPECT_FALSE(QFileInfo::exists(foto));
}

TEST_F(CartelleLavoro, ContaFileEstensione) {
  const QString nav = casa->percorso(u"cornici/nav");
  for (const char16_t* nome :
       {u"01.jpg", u"02.JPG", u"03.Jpg", u"04.png", u"05.jpgx", u".06.jpg", u"jpg"})
    ASSERT_TRUE(prova::ScriviFile(nav + u'/' + QString::fromUtf16(nome), "x"));
  ASSERT_TRUE(QDir().mkpath(nav + u"/sotto.jpg"_qs));  // a folder is not a file
  EXPECT_EQ(ContaFileEstensione(u".jpg"_qs, nav + u'/'), 3);
  EXPECT_EQ(ContaFileEstensione(u".jpg"_qs, nav), 3);
  EXPECT_EQ(ContaFileEstensione(u".jpg"_qs, nav + u"/0*.jpg"_qs), 3);
  EXPECT_EQ(ContaFileEstensione(u".jpg"_qs, nav + u"/01*"_qs), 1);
  EXPECT_EQ(ContaFileEstensione(u".png"_qs, nav + u'/'), 1);
  EXPECT_EQ(ContaFileEstensione(u".psd"_qs, nav + u'/'), 0);
  EXPECT_EQ(ContaFileEstensione(u".jpg"_qs, casa->percorso(u"mancante/")), 0);
}

}  // namespace
}  // namespace q4
