// The four stream encoders: their exact bytes, and that a PDF reader decodes them back.
#include <gtest/gtest.h>

#include <random>

#include "pdfwriter/clsScrittorePDF.h"
#include "tests/pdfwriter/Supporto.h"

using namespace supporto;
using q4pdf::Bytes;

namespace {

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A minimal PDF of our own holding one stream with the filter, so a reader can decode it.
std::string PdfWithStream(const Bytes& data, const std::string& filter) {
  std::string s = "%PDF-1.3\n";
  // Each offset is taken just before its object is appended, so it points at the object's first
  // digit. The xref table at the end is built from these, in object order 1 to 3.
  std::vector<std::size_t> off;
  off.push_back(s.size());
  s += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  off.push_back(s.size());
  s += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
  off.push_back(s.size());
  s += "3 0 obj\n<< /Length " + std::to_string(data.size()) + " /Filter /" + filter +
       " >>\nstream\n" + S(data) + "\nendstream\nendobj\n";
  const std::size_t xref = s.size();
  s += "xref\n0 4\n0000000000 65535 f\r\n";
  for (std::size_t o : off) {
    std::string d = std::to_string(o);
    // An xref entry must be exactly 20 bytes: ten digits, padded with zeros, then ten more for the
    // generation, the n and CR LF.
    s += std::string(10 - d.size(), '0') + d + " 00000 n\r\n";
  }
  s += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return s;
}

Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(gen());
  return b;
}

}  // namespace

// A length byte L below 128 announces L + 1 literal bytes, one above 128 repeats the next byte 257
// - L times, and 128 ends the data. So AAAB is 254 65 (three A), 0 66 (one literal B), 128.
TEST(Encoders, RunLengthExactBytes) {
  struct Case {
    Bytes in, want;
  } cases[] = {
      {B("AAAB"), {254, 65, 0, 66, 128}},
      {B("ABCC"), {1, 65, 66, 255, 67, 128}},
      {B("A"), {0, 65, 128}},
      {{}, {128}},
      {B("ABBC"), {0, 65, 255, 66, 0, 67, 128}},
  };
  for (const Case& c : cases) EXPECT_EQ(q4pdf::RunLengthEncode(c.in), c.want);
  EXPECT_EQ(q4pdf::RunLengthEncode(Bytes(128, 7)), (Bytes{129, 7, 128}));
  EXPECT_EQ(q4pdf::RunLengthEncode(Bytes(129, 7)), (Bytes{129, 7, 0, 7, 128}));
  Bytes diff(200);
  for (std::size_t i = 0; i < diff.size(); ++i) diff[i] = static_cast<std::uint8_t>(i);
  const Bytes r = q4pdf::RunLengthEncode(diff);
  // Two literal blocks: a length byte with 128 bytes, one with the other 72, and the end mark, 203
  // in all. The second length byte sits at index 129 and holds 72 - 1.
  ASSERT_EQ(r.size(), 1 + 128 + 1 + 72 + 1u);
  EXPECT_EQ(r[0], 127);
  EXPECT_EQ(r[129], 71);
  const Bytes r129 = q4pdf::RunLengthEncode(Bytes(diff.begin(), diff.begin() + 129));
  EXPECT_EQ(r129[0], 127);
  EXPECT_EQ(r129[129], 0);
}

TEST(Encoders, LzwExactBytes) {
  // Codes 256 (clear), 65 and 257 (end) at 9 bits each make 27 bits, filled up with zeros to 4
  // bytes.
  EXPECT_EQ(q4pdf::LZWEncode(Bytes{65}), (Bytes{0x80, 0x10, 0x60, 0x20}));
  // The second AB goes out as 258, the first entry added to the table: 256 65 66 258 257, 45 bits
  // in 6 bytes.
  EXPECT_EQ(q4pdf::LZWEncode(B("ABAB")), (Bytes{0x80, 0x10, 0x48, 0x50, 0x28, 0x08}));
  // Empty input yields no clear or end code at all, unlike the other three encoders, which still
  // write their end mark.
  EXPECT_TRUE(q4pdf::LZWEncode({}).empty());
}

TEST(Encoders, AsciiExactBytes) {
  // Four zero bytes shrink to z. The lone 1 is padded to 0x01000000, whose first two base-85
  // digits are 0 and 27, so ! and <; one byte leaves two characters.
  EXPECT_EQ(S(q4pdf::ASCII85Encode(Bytes{0, 0, 0, 0, 1})), "z!<~>");
  EXPECT_EQ(S(q4pdf::ASCII85Encode({})), "~>");
  EXPECT_EQ(S(q4pdf::ASCII85Encode(Bytes(8, 0))), "zz~>");
  EXPECT_EQ(S(q4pdf::ASCII85Encode(Bytes(3, 0))), "!!!!~>");
  EXPECT_EQ(S(q4pdf::ASCII85Encode(Bytes{0, 0, 1, 0})), "!!!$\"~>");  // not "z"
  EXPECT_EQ(S(clsScrittorePDF::prToASCII85(B("Man "))), "9jqo^~>");
  EXPECT_EQ(S(q4pdf::ASCIIHexEncode(Bytes{1, 171})), "01AB>");
  EXPECT_EQ(S(q4pdf::ASCIIHexEncode({})), ">");
}

// Each encoder's output goes back to its input through qpdf's decoders.
TEST(Encoders, DecodeBackThroughQpdf) {
  if (!StrumentoPresente("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  CartellaTemporanea dir;
  Bytes runs;
  // Lengths grow from 1 to 274 (39 * 7 + 1), so the later runs exceed the 128-byte limit of one
  // repeat.
  for (int k = 0; k < 40; ++k)
    runs.insert(runs.end(), static_cast<std::size_t>(k * 7 % 300 + 1),
                static_cast<std::uint8_t>(k));
  const std::vector<std::pair<std::string, Bytes>> inputs = {
      {"empty", {}},
      {"one byte", {42}},
      {"runs", runs},
      {"random", Random(5000, 1)},
      {"random, table cleared often", Random(70000, 2)},
      {"text", B(std::string(3000, 'x') + "abcabcabcabd" + std::string(500, ' '))},
  };
  const std::vector<std::pair<std::string, Bytes (*)(const Bytes&)>> encoders = {
      {"RunLengthDecode", q4pdf::RunLengthEncode},
      {"LZWDecode", q4pdf::LZWEncode},
      {"ASCII85Decode", q4pdf::ASCII85Encode},
      {"ASCIIHexDecode", q4pdf::ASCIIHexEncode},
  };
  for (const auto& [filter, encode] : encoders) {
    for (const auto& [what, in] : inputs) {
      const fs::path file = dir / (filter + ".pdf");
      ScriviFile(file, PdfWithStream(encode(in), filter));
      const Esito e = Esegui({"qpdf", "--show-object=3", "--filtered-stream-data", file.string()});
      EXPECT_EQ(e.codice, 0) << filter << " / " << what << ": " << e.err;
      EXPECT_EQ(e.err, "") << filter << " / " << what;
      EXPECT_TRUE(e.out == S(in)) << filter << " / " << what << ": " << e.out.size()
                                  << " bytes back for " << in.size();
    }
  }
}

// Random data fills the LZW table: after 4095 codes a 12-bit clear follows, then 9-bit codes.
TEST(Encoders, LzwClearsAtFullTable) {
  const Bytes in = Random(20000, 3);
  const Bytes out = q4pdf::LZWEncode(in);
  // Read the codes back with the widths a decoder uses.
  std::size_t bit = 0;
  auto read = [&](int w) {
    int v = 0;
    for (int k = 0; k < w; ++k, ++bit) v = (v << 1) | ((out[bit / 8] >> (7 - bit % 8)) & 1);
    return v;
  };
  ASSERT_EQ(read(9), 256);
  int next = 258, width = 9, codes = 0, clears = 0;
  bool first = true;
  while (bit + static_cast<std::size_t>(width) <= out.size() * 8) {
    const int c = read(width);
    if (c == 257) break;
    if (c == 256) {
      EXPECT_EQ(width, 12);
      ++clears;
      next = 258;
      width = 9;
      first = true;
      continue;
    }
    ++codes;
    // The first code after a clear adds no entry, since an entry needs the code before it.
    if (!first) ++next;
    first = false;
    // The width grows one code early: it becomes 10 when next reaches 511, not 512.
    if (next + 1 >= (1 << width) && width < 12) ++width;  // EarlyChange 1
  }
  EXPECT_GE(clears, 3);
  EXPECT_GT(codes, 4000);
}
