// Building blocks of the PDF writer that need no writer state: number and string forms, the
// stream encoders, Windows-1252 conversions and big-endian reads.
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace q4pdf {

using Bytes = std::vector<std::uint8_t>;

// The largest magnitude the writer puts into a file. A whole value is written without a point, so
// a reader takes it for an integer, and readers refuse integers beyond 32 bits; nothing a page
// can show lies that far out.
constexpr double kLargestNumber = 2147483647.0;
// True for a value the writer may put into a file: finite and within kLargestNumber.
bool NumberFits(double value);
// True when every value fits.
bool NumbersFit(std::initializer_list<double> values);

// A number in plain decimal notation with "." as separator, rounded to `decimals` places (halves
// to even), no trailing zeros, "0" for a value that rounds to zero. Never locale-dependent. A
// value beyond kLargestNumber is written as that bound, a value that is not finite as "0": the
// calls that draw refuse such values before anything is formatted.
std::string FormatNumber(double value, int decimals = 3);
// A whole number in decimal digits.
std::string FormatInt(std::int64_t value);

// The value of the two hexadecimal digits at `at` of a colour text such as "#FF8000"; reading
// stops at the first character that is not a hex digit.
int HexPair(const std::string& s, std::size_t at);

// PDF literal-string escaping: backslash and both parentheses get a backslash in front.
std::string EscapeString(std::string_view text);
// A PDF text string (document properties, bookmark titles, notes, label prefixes) of a
// Windows-1252 text, with its delimiters: the escaped literal "(...)" when every byte means the
// same character in PDFDocEncoding, else UTF-16BE with its byte-order mark as "<FEFF...>", since
// the two encodings place the euro, the typographic quotes and the dashes differently.
std::string PdfTextString(std::string_view winAnsiText);

// A PDF name without its "/": characters outside the regular printable range, delimiters and
// "#" become "#xx". Empty stays empty.
std::string EscapeName(std::string_view name);
// True when the text can stand as a PDF name unchanged (not empty, only regular characters).
bool IsPlainName(std::string_view name);

// The PDF date form "D:YYYYMMDDHHmmSS+hh'mm'" of a moment, in the machine's time zone.
std::string PdfDate(std::time_t t);
// The same moment in ISO 8601 ("YYYY-MM-DDThh:mm:ss+hh:mm"), as XMP wants it.
std::string IsoDate(std::time_t t);

// Windows-1252: the Unicode value of a code (0 for the five codes without a character), and the
// conversions the writer's single-byte texts need at their edges.
std::uint32_t WinAnsiToUnicode(std::uint8_t code);
std::string WinAnsiToUtf8(std::string_view text);
// UTF-8 to Windows-1252; a character the code page lacks becomes "?".
std::string Utf8ToWinAnsi(std::string_view utf8);
// Text for an XML element or attribute value: UTF-8, markup characters as entities, characters
// that XML 1.0 forbids dropped.
std::string XmlText(std::string_view winAnsiText);

// The stream encoders, each producing exactly what the PDF filter of the same name decodes.
Bytes RunLengthEncode(const Bytes& in);
Bytes LZWEncode(const Bytes& in);
Bytes ASCII85Encode(const Bytes& in);
Bytes ASCIIHexEncode(const Bytes& in);

// The length of the line that starts at `at` when encoded data is written in lines of 80 bytes:
// 80, or what is left, or 79 where the 80th byte would leave the ASCII85 end marker "~>" split.
std::size_t DataLineLength(const Bytes& data, std::size_t at);

// Big-endian integer at an offset of a byte buffer; bytes past the end read as 0. Size 1, 2 or
// 4; signed unless `isUnsigned`.
std::int64_t ReadBigEndian(const Bytes& data, std::int64_t offset, int size, bool isUnsigned);

// The whole file; false, with `out` unchanged, when it cannot be read, is empty or is anything
// but a regular file (a folder, a pipe, a device).
bool ReadFileBytes(const std::string& path, Bytes& out);

}  // namespace q4pdf
