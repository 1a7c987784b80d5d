// The arithmetic of an automatic album: the draws, the spread of the photos over the pages, the
// page key, the cells given to the photos, the full-page box, the grid for a page without a
// template, and the template drawn from the installation's files.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "autocompose/Distribuzione.h"
#include "autocompose/ModelliComposizione.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "project/StatoProgetto.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

TEST(Estrazione, UniformOverItsRangeAndNothingOverZero) {
  GeneratoreCasuale caso(7);
  EXPECT_EQ(caso.Estrai(0), 0);
  EXPECT_EQ(caso.Estrai(-3), 0);
  std::set<int> visti;
  for (int k = 0; k < 400; ++k) {
    const int v = caso.Estrai(12);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 12);
    visti.insert(v);
  }
  EXPECT_EQ(visti.size(), 12u);
}

TEST(Estrazione, TheSameSeedRepeatsARun) {
  GeneratoreCasuale a(42), b(99);
  a.Semina(99);
  EXPECT_EQ(DistribuisciFoto(50, 20, 6, a), DistribuisciFoto(50, 20, 6, b));
}

struct CasoDistribuzione {
  int foto, pagine, perPagina;
  int minimo, massimo;  // every page's count lies between them
  int somma;            // what the table adds up to
};

class Distribuzione : public ::testing::TestWithParam<CasoDistribuzione> {};

TEST_P(Distribuzione, EveryPageBetweenOneAndTheMostAndCountsAddUp) {
  const CasoDistribuzione c = GetParam();
  for (std::uint32_t seme : {1u, 2u, 3u, 1234u}) {
    GeneratoreCasuale caso(seme);
    const auto t = DistribuisciFoto(c.foto, c.pagine, c.perPagina, caso);
    ASSERT_EQ(t.size(), std::size_t(c.pagine) + 1);
    EXPECT_EQ(t[0], 0);
    int somma = 0;
    for (int p = 1; p <= c.pagine; ++p) {
      EXPECT_GE(t[std::size_t(p)], c.minimo) << "pagina " << p;
      EXPECT_LE(t[std::size_t(p)], c.massimo) << "pagina " << p;
      somma += t[std::size_t(p)];
    }
    EXPECT_EQ(somma, c.somma) << "seme " << seme;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabella, Distribuzione,
    ::testing::Values(CasoDistribuzione{20, 20, 6, 1, 1, 20},
                      CasoDistribuzione{50, 20, 6, 1, 6, 50},
                      CasoDistribuzione{120, 20, 6, 6, 6, 120},
                      // a reserved first page: 19 pages at the most the picker allows
                      CasoDistribuzione{114, 19, 6, 6, 6, 114},
                      // more photos than the pages hold: the spread still ends, pages full
                      CasoDistribuzione{125, 19, 6, 6, 6, 114},
                      // fewer photos than pages: every page keeps its 1
                      CasoDistribuzione{10, 20, 6, 1, 1, 20},
                      CasoDistribuzione{60, 20, 3, 3, 3, 60}, CasoDistribuzione{7, 1, 9, 7, 7, 7}));

TEST(ChiavePagina, LandscapeFirstSquareCountsAsLandscapeAnyOtherAsPortrait) {
  const struct {
    QStringList lettere;
    const char* chiave;
  } casi[] = {
      {{"O", "Q", "V", "O"}, "O3V1"}, {{"V", "V", "V"}, "V3"}, {{"O"}, "O1"}, {{}, ""},
      {{"V", "O"}, "O1V1"},           {{"O", ""}, "O1V1"},
  };
  for (const auto& c : casi) EXPECT_EQ(ChiaveDaLettere(c.lettere), QString::fromLatin1(c.chiave));
}

TEST(CelleModello, EachCellTakesTheFirstFreePhotoOfItsKind) {
  EXPECT_EQ(TipoCella(193, 129), "O");
  EXPECT_EQ(TipoCella(100, 150), "V");
  EXPECT_EQ(TipoCella(200, 200), "V");  // a square cell asks for a portrait photo
  // the portrait photo inserted first still takes the portrait cell
  EXPECT_EQ(AssegnaFotoCelle({"O", "V"}, {"V", "O"}), (std::vector<int>{2, 1}));
  // two of a kind take the cells of that kind in line order
  EXPECT_EQ(AssegnaFotoCelle({"O", "V", "O"}, {"O", "Q", "V"}), (std::vector<int>{1, 3, 2}));
  // a square photo counts as landscape, so a square cell stays empty
  EXPECT_EQ(AssegnaFotoCelle({"V"}, {"Q"}), (std::vector<int>{0}));
}

TEST(TuttaPagina, CentredFourPixelsBeyondTheEdgesItFills) {
  const struct {
    const char* formato;
    int W, H;
    double rapporto;
    BoxFoto atteso;
  } casi[] = {
      {"orizz", 700, 490, 1.5, {-4, 9, 708, 472}},    {"orizz", 669, 473, 1.5, {-4, 11, 677, 451}},
      {"orizz", 669, 473, 0.75, {154, -4, 361, 481}}, {"orizz", 669, 473, 1.0, {94, -4, 481, 481}},
      {"vert", 421, 596, 1.0, {-4, 84, 429, 429}},    {"vert", 421, 596, 0.5, {60, -4, 302, 604}},
      {"quad", 493, 493, 1.5, {-4, 80, 501, 334}},    {"quad", 493, 493, 0.75, {59, -4, 376, 501}},
  };
  for (const auto& c : casi) {
    const BoxFoto b = BoxTuttaPagina(QString::fromLatin1(c.formato), c.W, c.H, c.rapporto);
    SCOPED_TRACE(std::string(c.formato) + " " + std::to_string(c.rapporto));
    EXPECT_EQ(b.x, c.atteso.x);
    EXPECT_EQ(b.y, c.atteso.y);
    EXPECT_EQ(b.larghezza, c.atteso.larghezza);
    EXPECT_EQ(b.altezza, c.atteso.altezza);
  }
}

TEST(Griglia, CellsInsideThePageApartAndPhotosKeepTheirProportions) {
  for (const QSize pagina : {QSize(669, 473), QSize(421, 596), QSize(493, 493)}) {
    for (int n = 1; n <= 9; ++n) {
      std::vector<QRect> box;
      for (int i = 1; i <= n; ++i) {
        const double rapporto = i % 2 ? 1.5 : 0.75;
        const QStringList c = CellaGriglia(n, i, pagina.width(), pagina.height(), rapporto);
        ASSERT_EQ(c.size(), 5);
        const QRect r(c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toInt());
        SCOPED_TRACE(QStringLiteral("%1 foto, %2").arg(n).arg(i).toStdString());
        EXPECT_TRUE(QRect(QPoint(0, 0), pagina).contains(r));
        EXPECT_NEAR(double(r.width()) / r.height(), rapporto, 0.02);
        // large enough to be seen: a good share of the page's nth part
        EXPECT_GT(r.width() * r.height(), pagina.width() * pagina.height() / (n * 6));
        for (const QRect& altro : box) EXPECT_FALSE(altro.intersects(r));
        box.push_back(r);
      }
    }
  }
}

class ModelliInstallati : public ::testing::Test {
 protected:
  void SetUp() override {
    resetFondazione();
    resetEditor();
    resetStatoPagine();
    resetProgetto();
    fondazione().SottocartellaModello = QStringLiteral("/Modello_O");
  }
  void TearDown() override {
    resetFondazione();
    resetEditor();
    resetStatoPagine();
    resetProgetto();
  }
};

TEST_F(ModelliInstallati, EveryKeyOfTheInstallationFindsALineOfThatKey) {
  GeneratoreCasuale caso(3);
  for (const auto& [categoria, massimo] :
       {std::pair{QStringLiteral("classici\\"), 3}, std::pair{QStringLiteral("fantasia\\"), 6}}) {
    navigatori().CategoriaLayout = categoria;
    for (const QString& suffisso : {QString(), QStringLiteral("_Lab")}) {
      progetto().SuffissoLayout = suffisso;
      for (int n = 1; n <= massimo; ++n)
        for (int o = 0; o <= n; ++o) {
          QStringList lettere;
          for (int k = 0; k < n; ++k) lettere.append(k < o ? "O" : "V");
          const QString chiave = ChiaveDaLettere(lettere);
          const SceltaModello s = ScegliModello(n, chiave, caso);
          ASSERT_EQ(s.esito, EsitoModello::Trovato)
              << s.file.toStdString() << " " << chiave.toStdString();
          EXPECT_EQ(s.riga.chiave, chiave);
          EXPECT_EQ(int(s.riga.celle.size()), n);
          EXPECT_TRUE(s.file.endsWith(QStringLiteral("/dati") + suffisso + ".txt"));
        }
    }
  }
}

TEST_F(ModelliInstallati, AMissingFileOrKeyIsToldByTheRealFileAndFolder) {
  GeneratoreCasuale caso(3);
  navigatori().CategoriaLayout = QStringLiteral("classici\\");
  progetto().SuffissoLayout = QStringLiteral("_Lab");
  PagineSenzaModello mancanti;
  // no file for 4 photos in the classic set
  const SceltaModello s4 = ScegliModello(4, "O4", caso);
  EXPECT_EQ(s4.esito, EsitoModello::FileMancante);
  mancanti.Aggiungi(s4, "O4", 3);
  mancanti.Aggiungi(ScegliModello(4, "O2V2", caso), "O2V2", 5);
  const SceltaModello nessuna = ScegliModello(2, "O9", caso);
  EXPECT_EQ(nessuna.esito, EsitoModello::ChiaveMancante);
  mancanti.Aggiungi(nessuna, "O9", 7);
  const QString m = mancanti.Messaggio();
  EXPECT_TRUE(
      m.contains("NON esiste il file ''dati_Lab.txt'' nella cartella ''Layout_4'': pagine 3, 5"))
      << m.toStdString();
  EXPECT_TRUE(m.contains(
      "nessun layout ''O9'' nel file ''dati_Lab.txt'' della cartella ''Layout_2'': pagina 7"))
      << m.toStdString();
  EXPECT_TRUE(PagineSenzaModello().Messaggio().isEmpty());
}

}  // namespace
}  // namespace q4::prova
