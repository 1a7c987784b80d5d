// Annotations, links, bookmarks, form objects, tiling patterns and shadings.
#include <gtest/gtest.h>

#include <regex>

#include "tests/pdfwriter/Pagina.h"

using namespace supporto;
using V = std::vector<std::string>;

namespace {
// The annotation objects of the first page, in order.
V Annotations(const std::string& bytes) {
  // Parses the whole file again and takes the first page's object; at(0) throws if the file has no
  // page, which gtest reports as a failure.
  FilePdf f(bytes);
  V out;
  const std::string page = f.Oggetto(f.Pagine().at(0));
  std::smatch m;
  // A page without an indirect /Annots array gives an empty list, so a caller checks the size
  // before indexing.
  if (!std::regex_search(page, m, std::regex("/Annots (\\d+) 0 R"))) return out;
  const std::string arr = f.Oggetto(std::stoi(m[1]));
  // The array's own header ends in "0 obj", which this pattern does not match, so its object
  // number is not taken for an annotation.
  const std::regex ref("(\\d+) 0 R");
  for (auto it = std::sregex_iterator(arr.begin(), arr.end(), ref); it != std::sregex_iterator();
       ++it) {
    std::string o = f.Oggetto(std::stoi((*it)[1]));
    // From the first "<<" to the last ">>", so that nested dictionaries such as /BS and /A stay
    // inside while the object header and "endobj" fall away. The 2 added below takes in the
    // closing ">>" itself.
    const std::size_t a = o.find("<<"), b = o.rfind(">>");
    out.push_back(o.substr(a, b + 2 - a));
  }
  return out;
}
}  // namespace

// One page gets eight annotations, and the entries come back in the order of the calls, so a[k] is
// the k-th call. Most are compared as whole strings, carriage returns and blanks included: any
// change in the spacing of the writer's output breaks them.
TEST(Oggetti, Annotations) {
  const Pagina pg = ScriviPagina([](clsScrittorePDF& p) {
    p.AddNoteIcon("Nota (1)");
    p.AddNoteIcon("chiusa #2", 3, 50, 60, false, "#FF8000", "Io", 4);
    // Icon 7 has no name: the entry must then leave /Name out, which a[2] checks.
    p.AddNoteIcon("senza icona", 7, 50, 60);
    p.SetFont("Times", 11, 0);
    p.AddNoteBox("Riquadro", 100, 200, 80, 40, 4, "yellow", "red", 1, 2, 3, 1);
    p.AddNoteStamp("Bozza", 4, 300, 400, 100, 50, "", "Ufficio", 0);
    p.AddNoteStamp("fuori", 14, 300, 400, 100, 50);
    p.AddWebLink("a(b)", 10, 20, 100, 12);
    p.AddWebLink("http://x.invalid", 10, 40, 100, 12, 0, 4);
  });
  EXPECT_EQ(pg.problemi, "");
  const V a = Annotations(pg.bytes);
  // An ASSERT, not an EXPECT: the lines below index up to a[7] and would read past the end of a
  // shorter list.
  ASSERT_EQ(a.size(), 8u);
  // A point given as 0 is the current point, from the top of the page: here (0, 0) is the
  // top-left corner, 842 points up in PDF space.
  EXPECT_EQ(a[0],
            "<< /Type /Annot\r/Subtype /Text\r/Rect [0 842 0 842]\r/Contents (Nota \\(1\\))\r/F "
            "0\r /Name /Note\r /Open true >>");
  // y is turned over against the page height: 842 - 60 = 782. #FF8000 gives 255/255, 128/255 and
  // 0/255, written as 1 0.502 0. The last argument, 4, comes out as /F.
  EXPECT_EQ(a[1],
            "<< /Type /Annot\r/Subtype /Text\r/Rect [50 782 50 782]\r/Contents (chiusa #2)\r/F "
            "4\r/T (Io)\r/C [ 1 0.502 0 ]\r /Name /Help\r /Open false >>");
  EXPECT_EQ(a[2].find("/Name"), std::string::npos);
  // The rectangle starts at 842 - 200 = 642 and ends 40 lower, at 602; x runs from 100 to 100 + 80
  // = 180. Yellow becomes /C and red the text colour in /DA, next to the font current at the call,
  // Times at 11. No author was passed, so /T holds the writer's default.
  EXPECT_EQ(a[3],
            "<< /Type /Annot\r/Subtype /FreeText\r/Rect [100 642 180 602]\r/Contents "
            "(Riquadro)\r/F 0\r/T (QUARNELO4)\r/Q 1\r/DA (1 0 0 rg /_FNT_1 11 Tf) \r/C [ 1 1 0 "
            "]\r/BS << /Type /Border /W 2/S /D/D [ 3 1]>>\r>>");
  // Same arithmetic as the box: 842 - 400 = 442, less the height 50 gives 392.
  EXPECT_EQ(a[4],
            "<< /Type /Annot\r/Subtype /Stamp\r/Rect [300 442 400 392]\r/Contents (Bozza)\r/F "
            "0\r/T (Ufficio)\r /Name /Draft>>");
  // Stamp 14 has no name and no author was given, so the dictionary closes straight after the
  // flags. The 7 is the length of the expected tail.
  EXPECT_EQ(a[5].substr(a[5].size() - 7), "\r/F 0>>");
  // Parentheses in the address are escaped like those of any PDF string; left bare, unbalanced
  // ones would end it in the wrong place. The link's 12 points of height run from 822 down to 810.
  EXPECT_EQ(a[6],
            "<< /Type /Annot\r/Subtype /Link\r/Rect [10 822 110 810]\r/A << /S /URI /URI "
            "(a\\(b\\)) >>\r/Border [ 0 0 1]\r /H /N>>");
  // With 0 and 4 as the last two arguments the border width is 0 and no /H entry follows, unlike
  // the link before it. The 19 is the length of the expected tail.
  EXPECT_EQ(a[7].substr(a[7].size() - 19), "\r/Border [ 0 0 0]>>");
  // The free-text box's font is in the form resources the viewer reads.
  FilePdf f(pg.bytes);
  // Object 2 is the catalog. /DA names the font only by its resource name, so without this /DR
  // entry a viewer could not resolve /_FNT_1.
  EXPECT_TRUE(
      std::regex_search(f.Oggetto(2), std::regex("/AcroForm << /Fields \\[ \\] /DR << /Font << "
                                                 "/_FNT_1 \\d+ 0 R")));
}

// With no SetFont before it, the box must register a font by itself: the first record, at 12
// points. No text colour is passed either, so /DA starts directly with the font and has no "rg".
TEST(Oggetti, FreeTextBoxBeforeAnyFont) {
  const Pagina pg = ScriviPagina([](clsScrittorePDF& p) { p.AddNoteBox("x", 10, 10, 50, 20); });
  EXPECT_EQ(pg.problemi, "");
  const V a = Annotations(pg.bytes);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_NE(a[0].find("/DA (/_FNT_1 12 Tf) "), std::string::npos) << a[0];
  EXPECT_NE(a[0].find("/BS << /Type /Border /W 1/S /S>>"), std::string::npos);
}

// The expected tree is built from object numbers: the outline root, the top item right after it,
// then the user's bookmarks in the order of the calls, whatever their level. Parents, children and
// siblings are then checked as offsets from the top item.
TEST(Oggetti, Bookmarks) {
  CartellaTemporanea dir;
  const fs::path file = dir / "segnalibri.pdf";
  {
    clsScrittorePDF p;
    // Made before BeginDoc, when no page exists: the writer has to keep it and give it a
    // destination later.
    p.AddBookmark("prima delle pagine", 0);
    // The document title also becomes the title of the top outline item, with its parentheses
    // escaped.
    p.SetDocProperty("Il mio (album)", "", "", "", "", "");
    std::string name = file.string();
    p.BeginDoc(name);
    p.BeginPage();  // object 7
    p.AddBookmark("A", 0, 4, 10, 20, 0, 0, 150);
    // Kind 2 is a fit to the width at a height: 100 from the top gives 842 - 100 = 742.
    p.AddBookmark("A.1", 1, 2, 0, 100);
    p.AddBookmark("A.2", 3, 3, 10, 20, 30, 40);  // one level deeper than A.1 at most: 2
    p.EndPage();
    p.BeginPage();
    p.AddBookmark("B", 0, 1, 50);
    p.AddBookmark("B.x", 2, 9);  // no destination
    // A negative level is raised to 0, so this item becomes a sibling of "B".
    p.AddBookmark("negativo", -3);
    p.EndPage();
    p.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  FilePdf f(LeggiFile(file));
  const std::string cat = f.Oggetto(2);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(cat, m, std::regex("/Outlines (\\d+) 0 R")));
  EXPECT_NE(cat.find("/PageMode /UseOutlines"), std::string::npos);
  // Offsets from the top item used below: 1 "prima", 2 "A", 3 "A.1", 4 "A.2", 5 "B", 6 "B.x", 7
  // "negativo".
  const int root = std::stoi(m[1]);
  const int top = root + 1;
  EXPECT_NE(f.Oggetto(root).find("<< /Count 1 /First " + std::to_string(top) + " 0 R /Last " +
                                 std::to_string(top) + " 0 R >>"),
            std::string::npos);
  auto item = [&](int k) { return f.Oggetto(top + k); };  // k: 0 the top, 1.. the user's
  const std::string t = item(0);
  EXPECT_NE(t.find("<< /Title (Il mio \\(album\\))\r/Parent " + std::to_string(root) + " 0 R"),
            std::string::npos);
  // The top item shows the first page, as does a bookmark made before it.
  EXPECT_NE(t.find("/Dest [7 0 R /FitB]"), std::string::npos) << t;
  EXPECT_NE(item(1).find("/Dest [7 0 R /FitB]"), std::string::npos);
  // Level-0 items hang from the top item: "prima", "A", "B", "negativo".
  EXPECT_NE(t.find("/Count 4"), std::string::npos);
  // The chain of level-0 items starts at offset 1 and ends at 7; the deeper items at 3, 4 and 6
  // are not part of it.
  EXPECT_NE(t.find("/First " + std::to_string(top + 1) + " 0 R"), std::string::npos);
  EXPECT_NE(t.find("/Last " + std::to_string(top + 7) + " 0 R"), std::string::npos);
  // The zoom is passed as a percentage and written as a factor, 150 / 100 = 1.5; the top is 842 -
  // 20 = 822.
  EXPECT_NE(item(2).find("/Dest [7 0 R /XYZ 10 822 1.5]"), std::string::npos);
  // "A" has a single child, so /First and /Last are the same object. Were "A.2" hung here too,
  // /Last would be offset 4.
  EXPECT_NE(item(2).find("/First " + std::to_string(top + 3) + " 0 R\r/Last " +
                         std::to_string(top + 3) + " 0 R"),
            std::string::npos);
  EXPECT_NE(item(3).find("/First " + std::to_string(top + 4) + " 0 R"), std::string::npos);
  EXPECT_NE(item(3).find("/Dest [7 0 R /FitH 742]"), std::string::npos);
  EXPECT_NE(item(4).find("/Parent " + std::to_string(top + 3) + " 0 R"), std::string::npos);
  // "A.2" is the first child of "A.1", so it has no earlier sibling, although another item was
  // written just before it.
  EXPECT_EQ(item(4).find("/Prev"), std::string::npos);
  // Position and size become left, top, right, bottom: 10, 842 - 20 = 822, 10 + 30 = 40, 822 - 40
  // = 782.
  EXPECT_NE(item(4).find("/FitR 10 822 40 782"), std::string::npos);
  EXPECT_NE(item(5).find("/FitV 50"), std::string::npos);
  EXPECT_EQ(item(6).find("/Dest"), std::string::npos);
  // "B.x" asked for level 2 right after a level-0 item and is brought up to level 1, a child of
  // "B".
  EXPECT_NE(item(6).find("/Parent " + std::to_string(top + 5) + " 0 R"), std::string::npos);
  EXPECT_NE(item(7).find("/Parent " + std::to_string(top) + " 0 R"), std::string::npos);
  // /Prev follows siblings, not creation order: it skips "B.x" at offset 6 and points to "B" at 5.
  EXPECT_NE(item(7).find("/Prev " + std::to_string(top + 5) + " 0 R"), std::string::npos);
  // Without qpdf the test ends here and still passes, since the checks above do not depend on it.
  if (!StrumentoPresente("qpdf")) return;
  const Esito e = Esegui({"qpdf", "--json", "--json-key=outlines", file.string()});
  EXPECT_EQ(e.codice, 0) << e.err;
  EXPECT_NE(e.out.find("\"title\": \"A.2\""), std::string::npos);
}

TEST(Oggetti, NoOutlineWithoutUserBookmarks) {
  const Pagina pg = ScriviPagina([](clsScrittorePDF&) {});
  FilePdf f(pg.bytes);
  EXPECT_EQ(f.Oggetto(2).find("/Outlines"), std::string::npos);
  // Searches the whole file, not just the catalog, so that a top item written but not referenced
  // would be found as well.
  EXPECT_EQ(pg.bytes.find("/Title (\\(senza titolo\\))\r/Parent"), std::string::npos);
}

// Forms are defined before the first page, and the number given to BeginObject decides on which
// pages, and at which point of them, the writer plays each one by itself. Here 7 and 23 reach all
// three pages, 12 just the third.
TEST(Oggetti, FormObjects) {
  CartellaTemporanea dir;
  const fs::path file = dir / "forme.pdf";
  // Filled while the writer is alive and checked after the file is closed; every entry has to be
  // false.
  bool refused[4];
  {
    clsScrittorePDF p;
    std::string name = file.string();
    p.BeginDoc(name);
    EXPECT_TRUE(p.BeginObject("Logo", 7));
    // No page is open: between BeginObject and EndObject the drawing goes into the form's own
    // stream, read back below as object 7.
    p.DrawRect(0, 0, 10, 10, 4, 0);
    p.EndObject();
    EXPECT_TRUE(p.BeginObject("Dispari dal 3", 12));  // a blank is escaped in the name
    p.DrawRect(20, 0, 10, 10, 4, 0);
    p.EndObject();
    EXPECT_TRUE(p.BeginObject("Sopra", 23));
    p.EndObject();
    refused[0] = p.BeginObject("Logo", 2);    // the name exists
    refused[1] = p.BeginObject("", 2);        // no name
    // The name is refused although this document holds no image.
    refused[2] = p.BeginObject("_IMG_1", 2);  // an image's name
    for (int k = 0; k < 3; ++k) {
      p.BeginPage();
      if (k == 0) {
        // The refused call must leave the page open and usable: the PlayObject below still has to
        // land in the page.
        refused[3] = p.BeginObject("Dentro", 0);  // inside a page
        p.PlayObject("Logo");
      }
      p.EndPage();
    }
    p.EndDoc();
  }
  for (bool r : refused) EXPECT_FALSE(r);
  EXPECT_EQ(ProblemiFile(file), "");
  FilePdf f(LeggiFile(file));
  // 137 is the length of the expected text, up to the line end after "stream". /Length points to
  // object 8, so a form takes two numbers, which is why the next ones are 9 and 11.
  EXPECT_EQ(f.Oggetto(7).substr(0, 137),
            "7 0 obj\r\n<< /Type /XObject /Subtype /Form /FormType 1 /Name /Logo\r\n/BBox [0 0 "
            "596 842]\r\n/Matrix [1 0 0 1 0 0]\r\n/Length 8 0 R >>\r\nstream\r\n");
  EXPECT_EQ(f.Righe(7), (V{"q", "n", "0 0 10 10 re", "f", "Q"}));
  const std::string res = f.Oggetto(6);
  // In "#203" the escape is "#20", the blank, and the 3 is the name's last character.
  EXPECT_NE(res.find("/XObject <<\r/Logo 7 0 R \r/Dispari#20dal#203 9 0 R \r/Sopra 11 0 R \r>>"),
            std::string::npos)
      << res;
  auto uses = [&](int page) {
    V out;
    for (const auto& l : f.RighePagina(page))
      if (l.find(" Do") != std::string::npos) out.push_back(l);
    return out;
  };
  // One "/Logo Do" is automatic and the other comes from PlayObject. "Sopra" comes last on each
  // page.
  EXPECT_EQ(uses(0), (V{"/Logo Do", "/Logo Do", "/Sopra Do"}));
  EXPECT_EQ(uses(1), (V{"/Logo Do", "/Sopra Do"}));
  EXPECT_EQ(uses(2), (V{"/Logo Do", "/Dispari#20dal#203 Do", "/Sopra Do"}));
}

// Two patterns are defined before any page and used by name through SetColorFill, then two
// gradients are set as fills. The last argument of BeginTiling separates a pattern with its own
// colours (0) from one coloured at each use (3).
TEST(Oggetti, TilingPatternsAndShadings) {
  CartellaTemporanea dir;
  const fs::path file = dir / "motivi.pdf";
  bool refused[4];
  {
    clsScrittorePDF p;
    std::string name = file.string();
    p.BeginDoc(name);
    EXPECT_TRUE(p.BeginTiling("Dots", 0, 0, 10, 10, 12, 12, 0));
    p.DrawCircle(5, 5, 3, 4);
    p.EndTiling();
    EXPECT_TRUE(p.BeginTiling("Hatch", 0, 0, 8, 8, 8, 8, 3));
    p.DrawLine(0, 0, 8, 8, 1);
    p.EndTiling();
    // SetColorFill takes colour names and pattern names in the same argument, so a pattern called
    // "Red" would clash with the colour.
    refused[0] = p.BeginTiling("Red", 0, 0, 1, 1, 1, 1, 0);
    refused[1] = p.BeginTiling("%10", 0, 0, 1, 1, 1, 1, 0);
    refused[2] = p.BeginTiling("Dots", 0, 0, 1, 1, 1, 1, 0);
    p.BeginPage();
    refused[3] = p.BeginTiling("Dentro", 0, 0, 1, 1, 1, 1, 0);
    p.SetColorFill("Dots");
    p.DrawRect(10, 10, 100, 100, 4, 0);
    // "Hatch" carries no colour of its own, so the colour is passed along with the name.
    p.SetColorFill("Hatch", "Blue");
    p.DrawRect(120, 10, 100, 100, 4, 0);
    p.SetLinearFill("red", "blue", 0, 0, 100, 0, true, false);
    // A gradient gets a generated name, which stands as the current fill colour like a pattern's.
    EXPECT_EQ(p.CurrentFillColor(), "SHAD_1_ING");
    p.DrawRect(10, 120, 100, 100, 4, 0);
    p.SetRadialFill("white", "black", 50, 50, 0, 50, 50, 40, false, true);
    p.DrawRect(120, 120, 100, 100, 4, 0);
    p.EndPage();
    p.EndDoc();
  }
  for (bool r : refused) EXPECT_FALSE(r);
  EXPECT_EQ(ProblemiFile(file), "");
  FilePdf f(LeggiFile(file));
  // The cell is 10 high, so its content is flipped by "1 0 0 -1 0 10 cm": y = 0 is at the top
  // there too, as on a page.
  EXPECT_NE(f.Oggetto(7).find("<< /Type /Pattern /PatternType 1 /PaintType 1\r\n/TilingType "
                              "1\r\n/BBox [0 0 10 10]\r\n/XStep 12 /YStep 12\r\n/Resources 5 0 "
                              "R\r\n/Matrix [1 0 0 1 0 0]\r\n/Length 8 0 R >>\r\nstream\r\n1 0 0 "
                              "-1 0 10 cm\r\n"),
            std::string::npos);
  EXPECT_NE(f.Oggetto(9).find("/PaintType 2"), std::string::npos);
  const V page = f.RighePagina(0);
  EXPECT_NE(std::find(page.begin(), page.end(), "/Pattern cs /Dots scn"), page.end());
  // The colour's three components precede the pattern name, which needs a /Pattern space with an
  // underlying /DeviceRGB. The resources checked below must define that space as /xxCSxx.
  EXPECT_NE(std::find(page.begin(), page.end(), "/xxCSxx cs 0 0 1 /Hatch scn"), page.end());
  EXPECT_NE(std::find(page.begin(), page.end(), "/Pattern cs /SHAD_2_ING scn"), page.end());
  const std::string res = f.Oggetto(6);
  EXPECT_NE(res.find("/ColorSpace << /xxCSxx [ /Pattern /DeviceRGB ] >> \r/Pattern <<\r/Dots 7 0 "
                     "R \r/Hatch 9 0 R \r/SHAD_1_ING "),
            std::string::npos)
      << res;
  // Object 5 holds the resources the pattern cells refer to, object 6 those with the list of
  // patterns.
  EXPECT_EQ(f.Oggetto(5).find("/Pattern"), std::string::npos);
  const std::string all = f.bytes();
  // The two flags passed to SetLinearFill come out, in the same order, as /Extend.
  EXPECT_NE(all.find("/Coords [0 0 100 0]\r/Extend [true false] /Function \r"), std::string::npos);
  EXPECT_NE(all.find("/C0 [1 0 0 ]\r/C1 [0 0 1 ]\r/N 1 >>]"), std::string::npos);
  // Gradient coordinates are given from the top of the page; this matrix maps y to 842 - y.
  EXPECT_NE(all.find("/Matrix [ 1 0 0 -1 0 842]"), std::string::npos);
  EXPECT_NE(all.find("/ShadingType 3\r/ColorSpace /DeviceRGB\r/Coords [50 50 0 50 50 40]"),
            std::string::npos);
  EXPECT_NE(all.find("/N 1.000 >>]"), std::string::npos);
}

// A first bookmark deeper than level 0 hangs from the top item, and an outline of any depth keeps
// every item in its parent's chain: no item is left without a parent.
TEST(Oggetti, BookmarksWithoutAParentLevel) {
  CartellaTemporanea dir;
  const fs::path file = dir / "orfani.pdf";
  {
    clsScrittorePDF p;
    std::string name = file.string();
    p.BeginDoc(name);
    p.BeginPage();
    p.AddBookmark("primo", 2);  // nothing above it: a level-0 item
    // Each level is one deeper than the item before it, so the result is a single chain with no
    // siblings.
    for (int level = 1; level <= 6; ++level) p.AddBookmark("l" + std::to_string(level), level);
    p.EndPage();
    p.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  FilePdf f(LeggiFile(file));
  std::smatch m;
  const std::string cat = f.Oggetto(2);
  ASSERT_TRUE(std::regex_search(cat, m, std::regex("/Outlines (\\d+) 0 R")));
  const int top = std::stoi(m[1]) + 1;
  // Just "primo" hangs directly from the top item; the others are nested below it.
  EXPECT_NE(f.Oggetto(top).find("/Count 1"), std::string::npos);
  // Each item is the only child of the one before it.
  for (int k = 1; k <= 7; ++k) {
    const std::string item = f.Oggetto(top + k);
    EXPECT_NE(item.find("/Parent " + std::to_string(top + k - 1) + " 0 R"), std::string::npos)
        << k << ": " << item;
    // The link is checked from both ends: the child names its parent, and the parent names the
    // child as its first.
    EXPECT_NE(f.Oggetto(top + k - 1).find("/First " + std::to_string(top + k) + " 0 R"),
              std::string::npos)
        << k;
  }
  if (!StrumentoPresente("qpdf")) return;
  const Esito e = Esegui({"qpdf", "--json", "--json-key=outlines", file.string()});
  EXPECT_EQ(e.codice, 0) << e.err;
  EXPECT_NE(e.out.find("\"title\": \"l6\""), std::string::npos);
}

// A free-text box is ordinary text: with a symbol font current, its appearance names regular
// Arial, so a reader finds glyphs for it; the current font stays as it was.
TEST(Oggetti, FreeTextBoxNeverInASymbolFont) {
  for (const char* family : {"Symbol", "ZapfDingbats"}) {
    const Pagina pg = ScriviPagina([&](clsScrittorePDF& p) {
      // The size, 14, passes to the box although the family does not.
      p.SetFont(family, 14, 0);
      p.AddNoteBox("Testo della nota", 10, 10, 150, 40);
      // The box adds a second font record, yet the first must stay current: otherwise the DrawText
      // below would come out in Arial.
      EXPECT_EQ(p.CurrentFontResName(), "_FNT_1");
      p.DrawText(10, 100, "abc");
    });
    EXPECT_EQ(pg.problemi, "") << family;
    const V a = Annotations(pg.bytes);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NE(a[0].find("/DA (/_FNT_2 14 Tf) "), std::string::npos) << a[0];
    // The blank after /Arial excludes a styled face such as "Arial,Bold".
    EXPECT_TRUE(std::regex_search(pg.bytes, std::regex("/Name /_FNT_2 /BaseFont /Arial ")));
  }
}
