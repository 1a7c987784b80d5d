// The page commands on the records: the four buttons, the go-to box, the captions, the tab rule,
// the page count's added and removed records, and the page move with its files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/navigators/ComandiPagina.h"
#include "foundation/StatoFondazione.h"
#include "tests/editing/navigators/AmbienteNavigatori.h"

namespace q4::prova {
namespace {

// Prima and Ultima lead to records 2 and N - 1, not to the outermost ones. Prima is refused on
// record 1, while Ultima on record N steps back to N - 1, and a command whose destination is the
// current record still gives a result.
TEST(ComandiPaginaTest, FourCommandsFromEachKindOfRecord) {
  constexpr int N = 20;
  struct Caso {
    ComandoPagina comando;
    int da;
    int a;          // 0: refused
    int direzione;  // -1 unchanged, 0 False, 1 True
  };
  const Caso casi[] = {
      {ComandoPagina::Prima, 1, 0, -1},      {ComandoPagina::Prima, 2, 2, -1},
      {ComandoPagina::Prima, 9, 2, -1},      {ComandoPagina::Prima, N, 2, -1},
      {ComandoPagina::Indietro, 1, 0, -1},   {ComandoPagina::Indietro, 2, 1, 0},
      {ComandoPagina::Indietro, 9, 8, 0},    {ComandoPagina::Indietro, N, N - 1, 0},
      {ComandoPagina::Avanti, 1, 2, 1},      {ComandoPagina::Avanti, 9, 10, 1},
      {ComandoPagina::Avanti, N - 1, N, 1},  {ComandoPagina::Avanti, N, 0, -1},
      {ComandoPagina::Ultima, 1, N - 1, -1}, {ComandoPagina::Ultima, N - 1, N - 1, -1},
      {ComandoPagina::Ultima, N, N - 1, -1}};
  for (const Caso& c : casi) {
    const auto d = DestinazioneComando(c.comando, c.da, N);
    // Records count from 1, so 0 is free to mark a refusal in the table.
    if (c.a == 0) {
      EXPECT_FALSE(d.has_value()) << int(c.comando) << " da " << c.da;
      continue;
    }
    // The check must stop the test here, since the lines below dereference the optional.
    ASSERT_TRUE(d.has_value()) << int(c.comando) << " da " << c.da;
    EXPECT_EQ(d->record, c.a) << int(c.comando) << " da " << c.da;
    if (c.direzione < 0)
      EXPECT_FALSE(d->direzione.has_value());
    else
      EXPECT_EQ(d->direzione, std::optional<bool>(c.direzione == 1));
  }
}

TEST(ComandiPaginaTest, GoToBoxKeysAndClamping) {
  for (int k : {int('0'), int('5'), int('9'), 8, 13}) EXPECT_TRUE(TastoPaginaAmmesso(k)) << k;
  for (int k : {int('a'), int(' '), int('-'), int('+'), int(','), int('.'), 27})
    EXPECT_FALSE(TastoPaginaAmmesso(k)) << k;
  constexpr int N = 20;  // 16 album pages
  struct Caso {
    const char* testo;
    int record;
  };
  // Page p is record p + 2, so "16" gives 18, and the result is held between 2 and N - 2: "17"
  // would be 19 and becomes 18. Empty text counts as 0. The last text is too large for a 32-bit
  // int and must still end at the upper limit, not at the lower one.
  const Caso casi[] = {{"", 2}, {"0", 2}, {"1", 3}, {"16", 18}, {"17", 18}, {"999999999999", 18}};
  for (const Caso& c : casi)
    EXPECT_EQ(RecordDellaCasella(QString::fromUtf8(c.testo), N), c.record) << c.testo;
}

TEST(ComandiPaginaTest, CaptionsOfThePageStrip) {
  constexpr int N = 20;
  // The page number is the record less 2, and odd pages are on the right. Records 2 and N - 1 are
  // the inner covers and have no number.
  EXPECT_EQ(DidascaliaPagina(2, N), QStringLiteral("copertina interna (sx)"));
  EXPECT_EQ(DidascaliaPagina(3, N), QStringLiteral("pagina 1 (dx)"));
  EXPECT_EQ(DidascaliaPagina(4, N), QStringLiteral("pagina 2 (sx)"));
  EXPECT_EQ(DidascaliaPagina(18, N), QStringLiteral("pagina 16 (sx)"));
  EXPECT_EQ(DidascaliaPagina(19, N), QStringLiteral("copertina interna (dx)"));
  // This caption takes the page number itself, not a record, so 5 stays 5; it also has no space
  // before the bracket.
  EXPECT_EQ(DidascaliaPaginaSpostata(5), QStringLiteral("pagina 5(dx)"));
  EXPECT_EQ(DidascaliaPaginaSpostata(6), QStringLiteral("pagina 6(sx)"));
}

TEST(ComandiPaginaTest, AlbumPageRuleOfTheEffectTabs) {
  constexpr int N = 20;
  for (int r = 1; r <= N; ++r) {
    // The flag moves only the upper limit: with N = 20, record 19 passes when it is true and is
    // refused when it is false.
    EXPECT_EQ(PaginaConEffetti(r, N, false), r >= 3 && r <= N - 2) << r;
    EXPECT_EQ(PaginaConEffetti(r, N, true), r >= 3 && r <= N - 1) << r;
  }
}

TEST(ComandiPaginaTest, AddedPagesTemplate) {
  auto m = ModelloPerPagineAggiunte(QStringLiteral("Fiori\\ | 200 | True | False"), 7);
  EXPECT_EQ(m.sfondo, QStringLiteral("Fiori\\ | 200 | True | False"));
  EXPECT_EQ(m.numeroModello, 7);
  m = ModelloPerPagineAggiunte(QStringLiteral(" | 128 | False | True"), 0);
  EXPECT_EQ(m.sfondo, QStringLiteral("Pittorico\\ | 128 | False | True"));
  EXPECT_EQ(m.numeroModello, 2);
  // A lone backslash counts as no category name as well, and the fields after the bar keep their
  // own spacing.
  m = ModelloPerPagineAggiunte(QStringLiteral("\\|255|False|False"), 3);
  EXPECT_EQ(m.sfondo, QStringLiteral("Pittorico\\ |255|False|False"));
  EXPECT_EQ(DomandaRimozionePagine(4),
            QStringLiteral("Vuoi veramente eliminare le ultime \n 4 pagine?"));
}

using PagineSuDisco = AmbienteNavigatori;

TEST_F(PagineSuDisco, RemovingPagesGivesThePhotosBackAndDeletesTheFiles) {
  // 20 album pages (N = 24), 4 removed: records 19 to 22 emptied, the array cut at 20.
  StatoAlbum& a = album();
  a.NumeroPagine = 24;
  RidimensionaPagine(24);
  // Records 19 and 22 are the first and last to be emptied; 18 is the last album page kept, so a
  // limit wrong by one shows up.
  Colloca(19, 1, QStringLiteral("uno.jpg"));
  Colloca(22, 3, QStringLiteral("due.jpg"));
  Colloca(18, 1, QStringLiteral("resta.jpg"));
  a.Pagine[19].Testi[1].Testo = QStringLiteral("ciao|0|0");
  // Files are made on both sides of the removed range, so that a deletion reaching too far is
  // noticed.
  for (int r = 17; r <= 24; ++r)
    for (const QString& f : {FileLivelliPagina(r), FileOggettiPagina(r), MiniaturaPagina(r)})
      CreaFileVuoto(f);
  QStringList rimesse;
  // The callback hands each photo back with its path in the source folder and its bare name,
  // without the backslash that the record stores in front.
  RimuoviUltimePagine(20, [&](const QString& p, const QString& n) {
    rimesse.append(n);
    EXPECT_EQ(p, origine + QLatin1Char('/') + n);
  });
  EXPECT_EQ(rimesse, (QStringList{"uno.jpg", "due.jpg"}));
  EXPECT_EQ(a.NumeroPagine, 20);
  // Records are indexed by their own number from 1, so 20 of them need 21 elements.
  EXPECT_EQ(a.Pagine.size(), 21U);
  // Record 19 was an album page and is now the inner back cover, so it stays in the array but must
  // hold no photo, text or model of its former page.
  EXPECT_TRUE(a.Pagine[19].Foto[1].NomeFotoOrigine.isEmpty());
  EXPECT_TRUE(a.Pagine[19].Testi[1].Testo.isEmpty());
  EXPECT_EQ(a.Pagine[19].NumeroModello, 0);
  EXPECT_EQ(a.Pagine[20].NumeroModello, 0);
  EXPECT_EQ(a.Pagine[18].Foto[1].NomeFotoOrigine, QStringLiteral("\\resta.jpg"));
  EXPECT_FALSE(QFile::exists(lavoro + QStringLiteral("/uno_19_1.jpg")));
  EXPECT_TRUE(QFile::exists(lavoro + QStringLiteral("/resta_18_1.jpg")));
  for (int r = 19; r <= 22; ++r) {
    EXPECT_FALSE(QFile::exists(FileLivelliPagina(r))) << r;
    EXPECT_FALSE(QFile::exists(MiniaturaPagina(r))) << r;
  }
  EXPECT_TRUE(QFile::exists(FileLivelliPagina(18)));
  EXPECT_TRUE(QFile::exists(FileLivelliPagina(23)));  // past the old last page: not touched
}

TEST(ComandiPaginaTest, MovesAllowedOnlyBetweenAlbumPages) {
  constexpr int N = 20;
  for (int c = 1; c <= N; ++c) {
    // The neighbour must be an album page too. With N = 20 these are records 3 to 18, so 17 is the
    // last that can go forward and 4 the first that can go back.
    EXPECT_EQ(SpostamentoAmmesso(c, N, true), c >= 3 && c <= N - 3) << c;
    EXPECT_EQ(SpostamentoAmmesso(c, N, false), c >= 4 && c <= N - 2) << c;
  }
  for (int c = 1; c <= 5; ++c) {  // one album page: nothing moves
    EXPECT_FALSE(SpostamentoAmmesso(c, 5, true));
    EXPECT_FALSE(SpostamentoAmmesso(c, 5, false));
  }
}

// Records 7 and 8 are filled with different data and their six files written, then both records
// are copied. Tests move the pages and compare with these copies through AttendiComePrima.
class SpostamentoSuDisco : public AmbienteNavigatori {
 protected:
  void SetUp() override {
    AmbienteNavigatori::SetUp();
    StatoAlbum& a = album();
    // The two list indexes differ, so an index that wrongly travelled with its photo would be
    // seen.
    Colloca(7, 1, QStringLiteral("sette.jpg")).IndiceElenco = 3;
    Colloca(8, 2, QStringLiteral("otto.jpg")).IndiceElenco = 9;
    a.Pagine[7].Foto[0].NomeFotoLocale = QStringLiteral("\\fondo7");
    a.Pagine[7].NumeroModello = 4;
    a.Pagine[8].Sfondo = QStringLiteral("Fiori\\ | 255 | True | False");
    a.Pagine[7].Testi[2].Testo = QStringLiteral("testo sette|0|0");
    // Each file holds its own path as content, so after a move the content tells which page it
    // came from.
    for (int r : {7, 8})
      for (const QString& f : {FileLivelliPagina(r), FileOggettiPagina(r), MiniaturaPagina(r)})
        Scrivi(f, f.toUtf8());
    // The copies come after the last change to the records; taken earlier, they would not match
    // the starting state.
    prima7 = a.Pagine[7];
    prima8 = a.Pagine[8];
  }
  // Opening for writing only also empties an existing file. A failed check here leaves this
  // helper, not the calling test.
  static void Scrivi(const QString& p, const QByteArray& c) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c);
  }
  // The marker keeps a file that can't be opened apart from an empty one, and it equals no path,
  // so comparisons fail on it.
  static QByteArray Leggi(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
  }
  // Wants the complete starting state: both records, all six files and no temporary name. A test
  // that removed a file or made a temporary one must put that right before calling it.
  void AttendiComePrima() {
    EXPECT_EQ(album().Pagine[7], prima7);
    EXPECT_EQ(album().Pagine[8], prima8);
    for (int r : {7, 8})
      for (const QString& f : {FileLivelliPagina(r), FileOggettiPagina(r), MiniaturaPagina(r)})
        EXPECT_EQ(Leggi(f), f.toUtf8()) << f.toStdString();
    EXPECT_EQ(QDir(lavoro).entryList({"*temp*"}, QDir::Files), QStringList())
        << "no temporary name is left";
  }
  DatiPagina prima7, prima8;
};

TEST_F(SpostamentoSuDisco, ForwardExchangesRecordsAndFilesBackRestores) {
  // Each photo keeps its slot number and changes only its record: slot 1 of record 7 becomes slot
  // 1 of record 8.
  const EsitoSpostamento e = SpostaPaginaConFile(7, 8);
  ASSERT_TRUE(e.riuscito);
  const StatoAlbum& a = album();
  EXPECT_EQ(a.Pagine[8].Foto[1].NomeFotoOrigine, QStringLiteral("\\sette.jpg"));
  EXPECT_EQ(a.Pagine[7].Foto[2].NomeFotoOrigine, QStringLiteral("\\otto.jpg"));
  EXPECT_EQ(a.Pagine[8].NumeroModello, 4);
  EXPECT_EQ(a.Pagine[7].Sfondo, QStringLiteral("Fiori\\ | 255 | True | False"));
  EXPECT_EQ(a.Pagine[8].Testi[2].Testo, QStringLiteral("testo sette|0|0"));
  // The photo-list index and slot 0 stay with their records; previews keep their names.
  EXPECT_EQ(a.Pagine[7].Foto[1].IndiceElenco, 3);
  EXPECT_EQ(a.Pagine[8].Foto[2].IndiceElenco, 9);
  EXPECT_EQ(a.Pagine[7].Foto[0].NomeFotoLocale, QStringLiteral("\\fondo7"));
  // The preview's name still says record 7 although the photo is now on 8, so the numbers in it
  // don't tell where a photo is.
  EXPECT_EQ(a.Pagine[8].Foto[1].NomeFotoLocale, QStringLiteral("\\sette_7_1.jpg"));
  EXPECT_EQ(Leggi(FileLivelliPagina(8)), FileLivelliPagina(7).toUtf8());
  EXPECT_EQ(Leggi(FileOggettiPagina(7)), FileOggettiPagina(8).toUtf8());
  EXPECT_EQ(Leggi(MiniaturaPagina(8)), MiniaturaPagina(7).toUtf8());
  // The same exchange made the other way must undo the first one completely.
  ASSERT_TRUE(SpostaPaginaConFile(8, 7).riuscito);
  AttendiComePrima();
}

TEST_F(SpostamentoSuDisco, MissingFileOrTakenTemporaryNameRefusesBeforeAnyChange) {
  ASSERT_TRUE(QFile::remove(FileOggettiPagina(8)));
  prima8 = album().Pagine[8];
  EsitoSpostamento e = SpostaPaginaConFile(7, 8);
  EXPECT_FALSE(e.riuscito);
  EXPECT_EQ(e.file, FileOggettiPagina(8));
  EXPECT_EQ(album().Pagine[7], prima7);
  // The missing file is put back so that the taken temporary name is the only obstacle left for
  // the second attempt.
  Scrivi(FileOggettiPagina(8), FileOggettiPagina(8).toUtf8());

  Scrivi(lavoro + QStringLiteral("/Nav_pagina temp.jpg"), "vecchio");
  e = SpostaPaginaConFile(7, 8);
  EXPECT_FALSE(e.riuscito);
  EXPECT_EQ(e.file, lavoro + QStringLiteral("/Nav_pagina temp.jpg"));
  // The file that already had the temporary name must not be overwritten by the move.
  EXPECT_EQ(Leggi(lavoro + QStringLiteral("/Nav_pagina temp.jpg")), QByteArray("vecchio"));
  // It has to go before the next check, which accepts no file with "temp" in its name.
  QFile::remove(lavoro + QStringLiteral("/Nav_pagina temp.jpg"));
  AttendiComePrima();
  const QStringList m = MessaggioSpostamentoFallito(e.file);
  // The message shows the file name alone, though the result carries the full path.
  EXPECT_EQ(m[0], QStringLiteral("Non è stato possibile spostare la pagina: Nav_pagina temp.jpg"));
  EXPECT_EQ(m[1], QStringLiteral("La pagina è rimasta al suo posto."));
}

// A page not drawn since the album was made or opened has no navigator thumbnail: the move
// goes ahead, the thumbnail that exists follows its page and the other page stays without one.
TEST_F(SpostamentoSuDisco, APageWithoutThumbnailMovesAndTheOtherThumbnailFollowsItsPage) {
  for (const int senza : {7, 8}) {
    SCOPED_TRACE(senza);
    const int con = senza == 7 ? 8 : 7;
    ASSERT_TRUE(QFile::remove(MiniaturaPagina(senza)));
    ASSERT_TRUE(SpostaPaginaConFile(7, 8).riuscito);
    // With 7 lacking its thumbnail, the one of 8 is now under the name of 7 and nothing is left
    // under 8.
    EXPECT_FALSE(QFileInfo::exists(MiniaturaPagina(con)));
    EXPECT_EQ(Leggi(MiniaturaPagina(senza)), MiniaturaPagina(con).toUtf8());
    EXPECT_EQ(Leggi(FileLivelliPagina(8)), FileLivelliPagina(7).toUtf8());
    EXPECT_EQ(album().Pagine[8].Foto[1].NomeFotoOrigine, QStringLiteral("\\sette.jpg"));
    ASSERT_TRUE(SpostaPaginaConFile(8, 7).riuscito);
    EXPECT_FALSE(QFileInfo::exists(MiniaturaPagina(senza)));
    // The thumbnail removed for this pass is written again, because the check below and the next
    // pass need both.
    Scrivi(MiniaturaPagina(senza), MiniaturaPagina(senza).toUtf8());
    AttendiComePrima();
  }
  // Neither page drawn yet: the records and the other files still move.
  for (int r : {7, 8}) ASSERT_TRUE(QFile::remove(MiniaturaPagina(r)));
  ASSERT_TRUE(SpostaPaginaConFile(7, 8).riuscito);
  EXPECT_EQ(Leggi(FileOggettiPagina(7)), FileOggettiPagina(8).toUtf8());
  EXPECT_EQ(QDir(lavoro).entryList({"Nav_*"}, QDir::Files), QStringList());
}

TEST_F(SpostamentoSuDisco, AFailingRenameUndoesTheEarlierOnes) {
  // Each of the nine renames fails in turn; every time all is left as before.
  for (int fallisce = 0; fallisce < 9; ++fallisce) {
    // The counter also runs over the renames that put files back. It equals fallisce only once, so
    // one rename fails and the undoing ones reach the real file system.
    int n = 0;
    const auto e = SpostaPaginaConFile(7, 8, [&](const QString& da, const QString& a) {
      // The refusal returns before MoveFile is called, so the disk is unchanged by the failed
      // step.
      if (n++ == fallisce) return fs::Esito{75, QStringLiteral("negato")};
      return fondazione().FileSystem.MoveFile(da, a);
    });
    EXPECT_FALSE(e.riuscito) << fallisce;
    // The set-up runs once for all nine passes, so each pass depends on the one before having
    // restored everything.
    AttendiComePrima();
  }
}

}  // namespace
}  // namespace q4::prova
