/*
 * Turns the raw bytes of a picture into what a PDF image needs. For JPEG only the markers are
 * walked, to find size and components; BMP and GIF become bottom-up pixel rows plus an optional
 * colour table. In the GIF path, prReadGIF moves one cursor through the blocks, ReadGifTable and
 * SubBlocks advance that same cursor, and DecodeGifFrame then fills a buffer that prReadGIF has
 * sized and zeroed. The three readers write their output argument only once everything has
 * succeeded, so a false return leaves the caller's struct as it was.
 */
#include "pdfwriter/PdfImageReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace q4pdf {

namespace {

// A path shorter than n gives an empty string, which equals none of the endings ImageKindOf
// compares with. The cast to unsigned char is needed because tolower is undefined for negative
// char values.
std::string LowerEnding(const std::string& path, std::size_t n) {
  if (path.size() < n) return {};
  std::string e = path.substr(path.size() - n);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

// Little-endian read. An offset past the end gives 0 and not an error, so callers check the length
// first where 0 would mislead.
std::int64_t LE16(const Bytes& f, std::size_t off) {
  if (off + 2 > f.size()) return 0;
  return f[off] | (f[off + 1] << 8);
}

// The bytes are widened to 64 bits before shifting, so a high top byte cannot turn the result
// negative: the range is 0 to 4294967295.
std::int64_t LE32(const Bytes& f, std::size_t off) {
  if (off + 4 > f.size()) return 0;
  return static_cast<std::int64_t>(f[off]) | (static_cast<std::int64_t>(f[off + 1]) << 8) |
         (static_cast<std::int64_t>(f[off + 2]) << 16) |
         (static_cast<std::int64_t>(f[off + 3]) << 24);
}

// The same four bytes taken as a signed number: 0xFFFFFFFF reads as 4294967295 and comes back as
// -1.
std::int64_t LE32s(const Bytes& f, std::size_t off) {
  std::int64_t v = LE32(f, off);
  return v > 2147483647 ? v - 4294967296LL : v;
}

// A GIF colour table's depth as a PDF image can hold it: 3 becomes 4, 5 to 7 become 8.
int RoundGifDepth(int d) {
  if (d == 3) return 4;
  if (d >= 5) return 8;
  return d;
}

// Maximum area of a GIF logical screen, so that a few header bytes cannot ask for gigabytes.
constexpr std::int64_t kMaxGifArea = std::int64_t{1} << 28;
// The most pixels one byte of LZW data can stand for (a code of the longest string, 4096).
constexpr std::int64_t kGifPixelsPerByte = 4096;

}  // namespace

// The weights add up to 1.03, so bright colours overshoot: white gives 262.65, rounded to 263, and
// the clamp brings it to 255. Without the clamp the cast would wrap to a dark value.
std::uint8_t GreyLevel(int red, int green, int blue) {
  double g = std::nearbyint(0.33 * red + 0.59 * green + 0.11 * blue);
  if (g > 255) g = 255;
  if (g < 0) g = 0;
  return static_cast<std::uint8_t>(g);
}

ImageKind ImageKindOf(const std::string& path) {
  if (LowerEnding(path, 4) == ".jpg" || LowerEnding(path, 5) == ".jpeg") return ImageKind::Jpeg;
  if (LowerEnding(path, 4) == ".gif") return ImageKind::Gif;
  if (LowerEnding(path, 4) == ".bmp") return ImageKind::Bmp;
  return ImageKind::None;
}

bool ReadJpegInfo(const std::string& path, JpegInfo& info) {
  Bytes file;
  if (!ReadFileBytes(path, file)) return false;
  return ReadJpegInfo(file, info);
}

// At the top of each round pos is where the next marker is looked for; a segment moves it past its
// own length, and a scan moves it further, to the marker that ends the coded data.
bool ReadJpegInfo(const Bytes& f, JpegInfo& info) {
  const std::size_t size = f.size();
  if (size < 4 || f[0] != 0xFF || f[1] != 0xD8) return false;
  std::size_t pos = 2;
  bool adobe = false;
  bool frame = false;
  bool scan = false;
  JpegInfo found;
  while (true) {
    // Stray bytes between segments are passed over, as decoders do.
    while (pos < size && f[pos] != 0xFF) ++pos;
    while (pos < size && f[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= size) return false;
    const int marker = f[pos++];
    // Restart markers and 0x01 stand alone, with no length field. Reading one here would take
    // unrelated bytes for a length.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    if (marker == 0xD9) break;  // the end of the image
    if (marker == 0xD8 || marker == 0x00) return false;
    if (pos + 2 > size) return false;
    // The length is big-endian and counts its own two bytes, so 2 is the smallest legal value and
    // the contents start at pos + 2.
    const std::size_t len = f[pos] * 256u + f[pos + 1];
    if (len < 2 || pos + len > size) return false;  // a segment cut by the end of the file
    const std::size_t body = pos + 2;
    // C4, C8 and CC lie in the frame header range but are not frame headers: Huffman tables, a
    // reserved code and arithmetic coding conditions.
    const bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      // A second frame header is refused. The length of 8 covers the two length bytes and the six
      // bytes read below.
      if (frame || len < 8) return false;
      const int precision = f[body];
      found.height = f[body + 1] * 256 + f[body + 2];
      found.width = f[body + 3] * 256 + f[body + 4];
      found.components = f[body + 5];
      // Baseline, extended and progressive Huffman coding are what DCTDecode reads.
      const bool decodable = marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
      if (!decodable || precision != 8 || found.width <= 0 || found.height <= 0 ||
          (found.components != 1 && found.components != 3 && found.components != 4))
        return false;
      frame = true;
    } else if (marker == 0xEE && len >= 7) {
      if (std::string(f.begin() + static_cast<std::ptrdiff_t>(body),
                      f.begin() + static_cast<std::ptrdiff_t>(body + 5)) == "Adobe")
        adobe = true;
    }
    // For a scan this steps over the scan header only, leaving pos at the first byte of coded
    // data.
    pos += len;
    if (marker == 0xDA) {
      if (!frame) return false;  // a scan before any frame header
      scan = true;
      // The entropy-coded data runs to the next marker that is neither a stuffed zero nor a
      // restart marker.
      while (true) {
        const void* ff = std::memchr(f.data() + pos, 0xFF, size - pos);
        if (!ff) return false;  // the data is cut before its end
        pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - f.data());
        if (pos + 1 >= size) return false;
        const int next = f[pos + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
          pos += 2;
          continue;
        }
        // Moves on by one byte, not two, since the second 0xFF may itself be the start of the
        // marker.
        if (next == 0xFF) {
          ++pos;
          continue;
        }
        // pos stays on the 0xFF, so the outer loop reads this marker normally. That is how files
        // with several scans, such as progressive ones, are followed to their end.
        break;
      }
    }
  }
  if (!frame || !scan) return false;
  // Each block of 8 x 8 pixels costs at least one bit of coded data: a file shorter than that
  // cannot hold the picture its header claims.
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(found.width) * static_cast<std::uint64_t>(found.height);
  // 64 pixels a block times 8 blocks a byte is 512: a file of 1000 bytes may claim at most 512000
  // pixels.
  if (pixels > static_cast<std::uint64_t>(size) * 512) return false;
  found.adobe = adobe;
  info = found;
  return true;
}

bool prReadBMP(const Bytes& f, bool toGrey, DecodedImage& out) {
  const std::int64_t size = static_cast<std::int64_t>(f.size());
  // 54 is the 14-byte file header plus the smallest accepted info header of 40 bytes, so the fixed
  // offsets read below are all inside the file.
  if (size < 54 || f[0] != 'B' || f[1] != 'M') return false;
  const std::int64_t dataOffset = LE32(f, 10);
  const std::int64_t headerSize = LE32(f, 14);
  const std::int64_t width = LE32s(f, 18);
  const std::int64_t height = LE32s(f, 22);
  const std::int64_t bitCount = LE16(f, 28);
  const std::int64_t compression = LE32(f, 30);
  const std::int64_t colorsUsed = LE32(f, 46);
  if (headerSize < 40 || 14 + headerSize > size) return false;
  // A negative height, which marks rows stored from the top down, is refused here. The upper
  // limits keep the 64-bit products below from overflowing.
  if (width <= 0 || height <= 0 || width > 0x7FFFFFF || height > 0x7FFFFFF) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return false;
  if (compression != 0) return false;
  // Rows in the file are padded to 4 bytes, the output rows only to a whole byte. At 1 bit and
  // width 33, rowFile is 64 / 32 * 4 = 8 and rowData is 40 / 8 = 5.
  const std::int64_t rowFile = (bitCount * width + 31) / 32 * 4;
  const std::int64_t rowData = (bitCount * width + 7) / 8;
  // The rows must be in the file before anything is allocated for them.
  if (dataOffset < 14 + headerSize || dataOffset > size) return false;
  // Dividing by the height, already known to be positive, avoids multiplying two sizes taken from
  // the file.
  if (rowFile > (size - dataOffset) / height) return false;

  Bytes table;
  if (bitCount <= 8) {
    const std::int64_t entries = std::int64_t{1} << bitCount;
    // A count of 0, or one larger than the depth allows, means the full table.
    const std::int64_t used = colorsUsed > 0 && colorsUsed <= entries ? colorsUsed : entries;
    const std::int64_t tableOffset = 14 + headerSize;
    // The table has to end before the pixel data. As dataOffset is within the file, this also
    // keeps the entry reads below in bounds.
    if (tableOffset + used * 4 > dataOffset) return false;
    // Sized for every index the depth can express, so an index beyond the used entries finds black
    // and not the end of the table.
    table.assign(static_cast<std::size_t>(entries * (toGrey ? 1 : 3)), 0);
    for (std::int64_t k = 0; k < used; ++k) {
      const std::size_t e = static_cast<std::size_t>(tableOffset + k * 4);
      // Entries are stored blue, green, red and a fourth byte that is not used.
      const int b = f[e], g = f[e + 1], r = f[e + 2];
      if (toGrey) {
        table[static_cast<std::size_t>(k)] = GreyLevel(r, g, b);
      } else {
        table[static_cast<std::size_t>(k * 3)] = static_cast<std::uint8_t>(r);
        table[static_cast<std::size_t>(k * 3 + 1)] = static_cast<std::uint8_t>(g);
        table[static_cast<std::size_t>(k * 3 + 2)] = static_cast<std::uint8_t>(b);
      }
    }
  }

  Bytes pixels;
  if (bitCount == 24) {
    pixels.resize(static_cast<std::size_t>(width * height * (toGrey ? 1 : 3)));
    std::size_t o = 0;
    for (std::int64_t row = 0; row < height; ++row) {
      const std::uint8_t* p = f.data() + dataOffset + row * rowFile;
      for (std::int64_t x = 0; x < width; ++x, p += 3) {
        if (toGrey) {
          pixels[o++] = GreyLevel(p[2], p[1], p[0]);
        } else {
          pixels[o++] = p[2];
          pixels[o++] = p[1];
          pixels[o++] = p[0];
        }
      }
    }
  } else {
    // Indexes stay packed as they are, so toGrey changes only the table. Copying rowData bytes
    // from each rowFile stride drops the padding.
    pixels.resize(static_cast<std::size_t>(rowData * height));
    for (std::int64_t row = 0; row < height; ++row)
      std::copy_n(f.data() + dataOffset + row * rowFile, rowData, pixels.data() + row * rowData);
  }
  out.width = static_cast<std::int32_t>(width);
  out.height = static_cast<std::int32_t>(height);
  out.depth = static_cast<std::uint8_t>(bitCount);
  out.grey = toGrey;
  out.pixels.swap(pixels);
  out.table.swap(table);
  return true;
}

namespace {

// Reads a colour table of 2^d entries at pos; false when the file is too short.
bool ReadGifTable(const Bytes& f, std::size_t& pos, int d, Bytes& table, int& depth) {
  // With d = 3, 8 entries (24 bytes) are read, but the table is made for depth 4 with 16 entries
  // (48 bytes); the added ones are black. pos moves by the bytes read, not by the rounded size.
  const std::size_t entries = std::size_t{1} << d;
  if (pos + entries * 3 > f.size()) return false;
  depth = RoundGifDepth(d);
  table.assign((std::size_t{1} << depth) * 3, 0);
  std::copy_n(f.data() + pos, entries * 3, table.data());
  pos += entries * 3;
  return true;
}

// Skips data sub-blocks; appends them to `joined` when given.
void SubBlocks(const Bytes& f, std::size_t& pos, Bytes* joined) {
  // A block of length 0 ends the chain. If the file ends inside a block, the bytes present are
  // still taken and no error is raised.
  while (pos < f.size()) {
    const std::size_t n = f[pos++];
    if (n == 0) return;
    const std::size_t take = std::min(n, f.size() - pos);
    if (joined)
      joined->insert(joined->end(), f.begin() + static_cast<std::ptrdiff_t>(pos),
                     f.begin() + static_cast<std::ptrdiff_t>(pos + take));
    pos += take;
  }
}

// Position and size are in pixels of the logical screen. depth is the rounded depth of the colour
// table in use, which sets the packing; minCodeSize comes from the image data and sets the LZW
// codes, and the two may differ.
struct GifFrame {
  int left, top, width, height;
  bool interlaced;
  int depth;
  int minCodeSize;
};

// Expands LZW codes to indexes and places them on the screen buffer, which must arrive zeroed with
// rs * screenH bytes. Nothing is returned: if the data ends early or is damaged, the pixels not
// reached keep index 0.
void DecodeGifFrame(const Bytes& lzw, const GifFrame& fr, int screenW, int screenH, Bytes& pixels,
                    const std::function<void()>& perRow) {
  const int d = fr.depth;
  // k is the pixels in a byte and rs the bytes in a row: depth 4 and width 5 give k = 2 and rs =
  // 3.
  const int k = 8 / d;
  const std::int64_t rs = (screenW + k - 1) / k;
  std::vector<int> rowMap;
  rowMap.reserve(static_cast<std::size_t>(fr.height));
  // rowMap turns the order of arrival into the row within the frame. For an interlaced height of
  // 10 it is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  if (fr.interlaced) {
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int r = kStart[pass]; r < fr.height; r += kStep[pass]) rowMap.push_back(r);
  } else {
    for (int r = 0; r < fr.height; ++r) rowMap.push_back(r);
  }
  // Codes below clear are literal indexes; clear and clear + 1 are reserved, so strings are
  // numbered from clear + 2. The caller has limited minCodeSize to 1 to 8, so literals fit a byte.
  const int clear = 1 << fr.minCodeSize;
  const int endCode = clear + 1;
  // A string is stored as the code of all but its last index (prefix) plus that last index
  // (suffix). first keeps its leading index, so new entries need no walk down the chain.
  std::vector<std::uint16_t> prefix(4096, 0);
  std::vector<std::uint8_t> suffix(4096, 0), first(4096, 0);
  std::vector<std::uint8_t> stack(4097);
  for (int c = 0; c < clear; ++c) {
    suffix[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    first[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
  }
  int width = fr.minCodeSize + 1;
  int next = clear + 2;
  // -1 means no previous code since the last clear, so the next code must be a literal and adds no
  // entry.
  int prev = -1;
  std::int64_t bitPos = 0;
  const std::int64_t totalBits = static_cast<std::int64_t>(lzw.size()) * 8;
  int n = 0;          // pixel within the frame row
  std::size_t r = 0;  // frame row
  const std::uint8_t mask = static_cast<std::uint8_t>((1 << d) - 1);

  auto emit = [&](std::uint8_t index) {
    // The last string may run past the end of the frame; its surplus is dropped here.
    if (r >= rowMap.size()) return;
    const int x = fr.left + n;
    const int y = fr.top + rowMap[r];
    // Pixels beyond the screen are not stored, but they still count below, or the rest of the
    // frame would shift.
    if (x < screenW && y < screenH) {
      // Row 0 of the screen goes to the last row of the buffer, giving the bottom-up order.
      const std::size_t at = static_cast<std::size_t>((screenH - 1 - y) * rs + x / k);
      if (d == 8) {
        pixels[at] = index;
      } else {
        const int shift = (k - 1 - (x % k)) * d;
        // The leftmost pixel takes the highest bits: at depth 4, x = 2 is shifted by 4 and x = 3
        // by 0, both in byte 1. OR is enough because the buffer starts at zero and each position
        // is written at most once.
        pixels[at] = static_cast<std::uint8_t>(pixels[at] | ((index & mask) << shift));
      }
    }
    if (++n >= fr.width) {
      n = 0;
      ++r;
      if (perRow) perRow();
    }
  };

  while (bitPos + width <= totalBits && r < rowMap.size()) {
    int code = 0;
    // Codes are packed from the lowest bit of each byte and may span bytes.
    for (int b = 0; b < width; ++b, ++bitPos)
      if (lzw[static_cast<std::size_t>(bitPos >> 3)] & (1 << (bitPos & 7))) code |= 1 << b;
    if (code == clear) {
      width = fr.minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code == endCode) break;
    // code == next is allowed: it names the entry about to be added in this very round.
    if (code > next || (code >= clear && code < clear + 2) || (prev < 0 && code >= clear))
      break;  // not a code the dictionary can hold: the data is damaged
    if (prev >= 0) {
      if (next < 4096) {
        // The new entry is the previous string plus the first index of the current one. When the
        // code is that new entry, its string starts like the previous one, so the previous
        // string's first index is used.
        const std::uint8_t f0 = code < next ? first[static_cast<std::size_t>(code)]
                                            : first[static_cast<std::size_t>(prev)];
        prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(prev);
        suffix[static_cast<std::size_t>(next)] = f0;
        first[static_cast<std::size_t>(next)] = first[static_cast<std::size_t>(prev)];
        ++next;
        // Codes widen as soon as the next number needs another bit: with minCodeSize 2 the width
        // is 3 and next starts at 6, and after entry 7 next is 8, so the width becomes 4. At 12
        // bits it stays, and a full dictionary is frozen until a clear code.
        if (next == (1 << width) && width < 12) ++width;
      } else if (code == next) {
        break;
      }
    }
    // Unwind the code's string.
    std::size_t sp = 0;
    int c = code;
    // Following the prefixes yields the indexes last to first, hence the stack. Each prefix is an
    // older code, so the chain ends at a literal.
    while (c >= clear && sp < 4096) {
      stack[sp++] = suffix[static_cast<std::size_t>(c)];
      c = prefix[static_cast<std::size_t>(c)];
    }
    stack[sp++] = static_cast<std::uint8_t>(c);
    while (sp > 0) emit(stack[--sp]);
    prev = code;
  }
}

}  // namespace

// Earlier frames are stepped over, not drawn: the result is the chosen frame alone on an otherwise
// zero-filled screen.
bool prReadGIF(const Bytes& f, int frame, bool toGrey, DecodedImage& out,
               const std::function<void()>& perRow) {
  if (f.size() < 13) return false;
  const std::string sig(f.begin(), f.begin() + 6);
  if (sig != "GIF87a" && sig != "GIF89a") return false;
  const int screenW = static_cast<int>(LE16(f, 6));
  const int screenH = static_cast<int>(LE16(f, 8));
  const int packed = f[10];
  if (screenW <= 0 || screenH <= 0) return false;
  // LZW data cannot fill more than 4096 pixels a byte: a screen larger than the file could fill
  // is no picture. The frame's own data is counted again below, once it is found.
  const std::int64_t area = static_cast<std::int64_t>(screenW) * screenH;
  if (area > kMaxGifArea || area > static_cast<std::int64_t>(f.size()) * kGifPixelsPerByte)
    return false;
  std::size_t pos = 13;
  Bytes globalTable;
  int globalDepth = 0;
  // The top bit says that a global table follows; the low three bits plus one are its depth, 1 to
  // 8.
  if (packed & 0x80) {
    if (!ReadGifTable(f, pos, (packed & 7) + 1, globalTable, globalDepth)) return false;
  }
  if (frame < 1) frame = 1;
  int counter = 0;
  while (pos < f.size()) {
    const int b = f[pos++];
    if (b == 0x3B) break;
    if (b == 0x21) {
      if (pos >= f.size()) break;
      ++pos;  // label: every extension carries data sub-blocks
      SubBlocks(f, pos, nullptr);
      continue;
    }
    // A byte that starts no known block is passed over singly until one does.
    if (b != 0x2C) continue;
    if (pos + 9 > f.size()) break;
    GifFrame fr{};
    fr.left = static_cast<int>(LE16(f, pos));
    fr.top = static_cast<int>(LE16(f, pos + 2));
    fr.width = static_cast<int>(LE16(f, pos + 4));
    fr.height = static_cast<int>(LE16(f, pos + 6));
    const int fp = f[pos + 8];
    pos += 9;
    fr.interlaced = (fp & 0x40) != 0;
    ++counter;
    // A local table replaces the global one for this frame only. It must be read even for frames
    // being skipped, since the image data starts after it.
    Bytes table = globalTable;
    int depth = globalDepth;
    if (fp & 0x80) {
      if (!ReadGifTable(f, pos, (fp & 7) + 1, table, depth)) return false;
    }
    if (pos >= f.size()) return false;
    fr.minCodeSize = f[pos++];
    if (counter != frame) {
      SubBlocks(f, pos, nullptr);
      continue;
    }
    if (table.empty() || depth == 0) return false;  // nothing to colour the indexes with
    if (fr.minCodeSize < 1 || fr.minCodeSize > 8) return false;
    Bytes lzw;
    SubBlocks(f, pos, &lzw);
    // Comments and other extensions fill no pixel: only the frame's image data can pay for the
    // screen it is placed on.
    if (area > static_cast<std::int64_t>(lzw.size()) * kGifPixelsPerByte) return false;
    fr.depth = depth;
    const int k = 8 / depth;
    const std::int64_t rs = (screenW + k - 1) / k;
    // Pixels the frame does not cover keep index 0 and so take the colour of table entry 0.
    Bytes pixels(static_cast<std::size_t>(rs * screenH), 0);
    DecodeGifFrame(lzw, fr, screenW, screenH, pixels, perRow);
    // Converting the table is enough, as the indexes stay the same. An RGB table of 768 bytes
    // becomes 256 grey bytes.
    if (toGrey) {
      Bytes grey(table.size() / 3);
      for (std::size_t e = 0; e < grey.size(); ++e)
        grey[e] = GreyLevel(table[e * 3], table[e * 3 + 1], table[e * 3 + 2]);
      table.swap(grey);
    }
    out.width = screenW;
    out.height = screenH;
    out.depth = static_cast<std::uint8_t>(depth);
    out.grey = toGrey;
    out.pixels.swap(pixels);
    out.table.swap(table);
    return true;
  }
  return false;
}

}  // namespace q4pdf
