// What other readers make of the documents: damaged JPEGs are never embedded, a document without
// pages opens, pages of different sizes keep theirs, and the XMP packet names the same properties
// as the information dictionary. Each file goes through qpdf --check, pdfinfo and pdftoppm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "pdfwriter/PdfImageReaders.h"
#include "pdfwriter/clsScrittorePDF.h"
#include "tests/pdfwriter/Supporto.h"

using namespace supporto;

namespace {

bool Has(const std::string& hay, const std::string& needle) {
  return hay.find(needle) != std::string::npos;
}

void RichiediStrumenti() {
  for (const char* t : {"qpdf", "pdfinfo", "pdftoppm"})
    if (!StrumentoPresente(t)) GTEST_SKIP() << t << " is not installed";
}

// A minimal JPEG whose header claims a size: one grey component, one scan of a few bytes.
std::string JpegDichiarato(int w, int h, std::size_t total) {
  // The fixed parts add up to 30 bytes and the end marker takes 2 more, so a total of 289 leaves
  // 257 bytes of filler. A total below 32 cannot be met, and 1 to 3 bytes left over stay unfilled
  // because a comment segment needs at least 4.
  std::string j = "\xFF\xD8";
  // The explicit lengths keep the zero bytes: a string built from the bare literal would stop at
  // the first one.
  j += std::string("\xFF\xC0\x00\x0B\x08", 5);
  // Height comes before width, each as two bytes with the high one first: 60000 is 0xEA60, written
  // as EA 60. Sizes above 65535 would lose their upper bits.
  j += static_cast<char>(h >> 8);
  j += static_cast<char>(h & 0xFF);
  j += static_cast<char>(w >> 8);
  j += static_cast<char>(w & 0xFF);
  j += std::string("\x01\x01\x11\x00", 4);
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  // The scan data holds an FF followed by 00, the JPEG way to write a plain FF byte that is not a
  // marker.
  j += std::string("\x12\x34\xFF\x00\x56", 5);
  // Comments fill the file to the length asked, each at most 65535 bytes long.
  std::size_t fill = total > j.size() + 2 ? total - j.size() - 2 : 0;
  while (fill >= 4) {
    // 65537 is the two marker bytes plus the largest segment length, 65535, which counts its own
    // two bytes but not the marker.
    std::size_t n = std::min<std::size_t>(fill, 65537);
    // With 65539 bytes to fill, a full segment would leave 2, too few for another; taking 65533
    // leaves 6, which the next turn uses up.
    if (fill - n > 0 && fill - n < 4) n -= 4;  // leave room for a whole last segment
    const std::size_t len = n - 2;
    j += "\xFF\xFE";
    j += static_cast<char>(len >> 8);
    j += static_cast<char>(len & 0xFF);
    j += std::string(len - 2, 'x');
    fill -= n;
  }
  return j + "\xFF\xD9";
}

// Counts the content lines of the first page that hold the operator painting an image, so an image
// stored in the file but never placed does not count.
int Posizionamenti(const fs::path& pdf) {
  FilePdf f(LeggiFile(pdf));
  int n = 0;
  for (const auto& l : f.RighePagina(0))
    if (Has(l, " Do")) ++n;
  return n;
}

}  // namespace

// Cuts one good JPEG at several points and checks that the reader and DrawImage agree on each. The
// whole file is the control: it shows that the others are refused for their damage. A refused
// image must still leave a valid document, with no placement and no JPEG stream.
TEST(Lettori, DamagedJpegIsNeverEmbedded) {
  RichiediStrumenti();
  CartellaTemporanea dir;
  ASSERT_TRUE(ScriviJpeg(dir / "buona.jpg", 120, 90, 0x3366AA, false));
  const std::string whole = LeggiFile(dir / "buona.jpg");
  // FF DA opens the scan, so cutting here leaves headers without image data, while 20 bytes more
  // keep the marker and only the beginning of what follows.
  const std::size_t scan = whole.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  struct Caso {
    const char* nome;
    std::string bytes;
    bool buono;
  };
  const std::string claimed = JpegDichiarato(60000, 60000, 289);
  ASSERT_EQ(claimed.size(), 289u);
  const Caso casi[] = {
      {"intera.jpg", whole, true},
      {"dopo_intestazione.jpg", whole.substr(0, scan), false},
      {"dopo_inizio_scansione.jpg", whole.substr(0, scan + 20), false},
      {"a_meta.jpg", whole.substr(0, whole.size() / 2), false},
      {"senza_fine.jpg", whole.substr(0, whole.size() - 2), false},
      {"60000x60000.jpg", claimed, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ScriviFile(dir / c.nome, c.bytes);
    q4pdf::JpegInfo info;
    EXPECT_EQ(q4pdf::ReadJpegInfo((dir / c.nome).string(), info), c.buono);
    const fs::path pdf = dir / (std::string(c.nome) + ".pdf");
    bool drawn = false;
    {
      clsScrittorePDF p;
      std::string name = pdf.string();
      p.BeginDoc(name);
      p.BeginPage();
      drawn = p.DrawImage((dir / c.nome).string(), 10, 10, 100, 75);
      p.EndPage();
      p.EndDoc();
    }
    EXPECT_EQ(drawn, c.buono);
    EXPECT_EQ(Posizionamenti(pdf), c.buono ? 1 : 0);
    // DCTDecode is the PDF filter for JPEG data, so its absence shows that the refused bytes were
    // not stored even as an unused object.
    EXPECT_EQ(Has(LeggiFile(pdf), "/DCTDecode"), c.buono);
    EXPECT_EQ(ProblemiFile(pdf), "");
  }
}

// The bound is on the length: the same structure claiming a size its length can hold reads.
TEST(Lettori, JpegLengthBoundsTheClaimedSize) {
  CartellaTemporanea dir;
  // The limit works out as width times height over 512 bytes: 512 x 289 needs exactly 289, 513 x
  // 289 slightly more, and 60000 x 60000 needs 7031250.
  struct Caso {
    int w, h;
    std::size_t bytes;
    bool buono;
  } casi[] = {{100, 100, 289, true},
              {512, 289, 289, true},  // exactly one bit for each block of 8 x 8
              {513, 289, 289, false},
              {60000, 60000, 289, false},
              {60000, 60000, 7031250, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    ScriviFile(dir / "d.jpg", JpegDichiarato(c.w, c.h, c.bytes));
    q4pdf::JpegInfo info;
    EXPECT_EQ(q4pdf::ReadJpegInfo((dir / "d.jpg").string(), info), c.buono);
  }
}

// No BeginPage is called, yet the file must show one blank page, since EndDoc has to leave
// something a reader can open. Its size is the one set after BeginDoc.
TEST(Lettori, DocumentWithoutPagesOpensEverywhere) {
  RichiediStrumenti();
  CartellaTemporanea dir;
  const fs::path file = dir / "vuoto.pdf";
  {
    clsScrittorePDF pdf;
    std::string name = file.string();
    pdf.BeginDoc(name);
    pdf.SetPaperSize(9);  // A5: the size current at the end
    pdf.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  const Esito i = Esegui({"pdfinfo", file.string()});
  EXPECT_EQ(i.codice, 0) << i.err;
  EXPECT_TRUE(Has(i.out, "Pages:           1")) << i.out;
  EXPECT_TRUE(Has(i.out, "Page size:       421 x 596 pts")) << i.out;
  const Raster r = Rasterizza(file, 1, 20);
  ASSERT_TRUE(r.ok) << r.err;
  int red, green, blue;
  r.At(200, 300, 20, red, green, blue);
  EXPECT_EQ(red + green + blue, 255 * 3);  // an empty, white page
}

// The sizes differ so that a page given another's size loses its square: on the 842 wide page it
// spans 782 to 832 across, outside a width of 596.
TEST(Lettori, EachPageKeepsItsOwnSize) {
  RichiediStrumenti();
  CartellaTemporanea dir;
  const fs::path file = dir / "formati.pdf";
  struct Formato {
    int carta;
    int w, h;
  };
  const Formato formati[] = {{0, 596, 842}, {1, 842, 596}, {9, 421, 596}};
  {
    clsScrittorePDF pdf;
    std::string name = file.string();
    pdf.BeginDoc(name);
    for (const Formato& f : formati) {
      pdf.SetPaperSize(f.carta);
      pdf.BeginPage();
      // A black square in the page's own bottom-right corner.
      pdf.SetColorFill("black");
      pdf.DrawRect(static_cast<float>(f.w - 60), static_cast<float>(f.h - 60), 50, 50, 4, 0);
      pdf.EndPage();
    }
    pdf.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  const Esito i = Esegui({"pdfinfo", "-f", "1", "-l", "3", file.string()});
  ASSERT_EQ(i.codice, 0) << i.err;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Formato& f = formati[k];
    std::smatch m;
    // The spaces before the page number and the size vary in pdfinfo's output, so the pattern
    // accepts one or more.
    const std::regex re("Page +" + std::to_string(k + 1) + " size: +([0-9.]+) x ([0-9.]+) pts");
    ASSERT_TRUE(std::regex_search(i.out, m, re)) << i.out;
    EXPECT_EQ(std::stoi(m[1]), f.w);
    EXPECT_EQ(std::stoi(m[2]), f.h);
    const Raster r = Rasterizza(file, k + 1, 36);
    ASSERT_TRUE(r.ok) << r.err;
    int red, green, blue;
    // The square starts 60 points from the right and bottom edges and is 50 wide, so its centre
    // lies 35 points in. The limit of 60 out of 765 tolerates a slightly uneven black.
    r.At(f.w - 35, f.h - 35, 36, red, green, blue);
    EXPECT_LT(red + green + blue, 60) << "the square is not on the page";
    r.At(f.w / 2.0, f.h / 2.0, 36, red, green, blue);
    EXPECT_EQ(red + green + blue, 255 * 3);
  }
}

// Sets the properties before BeginDoc, then looks for them in both places a reader may take them
// from: the information dictionary and the XMP packet. The author must appear under three names in
// the packet.
TEST(Lettori, XmpCarriesThePropertiesSet) {
  RichiediStrumenti();
  CartellaTemporanea dir;
  const fs::path file = dir / "proprieta.pdf";
  {
    clsScrittorePDF pdf;
    pdf.SetDocProperty("Vacanze", "Estate al mare", "Anna Rossi", "Album di prova", "Tipografia",
                       "mare, sole");
    std::string name = file.string();
    pdf.BeginDoc(name);
    pdf.BeginPage();
    pdf.EndPage();
    pdf.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  const Esito info = Esegui({"pdfinfo", file.string()});
  EXPECT_TRUE(Has(info.out, "Author:          Anna Rossi")) << info.out;
  EXPECT_TRUE(Has(info.out, "Producer:        Tipografia")) << info.out;
  // The packet as a reader that prefers XMP reads it.
  const Esito meta = Esegui({"pdfinfo", "-meta", file.string()});
  ASSERT_EQ(meta.codice, 0) << meta.err;
  for (const char* atteso :
       {"<pdf:Author>Anna Rossi</pdf:Author>", "<xap:Author>Anna Rossi</xap:Author>",
        "<dc:creator>Anna Rossi</dc:creator>", "<pdf:Creator>Album di prova</pdf:Creator>",
        "<pdf:Producer>Tipografia</pdf:Producer>", "<pdf:Title>Vacanze</pdf:Title>",
        "<pdf:Subject>Estate al mare</pdf:Subject>", "<pdf:Keywords>mare, sole</pdf:Keywords>"})
    EXPECT_TRUE(Has(meta.out, atteso)) << atteso;
  // With creator and producer both given by the caller, this string must not remain anywhere in
  // the packet.
  EXPECT_FALSE(Has(meta.out, "QUARNELO4"));
}
