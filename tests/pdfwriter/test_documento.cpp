// The document frame: header, information dictionary, reserved objects, page tree, page labels,
// cross-reference table and trailer, as they land on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "pdfwriter/clsScrittorePDF.h"
#include "tests/pdfwriter/Supporto.h"

using namespace supporto;

namespace {
// A plain substring search. Many needles carry the "\r" the writer puts between entries, so
// changing its line ends breaks these tests too.
bool Has(const std::string& hay, const std::string& needle) {
  return hay.find(needle) != std::string::npos;
}
}  // namespace

TEST(Documento, EmptyDocumentIsCompleteAndValid) {
  CartellaTemporanea dir;
  const fs::path file = dir / "vuoto.pdf";
  clsScrittorePDF pdf;
  // BeginDoc needs a named string because it can write a made-up name back into it, as
  // MadeUpNameInCurrentFolder shows.
  std::string name = file.string();
  EXPECT_EQ(pdf.BeginDoc(name), name);
  pdf.EndDoc();
  const std::string bytes = LeggiFile(file);
  EXPECT_EQ(bytes.substr(0, 10), "%PDF-1.3\r\n");
  EXPECT_EQ(bytes.substr(10, 30), "% clsScrittorePDF rel. 1.9.1\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "%%EOF\r\r\n");
  FilePdf f(bytes);
  EXPECT_EQ(f.ControllaXref(), "");
  // The first six object numbers are fixed: 1 information, 2 catalog, 3 encoding, 4 page tree, 5
  // and 6 resources. Pages start at 7, and the tests below rely on these numbers.
  const std::string info = f.Oggetto(1);
  // The default title has parentheses of its own, which must be escaped inside a PDF literal
  // string.
  EXPECT_TRUE(Has(info, "/Title (\\(senza titolo\\))\r")) << info;
  EXPECT_TRUE(Has(info, "/Subject ()\r/Keywords ()\r>>"));
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(/CreationDate \(D:\d{14}[+-]\d\d'\d\d'\))")));
  const std::string tree = f.Oggetto(4);
  // No page was begun: one empty page, since readers refuse a document without pages.
  EXPECT_TRUE(Has(tree, "/Count 1\r"));
  EXPECT_EQ(f.Pagine().size(), 1u);
  EXPECT_TRUE(Has(f.Oggetto(5), "<<\r/ProcSet [/PDF /Text ]\r>>"));
  EXPECT_TRUE(Has(f.Oggetto(6), "<<\r/ProcSet [/PDF /Text ]\r>>"));
  const std::string cat = f.Oggetto(2);
  EXPECT_FALSE(Has(cat, "/Outlines"));
  EXPECT_TRUE(Has(cat, "/PageMode /UseNone"));
  EXPECT_TRUE(Has(f.Oggetto(3), "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding >>"));
  // The table's size also counts object 0, the head of the free list, hence one more than the
  // objects used.
  EXPECT_EQ(f.Dimensione(), pdf.ObjectCountUsed() + 1);
  EXPECT_EQ(ProblemiFile(file), "");
}

TEST(Documento, PropertiesReachInfoAndReaders) {
  CartellaTemporanea dir;
  const fs::path file = dir / "prop.pdf";
  clsScrittorePDF pdf;
  // Reader 3 raises the header to 1.6; without this call the document above gets 1.3.
  pdf.PDFReader(3);
  // The order is title, subject, author, creator, then keywords in sixth place. The parentheses in
  // the title check the escaping both in the bytes and as pdfinfo reads them back.
  pdf.SetDocProperty("Foto #1 (mare)", "", "", "Mio programma", "", "estate");
  std::string name = file.string();
  pdf.BeginDoc(name);
  pdf.BeginPage();
  pdf.EndPage();
  pdf.EndDoc();
  const std::string bytes = LeggiFile(file);
  EXPECT_EQ(bytes.substr(0, 8), "%PDF-1.6");
  FilePdf f(bytes);
  const std::string info = f.Oggetto(1);
  EXPECT_TRUE(Has(info, "/Title (Foto #1 \\(mare\\))"));
  EXPECT_TRUE(Has(info, "/Author (QUARNELO4)"));  // an empty author keeps the default
  EXPECT_TRUE(Has(info, "/Creator (Mio programma)"));
  EXPECT_TRUE(Has(info, "/Subject ()"));
  EXPECT_EQ(ProblemiFile(file), "");
  // The skip comes after the checks on the bytes, so a machine without pdfinfo still runs those.
  if (!StrumentoPresente("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  const Esito e = Esegui({"pdfinfo", file.string()});
  EXPECT_EQ(e.codice, 0);
  EXPECT_TRUE(Has(e.out, "Title:           Foto #1 (mare)")) << e.out;
  EXPECT_TRUE(Has(e.out, "Keywords:        estate"));
  EXPECT_TRUE(Has(e.out, "Pages:           1"));
  EXPECT_TRUE(Has(e.out, "PDF version:     1.6"));
  EXPECT_TRUE(Has(e.out, "Page size:       596 x 842 pts"));
}

TEST(Documento, PaperMarginOrientation) {
  CartellaTemporanea dir;
  const fs::path file = dir / "carta.pdf";
  clsScrittorePDF pdf;
  pdf.Margin(10);
  pdf.Orientation(1);
  std::string name = file.string();
  pdf.BeginDoc(name);
  pdf.BeginPage();
  pdf.EndPage();
  pdf.EndDoc();
  FilePdf f(LeggiFile(file));
  const std::string tree = f.Oggetto(4);
  // Landscape is a rotation only: the boxes keep their portrait numbers. The margin narrows the
  // crop box on all four sides, 596 - 10 = 586 and 842 - 10 = 832.
  EXPECT_TRUE(Has(tree, "/MediaBox [0 0 596 842]\r/CropBox [10 10 586 832]\r/Rotate 90\r"));
  EXPECT_EQ(ProblemiFile(file), "");

  clsScrittorePDF mm;
  mm.SetScale(2);
  mm.Margin(10);
  // Unit 2 is the millimetre: 10 * 72 / 25.4 = 28.3465 points.
  EXPECT_NEAR(mm.CurrentMarginPt(), 28.3465, 1e-3);
  mm.SetScale(4);  // no such unit: unchanged
  EXPECT_NEAR(mm.CurrentScaleFactor(), 72 / 25.4, 1e-5);
  clsScrittorePDF user;
  user.SetScale(255, 2);
  // Size 255 takes its width and height in the current unit, so at 2 points each 100 by 50 becomes
  // 200 by 100.
  user.SetPaperSize(255, 100, 50);
  EXPECT_FLOAT_EQ(user.CurrentPageWidth(), 200);
  EXPECT_FLOAT_EQ(user.CurrentPageHeight(), 100);
  // Neither 17 nor -1 is a known size, and both leave the earlier one in place.
  user.SetPaperSize(17);
  user.SetPaperSize(-1);
  EXPECT_FLOAT_EQ(user.CurrentPageWidth(), 200);
  user.SetPaperSize(2);
  EXPECT_FLOAT_EQ(user.CurrentPageWidth(), 842);
  EXPECT_FLOAT_EQ(user.CurrentPageHeight(), 1192);
}

TEST(Documento, PageObjectsAndAnnotationNumbers) {
  CartellaTemporanea dir;
  const fs::path file = dir / "pagine.pdf";
  clsScrittorePDF pdf;
  std::string name = file.string();
  pdf.BeginDoc(name);
  // Each page takes four numbers, here 7 to 10, with its content in the second and its annotation
  // array in the fourth. The annotations follow, 11 and 12, so the next page is 13 and, having
  // none, is followed by 17.
  EXPECT_EQ(pdf.BeginPage(), 1);
  pdf.AddWebLink("http://a.invalid", 10, 20, 100, 12);
  pdf.AddWebLink("http://b.invalid", 10, 40, 100, 12);
  pdf.EndPage();
  EXPECT_EQ(pdf.BeginPage(), 2);
  pdf.EndPage();
  pdf.BeginPage();
  EXPECT_EQ(pdf.Pages(), 3);
  pdf.EndDoc();  // the third page is still open: EndDoc closes it
  FilePdf f(LeggiFile(file));
  EXPECT_TRUE(Has(f.Oggetto(7),
                  "<< /Type /Page /Parent 4 0 R /Contents 8 0 R\r/MediaBox [0 0 596 842]\r"
                  "/CropBox [0 0 596 842]\r/Annots 10 0 R >>"));
  EXPECT_TRUE(Has(f.Oggetto(10), "[ 11 0 R 12 0 R  ]"));
  EXPECT_TRUE(Has(f.Oggetto(11), "/URI (http://a.invalid)"));
  EXPECT_TRUE(Has(f.Oggetto(12), "/URI (http://b.invalid)"));
  // A page without annotations still gets its array, empty, since the page object refers to it by
  // number.
  EXPECT_TRUE(Has(f.Oggetto(16), "[  ]"));
  EXPECT_EQ(f.Pagine(), (std::vector<int>{7, 13, 17}));
  EXPECT_TRUE(Has(f.Oggetto(4), "/Count 3\r"));
  // The first operator of a page turns the y axis over, so that callers measure from the top: y =
  // 10 lands at 842 - 10 = 832. The space at the end belongs to the line as written.
  EXPECT_EQ(f.RighePagina(0).front(), "1 0 0 -1 0 842 cm ");
  EXPECT_EQ(ProblemiFile(file), "");
}

TEST(Documento, PageLabels) {
  CartellaTemporanea dir;
  const fs::path file = dir / "etichette.pdf";
  clsScrittorePDF pdf;
  std::string name = file.string();
  pdf.BeginDoc(name);
  pdf.BeginPage(0, 0);
  pdf.EndPage();
  // A page begun without label arguments adds no range: it goes on with the numbering of the page
  // before, which is why index 1 is absent below.
  pdf.BeginPage();
  pdf.EndPage();
  // Style 1 is capital Roman, and the start 5 makes this page A-V. Ranges are keyed by page index
  // from 0, so the third page appears as 2.
  pdf.BeginPage(0, 1, "A-", 5);
  pdf.EndPage();
  pdf.BeginPage(0, 7, "X(", 0);  // no style, a prefix, and a start that no label range has
  pdf.EndPage();
  pdf.EndDoc();
  FilePdf f(LeggiFile(file));
  EXPECT_TRUE(Has(f.Oggetto(2),
                  "/PageLabels << /Nums [ 0 <<  /S /D >> 2 <<  /S /R /P (A-) /St 5 >> "
                  "3 <<  /P (X\\() >>  ] >>"))
      << f.Oggetto(2);
  EXPECT_EQ(ProblemiFile(file), "");

  // A first label on a later page: the tree still starts at page index 0.
  const fs::path later = dir / "dopo.pdf";
  clsScrittorePDF b;
  name = later.string();
  b.BeginDoc(name);
  b.BeginPage();
  b.EndPage();
  b.BeginPage(0, 2, "", 1);
  b.EndPage();
  b.EndDoc();
  FilePdf g(LeggiFile(later));
  EXPECT_TRUE(Has(g.Oggetto(2), "/Nums [ 0 << /S /D >> 1 <<  /S /r /St 1 >>  ]"));
  EXPECT_EQ(ProblemiFile(later), "");
  // A plain return, since everything checked up to here holds without qpdf.
  if (!StrumentoPresente("qpdf")) return;
  const Esito e = Esegui({"qpdf", "--json", "--json-key=pagelabels", later.string()});
  EXPECT_EQ(e.codice, 0) << e.err;
}

TEST(Documento, MadeUpNameInCurrentFolder) {
  CartellaTemporanea dir;
  const fs::path before = fs::current_path();
  // The made-up name has no folder, so the file lands in the current one. That setting belongs to
  // the whole process and is put back before the folder is removed, or later tests would run in a
  // folder that no longer exists.
  fs::current_path(dir.path());
  clsScrittorePDF pdf;
  std::string name;
  const std::string got = pdf.BeginDoc(name);
  pdf.EndDoc();
  fs::current_path(before);
  // The invented name must come back both ways, as the result and in the argument.
  EXPECT_EQ(got, name);
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(~[0-9A-F]+\.pdf)"))) << name;
  EXPECT_TRUE(fs::exists(dir / name));
}

TEST(Documento, UnwritablePathLosesWritesQuietly) {
  clsScrittorePDF pdf;
  std::string name = "/nonexistent-folder-q4/x.pdf";
  // BeginDoc returns the name even though the file cannot be created, so its result tells nothing
  // about success. The calls after it must run through without throwing.
  EXPECT_EQ(pdf.BeginDoc(name), name);
  pdf.BeginPage();
  pdf.DrawText(10, 10, "perso");
  pdf.EndPage();
  pdf.EndDoc();
  EXPECT_FALSE(fs::exists(name));
}

TEST(Documento, SecondDocumentOnOneInstanceIsWellFormed) {
  CartellaTemporanea dir;
  clsScrittorePDF pdf;
  // The second round is the real test: page list, bookmarks, fonts or offsets left from the first
  // document would give two pages or a cross-reference table pointing at the wrong bytes.
  for (const char* n : {"uno.pdf", "due.pdf"}) {
    std::string name = (dir / n).string();
    pdf.BeginDoc(name);
    pdf.BeginPage();
    pdf.SetFont("Arial", 12, 0);
    pdf.DrawText(10, 20, n);
    pdf.AddBookmark(n, 0);
    pdf.EndPage();
    pdf.EndDoc();
    EXPECT_EQ(ProblemiFile(name), "") << n;
    FilePdf f(LeggiFile(name));
    EXPECT_EQ(f.Pagine().size(), 1u) << n;
  }
}

TEST(Documento, OpenDocUsesTheOpenerHook) {
  clsScrittorePDF pdf;
  std::string opened;
  // The hook stands in for a viewer and records the path it is given. The name used below holds
  // spaces and a semicolon, which a shell would split.
  pdf.SetApriDocumento([&](const std::string& p) {
    opened = p;
    return true;
  });
  CartellaTemporanea dir;
  std::string name = (dir / "apri; rm -rf x.pdf").string();
  pdf.BeginDoc(name);
  pdf.EndDoc();
  pdf.OpenDoc();
  EXPECT_EQ(opened, name);  // the path as it is, never a command line
}

// A writer given no opener of its own takes the one installed for all; its own comes first; with
// none installed nothing is opened.
TEST(Documento, OpenDocFallsBackOnTheDefaultOpener) {
  CartellaTemporanea dir;
  std::vector<std::string> predefinito, proprio;
  // This opener is shared by all writers and refers to a local vector, so it must be cleared
  // before the test returns.
  clsScrittorePDF::SetApriDocumentoPredefinito([&](const std::string& p) {
    predefinito.push_back(p);
    return true;
  });
  auto scrivi = [&](const char* nome, bool conProprio) {
    clsScrittorePDF pdf;
    if (conProprio)
      pdf.SetApriDocumento([&](const std::string& p) {
        proprio.push_back(p);
        return true;
      });
    std::string name = (dir / nome).string();
    pdf.BeginDoc(name);
    pdf.EndDoc();
    pdf.OpenDoc();
    return name;
  };
  const std::string a = scrivi("a.pdf", false);
  const std::string b = scrivi("b.pdf", true);
  // Clearing the default sets up the third case and also drops the reference to the local vector.
  // The document c.pdf must then appear in neither list.
  clsScrittorePDF::SetApriDocumentoPredefinito({});
  scrivi("c.pdf", false);
  // Only a.pdf is here: a writer's own opener replaces the default and does not run beside it.
  EXPECT_EQ(predefinito, std::vector<std::string>{a});
  EXPECT_EQ(proprio, std::vector<std::string>{b});
}

TEST(Documento, XmpPacketIsWellFormedUtf8) {
  CartellaTemporanea dir;
  const fs::path file = dir / "xmp.pdf";
  clsScrittorePDF pdf;
  // Windows-1252 text: "Città & <mare>" with an e grave and the euro sign.
  pdf.SetDocProperty("Citt\xE0 & <mare> \x80", "Soggetto 'uno'", "Altro", "", "", "k\"w");
  std::string name = file.string();
  pdf.BeginDoc(name);
  pdf.EndDoc();
  FilePdf f(LeggiFile(file));
  const std::string cat = f.Oggetto(2);
  std::smatch m;
  // The match points into the searched string, so the catalog text has to be kept in a variable
  // while m is read.
  ASSERT_TRUE(std::regex_search(cat, m, std::regex("/Metadata (\\d+) 0 R")));
  const int meta = std::stoi(m[1]);
  EXPECT_TRUE(Has(f.Oggetto(meta), "<< /Type /Metadata /Subtype /XML /Length"));
  std::string packet = f.Flusso(meta);
  // Guards the subtraction below, which would wrap round to a huge size on a shorter packet. The
  // cut also has to come before the next search, whose match points into this string.
  ASSERT_GE(packet.size(), 2u);
  packet.resize(packet.size() - 2);  // the line end after the packet
  ASSERT_TRUE(std::regex_search(packet, m, std::regex("bytes='(\\d+)'")));
  // The packet states its own length, and that length includes the digits stating it, so any
  // change to the packet's text has to go through the count.
  EXPECT_EQ(std::stoul(m[1]), packet.size());
  // The single bytes E0 and 80 become C3 A0 and E2 82 AC in UTF-8, and the markup characters
  // become entities, without which the packet would not parse as XML.
  EXPECT_TRUE(Has(packet, "<pdf:Title>Citt\xC3\xA0 &amp; &lt;mare&gt; \xE2\x82\xAC</pdf:Title>"));
  EXPECT_TRUE(Has(packet, "<pdf:Author>Altro</pdf:Author>"));
  EXPECT_TRUE(Has(packet, "rdf:about=''"));
  EXPECT_TRUE(std::regex_search(
      packet, std::regex(R"(<xap:CreateDate>\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d<)")));
  EXPECT_EQ(ProblemiFile(file), "");
  if (!StrumentoPresente("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const fs::path xml = dir / "packet.xml";
  ScriviFile(xml, packet);
  const Esito e = Esegui({"xmllint", "--noout", xml.string()});
  EXPECT_EQ(e.codice, 0) << e.err;
  EXPECT_EQ(e.err, "");
}

// Windows-1252 text with the characters PDFDocEncoding places elsewhere (typographic quotes,
// dashes, the euro) reaches a reader as written: title, keywords, bookmarks, notes and labels.
TEST(Documento, TextStringsReadBackInReaders) {
  CartellaTemporanea dir;
  const fs::path file = dir / "testi.pdf";
  {
    clsScrittorePDF pdf;
    // The title is split after \x92 because a hex escape takes in every hex digit that follows,
    // and the "a" of "album" is one.
    pdf.SetDocProperty(
        "L\x92"
        "album \x80 citt\xE0 \x96 fine",
        "", "", "", "",
        "\x93"
        "mare\x94");
    std::string name = file.string();
    pdf.BeginDoc(name);
    pdf.BeginPage(0, 0, "Cap\x97");
    pdf.AddBookmark("L\x92inizio", 0);
    pdf.AddNoteIcon("Nota \x80 10", 0, 20, 20, true, "", "Mar\xEC");
    pdf.EndPage();
    pdf.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  FilePdf f(LeggiFile(file));
  const std::string info = f.Oggetto(1);
  // U+2019 and U+20AC as UTF-16BE; a text without such characters stays a literal string.
  EXPECT_TRUE(Has(info, "/Title <FEFF004C20190061006C00620075006D002020AC")) << info;
  EXPECT_TRUE(Has(info, "/Author (QUARNELO4)\r"));
  EXPECT_TRUE(Has(info, "/Subject ()\r"));
  if (!StrumentoPresente("pdfinfo") || !StrumentoPresente("qpdf"))
    GTEST_SKIP() << "pdfinfo or qpdf is not installed";
  const Esito i = Esegui({"pdfinfo", file.string()});
  EXPECT_TRUE(Has(i.out,
                  "Title:           L\xE2\x80\x99"
                  "album \xE2\x82\xAC citt\xC3\xA0 \xE2\x80\x93 fine\n"))
      << i.out;
  EXPECT_TRUE(Has(i.out, "Keywords:        \xE2\x80\x9Cmare\xE2\x80\x9D\n")) << i.out;
  const Esito o = Esegui({"qpdf", "--json", "--json-key=outlines", file.string()});
  EXPECT_TRUE(Has(o.out, "\"title\": \"L\xE2\x80\x99inizio\"")) << o.out;
  // In this JSON, qpdf marks a text string with "u:" and gives it in UTF-8, so the note is
  // compared after qpdf has decoded it.
  const Esito a = Esegui({"qpdf", "--json", "--json-key=qpdf", file.string()});
  EXPECT_TRUE(Has(a.out, "\"/Contents\": \"u:Nota \xE2\x82\xAC 10\"")) << a.out;
  // Latin letters are the same bytes in both encodings: the author stays a literal string.
  EXPECT_TRUE(Has(f.bytes(), "/T (Mar\xEC)"));
  const Esito l = Esegui({"qpdf", "--json", "--json-key=pagelabels", file.string()});
  EXPECT_TRUE(Has(l.out, "Cap\xE2\x80\x94")) << l.out;
}

// Object numbers go past 32767: a document of 8200 pages (four objects each) is numbered and
// cross-referenced whole.
TEST(Documento, MoreObjectsThanASixteenBitNumber) {
  CartellaTemporanea dir;
  const fs::path file = dir / "grande.pdf";
  clsScrittorePDF pdf;
  std::string name = file.string();
  pdf.BeginDoc(name);
  // Four objects a page make 32800, and the six fixed ones bring the total past 32767. The last
  // page is object 7 + 4 * 8199 = 32803, which a signed sixteen-bit number could not hold.
  for (int k = 0; k < 8200; ++k) {
    pdf.BeginPage();
    pdf.DrawRect(10, 10, 20, 20, 4, 0);
    pdf.EndPage();
  }
  pdf.EndDoc();
  EXPECT_GT(pdf.ObjectCountUsed(), 32767);
  FilePdf f(LeggiFile(file));
  EXPECT_EQ(f.ControllaXref(), "");
  EXPECT_EQ(f.Dimensione(), pdf.ObjectCountUsed() + 1);
  const std::vector<int> pages = f.Pagine();
  ASSERT_EQ(pages.size(), 8200u);
  EXPECT_GT(pages.back(), 32767);
  // Only qpdf runs here: ProblemiFile would also have pdftoppm render all 8200 pages, and the
  // offsets were already checked above.
  EXPECT_EQ(ProblemiQpdf(file), "");
  EXPECT_TRUE(Has(f.Oggetto(4), "/Count 8200\r"));
}
