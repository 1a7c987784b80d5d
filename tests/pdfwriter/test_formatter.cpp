// The template formatter and the number rule: every line of the file passes through them.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <regex>
#include <sstream>

#include "pdfwriter/clsScrittorePDF.h"
#include "tests/pdfwriter/Supporto.h"

using namespace supporto;

namespace {
// A refusal by prFormat is turned into a marker text, so the table can tell it apart from an empty
// result.
std::string F(std::string_view tmpl, std::initializer_list<ArgPDF> args) {
  std::string out;
  if (!clsScrittorePDF::prFormat(out, tmpl, args)) return "<nothing>";
  return out;
}
}  // namespace

TEST(Formatter, Placeholders) {
  // An argument is used up by each # pair, even ## and the unknown #S, which is why #i gets 2 in
  // both. Arguments left over make the call fail, while placeholders left over are copied as they
  // stand. #s keeps up to three decimals and settles exact halves on the even digit: 0.0625 gives
  // 0.062, 0.1875 gives 0.188. #i rounds down, so -0.5 is -1; #c divides by 255, so 128 is 0.502.
  // Text put in is not scanned again, as Foto #1 shows.
  struct Case {
    std::string got, want;
  } cases[] = {
      {F("## #i", {1, 2}), "# 2"},
      {F("#i #i", {1, 2, 3}), "<nothing>"},
      {F("#i #i #i", {5}), "5 #i #i"},
      {F("#s", {2.5f}), "2.5"},
      {F("#s", {1.0f / 3}), "0.333"},
      {F("#s", {-1.23456f}), "-1.235"},
      {F("#s", {12.0f}), "12"},
      {F("#s", {0.0004f}), "0"},
      {F("#s", {-0.0004f}), "0"},
      {F("#s", {0.0625f}), "0.062"},
      {F("#s", {0.1875f}), "0.188"},
      {F("#c", {255}), "1"},
      {F("#c", {128}), "0.502"},
      {F("#c", {0}), "0"},
      {F("#i", {7.9f}), "7"},
      {F("#i", {-0.5f}), "-1"},
      {F("(#p)", {"a(b)\\c"}), "(a\\(b\\)\\\\c)"},
      {F("#p #i", {"Foto #1", 3}), "Foto #1 3"},
      {F("#b #b", {true, false}), "true false"},
      {F("#S #i", {1, 2}), "#S 2"},
      {F("x#", {1}), "x#"},
      {F("0000000000 65535 f", {}), "0000000000 65535 f"},
      {F("#t|#t", {"abc", 42}), "abc|42"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // The zone of the machine is not known here, so only the shape is checked.
  const std::string d = F("#d", {ArgPDF::Date(0)});
  EXPECT_TRUE(std::regex_match(d, std::regex(R"(D:\d{14}[+-]\d\d'\d\d')"))) << d;
}

TEST(Formatter, CreationDateCarriesTheRealTimeZone) {
  const char* before = std::getenv("TZ");
  // Copied because setenv below may overwrite the text getenv points to.
  const std::string kept = before ? before : "";
  // POSIX writes the offset west of Greenwich, so CET-1 means one hour ahead and EST5 five behind.
  for (const auto& [tz, suffix] : {std::pair{"UTC0", "+00'00'"},
                                   {"CET-1", "+01'00'"},
                                   {"IST-5:30", "+05'30'"},
                                   {"EST5", "-05'00'"}}) {
    setenv("TZ", tz, 1);
    tzset();
    const std::string d = q4pdf::PdfDate(86400 * 200);
    EXPECT_EQ(d.substr(d.size() - 7), suffix) << tz << " " << d;
  }
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(q4pdf::PdfDate(0), "D:19700101000000+00'00'");
  EXPECT_EQ(q4pdf::IsoDate(0), "1970-01-01T00:00:00+00:00");
  if (before)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(Formatter, NumbersRuleN) {
  EXPECT_EQ(q4pdf::FormatNumber(1234567.5, 3), "1234567.5");
  EXPECT_EQ(q4pdf::FormatNumber(-0.0, 3), "0");
  EXPECT_EQ(q4pdf::FormatNumber(0.0005, 3), "0.001");  // 0.0005 lies just above the half
  EXPECT_EQ(q4pdf::FormatNumber(2.0, 0), "2");
  EXPECT_EQ(q4pdf::FormatNumber(1e9, 3), "1000000000");
}

// The program runs with a comma as decimal separator: the file must still say ".".
struct Virgola : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The value 3, not the digit, means groups of three.
  std::string do_grouping() const override { return "\3"; }
};

TEST(Formatter, CommaLocaleStillWritesPoints) {
  CartellaTemporanea dir;
  // The C library's Italian locale, made into our folder when the machine lacks it.
  const fs::path locales = dir / "locale";
  fs::create_directories(locales);
  // setlocale returns a buffer that later calls may change, hence the copy.
  std::string cBefore = std::setlocale(LC_ALL, nullptr);
  bool cComma = false;
  for (const char* name : {"it_IT.UTF-8", "it_IT.utf8"})
    if (std::setlocale(LC_ALL, name)) cComma = true;
  if (!cComma && StrumentoPresente("localedef")) {
    Esegui({"localedef", "-i", "it_IT", "-f", "UTF-8", (locales / "it_IT.UTF-8").string()});
    // LOCPATH tells glibc where to look, and must be set before the setlocale call that needs it.
    setenv("LOCPATH", locales.c_str(), 1);
    cComma = std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
  }
  // The locale takes over the Virgola object and deletes it after its last use. Holding a facet of
  // our own it has no name, so global() leaves the C library's locale as chosen above.
  const std::locale cppBefore =
      std::locale::global(std::locale(std::locale::classic(), new Virgola));
  std::ostringstream probe;
  probe.imbue(std::locale());
  probe << 1.5;
  ASSERT_EQ(probe.str(), "1,5") << "the comma locale is not in effect";
  if (cComma) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5");
  }

  const fs::path file = dir / "virgola.pdf";
  {
    clsScrittorePDF pdf;
    pdf.SetScale(2);  // millimetres: every coordinate has decimals
    std::string name = file.string();
    pdf.BeginDoc(name);
    pdf.BeginPage();
    pdf.SetLineStyle(0.35f, 1, 1, 10, 1.5f, 0.5f);
    pdf.SetColorFill("#FF8000");
    pdf.DrawRect(10.5f, 20.25f, 30.125f, 15.75f, 5, 2.5f);
    pdf.SetFont("Arial", 10.5f, 0);
    pdf.DrawText(12.3f, 45.6f, "virgola", 4, 30);
    pdf.DrawParagraph(10, 60, 80, 0, "uno due tre quattro cinque sei sette otto", 1.15f, 3.5f, 64);
    pdf.EndPage();
    pdf.EndDoc();
  }
  // Both locales go back before the file is examined, as a failed ASSERT below returns at once.
  std::locale::global(cppBefore);
  std::setlocale(LC_ALL, cBefore.c_str());
  unsetenv("LOCPATH");

  FilePdf f(LeggiFile(file));
  ASSERT_EQ(f.ControllaXref(), "");
  const std::vector<std::string> lines = f.RighePagina(0);
  ASSERT_FALSE(lines.empty());
  // Guards against a page with whole numbers only, where the comma check would prove nothing.
  bool sawDecimal = false;
  const std::regex comma(R"(\d,\d)");
  for (const std::string& l : lines) {
    EXPECT_FALSE(std::regex_search(l, comma)) << l;
    if (std::regex_search(l, std::regex(R"(\d\.\d)"))) sawDecimal = true;
  }
  EXPECT_TRUE(sawDecimal);
  // 0.35 mm is 0.35 * 72 / 25.4 = 0.992 points; in the next check the 80 of FF8000 is 128 / 255 =
  // 0.502.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "0.992 w"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "1 0.502 0 rg"), lines.end());
  EXPECT_NE(f.Oggetto(4).find("/MediaBox [0 0 596 842]"), std::string::npos);
}
