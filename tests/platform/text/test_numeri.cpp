// Numbers and flags as text: the written forms, both readings, and their independence of the
// process locale.
#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "platform/text/Numeri.h"

using namespace q4::text;

namespace {

// Runs tables of values through the writers and readers of numbers and booleans, then feeds
// written text back to the readers. The CStr writers use a decimal comma; the Str writers use a
// point and put a blank where a minus would stand. CDbl, CSng and CBool need the whole text to
// make sense and otherwise return an empty optional, while Val takes the number at the start and
// gives 0 when there is none. The last tests repeat part of this under two locales, which their
// fixture installs before each test and puts back after it.
struct CasoSingle {
  float v;
  const char* cstr;
  const char* str;
};

// The rounded value decides the form: 9999999 fits in seven digits and stays plain, 10000000 needs
// eight and turns to 1E+07. On the small side 0.0001 is still plain and 0.00001 is not. Negative
// zero loses its sign.
TEST(Numeri, SingleNellaFormaGenerale) {
  const CasoSingle casi[] = {
      {0.2f, "0,2", " 0.2"},
      {300.f, "300", " 300"},
      {0.25f, "0,25", " 0.25"},
      {-12.75f, "-12,75", "-12.75"},
      {0.f, "0", " 0"},
      {-0.f, "0", " 0"},
      {1234567.9f, "1234568", " 1234568"},  // 7 significant digits at most
      {9999999.f, "9999999", " 9999999"},
      {12345678.f, "1,234568E+07", " 1.234568E+07"},
      {10000000.f, "1E+07", " 1E+07"},
      {0.0001f, "0,0001", " 0.0001"},
      {0.00001f, "1E-05", " 1E-05"},
      {0.000015f, "1,5E-05", " 1.5E-05"},
      {0.00025f, "0,00025", " 0.00025"},
      {std::nextafter(1.f, 0.f), "0,9999999", " 0.9999999"},
      {19999998.f, "2E+07", " 2E+07"},  // rounding to 7 digits carries into the exponent
      {1.f / 3.f, "0,3333333", " 0.3333333"},
      {11.81f, "11,81", " 11.81"},
      {-1e-5f, "-1E-05", "-1E-05"},
  };
  for (const CasoSingle& c : casi) {
    EXPECT_EQ(CStrSingle(c.v), QString::fromLatin1(c.cstr)) << c.cstr;
    EXPECT_EQ(StrSingle(c.v), QString::fromLatin1(c.str)) << c.str;
  }
}

// Same rule with 15 digits: 999999999999999 stays plain, but 999999999999999.875 rounds up to a
// sixteenth digit and becomes 1E+15. NaN is written as 0.
TEST(Numeri, DoubleNellaFormaGenerale) {
  const std::pair<double, const char*> casi[] = {
      {16777215., "16777215"},
      {0., "0"},
      {101., "101"},
      {0.1 + 0.2, "0,3"},  // 15 digits, not the 17 that would show the binary error
      {1. / 3., "0,333333333333333"},
      {-0.5, "-0,5"},
      {999999999999999., "999999999999999"},
      {999999999999999.875, "1E+15"},
      {1e15, "1E+15"},
      {123456789012345678., "1,23456789012346E+17"},
      {1.5e300, "1,5E+300"},
      {2.5e-7, "2,5E-07"},
      {0.2, "0,2"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const auto& [v, atteso] : casi) EXPECT_EQ(CStrDouble(v), QString::fromLatin1(atteso));
  EXPECT_EQ(StrDouble(-3.5), u"-3.5");
  EXPECT_EQ(StrDouble(12.), u" 12");
}

TEST(Numeri, Interi) {
  EXPECT_EQ(CStrLong(0), u"0");
  EXPECT_EQ(CStrLong(-13), u"-13");
  EXPECT_EQ(CStrLong(16777215), u"16777215");
  EXPECT_EQ(StrLong(7), u" 7");
  EXPECT_EQ(StrLong(-7), u"-7");
  // The lowest value has no positive counterpart in long long, so a writer that negated it first
  // would overflow.
  EXPECT_EQ(CStrLong(std::numeric_limits<long long>::min()), u"-9223372036854775808");
}

// Blanks and tabs around the number are allowed, inside it they are not. D works as an exponent
// letter, and digits may be absent on one side of the comma but not on both. A point is refused,
// even as a thousands separator. Too small a number reads as 0, too large a one is refused.
TEST(Numeri, LetturaLocaleDelTestoIntero) {
  const std::pair<const char*, double> validi[] = {
      {"0,25", 0.25},   {" 12 ", 12}, {"-1,5E+03", -1500}, {"1,5e-3", 0.0015},
      {"+5", 5},        {",5", 0.5},  {"5,", 5},           {"1D2", 100},
      {"1e-400", 0},    {"0", 0},     {"300", 300},        {"1,234568E+07", 12345680},
      {"\t7,5\t", 7.5}, {"-0", 0},
  };
  for (const auto& [t, v] : validi) {
    const auto letto = CDbl(QString::fromLatin1(t));
    ASSERT_TRUE(letto.has_value()) << t;
    EXPECT_EQ(*letto, v) << t;
    // 0 and -0 compare equal, so the check above cannot tell that "-0" came back without its sign.
    if (v == 0) {
      EXPECT_FALSE(std::signbit(*letto)) << t;
    }
  }
  for (const char* t : {"", "  ", "abc", "12.5", "1.234,5", "1,2,3", "12a", "1e", "1e+", "-", ",",
                        "1 2", "e5", "&H10", "1e400", "- 5"})
    EXPECT_FALSE(CDbl(QString::fromLatin1(t)).has_value()) << t;
}

TEST(Numeri, LetturaLocaleInUnSingle) {
  EXPECT_EQ(CSng(u"0,2"), 0.2f);
  EXPECT_EQ(CSng(u"3,4e38"), 3.4e38f);
  // The largest Single is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not.
  EXPECT_FALSE(CSng(u"3,5e38").has_value());
  EXPECT_FALSE(CSng(u"1e39").has_value());
  EXPECT_EQ(CSng(u"1e-50"), 0.f);
  // The text goes straight to a Single: through a Double first it would land on the halfway
  // point between 1 and the next Single and round down.
  EXPECT_EQ(CSng(u"1,000000059604644775390625001"), std::nextafter(1.f, 2.f));
}

// Blanks are skipped even between digits, so "1 2 3" is 123, and the comma ends the number.
// Hexadecimal values wrap as signed at the smallest width that holds them: &HFFFF is -1 in 16
// bits, &H10000 needs more and stays 65536, &HFFFFFFFF is -1 in 32 bits. An exponent without
// digits is dropped, and overflow gives 0.
TEST(Numeri, LetturaDelNumeroIniziale) {
  const std::pair<const char*, double> casi[] = {
      {"12,5", 12},   {"  3.75 cm", 3.75}, {"", 0},          {"-2.5e2", -250},   {"1 2 3", 123},
      {"&HFF", 255},  {"&hff", 255},       {"&HFFFF", -1},   {"&H8000", -32768}, {"&H10000", 65536},
      {"&O17", 15},   {".5", 0.5},         {"abc", 0},       {"--5", 0},         {"1e", 1},
      {"1D2", 100},   {" -  7", -7},       {"07", 7},        {"1.2.3", 1.2},     {"+4", 4},
      {"1e400", 0},   {"&HFFFFFFFF", -1},  {"&H", 0},        {"\t\n42", 42},     {"16 pagine", 16},
      {"2008", 2008}, {"&HZ1", 0},         {"0.25|x", 0.25},
  };
  for (const auto& [t, v] : casi) EXPECT_EQ(Val(QString::fromLatin1(t)), v) << t;
}

TEST(Numeri, OgniFormaScrittaSiRilegge) {
  for (double v : {0.2, 0.25, -12.5, 300., 16777215., 1. / 3., 1e-5, 123456.789, 7.25e20}) {
    const auto letto = CDbl(CStrDouble(v));
    ASSERT_TRUE(letto.has_value()) << v;
    // Rounding to 15 digits moves a value by at most 5e-15 of its size, which the tolerance of
    // 1e-14 covers.
    EXPECT_NEAR(*letto, v, std::abs(v) * 1e-14) << v;
    EXPECT_NEAR(Val(StrDouble(v)), v, std::abs(v) * 1e-14) << v;
  }
  // These values come from decimals of at most four digits, so seven digits are enough to get the
  // same Single back.
  for (float v : {0.2f, 0.25f, -12.5f, 11.81f, 1e-5f, 359.5f, 1e10f}) {
    EXPECT_EQ(CSng(CStrSingle(v)), v) << v;
  }
  // Seven digits are all a Single gets, as in the stored files: close, not always exact.
  EXPECT_NEAR(*CSng(CStrSingle(1.f / 3.f)), 1.f / 3.f, 1e-7f);
  // The reading that stops at the comma: what a leading-number reader sees of a written value.
  EXPECT_EQ(Val(CStrSingle(26.5f)), 26);
}

TEST(Numeri, ParoleBooleane) {
  EXPECT_EQ(CStrBool(true), u"True");
  EXPECT_EQ(CStrBool(false), u"False");
  EXPECT_EQ(ParolaBooleana(true), u"Vero");
  EXPECT_EQ(ParolaBooleana(false), u"Falso");
  // Both languages are read, in any case and with blanks around; other text must be a number, true
  // when not zero.
  const std::pair<const char*, std::optional<bool>> casi[] = {
      {"True", true},     {"false", false},
      {" VERO ", true},   {"Falso", false},
      {"-1", true},       {"0", false},
      {"0,5", true},      {"si", std::nullopt},
      {"", std::nullopt}, {"#TRUE#", std::nullopt},
  };
  for (const auto& [t, atteso] : casi) EXPECT_EQ(CBool(QString::fromLatin1(t)), atteso) << t;
  // Stricter than CBool: "vero" and "-1" are true there but false here, and unknown text is false
  // instead of an empty result.
  for (const char* t : {"true", " True ", "TRUE"}) EXPECT_TRUE(FlagTrue(QString::fromLatin1(t)));
  for (const char* t : {"vero", "1", "", "truex", "-1"})
    EXPECT_FALSE(FlagTrue(QString::fromLatin1(t))) << t;
}

// ---- the same under a process locale with a decimal comma -----------------------------------

struct VirgolaItaliana : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The escape is a byte of value 3, not the digit: groups of three, hence 1.234,5 in the stream
  // check of SetUp.
  std::string do_grouping() const override { return "\3"; }
};

class SottoLocale : public ::testing::TestWithParam<const char*> {
 protected:
  // The machine may not have the Italian locale generated: make it into a folder of our own
  // when the locale sources are there, so printf and strtod would see the comma too.
  static void SetUpTestSuite() {
    cartellaLocale_ = std::make_unique<QTemporaryDir>();
    QProcess localedef;
    localedef.start(
        QStringLiteral("localedef"),
        {QStringLiteral("-i"), QStringLiteral("it_IT"), QStringLiteral("-f"),
         QStringLiteral("UTF-8"), cartellaLocale_->filePath(QStringLiteral("it_IT.UTF-8"))});
    // Without a working localedef, LOCPATH stays untouched and SetUp tries whatever locales are
    // installed.
    if (localedef.waitForFinished(60000) && localedef.exitCode() == 0) {
      locpathPrima_ = qgetenv("LOCPATH");
      qputenv("LOCPATH", cartellaLocale_->path().toLocal8Bit());
      locpathImpostato_ = true;
    }
  }
  static void TearDownTestSuite() {
    if (locpathImpostato_) {
      if (locpathPrima_.isEmpty())
        qunsetenv("LOCPATH");
      else
        qputenv("LOCPATH", locpathPrima_);
    }
    // The folder goes only after LOCPATH has stopped pointing into it.
    cartellaLocale_.reset();
  }

  void SetUp() override {
    // Copied into a string at once, because later setlocale calls may overwrite the storage this
    // pointer refers to.
    cPrima_ = std::setlocale(LC_ALL, nullptr);
    cppPrima_ = std::locale();
    qtPrima_ = QLocale();
    if (std::string(GetParam()) == "italiano") {
      // The C library's locale when the machine has it generated; the C++ one always,
      // through a facet, so the test never depends on what is installed.
      for (const char* nome : {"it_IT.UTF-8", "it_IT.utf8", "it_IT"})
        if (std::setlocale(LC_ALL, nome)) {
          char buf[32];
          std::snprintf(buf, sizeof buf, "%.1f", 1234.5);
          ASSERT_STREQ(buf, "1234,5") << "the C library's comma locale is not in effect";
          break;
        }
      // The locale takes ownership of the facet, so nothing deletes it here.
      std::locale::global(std::locale(std::locale::classic(), new VirgolaItaliana));
      QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
      // A stream takes the global locale when it is built, so this one must come after the change.
      std::ostringstream prova;
      prova << std::fixed << std::setprecision(1) << 1234.5;
      ASSERT_EQ(prova.str(), "1.234,5") << "the comma locale is not in effect";
    } else {
      std::setlocale(LC_ALL, "C");
      std::locale::global(std::locale::classic());
      QLocale::setDefault(QLocale::c());
    }
  }
  // Runs even when an assertion in SetUp fails, so the saved locales return in that case too.
  void TearDown() override {
    std::locale::global(cppPrima_);
    // Must follow the line above: making a named C++ locale global also sets the C locale.
    std::setlocale(LC_ALL, cPrima_.c_str());
    QLocale::setDefault(qtPrima_);
  }

 private:
  static inline std::unique_ptr<QTemporaryDir> cartellaLocale_;
  static inline QByteArray locpathPrima_;
  static inline bool locpathImpostato_ = false;
  std::string cPrima_;
  std::locale cppPrima_;
  QLocale qtPrima_;
};

// Expected texts are the same for both parameters: a writer that used the locale would group
// 1234567,25 or put a comma in the Str form.
TEST_P(SottoLocale, ScriveSempreLaVirgolaSenzaRaggruppare) {
  EXPECT_EQ(CStrDouble(1234.5), u"1234,5");
  EXPECT_EQ(CStrSingle(0.2f), u"0,2");
  EXPECT_EQ(CStrDouble(1234567.25), u"1234567,25");
  EXPECT_EQ(CStrSingle(12345678.f), u"1,234568E+07");
  EXPECT_EQ(StrDouble(1234.5), u" 1234.5");
  EXPECT_EQ(CStrLong(1234567), u"1234567");
}

TEST_P(SottoLocale, RileggeConEntrambeLeLetture) {
  EXPECT_EQ(CDbl(CStrDouble(1234.5)), 1234.5);
  EXPECT_EQ(CSng(CStrSingle(0.25f)), 0.25f);
  EXPECT_FALSE(CDbl(u"1.234,5").has_value());
  EXPECT_EQ(Val(u"1234.5"), 1234.5);
  // Val stops at the comma even where the locale's own decimal sign is a comma.
  EXPECT_EQ(Val(CStrDouble(1234.5)), 1234);
  EXPECT_EQ(Val(StrDouble(1234.5)), 1234.5);
  EXPECT_EQ(CBool(u"0,5"), true);
}

INSTANTIATE_TEST_SUITE_P(Locale, SottoLocale, ::testing::Values("C", "italiano"));

}  // namespace
