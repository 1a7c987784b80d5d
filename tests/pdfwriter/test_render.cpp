// What a reader shows: a small document rendered by poppler, probed at a few points, and the
// bar codes read back by a scanner.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pdfwriter/clsScrittorePDF.h"
#include "tests/pdfwriter/Supporto.h"

using namespace supporto;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb Probe(const Raster& ras, double x, double y, int dpi) {
  // Takes x and y in points from the top-left corner, the same coordinates the drawing calls use,
  // so a probe can be read against the call it checks. At fills the three channels by reference.
  Rgb c{};
  ras.At(x, y, dpi, c.r, c.g, c.b);
  return c;
}

// The tolerance applies to each channel separately, to absorb smoothing at edges and lossy image
// colours.
bool Near(const Rgb& c, int r, int g, int b, int tol = 40) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

// The darkest pixel in a box, in points.
int Darkest(const Raster& ras, double x0, double y0, double x1, double y1, int dpi) {
  // Starts from white, the sum of three channels at 255, and moves one pixel at a time: 72 / 36 =
  // 2 points at 36 dpi. The result is the mean of the channels, from 0 to 255, so thin glyphs or
  // bars are found without knowing their exact position.
  int best = 255 * 3;
  for (double y = y0; y <= y1; y += 72.0 / dpi)
    for (double x = x0; x <= x1; x += 72.0 / dpi) {
      Rgb c = Probe(ras, x, y, dpi);
      best = std::min(best, c.r + c.g + c.b);
    }
  return best / 3;
}

std::string Stringa(const Rgb& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

}  // namespace

// Draws one page with the main kinds of content, renders it at low resolution and probes points
// chosen well inside each shape. Text extraction and a bar code scanner then check what colours
// cannot show.
TEST(Render, PageShowsWhatWasDrawn) {
  if (!StrumentoPresente("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  CartellaTemporanea dir;
  ScriviBmp24(dir / "verde.bmp", 8, 8, std::vector<std::uint32_t>(64, 0x00C000));
  // A BMP half red (top) and half blue (bottom): its rows must come out the right way up.
  std::vector<std::uint32_t> halves(8 * 8);
  // The first 32 of 64 pixels are the upper four rows.
  for (int k = 0; k < 64; ++k) halves[static_cast<std::size_t>(k)] = k < 32 ? 0xFF0000 : 0x0000FF;
  ScriviBmp24(dir / "meta.bmp", 8, 8, halves);
  std::vector<int> gifTop(16 * 16);
  // The first 128 of 256 pixels are the upper eight rows, in colour 1 of the table, magenta; the
  // others use colour 2, cyan.
  for (int k = 0; k < 256; ++k) gifTop[static_cast<std::size_t>(k)] = k < 128 ? 1 : 2;
  ScriviGif(dir / "g.gif", 16, 16, {0xFFFFFF, 0xFF00FF, 0x00FFFF, 0}, 2,
            {FrameGif{0, 0, 16, 16, gifTop, {}, 0, false}});
  ASSERT_TRUE(ScriviJpeg(dir / "blu.jpg", 32, 32, 0x0000FF, false));
  const fs::path file = dir / "render.pdf";
  {
    clsScrittorePDF p;
    std::string name = file.string();
    p.BeginDoc(name);
    p.BeginPage();
    const char* families[] = {"Arial", "TimesNewRoman", "CourierNew", "Symbol", "ZapfDingbats"};
    for (int k = 0; k < 5; ++k) {
      // The styles run 0, 1, 2, 3 and back to 0 for the fifth family.
      p.SetFont(families[k], 20, k % 4);
      p.DrawText(20, 40 + 30.0f * static_cast<float>(k), "MWMW", 1, 0);
    }
    p.SetColorFill("red");
    p.DrawRect(300, 30, 60, 40, 4, 0);
    p.SetColorFill("#00FF00");
    p.DrawCircle(450, 50, 25, 4);
    p.SetColorLine("blue");
    p.SetLineStyle(4, -1, -1, 0, 0, 0);
    p.DrawLine(300, 120, 500, 120, 1);
    p.SetColorFill("black");
    EXPECT_TRUE(p.DrawImage((dir / "blu.jpg").string(), 300, 150, 50, 50));
    EXPECT_TRUE(p.DrawImage((dir / "verde.bmp").string(), 370, 150, 50, 50));
    EXPECT_TRUE(p.DrawImage((dir / "meta.bmp").string(), 440, 150, 50, 50));
    EXPECT_TRUE(p.DrawImage((dir / "g.gif").string(), 510, 150, 50, 50));
    // The table starts at (300, 230) with two columns of 80 and a row of 40. The first column has
    // no colour and must show the table's yellow, the second its own aqua; the probes at (340,
    // 250) and (420, 250) are their centres.
    p.BeginTable(300, 230, "yellow", 2, "black");
    p.BeginRow(40, "", -1, "");
    p.BeginColumn(80, "", -1, "");
    p.EndColumn();
    p.BeginColumn(80, "aqua", -1, "");
    p.EndColumn();
    p.EndRow();
    p.EndTable();
    p.SetColorFill("black");
    // Twelve digits: the writer adds the thirteenth. The weights 1 and 3 give 20 + 3 * 23 = 89, so
    // the check digit is 1, as the scanner must report.
    p.DrawEAN13("400638133393", 40, 320, true, 1.5f, 0);
    p.DrawCODE39("Q4-2024", 300, 320, true, false, 1.5f, 0);
    p.EndPage();
    p.EndDoc();
  }
  ASSERT_EQ(ProblemiFile(file), "");
  const int dpi = 36;
  const Raster ras = Rasterizza(file, 1, dpi);
  ASSERT_TRUE(ras.ok) << ras.err;
  // Any message from the renderer counts as a failure, even when an image was produced.
  EXPECT_EQ(ras.err, "");
  // Text line k has its baseline at 40 + 30k, so the box covers the 15 points above it. A family
  // that draws nothing would leave it white.
  for (int k = 0; k < 5; ++k)
    EXPECT_LT(Darkest(ras, 20, 25 + 30.0 * k, 80, 40 + 30.0 * k, dpi), 110) << "font " << k;
  EXPECT_TRUE(Near(Probe(ras, 330, 50, dpi), 255, 0, 0)) << Stringa(Probe(ras, 330, 50, dpi));
  EXPECT_TRUE(Near(Probe(ras, 450, 50, dpi), 0, 255, 0));
  EXPECT_TRUE(Near(Probe(ras, 420, 65, dpi), 255, 255, 255));  // outside the circle
  EXPECT_TRUE(Near(Probe(ras, 400, 120, dpi), 0, 0, 255, 80));
  EXPECT_TRUE(Near(Probe(ras, 325, 175, dpi), 0, 0, 255)) << Stringa(Probe(ras, 325, 175, dpi));
  // The bitmap's 0x00C000 has green at 0xC0 = 192.
  EXPECT_TRUE(Near(Probe(ras, 395, 175, dpi), 0, 192, 0)) << Stringa(Probe(ras, 395, 175, dpi));
  EXPECT_TRUE(Near(Probe(ras, 465, 160, dpi), 255, 0, 0)) << "top half of the BMP";
  EXPECT_TRUE(Near(Probe(ras, 465, 190, dpi), 0, 0, 255)) << "bottom half of the BMP";
  EXPECT_TRUE(Near(Probe(ras, 535, 160, dpi), 255, 0, 255)) << "top half of the GIF";
  EXPECT_TRUE(Near(Probe(ras, 535, 190, dpi), 0, 255, 255)) << "bottom half of the GIF";
  EXPECT_TRUE(Near(Probe(ras, 340, 250, dpi), 255, 255, 0)) << Stringa(Probe(ras, 340, 250, dpi));
  EXPECT_TRUE(Near(Probe(ras, 420, 250, dpi), 0, 255, 255));
  // A strip of 2 points on either side of the left edge, x = 300.
  EXPECT_LT(Darkest(ras, 298, 228, 302, 272, dpi), 80) << "the table's border";
  EXPECT_LT(Darkest(ras, 60, 330, 180, 360, dpi), 60) << "the EAN-13 bars";
  if (StrumentoPresente("pdftotext")) {
    const Esito e = Esegui({"pdftotext", file.string(), "-"});
    EXPECT_NE(e.out.find("MWMW"), std::string::npos);
    EXPECT_NE(e.out.find("Q4-2024"), std::string::npos);
    // The digits under the bars are split as 4, 006381, 333931; the middle group is found as one
    // word.
    EXPECT_NE(e.out.find("006381"), std::string::npos);
  }

  // The checks above have already run; just the scanner part is skipped.
  if (!StrumentoPresente("zbarimg")) GTEST_SKIP() << "zbar-tools is not installed";
  const fs::path png = dir / "codici";
  // At 36 dpi a pixel covers 2 points, too coarse for reading bars; at 200 it covers 0.36. With
  // -singlefile the name gets no page number, so the output is exactly "codici.png".
  const Esito r =
      Esegui({"pdftoppm", "-r", "200", "-png", "-singlefile", file.string(), png.string()});
  ASSERT_EQ(r.codice, 0) << r.err;
  const Esito z = Esegui({"zbarimg", "-q", (png.string() + ".png")});
  EXPECT_NE(z.out.find("EAN-13:4006381333931"), std::string::npos) << z.out << z.err;
  EXPECT_NE(z.out.find("CODE-39:Q4-2024"), std::string::npos) << z.out << z.err;
}

// Every first digit's parity pattern of EAN-13 and every character of the Code 39 set, its
// check character and its full-ASCII pairs, read back by a scanner from the rendered page.
TEST(Render, BarCodesReadBack) {
  if (!StrumentoPresente("pdftoppm") || !StrumentoPresente("zbarimg"))
    GTEST_SKIP() << "poppler-utils or zbar-tools is not installed";
  CartellaTemporanea dir;
  const fs::path file = dir / "codici.pdf";
  // With eleven digits a 0 is added before the check digit: "90123456789" becomes 901234567890,
  // whose sum is 34 + 3 * 20 = 94, hence the final 6. In "2345678901230" the wrong last 0 is
  // replaced by 4.
  struct Ean {
    const char* code;
    const char* read;
  };
  // Twelve digits, with a wrong thirteenth, or with one missing: the check digit is computed.
  const std::vector<Ean> eans = {
      {"012345678905", "0123456789050"},  {"123456789012", "1234567890128"},
      {"2345678901230", "2345678901234"}, {"345678901234", "3456789012340"},
      {"456789012345", "4567890123456"},  {"567890123456", "5678901234562"},
      {"678901234567", "6789012345678"},  {"789012345678", "7890123456784"},
      {"890123456789", "8901234567890"},  {"90123456789", "9012345678906"},
  };
  struct Code39 {
    const char* code;
    bool check;
    const char* read;  // what a scanner that does not expand full ASCII reports
  };
  // In the full-ASCII pairs a lower-case letter is "+" and its capital, and "!" is "/A", so "q4"
  // is read as "+Q4".
  const std::vector<Code39> c39 = {
      {"0123456789ABCDEFGHIJ", false, "0123456789ABCDEFGHIJ"},
      {"KLMNOPQRSTUVWXYZ", false, "KLMNOPQRSTUVWXYZ"},
      {"-. $/+%", true, "-. $/+%F"},  // values 36 to 42: 273 mod 43 = 15, "F"
      {"q4 album!", false, "+Q4 +A+L+B+U+M/A"},
  };
  {
    clsScrittorePDF p;
    std::string name = file.string();
    p.BeginDoc(name);
    p.BeginPage();
    // Two columns 280 points apart and five rows 150 apart, the last at 30 + 4 * 150 = 630, leave
    // space around each code for the scanner.
    for (std::size_t k = 0; k < eans.size(); ++k)
      p.DrawEAN13(eans[k].code, 40 + static_cast<float>(k % 2) * 280,
                  30 + static_cast<float>(k / 2) * 150, true, 1.5f, 0);
    p.EndPage();
    p.BeginPage();
    for (std::size_t k = 0; k < c39.size(); ++k)
      p.DrawCODE39(c39[k].code, 20, 40 + static_cast<float>(k) * 100, true, c39[k].check, 1, 0);
    p.EndPage();
    p.EndDoc();
  }
  ASSERT_EQ(ProblemiFile(file), "");
  const fs::path png = dir / "pagina";
  const Esito r = Esegui({"pdftoppm", "-r", "200", "-png", file.string(), png.string()});
  ASSERT_EQ(r.codice, 0) << r.err;
  std::string read;
  // The two pages give one PNG each, with names numbered by pdftoppm. The directory order is
  // unspecified, which does no harm: the results are joined and searched as a whole.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().extension() == ".png")
      read += Esegui({"zbarimg", "-q", entry.path().string()}).out;
  for (const Ean& e : eans)
    EXPECT_NE(read.find(std::string("EAN-13:") + e.read + "\n"), std::string::npos)
        << e.code << "\n"
        << read;
  // The line end in the searched text makes the match complete: extra characters after the
  // expected ones, such as an unwanted check character, would fail.
  for (const Code39& c : c39)
    EXPECT_NE(read.find(std::string("CODE-39:") + c.read + "\n"), std::string::npos)
        << c.code << "\n"
        << read;
}
