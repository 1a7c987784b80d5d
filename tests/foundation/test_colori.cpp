// Colours between their number and their text, the test whether a box has left the page, and
// the row of a personal background.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "album/RoutineFoto.h"
#include "album/SfondiPersonali.h"
#include "foundation/StatoFondazione.h"
#include "tests/support/TempHome.h"

namespace q4 {
namespace {

TEST(Colori, ColoreInStringa) {
  const std::pair<double, QString> casi[] = {
      {0, u"0;0;0"_qs},
      {255, u"255;0;0"_qs},
      {65280, u"0;255;0"_qs},
      {16711680, u"0;0;255"_qs},
      {16777215, u"255;255;255"_qs},
      {4210752, u"64;64;64"_qs},
      {128 + 256 * 64 + 65536 * 32, u"128;64;32"_qs},
      {254.6, u"255;0;0"_qs},       // to the nearest whole number first
      {16777216 + 1, u"1;0;0"_qs},  // beyond three bytes: each part keeps its own byte
      {-1, u"255;0;0"_qs},          // as the 32-bit arithmetic gives it
      {1e12, u"0;0;0"_qs},          // beyond 32 bits: no colour
      {std::numeric_limits<double>::quiet_NaN(), u"0;0;0"_qs},
      {std::numeric_limits<double>::infinity(), u"0;0;0"_qs},
  };
  for (const auto& [valore, atteso] : casi) EXPECT_EQ(ColoreInStringa(valore), atteso) << valore;
}

TEST(Colori, StringaInColoreEIlSuoContrario) {
  EXPECT_EQ(StringaInColore(0, 0, 255), 16711680.0f);
  EXPECT_EQ(StringaInColore(255, 0, 0), 255.0f);
  EXPECT_EQ(StringaInColore(255, 255, 255), 16777215.0f);
  // Every colour comes back the same through its text, exactly in single precision.
  for (int r = 0; r < 256; r += 51)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 85) {
        const float c = StringaInColore(std::int16_t(r), std::int16_t(g), std::int16_t(b));
        EXPECT_EQ(ColoreInStringa(c),
                  QString::number(r) + u';' + QString::number(g) + u';' + QString::number(b));
      }
  // Parts beyond a byte do not overflow the sum.
  EXPECT_EQ(StringaInColore(32767, 32767, 32767), float(32767.0 * 65536 + 32767.0 * 256 + 32767));
}

struct CasoPagina {
  double sinistra, alto, larghezza, altezza;
  bool fuori;
  const char* descrizione;
};

TEST(FuoriPagina, SoloUnRettangoloDelTuttoFuori) {
  resetFondazione();
  fondazione().PaginaLarghezza = 692;
  fondazione().PaginaAltezza = 490;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CasoPagina casi[] = {
      {10, 10, 100, 100, false, "inside"},
      {-100, 10, 100, 50, false, "right edge exactly 0 still touches"},
      {-100.5, 10, 100, 50, true, "right edge left of the page"},
      {10, -60, 50, 60, false, "bottom edge exactly 0"},
      {10, -61, 50, 60, true, "bottom edge above the page"},
      {692, 10, 50, 50, false, "left exactly the page width"},
      {692.01, 10, 50, 50, true, "left beyond the width"},
      {10, 490, 50, 50, false, "top exactly the page height"},
      {10, 491, 50, 50, true, "top beyond the height"},
      {-50, -50, 900, 700, false, "covering the page"},
      {nan, 10, 50, 50, true, "not a number"},
  };
  for (const CasoPagina& c : casi)
    EXPECT_EQ(FuoriPagina(c.sinistra, c.alto, c.larghezza, c.altezza), c.fuori) << c.descrizione;
  resetFondazione();
}

TabellaSfondiPersonali Tabella() {
  TabellaSfondiPersonali t(201);
  auto riga = [&](int i, const char* file, const char* origine) {
    t[std::size_t(i)][ColCartellaNav] = u"/lavoro/SfondiPersonali/orizzontali/nav/"_qs;
    t[std::size_t(i)][ColNomeFile] = QString::fromLatin1(file);
    t[std::size_t(i)][ColOrigine] = QString::fromLatin1(origine);
    t[std::size_t(i)][ColCartellaPagina] = u"/lavoro/SfondiPersonali/orizzontali/pagina/"_qs;
  };
  riga(1, "07.jpg", "P");
  riga(2, "105.jpg", "P");
  riga(3, "12.jpg", "G");
  riga(4, "07.jpg", "G");  // the same number again: the first row wins
  // Row 5 ends the table; row 6 is never reached.
  riga(6, "33.jpg", "G");
  return t;
}

TEST(CercaRigaSfondo, TrovaLaPrimaRigaPerNumero) {
  const TabellaSfondiPersonali t = Tabella();
  const std::pair<QString, int> casi[] = {
      {u"7"_qs, 1},   {u"07"_qs, 1}, {u"105"_qs, 2}, {u"12"_qs, 3},
      {u"7,0"_qs, 1}, {u"5"_qs, 0},  {u"33"_qs, 0},  // after the end of the table
      {u"abc"_qs, 0}, {u""_qs, 0},
  };
  for (const auto& [numero, riga] : casi)
    EXPECT_EQ(CercaRigaSfondo(numero, t), riga) << numero.toStdString();
  EXPECT_EQ(CercaRigaSfondo(u"7"_qs, TabellaSfondiPersonali{}), 0);
  // A table with no end row stops at its last row.
  TabellaSfondiPersonali piena(3);
  for (auto& r : piena) r = {u"n/"_qs, u"09.jpg"_qs, {}, {}, {}, u"p/"_qs, {}};
  EXPECT_EQ(CercaRigaSfondo(u"9"_qs, piena), 1);
  EXPECT_EQ(CercaRigaSfondo(u"10"_qs, piena), 0);
}

TEST(CercaRigaSfondo, SenzaTabellaCercaNegliSfondiDellAlbum) {
  resetSfondiPersonali();
  EXPECT_EQ(CercaRigaSfondo(u"7"_qs), 0);  // an album without personal backgrounds
  sfondiPersonali().SfondiPersonaliAlbum = Tabella();
  EXPECT_EQ(CercaRigaSfondo(u"105"_qs), 2);
  EXPECT_EQ(CercaRigaSfondo(u"33"_qs), 0);
  resetSfondiPersonali();
}

TEST(CercaRigaSfondo, LaRiga0NonEUnoSfondo) {
  TabellaSfondiPersonali t = Tabella();
  // Whatever row 0 holds, it never names the background that was not found.
  t[0] = {u"n/"_qs, u"99.jpg"_qs, {}, {}, {}, u"/altrove/"_qs, {}};
  EXPECT_EQ(PercorsoSfondoPersonale(t, CercaRigaSfondo(u"5"_qs, t)), QString());
  EXPECT_EQ(PercorsoSfondoPersonale(t, CercaRigaSfondo(u"105"_qs, t)),
            u"/lavoro/SfondiPersonali/orizzontali/pagina/105.jpg"_qs);
  EXPECT_EQ(PercorsoSfondoPersonale(t, 201), QString());
  EXPECT_EQ(PercorsoSfondoPersonale(t, -3), QString());
  EXPECT_EQ(PercorsoSfondoPersonale(t, 5), QString());  // a row without a file
  EXPECT_EQ(PercorsoSfondoPersonale(TabellaSfondiPersonali{}, 1), QString());
}

}  // namespace
}  // namespace q4
