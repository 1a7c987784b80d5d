#!/usr/bin/env python3
"""Writes pdfwriter/StandardFontMetrics.cpp: the advance widths of the standard PDF fonts.

The widths come from the AFM files of the Debian package fonts-urw-base35, the metric-compatible
clones of the standard Type 1 fonts:
  NimbusSans-*      Helvetica (the "Arial" family of the writer)
  NimbusRoman-*     Times (the "TimesNewRoman" family)
  NimbusMonoPS-*    Courier (checked: every glyph 600)
  StandardSymbolsPS Symbol, in its built-in encoding
  D050000L          ZapfDingbats, in its built-in encoding

Usage: gen_standard_metrics.py [AFM folder] [output .cpp]
"""
import os
import sys

AFM_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/type1/urw-base35"
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "pdfwriter", "StandardFontMetrics.cpp")

# WinAnsiEncoding (the encoding vector of the PDF standard) for the codes 32 to 255; None = no glyph.
ASCII = ("space exclam quotedbl numbersign dollar percent ampersand quotesingle parenleft parenright "
         "asterisk plus comma hyphen period slash zero one two three four five six seven eight nine "
         "colon semicolon less equal greater question at A B C D E F G H I J K L M N O P Q R S T U V "
         "W X Y Z bracketleft backslash bracketright asciicircum underscore grave a b c d e f g h i j "
         "k l m n o p q r s t u v w x y z braceleft bar braceright asciitilde").split()
HIGH = ("Euro - quotesinglbase florin quotedblbase ellipsis dagger daggerdbl circumflex perthousand "
        "Scaron guilsinglleft OE - Zcaron - - quoteleft quoteright quotedblleft quotedblright bullet "
        "endash emdash tilde trademark scaron guilsinglright oe - zcaron Ydieresis "
        "space exclamdown cent sterling currency yen brokenbar section dieresis copyright ordfeminine "
        "guillemotleft logicalnot hyphen registered macron degree plusminus twosuperior threesuperior "
        "acute mu paragraph periodcentered cedilla onesuperior ordmasculine guillemotright onequarter "
        "onehalf threequarters questiondown Agrave Aacute Acircumflex Atilde Adieresis Aring AE "
        "Ccedilla Egrave Eacute Ecircumflex Edieresis Igrave Iacute Icircumflex Idieresis Eth Ntilde "
        "Ograve Oacute Ocircumflex Otilde Odieresis multiply Oslash Ugrave Uacute Ucircumflex Udieresis "
        "Yacute Thorn germandbls agrave aacute acircumflex atilde adieresis aring ae ccedilla egrave "
        "eacute ecircumflex edieresis igrave iacute icircumflex idieresis eth ntilde ograve oacute "
        "ocircumflex otilde odieresis divide oslash ugrave uacute ucircumflex udieresis yacute thorn "
        "ydieresis").split()
assert len(ASCII) == 95 and len(HIGH) == 128
WINANSI = [None] * 256
for i, n in enumerate(ASCII):
    WINANSI[32 + i] = n
for i, n in enumerate(HIGH):
    WINANSI[128 + i] = None if n == "-" else n


def read_afm(name):
    """Returns (widths by glyph name, widths by built-in code)."""
    by_name, by_code = {}, {}
    with open(os.path.join(AFM_DIR, name + ".afm"), encoding="latin-1") as f:
        for line in f:
            if not line.startswith("C "):
                continue
            fields = {}
            for part in line.split(";"):
                tok = part.split()
                if len(tok) >= 2:
                    fields[tok[0]] = tok[1]
            code, wx, glyph = int(fields["C"]), int(fields["WX"]), fields.get("N")
            if glyph is not None:
                by_name.setdefault(glyph, wx)
            if code >= 0:
                by_code[code] = wx
    return by_name, by_code


def winansi_table(afm, low, nonglyph, overrides):
    by_name, _ = read_afm(afm)
    t = [0] * 256
    for c in range(256):
        if c < 32:
            t[c] = low
        elif WINANSI[c] is None:
            t[c] = nonglyph
        else:
            t[c] = by_name[WINANSI[c]]
    for c in (127, 129, 141, 143, 144, 157):
        t[c] = nonglyph
    for c, w in overrides.items():
        t[c] = w
    return t


ARIAL_FIX = {175: 552, 177: 549, 181: 576, 247: 549}
TIMES_FIX = {175: 500, 177: 549, 181: 576, 247: 549}
arial = [winansi_table("NimbusSans-Regular", 272, 750, ARIAL_FIX),
         winansi_table("NimbusSans-Bold", 311, 750, ARIAL_FIX),
         winansi_table("NimbusSans-Italic", 259, 750, ARIAL_FIX),
         winansi_table("NimbusSans-BoldItalic", 311, 750, ARIAL_FIX)]
times = [winansi_table("NimbusRoman-Regular", 333, 778, TIMES_FIX),
         winansi_table("NimbusRoman-Bold", 333, 778, TIMES_FIX),
         winansi_table("NimbusRoman-Italic", 333, 778, TIMES_FIX),
         winansi_table("NimbusRoman-BoldItalic", 333, 778, TIMES_FIX)]

for style in ("Regular", "Bold", "Italic", "BoldItalic"):
    by_name, _ = read_afm("NimbusMonoPS-" + style)
    assert set(by_name.values()) == {600}, "Courier is expected to be monospaced at 600"

_, sym_codes = read_afm("StandardSymbolsPS")
symbol = [0] * 256
for c in range(256):
    if c < 30:
        symbol[c] = 332
    elif c < 32 or 127 <= c <= 160 or c in (240, 255):
        symbol[c] = 600
    else:
        symbol[c] = sym_codes.get(c, 600)

_, zapf_codes = read_afm("D050000L")
zapf = [0] * 256
for c in range(256):
    if c < 32:
        zapf[c] = 600
    elif c == 127 or 142 <= c <= 160 or c in (240, 255):
        zapf[c] = 0
    else:
        zapf[c] = zapf_codes.get(c, 0)


def emit(name, table):
    rows = []
    for i in range(0, 256, 16):
        rows.append("    " + ", ".join("%d" % w for w in table[i:i + 16]) + ",")
    return "\n".join(rows)


out = []
out.append("// Generated by tools/pdfwriter/gen_standard_metrics.py: do not edit by hand.")
out.append("// Advance widths (thousandths of the font size) from the AFM files of the Debian package")
out.append("// fonts-urw-base35 (/usr/share/fonts/type1/urw-base35): NimbusSans-{Regular,Bold,Italic,")
out.append("// BoldItalic}.afm for Helvetica, NimbusRoman-{Regular,Bold,Italic,BoldItalic}.afm for Times,")
out.append("// both in WinAnsiEncoding order; StandardSymbolsPS.afm and D050000L.afm in their built-in")
out.append("// encodings. NimbusMonoPS-*.afm confirm Courier's 600 for every glyph.")
out.append("// clang-format off")
out.append('#include "pdfwriter/StandardFontMetrics.h"')
out.append("")
out.append("namespace q4pdf {")
out.append("")
out.append("const std::int16_t kArialWidths[4][256] = {")
for t in arial:
    out.append("  {\n" + emit("", t) + "\n  },")
out.append("};")
out.append("")
out.append("const std::int16_t kTimesWidths[4][256] = {")
for t in times:
    out.append("  {\n" + emit("", t) + "\n  },")
out.append("};")
out.append("")
out.append("const std::int16_t kSymbolWidths[256] = {")
out.append(emit("", symbol))
out.append("};")
out.append("")
out.append("const std::int16_t kZapfDingbatsWidths[256] = {")
out.append(emit("", zapf))
out.append("};")
out.append("")
out.append("}  // namespace q4pdf")
out.append("// clang-format on")
with open(OUT, "w") as f:
    f.write("\n".join(out) + "\n")
