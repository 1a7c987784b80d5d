// The installation's layout templates and navigator menus as the program reads them: every line
// of every template file parses, holds n boxes of its key's classes inside its page canvas with a
// margin and apart from each other, and has its thumbnail; every key of n photos is served.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <cmath>

#include "album/DatiAlbum.h"
#include "editor/navigators/FileLayout.h"
#include "editor/navigators/MenuCategorie.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/GeometriaFormato.h"
#include "foundation/StatoFondazione.h"

namespace q4::prova {
namespace {

// The page canvas of a format and printer, as the page editor lays it out.
QSize PaginaDi(const QString& formato, bool laser) {
  // Only the page state is cleared here; the album state keeps what earlier calls left. Format and
  // printer must be in album() before ImpostaFormatoPagina runs, since the window measures passed
  // to it carry neither. The result comes back through fondazione(), which stays set for this
  // format after the return.
  resetFondazione();
  album().FormatoAlbum = formato;
  album().TipoStampante = ComeFlag(laser);
  FinestraFormatoPagina fin;
  fin.LarghezzaInterna = 1130;
  fin.AltezzaInternaNavigatore = 153;
  fin.AltezzaNavigatore = 153;
  ImpostaFormatoPagina(fin);
  const StatoFondazione& f = fondazione();
  return {int(std::lround(f.PaginaLarghezza)), int(std::lround(f.PaginaAltezza))};
}

// The n + 1 keys a template file of n photos may use, from all landscape to all portrait. A class
// with no photo is left out of the key: n = 2 gives "O2", "O1V1", "V2".
QStringList ChiaviDi(int n) {
  QStringList k;
  for (int o = n; o >= 0; --o) {
    QString c;
    if (o > 0) c += QStringLiteral("O") + QString::number(o);
    if (n - o > 0) c += QStringLiteral("V") + QString::number(n - o);
    k.append(c);
  }
  return k;
}

// formato is also the last part of the test's name, so it may hold only letters, digits and
// underscores.
struct Caso {
  const char* formato;
  const char* sottocartella;
};

class LayoutGenerati : public ::testing::TestWithParam<Caso> {
 protected:
  // Both states are global and outlive a test, so both are put back here.
  void TearDown() override {
    resetFondazione();
    resetAlbum();
  }
};

TEST_P(LayoutGenerati, EveryLineFitsItsKeyAndPage) {
  const Caso c = GetParam();
  const QString formato = QString::fromLatin1(c.formato);
  const bool quadrato = formato == u"quad";
  int righeViste = 0;
  for (bool laser : {true, false}) {
    if (quadrato && !laser) continue;  // one set of templates for both printers
    const QSize pagina = PaginaDi(formato, laser);
    ASSERT_GT(pagina.width(), 0);
    const QString suffisso = laser ? QString() : QStringLiteral("_Lab");
    for (const QString& famiglia : {QString(), QStringLiteral("Layout10x15")}) {
      // Width over height of a landscape photo: 4:3 for the plain family, 3:2 for Layout10x15. A
      // portrait box uses the inverse.
      const double rapporto = famiglia.isEmpty() ? 4.0 / 3.0 : 3.0 / 2.0;
      for (const auto& [set, massimo] : {std::pair{QStringLiteral("LayoutClassico"), 3},
                                         std::pair{QStringLiteral("Layout"), 6}}) {
        for (int n = 1; n <= massimo; ++n) {
          const QString rel = FileDatiLayoutRelativo(famiglia, set, n, suffisso);
          const QString file = PercorsoProgrammaLettura(rel);
          std::vector<RigaLayout> righe;
          // A file that can't be read ends the whole test for this format, so the templates after
          // it go unchecked.
          ASSERT_TRUE(LeggiFileLayout(file, righe)) << rel.toStdString();
          QSet<int> numeri;
          QSet<QString> chiavi;
          for (const RigaLayout& r : righe) {
            ++righeViste;
            const std::string dove = rel.toStdString() + " riga " + std::to_string(r.numero);
            EXPECT_FALSE(numeri.contains(r.numero)) << dove;
            numeri.insert(r.numero);
            EXPECT_TRUE(ChiaviDi(n).contains(r.chiave)) << dove;
            chiavi.insert(r.chiave);
            ASSERT_EQ(int(r.celle.size()), n) << dove;
            int o = 0, v = 0;
            std::vector<QRect> box;
            for (const CellaLayout& cella : r.celle) {
              // Whatever is not "O" is counted as "V" below, an empty class too, which is why
              // emptiness is checked on its own.
              const QString classe = cella.Classe();
              EXPECT_FALSE(classe.isEmpty()) << dove;
              (classe == u"O" ? o : v)++;
              // The photo's own proportions: the photo fitted to the box's height is the box.
              const double atteso = classe == u"O" ? rapporto : 1 / rapporto;
              // With 4:3 a box 300 high may be 392 wide (1.307), but not 390 (1.300).
              EXPECT_NEAR(cella.larghezza / cella.altezza, atteso, 0.03) << dove;
              // Positions and sizes are cut to whole pixels. QRect::right() is left + width - 1,
              // so on a page 500 wide a box at 10 may be 481 wide: its right edge is then 490, the
              // limit.
              const QRect q(int(cella.x), int(cella.y), int(cella.larghezza), int(cella.altezza));
              EXPECT_GE(q.left(), 10) << dove;
              EXPECT_GE(q.top(), 10) << dove;
              EXPECT_LE(q.right(), pagina.width() - 10) << dove;
              EXPECT_LE(q.bottom(), pagina.height() - 10) << dove;
              // Comparing with the earlier boxes alone meets each pair once. Boxes that only touch
              // pass: one ending at pixel 109 and one starting at 110 do not intersect.
              for (const QRect& altro : box) EXPECT_FALSE(altro.intersects(q)) << dove;
              box.push_back(q);
            }
            // The key is built again from the boxes counted, so a key that is valid for n but
            // describes other boxes fails: one "O" and two "V" must stand under "O1V2".
            QString chiave;
            if (o > 0) chiave += QStringLiteral("O") + QString::number(o);
            if (v > 0) chiave += QStringLiteral("V") + QString::number(v);
            EXPECT_EQ(chiave, r.chiave) << dove;
            const QString miniatura =
                PercorsoProgrammaLettura(CartellaLayoutRelativa(famiglia, set, n) +
                                         QLatin1Char('/') + r.numeroTesto + QStringLiteral(".jpg"));
            // QImage is null both for a missing file and for one that can't be decoded, so this
            // covers the two cases.
            EXPECT_FALSE(QImage(miniatura).isNull()) << dove;
          }
          EXPECT_EQ(chiavi.size(), n + 1) << rel.toStdString() << ": every key is served";
        }
      }
    }
  }
  // One line per key would give 36 lines per family, so 72 for "quad" and 144 for the formats with
  // two printers. The square templates therefore need more than one line for some keys.
  EXPECT_GT(righeViste, 100);
}

TEST_P(LayoutGenerati, MenusOfTheFormat) {
  const Caso c = GetParam();
  // Called for its effect, not its result: the paths read from fondazione() further down depend on
  // the format set here.
  PaginaDi(QString::fromLatin1(c.formato), true);
  const auto sfondi = LeggiMenuCategorie(FileMenuSfondi());
  ASSERT_TRUE(sfondi.has_value());
  ASSERT_GE(sfondi->size(), 3U);
  EXPECT_EQ(sfondi->front().didascalia, QStringLiteral("Pittorico"));
  bool dialogo = false, personale = false;
  for (const VoceCategoria& v : *sfondi) {
    dialogo = dialogo || VoceSfondiPersonali(v.didascalia);
    personale = personale || CategoriaPersonale(v.didascalia);
    // The dialog entry and the personal category are not checked for pictures. For the others the
    // names run from 1 to numero, padded to two digits: 1 is "01.jpg", 12 is "12.jpg".
    if (!VoceSfondiPersonali(v.didascalia) && !CategoriaPersonale(v.didascalia)) {
      // A drawn category has its numbered pictures.
      for (int k = 1; k <= v.numero; ++k)
        EXPECT_TRUE(QFileInfo::exists(PercorsoProgrammaLettura(
            fondazione().PercorsoModelliPagina + v.didascalia + QStringLiteral("/nav/") +
            QStringLiteral("%1.jpg").arg(k, 2, 10, QLatin1Char('0')))))
            << v.didascalia.toStdString() << " " << k;
    }
  }
  EXPECT_TRUE(dialogo);
  EXPECT_TRUE(personale);
  const auto layout = LeggiMenuCategorie(FileMenuLayout());
  ASSERT_TRUE(layout.has_value());
  // The size must be certain before the two entries are indexed.
  ASSERT_EQ(layout->size(), 2U);
  EXPECT_EQ((*layout)[0].didascalia, QStringLiteral("classico"));
  EXPECT_EQ((*layout)[1].didascalia, QStringLiteral("fantasia"));
  const StatoFondazione& f = fondazione();
  EXPECT_FALSE(QImage(PercorsoProgrammaLettura(
                          QString(f.PercorsoFondini + QStringLiteral("COPERTINA-NAV-INTERNA.jpg"))))
                   .isNull());
  EXPECT_FALSE(QImage(PercorsoProgrammaLettura(
                          QString(f.SottocartellaModello +
                                  QStringLiteral("/modello pagina/Modello_navigatore.jpg"))))
                   .isNull());
}

INSTANTIATE_TEST_SUITE_P(Formati, LayoutGenerati,
                         ::testing::Values(Caso{"orizz", "Modello_O"}, Caso{"vert", "Modello_V"},
                                           Caso{"quad", "Modello_Q"}),
                         [](const auto& info) { return std::string(info.param.formato); });

}  // namespace
}  // namespace q4::prova
