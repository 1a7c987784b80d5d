// The box of a text fitted by the font table: the numbers of the rule, the line split and the
// weights, the font search, and the fitting of a text object by its kind.
#include <gtest/gtest.h>

#include "album/DatiAlbum.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "tests/texts/AmbienteTesti.h"
#include "texts/AdattaBox.h"
#include "texts/ApplicaTesto.h"

using namespace q4;
using namespace q4::prova;

namespace {

class Adatta : public AmbienteTesti {
 protected:
  FattoriFont arial() const { return FattoriRiga(CercaRigaFont(u"Arial")); }
};

QSize Multi(const QString& testo, const FattoriFont& f, double H = 20) {
  const RigheMisurate m = CalcolaLenLinee(testo, f.maiuscole);
  return BoxMultilinea(H, m.pesoMassimo, m.numero, f, 1);
}

}  // namespace

TEST_F(Adatta, IlBoxMultilineaDaiNumeriDellaRegola) {
  const FattoriFont f = arial();
  EXPECT_DOUBLE_EQ(f.larghezza, 1.10);
  EXPECT_DOUBLE_EQ(f.interlinea, 1.30);
  EXPECT_DOUBLE_EQ(f.maiuscole, 1.5);
  struct Caso {
    const char* nome;
    QString testo;
    std::int32_t righe, peso;
    QSize box;
  };
  const Caso casi[] = {
      // 4.5 and 5.5 round to 4 and 6: M = 6, two lines and one more.
      {"Ciao/Mondo", QStringLiteral("Ciao\nMondo"), 2, 6, {69, 78}},
      // An empty text is one empty line: width H / 1.7, two lines high.
      {"vuoto", QString(), 1, 0, {12, 52}},
      // A trailing line feed leaves an empty last line, which counts.
      {"a capo finale", QStringLiteral("Ciao\n"), 2, 4, {50, 78}},
      // The CR of a CR LF stays on its line and weighs as a capital: 2 + 1.5 = 3.5 -> 4.
      {"CR LF", QStringLiteral("ab\r\nAB"), 2, 4, {50, 78}},
      // Lines of 10.5 (seven capitals) and 10 give 10; lines of 11.5 and 12 give 12.
      {"10.5 e 10", QStringLiteral("ABCDEFG\nabcdefghij"), 2, 10, {107, 78}},
      {"11.5 e 12", QStringLiteral("Ciao Mondo\nabcdefghijkl"), 2, 12, {127, 78}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const RigheMisurate m = CalcolaLenLinee(c.testo, f.maiuscole);
    EXPECT_EQ(m.numero, c.righe);
    EXPECT_EQ(m.pesoMassimo, c.peso);
    EXPECT_EQ(Multi(c.testo, f), c.box);
  }
  // The line count is not cut at 255: 300 lines make a box 301 lines high.
  const QString molte = QString(QStringLiteral("a\n")).repeated(299) + u'a';
  EXPECT_EQ(CalcolaLenLinee(molte, f.maiuscole).numero, 300);
  EXPECT_EQ(Multi(molte, f).height(), qRound(301 * 1.3 * 20));
}

TEST_F(Adatta, IlBoxDiUnaLineaGirataDaiNumeriDellaRegola) {
  const FattoriFont f = arial();
  const RigheMisurate m = CalcolaLenLinee(u"Ciao Mondo", f.maiuscole);
  ASSERT_EQ(m.pesoMassimo, 12);  // 11.5 rounds to 12
  const struct {
    double angolo;
    QSize box;
  } casi[] = {{0, {140, 30}}, {30, {104, 71}}, {90, {30, 152}}, {-30, {104, 71}}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.angolo);
    EXPECT_EQ(BoxSingolaLinea(20, m.pesoMassimo, f, c.angolo), c.box);
  }
  // The angle keeps its decimals whether it is written with "," or ".".
  EXPECT_DOUBLE_EQ(LeggiAngolo(u"12,5"), 12.5);
  EXPECT_DOUBLE_EQ(LeggiAngolo(u"-12.5"), -12.5);
  EXPECT_DOUBLE_EQ(LeggiAngolo(u""), 0);
}

TEST_F(Adatta, UnDivisoreCheValeZeroContaUno) {
  const FattoriFont zero{0, 1.3, 1.5};
  const FattoriFont uno{1, 1.3, 1.5};
  EXPECT_EQ(BoxMultilinea(20, 6, 2, zero, 1), BoxMultilinea(20, 6, 2, uno, 1));
  EXPECT_EQ(BoxSingolaLinea(20, 12, zero, 0), BoxSingolaLinea(20, 12, uno, 0));
  EXPECT_EQ(BoxMultilinea(20, 6, 2, zero, 1).width(), qRound(20 / 1.9 * 6 + 20 / 1.7));
}

TEST_F(Adatta, IPesiSiContanoSulByteWindows1252) {
  // Lower case, accented letters of either case, the euro sign: 1. Capitals, digits, blanks,
  // punctuation, and a character the code page lacks (read as "?"): the capital weight.
  EXPECT_EQ(PesaLaLinea(u"àÈé€{|}~", 2), 8);
  EXPECT_EQ(PesaLaLinea(u"A1 .", 2), 8);
  EXPECT_EQ(PesaLaLinea(QString(QChar(0x4E2D)), 3), 3);
  EXPECT_EQ(PesaLaLinea(u"`", 5), 1);  // code 96 is the first to weigh 1
  EXPECT_EQ(PesaLaLinea(u"_", 5), 5);  // 95
}

TEST_F(Adatta, LaRicercaDelFontIgnoraMaiuscoleESpazi) {
  const std::int16_t arial = CercaRigaFont(u"Arial");
  ASSERT_GE(arial, 0);
  EXPECT_EQ(cercaDimFont(u"arial ", u"orizz", 0).riga, arial);
  EXPECT_EQ(cercaDimFont(u"  ARIAL", u"vert", 0).altezzaMassima, 36);
  EXPECT_EQ(cercaDimFont(u"Arial", u"quad", 0).altezzaMassima, 28);
  EXPECT_EQ(cercaDimFont(u"Arial", u"orizz", 0).altezzaMassima, 40);
  EXPECT_EQ(cercaDimFont(u"Arial", u"altro", 0).altezzaMassima, 0);
  // A name the table lacks leaves the previous row in force.
  const FontTrovato nessuno = cercaDimFont(u"Nessun Font", u"orizz", 5);
  EXPECT_EQ(nessuno.riga, 5);
  EXPECT_EQ(nessuno.fattori.larghezza, FattoriRiga(5).larghezza);
}

TEST_F(Adatta, UnOggettoSiAdattaConLaRegolaDelSuoTipo) {
  const int multi = Oggetto(tela, {{"KIND", "11"},
                                   {"FONTNAME", "arial"},
                                   {"FONTHEIGHT", "20"},
                                   {"TEXT", "Ciao\nMondo"},
                                   {"FONTANGLE", "45"}});
  const int linea = Oggetto(tela, {{"KIND", "6"},
                                   {"FONTNAME", "Arial"},
                                   {"FONTHEIGHT", "20"},
                                   {"TEXT", "Ciao Mondo"},
                                   {"FONTANGLE", "-30"}});
  AdattaBoxTesto(tela, multi);
  AdattaBoxTesto(tela, linea);
  EXPECT_EQ(P(tela, multi, "WIDTH"), QStringLiteral("69"));  // the angle plays no part
  EXPECT_EQ(P(tela, multi, "HEIGHT"), QStringLiteral("78"));
  EXPECT_EQ(P(tela, linea, "WIDTH"), QStringLiteral("104"));  // -30 counts as 30
  EXPECT_EQ(P(tela, linea, "HEIGHT"), QStringLiteral("71"));
  EXPECT_EQ(fondazione().RigaFontCorrente, CercaRigaFont(u"Arial"));
}
