// A folder handed over for a later deletion: gone from its place at once, deleted afterwards
// with what a stopped run left, and left to its caller when it cannot be moved away.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/fs/CancellaDopo.h"
#include "tests/platform/fs/CartellaProva.h"

namespace {

using CancellaDopoProva = q4::prova::ConCartellaProva;

TEST_F(CancellaDopoProva, LaCartellaLasciaIlPostoSubitoEVaViaConCioCheRestavaNelCestino) {
  Scrivi("lavoro/Storia/pagina 1.lyr");
  Scrivi("lavoro/Storia/passo_1/ANTEPRIME/a.jpg");
  ASSERT_TRUE(QDir().mkpath(p("lavoro/Storia/passo_1/ORIGINALI")));
  // What a run stopped in the middle of a deletion left behind.
  Scrivi(".cestino/7/passo_3/ANTEPRIME/b.jpg");
  ASSERT_TRUE(q4::fs::CancellaDopo(p("lavoro/Storia"), p(".cestino")));
  // Its place is free at once, for a new folder of the same name.
  EXPECT_FALSE(C("lavoro/Storia"));
  ASSERT_TRUE(QDir().mkpath(p("lavoro/Storia/ANTEPRIME")));
  q4::fs::AttendiCancellazioni();
  EXPECT_FALSE(C(".cestino")) << "everything in the hidden folder goes, and the folder too";
  EXPECT_TRUE(C("lavoro/Storia/ANTEPRIME")) << "the new folder is not touched";
  EXPECT_EQ(QDir(p("lavoro")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Storia")});
}

TEST_F(CancellaDopoProva, UnaCartellaCheNonSiPuoSpostareRestaAlChiamante) {
  Scrivi("lavoro/Storia/pagina 1.lyr");
  Scrivi("cestino-file");  // a file where the hidden folder would go
  EXPECT_FALSE(q4::fs::CancellaDopo(p("lavoro/Storia"), p("cestino-file")));
  EXPECT_FALSE(q4::fs::CancellaDopo(p("lavoro/nessuna"), p(".cestino")));
  q4::fs::AttendiCancellazioni();
  EXPECT_TRUE(C("lavoro/Storia/pagina 1.lyr"));
  EXPECT_FALSE(C(".cestino"));
}

TEST_F(CancellaDopoProva, MolteCartelleUnaDopoLAltraVannoTutteSenzaPrendereIlPostoDiNessuna) {
  for (int i = 0; i < 20; ++i) {
    Scrivi(QStringLiteral("lavoro/Storia/passo_%1/ANTEPRIME/a.jpg").arg(i));
    ASSERT_TRUE(q4::fs::CancellaDopo(p("lavoro/Storia"), p(".cestino"))) << i;
    ASSERT_FALSE(C("lavoro/Storia")) << i;
  }
  q4::fs::AttendiCancellazioni();
  EXPECT_FALSE(C(".cestino"));
}

}  // namespace
