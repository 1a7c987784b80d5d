// Line style, colours, paths, graphic spaces, tables and bar codes: the operators on the page.
#include <gtest/gtest.h>

#include "tests/pdfwriter/Pagina.h"

using namespace supporto;
using V = std::vector<std::string>;

// Each case compares the whole list of operators the callback left on the page, so one operator
// too many fails as well. A negative width, cap or join leaves its operator out, a mitre limit of
// 0.99 is not written and 10.7 is cut to 10, while the dash operator appears even when nothing
// else is set.
TEST(Disegno, LineStyleAndColours) {
  struct Case {
    std::function<void(clsScrittorePDF&)> draw;
    V want;
  } cases[] = {
      {[](clsScrittorePDF& p) { p.SetLineStyle(-1, -1, -1, 0, 0, 0); }, {"[ ] 0 d"}},
      {[](clsScrittorePDF& p) { p.SetLineStyle(0, -1, -1, 0.99f, 0, 0); }, {"0 w", "[ ] 0 d"}},
      {[](clsScrittorePDF& p) { p.SetLineStyle(1, 2, 1, 10.7f, 0, 0); },
       {"1 w", "2 J", "1 j", "10 M", "[ ] 0 d"}},
      {[](clsScrittorePDF& p) {
         p.SetScale(255, 2);
         // With 2 points to the unit, width 0.25 becomes 0.5 and dash 3, 1 becomes 6, 2. The cap
         // is a code, not a length, and stays 1.
         p.SetLineStyle(0.25f, 1, -1, 0, 3, 1);
       },
       {"0.5 w", "1 J", "[6 2] 0 d"}},
      {[](clsScrittorePDF& p) { p.SetColorFill("red"); }, {"1 0 0 rg"}},
      {[](clsScrittorePDF& p) { p.SetColorFill("#FF8000"); }, {"1 0.502 0 rg"}},
      {[](clsScrittorePDF& p) { p.SetColorFill("#abc"); }, {"0.671 0.047 0 rg"}},
      {[](clsScrittorePDF& p) { p.SetColorLine("%25"); }, {"0.753 0.753 0.753 RG"}},
      {[](clsScrittorePDF& p) { p.SetColorLine(""); }, {}},
  };
  // The short form "#abc" is read in pairs from the left, not doubled as in CSS: AB is 171/255 =
  // 0.671, the lone C is 12/255 = 0.047 and the absent third pair is 0. An empty colour writes
  // nothing.
  for (const Case& c : cases) EXPECT_EQ(ScriviPagina(c.draw).righe, c.want);
}

TEST(Disegno, ColourTexts) {
  EXPECT_EQ(clsScrittorePDF::prParseColor("cyan"), "#00FFFF");
  EXPECT_EQ(clsScrittorePDF::prParseColor("Green"), "#00FF00");
  EXPECT_EQ(clsScrittorePDF::prParseColor("%0"), "#FFFFFF");
  // Percentages count towards black. The values fit 256 * (100 - n) / 100 cut to an integer: 33
  // gives 171.52, so 171 = AB. For 0 the result 256 is held at 255.
  EXPECT_EQ(clsScrittorePDF::prParseColor("%33"), "#ABABAB");
  EXPECT_EQ(clsScrittorePDF::prParseColor("%50"), "#808080");
  EXPECT_EQ(clsScrittorePDF::prParseColor("%100"), "#000000");
  EXPECT_EQ(clsScrittorePDF::prParseColor("#abc"), "#abc");
  // A text that is no known colour comes back unchanged, which is what lets the colour setters
  // take it as a pattern name in PatternColours.
  EXPECT_EQ(clsScrittorePDF::prParseColor("Stripes"), "Stripes");
  EXPECT_EQ(clsScrittorePDF::ToColor({128}), "#808080");
  EXPECT_EQ(clsScrittorePDF::ToColor({255, 128, 0}), "#FF8000");
  // The number of components picks the model: one is grey, three are RGB, four are CMYK in
  // percent. Another count, such as the two below, gives black.
  EXPECT_EQ(clsScrittorePDF::ToColor({0, 100, 100, 0}), "#FF0000");
  EXPECT_EQ(clsScrittorePDF::ToColor({0, 0, 0, 50}), "#808080");
  EXPECT_EQ(clsScrittorePDF::ToColor({1, 2}), "#000000");
  // Components keep only their low eight bits and are not clamped: 300 - 256 = 44 = 2C.
  EXPECT_EQ(clsScrittorePDF::ToColor({300, 0, 0}), "#2C0000");
}

// The paint mode decides how a path ends: 1 strokes, 3 closes and strokes, 4 and 6 fill, 5 fills
// and strokes, 7 also closes first, while 0 and 8 write no painting operator and leave the path
// open.
TEST(Disegno, Paths) {
  struct Case {
    std::function<void(clsScrittorePDF&)> draw;
    V want;
  } cases[] = {
      {[](clsScrittorePDF& p) {
         p.MoveTo(10, 20);
         p.DrawLineTo(30, 20, 1);
       },
       {"10 20 m", "30 20 l", "S"}},
      {[](clsScrittorePDF& p) { p.DrawLine(0, 0, 100, 50, 3); }, {"0 0 m 100 50 l", "h", "S"}},
      {[](clsScrittorePDF& p) { p.DrawLine(0, 0, 1, 1, 6); }, {"0 0 m 1 1 l", "f"}},
      {[](clsScrittorePDF& p) { p.DrawLine(0, 0, 1, 1, 8); }, {"0 0 m 1 1 l"}},
      {[](clsScrittorePDF& p) { p.DrawLine(0, 0, 1, 1, 5); }, {"0 0 m 1 1 l", "B"}},
      {[](clsScrittorePDF& p) { p.DrawLine(0, 0, 1, 1, 7); }, {"0 0 m 1 1 l", "b"}},
      {[](clsScrittorePDF& p) { p.DrawRect(10, 10, 100, 50, 4, 0); },
       {"n", "10 10 100 50 re", "f"}},
      {[](clsScrittorePDF& p) {
         p.MoveTo(0, 0);
         p.DrawCurveB(1, 2, 3, 4, 1);
       },
       {"0 0 m", "1 2 3 4 v", "S"}},
      {[](clsScrittorePDF& p) {
         p.MoveTo(0, 0);
         p.DrawCurveC(1, 2, 3, 4, 1);
       },
       {"0 0 m", "1 2 3 4 y", "S"}},
      {[](clsScrittorePDF& p) { p.DrawArc(0, 0, 10, 0, 90, 1, false, 0, 45, 1); },
       {"n", "0 0 m", "10 0 m", "10 0 l", "7.071 7.071 l", "0 10 l", "S"}},
      {[](clsScrittorePDF& p) { p.DrawArc(0, 0, 10, 0, 90, 1, false, 0, 45, 4); },
       {"n", "0 0 m", "10 0 l", "7.071 7.071 l", "0 10 l", "0 0 l", "f"}},
      {[](clsScrittorePDF& p) { p.DrawArc(0, 0, 10, 90, 0, 1, false, 0, 45, 1); },
       {"n", "0 0 m", "S"}},
      // A step of 0 would never end: the arc draws nothing.
      {[](clsScrittorePDF& p) { p.DrawArc(0, 0, 10, 0, 90, 1, false, 0, 0, 1); }, {}},
  };
  // A step of 45 from 0 to 90 gives the arc three points, 10 0, 7.071 7.071 and 0 10. Filling
  // joins them to the centre as a slice, stroking starts a new subpath at the first point so no
  // radius is drawn, and an end before the start gives no points at all.
  for (const Case& c : cases) {
    const Pagina pg = ScriviPagina(c.draw);
    EXPECT_EQ(pg.righe, c.want);
    EXPECT_EQ(pg.problemi, "");
  }
  const V circle = ScriviPagina([](clsScrittorePDF& p) { p.DrawCircle(50, 50, 10, 1); }).righe;
  // One move, four Bezier quarters and the stroke. The handles lie 0.5523 of the radius from the
  // quarter points, hence 50 - 5.523 = 44.477 in the first curve.
  ASSERT_EQ(circle.size(), 6u);
  EXPECT_EQ(circle[0], "60 50 m");
  EXPECT_EQ(circle[1], "60 44.477 55.523 40 50 40 c");
  EXPECT_EQ(circle[4], "55.523 60 60 55.523 60 50 c");
  EXPECT_EQ(circle[5], "S");
  // Rounded corners are cut to half the shorter side; handles 0.55 of the radius.
  const V round = ScriviPagina([](clsScrittorePDF& p) { p.DrawRect(0, 0, 20, 100, 1, 30); }).righe;
  ASSERT_GE(round.size(), 3u);
  // The radius 30 is held to 20 / 2 = 10, so the outline starts at x = 10, and the first corner's
  // handles fall at 10 + 5.5 = 15.5 and 10 - 5.5 = 4.5.
  EXPECT_EQ(round[1], "10 0 m");
  EXPECT_EQ(round[3], "15.5 0 20 4.5 20 10 c");
  // A rectangle discards a path left open before it.
  const V discard = ScriviPagina([](clsScrittorePDF& p) {
                      p.MoveTo(1, 1);
                      // Mode 0 leaves the segment unpainted. Without the "n" that the rectangle
                      // writes first, the final S would stroke this segment too.
                      p.DrawLineTo(2, 2, 0);
                      p.DrawRect(0, 0, 5, 5, 1, 0);
                    }).righe;
  EXPECT_EQ(discard, (V{"1 1 m", "2 2 l", "n", "0 0 5 5 re", "S"}));
}

// What a shape leaves as the current point differs: a line its start, a curve its end, an ellipse
// its centre. Code that places something relative to GetX and GetY depends on this.
TEST(Disegno, CurrentPoint) {
  ScriviPagina([](clsScrittorePDF& p) {
    p.DrawLine(10, 20, 100, 50, 1);
    EXPECT_FLOAT_EQ(p.GetX(), 10);
    EXPECT_FLOAT_EQ(p.GetY(), 20);
    p.DrawCurveA(1, 1, 2, 2, 30, 40, 0);
    EXPECT_FLOAT_EQ(p.GetX(), 30);
    p.DrawEllipse(70, 80, 5, 3, 0);
    EXPECT_FLOAT_EQ(p.GetY(), 80);
  });
}

TEST(Disegno, GraphicSpaces) {
  struct Case {
    std::function<void(clsScrittorePDF&)> draw;
    V want;
  } cases[] = {
      {[](clsScrittorePDF& p) { p.BeginGraphicSpace(0, 0, 1, 1, 0); }, {"q"}},
      {[](clsScrittorePDF& p) { p.BeginGraphicSpace(0, 50, 1, 1, 0); }, {"q", "1 0 0 1 0 50 cm"}},
      {[](clsScrittorePDF& p) { p.BeginGraphicSpace(10, 20, 2, 2, 30); },
       {"q", "2 0 0 2 10 20 cm", "0.866 0.5 -0.5 0.866 0 0 cm"}},
      {[](clsScrittorePDF& p) {
         // Only 90 writes a matrix here: whole turns are skipped, and so are 0.4 and 359.5, which
         // round to one. The 0.6 below rounds to 1 degree and is written, but with its own sine
         // 0.0105 and not the 0.017 of a full degree.
         for (float a : {90.0f, 360.0f, -720.0f, 0.0f, 0.4f, 359.5f}) p.MakeAxisRotation(a);
         p.MakeAxisRotation(0.6f);
       },
       {"0 1 -1 0 0 0 cm", "1 0.01 -0.01 1 0 0 cm"}},
      {[](clsScrittorePDF& p) {
         p.MakeAxisSkewing(45, 0);
         p.MakeAxisSkewing(30, 60);
         p.MakeAxisSkewing(90, 0);  // no finite tangent: nothing
       },
       {"1 1 0 1 0 0 cm", "1 0.577 1.732 1 0 0 cm"}},
      {[](clsScrittorePDF& p) {
         p.SetScale(255, 2);
         // Scaling factors are plain ratios and ignore the unit, while the translation below is a
         // length: 5, 6 becomes 10, 12 points.
         p.MakeAxisScaling(0.5f, 2);
         p.MakeAxisTranslation(5, 6);
       },
       {"0.5 0 0 2 0 0 cm", "1 0 0 1 10 12 cm"}},
  };
  for (const Case& c : cases) {
    const Pagina pg = ScriviPagina([&](clsScrittorePDF& p) { c.draw(p); });
    EXPECT_EQ(pg.righe, c.want);
  }
  ScriviPagina([](clsScrittorePDF& p) {
    p.BeginGraphicSpace(10, 20, 2, 2, 30);
    EXPECT_FLOAT_EQ(p.GetX(), 10);
    p.DrawLine(1, 2, 3, 4, 1);
    p.EndGraphicSpace();
    // Opening a space moves the current point to its origin, but closing it does not bring the old
    // point back: the start of the line drawn inside remains.
    EXPECT_FLOAT_EQ(p.GetX(), 1);
  });
}

TEST(Disegno, PatternColours) {
  const Pagina pg = ScriviPagina(
      [](clsScrittorePDF& p) {
        p.SetColorFill("Stripes");
        p.SetColorFill("Stripes", "Blue");
        p.SetColorFill("Stripes", "navy");  // no colour: nothing written
        EXPECT_EQ(p.CurrentFillColor(), "Stripes");
        p.DrawRect(10, 10, 50, 50, 4, 0);
        p.SetColorLine("Stripes", "#00FF00");
        p.DrawRect(10, 10, 50, 50, 1, 0);
      },
      [](clsScrittorePDF& p) {
        std::string unused;
        (void)unused;
        (void)p;
      });
  EXPECT_EQ(pg.righe[0], "/Pattern cs /Stripes scn");
  EXPECT_EQ(pg.righe[1], "/xxCSxx cs 0 0 1 /Stripes scn");
  // The rectangle's "n" directly after the two pattern lines proves that "navy" wrote nothing.
  EXPECT_EQ(pg.righe[2], "n");
}

TEST(Disegno, Tables) {
  const Pagina empty = ScriviPagina([](clsScrittorePDF& p) {
    p.BeginTable(10, 10, "", 2, "");
    p.EndTable();
    EXPECT_FLOAT_EQ(p.GetX(), 10);
  });
  EXPECT_EQ(empty.righe, (V{"q", "2 w", "Q"}));

  const Pagina cells = ScriviPagina([](clsScrittorePDF& p) {
    p.SetLineStyle(0.5f, -1, -1, 0, 4, 2);
    p.BeginTable(100, 200, "%10", 1, "red");
    // A row opened first only sets the height; the columns inside it are the cells, here 50 by 20.
    // The arguments "" and -1 take the table's own colours and border.
    p.BeginRow(20, "", -1, "");  // an outer row: draws nothing
    p.BeginColumn(50, "", -1, "");
    // Inside a cell the coordinates start at its own corner.
    EXPECT_FLOAT_EQ(p.GetX(), 0);
    EXPECT_FLOAT_EQ(p.GetY(), 0);
    p.DrawText(2, 12, "a");
    p.EndColumn();
    p.BeginColumn(30, "yellow", 0, "");
    p.EndColumn();
    p.EndRow();
    p.BeginRow(10, "", -1, "");
    p.EndRow();
    // Between cells the caller's colours and width are back, not the table's red and 1.
    EXPECT_EQ(p.CurrentFillColor(), "#000000");
    EXPECT_EQ(p.CurrentLineColor(), "#000000");
    EXPECT_FLOAT_EQ(p.CurrentLineWidth(), 0.5f);
    p.BeginColumn(40, "", -1, "");  // an outer column under the two rows
    // The nesting is reversed here: the column gives the width 40 and the row is the cell, 15
    // high.
    p.BeginRow(15, "blue", 2, "");
    p.EndRow();
    p.EndColumn();
    p.EndTable();
    EXPECT_FLOAT_EQ(p.GetX(), 100);
    EXPECT_FLOAT_EQ(p.GetY(), 200);
  });
  const V& r = cells.righe;
  ASSERT_GE(r.size(), 12u);
  // The first two lines are the caller's own line style. The background is inset by half the
  // border, so 50 by 20 becomes 49 by 19 at 0.5, and the dash is reset so that the caller's 4, 2
  // pattern does not reach the border.
  EXPECT_EQ(V(r.begin() + 2, r.begin() + 15),
            (V{"q", "1 w", "q", "1 0 0 1 100 200 cm", "0.902 0.902 0.902 rg", "n",
               "0.5 0.5 49 19 re", "f", "0 0 0 rg", "1 w", "[ ] 0 d", "1 0 0 RG", "n"}));
  const std::string all = [&] {
    std::string s;
    for (const auto& l : r) s += l + "\n";
    return s;
  }();
  // The second cell has no border, so its background fills the whole cell.
  EXPECT_NE(all.find("1 0 0 1 150 200 cm\n1 1 0 rg\nn\n0 0 30 20 re\nf\n"), std::string::npos)
      << all;
  // The outer column starts under the rows (200 + 20 + 10) at the table's left edge.
  EXPECT_NE(all.find("1 0 0 1 100 230 cm\n0 0 1 rg\nn\n1 1 38 13 re\n"), std::string::npos);
  EXPECT_EQ(cells.problemi, "");
}

TEST(Disegno, BarCodeWidths) {
  ScriviPagina([](clsScrittorePDF& p) {
    const float m = 0.013f * 72 * 0.8f;
    // A magnification of 0.5 is raised to 0.8. The width is 95 modules of bars plus quiet zones of
    // 11 and 7, together 113.
    EXPECT_NEAR(p.DrawEAN13("400638133393", 10, 10, false, 0.5f, 0), 113 * m, 1e-3);
    const float n = 0.01f * 72 * 2;
    // A symbol takes 16 modules: three wide elements of 3, six narrow ones and a gap. 83 is 4 * 16
    // + 19, so the "A" stands between start, check character and stop.
    EXPECT_NEAR(p.DrawCODE39("A", 10, 100, false, true, 3, 0), 83 * n, 1e-3);
    EXPECT_NEAR(p.DrawCODE39("", 10, 200, true, false, 3, 0), 19 * n, 1e-3);
    // A small letter is two symbol characters: start, "+", "A", stop.
    EXPECT_NEAR(p.DrawCODE39("a", 10, 300, false, false, 3, 0), (16 * 4 + 19) * n, 1e-3);
  });
  // The same twelve digits with or without their check digit, or with a wrong one, draw the same.
  auto bars = [](const std::string& code) {
    return ScriviPagina([&](clsScrittorePDF& p) { p.DrawEAN13(code, 10, 10, true, 1, 0); }).righe;
  };
  const V a = bars("400638133393");
  EXPECT_EQ(a, bars("4006381333931"));
  // The thirteenth digit is worked out again: 20 + 3 * 23 = 89 needs 1 to reach 90, so the 5 given
  // here is replaced.
  EXPECT_EQ(a, bars("4006381333935"));
  const V c39 =
      ScriviPagina([](clsScrittorePDF& p) { p.DrawCODE39("AB", 0, 0, true, false, 1, 10); }).righe;
  // The text goes in Courier under the bars, then the caller's font comes back unchosen.
  int texts = 0;
  for (const auto& l : c39)
    if (l.find("(AB) Tj") != std::string::npos) ++texts;
  EXPECT_EQ(texts, 1);
}
