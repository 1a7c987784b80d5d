// What the writer takes from outside: only regular files are read, numbers out of a reader's
// range are refused before they reach the file, and a GIF's screen is paid for by its image data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>

#include "pdfwriter/PdfImageReaders.h"
#include "tests/pdfwriter/Pagina.h"

using namespace supporto;
using q4pdf::Bytes;

namespace {

Bytes FileBytes(const fs::path& p) {
  const std::string s = LeggiFile(p);
  return Bytes(s.begin(), s.end());
}

// The longest run of digits before a point (or without one) in the file's page content.
std::size_t LongestWholePart(const std::vector<std::string>& lines) {
  static const std::regex number(R"((\d+)(\.\d+)?)");
  std::size_t longest = 0;
  for (const std::string& l : lines)
    for (auto it = std::sregex_iterator(l.begin(), l.end(), number); it != std::sregex_iterator();
         ++it)
      longest = std::max<std::size_t>(longest, (*it)[1].length());
  return longest;
}

}  // namespace

// A folder reports a huge length and a pipe waits for a writer: neither is read, whatever its
// name, and the document is still written whole.
TEST(Ingressi, OnlyRegularFilesAreRead) {
  CartellaTemporanea dir;
  for (const char* name : {"cartella.jpg", "cartella.gif", "cartella.bmp", "cartella.ttf"})
    fs::create_directory(dir / name);
  for (const char* name : {"tubo.jpg", "tubo.gif", "tubo.ttf"})
    ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0) << name;
  ScriviBmp24(dir / "buona.bmp", 2, 2, std::vector<std::uint32_t>(4, 0x00FF00));
  for (const char* name : {"cartella.jpg", "cartella.ttf", "tubo.jpg", "tubo.ttf"}) {
    Bytes read{1, 2, 3};
    EXPECT_FALSE(q4pdf::ReadFileBytes((dir / name).string(), read)) << name;
    EXPECT_EQ(read, (Bytes{1, 2, 3})) << name;
  }
  Bytes good;
  EXPECT_TRUE(q4pdf::ReadFileBytes((dir / "buona.bmp").string(), good));
  EXPECT_EQ(good, FileBytes(dir / "buona.bmp"));

  std::vector<std::string> fonts;
  const Pagina pg = ScriviPagina([&](clsScrittorePDF& p) {
    for (const char* name :
         {"cartella.jpg", "cartella.gif", "cartella.bmp", "tubo.jpg", "tubo.gif"})
      EXPECT_FALSE(p.DrawImage((dir / name).string(), 0, 0, 10, 10)) << name;
    for (const char* name : {"cartella.ttf", "tubo.ttf"})
      fonts.push_back(p.AddFont((dir / name).string(), "", true));
    EXPECT_TRUE(p.DrawImage((dir / "buona.bmp").string(), 0, 0, 10, 10));
  });
  EXPECT_EQ(fonts, (std::vector<std::string>{"", ""}));
  int placements = 0;
  for (const auto& l : pg.righe)
    if (l.find(" Do") != std::string::npos) ++placements;
  EXPECT_EQ(placements, 1);
  EXPECT_EQ(pg.problemi, "");
}

// Every call that takes a number refuses one that is not finite or lies beyond what a reader
// takes: it returns false (0 for the measuring calls) and writes nothing, and the page stays a
// valid PDF with no number longer than a 32-bit integer.
TEST(Ingressi, NumbersOutOfRangeAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  CartellaTemporanea dir;
  ScriviBmp24(dir / "a.bmp", 2, 2, std::vector<std::uint32_t>(4, 0xFF0000));
  const std::string bmp = (dir / "a.bmp").string();
  struct Case {
    const char* what;
    std::function<bool(clsScrittorePDF&)> call;
  };
  const Case cases[] = {
      {"MoveTo", [&](clsScrittorePDF& p) { return p.MoveTo(1e30f, 0); }},
      {"DrawLineTo", [&](clsScrittorePDF& p) { return p.DrawLineTo(0, nan, 1); }},
      {"DrawLine", [&](clsScrittorePDF& p) { return p.DrawLine(0, 0, -1e30f, 5, 1); }},
      {"DrawRect", [&](clsScrittorePDF& p) { return p.DrawRect(0, 0, 1e30f, 1e30f, 1); }},
      {"DrawRect corner", [&](clsScrittorePDF& p) { return p.DrawRect(2e9f, 0, 2e9f, 5, 1, 1); }},
      {"DrawCurveA", [&](clsScrittorePDF& p) { return p.DrawCurveA(0, 0, 1, 1, inf, 2, 1); }},
      {"DrawCurveB", [&](clsScrittorePDF& p) { return p.DrawCurveB(0, 0, 1e30f, 2, 1); }},
      {"DrawCurveC", [&](clsScrittorePDF& p) { return p.DrawCurveC(0, nan, 1, 2, 1); }},
      {"DrawCircle", [&](clsScrittorePDF& p) { return p.DrawCircle(10, 10, 1e30f, 1); }},
      {"DrawEllipse", [&](clsScrittorePDF& p) { return p.DrawEllipse(10, 10, 5, inf, 1); }},
      {"DrawArc",
       [&](clsScrittorePDF& p) { return p.DrawArc(10, 10, 5, 0, 90, 1e30f, false, 0, 10, 1); }},
      {"DrawArc angle",
       [&](clsScrittorePDF& p) { return p.DrawArc(10, 10, 5, nan, 90, 1, false, 0, 10, 1); }},
      {"SetLineStyle", [&](clsScrittorePDF& p) { return p.SetLineStyle(1e30f, 0, 0, 1, 0, 0); }},
      {"BeginGraphicSpace",
       [&](clsScrittorePDF& p) { return p.BeginGraphicSpace(0, 0, 1e30f, 1, 0); }},
      {"MakeAxisTranslation", [&](clsScrittorePDF& p) { return p.MakeAxisTranslation(inf, 0); }},
      {"MakeAxisScaling", [&](clsScrittorePDF& p) { return p.MakeAxisScaling(1, 1e30f); }},
      {"MakeAxisRotation", [&](clsScrittorePDF& p) { return p.MakeAxisRotation(nan); }},
      {"MakeAxisSkewing", [&](clsScrittorePDF& p) { return p.MakeAxisSkewing(inf, 0); }},
      {"SetFontSize", [&](clsScrittorePDF& p) { return p.SetFontSize(1e30f); }},
      {"SetFont", [&](clsScrittorePDF& p) { return p.SetFont("Arial", inf, 0); }},
      {"SetCharSpacing", [&](clsScrittorePDF& p) { return p.SetCharSpacing(nan); }},
      {"SetWordSpacing", [&](clsScrittorePDF& p) { return p.SetWordSpacing(1e30f); }},
      {"SetTextHorizontalScaling",
       [&](clsScrittorePDF& p) { return p.SetTextHorizontalScaling(-1e30f); }},
      {"DrawText", [&](clsScrittorePDF& p) { return p.DrawText(1e30f, 10, "testo"); }},
      {"DrawParagraph",
       [&](clsScrittorePDF& p) { return p.DrawParagraph(10, 1e30f, 100, 50, "testo") != 0; }},
      {"DrawTextBox",
       [&](clsScrittorePDF& p) { return p.DrawTextBox(10, 10, nan, 50, "testo") != 0; }},
      {"DrawImage", [&](clsScrittorePDF& p) { return p.DrawImage(bmp, 0, 0, 1e30f, 10); }},
      {"DrawImage angle",
       [&](clsScrittorePDF& p) { return p.DrawImage(bmp, 0, 0, 10, 10, 0, 0, inf); }},
      {"SetLinearFill",
       [&](clsScrittorePDF& p) {
         return p.SetLinearFill("red", "blue", 0, 0, 1e30f, 0, false, false);
       }},
      {"SetRadialFill",
       [&](clsScrittorePDF& p) {
         return p.SetRadialFill("red", "blue", 0, 0, 1, 0, 0, nan, false, false);
       }},
      {"AddNoteIcon", [&](clsScrittorePDF& p) { return p.AddNoteIcon("nota", 0, 1e30f, 10); }},
      {"AddNoteBox", [&](clsScrittorePDF& p) { return p.AddNoteBox("nota", 10, 10, 1e30f, 10); }},
      {"AddNoteStamp",
       [&](clsScrittorePDF& p) { return p.AddNoteStamp("nota", 0, 10, 10, 10, inf); }},
      {"AddWebLink", [&](clsScrittorePDF& p) { return p.AddWebLink("http://a.it", nan, 10); }},
      {"AddBookmark",
       [&](clsScrittorePDF& p) { return p.AddBookmark("segno", 0, 3, 10, 10, 1e30f); }},
      {"BeginTable", [&](clsScrittorePDF& p) { return p.BeginTable(1e30f, 0, "", 1, ""); }},
      {"DrawEAN13",
       [&](clsScrittorePDF& p) { return p.DrawEAN13("400638133393", 1e30f, 10, true, 1, 0) != 0; }},
      {"DrawCODE39",
       [&](clsScrittorePDF& p) { return p.DrawCODE39("ABC", 10, nan, true, true, 1, 0) != 0; }},
  };
  for (const Case& c : cases) {
    bool result = true;
    const Pagina pg = ScriviPagina([&](clsScrittorePDF& p) { result = c.call(p); });
    EXPECT_FALSE(result) << c.what;
    EXPECT_EQ(pg.righe, std::vector<std::string>{}) << c.what;
    EXPECT_LE(LongestWholePart(pg.righe), 10u) << c.what;
    EXPECT_EQ(pg.problemi, "") << c.what;
    EXPECT_EQ(pg.bytes.find("/Type /Annot"), std::string::npos) << c.what;
    EXPECT_EQ(pg.bytes.find("/FitR"), std::string::npos) << c.what;
    EXPECT_EQ(pg.bytes.find("/ShadingType"), std::string::npos) << c.what;
  }
  // Large values a page can still hold pass, whole.
  bool drawn = false, big = false;
  const Pagina pg = ScriviPagina([&](clsScrittorePDF& p) {
    drawn = p.DrawRect(10, 10, 100, 50, 1, 5);
    big = p.DrawLine(0, 0, 2e9f, 0, 1);
  });
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(big);
  EXPECT_EQ(pg.problemi, "");
  // The settings keep what they had when refused.
  clsScrittorePDF p;
  EXPECT_FALSE(p.SetPaperSize(255, 1e30f, 100));
  EXPECT_FLOAT_EQ(p.CurrentPageWidth(), 596);
  EXPECT_FALSE(p.SetScale(255, nan));
  EXPECT_FLOAT_EQ(p.CurrentScaleFactor(), 1);
  EXPECT_FALSE(p.Margin(-1e30f));
  EXPECT_FLOAT_EQ(p.CurrentMarginPt(), 0);
  EXPECT_TRUE(p.SetPaperSize(255, 300, 200));
  EXPECT_FLOAT_EQ(p.CurrentPageWidth(), 300);
  CartellaTemporanea dir2;
  std::string name = (dir2 / "trama.pdf").string();
  p.BeginDoc(name);
  EXPECT_FALSE(p.BeginTiling("trama", 0, 0, 1e30f, 10, 10, 10, 0));
  EXPECT_TRUE(p.BeginTiling("trama", 0, 0, 10, 10, 10, 10, 0));
  p.EndTiling();
  p.EndDoc();
  EXPECT_EQ(ProblemiFile(dir2 / "trama.pdf"), "");
}

// The number form itself is bounded, and the formatter refuses a line holding such a number.
TEST(Ingressi, FormatterBoundsNumbers) {
  EXPECT_EQ(q4pdf::FormatNumber(1e30, 3), "2147483647");
  EXPECT_EQ(q4pdf::FormatNumber(-1e30, 3), "-2147483647");
  EXPECT_EQ(q4pdf::FormatNumber(std::nan(""), 3), "0");
  EXPECT_EQ(q4pdf::FormatNumber(2147483647.0, 3), "2147483647");
  std::string out;
  EXPECT_FALSE(clsScrittorePDF::prFormat(out, "#s #s m", {1.0, 1e30}));
  EXPECT_FALSE(clsScrittorePDF::prFormat(out, "#i", {std::nan("")}));
  EXPECT_FALSE(clsScrittorePDF::prFormat(out, "#t", {-1e12}));
  ASSERT_TRUE(clsScrittorePDF::prFormat(out, "#s #i", {2e9, 7.9}));
  EXPECT_EQ(out, "2000000000 7");
}

// A large comment block does not pay for a huge screen: only the frame's image data counts.
TEST(Ingressi, GifScreenPaidByItsImageData) {
  CartellaTemporanea dir;
  ScriviGif(dir / "piccola.gif", 4, 4, {0, 0xFFFFFF}, 1,
            {FrameGif{0, 0, 4, 4, std::vector<int>(16, 1), {}, 0, false}});
  const Bytes good = FileBytes(dir / "piccola.gif");
  // The 16384 x 16384 screen and a comment of 70 kB after the global table (2 entries).
  Bytes huge(good.begin(), good.begin() + 13 + 6);
  huge[6] = huge[8] = 0x00;
  huge[7] = huge[9] = 0x40;
  huge.push_back(0x21);
  huge.push_back(0xFE);
  for (int block = 0; block < 280; ++block) {
    huge.push_back(250);
    huge.insert(huge.end(), 250, 'c');
  }
  huge.push_back(0);
  huge.insert(huge.end(), good.begin() + 13 + 6, good.end());
  ASSERT_GT(huge.size(), 70000u);
  q4pdf::DecodedImage img;
  ASSERT_TRUE(q4pdf::prReadGIF(good, 1, false, img));
  EXPECT_FALSE(q4pdf::prReadGIF(huge, 1, false, img));
  ScriviFile(dir / "commento.gif", std::string(huge.begin(), huge.end()));
  // The same comment before a frame that really covers its screen keeps the picture.
  Bytes fits(good.begin(), good.begin() + 13 + 6);
  fits.insert(fits.end(), huge.begin() + 13 + 6, huge.begin() + 13 + 6 + 2 + 280 * 251 + 1);
  fits.insert(fits.end(), good.begin() + 13 + 6, good.end());
  ASSERT_TRUE(q4pdf::prReadGIF(fits, 1, false, img));
  EXPECT_EQ(img.width, 4);
  bool placed = true;
  const Pagina pg = ScriviPagina([&](clsScrittorePDF& p) {
    placed = p.DrawImage((dir / "commento.gif").string(), 0, 0, 100, 100);
  });
  EXPECT_FALSE(placed);
  EXPECT_LT(pg.bytes.size(), 100000u);
  EXPECT_EQ(pg.problemi, "");
}
