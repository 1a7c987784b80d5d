// Fonts (the standard families and TrueType files), font resources, text drawing, paragraphs
// and text boxes.
#include <algorithm>
#include <cmath>

#include "pdfwriter/StandardFontMetrics.h"
#include "pdfwriter/clsScrittorePDF.h"

using q4pdf::Bytes;
using q4pdf::FormatInt;
using q4pdf::FormatNumber;

namespace {

// Chooses fonts, measures strings with their width tables, and draws single lines, paragraphs and
// text boxes as PDF text operators. Standard families are added to Fonts by SetFont on first use,
// while AddFont parses a TrueType file into the same list. FontIndex is a position in that list
// counted from 1, with 0 for no font yet, and it also forms the resource name _FNT_n. That name is
// put on the page when text is drawn and defined later by prWriteFonts, so records must keep their
// order once used. The drawing methods call prEnsureFont first and check their coordinates with
// prFits before they emit anything.
constexpr double kPi = 3.14159265358979323846;

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Removes blanks so that "Times New Roman" and "TimesNewRoman" end up as one lookup key.
std::string WithoutBlanks(const std::string& s) {
  std::string o;
  for (char c : s)
    if (c != ' ') o += c;
  return o;
}

// Only the two lowest bits choose a face, 1 for bold and 2 for italic; the decoration bits are
// masked off, so style 5 (bold and underlined) still gives ",Bold".
const char* StyleSuffix(std::int32_t style) {
  switch (style & 3) {
    case 1:
      return ",Bold";
    case 2:
      return ",Italic";
    case 3:
      return ",BoldItalic";
    default:
      return "";
  }
}

}  // namespace

// ---- the standard families
// -----------------------------------------------------------------------

void clsScrittorePDF::prAppendStandard(const std::string& family, bool styled, std::int32_t style,
                                       const std::int16_t* widths, std::int16_t constant) {
  FontRecord r;
  r.IsTrueType = false;
  r.BaseFont = family;
  if (styled) r.BaseFont += StyleSuffix(style);
  // A null table means a fixed-pitch family: all 256 codes then get the constant width.
  for (int c = 0; c < 256; ++c) r.Widths[c] = widths ? widths[c] : constant;
  // The key is the upper-case base name with its suffix, such as "TIMESNEWROMAN,BOLD". SetFont
  // searches for exactly this spelling, so changing one side alone would load the family again at
  // each call.
  r.Key = Upper(r.BaseFont);
  Fonts.push_back(r);
}

void clsScrittorePDF::prLoadArialMetrics(std::int32_t style) {
  prAppendStandard("Arial", true, style, q4pdf::kArialWidths[style & 3], 0);
  // A negative offset in thousandths of the font size, which prSetText adds to the first baseline
  // of a text box through prFontMetricAtSize.
  Fonts.back().Metric = (style & 3) == 0 ? -221 : -212;
}

void clsScrittorePDF::prLoadTimesMetrics(std::int32_t style) {
  prAppendStandard("TimesNewRoman", true, style, q4pdf::kTimesWidths[style & 3], 0);
}

void clsScrittorePDF::prLoadCourierMetrics(std::int32_t style) {
  prAppendStandard("CourierNew", true, style, nullptr, q4pdf::kCourierWidth);
}

void clsScrittorePDF::prLoadSymbolMetrics(std::int32_t style) {
  prAppendStandard("Symbol", true, style, q4pdf::kSymbolWidths, 0);
  // Symbol has no bold or italic face: a reader knows no "Symbol,Bold" and would show nothing.
  // The record keeps its styled key, so each style is still loaded once.
  Fonts.back().BaseFont = "Symbol";
}

// Passing false for styled leaves the suffix out of the key, so one record serves each requested
// style, and SetFont looks it up without a suffix too.
void clsScrittorePDF::prLoadZapfDingbatsMetrics(std::int32_t style) {
  prAppendStandard("ZapfDingbats", false, style, q4pdf::kZapfDingbatsWidths, 0);
}

// ---- TrueType
// --------------------------------------------------------------------------------------

std::string clsScrittorePDF::AddFont(const std::string& path, const std::string& alias,
                                     bool embed) {
  Bytes f;
  q4pdf::ReadFileBytes(path, f);
  auto rd = [&](std::int64_t off, int size, bool uns) {
    return prReadBigEndian(f, off, size, uns);
  };
  std::int64_t os2 = 0, head = 0, hhea = 0, hmtx = 0, glyf = 0, loca = 0, post = 0, name = 0,
               cmap = 0;
  const std::int64_t numTables = rd(4, 2, true);
  for (std::int64_t k = 1; k <= numTables; ++k) {
    // The table directory starts after a 12-byte header and has 16 bytes per record, so the second
    // record is at 28. The tag comes first and the table's file offset is 8 bytes in. A record
    // that would run past the end of the file stops the scan.
    const std::int64_t rec = 12 + 16 * (k - 1);
    if (rec + 16 > static_cast<std::int64_t>(f.size())) break;
    std::string tag(f.begin() + rec, f.begin() + rec + 4);
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
    const std::int64_t off = rd(rec + 8, 4, false);
    if (tag == "OS/2")
      os2 = off;
    else if (tag == "head")
      head = off;
    else if (tag == "hhea")
      hhea = off;
    else if (tag == "hmtx")
      hmtx = off;
    else if (tag == "glyf")
      glyf = off;
    else if (tag == "loca")
      loca = off;
    else if (tag == "post")
      post = off;
    else if (tag == "name")
      name = off;
    else if (tag == "cmap")
      cmap = off;
  }
  // Font design units per em. Zero is refused below because the scale factor divides by it.
  const std::int64_t unitsPerEm = head ? rd(head + 18, 2, true) : 0;
  // A file without the tables that give widths is no font this writer can use.
  if (f.empty() || head == 0 || hmtx == 0 || hhea == 0 || cmap == 0 || unitsPerEm == 0) return {};
  // PDF wants widths and boxes in thousandths of an em. With 2048 units per em, an advance of 1139
  // becomes 556.15 and is rounded to 556.
  const float s = 1000.0f / static_cast<float>(unitsPerEm);
  auto scaled = [&](std::int64_t v) {
    return static_cast<std::int64_t>(std::nearbyint(s * static_cast<float>(v)));
  };
  const std::int64_t avgWidth = scaled(rd(os2 + 2, 2, false));
  const std::int64_t weight = rd(os2 + 4, 2, true);
  const std::int64_t ascent = scaled(rd(os2 + 74, 2, true));
  // The OS/2 table stores this distance below the baseline as a positive number, while a PDF
  // descriptor wants it negative, hence the minus sign.
  const std::int64_t descent = scaled(-rd(os2 + 76, 2, true));
  // Zero in this head field means that loca holds 16-bit entries storing half the real offset;
  // otherwise they are 32-bit and store it directly.
  const bool shortOffsets = rd(head + 50, 2, false) == 0;
  const std::int64_t maxWidth = scaled(rd(hhea + 10, 2, true));
  const std::int64_t numberOfHMetrics = rd(hhea + 34, 2, true);
  const std::int64_t missingWidth = scaled(rd(hmtx, 2, true));
  // The angle is a 16.16 fixed-point number: a signed whole part plus an unsigned fraction. An
  // angle of -12.5 is stored as -13 and 32768, and -13 + 0.5 gives -12.5 again. The result is kept
  // to two decimals.
  const double italic =
      std::nearbyint((rd(post + 4, 2, false) + rd(post + 6, 2, true) / 65536.0) * 100) / 100;
  const bool fixedPitch = rd(post + 12, 4, true) != 0;

  // Code to glyph, through the font's own cmap: Unicode for a (3,1) table, the symbol range
  // F020-F0FF (or the plain codes) for a (3,0) table.
  std::uint16_t glyphs[256] = {};
  bool symbolic = false;
  const std::int64_t records = rd(cmap + 2, 2, true);
  for (std::int64_t r = 0; r < records; ++r) {
    // Only Windows platform records are considered, and of those the first whose subtable has
    // format 4 fills the glyph table and ends the loop.
    if (rd(cmap + 4 + 8 * r, 2, true) != 3) continue;
    symbolic = rd(cmap + 6 + 8 * r, 2, true) == 0;
    const std::int64_t sub = cmap + rd(cmap + 8 + 8 * r, 4, true);
    if (rd(sub, 2, true) != 4) continue;
    // Format 4 stores twice the segment count. The arrays of end codes, start codes, deltas and
    // range offsets follow one another, with two padding bytes after the end codes; this is why
    // the later offsets begin at 16 rather than 14.
    const std::int64_t n = rd(sub + 6, 2, true) / 2;
    auto lookup = [&](std::int64_t u) -> std::uint16_t {
      for (std::int64_t j = 0; j < n; ++j) {
        const std::int64_t end = rd(sub + 14 + 2 * j, 2, true);
        // Segments are sorted by end code, so the first one ending at or after u is the only one
        // that can hold it. If u lies before its start, the code falls in a gap and maps to glyph
        // 0.
        if (u > end) continue;
        const std::int64_t start = rd(sub + 16 + 2 * n + 2 * j, 2, true);
        if (u < start) return 0;
        const std::int64_t delta = rd(sub + 16 + 4 * n + 2 * j, 2, false);
        const std::int64_t roAt = sub + 16 + 6 * n + 2 * j;
        const std::int64_t ro = rd(roAt, 2, true);
        // Without a range offset the glyph is the code plus the delta, modulo 65536. With start 32
        // and delta -29, code 65 gives glyph 36.
        if (ro == 0) return static_cast<std::uint16_t>((u + delta) & 0xFFFF);
        // The range offset counts from its own position in the file, so the address is built from
        // roAt and not from the start of the subtable. A zero found there means a missing glyph
        // and must not have the delta added.
        const std::int64_t g = rd(roAt + ro + 2 * (u - start), 2, true);
        return g == 0 ? 0 : static_cast<std::uint16_t>((g + delta) & 0xFFFF);
      }
      return 0;
    };
    for (int c = 0; c < 256; ++c) {
      if (symbolic) {
        std::uint16_t g = lookup(0xF000 + c);
        if (g == 0) g = lookup(c);
        glyphs[c] = g;
      } else {
        // Codes below 32 are looked up as they are; the others go through the WinAnsi table. A
        // code that has no Unicode value there gets glyph 0 instead of the glyph for character
        // zero.
        const std::uint32_t u = c < 32 ? static_cast<std::uint32_t>(c)
                                       : q4pdf::WinAnsiToUnicode(static_cast<std::uint8_t>(c));
        glyphs[c] = u == 0 && c != 0 ? 0 : lookup(u);
      }
    }
    break;
  }

  FontRecord rec;
  // The box starts at the origin and only grows, so it always contains the point (0, 0). It covers
  // just the glyphs reached by the 256 codes, not the whole font.
  std::int64_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  for (int c = 0; c < 256; ++c) {
    const std::int64_t g = glyphs[c];
    // Glyphs past the long metrics share the last advance width.
    const std::int64_t metric =
        numberOfHMetrics > 0 && g >= numberOfHMetrics ? numberOfHMetrics - 1 : g;
    // Each long metric takes 4 bytes, the advance and the left side bearing, and only the advance
    // is read. With 3 long metrics, glyph 7 uses entry 2.
    rec.Widths[c] = static_cast<std::int16_t>(scaled(rd(hmtx + 4 * metric, 2, true)));
    if (glyf == 0 || loca == 0) continue;
    const std::int64_t at =
        shortOffsets ? rd(loca + 2 * g, 2, true) * 2 : rd(loca + 4 * g, 4, true);
    // A glyph's length isn't stored; it follows from where the next glyph starts, so loca is read
    // at g + 1 as well.
    const std::int64_t nextAt =
        shortOffsets ? rd(loca + 2 * (g + 1), 2, true) * 2 : rd(loca + 4 * (g + 1), 4, true);
    if (nextAt <= at) continue;  // an empty glyph has no outline
    // A negative contour count marks a composite glyph, whose box is not merged here.
    if (rd(glyf + at, 2, false) >= 0) {
      xMin = std::min(xMin, rd(glyf + at + 2, 2, false));
      yMin = std::min(yMin, rd(glyf + at + 4, 2, false));
      xMax = std::max(xMax, rd(glyf + at + 6, 2, false));
      yMax = std::max(yMax, rd(glyf + at + 8, 2, false));
    }
  }

  if (glyf == 0 || loca == 0) {
    // PostScript outlines (an OpenType "OTTO" file): no glyph boxes, the font's own box.
    xMin = rd(head + 36, 2, false);
    yMin = rd(head + 38, 2, false);
    xMax = rd(head + 40, 2, false);
    yMax = rd(head + 42, 2, false);
  }

  // The family name: one record, the American English one first.
  std::string family;
  if (name) {
    const std::int64_t count = rd(name + 2, 2, true);
    const std::int64_t storage = rd(name + 4, 2, true);
    std::int64_t chosen = -1;
    for (std::int64_t r = 0; r < count; ++r) {
      const std::int64_t at = name + 6 + 12 * r;
      // Accepts only Windows records with name ID 1, the family name, in the encoding that matches
      // the cmap kind found above: 0 for symbol fonts, 1 for Unicode.
      if (rd(at, 2, true) != 3 || rd(at + 2, 2, true) != (symbolic ? 0 : 1) ||
          rd(at + 6, 2, true) != 1)
        continue;
      // The first match is kept as a fallback until an American English record (0x409) replaces it
      // and ends the search.
      if (chosen < 0 || rd(at + 4, 2, true) == 0x409) chosen = at;
      if (rd(at + 4, 2, true) == 0x409) break;
    }
    if (chosen >= 0) {
      const std::int64_t len = rd(chosen + 8, 2, true);
      const std::int64_t off = name + storage + rd(chosen + 10, 2, true);
      // Names are stored as big-endian 16-bit units. Those above 255 become '?', blanks are
      // dropped, and an odd last byte is ignored.
      for (std::int64_t k = 0; k + 1 < len; k += 2) {
        const std::int64_t u = rd(off + k, 2, true);
        const char ch = u < 256 ? static_cast<char>(u) : '?';
        if (ch != ' ') family += ch;
      }
    }
  }

  // An alias takes precedence over the family name. SetFont strips blanks and raises case in the
  // same way, so either spelling of the returned name finds this record.
  rec.Key = Upper(WithoutBlanks(alias.empty() ? family : alias));
  rec.IsTrueType = true;
  rec.BaseFont = q4pdf::EscapeName(family.empty() ? rec.Key : family);
  // Descriptor flags: 1 fixed pitch, 4 symbolic, 32 nonsymbolic, 64 italic. Exactly one of 4 and
  // 32 is set, so a slanted fixed-pitch text font gets 64 + 1 + 32 = 97.
  const std::int64_t flags = (italic != 0 ? 64 : 0) + (fixedPitch ? 1 : 0) + (symbolic ? 4 : 32);
  // "/Flags " has to stay at the very start, because prIsSymbolFont reads the number back from
  // there. StemV and XHeight are estimates: the stem comes from the weight class, 70 up to 500 and
  // 120 above, and the x-height is half the ascent rounded down, so 905 gives 452.
  rec.Descriptor = "/Flags " + FormatInt(flags) + " /FontBBox [ " + FormatInt(scaled(xMin)) + " " +
                   FormatInt(scaled(yMin)) + " " + FormatInt(scaled(xMax)) + " " +
                   FormatInt(scaled(yMax)) + " ] /MissingWidth " + FormatInt(missingWidth) +
                   " /StemV " + FormatInt(weight < 501 ? 70 : 120) + " /ItalicAngle " +
                   FormatNumber(italic) + " /CapHeight " + FormatInt(ascent) + " /XHeight " +
                   FormatInt(static_cast<std::int64_t>(std::floor(ascent / 2.0))) + " /Ascent " +
                   FormatInt(ascent) + " /Descent " + FormatInt(descent) + " /MaxWidth " +
                   FormatInt(maxWidth) + " /AvgWidth " + FormatInt(avgWidth);
  rec.FontFile = path;
  rec.FontFileLength = static_cast<std::int32_t>(f.size());
  // A TrueType font program has glyph outlines; PostScript outlines would not be one, and a
  // reader refuses them as such: that font is named, not embedded.
  rec.Embed = embed && glyf != 0 && loca != 0;
  // No check for an existing key is made here; SetFont takes the first match, so an earlier record
  // with the same key wins.
  Fonts.push_back(rec);
  return alias.empty() ? family : alias;
}

// ---- font resources
// ------------------------------------------------------------------------------

std::int32_t clsScrittorePDF::prEmbedFontFile(const std::string& path) {
  Bytes data;
  prReadFileBytes(path, data);
  const Bytes enc = prLZWEncode(data);
  prWriteBytes(enc, false);
  // The compressed size is known only after encoding, so it is returned for the separate length
  // object that the caller writes next.
  return static_cast<std::int32_t>(enc.size());
}

void clsScrittorePDF::prWriteFonts() {
  const std::int32_t count = static_cast<std::int32_t>(Fonts.size());
  if (count < 1) return;
  float w = 0;
  if (Progresso_) {
    w = Progresso_->AzzeraBarraProgresso();
    Progresso_->ImpostaDidascalia("preparazione PDF (caricamento font) in corso....");
  }
  const float step = w / static_cast<float>(count);
  for (std::int32_t i = 1; i <= count; ++i) {
    const FontRecord& r = Fonts[static_cast<std::size_t>(i - 1)];
    if (Progresso_) {
      // The argument climbs from -w to 0: with w = 100 and four fonts it is -75, -50, -25 and 0.
      Progresso_->SpostaBarra(-w + static_cast<float>(i) * step);
      Progresso_->ElaboraEventi();
    }
    std::int32_t n = prBeginObj(0);
    const std::string res = "_FNT_" + FormatInt(i);
    // The name uses the record's position in Fonts, the same number SetFont put into FontResName.
    // The entry links the name used on the pages to this object.
    FontResources += "/" + res + " " + FormatInt(n) + " 0 R \r";
    prWriteFormatted(
        "<< /Type /Font /Subtype /#t /Name /#t /BaseFont /#t /FirstChar 0 /LastChar 255",
        {r.IsTrueType ? "TrueType" : "Type1", res, r.BaseFont});
    const std::string up = Upper(r.BaseFont);
    // Symbol and ZapfDingbats keep their built-in encoding. The other fonts refer to object 3,
    // whose number is fixed here, so the encoding must be the object written under that number.
    if (up != "SYMBOL" && up != "ZAPFDINGBATS") prWriteFormatted("/Encoding #i 0 R", {3});
    if (!r.IsTrueType) {
      prWriteFormatted(" >>");
      prEndObj();
      continue;
    }
    // Refers ahead to the descriptor, which must therefore be the very next object started.
    // Nothing may open an object between this one and the prBeginObj(0) below.
    prWriteFormatted("/FontDescriptor #i 0 R", {n + 1});
    prWriteFormatted("/Widths [");
    // Writes 16 rows of 16 widths. The array needs all 256 entries to agree with /FirstChar 0 and
    // /LastChar 255.
    for (int line = 0; line < 16; ++line) {
      std::string t;
      for (int c = 0; c < 16; ++c) t += FormatNumber(r.Widths[line * 16 + c]) + " ";
      prWriteFormatted(t);
    }
    prWriteFormatted("]");
    prWriteFormatted(" >>");
    prEndObj();
    std::int32_t d = prBeginObj(0);
    prWriteFormatted("<< /Type /FontDescriptor /FontName /#t #t ", {r.BaseFont, r.Descriptor});
    // A font file gone since AddFont is left out: the font is then used as a system font.
    Bytes probe;
    const bool embed = r.Embed && q4pdf::ReadFileBytes(r.FontFile, probe);
    if (!embed) {
      prWriteFormatted(" >>");
      prEndObj();
      continue;
    }
    prWriteFormatted("/FontFile2 #i 0 R >>", {d + 1});
    prEndObj();
    prBeginObj(d + 1);
    // The font program is d + 1, its compressed length d + 2 and its original length d + 3. Using
    // references lets the stream be written before its compressed size is known.
    prWriteFormatted("<< /Filter /LZWDecode /Length #i 0 R /Length1 #i 0 R >>", {d + 2, d + 3});
    prWriteFormatted("stream");
    const std::int32_t len = prEmbedFontFile(r.FontFile);
    prWriteFormatted("endstream");
    prEndObj();
    prBeginObj(d + 2);
    prWriteFormatted("#i", {len});
    prEndObj();
    prBeginObj(d + 3);
    prWriteFormatted("#i", {static_cast<std::int64_t>(probe.size())});
    prEndObj();
  }
}

// ---- text state
// ----------------------------------------------------------------------------------

bool clsScrittorePDF::SetFont(const std::string& FontFamily, float Size, std::int32_t Style) {
  // An unacceptable size is refused before any field changes, so the previous font stays in force.
  if (!prFits({Size})) return false;
  FontName = FontFamily;
  FontStyle = Style;
  // Size 0 means keep the current size; prEnsureFont relies on this.
  if (Size != 0) FontSize = Size;
  // Bits 4, 8 and 16 are decorations that DrawText draws as lines. They do not affect which font
  // record is chosen.
  FontUnderline = (Style & 4) != 0;
  FontOverline = (Style & 8) != 0;
  FontStrikeout = (Style & 16) != 0;
  std::string key = Upper(WithoutBlanks(FontFamily));
  // The short and long names of a family share one key, and Helvetica is served by Arial.
  if (key == "TIMESNEWROMAN") key = "TIMES";
  if (key == "COURIERNEW") key = "COURIER";
  if (key == "HELVETICA") key = "ARIAL";
  const std::string suffix = Upper(StyleSuffix(Style));
  // Returns the position counted from 1, leaving 0 free to mean not found.
  auto find = [&](const std::string& k) -> std::int32_t {
    for (std::size_t i = 0; i < Fonts.size(); ++i)
      if (Fonts[i].Key == k) return static_cast<std::int32_t>(i) + 1;
    return 0;
  };
  std::int32_t index = 0;
  if (key == "TIMES") {
    index = find("TIMESNEWROMAN" + suffix);
    if (!index) prLoadTimesMetrics(Style);
  } else if (key == "COURIER") {
    index = find("COURIERNEW" + suffix);
    if (!index) prLoadCourierMetrics(Style);
  } else if (key == "ARIAL") {
    index = find("ARIAL" + suffix);
    if (!index) prLoadArialMetrics(Style);
  } else if (key == "SYMBOL") {
    index = find("SYMBOL" + suffix);
    if (!index) prLoadSymbolMetrics(Style);
  } else if (key == "ZAPFDINGBATS") {
    index = find("ZAPFDINGBATS");
    if (!index) prLoadZapfDingbatsMetrics(Style);
  } else {
    // Fonts from AddFont have no style suffix in their key, so bold or italic bits do not change
    // their face. An unknown or empty name falls back to Arial in the requested style.
    index = key.empty() ? 0 : find(key);
    if (!index) index = find("ARIAL" + suffix);
    if (!index) prLoadArialMetrics(Style);
  }
  // Still 0 only when a loader has just run. The loader appended its record, so the new font's
  // number is the size of the list.
  if (!index) index = static_cast<std::int32_t>(Fonts.size());
  FontIndex = index;
  FontResName = "_FNT_" + FormatInt(index);
  return true;
}

bool clsScrittorePDF::SetFontSize(float size) {
  if (!prFits({size})) return false;
  // Only stored here; the size reaches the page with the next Tf operator that a drawing method
  // writes.
  FontSize = size;
  return true;
}

// Standard fonts are recognised by name, TrueType fonts by the flags AddFont wrote.
bool clsScrittorePDF::prIsSymbolFont(const FontRecord& r) {
  const std::string up = Upper(r.BaseFont);
  if (!r.IsTrueType) return up == "SYMBOL" || up == "ZAPFDINGBATS";
  // The descriptor starts with its flags: 4 marks a symbolic font.
  const std::string_view d = r.Descriptor;
  if (d.rfind("/Flags ", 0) != 0) return false;
  long flags = 0;
  // Starts at 7, the length of "/Flags ", and stops at the first non-digit. "/Flags 68 ..." gives
  // 68 = 64 + 4, which is symbolic.
  for (std::size_t k = 7; k < d.size() && d[k] >= '0' && d[k] <= '9'; ++k)
    flags = flags * 10 + (d[k] - '0');
  return (flags & 4) != 0;
}

void clsScrittorePDF::prEnsureFont() {
  // Text before any SetFont is set in regular Arial, at 12 points unless a size was given.
  if (FontIndex != 0) return;
  // A size set by SetFontSize before any font survives: passing 0 makes SetFont keep it.
  const float size = FontSize;
  SetFont("Arial", size != 0 ? 0 : 12, 0);
}

bool clsScrittorePDF::SetCharSpacing(float spacing) {
  if (!prFits({spacing})) return false;
  // Kept as well as written to the page, because TextLength must add the same spacing that the
  // reader will apply.
  CharSpacing = spacing;
  prOp("#s Tc", {spacing});
  return true;
}

bool clsScrittorePDF::SetWordSpacing(float spacing) {
  if (!prFits({spacing})) return false;
  WordSpacing = spacing;
  prOp("#s Tw", {spacing});
  return true;
}

bool clsScrittorePDF::SetTextHorizontalScaling(float percent) {
  if (!prFits({percent})) return false;
  HorizScaling = percent;
  prOp("#s Tz", {percent});
  return true;
}

void clsScrittorePDF::SetTextRenderingMode(std::int32_t mode) { prOp("#i Tr", {mode}); }

// Adds the widths of the bytes in thousandths of the font size, then word spacing for each blank
// and character spacing for every byte, and converts points to user units. Two characters of width
// 556 at 12 points take 13.344 points, or 6.672 units with a ScaleFactor of 2, given no spacing
// and 100 percent scaling. It may load the default font, so it isn't const.
float clsScrittorePDF::TextLength(const std::string& Phrase) {
  prEnsureFont();
  if (FontIndex == 0 || ScaleFactor == 0) return 0;
  const FontRecord& r = Fonts[static_cast<std::size_t>(FontIndex - 1)];
  float sum = 0;
  std::int64_t blanks = 0;
  for (unsigned char c : Phrase) {
    sum += static_cast<float>(r.Widths[c]);
    if (c == ' ') ++blanks;
  }
  const float n = static_cast<float>(Phrase.size());
  return (sum * FontSize / 1000 + static_cast<float>(blanks) * WordSpacing + n * CharSpacing) *
         (HorizScaling / 100) / ScaleFactor;
}

float clsScrittorePDF::TextHeight() const { return ScaleFactor != 0 ? FontSize / ScaleFactor : 0; }

// Converts the font's Metric to user units. At 12 points, 100 percent scaling and a ScaleFactor of
// 1, -221 becomes -2.652.
float clsScrittorePDF::prFontMetricAtSize() const {
  if (FontIndex == 0 || ScaleFactor == 0) return 0;
  const FontRecord& r = Fonts[static_cast<std::size_t>(FontIndex - 1)];
  return static_cast<float>(r.Metric) * FontSize / 1000 * (HorizScaling / 100) / ScaleFactor;
}

std::string clsScrittorePDF::prTextMatrix(float x, float y, float angle) const {
  // Angles that round to a whole number of turns, such as 0.3 or 359.8, use the plain upright
  // matrix. The -1 flips the glyphs upright, because y grows downwards on this page.
  if (std::fmod(std::nearbyint(angle), 360.0f) == 0)
    return "1 0 0 -1 " + FormatNumber(x) + " " + FormatNumber(y) + " Tm";
  // The sign is reversed for the flipped y axis. An angle of 90 gives a cosine of about 0 and s =
  // -1, so the matrix starts 0 -1 -1 0.
  const double a = -angle * 4 * std::atan(1.0) / 180;
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  return FormatNumber(c) + " " + FormatNumber(s) + " " + FormatNumber(s) + " " + FormatNumber(-c) +
         " " + FormatNumber(x) + " " + FormatNumber(y) + " Tm";
}

bool clsScrittorePDF::DrawText(float X, float Y, const std::string& Text, std::int32_t Align,
                               float ROTATE) {
  prEnsureFont();
  const float length = TextLength(Text);
  // X is the right end of the text for alignment 2 and its middle for 4; other values leave it as
  // the left end. The shift comes before the range check so that the real start is tested.
  if ((Align & 7) == 2) X -= length;
  if ((Align & 7) == 4) X -= length / 2;
  const float s = ScaleFactor;
  if (!prFits({s * X, s * Y, s * Y + FontSize, s * (X + length), ROTATE})) return false;
  CurrentX = ScaleFactor * X;
  // The pen position moves one font size below Y, while the text itself has its baseline at Y.
  CurrentY = ScaleFactor * Y + FontSize;
  prOp("BT");
  prOp("/#t #s Tf #s TL", {FontResName, FontSize, FontSize});
  prOp("#t (#p) Tj", {prTextMatrix(CurrentX, ScaleFactor * Y, ROTATE), Text});
  prOp("ET");
  if (!FontUnderline && !FontOverline && !FontStrikeout) return true;
  // TextLength returns user units, but the decoration lines are drawn in points.
  const float l = TextLength(Text) * ScaleFactor;
  const float f = FontSize;
  prOp("q");
  prOp("#s w ", {f / 16});
  // Moves the origin to the start of the baseline, so that the rotation turns the lines about the
  // same point as the text. The surrounding q and Q keep this transform and the line width from
  // affecting later drawing.
  prOp("1 0 0 1 #s #s cm", {CurrentX, ScaleFactor * Y});
  if (ROTATE != 0) MakeAxisRotation(-ROTATE);
  // Positive y is below the baseline. At 12 points the underline is 1.5 below it, the overline 9.6
  // above and the strikeout 3.6 above, each 0.75 thick.
  if (FontUnderline) prOp("0 #s m #s #s l S", {f / 8, l, f / 8});
  if (FontOverline) prOp("0 #s m #s #s l S", {-0.8f * f, l, -0.8f * f});
  if (FontStrikeout) prOp("0 #s m #s #s l S", {-0.3f * f, l, -0.3f * f});
  prOp("Q");
  return true;
}

// ---- paragraphs and text boxes
// ---------------------------------------------------------------------

std::int32_t clsScrittorePDF::DrawParagraph(float X, float Y, float Width, float Height,
                                            const std::string& Text, float LineSpacing,
                                            float Indentation, std::int32_t Align, float ROTATE) {
  return prSetText(false, X, Y, Width, Height, Text, LineSpacing, Indentation, Align, ROTATE);
}

std::int32_t clsScrittorePDF::DrawTextBox(float X, float Y, float Width, float Height,
                                          const std::string& Text, float LineSpacing,
                                          float Indentation, std::int32_t Align, float ROTATE) {
  return prSetText(true, X, Y, Width, Height, Text, LineSpacing, Indentation, Align, ROTATE);
}

// Normalises the text, splits it at CR LF, fills lines word by word and collects their operators
// in one string, which is written as a single text object at the end. With box set, the vertical
// alignment bits place the block; otherwise Y is the first baseline and the outer blanks are
// trimmed. Returns the number of lines set, or 0 if the position does not fit.
std::int32_t clsScrittorePDF::prSetText(bool box, float X, float Y, float Width, float Height,
                                        const std::string& Text, float LineSpacing,
                                        float Indentation, std::int32_t Align, float ROTATE) {
  prEnsureFont();
  {
    const float s = ScaleFactor;
    if (!prFits({s * X, s * Y, s * Width, s * Height, s * (Y + Height), s * Indentation,
                 FontSize * LineSpacing, ROTATE}))
      return 0;
  }
  std::string t = Text;
  if (!box) {
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.resize(t.size() - 2);
    if (!t.empty() && t.back() == '\r') t.pop_back();
  }
  {  // runs of blanks become one blank
    std::string o;
    o.reserve(t.size());
    for (char c : t)
      if (!(c == ' ' && !o.empty() && o.back() == ' ')) o += c;
    t.swap(o);
  }
  {  // an empty line gets one blank
    std::string o;
    o.reserve(t.size() + 8);
    // The blank keeps an empty line from ending the text, since the loop below stops at an empty
    // paragraph. "a\r\n\r\nb" is split into "a", " " and "b".
    for (std::size_t i = 0; i < t.size(); ++i) {
      o += t[i];
      if (t[i] == '\n' && i >= 1 && t[i - 1] == '\r' && i + 2 < t.size() && t[i + 1] == '\r' &&
          t[i + 2] == '\n')
        o += ' ';
    }
    t.swap(o);
  }
  if (!box) {
    const std::size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) {
      t.clear();
    } else {
      t = t.substr(b, t.find_last_not_of(' ') - b + 1);
    }
  }
  std::vector<std::string> paragraphs;
  {
    std::size_t start = 0;
    while (true) {
      const std::size_t at = t.find("\r\n", start);
      if (at == std::string::npos) {
        paragraphs.push_back(t.substr(start));
        break;
      }
      paragraphs.push_back(t.substr(start, at - start));
      start = at + 2;
    }
  }

  const float blank = TextLength(" ");
  // Keeps the horizontal alignment bits only; 16 and 32 are vertical and are used further down for
  // boxes.
  const std::int32_t h = Align & (1 | 2 | 4 | 64);
  std::string block;
  std::int32_t count = 0;
  bool full = false;
  for (const std::string& para : paragraphs) {
    if (full || para.empty()) break;
    std::vector<std::string> words;
    {
      std::size_t start = 0;
      while (true) {
        const std::size_t at = para.find(' ', start);
        if (at == std::string::npos) {
          words.push_back(para.substr(start));
          break;
        }
        words.push_back(para.substr(start, at - start));
        start = at + 1;
      }
    }
    std::vector<float> widths;
    widths.reserve(words.size());
    for (const std::string& w : words) widths.push_back(TextLength(w));
    std::size_t next = 0;
    while (next < words.size() && !full) {
      const bool firstLine = next == 0;
      // The first word is taken without a width test, so a word wider than Width gets a line of
      // its own and the loop always advances.
      std::string line = words[next];
      float lineWidth = widths[next] + (firstLine ? Indentation : 0);
      ++next;
      std::int32_t g = 0;
      while (next < words.size()) {
        // Tests the line as it would be with one more blank and word. With Width 100, a blank of 3
        // and words of 40, 30 and 30, the second gives 73 and fits; the third gives 106 and starts
        // a new line.
        const float test = static_cast<float>(g + 1) * blank + lineWidth + widths[next];
        if (test > Width) break;
        line += ' ';
        line += words[next];
        lineWidth += widths[next];
        ++g;
        ++next;
      }
      std::string before, after;
      const float used = static_cast<float>(g) * blank + lineWidth;
      if (h == 1 || h == 64) {
        // Justifies only lines followed by more words, so a paragraph's last line keeps its
        // natural spacing. The free width is shared among the gaps: 100 - 73 over one gap with a
        // ScaleFactor of 2 gives 54. WordSpacing is restored afterwards.
        if ((Align & 64) && g > 0 && next < words.size()) {
          const float tw = (Width - used) * ScaleFactor / static_cast<float>(g);
          before = FormatNumber(tw) + " Tw ";
          after = FormatNumber(WordSpacing) + " Tw ";
        }
        if (firstLine && Indentation != 0) {
          // Td moves the start of the line, and T* would carry that shift into the following
          // lines, so it is undone after the text.
          before += FormatNumber(ScaleFactor * Indentation) + " 0 Td ";
          after += FormatNumber(-ScaleFactor * Indentation) + " 0 Td ";
        }
      } else if (h == 2 || h == 4) {
        // The used width already includes the first line's indentation, so it is added back. With
        // Width 100, text 60 and indentation 10, right alignment shifts by 30 + 10 = 40 and ends
        // at 100; centring shifts by 15 + 10 = 25, the middle of the space after the indentation.
        float f = Width - used;
        if (Align & 4) f /= 2;
        if (firstLine && Indentation != 0) f += Indentation;
        before = FormatNumber(ScaleFactor * f) + " 0 Td ";
        after = FormatNumber(-ScaleFactor * f) + " 0 Td ";
      }
      block += before;
      block += '(';
      block += prEscapeString(line);
      block += ") Tj ";
      block += after;
      block += "T*\r";
      ++count;
      // Tested after the line is added, so the line that crosses Height is still drawn and is the
      // last. At 12 points, spacing 1 and a ScaleFactor of 1, a Height of 30 lets three lines
      // through. A Height of 0 or less sets no limit.
      if (Height > 0 && static_cast<float>(count) * FontSize * LineSpacing > Height * ScaleFactor)
        full = true;
    }
  }

  float y0;
  if (!box) {
    y0 = ScaleFactor * Y;
  } else {
    const float l = FontSize * LineSpacing;
    const float n = static_cast<float>(count);
    // Finds the first baseline from the line count. For the middle, three lines start half a line
    // above the centre, so the block reaches 1.5 lines to either side. For the bottom, the last
    // baseline lies on the lower edge; otherwise the first is one line below the top. Bit 32 wins
    // over 16.
    if (Align & 32)
      y0 = ScaleFactor * (Y + Height / 2) + l / 2 * (2 - n);
    else if (Align & 16)
      y0 = ScaleFactor * (Y + Height) - l * (n - 1);
    else
      y0 = ScaleFactor * Y + l;
    y0 += prFontMetricAtSize() * ScaleFactor;
  }
  // Many lines of a large font can still carry the first line out of range.
  if (!prFits({y0})) return 0;
  prOp("BT");
  prOp("/#t #s Tf #s TL", {FontResName, FontSize, FontSize * LineSpacing});
  prOp("1 0 0 -1 0 #s Tm", {PageHeight});
  // The rotation sits in the text matrix, so the T* steps turn with it and the whole block rotates
  // about the start of its first line.
  prOp(prTextMatrix(ScaleFactor * X, y0, ROTATE));
  prOp(block);
  prOp("ET");
  CurrentX = ScaleFactor * X;
  // The pen stays at the given Y, not below the text; a caller that continues underneath must work
  // out the height from the returned line count.
  CurrentY = ScaleFactor * Y;
  return count;
}
