// Fonts and text: the standard families' widths and records, TrueType files, text operators,
// paragraphs and text boxes.
#include <gtest/gtest.h>

#include <QRawFont>
#include <QString>
#include <array>
#include <charconv>
#include <cmath>
#include <regex>
#include <system_error>

#include "tests/pdfwriter/Pagina.h"

using namespace supporto;
using V = std::vector<std::string>;

namespace {

// A figure of pdftotext, which writes "." whatever the locale: read by std::from_chars, as
// std::stod would stop at the point in a locale with the decimal comma.
double Numero(const std::string& testo) {
  double v = 0;
  const auto r = std::from_chars(testo.data(), testo.data() + testo.size(), v);
  EXPECT_TRUE(r.ec == std::errc() && r.ptr == testo.data() + testo.size()) << testo;
  return v;
}

const clsScrittorePDF::FontRecord& Record(const clsScrittorePDF& p, int n) {
  return p.FontRecords().at(static_cast<std::size_t>(n - 1));
}

// A small TrueType file of our own, holding only the tables the writer reads.
struct Segment {
  int start, end, delta;
  std::vector<int> glyphs;  // when not empty: the glyph array this segment points into
};
struct NameRecord {
  int platform, encoding, language;
  std::string text;
};
std::string Ttf(int encodingId, const std::vector<Segment>& segs, const std::vector<int>& advances,
                int numberOfHMetrics, const std::vector<NameRecord>& names, int italicInt = 0,
                int italicFrac = 0) {
  auto u16 = [](std::string& s, int v) {
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
  };
  auto u32 = [&](std::string& s, std::int64_t v) {
    u16(s, static_cast<int>((v >> 16) & 0xFFFF));
    u16(s, static_cast<int>(v & 0xFFFF));
  };
  std::string head(54, '\0');
  head[18] = 0x03;  // unitsPerEm 1000
  head[19] = static_cast<char>(0xE8);
  std::string hhea(36, '\0');
  hhea[10] = 0x03;  // advanceWidthMax 1000
  hhea[11] = static_cast<char>(0xE8);
  hhea[34] = static_cast<char>((numberOfHMetrics >> 8) & 0xFF);
  hhea[35] = static_cast<char>(numberOfHMetrics & 0xFF);
  std::string hmtx;
  for (int k = 0; k < numberOfHMetrics; ++k) {
    u16(hmtx, advances[static_cast<std::size_t>(k)]);
    u16(hmtx, 0);
  }
  for (std::size_t k = static_cast<std::size_t>(numberOfHMetrics); k < advances.size(); ++k)
    u16(hmtx, 0);  // left side bearings only
  std::string os2(78, '\0');
  os2[2] = 0x01;  // xAvgCharWidth 500
  os2[3] = static_cast<char>(0xF4);
  os2[5] = static_cast<char>(400);
  os2[74] = 0x03;  // usWinAscent 800
  os2[75] = 0x20;
  os2[77] = static_cast<char>(200);  // usWinDescent 200
  std::string post(32, '\0');
  post[4] = static_cast<char>((italicInt >> 8) & 0xFF);
  post[5] = static_cast<char>(italicInt & 0xFF);
  post[6] = static_cast<char>((italicFrac >> 8) & 0xFF);
  post[7] = static_cast<char>(italicFrac & 0xFF);
  // cmap: one (3, encodingId) format 4 subtable.
  std::vector<Segment> all = segs;
  all.push_back({0xFFFF, 0xFFFF, 1, {}});
  const int n = static_cast<int>(all.size());
  std::string sub;
  u16(sub, 4);
  u16(sub, 0);  // length, filled below
  u16(sub, 0);
  u16(sub, 2 * n);
  u16(sub, 0);
  u16(sub, 0);
  u16(sub, 0);
  for (const Segment& s : all) u16(sub, s.end);
  u16(sub, 0);
  for (const Segment& s : all) u16(sub, s.start);
  for (const Segment& s : all) u16(sub, s.delta & 0xFFFF);
  std::vector<int> glyphArray;
  for (int j = 0; j < n; ++j) {
    const Segment& s = all[static_cast<std::size_t>(j)];
    if (s.glyphs.empty()) {
      u16(sub, 0);
    } else {
      // Offset from this idRangeOffset word to the segment's first glyph entry.
      const int here = 2 * (n - j);
      u16(sub, here + 2 * static_cast<int>(glyphArray.size()));
      glyphArray.insert(glyphArray.end(), s.glyphs.begin(), s.glyphs.end());
    }
  }
  for (int g : glyphArray) u16(sub, g);
  sub[2] = static_cast<char>((sub.size() >> 8) & 0xFF);
  sub[3] = static_cast<char>(sub.size() & 0xFF);
  std::string cmap;
  u16(cmap, 0);
  u16(cmap, 1);
  u16(cmap, 3);
  u16(cmap, encodingId);
  u32(cmap, 12);
  cmap += sub;
  std::string name;
  u16(name, 0);
  u16(name, static_cast<int>(names.size()));
  u16(name, static_cast<int>(6 + 12 * names.size()));
  std::string storage;
  for (const NameRecord& r : names) {
    std::string utf16;
    for (char c : r.text) {
      utf16 += '\0';
      utf16 += c;
    }
    u16(name, r.platform);
    u16(name, r.encoding);
    u16(name, r.language);
    u16(name, 1);
    u16(name, static_cast<int>(utf16.size()));
    u16(name, static_cast<int>(storage.size()));
    storage += utf16;
  }
  name += storage;
  const std::vector<std::pair<std::string, std::string>> tables = {
      {"OS/2", os2},  {"cmap", cmap}, {"head", head}, {"hhea", hhea},
      {"hmtx", hmtx}, {"name", name}, {"post", post}};
  std::string file;
  u32(file, 0x00010000);
  u16(file, static_cast<int>(tables.size()));
  u16(file, 0);
  u16(file, 0);
  u16(file, 0);
  std::size_t offset = 12 + 16 * tables.size();
  std::string body;
  for (const auto& [tag, data] : tables) {
    file += tag;
    u32(file, 0);
    u32(file, static_cast<std::int64_t>(offset + body.size()));
    u32(file, static_cast<std::int64_t>(data.size()));
    body += data;
    while (body.size() % 4) body += '\0';
  }
  return file + body;
}

}  // namespace

TEST(Testo, StandardWidthsFromTheMetricFiles) {
  clsScrittorePDF p;
  p.SetFont("Arial", 10, 0);
  p.SetFont("Arial", 10, 1);
  p.SetFont("Arial", 10, 2);
  p.SetFont("TimesNewRoman", 10, 0);
  p.SetFont("Times", 10, 2);
  p.SetFont("ZapfDingbats", 10, 1);
  p.SetFont("CourierNew", 10, 3);
  p.SetFont("Symbol", 10, 2);
  const auto& arial = Record(p, 1);
  EXPECT_EQ(arial.Widths[65], 667);
  EXPECT_EQ(arial.Widths[32], 278);
  EXPECT_EQ(arial.Widths[128], 556);  // the euro of WinAnsiEncoding
  EXPECT_EQ(arial.Widths[39], 191);   // quotesingle, not quoteright
  EXPECT_EQ(arial.Widths[175], 552);
  EXPECT_EQ(arial.Widths[127], 750);
  EXPECT_EQ(arial.Metric, -221);
  EXPECT_EQ(Record(p, 2).Widths[65], 722);
  EXPECT_EQ(Record(p, 2).Metric, -212);
  EXPECT_EQ(Record(p, 2).Widths[0], 311);
  for (int c = 32; c < 256; ++c) EXPECT_EQ(arial.Widths[c], Record(p, 3).Widths[c]) << c;
  EXPECT_EQ(arial.Widths[0], 272);
  EXPECT_EQ(Record(p, 3).Widths[0], 259);
  EXPECT_EQ(Record(p, 4).Widths[65], 722);
  EXPECT_EQ(Record(p, 4).Widths[32], 250);
  EXPECT_EQ(Record(p, 4).Widths[129], 778);
  EXPECT_EQ(Record(p, 5).Widths[65], 611);
  EXPECT_EQ(Record(p, 6).Widths[183], 788);
  EXPECT_EQ(Record(p, 6).Widths[212], 894);
  EXPECT_EQ(Record(p, 6).Widths[150], 0);
  EXPECT_EQ(Record(p, 6).BaseFont, "ZapfDingbats");
  EXPECT_EQ(Record(p, 6).Key, "ZAPFDINGBATS");
  EXPECT_EQ(Record(p, 7).BaseFont, "CourierNew,BoldItalic");
  EXPECT_EQ(Record(p, 7).Key, "COURIERNEW,BOLDITALIC");
  for (int c = 0; c < 256; ++c) EXPECT_EQ(Record(p, 7).Widths[c], 600);
  EXPECT_EQ(Record(p, 8).BaseFont, "Symbol");  // no styled face exists
  EXPECT_EQ(Record(p, 8).Key, "SYMBOL,ITALIC");
  EXPECT_EQ(Record(p, 8).Widths[97], 631);  // alpha
  EXPECT_EQ(Record(p, 8).Widths[0], 332);
  EXPECT_EQ(Record(p, 8).Widths[160], 600);
}

TEST(Testo, SetFontFindsOrLoadsRecords) {
  clsScrittorePDF p;
  p.SetFont("Times New Roman", 12, 1);
  p.SetFont("timesnewroman", 12, 1);
  p.SetFont("Times", 12, 5);  // only the two lowest bits choose the record
  EXPECT_EQ(p.FontRecords().size(), 1u);
  EXPECT_EQ(Record(p, 1).BaseFont, "TimesNewRoman,Bold");
  p.SetFont("Arial", 12, 1);
  p.SetFont("Arial", 12, 3);
  EXPECT_EQ(p.CurrentFontResName(), "_FNT_3");
  p.SetFont("Helvetica", 12, 1);
  EXPECT_EQ(p.CurrentFontResName(), "_FNT_2");
  p.SetFont("Zapf Dingbats", 12, 3);
  p.SetFont("ZapfDingbats", 0, 0);
  EXPECT_EQ(p.CurrentFontResName(), "_FNT_4");
  EXPECT_FLOAT_EQ(p.CurrentFontSize(), 12);  // size 0 keeps the size
  p.SetFont("Verdana", 12, 2);               // no such family: Arial metrics
  EXPECT_EQ(Record(p, 5).BaseFont, "Arial,Italic");
  p.SetFont("Arial", 12, 2);
  EXPECT_EQ(p.CurrentFontResName(), "_FNT_5");
}

TEST(Testo, TextLength) {
  const Pagina pg = ScriviPagina([](clsScrittorePDF& p) {
    p.SetFont("Arial", 10, 0);
    EXPECT_NEAR(p.TextLength("Hi"), 9.44, 1e-4);
    p.SetCharSpacing(1);
    p.SetWordSpacing(2);
    EXPECT_NEAR(p.TextLength("a b"), 18.9, 1e-4);
    p.SetTextHorizontalScaling(50);
    EXPECT_NEAR(p.TextLength("a b"), 9.45, 1e-4);
    p.SetTextRenderingMode(3);
    p.SetTextHorizontalScaling(87.5f);
    EXPECT_FLOAT_EQ(p.TextHeight(), 10);
  });
  EXPECT_EQ(pg.righe, (V{"1 Tc", "2 Tw", "50 Tz", "3 Tr", "87.5 Tz"}));
}

TEST(Testo, DrawTextOperators) {
  struct Case {
    std::function<void(clsScrittorePDF&)> draw;
    V want;
  } cases[] = {
      {[](clsScrittorePDF& p) {
         p.SetFont("Arial", 12, 0);
         p.DrawText(100, 200, "Hi", 1, 0);
         EXPECT_FLOAT_EQ(p.GetX(), 100);
         EXPECT_FLOAT_EQ(p.GetY(), 212);
       },
       {"BT", "/_FNT_1 12 Tf 12 TL", "1 0 0 -1 100 200 Tm (Hi) Tj", "ET"}},
      {[](clsScrittorePDF& p) {
         p.SetFont("Arial", 10, 0);
         p.DrawText(100, 200, "Hi", 4, 0);
       },
       {"BT", "/_FNT_1 10 Tf 10 TL", "1 0 0 -1 95.28 200 Tm (Hi) Tj", "ET"}},
      {[](clsScrittorePDF& p) {
         p.SetFont("Arial", 10, 0);
         p.DrawText(100, 200, "Hi", 2, 0);
         p.DrawText(100, 200, "Hi", 12, 0);
         p.DrawText(100, 200, "Hi", 6, 0);
       },
       {"BT", "/_FNT_1 10 Tf 10 TL", "1 0 0 -1 90.56 200 Tm (Hi) Tj", "ET", "BT",
        "/_FNT_1 10 Tf 10 TL", "1 0 0 -1 95.28 200 Tm (Hi) Tj", "ET", "BT", "/_FNT_1 10 Tf 10 TL",
        "1 0 0 -1 100 200 Tm (Hi) Tj", "ET"}},
      {[](clsScrittorePDF& p) {
         p.SetFont("Courier", 10, 0);
         p.DrawText(100, 200, "a(b)", 1, 30);
       },
       {"BT", "/_FNT_1 10 Tf 10 TL", "0.866 -0.5 -0.5 -0.866 100 200 Tm (a\\(b\\)) Tj", "ET"}},
      {[](clsScrittorePDF& p) {
         p.SetFont("Courier", 10, 0);
         p.DrawText(1, 2, "x", 1, 360);
         p.DrawText(1, 2, "x", 1, 0.4f);
       },
       {"BT", "/_FNT_1 10 Tf 10 TL", "1 0 0 -1 1 2 Tm (x) Tj", "ET", "BT", "/_FNT_1 10 Tf 10 TL",
        "1 0 0 -1 1 2 Tm (x) Tj", "ET"}},
      {[](clsScrittorePDF& p) {
         p.SetFont("Arial", 16, 4);
         p.DrawText(100, 200, "Hi", 1, 0);
       },
       {"BT", "/_FNT_1 16 Tf 16 TL", "1 0 0 -1 100 200 Tm (Hi) Tj", "ET", "q", "1 w ",
        "1 0 0 1 100 200 cm", "0 2 m 15.104 2 l S", "Q"}},
      // Text before any SetFont is set in regular Arial at 12 points, never "/ 0 Tf".
      {[](clsScrittorePDF& p) {
         p.DrawText(10, 20, "x", 1, 0);
         EXPECT_EQ(p.FontRecords().size(), 1u);
         EXPECT_EQ(p.FontRecords()[0].BaseFont, "Arial");
       },
       {"BT", "/_FNT_1 12 Tf 12 TL", "1 0 0 -1 10 20 Tm (x) Tj", "ET"}},
  };
  for (const Case& c : cases) {
    const Pagina pg = ScriviPagina(c.draw);
    EXPECT_EQ(pg.righe, c.want);
    EXPECT_EQ(pg.problemi, "");
  }
}

TEST(Testo, Paragraphs) {
  auto block = [](const Pagina& pg) {
    // The lines of the text block (between the two text matrices and "ET").
    V out;
    bool in = false;
    for (const auto& l : pg.righe) {
      if (l == "ET") in = false;
      if (in && l.find(" Tm") == std::string::npos) out.push_back(l);
      if (l == "BT") in = true;
    }
    V lines;
    for (const auto& l : out)
      if (l.rfind("/_FNT", 0) != 0) lines.push_back(l);
    return lines;
  };
  const std::string two = "Uno\r\n\r\nDue  tre\r\n";
  const Pagina a = ScriviPagina([&](clsScrittorePDF& p) {
    p.SetFont("Courier", 10, 0);
    EXPECT_EQ(p.DrawParagraph(10, 20, 200, 0, two, 1, 0, 1, 0), 3);
  });
  EXPECT_EQ(block(a), (V{"(Uno) Tj T*", "( ) Tj T*", "(Due tre) Tj T*"}));
  EXPECT_EQ(a.problemi, "");

  // Justified: every line but the last carries its word spacing and puts the caller's back.
  const Pagina j = ScriviPagina([&](clsScrittorePDF& p) {
    p.SetFont("Courier", 10, 0);
    // Courier: 6 points a character; "aaaa bbbb" is 54 wide in 60.
    EXPECT_EQ(p.DrawParagraph(0, 0, 60, 0, "aaaa bbbb cccc", 1, 0, 64, 0), 2);
  });
  EXPECT_EQ(block(j), (V{"6 Tw (aaaa bbbb) Tj 0 Tw T*", "(cccc) Tj T*"}));

  const Pagina ind = ScriviPagina([&](clsScrittorePDF& p) {
    p.SetFont("Courier", 10, 0);
    p.DrawParagraph(0, 0, 66, 0, "aaaa bbbb cccc", 1, 12, 2, 0);
  });
  // The indentation counts in the first line's width and in its offset: it still ends at 66.
  EXPECT_EQ(block(ind), (V{"12 0 Td (aaaa bbbb) Tj -12 0 Td T*", "42 0 Td (cccc) Tj -42 0 Td T*"}));

  const Pagina limit = ScriviPagina([&](clsScrittorePDF& p) {
    p.SetFont("Courier", 10, 0);
    EXPECT_EQ(p.DrawParagraph(0, 0, 30, 30, "a b c d e f g h i j k l m n o", 1, 0, 1, 0), 4);
    EXPECT_EQ(p.DrawParagraph(0, 0, 30, 0, "\r\nabc", 1, 0, 1, 0), 0);
    EXPECT_FLOAT_EQ(p.GetY(), 0);
  });
  EXPECT_EQ(limit.problemi, "");

  // A box with the middle and centre bits: the baseline in the middle of the box, lifted by the
  // font's descent (none for Courier, 2.21 points for Arial at 10).
  const Pagina box = ScriviPagina([&](clsScrittorePDF& p) {
    p.SetFont("Courier", 10, 0);
    p.DrawTextBox(0, 100, 200, 50, "x", 1, 0, 36, 0);
    p.SetFont("Arial", 10, 0);
    p.DrawTextBox(0, 100, 200, 50, "x", 1, 0, 36, 0);
    p.DrawTextBox(0, 100, 200, 50, "x", 1, 0, 16, 0);
  });
  V matrices;
  for (const auto& l : box.righe)
    if (l.find(" Tm") != std::string::npos && l.rfind("1 0 0 -1 0 842", 0) != 0)
      matrices.push_back(l);
  EXPECT_EQ(matrices, (V{"1 0 0 -1 0 130 Tm", "1 0 0 -1 0 127.79 Tm", "1 0 0 -1 0 147.79 Tm"}));
}

TEST(Testo, TrueTypeWidthsMatchAnIndependentReader) {
  const std::string path = FontDejaVu();
  if (!fs::exists(path)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  clsScrittorePDF p;
  EXPECT_EQ(p.AddFont(path, "", false), "DejaVuSans");
  const auto& r = Record(p, 1);
  EXPECT_TRUE(r.IsTrueType);
  EXPECT_EQ(r.Key, "DEJAVUSANS");
  EXPECT_EQ(r.BaseFont, "DejaVuSans");
  EXPECT_EQ(r.FontFileLength, static_cast<std::int32_t>(fs::file_size(path)));
  EXPECT_TRUE(std::regex_search(r.Descriptor, std::regex("^/Flags 32 /FontBBox \\[ -?\\d+ -?\\d+ "
                                                         "\\d+ \\d+ \\] /MissingWidth 600 /StemV "
                                                         "70 /ItalicAngle 0 /CapHeight \\d+")))
      << r.Descriptor;
  QRawFont raw(QString::fromStdString(path), 1000, QFont::PreferNoHinting);
  ASSERT_TRUE(raw.isValid());
  // Codes 32-126 and 160-255 are Unicode themselves; 128-159 go through Windows-1252.
  const char16_t high[] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  int compared = 0;
  for (int c = 32; c < 256; ++c) {
    const char16_t u = c >= 128 && c < 160 ? high[c - 128] : static_cast<char16_t>(c);
    if (u == 0) continue;
    const QVector<quint32> g = raw.glyphIndexesForString(QString(QChar(u)));
    if (g.isEmpty() || g[0] == 0) continue;
    const QVector<QPointF> adv = raw.advancesForGlyphIndexes(g);
    EXPECT_NEAR(r.Widths[c], adv[0].x(), 1.0) << "code " << c;
    ++compared;
  }
  EXPECT_GT(compared, 200);
  EXPECT_GT(r.Widths[128], 0);  // the euro sign has its glyph

  // A monospaced font lists few long metrics: every glyph past them has the last advance.
  const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (!fs::exists(mono)) return;
  p.AddFont(mono, "Mono Font", false);
  const auto& m = Record(p, 2);
  EXPECT_EQ(m.Key, "MONOFONT");
  for (int c = 33; c < 127; ++c) EXPECT_EQ(m.Widths[c], 602) << c;
  EXPECT_TRUE(m.Descriptor.rfind("/Flags 33 ", 0) == 0) << m.Descriptor;
  p.SetFont("Mono Font", 10, 0);  // an alias with blanks is found again
  EXPECT_EQ(p.CurrentFontResName(), "_FNT_2");
}

TEST(Testo, TrueTypeCmapForms) {
  CartellaTemporanea dir;
  // A symbol font: codes F020-F0FF; a segment through the glyph array with an idDelta.
  std::vector<int> adv(40);
  for (int k = 0; k < 40; ++k) adv[static_cast<std::size_t>(k)] = 100 + 10 * k;
  const fs::path sym = dir / "sym.ttf";
  ScriviFile(sym, Ttf(0, {{0xF041, 0xF043, 0, {5, 6, 7}}, {0xF061, 0xF062, 3, {}}}, adv, 10,
                      {{3, 0, 0x410, "Simboli Tedeschi"}, {3, 0, 0x409, "Sym Font"}}, -17, 43691));
  clsScrittorePDF p;
  EXPECT_EQ(p.AddFont(sym.string(), "", true), "SymFont");
  const auto& r = Record(p, 1);
  EXPECT_EQ(r.BaseFont, "SymFont");
  EXPECT_EQ(r.Widths[0x41], 150);           // glyph 5
  EXPECT_EQ(r.Widths[0x43], 170);           // glyph 7
  EXPECT_EQ(r.Widths[0x61], 100 + 10 * 9);  // glyph 0x61 + 3 = 100 ... beyond 10 metrics
  EXPECT_EQ(r.Widths[0x20], 100);           // unmapped: glyph 0
  EXPECT_TRUE(r.Descriptor.rfind("/Flags 68 ", 0) == 0) << r.Descriptor;
  EXPECT_NE(r.Descriptor.find("/ItalicAngle -16.33 "), std::string::npos);

  // A Unicode font: idDelta is added to glyphs read from the array; 128-159 through Unicode.
  const fs::path uni = dir / "uni.ttf";
  ScriviFile(uni, Ttf(1,
                      {{0x41, 0x42, 2, {3, 4}},
                       {0x1041, 0x1041, -0x1041 + 30, {}},
                       {0x2019, 0x2019, -0x2019 + 9, {}},
                       {0x20AC, 0x20AC, 0, {8}}},
                      adv, 40, {{3, 1, 0x409, "Uni Prova"}}));
  EXPECT_EQ(p.AddFont(uni.string(), "Mia Uni", false), "Mia Uni");
  const auto& u = Record(p, 2);
  EXPECT_EQ(u.Widths[0x41], 150);  // glyph 3 + 2
  EXPECT_EQ(u.Widths[0x42], 160);
  EXPECT_EQ(u.Widths[0x80], 180);  // the euro, U+20AC
  EXPECT_EQ(u.Widths[0x92], 190);  // right single quote, U+2019
  // Unicode values are never folded onto the low codes: U+1041 is not "A", U+2019 no code 25.
  EXPECT_EQ(u.Widths[0x19], 100);
  EXPECT_EQ(u.BaseFont, "UniProva");
  EXPECT_TRUE(u.Descriptor.rfind("/Flags 32 ", 0) == 0);

  // Not a font at all: no record, and SetFont falls back to Arial.
  const fs::path bad = dir / "bad.ttf";
  ScriviFile(bad, "not a font");
  EXPECT_EQ(p.AddFont(bad.string(), "Rotto", true), "");
  EXPECT_EQ(p.AddFont((dir / "missing.ttf").string(), "Manca", true), "");
  EXPECT_EQ(p.FontRecords().size(), 2u);
}

TEST(Testo, EmbeddedTrueTypeInTheFile) {
  const std::string path = FontLiberation();
  if (!fs::exists(path)) GTEST_SKIP() << "fonts-liberation2 is not installed";
  CartellaTemporanea dir;
  const fs::path file = dir / "tt.pdf";
  {
    clsScrittorePDF p;
    EXPECT_EQ(p.AddFont(path, "Serif", true), "Serif");
    p.AddFont(FontDejaVu(), "Sans", false);
    std::string name = file.string();
    p.BeginDoc(name);
    p.BeginPage();
    p.SetFont("Serif", 20, 0);
    p.DrawText(50, 100, "Serif incorporato \x80", 1, 0);
    p.SetFont("Sans", 20, 0);
    p.DrawText(50, 150, "Sans di sistema", 1, 0);
    p.EndPage();
    p.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  FilePdf f(LeggiFile(file));
  // Find the font program stream and decode it back.
  int program = 0;
  for (const auto& [n, off] : f.offsets)
    if (f.Oggetto(n).find("/Length1") != std::string::npos) program = n;
  ASSERT_NE(program, 0);
  EXPECT_NE(f.Oggetto(program).find("/Filter /LZWDecode"), std::string::npos);
  if (StrumentoPresente("qpdf")) {
    const Esito e = Esegui({"qpdf", "--show-object=" + std::to_string(program),
                            "--filtered-stream-data", file.string()});
    EXPECT_TRUE(e.out == LeggiFile(path)) << "the embedded program differs from the font file";
  }
  if (StrumentoPresente("pdffonts")) {
    const Esito e = Esegui({"pdffonts", file.string()});
    EXPECT_TRUE(std::regex_search(e.out, std::regex("LiberationSerif +TrueType +WinAnsi +yes")))
        << e.out;
    EXPECT_TRUE(std::regex_search(e.out, std::regex("DejaVuSans +TrueType +WinAnsi +no"))) << e.out;
  }
  if (StrumentoPresente("pdftotext")) {
    const Esito e = Esegui({"pdftotext", file.string(), "-"});
    EXPECT_NE(e.out.find("Serif incorporato \xE2\x82\xAC"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("Sans di sistema"), std::string::npos);
  }
}

// The widths of the standard families agree with the metrics a reader holds for the standard
// fonts: poppler places each word by its own tables, and pdftotext reports where it ends.
TEST(Testo, StandardWidthsAgreeWithAReadersMetrics) {
  if (!StrumentoPresente("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  CartellaTemporanea dir;
  const fs::path file = dir / "larghezze.pdf";
  struct Face {
    const char* family;
    int style;
  };
  const std::vector<Face> faces = {{"Arial", 0},         {"Arial", 1},         {"Arial", 2},
                                   {"Arial", 3},         {"TimesNewRoman", 0}, {"TimesNewRoman", 1},
                                   {"TimesNewRoman", 2}, {"TimesNewRoman", 3}, {"CourierNew", 1},
                                   {"Symbol", 0},        {"ZapfDingbats", 0}};
  // Codes that have no glyph in the encoding, and the four values this writer sets on purpose.
  auto skipped = [](const std::string& family, int c) {
    if (c == 32 || c == 127 || c == 160) return true;
    if (family == "Symbol") return c >= 127 && c <= 160;
    if (family == "ZapfDingbats") return c >= 142 && c <= 160;
    return c == 129 || c == 141 || c == 143 || c == 144 || c == 157 || c == 175 || c == 177 ||
           c == 181 || c == 247;
  };
  std::vector<std::vector<int>> codes(faces.size());
  std::vector<std::array<std::int16_t, 256>> widths(faces.size());
  {
    clsScrittorePDF p;
    std::string name = file.string();
    p.BeginDoc(name);
    for (std::size_t f = 0; f < faces.size(); ++f) {
      p.BeginPage();
      p.SetFont(faces[f].family, 10, faces[f].style);
      int k = 0;
      for (int c = 33; c < 256; ++c) {
        if (skipped(faces[f].family, c)) continue;
        codes[f].push_back(c);
        // Three copies make the word long enough for the reported ends to show one unit.
        p.DrawText(20 + static_cast<float>(k % 16) * 34, 30 + static_cast<float>(k / 16) * 40,
                   std::string(3, static_cast<char>(c)), 1, 0);
        ++k;
      }
      p.EndPage();
      const auto& rec = p.FontRecords().back();
      std::copy(std::begin(rec.Widths), std::end(rec.Widths), widths[f].begin());
    }
    p.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  const Esito e = Esegui({"pdftotext", "-bbox", file.string(), "-"});
  ASSERT_EQ(e.codice, 0) << e.err;
  std::vector<std::string> pages;
  for (std::size_t at = e.out.find("<page "); at != std::string::npos;) {
    const std::size_t next = e.out.find("<page ", at + 1);
    pages.push_back(e.out.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  ASSERT_EQ(pages.size(), faces.size());
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)")re");
  for (std::size_t f = 0; f < faces.size(); ++f) {
    int compared = 0;
    for (auto it = std::sregex_iterator(pages[f].begin(), pages[f].end(), word);
         it != std::sregex_iterator(); ++it) {
      const double x0 = Numero((*it)[1]), x1 = Numero((*it)[2]), y1 = Numero((*it)[3]);
      const int col = static_cast<int>(std::lround((x0 - 20) / 34));
      const int row = static_cast<int>(std::floor((y1 - 10) / 40));
      const std::size_t k = static_cast<std::size_t>(row * 16 + col);
      ASSERT_LT(k, codes[f].size());
      const int c = codes[f][k];
      EXPECT_NEAR((x1 - x0) / 3 * 100, widths[f][static_cast<std::size_t>(c)], 1.0)
          << faces[f].family << " style " << faces[f].style << " code " << c;
      ++compared;
    }
    EXPECT_GT(compared, 150) << faces[f].family << " style " << faces[f].style;
  }
}

// An OpenType file with PostScript outlines has no TrueType program to embed: it is named with
// its widths and box, and a reader draws it without complaint.
TEST(Testo, PostScriptOutlinesAreNamedNotEmbedded) {
  const std::string path = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  if (!fs::exists(path)) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  CartellaTemporanea dir;
  const fs::path file = dir / "otf.pdf";
  {
    clsScrittorePDF p;
    EXPECT_EQ(p.AddFont(path, "Sans PS", true), "Sans PS");
    const auto& r = Record(p, 1);
    EXPECT_FALSE(r.Embed);
    EXPECT_EQ(r.Widths[65], 667);
    // The box of the font's header, not the empty one of a missing glyph table.
    EXPECT_EQ(r.Descriptor.find("/FontBBox [ 0 0 0 0 ]"), std::string::npos) << r.Descriptor;
    std::string name = file.string();
    p.BeginDoc(name);
    p.BeginPage();
    p.SetFont("Sans PS", 20, 0);
    p.DrawText(20, 50, "Prova", 1, 0);
    p.EndPage();
    p.EndDoc();
  }
  EXPECT_EQ(ProblemiFile(file), "");
  EXPECT_EQ(LeggiFile(file).find("/FontFile2"), std::string::npos);
}
