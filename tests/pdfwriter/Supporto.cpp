/*
 * Helpers for the PDF tests: they run external tools, read a finished PDF back through its
 * cross-reference table, render pages to pixels and write small image files byte by byte as input.
 * FilePdf fills its table of offsets once in the constructor; objects, streams and pages are all
 * looked up through that table. The checks at the end join the two sides, the file's own structure
 * first and then the tools that are installed. They return a description of the first problem, or
 * an empty string when there is none.
 */
#include "tests/pdfwriter/Supporto.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

// POSIX leaves it to the program to declare this variable; Esegui passes it on so that the child
// gets the same environment.
extern char** environ;

namespace supporto {

CartellaTemporanea::CartellaTemporanea() {
  std::random_device rd;
  path_ = fs::temp_directory_path() /
          ("q4pdf-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(path_);
}

CartellaTemporanea::~CartellaTemporanea() {
  // With an error code remove_all reports a failure instead of throwing; an exception leaving a
  // destructor would end the test program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers test
// the content.
std::string LeggiFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void ScriviFile(const fs::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Runs a program without a shell, waits for it and returns its exit code and both outputs. The
// outputs go to files rather than pipes: the parent reads after the child has ended, and a child
// that filled a pipe would then block for good.
Esito Esegui(const std::vector<std::string>& argv) {
  Esito e;
  // mkstemp writes the final name over the X's, so these must be arrays that can be changed, not
  // pointers to literals.
  char outName[] = "/tmp/q4pdf-outXXXXXX";
  char errName[] = "/tmp/q4pdf-errXXXXXX";
  const int outFd = mkstemp(outName);
  const int errFd = mkstemp(errName);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, outFd, 1);
  posix_spawn_file_actions_adddup2(&fa, errFd, 2);
  // Standard input is empty, so a tool that tries to read it gets end of file instead of waiting
  // for the terminal.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The list for the child must end with a null pointer. The other pointers refer to the strings
  // in `argv`, which outlive the call.
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and is reported as -1, which no normal exit can
    // give.
    e.codice = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  close(outFd);
  close(errFd);
  e.out = LeggiFile(outName);
  e.err = LeggiFile(errName);
  unlink(outName);
  unlink(errName);
  return e;
}

// Searches PATH as a shell would, so that a check can be left out where its tool is not installed.
// Empty entries are passed over.
bool StrumentoPresente(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  return false;
}

// ---- reading the file ------------------------------------------------------------------------

FilePdf::FilePdf(std::string bytes) : bytes_(std::move(bytes)) {
  // Searched from the end, because the text that counts is the last one and stream data before it
  // could hold the same word.
  const std::size_t sx = bytes_.rfind("startxref");
  if (sx == std::string::npos) {
    fault_ = "no startxref";
    return;
  }
  // The 10 passes the nine letters of "startxref" and one line-end character; strtol skips a
  // second one.
  const long xref = std::strtol(bytes_.c_str() + sx + 10, nullptr, 10);
  if (xref <= 0 || static_cast<std::size_t>(xref) >= bytes_.size() ||
      bytes_.compare(static_cast<std::size_t>(xref), 4, "xref") != 0) {
    fault_ = "startxref does not point at xref";
    return;
  }
  std::size_t p = static_cast<std::size_t>(xref) + 4;
  while (p < bytes_.size() && (bytes_[p] == '\r' || bytes_[p] == '\n')) ++p;
  int first = 0, count = 0;
  // Accepts a table whose first section starts at object 0, so that the position of an entry is
  // also its object number.
  if (std::sscanf(bytes_.c_str() + p, "%d %d", &first, &count) != 2 || first != 0) {
    fault_ = "bad subsection header";
    return;
  }
  p = bytes_.find("\r\n", p) + 2;
  for (int n = 0; n < count; ++n) {
    if (p + 20 > bytes_.size()) {
      fault_ = "table cut short";
      return;
    }
    // An entry has 20 bytes: ten digits of offset, a blank, five of generation, a blank, "n" or
    // "f", CR and LF. In "0000000015 00000 n" plus CR LF the blanks are at 10 and 16, the letter
    // at 17 and the line end at 18 and 19.
    const std::string e = bytes_.substr(p, 20);
    if (e.size() != 20 || e[10] != ' ' || e[16] != ' ' || e[18] != '\r' || e[19] != '\n' ||
        (e[17] != 'n' && e[17] != 'f')) {
      fault_ = "entry " + std::to_string(n) + " is not 20 bytes: " + e;
      return;
    }
    // Entries marked "f" are free and get no offset, so Oggetto and Flusso return an empty string
    // for them.
    if (e[17] == 'n') offsets[n] = std::strtol(e.substr(0, 10).c_str(), nullptr, 10);
    p += 20;
  }
  size_ = count;
  // `p` stands right behind the last entry, so a count smaller than the real table is noticed
  // here.
  if (bytes_.compare(p, 7, "trailer") != 0) fault_ = "no trailer after the table";
  const std::regex sizeRe("/Size (\\d+)");
  std::smatch m;
  const std::string tail = bytes_.substr(p);
  if (!std::regex_search(tail, m, sizeRe) || std::stoi(m[1]) != count)
    fault_ = "trailer /Size differs from the table";
}

// Passes on a fault found by the constructor, then checks that the text at each offset starts with
// that object's own heading. An offset one byte late for object 12 would find "2 0 obj" and fail.
std::string FilePdf::ControllaXref() const {
  if (!fault_.empty()) return fault_;
  for (const auto& [n, off] : offsets) {
    const std::string head = std::to_string(n) + " 0 obj";
    if (off < 0 || static_cast<std::size_t>(off) >= bytes_.size() ||
        bytes_.compare(static_cast<std::size_t>(off), head.size(), head) != 0)
      return "object " + std::to_string(n) + " is not at its offset " + std::to_string(off);
  }
  return {};
}

// Returns the text from "n 0 obj" up to and including "endobj", or an empty string for an object
// the table does not list.
std::string FilePdf::Oggetto(int n) const {
  auto it = offsets.find(n);
  if (it == offsets.end()) return {};
  const std::size_t start = static_cast<std::size_t>(it->second);
  // A stream's data may hold "endobj": skip over it by its length.
  std::size_t from = start;
  const std::size_t st = bytes_.find("stream\r\n", start);
  const std::size_t eo = bytes_.find("endobj", start);
  // A stream found beyond the first "endobj" belongs to a later object and is not skipped.
  if (st != std::string::npos && st < eo) {
    const std::string data = Flusso(n);
    // 8 is the length of "stream" with its CR and LF.
    from = st + 8 + data.size();
  }
  const std::size_t end = bytes_.find("endobj", from);
  return bytes_.substr(start, end == std::string::npos ? std::string::npos : end + 6 - start);
}

// Returns the raw data between the stream's first line and its end, cut by /Length and not by
// searching for "endstream", which the data might contain.
std::string FilePdf::Flusso(int n) const {
  auto it = offsets.find(n);
  if (it == offsets.end()) return {};
  const std::size_t start = static_cast<std::size_t>(it->second);
  const std::size_t st = bytes_.find("stream\r\n", start);
  if (st == std::string::npos) return {};
  const std::string dict = bytes_.substr(start, st - start);
  std::smatch m;
  long length = -1;
  // The indirect form is tried first: the plain pattern would also match "/Length 7 0 R" and take
  // the object number 7 for the length. Oggetto calls this method back for objects with a stream,
  // but a length object is a bare number whose "endobj" comes before any later stream, so the
  // calls end there.
  if (std::regex_search(dict, m, std::regex("/Length (\\d+) 0 R"))) {
    const std::string lo = Oggetto(std::stoi(m[1]));
    std::smatch v;
    if (std::regex_search(lo, v, std::regex("obj\\r\\n(\\d+)"))) length = std::stol(v[1]);
  } else if (std::regex_search(dict, m, std::regex("/Length (\\d+)"))) {
    length = std::stol(m[1]);
  }
  if (length < 0) return {};
  return bytes_.substr(st + 8, static_cast<std::size_t>(length));
}

std::vector<std::string> FilePdf::Righe(int n) const {
  std::vector<std::string> out;
  const std::string s = Flusso(n);
  std::string cur;
  for (char c : s) {
    // Both characters end a line and empty pieces are dropped, so CR LF gives no blank line in
    // between.
    if (c == '\r' || c == '\n') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::vector<int> FilePdf::Pagine() const {
  std::vector<int> out;
  // Object 4 is taken to be the page tree, so this depends on the order in which the writer
  // numbers its objects.
  const std::string tree = Oggetto(4);
  const std::size_t k = tree.find("/Kids [");
  if (k == std::string::npos) return out;
  // Reads the references in groups of three: "/Kids [5 0 R 8 0 R]" gives 5 and 8, in page order.
  // The 7 is the length of "/Kids [".
  std::stringstream ss(tree.substr(k + 7, tree.find(']', k) - k - 7));
  int n, g;
  std::string r;
  while (ss >> n >> g >> r) out.push_back(n);
  return out;
}

// `k` counts pages from 0. A page out of range, or one without a single /Contents reference, gives
// no lines.
std::vector<std::string> FilePdf::RighePagina(int k) const {
  const std::vector<int> pages = Pagine();
  if (k < 0 || k >= static_cast<int>(pages.size())) return {};
  const std::string page = Oggetto(pages[static_cast<std::size_t>(k)]);
  std::smatch m;
  if (!std::regex_search(page, m, std::regex("/Contents (\\d+) 0 R"))) return {};
  return Righe(std::stoi(m[1]));
}

// ---- rendering -------------------------------------------------------------------------------

Raster Rasterizza(const fs::path& pdf, int page, int dpi) {
  Raster r;
  // The picture is written beside the PDF, so it disappears with a temporary folder. `page` counts
  // from 1, as pdftoppm does, unlike the index of RighePagina.
  const fs::path base = pdf.parent_path() / ("render-" + std::to_string(page));
  // With -singlefile no page number is added to the name, so the result is surely base.ppm.
  Esito e = Esegui({"pdftoppm", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                    std::to_string(page), "-singlefile", pdf.string(), base.string()});
  r.err = e.err;
  const std::string ppm = LeggiFile(base.string() + ".ppm");
  // On a failure the raster goes back without pixels but with the tool's error text, for the test
  // to show.
  if (e.codice != 0 || ppm.size() < 16 || ppm.compare(0, 2, "P6") != 0) return r;
  std::istringstream in(ppm);
  std::string magic;
  int maxv;
  in >> magic >> r.width >> r.height >> maxv;
  // Takes exactly the one blank that ends the header. Skipping white space would also swallow
  // first pixels whose values happen to look like blanks.
  in.get();
  r.rgb.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 3);
  in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
  // False when the file held fewer pixels than its header promises.
  r.ok = static_cast<bool>(in);
  return r;
}

// Gives the colour at a point measured in points from the top left corner, since the rows run
// downwards. `dpi` must be the one used for rendering: at 144, 36 points are pixel 72. A point on
// or beyond the edge takes the nearest pixel, so the raster must not be empty.
void Raster::At(double xPt, double yPt, int dpi, int& red, int& green, int& blue) const {
  int x = static_cast<int>(xPt * dpi / 72.0);
  int y = static_cast<int>(yPt * dpi / 72.0);
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) *
                         3;
  red = rgb[at];
  green = rgb[at + 1];
  blue = rgb[at + 2];
}

// ---- fixtures --------------------------------------------------------------------------------

namespace {
// Low byte first, as both BMP and GIF store their numbers.
void Le16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Le32(std::string& s, std::int64_t v) {
  for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}
std::string BmpHeader(int w, int h, int bits, int paletteEntries, std::int64_t dataSize) {
  std::string s = "BM";
  // The pixels follow the 14-byte file header, the 40-byte information header and four bytes per
  // palette entry: 54 without a palette, 118 with 16 entries.
  const std::int64_t offset = 14 + 40 + paletteEntries * 4;
  Le32(s, offset + dataSize);
  Le16(s, 0);
  Le16(s, 0);
  Le32(s, offset);
  Le32(s, 40);
  Le32(s, w);
  // A positive height means that the rows are stored from the bottom up, which is why both writers
  // below start at h - 1.
  Le32(s, h);
  Le16(s, 1);
  Le16(s, bits);
  Le32(s, 0);
  Le32(s, dataSize);
  // In pixels per metre, about 72 to the inch, for both directions.
  Le32(s, 2835);
  Le32(s, 2835);
  Le32(s, paletteEntries);
  Le32(s, 0);
  return s;
}
}  // namespace

void ScriviBmp24(const fs::path& p, int w, int h, const std::vector<std::uint32_t>& topFirst) {
  // Rows are filled up to a multiple of four bytes. With w = 3 there are 72 bits, and (72 + 31) /
  // 32 * 4 is 12, so nine bytes of colour get three of padding.
  const int row = (24 * w + 31) / 32 * 4;
  std::string s = BmpHeader(w, h, 24, 0, static_cast<std::int64_t>(row) * h);
  for (int y = h - 1; y >= 0; --y) {
    std::string r;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = topFirst[static_cast<std::size_t>(y * w + x)];
      // The colours come as 0xRRGGBB and the file wants blue first, so the lowest byte goes out
      // first.
      r += static_cast<char>(c & 0xFF);
      r += static_cast<char>((c >> 8) & 0xFF);
      r += static_cast<char>((c >> 16) & 0xFF);
    }
    r.resize(static_cast<std::size_t>(row), '\0');
    s += r;
  }
  ScriviFile(p, s);
}

void ScriviBmpIndicizzata(const fs::path& p, int bits, int w, int h,
                          const std::vector<int>& topFirst, const std::vector<std::uint32_t>& pal) {
  // The same rounding with fewer bits: five pixels of 4 bits are 20 bits, which still take four
  // bytes.
  const int row = (bits * w + 31) / 32 * 4;
  const int entries = 1 << bits;
  std::string s = BmpHeader(w, h, bits, entries, static_cast<std::int64_t>(row) * h);
  for (int k = 0; k < entries; ++k) {
    // The header announces all 1 << bits entries, so a shorter list is filled up with black.
    const std::uint32_t c = k < static_cast<int>(pal.size()) ? pal[static_cast<std::size_t>(k)] : 0;
    s += static_cast<char>(c & 0xFF);
    s += static_cast<char>((c >> 8) & 0xFF);
    s += static_cast<char>((c >> 16) & 0xFF);
    s += '\0';
  }
  for (int y = h - 1; y >= 0; --y) {
    std::string r(static_cast<std::size_t>(row), '\0');
    for (int x = 0; x < w; ++x) {
      const int v = topFirst[static_cast<std::size_t>(y * w + x)];
      const int bit = x * bits;
      // The leftmost pixel takes the highest bits. At 4 bits, pixel 0 is shifted by 4 and pixel 1
      // by 0 within the same byte. An index of 1 << bits or more would spill into its neighbour,
      // so the indexes must fit.
      const int shift = 8 - bits - (bit % 8);
      r[static_cast<std::size_t>(bit / 8)] =
          static_cast<char>(r[static_cast<std::size_t>(bit / 8)] | (v << shift));
    }
    s += r;
  }
  ScriviFile(p, s);
}

namespace {
// GIF data that never grows the LZW table: a clear code before the table would grow.
std::string GifLzw(const std::vector<int>& indexes, int minCode) {
  const int clear = 1 << minCode;
  const int width = minCode + 1;
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  auto put = [&](int code) {
    // Codes are packed from the lowest bit up, and one may cross a byte boundary; the rest waits
    // in `acc`.
    acc |= static_cast<std::uint32_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      out += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  };
  // With minCode 8 the run is 253 codes. The first adds nothing to the decoder's table and the
  // other 252 take entries 258 to 509, so 9 bits still suffice.
  const int run = clear - 3;  // codes before the width would have to grow
  int sinceClear = 0;
  put(clear);
  for (int v : indexes) {
    if (sinceClear == run) {
      put(clear);
      sinceClear = 0;
    }
    put(v);
    ++sinceClear;
  }
  put(clear + 1);
  // The last code may end inside a byte, whose upper bits stay zero.
  if (bits > 0) out += static_cast<char>(acc & 0xFF);
  return out;
}

// GIF data as an ordinary encoder makes it: strings of the table, the code width growing with it,
// and no clear code once the table is full.
std::string GifLzwPieno(const std::vector<int>& indexes, int minCode) {
  const int clear = 1 << minCode;
  int width = minCode + 1;
  // `clear` and `clear + 1` are reserved for clearing and for the end, so new strings are numbered
  // after them.
  int next = clear + 2;
  std::map<std::pair<int, int>, int> table;
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  auto put = [&](int code) {
    acc |= static_cast<std::uint32_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      out += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  };
  put(clear);
  if (indexes.empty()) {
    put(clear + 1);
  } else {
    int w = indexes[0];
    for (std::size_t k = 1; k < indexes.size(); ++k) {
      const int c = indexes[k];
      // `w` stands for the longest string known so far. While adding the next index gives another
      // known string, nothing is written and the search goes on from there.
      auto it = table.find({w, c});
      if (it != table.end()) {
        w = it->second;
        continue;
      }
      put(w);
      // Codes have at most 12 bits. Once 4096 is reached nothing more is added, and the rest is
      // written with the strings already there.
      if (next < 4096) {
        table[{w, c}] = next++;
        // The decoder adds each string one code later than this side, so the width grows one entry
        // late. With minCode 2, entry 8 makes `next` 9, above 1 << 3, and the codes go from 3 to 4
        // bits; growing at 8 would be too early for the decoder.
        if (next > (1 << width) && width < 12) ++width;
      }
      w = c;
    }
    put(w);
    put(clear + 1);
  }
  if (bits > 0) out += static_cast<char>(acc & 0xFF);
  return out;
}

void Table(std::string& s, const std::vector<std::uint32_t>& t, int depth) {
  // A GIF table has exactly 1 << depth entries, red first; missing ones are written as black.
  for (int k = 0; k < (1 << depth); ++k) {
    const std::uint32_t c = k < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(k)] : 0;
    s += static_cast<char>((c >> 16) & 0xFF);
    s += static_cast<char>((c >> 8) & 0xFF);
    s += static_cast<char>(c & 0xFF);
  }
}
}  // namespace

void ScriviGif(const fs::path& p, int screenW, int screenH,
               const std::vector<std::uint32_t>& global, int globalDepth,
               const std::vector<FrameGif>& frames) {
  std::string s = "GIF89a";
  Le16(s, screenW);
  Le16(s, screenH);
  // The top bit announces the table and the low three hold its depth less one, so a depth of 2 is
  // stored as 1 and means four colours.
  s += static_cast<char>(global.empty() ? 0 : (0x80 | ((globalDepth - 1) & 7)));
  s += '\0';
  s += '\0';
  if (!global.empty()) Table(s, global, globalDepth);
  for (const FrameGif& f : frames) {
    // A graphic control extension, which the reader skips.
    s += "\x21\xF9\x04";
    // The length is given because a plain literal would end at its first zero byte.
    s += std::string("\0\0\0\0", 4);
    s += '\0';
    s += ',';
    Le16(s, f.left);
    Le16(s, f.top);
    Le16(s, f.w);
    Le16(s, f.h);
    int packed = f.interlaced ? 0x40 : 0;
    if (!f.localTable.empty()) packed |= 0x80 | ((f.localDepth - 1) & 7);
    s += static_cast<char>(packed);
    if (!f.localTable.empty()) Table(s, f.localTable, f.localDepth);
    const int depth = f.localTable.empty() ? globalDepth : f.localDepth;
    // GIF allows no code size under 2, so even a picture with two colours uses 2.
    const int minCode = std::max(2, depth);
    std::vector<int> order;
    if (f.interlaced) {
      // Rows are stored in four passes. With ten rows the order is 0, 8, then 4, then 2, 6, then
      // 1, 3, 5, 7, 9.
      static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int r = kStart[pass]; r < f.h; r += kStep[pass])
          for (int x = 0; x < f.w; ++x)
            order.push_back(f.indexes[static_cast<std::size_t>(r * f.w + x)]);
    } else {
      order = f.indexes;
    }
    const std::string lzw = f.lzwPieno ? GifLzwPieno(order, minCode) : GifLzw(order, minCode);
    s += static_cast<char>(minCode);
    // The data goes out in blocks of up to 255 bytes, each after its length: 600 bytes become 255,
    // 255 and 90. The zero written after the loop ends the picture.
    for (std::size_t i = 0; i < lzw.size(); i += 255) {
      const std::size_t n = std::min<std::size_t>(255, lzw.size() - i);
      s += static_cast<char>(n);
      s += lzw.substr(i, n);
    }
    s += '\0';
  }
  s += ';';
  ScriviFile(p, s);
}

// JPEG is lossy even at quality 95, so a test should compare the colours it reads back with some
// tolerance. For grey, fill reduces the colour to one channel. The result is false when the file
// could not be written.
bool ScriviJpeg(const fs::path& p, int w, int h, std::uint32_t rgb, bool grey) {
  QImage img(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  img.fill(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  return img.save(QString::fromStdString(p.string()), "JPG", 95);
}

std::string FontDejaVu() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
std::string FontLiberation() {
  return "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
}

}  // namespace supporto

namespace supporto {

std::string ProblemiQpdf(const fs::path& pdf) {
  // Without the tool the check counts as passed, so the tests also run on a machine that lacks it.
  if (!StrumentoPresente("qpdf")) return {};
  const Esito e = Esegui({"qpdf", "--check", pdf.string()});
  // A warning counts as a problem whichever output it appears on.
  if (e.codice != 0 || e.out.find("WARNING") != std::string::npos ||
      e.err.find("WARNING") != std::string::npos)
    return "qpdf: " + e.out + e.err;
  return {};
}

std::string ProblemiRender(const fs::path& pdf) {
  if (!StrumentoPresente("pdftoppm")) return {};
  // A document without pages is complete, but a renderer has nothing to show.
  if (FilePdf(LeggiFile(pdf)).Pagine().empty()) return {};
  const fs::path out = pdf.parent_path() / "render-check";
  // 10 dpi is enough here, since every page is drawn and just the messages matter; the pictures
  // are not looked at.
  const Esito e = Esegui({"pdftoppm", "-r", "10", pdf.string(), out.string()});
  // Any text on the error output is a problem, even when the exit code is 0.
  if (e.codice != 0 || !e.err.empty()) return "pdftoppm: " + e.err;
  return {};
}

std::string ProblemiInfo(const fs::path& pdf) {
  if (!StrumentoPresente("pdfinfo")) return {};
  // Poppler takes a document without pages for a damaged one, though its page tree is complete.
  if (FilePdf(LeggiFile(pdf)).Pagine().empty()) return {};
  const Esito e = Esegui({"pdfinfo", pdf.string()});
  // The title must be listed too, so a file without one in its document information fails.
  if (e.codice != 0 || !e.err.empty() || e.out.find("Title:") == std::string::npos)
    return "pdfinfo: " + e.err;
  return {};
}

// The file's own table comes first, because its message names the wrong object, where a tool might
// repair the file and report less clearly.
std::string ProblemiFile(const fs::path& pdf) {
  const std::string bytes = LeggiFile(pdf);
  FilePdf f(bytes);
  std::string p = f.ControllaXref();
  if (!p.empty()) return p;
  // Looks for "0 0 R" as a whole reference. The character before keeps "10 0 R" out, and the
  // letter check after it keeps out the colour operator in "0 0 RG".
  if (std::regex_search(bytes, std::regex("[^0-9.]0 0 R(?![A-Za-z])")))
    return "a reference to object 0";
  p = ProblemiQpdf(pdf);
  if (!p.empty()) return p;
  p = ProblemiInfo(pdf);
  if (!p.empty()) return p;
  return ProblemiRender(pdf);
}

}  // namespace supporto
