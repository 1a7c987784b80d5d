/*
 * Turns numbers, text, dates and binary data into the forms PDF syntax accepts, and reads raw
 * bytes back from files and buffers. Text comes in as one-byte WinAnsi codes, and WinAnsiToUnicode
 * is the common step towards the UTF-16 of PdfTextString and the UTF-8 of WinAnsiToUtf8 and
 * XmlText. The stream encoders return a complete encoded copy of their input, closed by the
 * filter's end marker, except that LZWEncode gives nothing for empty input. The functions can be
 * called in any order; the only storage kept between calls is LZWEncode's per-thread tables, which
 * it resets itself.
 */
#include "pdfwriter/PdfBase.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q4pdf {

bool NumberFits(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestNumber; }

bool NumbersFit(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), NumberFits);
}

// Writes plain decimal notation, because PDF has no exponent form, and std::to_chars keeps the
// point a "." whatever the locale. 12.500 becomes "12.5" and 3.000 becomes "3". A value that is
// not finite, or a text too long for the buffer, gives "0".
std::string FormatNumber(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  value = std::clamp(value, -kLargestNumber, kLargestNumber);
  if (decimals < 0) decimals = 0;
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return "0";
  std::string s(buf, res.ptr);
  // Only a text with a point is trimmed; without this test "100" would shrink to "1".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative value rounds to "-0.000" with 3 decimals and is trimmed to "-0", which is
  // written as plain zero.
  if (s == "-0" || s.empty()) return "0";
  return s;
}

std::string FormatInt(std::int64_t value) {
  // Enough for the longest value: the smallest 64-bit integer takes 20 characters with its sign.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// Brackets are escaped even when balanced, so no text can end the string early. "a(b" gives
// "a\(b". The surrounding brackets are the caller's to add.
std::string EscapeString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    out += c;
  }
  return out;
}

namespace {
// Writes the low 16 bits only, which is enough for what WinAnsiToUnicode returns.
void AppendHex4(std::string& out, std::uint32_t u) {
  static const char* kHex = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 15];
}

// True for printable ASCII that is no PDF delimiter. "#" is refused as well, since it starts an
// escape inside a name; the space falls below 0x21.
bool IsRegularNameChar(unsigned char c) {
  if (c < 0x21 || c > 0x7E) return false;
  switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
    case '#':
      return false;
    default:
      return true;
  }
}

// Pads with zeros on the left and drops the sign: 7 in width 2 gives "07". A longer number is not
// cut.
void AppendPadded(std::string& out, int value, int width) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, value < 0 ? -value : value);
  for (int n = static_cast<int>(res.ptr - buf); n < width; ++n) out += '0';
  out.append(buf, res.ptr);
}

struct LocalTime {
  std::tm tm{};
  long offsetSeconds = 0;
};

LocalTime ToLocal(std::time_t t) {
  LocalTime lt;
  localtime_r(&t, &lt.tm);
  // The offset from UTC at that very moment, daylight saving included, so a summer and a winter
  // date can differ.
  lt.offsetSeconds = lt.tm.tm_gmtoff;
  return lt;
}

// Indexed by the code minus 0x80; a 0 marks a code that has no character.
const std::array<std::uint16_t, 32> kWinAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Stops at three bytes, which covers code points up to 0xFFFF; the callers pass only values from
// WinAnsiToUnicode.
void AppendUtf8(std::string& out, std::uint32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}
}  // namespace

// A space becomes "#20", so "A B" gives "A#20B". The leading "/" is not added.
std::string EscapeName(std::string_view name) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    if (IsRegularNameChar(c)) {
      out += static_cast<char>(c);
    } else if (c != 0) {  // a name cannot hold the byte 0, not even escaped
      out += '#';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!IsRegularNameChar(c)) return false;
  return true;
}

std::string PdfDate(std::time_t t) {
  LocalTime lt = ToLocal(t);
  std::string s = "D:";
  AppendPadded(s, lt.tm.tm_year + 1900, 4);
  AppendPadded(s, lt.tm.tm_mon + 1, 2);
  AppendPadded(s, lt.tm.tm_mday, 2);
  AppendPadded(s, lt.tm.tm_hour, 2);
  AppendPadded(s, lt.tm.tm_min, 2);
  AppendPadded(s, lt.tm.tm_sec, 2);
  long off = lt.offsetSeconds;
  // The sign is written first and the offset then made positive, so hours and minutes divide
  // cleanly: -12600 seconds gives "-03'30'".
  s += off < 0 ? '-' : '+';
  if (off < 0) off = -off;
  AppendPadded(s, static_cast<int>(off / 3600), 2);
  s += '\'';
  AppendPadded(s, static_cast<int>((off % 3600) / 60), 2);
  s += '\'';
  return s;
}

// The same local time and offset as PdfDate, in the form XML metadata uses: the offset of -12600
// seconds reads "-03:30" here.
std::string IsoDate(std::time_t t) {
  LocalTime lt = ToLocal(t);
  std::string s;
  AppendPadded(s, lt.tm.tm_year + 1900, 4);
  s += '-';
  AppendPadded(s, lt.tm.tm_mon + 1, 2);
  s += '-';
  AppendPadded(s, lt.tm.tm_mday, 2);
  s += 'T';
  AppendPadded(s, lt.tm.tm_hour, 2);
  s += ':';
  AppendPadded(s, lt.tm.tm_min, 2);
  s += ':';
  AppendPadded(s, lt.tm.tm_sec, 2);
  long off = lt.offsetSeconds;
  s += off < 0 ? '-' : '+';
  if (off < 0) off = -off;
  AppendPadded(s, static_cast<int>(off / 3600), 2);
  s += ':';
  AppendPadded(s, static_cast<int>((off % 3600) / 60), 2);
  return s;
}

std::string PdfTextString(std::string_view winAnsiText) {
  bool sameInPdfDoc = true;
  for (unsigned char c : winAnsiText)
    // 0x18-0x1F are accents and 0x80-0xA0 other characters in PDFDocEncoding.
    if ((c >= 0x18 && c <= 0x1F) || (c >= 0x80 && c <= 0xA0)) {
      sameInPdfDoc = false;
      break;
    }
  // A string where the two encodings agree stays a readable literal. One differing byte sends the
  // whole string to UTF-16, as the two forms cannot be mixed: "A" followed by 0x80 gives
  // "<FEFF004120AC>", where FEFF is the byte order mark that announces UTF-16.
  if (sameInPdfDoc) {
    std::string literal = "(";
    literal += EscapeString(winAnsiText);
    return literal += ')';
  }
  std::string out = "<FEFF";
  out.reserve(5 + 4 * winAnsiText.size() + 1);
  for (unsigned char c : winAnsiText) {
    std::uint32_t u = WinAnsiToUnicode(c);
    if (u == 0 && c != 0) u = '?';  // the five codes without a character
    AppendHex4(out, u);
  }
  return out + ">";
}

// Outside 0x80-0x9F the code is its own Unicode value. A result of 0 for a code other than 0 means
// no character is assigned, which callers must test for.
std::uint32_t WinAnsiToUnicode(std::uint8_t code) {
  if (code >= 0x80 && code < 0xA0) return kWinAnsiHigh[code - 0x80];
  return code;
}

std::string WinAnsiToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    std::uint32_t u = WinAnsiToUnicode(c);
    if (u == 0 && c != 0) u = '?';
    AppendUtf8(out, u);
  }
  return out;
}

// The bytes E2 82 AC combine to 0x20AC, which is found at index 0 of the table and gives 0x80. A
// character WinAnsi lacks becomes one "?".
std::string Utf8ToWinAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t u = 0;
    int extra = 0;
    if (c < 0x80) {
      u = c;
    } else if ((c & 0xE0) == 0xC0) {
      u = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      u = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      u = c & 0x07;
      extra = 3;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool ok = i + static_cast<std::size_t>(extra) < utf8.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      u = (u << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    i += 1 + extra;
    // These ranges have the same value in both encodings. 0x80-0x9F is left out because WinAnsi
    // keeps other characters there.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += static_cast<char>(u);
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k)
      if (kWinAnsiHigh[k] != 0 && kWinAnsiHigh[k] == u) mapped = static_cast<char>(0x80 + k);
    out += mapped;
  }
  return out;
}

std::string XmlText(std::string_view winAnsiText) {
  std::string out;
  out.reserve(winAnsiText.size());
  for (unsigned char c : winAnsiText) {
    switch (c) {
      case '&':
        out += "&amp;";
        // Goes on with the next character of the loop, past the tests after the switch.
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '\'':
        out += "&apos;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      default:
        break;
    }
    // XML 1.0 allows no control characters below 0x20 but these three, not even escaped, so they
    // are dropped. Codes without a character are dropped too, where WinAnsiToUtf8 would put a "?".
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    std::uint32_t u = WinAnsiToUnicode(c);
    if (u == 0) continue;
    AppendUtf8(out, u);
  }
  return out;
}

// ---- encoders ------------------------------------------------------------------------------

Bytes RunLengthEncode(const Bytes& in) {
  Bytes out;
  const std::size_t n = in.size();
  out.reserve(n + n / 128 + 2);
  std::size_t i = 0;
  while (n > 0 && i < n) {
    const std::size_t last = n - 1;
    if (i == last) {
      out.push_back(0);
      out.push_back(in[i]);
      ++i;
    } else if (in[i] == in[i + 1]) {
      std::size_t count = 1;
      while (i + count <= last && in[i + count] == in[i] && count < 128) ++count;
      // A run is written as 257 minus its length and then the byte, so lengths 2 to 128 give 255
      // down to 129. The bytes A A A B C become 254 A, 1 B C, 128.
      out.push_back(static_cast<std::uint8_t>(257 - count));
      out.push_back(in[i]);
      i += count;
    } else {
      // Collects bytes up to the start of the next run, the end of the data or 128 bytes. At least
      // one is always taken, since the branch above has ruled out a run at i.
      std::size_t len = 0, k = i;
      while (len < 128) {
        if (k == last) {
          ++len;
          ++k;
          break;
        }
        if (in[k] == in[k + 1]) break;
        ++len;
        ++k;
      }
      out.push_back(static_cast<std::uint8_t>(len - 1));
      out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                 in.begin() + static_cast<std::ptrdiff_t>(i + len));
      i += len;
    }
  }
  // 128 is the end marker. Neither kind of block can begin with it: literals use 0 to 127 and runs
  // 129 to 255.
  out.push_back(128);
  return out;
}

namespace {
// Packs codes of varying width into bytes, highest bit first. Fewer than 8 bits stay pending
// between calls, so a 12-bit code needs at most 19 bits of the accumulator. A code must fit its
// width, or it would spill into the bits before it.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  void Put(std::uint32_t code, int width) {
    acc_ = (acc_ << width) | code;
    bits_ += width;
    while (bits_ >= 8) {
      bits_ -= 8;
      out_.push_back(static_cast<std::uint8_t>((acc_ >> bits_) & 0xFF));
    }
    acc_ &= (1u << bits_) - 1u;
  }
  void Flush() {
    // The last partial byte is filled with zero bits on the right.
    if (bits_ > 0) out_.push_back(static_cast<std::uint8_t>((acc_ << (8 - bits_)) & 0xFF));
    bits_ = 0;
    acc_ = 0;
  }

 private:
  Bytes& out_;
  std::uint32_t acc_ = 0;
  int bits_ = 0;
};
}  // namespace

// p is the code of the string matched so far. While p plus the next byte is in the table the match
// grows; otherwise p is written, the longer string is added and p restarts at that byte. Three
// bytes of 65 give the codes 256, 65, 258, 257.
Bytes LZWEncode(const Bytes& in) {
  Bytes out;
  if (in.empty()) return out;
  out.reserve(in.size() + in.size() / 2 + 16);
  constexpr int kSlots = 5021;
  static thread_local std::array<std::int32_t, kSlots + 1> code;
  static thread_local std::array<std::int32_t, kSlots + 1> prefix;
  static thread_local std::array<std::uint8_t, kSlots + 1> suffix;
  BitWriter bw(out);
  std::int32_t p = in[0];
  // Starting at the full mark makes the first pass write the clear code and empty the table.
  std::int32_t next = 4095;
  int width = 9;
  auto widen = [&]() {
    // The width grows as soon as entry 511, 1023 or 2047 is added, one code early, as PDF's LZW
    // filter expects by default. Moving the switch would make the decoder read wrong widths.
    if (next == 511) width = 10;
    if (next == 1023) width = 11;
    if (next == 2047) width = 12;
  };
  const std::size_t last = in.size() - 1;
  for (std::size_t j = 0; j <= last; ++j) {
    if (next == 4095) {
      bw.Put(256, width);
      // Only code needs clearing: prefix and suffix are read just for slots whose code is not -1.
      // The table fills when an entry is added, and p is then a single byte, so it stays valid
      // after the clear.
      code.fill(-1);
      next = 257;
      width = 9;
    }
    if (j != last) {
      const std::uint8_t c = in[j + 1];
      // The XOR of two values below 4096 stays below 4096 and so within the table. 5021 is prime,
      // so the fixed step reaches every slot, and at most 3838 entries (258 to 4095) are in use:
      // the search always ends.
      int h = (c << 4) ^ p;
      const int step = h == 0 ? 1 : kSlots - h;
      bool found = false;
      while (true) {
        if (code[h] == -1) break;
        if (prefix[h] == p && suffix[h] == c) {
          found = true;
          break;
        }
        h -= step;
        if (h < 0) h += kSlots;
      }
      if (found) {
        p = code[h];
      } else {
        ++next;
        code[h] = next;
        prefix[h] = p;
        suffix[h] = c;
        bw.Put(static_cast<std::uint32_t>(p), width);
        widen();
        p = c;
      }
    } else {
      bw.Put(static_cast<std::uint32_t>(p), width);
      // The decoder adds an entry for this last code too, so the count moves on to give the end
      // code 257 the width it will read.
      ++next;
      widen();
    }
  }
  bw.Put(257, width);
  bw.Flush();
  return out;
}

Bytes ASCII85Encode(const Bytes& in) {
  Bytes out;
  out.reserve(in.size() / 4 * 5 + 8);
  std::size_t i = 0;
  while (i < in.size()) {
    const std::size_t k = std::min<std::size_t>(4, in.size() - i);
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b) v = (v << 8) | (b < k ? in[i + b] : 0u);
    // Only a full group of zeros may be shortened to "z"; a partial one needs its digits to show
    // its length.
    if (k == 4 && v == 0) {
      out.push_back('z');
    } else {
      std::uint8_t digits[5];
      for (int d = 4; d >= 0; --d) {
        digits[d] = static_cast<std::uint8_t>(v % 85 + 33);
        v /= 85;
      }
      // k bytes give k + 1 digits, the missing bytes counting as 0. The single byte 65 gives the
      // digits 20 and 75, written "5l".
      out.insert(out.end(), digits, digits + k + 1);
    }
    i += k;
  }
  out.push_back('~');
  out.push_back('>');
  return out;
}

Bytes ASCIIHexEncode(const Bytes& in) {
  static const char* kHex = "0123456789ABCDEF";
  Bytes out;
  out.reserve(in.size() * 2 + 1);
  for (std::uint8_t b : in) {
    out.push_back(static_cast<std::uint8_t>(kHex[b >> 4]));
    out.push_back(static_cast<std::uint8_t>(kHex[b & 15]));
  }
  out.push_back('>');
  return out;
}

std::size_t DataLineLength(const Bytes& data, std::size_t at) {
  const std::size_t n = data.size();
  if (at >= n) return 0;
  std::size_t len = std::min<std::size_t>(80, n - at);
  // Keeps the closing "~>" on one line. With 81 bytes the first line would end just after the "~",
  // so it takes 79 and the next line takes 2.
  if (n >= 2 && data[n - 2] == '~' && data[n - 1] == '>' && at + len == n - 1) --len;
  return len;
}

// Bytes outside the data read as 0, and a size other than 1, 2 or 4 gives 0. The bytes FF FE are
// 65534 unsigned and -2 signed; a single byte is never taken as signed.
std::int64_t ReadBigEndian(const Bytes& data, std::int64_t offset, int size, bool isUnsigned) {
  auto at = [&](std::int64_t k) -> std::int64_t {
    if (k < 0 || k >= static_cast<std::int64_t>(data.size())) return 0;
    return data[static_cast<std::size_t>(k)];
  };
  switch (size) {
    case 1:
      return at(offset);
    case 2: {
      std::int64_t v = at(offset) * 256 + at(offset + 1);
      if (!isUnsigned && v > 32767) v -= 65536;
      return v;
    }
    case 4: {
      std::int64_t v =
          ((at(offset) * 256 + at(offset + 1)) * 256 + at(offset + 2)) * 256 + at(offset + 3);
      if (!isUnsigned && v > 2147483647) v -= 4294967296LL;
      return v;
    }
    default:
      return 0;
  }
}

bool ReadFileBytes(const std::string& path, Bytes& out) {
  // Opened without waiting (a pipe would wait for a writer for ever) and checked on the open
  // file itself, so nothing can take its place in between: a folder reports no length to trust.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false;
  struct stat st {};
  // An empty file fails like a missing one.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    Bytes data(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // out is replaced only after a full read. If the file shrank meanwhile, the call fails and out
    // keeps what it held.
    if (got == data.size()) {
      out.swap(data);
      ok = true;
    }
  }
  ::close(fd);
  return ok;
}

// Stops at the first character that is no hex digit or at the end of the string: "4G" gives 4 and
// not 64. Without a digit the result is 0, the same as for "00".
int HexPair(const std::string& s, std::size_t at) {
  int v = 0;
  for (std::size_t k = at; k < at + 2 && k < s.size(); ++k) {
    const char c = s[k];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    v = v * 16 + d;
  }
  return v;
}

}  // namespace q4pdf
