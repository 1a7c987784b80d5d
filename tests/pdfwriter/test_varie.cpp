// The progress display, calls out of order, CMYK JPEG data and escaped font names.
#include <gtest/gtest.h>

#include <regex>

#include "tests/pdfwriter/Pagina.h"

using namespace supporto;

namespace {
// Keeps resets, captions and positions in one list, so a test can compare their order as well as
// their values; events are only counted, because their exact number is not part of the
// expectation.
class Registro : public ProgressoPDF {
 public:
  // The returned 90 sets the scale of the later positions: three fonts move the bar by 90 / 3 =
  // 30, two images by 90 / 2 = 45, and both passes end at 0.
  float AzzeraBarraProgresso() override {
    calls.push_back("azzera");
    return 90;
  }
  void ImpostaDidascalia(const std::string& t) override { calls.push_back(t); }
  void SpostaBarra(float left) override { calls.push_back(std::to_string(static_cast<int>(left))); }
  void ElaboraEventi() override { ++events; }
  std::vector<std::string> calls;
  int events = 0;
};
}  // namespace

TEST(Varie, ProgressWhileFontsAndImagesAreWritten) {
  CartellaTemporanea dir;
  ScriviBmp24(dir / "a.bmp", 2, 2, std::vector<std::uint32_t>(4, 0));
  ScriviGif(dir / "b.gif", 2, 3, {0, 0xFFFFFF}, 1,
            {FrameGif{0, 0, 2, 3, {0, 1, 0, 1, 0, 1}, {}, 0, false}});
  Registro reg;
  {
    clsScrittorePDF p;
    p.SetProgresso(&reg);
    std::string name = (dir / "p.pdf").string();
    p.BeginDoc(name);
    p.BeginPage();
    p.SetFont("Arial", 10, 0);
    p.SetFont("Times", 10, 0);
    p.SetFont("Courier", 10, 0);
    p.DrawImage((dir / "a.bmp").string(), 0, 0, 10, 10);
    p.DrawImage((dir / "b.gif").string(), 0, 0, 10, 10);
    p.EndPage();
    p.EndDoc();
  }
  EXPECT_EQ(reg.calls,
            (std::vector<std::string>{
                "azzera", "preparazione PDF (caricamento font) in corso....", "-60", "-30", "0",
                "azzera", "preparazione PDF (caricamento pagine) in corso....", "-45", "0"}));
  // Five steps are three fonts plus two images, and three is the height of b.gif; more events than
  // that are accepted.
  EXPECT_GE(reg.events, 5 + 3);  // after every step, and after every row of the GIF
}

TEST(Varie, CallsOutOfOrderLeaveTheFileWellFormed) {
  CartellaTemporanea dir;
  const fs::path file = dir / "ordine.pdf";
  {
    clsScrittorePDF p;
    std::string name = file.string();
    p.BeginDoc(name);
    // Drawing with no page open, ending what was never begun.
    p.DrawText(10, 10, "fuori pagina", 1, 0);
    p.DrawRect(0, 0, 10, 10, 4, 0);
    p.AddWebLink("http://x.invalid", 1, 1, 1, 1);
    p.EndPage();
    p.EndObject();
    p.EndTiling();
    EXPECT_FALSE(p.DrawImage((dir / "niente.bmp").string(), 0, 0, 1, 1));
    p.BeginPage();
    p.DrawText(10, 10, "prima", 1, 0);
    p.BeginPage();  // the first page is ended first
    p.DrawText(10, 10, "seconda", 1, 0);
    // This object is still open as well, so EndDoc meets both an unfinished object and an
    // unfinished page.
    p.BeginObject("Dentro", 0);
    p.EndDoc();  // the second page is still open
  }
  // The writer's scope has closed by now, so the file is read only after its destructor has run.
  EXPECT_EQ(ProblemiFile(file), "");
  FilePdf f(LeggiFile(file));
  EXPECT_EQ(f.Pagine().size(), 2u);
  EXPECT_EQ(LeggiFile(file).find("fuori pagina"), std::string::npos);
}

TEST(Varie, CmykJpegKeepsItsColourSpace) {
  CartellaTemporanea dir;
  std::string j = "\xFF\xD8";
  j += std::string("\xFF\xEE\x00\x0E", 4) + "Adobe" + std::string(7, '\0');
  // Explicit lengths keep the zero bytes, which would otherwise end the literal. This frame header
  // gives 0x0A = 10 rows, 0x0C = 12 columns and 4 components of three bytes each, hence the 12
  // filler bytes.
  j += std::string("\xFF\xC0\x00\x14\x08\x00\x0A\x00\x0C\x04", 10) + std::string(12, '\x11');
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34", 12);
  j += std::string("\xFF\xD9", 2);
  ScriviFile(dir / "cmyk.jpeg", j);
  const Pagina pg = ScriviPagina([&](clsScrittorePDF& p) {
    EXPECT_TRUE(p.DrawImage((dir / "cmyk.jpeg").string(), 0, 0, 12, 10, 0, 1));
  });
  // Four components select DeviceCMYK, and each 1 0 pair in Decode inverts one of them.
  EXPECT_NE(pg.bytes.find("/Width 12 /Height 10 \r/Filter [/DCTDecode ]  \r\n/BitsPerComponent 8 "
                          "/ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0] /Length"),
            std::string::npos);
}

TEST(Varie, TrueTypeFamilyNameIsAValidPdfName) {
  const std::string path = FontDejaVu();
  if (!fs::exists(path)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  // The family name read from a file goes into /BaseFont and /FontName escaped.
  EXPECT_EQ(q4pdf::EscapeName("Font (Prova)#1/2"), "Font#20#28Prova#29#231#2F2");
  CartellaTemporanea dir;
  const fs::path file = dir / "nome.pdf";
  {
    clsScrittorePDF p;
    p.AddFont(path, "", false);
    std::string name = file.string();
    p.BeginDoc(name);
    p.BeginPage();
    p.SetFont("DejaVuSans", 12, 0);
    p.DrawText(10, 30, "x", 1, 0);
    p.EndPage();
    p.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  // The trailing space makes the whole name match, so a longer name that merely begins with
  // DejaVuSans would not pass.
  EXPECT_NE(LeggiFile(file).find("/BaseFont /DejaVuSans "), std::string::npos);
}
