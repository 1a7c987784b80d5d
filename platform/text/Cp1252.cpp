/*
 * Converts text to and from single bytes through one 32-entry table for 0x80 to 0x9F; every other
 * byte equals its character number. Encoding and the representability test share one lookup, so a
 * text that passes the test is encoded without a substituted "?".
 */
#include "platform/text/Cp1252.h"

#include <array>

namespace q4::text {
namespace {

// Characters of the bytes 0x80 to 0x9F; the unassigned ones keep their own number.
constexpr std::array<char16_t, 32> kAlti = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character, or -1 when the code page lacks it.
int ByteDi(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  // The index is the distance from 0x80: U+20AC at index 0 gives 0x80, U+0178 at index 31 gives
  // 0x9F.
  for (std::size_t i = 0; i < kAlti.size(); ++i)
    if (kAlti[i] == c) return 0x80 + static_cast<int>(i);
  return -1;
}

}  // namespace

QByteArray CodificaCp1252(QStringView testo) {
  QByteArray out;
  out.reserve(testo.size());
  for (qsizetype i = 0; i < testo.size(); ++i) {
    const char16_t c = testo[i].unicode();
    // A pair uses up two units for one "?"; a surrogate standing alone goes on to the lookup,
    // finds no byte and gives its own "?".
    if (QChar::isHighSurrogate(c) && i + 1 < testo.size() &&
        QChar::isLowSurrogate(testo[i + 1].unicode())) {
      out.append('?');
      ++i;
      continue;
    }
    const int b = ByteDi(c);
    out.append(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

QString DecodificaCp1252(QByteArrayView byte) {
  QString out;
  out.resize(byte.size());
  QChar* d = out.data();
  for (qsizetype i = 0; i < byte.size(); ++i) {
    const auto b = static_cast<unsigned char>(byte[i]);
    d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kAlti[b - 0x80]) : QChar(b);
  }
  return out;
}

bool RappresentabileCp1252(QStringView testo) {
  for (QChar c : testo)
    if (ByteDi(c.unicode()) < 0) return false;
  return true;
}

}  // namespace q4::text
