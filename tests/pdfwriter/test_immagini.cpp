// Images: the readers of BMP, GIF and JPEG files, what DrawImage refuses, and the image objects.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <functional>
#include <regex>

#include "pdfwriter/PdfImageReaders.h"
#include "tests/pdfwriter/Pagina.h"

using namespace supporto;
using q4pdf::Bytes;
using V = std::vector<std::string>;

namespace {
Bytes FileBytes(const fs::path& p) {
  const std::string s = LeggiFile(p);
  return Bytes(s.begin(), s.end());
}
}  // namespace

TEST(Immagini, BmpReader) {
  CartellaTemporanea dir;
  // 24 bits, 2 x 2: rows come out bottom row first, RGB.
  ScriviBmp24(dir / "a.bmp", 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080});
  q4pdf::DecodedImage img;
  ASSERT_TRUE(q4pdf::prReadBMP(FileBytes(dir / "a.bmp"), false, img));
  EXPECT_EQ(img.depth, 24);
  // The file pads each row of 6 bytes to 8; the reader drops the padding, so 12 bytes remain: blue
  // and grey from the bottom row, then red and green from the top one.
  EXPECT_EQ(img.pixels, (Bytes{0, 0, 255, 128, 128, 128, 255, 0, 0, 0, 255, 0}));
  ASSERT_TRUE(q4pdf::prReadBMP(FileBytes(dir / "a.bmp"), true, img));
  EXPECT_EQ(img.pixels, (Bytes{28, 132, 84, 150}));  // 0.11, 1.03, 0.33 and 0.59 times 255
  // 4 bits, width 7: 4 data bytes a row; 1 bit, width 8: 1 data byte and 3 of padding.
  ScriviBmpIndicizzata(dir / "b4.bmp", 4, 7, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                       {0x000000, 0xFF0000, 0x00FF00});
  ASSERT_TRUE(q4pdf::prReadBMP(FileBytes(dir / "b4.bmp"), false, img));
  EXPECT_EQ(img.depth, 4);
  // The second row, 8 to 14, comes first. Two pixels share a byte, the left one in the high half,
  // and the seventh pixel of each row, E or 7, is followed by an empty half byte.
  EXPECT_EQ(img.pixels, (Bytes{0x89, 0xAB, 0xCD, 0xE0, 0x12, 0x34, 0x56, 0x70}));
  // A full table of 16 entries of 3 bytes, although the picture was given three colours. Byte 3 is
  // the red of entry 1.
  EXPECT_EQ(img.table.size(), 48u);
  EXPECT_EQ(img.table[3], 255);
  ASSERT_TRUE(q4pdf::prReadBMP(FileBytes(dir / "b4.bmp"), true, img));
  EXPECT_EQ(img.table.size(), 16u);
  EXPECT_EQ(img.table[1], 84);
  EXPECT_EQ(img.table[2], 150);
  ScriviBmpIndicizzata(dir / "b1.bmp", 1, 8, 1, {1, 0, 1, 0, 1, 1, 0, 0}, {0, 0xFFFFFF});
  ASSERT_TRUE(q4pdf::prReadBMP(FileBytes(dir / "b1.bmp"), false, img));
  EXPECT_EQ(img.pixels, (Bytes{0xAC}));
}

TEST(Immagini, BmpHeadersCheckedAgainstTheFile) {
  CartellaTemporanea dir;
  ScriviBmp24(dir / "ok.bmp", 4, 4, std::vector<std::uint32_t>(16, 0x102030));
  const Bytes good = FileBytes(dir / "ok.bmp");
  // Copies the good file and overwrites bytes at one header offset, low byte first as BMP stores
  // numbers. For example FC FF FF FF at 22 makes the height -4, which marks a top-down picture.
  auto with = [&](std::size_t at, std::vector<std::uint8_t> v) {
    Bytes b = good;
    for (std::size_t k = 0; k < v.size(); ++k) b[at + k] = v[k];
    return b;
  };
  q4pdf::DecodedImage img;
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"huge width", with(18, {0xFF, 0xFF, 0xFF, 0x07})},
      {"huge height", with(22, {0xFF, 0xFF, 0xFF, 0x07})},
      {"top-down", with(22, {0xFC, 0xFF, 0xFF, 0xFF})},
      {"zero width", with(18, {0, 0, 0, 0})},
      {"16 bits", with(28, {16, 0})},
      {"compressed", with(30, {1, 0, 0, 0})},
      {"data offset past the end", with(10, {0xFF, 0xFF, 0, 0})},
      {"cut short", Bytes(good.begin(), good.end() - 10)},
      {"not BM", with(0, {'X', 'Y'})},
      {"header too small", with(14, {12, 0, 0, 0})},
  };
  for (const Case& c : cases) EXPECT_FALSE(q4pdf::prReadBMP(c.file, false, img)) << c.what;
  // The untouched file passes, so each refusal above comes from the one change made.
  EXPECT_TRUE(q4pdf::prReadBMP(good, false, img));
}

TEST(Immagini, GifReader) {
  CartellaTemporanea dir;
  std::vector<int> picture(8 * 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 8; ++x) picture[static_cast<std::size_t>(y * 8 + x)] = (x + y) % 4;
  const std::vector<std::uint32_t> four = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // The two files differ only in the last flag, which stores the rows interlaced; the reader must
  // put them back in order, so both give equal pixels.
  ScriviGif(dir / "p.gif", 8, 10, four, 2, {FrameGif{0, 0, 8, 10, picture, {}, 0, false}});
  ScriviGif(dir / "i.gif", 8, 10, four, 2, {FrameGif{0, 0, 8, 10, picture, {}, 0, true}});
  q4pdf::DecodedImage plain, inter;
  ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(dir / "p.gif"), 1, false, plain));
  ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(dir / "i.gif"), 1, false, inter));
  EXPECT_EQ(plain.depth, 2);
  EXPECT_EQ(plain.pixels, inter.pixels);
  // Four pixels a byte, the first in bits 7-6; the top row last in the array.
  ASSERT_EQ(plain.pixels.size(), 20u);
  // A row is 8 pixels * 2 bits = 2 bytes, and row y starts at (9 - y) * 2: row 0 at byte 18, row 9
  // at byte 0.
  EXPECT_EQ(plain.pixels[18], 0b00011011);  // row 0: 0 1 2 3
  EXPECT_EQ(plain.pixels[0], 0b01101100);   // row 9: 1 2 3 0
  // Frame 0 means the first frame.
  q4pdf::DecodedImage zero;
  ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(dir / "p.gif"), 0, false, zero));
  EXPECT_EQ(zero.pixels, plain.pixels);
  EXPECT_FALSE(q4pdf::prReadGIF(FileBytes(dir / "p.gif"), 2, false, zero));

  // A 32-colour table becomes depth 8 and 768 bytes; an 8-colour one depth 4 and 48 bytes.
  std::vector<std::uint32_t> t32(32, 0x112233);
  ScriviGif(dir / "t32.gif", 2, 2, t32, 5, {FrameGif{0, 0, 2, 2, {1, 2, 3, 31}, {}, 0, false}});
  q4pdf::DecodedImage g;
  ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(dir / "t32.gif"), 1, false, g));
  // 32 colours need 5 bits, but a PDF image knows only 1, 2, 4, 8 or 16 bits a component, so the
  // depth goes up to 8. The table is filled up to 256 entries; byte 96 is the first after the 32
  // given ones and is 0.
  EXPECT_EQ(g.depth, 8);
  EXPECT_EQ(g.table.size(), 768u);
  EXPECT_EQ(g.table[96], 0);
  EXPECT_EQ(g.pixels, (Bytes{3, 31, 1, 2}));
  ScriviGif(dir / "t8.gif", 2, 1, std::vector<std::uint32_t>(8, 0xFFFFFF), 3,
            {FrameGif{0, 0, 2, 1, {7, 5}, {}, 0, false}});
  ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(dir / "t8.gif"), 1, true, g));
  EXPECT_EQ(g.depth, 4);
  EXPECT_EQ(g.table.size(), 16u);  // grey: one byte an entry
  EXPECT_EQ(g.pixels, (Bytes{0x75}));

  // Two frames: the first with its own 256 colours, the second on the 16-colour global table.
  std::vector<std::uint32_t> local(256, 0x0000FF);
  ScriviGif(dir / "two.gif", 4, 4, std::vector<std::uint32_t>(16, 0xFF0000), 4,
            {FrameGif{0, 0, 4, 4, std::vector<int>(16, 200), local, 8, false},
             FrameGif{1, 1, 2, 2, {9, 9, 9, 9}, {}, 0, false}});
  ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(dir / "two.gif"), 1, false, g));
  EXPECT_EQ(g.depth, 8);
  EXPECT_EQ(g.pixels[0], 200);
  // Frame 2 is read alone, not painted over frame 1: the pixels around it come out as 0, not as
  // index 200.
  ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(dir / "two.gif"), 2, false, g));
  // The depth follows the table of the frame asked for: this one has none of its own and falls
  // back to the 16 global colours.
  EXPECT_EQ(g.depth, 4);
  EXPECT_EQ(g.table.size(), 48u);
  // Frame 2 sits at (1, 1) on the 4 x 4 screen: rows 1 and 2, columns 1 and 2.
  EXPECT_EQ(g.pixels, (Bytes{0x00, 0x00, 0x09, 0x90, 0x09, 0x90, 0x00, 0x00}));
}

TEST(Immagini, GifHeadersAndDataBounded) {
  CartellaTemporanea dir;
  ScriviGif(dir / "ok.gif", 4, 4, {0, 0xFFFFFF}, 1,
            {FrameGif{0, 0, 4, 4, std::vector<int>(16, 1), {}, 0, false}});
  const Bytes good = FileBytes(dir / "ok.gif");
  q4pdf::DecodedImage img;
  ASSERT_TRUE(q4pdf::prReadGIF(good, 1, false, img));
  Bytes huge = good;  // a 65535 x 65535 screen from a file of a few dozen bytes
  // Bytes 6 to 9 hold the screen's width and height. 65535 * 65535 is over 4 thousand million
  // pixels, so the reader has to refuse instead of making room for them.
  huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
  EXPECT_FALSE(q4pdf::prReadGIF(huge, 1, false, img));
  Bytes frameOut = good;  // a frame far outside the screen: its pixels are dropped
  const std::size_t desc = good.size() - 1;
  (void)desc;
  // The first comma is the mark that opens the frame's descriptor; the two bytes after it hold the
  // left edge. Setting the low one to 0xF0 puts the frame at column 240 of a screen 4 wide.
  for (std::size_t k = 0; k + 9 < frameOut.size(); ++k)
    if (frameOut[k] == ',') {
      frameOut[k + 1] = 0xF0;  // left
      break;
    }
  EXPECT_TRUE(q4pdf::prReadGIF(frameOut, 1, false, img));
  // Damaged data of every length: never read past the end.
  for (std::size_t cut = 6; cut < good.size(); ++cut)
    q4pdf::prReadGIF(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), 1, false,
                     img);
  Bytes noise = good;
  // The first 20 bytes stay good so the reader gets beyond the signature and screen size before it
  // meets nonsense. No result is expected; the call only has to return.
  for (std::size_t k = 20; k < noise.size(); ++k) noise[k] = static_cast<std::uint8_t>(k * 37);
  q4pdf::prReadGIF(noise, 1, false, img);
  Bytes bad = good;
  bad[0] = 'J';
  EXPECT_FALSE(q4pdf::prReadGIF(bad, 1, false, img));
}

TEST(Immagini, JpegInfo) {
  CartellaTemporanea dir;
  ASSERT_TRUE(ScriviJpeg(dir / "c.jpg", 40, 30, 0x336699, false));
  ASSERT_TRUE(ScriviJpeg(dir / "g.jpeg", 20, 10, 0x808080, true));
  q4pdf::JpegInfo info;
  ASSERT_TRUE(q4pdf::ReadJpegInfo((dir / "c.jpg").string(), info));
  EXPECT_EQ(info.width, 40);
  EXPECT_EQ(info.height, 30);
  EXPECT_EQ(info.components, 3);
  ASSERT_TRUE(q4pdf::ReadJpegInfo((dir / "g.jpeg").string(), info));
  EXPECT_EQ(info.components, 1);
  // A hand-made header: progressive (SOF2) after a DHT segment, four components, Adobe APP14.
  std::string j = "\xFF\xD8";
  // The literals need explicit sizes because of their zero bytes. Adobe is kept apart, or its A
  // and d would be read as more hex digits of the escape before it.
  j += std::string("\xFF\xEE\x00\x0E", 4) + "Adobe" + std::string(7, '\0');
  j += std::string("\xFF\xC4\x00\x04\x00\x00", 6);
  j += std::string("\xFF\xC2\x00\x14\x08\x00\x0A\x00\x0C\x04", 10) + std::string(12, '\x11');
  j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\xFF\x00\x34", 14);
  j += std::string("\xFF\xD9", 2);
  ScriviFile(dir / "k.JPG", j);
  ASSERT_TRUE(q4pdf::ReadJpegInfo((dir / "k.JPG").string(), info));
  EXPECT_EQ(info.width, 12);
  EXPECT_EQ(info.height, 10);
  EXPECT_EQ(info.components, 4);
  EXPECT_TRUE(info.adobe);
  std::string lossless = j;
  // Changing C2 to C3 turns the frame into a lossless one, which the PDF filter DCTDecode does not
  // cover.
  lossless[lossless.find("\xFF\xC2") + 1] = '\xC3';
  ScriviFile(dir / "l.jpg", lossless);
  EXPECT_FALSE(q4pdf::ReadJpegInfo((dir / "l.jpg").string(), info));
  ScriviFile(dir / "none.jpg", "\xFF\xD8\xFF\xDA\x00\x02");
  EXPECT_FALSE(q4pdf::ReadJpegInfo((dir / "none.jpg").string(), info));
  EXPECT_EQ(q4pdf::ImageKindOf("/a/B.JPEG"), q4pdf::ImageKind::Jpeg);
  EXPECT_EQ(q4pdf::ImageKindOf("x.Gif"), q4pdf::ImageKind::Gif);
  EXPECT_EQ(q4pdf::ImageKindOf("x.png"), q4pdf::ImageKind::None);
}

TEST(Immagini, DrawImageRefusesWhatItCannotWrite) {
  CartellaTemporanea dir;
  ScriviFile(dir / "rotto.bmp", "BM not really");
  ScriviFile(dir / "rotto.jpg", "no jpeg");
  ScriviFile(dir / "x.png", "png");
  ScriviBmp24(dir / "Buona.bmp", 2, 2, std::vector<std::uint32_t>(4, 0xFF00FF));
  bool results[6];
  const Pagina pg = ScriviPagina([&](clsScrittorePDF& p) {
    results[0] = p.DrawImage((dir / "rotto.bmp").string(), 0, 0, 10, 10);
    results[1] = p.DrawImage((dir / "rotto.jpg").string(), 0, 0, 10, 10);
    results[2] = p.DrawImage((dir / "x.png").string(), 0, 0, 10, 10);
    results[3] = p.DrawImage((dir / "manca.gif").string(), 0, 0, 10, 10);
    // The path as given: another letter case names another file here.
    results[4] = p.DrawImage((dir / "BUONA.BMP").string(), 0, 0, 10, 10);
    results[5] = p.DrawImage((dir / "Buona.bmp").string(), 0, 0, 10, 10);
  });
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(results[1]);
  EXPECT_FALSE(results[2]);
  EXPECT_FALSE(results[3]);
  EXPECT_FALSE(results[4]);
  EXPECT_TRUE(results[5]);
  int placements = 0;
  // Counts the Do operators, each of which paints one image: a refused call must leave none, so
  // one is expected for six calls.
  for (const auto& l : pg.righe)
    if (l.find(" Do") != std::string::npos) ++placements;
  EXPECT_EQ(placements, 1);
  EXPECT_EQ(pg.problemi, "");
  EXPECT_EQ(pg.bytes.find("/Width 0"), std::string::npos);
}

TEST(Immagini, ImageObjectsAndPlacement) {
  CartellaTemporanea dir;
  ScriviBmp24(dir / "rgb.bmp", 100, 50, std::vector<std::uint32_t>(5000, 0x204060));
  ScriviBmpIndicizzata(dir / "i4.bmp", 4, 3, 3, std::vector<int>(9, 2), {0, 0xFF, 0xFF00});
  ScriviGif(dir / "a.gif", 2, 2, {0, 0xFF0000, 0xFF00, 0xFF}, 2,
            {FrameGif{0, 0, 2, 2, {0, 1, 2, 3}, {}, 0, false}});
  ASSERT_TRUE(ScriviJpeg(dir / "g.jpg", 8, 8, 0x777777, true));
  const Pagina pg = ScriviPagina(
      [&](clsScrittorePDF& p) {
        EXPECT_TRUE(p.DrawImage((dir / "rgb.bmp").string(), 10, 20, 100, 50));
        EXPECT_TRUE(p.DrawImage((dir / "rgb.bmp").string(), 10, 100, 50, 25));  // same image
        // The seventh argument, 1, asks for grey, seen below as the /DeviceGray table.
        EXPECT_TRUE(p.DrawImage((dir / "i4.bmp").string(), 0, 0, 3, 3, 0, 1));
        EXPECT_TRUE(p.DrawImage((dir / "a.gif").string(), 0, 0, 2, 2));
        EXPECT_TRUE(p.DrawImage((dir / "a.gif").string(), 0, 0, 2, 2, 1));  // frame 0 is frame 1
        EXPECT_TRUE(p.DrawImage((dir / "g.jpg").string(), 0, 0, 8, 8, 0, 0, 90));
      },
      [](clsScrittorePDF& p) { p.FilterDecode(2); });
  EXPECT_EQ(pg.problemi, "");
  // A picture is placed in two steps. The origin first moves to its centre, (10 + 100 / 2, 20 + 50
  // / 2) = (60, 45); then the unit square is scaled to 100 x 50 and shifted back by half, -50 and
  // -25.
  const V& r = pg.righe;
  std::vector<std::string> uses;
  for (const auto& l : r)
    if (l.find(" Do") != std::string::npos) uses.push_back(l);
  EXPECT_EQ(uses, (V{"/_IMG_1 Do", "/_IMG_1 Do", "/_IMG_2 Do", "/_IMG_3 Do", "/_IMG_3 Do",
                     "/_IMG_4 Do"}));
  // A BMP: the unit square with a positive vertical scale; a JPEG with a negative one.
  EXPECT_EQ(V(r.begin(), r.begin() + 4),
            (V{"q", "1 0 0 1 60 45 cm", "q", "100 0 0 50 -50 -25 cm"}));
  const std::string all = pg.bytes;
  // JPEG data starts with the top row while BMP pixels start with the bottom one, hence the
  // opposite sign of the height.
  EXPECT_NE(all.find("8 0 0 -8 -4 4 cm"), std::string::npos);
  EXPECT_NE(all.find("/Name /_IMG_1 /Width 100 /Height 50 \r/Filter [/LZWDecode ] "),
            std::string::npos);
  EXPECT_NE(all.find("/BitsPerComponent 8 /ColorSpace /DeviceRGB /Length"), std::string::npos);
  // 15 is the highest index, not the number of entries: 16 colours for 4 bits, and likewise 3 for
  // the four colours of the GIF. The object number is left open.
  EXPECT_TRUE(std::regex_search(
      all, std::regex("/BitsPerComponent 4 /ColorSpace \\[/Indexed /DeviceGray 15 \\d+ 0 R\\]")));
  EXPECT_TRUE(std::regex_search(
      all, std::regex("/BitsPerComponent 2 /ColorSpace \\[/Indexed /DeviceRGB 3 \\d+ 0 R\\]")));
  // The JPEG keeps its own grey colour space and gets only its own filter.
  EXPECT_TRUE(std::regex_search(
      all,
      std::regex("/Filter \\[/DCTDecode \\]  \r\n/BitsPerComponent 8 /ColorSpace /DeviceGray")));
  EXPECT_NE(all.find("/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]"), std::string::npos);
}

// Every filter combination decodes back to the pixels, the colour tables too.
TEST(Immagini, FiltersDecodeBack) {
  if (!StrumentoPresente("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  CartellaTemporanea dir;
  std::vector<std::uint32_t> px(37 * 23);
  // The multiplication scatters the colours the same way on every run; every seventh pixel gets a
  // blue of 255. At 37 pixels a row is 111 bytes, so the file has padding the reader must drop.
  for (std::size_t k = 0; k < px.size(); ++k)
    px[k] = static_cast<std::uint32_t>((k * 2654435761u) & 0xFFFFFF) | (k % 7 == 0 ? 0xFF : 0);
  ScriviBmp24(dir / "p.bmp", 37, 23, px);
  ScriviGif(dir / "g.gif", 3, 1, {0x102030, 0x405060, 0x708090, 0xA0B0C0}, 2,
            {FrameGif{0, 0, 3, 1, {3, 2, 1}, {}, 0, false}});
  q4pdf::DecodedImage want, wantGif;
  ASSERT_TRUE(q4pdf::prReadBMP(FileBytes(dir / "p.bmp"), false, want));
  ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(dir / "g.gif"), 1, false, wantGif));
  // The filter number is a set of four bits, so 0 to 15 covers every mix: 1 is run length, 2 LZW,
  // 4 ASCII85 and 8 hex.
  for (int filter = 0; filter < 16; ++filter) {
    const fs::path file = dir / ("f" + std::to_string(filter) + ".pdf");
    {
      clsScrittorePDF p;
      p.FilterDecode(filter);
      std::string name = file.string();
      p.BeginDoc(name);
      p.BeginPage();
      p.DrawImage((dir / "p.bmp").string(), 0, 0, 37, 23);
      p.DrawImage((dir / "g.gif").string(), 0, 30, 30, 10);
      p.EndPage();
      p.EndDoc();
    }
    EXPECT_EQ(ProblemiFile(file), "") << filter;
    FilePdf f(LeggiFile(file));
    int image = 0, gif = 0;
    for (const auto& [n, off] : f.offsets) {
      const std::string o = f.Oggetto(n);
      // The space after the name matters: without it /_IMG_1 would also match /_IMG_10.
      if (o.find("/Name /_IMG_1 ") != std::string::npos) image = n;
      if (o.find("/Name /_IMG_2 ") != std::string::npos) gif = n;
    }
    ASSERT_NE(image, 0);
    auto decoded = [&](int n) {
      return Esegui({"qpdf", "--show-object=" + std::to_string(n), "--filtered-stream-data",
                     file.string()})
          .out;
    };
    const std::string got = decoded(image);
    EXPECT_TRUE(got == std::string(want.pixels.begin(), want.pixels.end())) << filter;
    EXPECT_TRUE(decoded(gif) == std::string(wantGif.pixels.begin(), wantGif.pixels.end()))
        << filter;
    // The colour table is the object two numbers after its image. A change in the order of writing
    // objects breaks this sum.
    EXPECT_TRUE(decoded(gif + 2) == std::string(wantGif.table.begin(), wantGif.table.end()))
        << filter;
    if (filter == 3) {
      // A reader undoes the filters from left to right, so the data went through run length first
      // and LZW last.
      EXPECT_NE(f.bytes().find("/Filter [/LZWDecode /RunLengthDecode ] "), std::string::npos);
    }
    if (filter == 12) {
      EXPECT_NE(f.bytes().find("/Filter [/ASCIIHexDecode /ASCII85Decode ] "), std::string::npos);
    }
  }
}

// A reader's own decoders give the same picture through every filter chain: a picture of noise
// large enough for the LZW table to be cleared many times, rendered one image pixel a device pixel.
TEST(Immagini, EveryFilterRendersTheSamePixels) {
  if (!StrumentoPresente("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
  CartellaTemporanea dir;
  const int w = 200, h = 150;
  std::vector<std::uint32_t> noise(static_cast<std::size_t>(w * h));
  std::uint32_t state = 12345;
  for (auto& px : noise) {
    // A fixed start gives the same noise each run; the product wraps at 32 bits, and the shift
    // keeps the upper 24 bits as colour.
    state = state * 1664525u + 1013904223u;
    px = state >> 8;
  }
  ScriviBmp24(dir / "rumore.bmp", w, h, noise);
  std::string first;
  // 0 has to come first: its unfiltered rendering is what the others are compared with.
  for (int filter : {0, 1, 2, 3, 4, 6, 8, 15}) {
    const fs::path file = dir / ("f" + std::to_string(filter) + ".pdf");
    {
      clsScrittorePDF p;
      // The page is exactly w by h points, so at 72 dots an inch one image pixel falls on one
      // device pixel.
      p.SetPaperSize(255, w, h);
      p.FilterDecode(filter);
      std::string name = file.string();
      p.BeginDoc(name);
      p.BeginPage();
      EXPECT_TRUE(p.DrawImage((dir / "rumore.bmp").string(), 0, 0, w, h));
      p.EndPage();
      p.EndDoc();
    }
    EXPECT_EQ(ProblemiFile(file), "") << filter;
    const Raster ras = Rasterizza(file, 1, 72);
    ASSERT_TRUE(ras.ok) << ras.err;
    ASSERT_EQ(ras.width, w);
    const std::string pixels(ras.rgb.begin(), ras.rgb.end());
    if (filter == 0) {
      first = pixels;
      // The picture itself, not a blank page: noise everywhere.
      int r, g, b;
      ras.At(100, 75, 72, r, g, b);
      EXPECT_FALSE(r == 255 && g == 255 && b == 255);
    } else {
      EXPECT_TRUE(pixels == first) << "filter " << filter;
    }
  }
}

// Encoded image data goes into the file in lines of 80 bytes, each followed by CR and a line end;
// the ASCII85 end marker "~>" is never split by one, and the stream length counts what was written.
TEST(Immagini, DataLinesKeepTheAscii85EndMarkerWhole) {
  CartellaTemporanea dir;
  // No pixel is zero, so no group of four zero bytes turns into z, and with filter 4 the length of
  // the ASCII85 text follows from the width alone.
  auto noZeros = [](int w) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(x)] = 0x112233u + 0x070503u * x;
    return px;
  };
  // 21 and 85 pixels of 3 bytes: 63 and 255 bytes, whose ASCII85 text has "~" as the 80th and
  // the 320th character.
  struct Case {
    int width, filter;
  } cases[] = {{21, 4}, {85, 4}, {21, 5}, {33, 8}, {20, 4}};
  // With 21 pixels, 60 bytes give 75 characters and the last 3 give 4, 79 in all, so ~ would be
  // the 80th and > would start a new line. With 20 pixels 75 + 2 fit in one line.
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + " px, filter " + std::to_string(c.filter);
    const fs::path bmp = dir / ("r" + std::to_string(c.width) + ".bmp");
    ScriviBmp24(bmp, c.width, 1, noZeros(c.width));
    const Pagina pg = ScriviPagina(
        [&](clsScrittorePDF& p) { EXPECT_TRUE(p.DrawImage(bmp.string(), 0, 0, 100, 10)); },
        [&](clsScrittorePDF& p) { p.FilterDecode(c.filter); });
    EXPECT_EQ(pg.problemi, "") << what;
    FilePdf f(pg.bytes);
    int image = 0;
    for (const auto& [n, off] : f.offsets)
      if (f.Oggetto(n).find("/Subtype /Image") != std::string::npos) image = n;
    ASSERT_NE(image, 0) << what;
    const std::string data = f.Flusso(image);
    std::vector<std::size_t> lines;
    for (std::size_t at = 0;;) {
      const std::size_t end = data.find("\r\r\n", at);
      lines.push_back((end == std::string::npos ? data.size() : end) - at);
      if (end == std::string::npos) break;
      at = end + 3;
    }
    // Each line but the last is full, except that the one before the last may have 79 bytes: there
    // ~ was held back to stay with its >.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
      EXPECT_TRUE(lines[k] == 80 || (k + 2 == lines.size() && lines[k] == 79)) << what;
    EXPECT_EQ(data.find("~\r"), std::string::npos) << what;
    if (c.filter == 8) {
      // 33 pixels are 99 bytes, 198 hex digits and the >: 199 = 80 + 80 + 39.
      EXPECT_EQ(lines, (std::vector<std::size_t>{80, 80, 39})) << what;
    }
  }
}

// GIF data from an ordinary encoder: the table grows, codes widen up to 12 bits, a code names the
// entry being made (a run), and a full table goes on without a clear code. Every pixel agrees with
// what Qt's own GIF reader makes of the same file.
TEST(Immagini, GifDecodedAsAnotherReaderDecodesIt) {
  CartellaTemporanea dir;
  struct Case {
    const char* what;
    int w, h, depth;
    bool interlaced;
    std::function<int(int, int)> index;
  } cases[] = {
      {"noise, table full", 128, 80, 8, false,
       [](int x, int y) { return static_cast<int>((x * 2654435761u + y * 40503u) >> 7) & 255; }},
      {"runs", 60, 40, 2, false, [](int x, int y) { return (x / 7 + y / 5) % 4; }},
      {"interlaced", 33, 21, 4, true, [](int x, int y) { return (x * y + x / 3) % 16; }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> table(static_cast<std::size_t>(1) << c.depth);
    // Blue equals the index, so no two entries share a colour and a wrong index always shows up.
    for (std::size_t k = 0; k < table.size(); ++k)
      table[k] = static_cast<std::uint32_t>(((k * 37) % 256) << 16 | ((k * 91) % 256) << 8 | k);
    FrameGif frame{0, 0, c.w, c.h, {}, {}, 0, c.interlaced, true};
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) frame.indexes.push_back(c.index(x, y));
    const fs::path file = dir / (std::string(c.what) + ".gif");
    ScriviGif(file, c.w, c.h, table, c.depth, {frame});
    q4pdf::DecodedImage img;
    ASSERT_TRUE(q4pdf::prReadGIF(FileBytes(file), 1, false, img)) << c.what;
    const QImage other(QString::fromStdString(file.string()));
    ASSERT_FALSE(other.isNull()) << c.what;
    // k pixels share a byte: 1, 4 and 2 for depths 8, 2 and 4. Rows end on a whole byte, so 33
    // pixels of 4 bits take (33 + 1) / 2 = 17.
    const int k = 8 / img.depth;
    const int rowBytes = (c.w + k - 1) / k;
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Our rows start from the bottom while Qt counts y from the top, hence c.h - 1 - y.
        const std::uint8_t byte =
            img.pixels[static_cast<std::size_t>((c.h - 1 - y) * rowBytes + x / k)];
        // The leftmost pixel has the highest bits. At depth 4, x = 0 shifts by 4 and x = 1 by 0,
        // and the mask 15 keeps one index.
        const int index = (byte >> ((k - 1 - x % k) * img.depth)) & ((1 << img.depth) - 1);
        const std::size_t e = static_cast<std::size_t>(index) * 3;
        const QRgb want = other.pixel(x, y);
        if (img.table[e] != qRed(want) || img.table[e + 1] != qGreen(want) ||
            img.table[e + 2] != qBlue(want))
          ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}
