// The built-in font table: the rows tuned one by one exactly as given, every other row
// following the rules of its family and kind, and the lookup by font name.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <set>

#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"

namespace q4 {
namespace {

// The text editor's font list, in table order.
const char* const ElencoFont =
    "Abbey Medium Extended; AlphaRope; Amadeus Regular; Andalus; Angelina; Angsana New; "
    "Angsana New Corsivo; Angsana New Grassetto; Angsana New Grassetto Corsivo; Aparajita; "
    "Aparajita Italic; Aparajita Bold; Aparajita Bold Italic; Arial; Arial Corsivo; Arial "
    "Grassetto; Arial Grassetto Corsivo; Arial Black; Awaken; Bandy Regular; Bauhaus Two; "
    "BelindaRGUEZ; Brave; Browallia New; Browallia New Italic; Browallia New Bold; Browallia "
    "New Bold Italic; Cafeta; Calibri; Calibri Italic; Calibri Bold; Calibri Bold Italic; "
    "Candara; Candara Italic; Candara Bold; Candara Bold Italic; Casa Sans; ChopinScript; "
    "Circuit; Comic Sans MS; Comic Sans MS Grassetto; Consolas; Consolas Italic; Consolas "
    "Bold; Consolas Bold Italic; Constantia; Constantia Italic; Constantia Bold; Constantia "
    "Bold Italic; Corbel; Corbel Italic; Corbel Bold; Corbel Bold Italic; Cordia New; Cordia "
    "New Italic; Cordia New Bold; Cordia New Bold Italic; Courier New; Courier New Corsivo; "
    "Courier New Grassetto; Courier New Grassetto Corsivo; Craftopia Love; Christmas Tree; "
    "Crookers; DaunPenh; David; David Bold; Debussy; DilleniaUPC; DilleniaUPC Corsivo; "
    "DilleniaUPC Grassetto; DilleniaUPC Grassetto Corsivo; Disintegration; DokChampa; Doris "
    "P Grassetto; Dymo; Eastside Motel; Ebrima; Ebrima Grassetto; EcuyerDAX; English 111 "
    "Vivace BT; Estrangelo Edessa; Euphemia; Evil Dead; Feedback Loud Grassetto; Franklin "
    "Gothic Medium; Gabriola; Generic Uncials 'Snowcapped'; Georgia; Georgia Corsivo; "
    "Georgia Grassetto; Georgia Grassetto Corsivo; Ginko; Gisha; Gisha Grassetto; Godzilla; "
    "Harting Plain; HeartFont; Honey Script Light; Impact; Initials With Curls; Iskoola "
    "Pota; IskoolaPota-Bold; IrisUPC; IrisUPC Italic; IrisUPC Bold; IrisUPC Bold Italic; "
    "Kalinga; Kalinga Bold; Kingthings Bloone!; Khmer UI; Khmer UI Grassetto; Kokila; Kokila "
    "Italic; Kokila Bold; Kokila Bold Italic; Landliebe; Leelawadee; Leelawadee Grassetto; "
    "Levenim MT; Levenim MT Bold; Lilith Regular; Lucida Console; Magrilinha All Caps; "
    "Maiandra GD; ManuskriptGotisch; Masquerade; MeltdownMF; Morgan Regular; Microsoft "
    "Himalaya; Microsoft PhagsPa; Microsoft PhagsPa Bold; Microsoft Sans Serif; MIcrosoft "
    "Tai Le; MIcrosoft Tai Le Bold; Microsoft Yi Baiti; Miriam; Mongolian Baiti; MV Boli; "
    "Narkisim; Notepad Regular; Nu-century-gothic Grassetto; Nyala; OctemberScript; Sakkal "
    "Majalla; Sakkal Majalla Grassetto; Palatino Linotype; Palatino Linotype Corsivo; "
    "Palatino Linotype Grassetto; Palatino Linotype Grassetto Corsivo; Plantagenet Cherokee; "
    "POSTOFFICE; Ren & Stimpy; Riesling; RiordonFancy; Rod; SaloonExt Th; Sciallo; Segoe "
    "Script; Segoe Script Bold; Sherwood Regular; Shonar Bangla; Shonar Bangla Bold; Shruti; "
    "Shruti Bold; Showguide Normal; Simplified Arabic; Simplified Arabic Bold; Sixties; "
    "SolsticeOfSuffering; StarshineMF; Sylfaen; Taco Salad; Tahoma; Tahoma Grassetto; Thick "
    "Chocolate; Times and Times again; Times New Roman; Times New Roman Corsivo; Times New "
    "Roman Grassetto; Times New Roman Grassetto corsivio; Traditional Arabic; Traditional "
    "Arabic Bold; Trebuchet MS; Trebuchet MS Corsivo; Trebuchet MS Grassetto; Trebuchet MS "
    "Grassetto Corsivo; Twinkle; Ubuntu-Title; Utsaah; Utsaah Italic; Utsaah Bold; Utsaah "
    "Bold Italic; Vani; Vani Bold; Verdana; Verdana Corsivo; Verdana Grassetto; Verdana "
    "Grassetto Corsivo; Vijaya; Vijaya Bold; Vrinda; Vrinda Bold; WinterNight DB; Wood 2; "
    "YellowSubmarine; Z Dabble Down";

// Follows the built-in font table from its text lines to the lookups made on it. CaricaTabellaFont
// fills RigheFont in the shared state, then DivideTabellaFont cuts each line at its "|" separators
// into the trimmed cells of TabellaFont, which CellaFont and CercaRigaFont read. Lines are counted
// from 1 and rows from 0, so line i becomes row i - 1. Some rows are compared cell by cell; the
// others are held to ranges, and styled faces to their regular face. The load must come before the
// split, and a changed line shows in the cells only after another split.
struct RigaData {
  int riga;
  std::array<const char*, ColonneFont> celle;
};

const RigaData RigheDate[] = {
    {0,
     {"Abbey Medium Extended", "abbey_m1.ttf", "0.90", "1.00", "48,38,36", "0", "1.5",
      "0.600 , 0.000"}},
    {2,
     {"Amadeus Regular", "Amadeus Regular.ttf", "1.20", "1.30", "36,32,28", "5", "1.4",
      "0.400 , 0.000"}},
    {3, {"Andalus", "andlso.ttf", "1.20", "2.00", "30,26,22", "5", "1.5", "0.300 , 0.000"}},
    {13, {"Arial", "ARIAL.ttf", "1.10", "1.30", "40,36,28", "6", "1.5", "0.500 , 0.000"}},
    {21,
     {"BelindaRGUEZ", "belindaRGUEZ.ttf", "1.15", "1.30", "28,28,30", "0", "1.5", "0.480 , 0.000"}},
    {22, {"Brave", "BRAVE.otf", "0.85", "1.20", "40,36,32", "0", "1.0", "0.500 , 0.000"}},
    {61,
     {"Craftopia Love", "CRAFL___.TTF", "0.80", "1.10", "38,38,30", "0", "1.3", "0.700 , 0.000"}},
    {62, {"Christmas Tree", "XTREE.TTF", "0.52", "1.00", "48,38,30", "0", "1.0", "0.900 , 0.000"}},
    {63, {"Crookers", "crookers.ttf", "1.10", "1.20", "38,34,32", "6", "1.2", "0.430 , 0.000"}},
    {80,
     {"English 111 Vivace BT", "E111Viva.ttf", "2.00", "1.30", "34,32,26", "0", "2.6",
      "0.000 , 0.000"}},
    {90,
     {"Georgia Grassetto", "georgiab.ttf", "0.95", "1.30", "40,34,30", "4", "1.5",
      "0.000 , 0.000"}},
    {98,
     {"Honey Script Light", "HoneyScript-Light.ttf", "2.80", "1.30", "34,30,26", "0", "2.5",
      "0.000 , 0.000"}},
    {133,
     {"MIcrosoft Tai Le", "taile.ttf", "1.15", "1.40", "36,32,26", "0", "1.3", "0.000 , 0.000"}},
    {145,
     {"Sakkal Majalla Grassetto", "majallab.ttf", "1.55", "1.50", "36,32,28", "0", "1.3",
      "0.000 , 0.000"}},
    {146,
     {"Palatino Linotype", "pala.ttf", "1.20", "1.40", "34,30,26", "0", "1.5", "0.000 , 0.000"}},
    {154,
     {"RiordonFancy", "RiordonFancy.ttf", "0.80", "2.50", "15,13,13", "0", "1.4", "0.000 , 0.000"}},
    {155, {"Rod", "rod.tff", "0.80", "1.10", "46,38,30", "0", "1.1", "0.000 , 0.000"}},
    {180,
     {"Times New Roman Grassetto corsivio", "timesbi.ttf", "1.25", "1.40", "40,34,28", "0", "1.5",
      "0.000 , 0.000"}},
    {204, {"Wood 2", "Wood 2.ttf", "0.40", "1.10", "34,28,26", "0", "1.5", "0.000 , 0.000"}},
};

class TabellaFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is shared by all tests in the process, so it is emptied first; the split comes
    // last because it works on the lines just loaded.
    resetFondazione();
    CaricaTabellaFont();
    DivideTabellaFont();
  }
  // Clears the table again, so that lines rewritten by one test cannot reach another suite that
  // uses the same state.
  void TearDown() override { resetFondazione(); }
  // The access is checked: a row past the end throws, and so does a negative one, which turns into
  // a huge unsigned index. The result refers into the table itself, so it should not be kept
  // across a reset or a new split.
  static const RigaTabellaFont& Riga(int r) {
    return fondazione().TabellaFont.at(static_cast<std::size_t>(r));
  }
};

// A decimal with a point as a whole number of its last place ("1.10" -> 110); -1 when the
// text is not of the form d.dd (decimali 2) or d.d (decimali 1).
int Centesimi(const QString& s, int decimali) {
  // The count of decimals goes into the pattern, and the anchors refuse anything before or after
  // the number, a second digit before the point included.
  const QRegularExpression forma(QStringLiteral("^(\\d)\\.(\\d{%1})$").arg(decimali));
  const auto m = forma.match(s);
  if (!m.hasMatch()) return -1;
  // With one decimal "2.6" gives 2 * 10 + 6 = 26. Whole numbers let the tests add a fixed step and
  // compare exactly, without the rounding of floating point.
  return m.captured(1).toInt() * (decimali == 2 ? 100 : 10) + m.captured(2).toInt();
}

TEST_F(TabellaFontTest, DimensioniDellaTabella) {
  const StatoFondazione& f = fondazione();
  EXPECT_EQ(f.NumeroFont, 207);
  // One slot more than there are fonts, since slot 0 stays empty. The check is an ASSERT because
  // the next line reads that slot.
  ASSERT_EQ(f.RigheFont.size(), 208u);
  EXPECT_TRUE(f.RigheFont[0].isEmpty());
  for (std::size_t i = 1; i < f.RigheFont.size(); ++i) EXPECT_FALSE(f.RigheFont[i].isEmpty()) << i;
  EXPECT_EQ(f.TabellaFont.size(), 207u);
}

TEST_F(TabellaFontTest, NomiNellOrdineDellElenco) {
  const QStringList nomi = QString::fromLatin1(ElencoFont).split(QStringLiteral("; "));
  // Must hold before the loop, which uses each position in this list as a row of the table.
  ASSERT_EQ(nomi.size(), 207);
  for (int r = 0; r < nomi.size(); ++r) EXPECT_EQ(Riga(r)[0], nomi[r]) << "row " << r;
}

TEST_F(TabellaFontTest, RigheDateEsatte) {
  for (const RigaData& d : RigheDate) {
    for (int c = 0; c < ColonneFont; ++c)
      EXPECT_EQ(Riga(d.riga)[static_cast<std::size_t>(c)], QString::fromLatin1(d.celle[c]))
          << "row " << d.riga << " column " << c;
  }
}

// The stored lines: eight fields with a blank on each side of every separator, the width
// factors lined up in one column, and the first comma inside the field of the heights (a
// reader cuts the lines there).
TEST_F(TabellaFontTest, FormaDelleRighe) {
  // Not yet known: the first line sets the column, and the other 206 must match it.
  int colonnaLarghezza = -1;
  for (int i = 1; i <= 207; ++i) {
    const QString& riga = fondazione().RigheFont[static_cast<std::size_t>(i)];
    SCOPED_TRACE(riga.toStdString());
    EXPECT_EQ(riga.count(u'|'), 7);
    for (qsizetype p = riga.indexOf(u'|'); p >= 0; p = riga.indexOf(u'|', p + 1)) {
      // Stops the test before the next line would read the character at -1.
      ASSERT_GT(p, 0);
      EXPECT_EQ(riga[p - 1], u' ');
      EXPECT_EQ(riga[p + 1], u' ');
    }
    const qsizetype secondo = riga.indexOf(u'|', riga.indexOf(u'|') + 1);
    // The search starts at the second separator because names and files can hold digits too, as
    // "Wood 2" and "Wood 2.ttf" do; the first digit after it belongs to the width factor.
    const qsizetype inizio = riga.indexOf(QRegularExpression(QStringLiteral("\\d")), secondo);
    if (colonnaLarghezza < 0) colonnaLarghezza = static_cast<int>(inizio);
    EXPECT_EQ(inizio, colonnaLarghezza);
    qsizetype quarto = -1;
    // Starting from -1, the first pass searches from position 0 and each later one just past the
    // separator found before. After four passes this is the separator that opens the fifth field,
    // the heights.
    for (int k = 0; k < 4; ++k) quarto = riga.indexOf(u'|', quarto + 1);
    // A comma in the name, file or factors would come first and fail here, and so would a line
    // with no comma, where the search gives -1.
    EXPECT_GT(riga.indexOf(u','), quarto);
    const RigaTabellaFont& celle = Riga(i - 1);
    for (int c = 0; c < ColonneFont; ++c) {
      const QString& cella = celle[static_cast<std::size_t>(c)];
      EXPECT_FALSE(cella.isEmpty()) << "column " << c;
      EXPECT_FALSE(cella.startsWith(u' ') || cella.endsWith(u' ')) << "column " << c;
    }
  }
}

// Every row within the ranges of its columns; the values that only a few fonts have stay with
// those fonts.
TEST_F(TabellaFontTest, ValoriNeiLimitiDiOgniColonna) {
  // Keyed by table row; a row that is not listed must hold "0". A font given its own print spacing
  // needs an entry here.
  const std::map<int, QString> interlineaStampa = {
      {2, "5"}, {3, "5"}, {13, "6"}, {63, "6"}, {90, "4"}};
  const QRegularExpression altezze(QStringLiteral("^(\\d+),(\\d+),(\\d+)$"));
  const QRegularExpression coppia(QStringLiteral("^(\\d)\\.(\\d{3}) , 0\\.000$"));
  for (int r = 0; r < 207; ++r) {
    const RigaTabellaFont& c = Riga(r);
    SCOPED_TRACE(c[0].toStdString());
    const int larghezza = Centesimi(c[2], 2);
    // In hundredths, so the limits are 0.40, reached by "Wood 2", and 2.80, reached by "Honey
    // Script Light". A malformed cell gives -1 and fails the lower limit.
    EXPECT_GE(larghezza, 40);
    EXPECT_LE(larghezza, 280);
    const int interlinea = Centesimi(c[3], 2);
    EXPECT_GE(interlinea, 100);
    EXPECT_LE(interlinea, 250);
    const auto h = altezze.match(c[4]);
    // Captures of a failed match are empty and would read as 0, so the test stops here and shows
    // the cell instead.
    ASSERT_TRUE(h.hasMatch()) << c[4].toStdString();
    EXPECT_GE(h.captured(1).toInt(), 15);
    EXPECT_LE(h.captured(1).toInt(), 48);
    EXPECT_GE(h.captured(2).toInt(), 13);
    EXPECT_LE(h.captured(2).toInt(), 42);
    EXPECT_GE(h.captured(3).toInt(), 13);
    EXPECT_LE(h.captured(3).toInt(), 36);
    const auto spaziatura = interlineaStampa.find(r);
    EXPECT_EQ(c[5],
              spaziatura == interlineaStampa.end() ? QStringLiteral("0") : spaziatura->second);
    const int maiuscole = Centesimi(c[6], 1);
    // This column has one decimal, so 10 to 26 stands for 1.0 to 2.6.
    EXPECT_GE(maiuscole, 10);
    EXPECT_LE(maiuscole, 26);
    const auto p = coppia.match(c[7]);
    ASSERT_TRUE(p.hasMatch()) << c[7].toStdString();
    // In thousandths: "0.600 , 0.000" gives 0 * 1000 + 600 = 600. The second number of the pair is
    // fixed at 0.000 by the pattern.
    const int primo = p.captured(1).toInt() * 1000 + p.captured(2).toInt();
    EXPECT_LE(primo, 900);
    // A non-zero first number is accepted only in rows 0 to 72.
    if (r >= 73) {
      EXPECT_EQ(primo, 0);
    }
  }
}

// An italic, bold or bold italic face follows its regular face: the same line height,
// heights, capital weight and last pair, the width factor moved by a fixed step.
TEST_F(TabellaFontTest, StiliSeguonoIlCarattereNormale) {
  // Double styles come before single ones because "Arial Grassetto Corsivo" also ends in "
  // Corsivo" and would then be compared with the bold face instead of the regular one. The width
  // would not reveal it, since -15 + 5 is also -10. Steps are in hundredths, and the leading blank
  // keeps a name such as "IskoolaPota-Bold" out.
  const std::vector<std::pair<QString, int>> stili = {{" Grassetto Corsivo", -10},
                                                      {" Grassetto corsivio", -10},
                                                      {" Bold Italic", -10},
                                                      {" Grassetto", -15},
                                                      {" Bold", -15},
                                                      {" Corsivo", 5},
                                                      {" Italic", 5}};
  std::map<QString, int> righe;
  for (int r = 0; r < 207; ++r) righe[Riga(r)[0]] = r;
  int controllati = 0;
  std::set<QString> famiglie;
  for (int r = 0; r < 207; ++r) {
    const RigaTabellaFont& c = Riga(r);
    for (const auto& [suffisso, passo] : stili) {
      if (!c[0].endsWith(suffisso)) continue;
      const auto base = righe.find(c[0].chopped(suffisso.size()));
      // "Doris P Grassetto" is such a name: there is no "Doris P" row, so it has nothing to follow
      // and is not counted.
      if (base == righe.end()) break;  // a name with a style word but no family
      SCOPED_TRACE(c[0].toStdString());
      const RigaTabellaFont& n = Riga(base->second);
      EXPECT_LT(base->second, r);
      // Palatino Linotype has width 1.20, so its Grassetto must have 120 - 15 = 105, that is 1.05.
      // The print spacing in column 5 is not compared, because it does differ within a family:
      // Georgia Grassetto has "4" and Georgia "0".
      EXPECT_EQ(Centesimi(c[2], 2), Centesimi(n[2], 2) + passo);
      EXPECT_EQ(c[3], n[3]);
      EXPECT_EQ(c[4], n[4]);
      EXPECT_EQ(c[6], n[6]);
      EXPECT_EQ(c[7], n[7]);
      EXPECT_NE(c[1], n[1]);
      famiglie.insert(n[0]);
      ++controllati;
      break;
    }
  }
  // The families the table is built around are among them.
  for (const char* famiglia : {"Arial", "Georgia", "Palatino Linotype", "Sakkal Majalla",
                               "Times New Roman", "MIcrosoft Tai Le", "Verdana"})
    EXPECT_TRUE(famiglie.count(QString::fromLatin1(famiglia))) << famiglia;
  // Without this and the list of families above, a table in which no styled name was recognised
  // would pass with nothing compared.
  EXPECT_GT(controllati, 0);
}

TEST_F(TabellaFontTest, FileDeiCaratteri) {
  std::map<QString, int> estensioni;
  std::set<QString> file;
  for (int r = 0; r < 207; ++r) {
    const QString& nome = Riga(r)[1];
    // The extension is taken from the last dot on, dot included, and keeps its case, so ".ttf" and
    // ".TTF" are counted apart.
    estensioni[nome.mid(nome.lastIndexOf(u'.'))]++;
    // Lower case makes two names that differ only in case count as one file, which the final size
    // check would then reveal.
    file.insert(nome.toLower());
  }
  // The four counts add up to the 207 rows: 181 + 19 + 6 + 1.
  EXPECT_EQ(estensioni[".ttf"], 181);
  EXPECT_EQ(estensioni[".TTF"], 19);
  EXPECT_EQ(estensioni[".otf"], 6);
  EXPECT_EQ(estensioni[".tff"], 1);
  EXPECT_EQ(estensioni.size(), 4u);
  EXPECT_EQ(Riga(155)[1], "rod.tff");
  // One file per font.
  EXPECT_EQ(file.size(), 207u);
}

TEST_F(TabellaFontTest, CercaRigaFont) {
  // The lookup ignores letter case and outer blanks but needs the whole name: "Arial Narrow" does
  // not fall back to Arial, and a blank inside a name counts. A name that is empty or only blanks
  // finds no row.
  const struct {
    const char* nome;
    int riga;
  } casi[] = {
      {"Arial", 13},
      {"arial", 13},
      {"  ARIAL  ", 13},
      {"Arial Grassetto", 15},
      {"MIcrosoft Tai Le", 133},
      {"microsoft tai le", 133},
      {"Microsoft Tai Le Bold", 134},
      {"Times New Roman Grassetto corsivio", 180},
      {"RiordonFancy", 154},
      {"Z Dabble Down", 206},
      {"Generic Uncials 'Snowcapped'", 87},
      {"Abbey Medium Extended", 0},
      {"Arial Narrow", -1},
      {"Ari al", -1},
      {"", -1},
      {"   ", -1},
  };
  for (const auto& c : casi)
    EXPECT_EQ(CercaRigaFont(QString::fromLatin1(c.nome)), c.riga) << c.nome;
}

TEST_F(TabellaFontTest, CercaPrimaCheLaTabellaSiaCostruita) {
  // SetUp has already built the table, so it is emptied again to reach the state before loading;
  // both lookups must then answer "not found" without throwing.
  resetFondazione();
  EXPECT_EQ(CercaRigaFont(u"Arial"), -1);
  EXPECT_TRUE(CellaFont(13, 0).isEmpty());
}

TEST_F(TabellaFontTest, CellaFont) {
  EXPECT_EQ(CellaFont(13, 4), "40,36,28");
  EXPECT_EQ(CellaFont(154, 4), "15,13,13");
  EXPECT_EQ(CellaFont(206, 0), "Z Dabble Down");
  // An index just outside either end, row or column, gives an empty text, unlike the checked
  // access of Riga, which throws.
  EXPECT_TRUE(CellaFont(-1, 0).isEmpty());
  EXPECT_TRUE(CellaFont(207, 0).isEmpty());
  EXPECT_TRUE(CellaFont(0, -1).isEmpty());
  EXPECT_TRUE(CellaFont(0, 8).isEmpty());
}

// A line with fewer fields leaves the missing cells empty; fields after the eighth are dropped.
TEST_F(TabellaFontTest, RigheIncomplete) {
  StatoFondazione& f = fondazione();
  f.RigheFont[1] = QStringLiteral("  Corto | corto.ttf |   1.10 ");
  // Ten fields, two more than a row has cells.
  f.RigheFont[2] = QStringLiteral("Lungo | l.ttf | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8");
  f.RigheFont[3].clear();
  // The cells are separate from the lines, so the three edits have no effect until the table is
  // split again.
  DivideTabellaFont();
  EXPECT_EQ(f.TabellaFont[0][0], "Corto");
  EXPECT_EQ(f.TabellaFont[0][2], "1.10");
  for (int c = 3; c < ColonneFont; ++c) EXPECT_TRUE(f.TabellaFont[0][c].isEmpty()) << c;
  // After the name and the file, the values 1 to 6 fill cells 2 to 7, so the last cell holds "6",
  // while "7" and "8" are lost.
  EXPECT_EQ(f.TabellaFont[1][7], "6");
  // An empty line still takes up its row, with empty cells. Skipping it would move Andalus from
  // row 3 to row 2 and shift all the rows after it.
  EXPECT_EQ(f.TabellaFont[2][0], "");
  EXPECT_EQ(f.TabellaFont[3][0], "Andalus");
  EXPECT_EQ(CercaRigaFont(u"corto"), 0);
}

}  // namespace
}  // namespace q4
