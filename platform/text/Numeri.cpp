/*
 * Writes and reads numbers as text without consulting a locale. Writing takes the shortest
 * round-trip digits from std::to_chars, splits them into digits and exponent, and lays them out
 * again in plain or exponent form; the comma and point variants differ only in separator and
 * leading blank. The strict readers rewrite the whole text into the spelling std::from_chars
 * accepts, while the lenient ones collect a leading number and stop where it ends. The flag reader
 * tries its words first and then the strict number reader. No state is kept between calls.
 */
#include "platform/text/Numeri.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace q4::text {
namespace {

// A finite non-zero value as significant digits d1 d2 … and the decimal exponent of d1.
struct Cifre {
  bool negativo = false;
  std::string cifre;  // no trailing zeros, at least one digit
  // Power of ten of the first digit: 1234.5 is "12345" with 3, and 0.05 is "5" with -2.
  int esponente = 0;
};

// Reads the scientific text of std::to_chars: [-]d[.ddd]e(+|-)xx.
Cifre LeggiScientifico(const char* p, const char* fine) {
  Cifre c;
  if (p < fine && *p == '-') {
    c.negativo = true;
    ++p;
  }
  while (p < fine && *p != 'e') {
    if (*p != '.') c.cifre.push_back(*p);
    ++p;
  }
  if (p < fine) ++p;  // 'e'
  int esp = 0;
  // std::from_chars accepts a minus but no plus, so the "+" of "e+05" is stepped over first.
  std::from_chars(p[0] == '+' ? p + 1 : p, fine, esp);
  c.esponente = esp;
  while (c.cifre.size() > 1 && c.cifre.back() == '0') c.cifre.pop_back();
  return c;
}

// The shortest digits that read back to v, rounded to at most `massimo` significant ones.
template <class F>
Cifre CifreDi(F v, int massimo) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  Cifre c = LeggiScientifico(buf, r.ptr);
  // The precision counts the digits after the first, hence massimo - 1. The new text is parsed
  // again because rounding can leave zeros to strip or change the exponent: 0.30000000000000004 at
  // 15 digits comes back as "3" with exponent -1.
  if (static_cast<int>(c.cifre.size()) > massimo) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, massimo - 1);
    c = LeggiScientifico(buf, r.ptr);
  }
  return c;
}

// The runtime's general number form. `massimo` significant digits; the exponent form from
// 10^massimo up and below 10^-4, as the runtime prints Single (7) and Double (15) values.
template <class F>
QString Generale(F v, int massimo, char separatore, bool spazioSegno) {
  std::string s;
  // Infinities and NaN are written as "0" too, and a negative zero loses its sign here.
  if (!std::isfinite(v) || v == 0) {
    s = "0";
  } else {
    const Cifre c = CifreDi(v, massimo);
    if (c.negativo) s.push_back('-');
    const int n = static_cast<int>(c.cifre.size());
    // The exponent tested is the one after rounding: the Double 999999999999999.9 rounds up to
    // exponent 15 and is written "1E+15".
    if (c.esponente < -4 || c.esponente >= massimo) {
      s.push_back(c.cifre[0]);
      if (n > 1) {
        s.push_back(separatore);
        s.append(c.cifre, 1, std::string::npos);
      }
      s.push_back('E');
      s.push_back(c.esponente < 0 ? '-' : '+');
      std::string e = std::to_string(std::abs(c.esponente));
      // The exponent has at least two digits, so 5 becomes "05", while 100 keeps its three.
      if (e.size() < 2) e.insert(0, 1, '0');
      s += e;
    } else if (c.esponente >= 0) {
      // Digits that belong before the separator. "3" with exponent 2 needs 3 and is padded to
      // "300"; "1275" with exponent 1 needs 2 and is split into "12,75".
      const int intere = c.esponente + 1;
      if (n <= intere) {
        s += c.cifre;
        s.append(static_cast<std::size_t>(intere - n), '0');
      } else {
        s.append(c.cifre, 0, static_cast<std::size_t>(intere));
        s.push_back(separatore);
        s.append(c.cifre, static_cast<std::size_t>(intere), std::string::npos);
      }
    } else {
      s.push_back('0');
      s.push_back(separatore);
      // One zero fewer than the size of the exponent, as the "0" before the separator is already
      // written: exponent -2 with digit "5" gives "0,05".
      s.append(static_cast<std::size_t>(-c.esponente - 1), '0');
      s += c.cifre;
    }
  }
  if (spazioSegno && s[0] != '-') s.insert(0, 1, ' ');
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString Intero(long long v, bool spazioSegno) {
  char buf[32];
  char* p = buf;
  if (spazioSegno && v >= 0) *p++ = ' ';
  const auto r = std::to_chars(p, buf + sizeof buf, v);
  return QString::fromLatin1(buf, r.ptr - buf);
}

bool Cifra(QChar c) { return c >= u'0' && c <= u'9'; }

// The whole text in the user's format as the text std::from_chars reads ("-12.5e3"),
// with the decimal order of the number (digits before the separator + exponent) for telling
// overflow from underflow. False when the text is no number.
bool TestoLocale(QStringView testo, std::string& out, long long& ordine) {
  const QStringView t = testo.trimmed();
  qsizetype i = 0;
  const qsizetype n = t.size();
  out.clear();
  if (i < n && (t[i] == u'+' || t[i] == u'-')) {
    if (t[i] == u'-') out.push_back('-');
    ++i;
  }
  int cifre = 0;
  bool separatore = false;
  long long intereSignificative = 0;
  bool significativa = false;
  for (; i < n; ++i) {
    const QChar c = t[i];
    if (Cifra(c)) {
      out.push_back(static_cast<char>(c.unicode()));
      ++cifre;
      if (c != u'0') significativa = true;
      // Leading zeros do not count, later ones do: "007,5" counts 1 and "100" counts 3.
      if (!separatore && significativa) ++intereSignificative;
    } else if (c == u',' && !separatore) {
      separatore = true;
      out.push_back('.');
    } else {
      break;
    }
  }
  if (cifre == 0) return false;
  long long esponente = 0;
  if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
    ++i;
    out.push_back('e');
    bool meno = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
      meno = t[i] == u'-';
      if (meno) out.push_back('-');
      ++i;
    }
    int cifreEsp = 0;
    for (; i < n && Cifra(t[i]); ++i, ++cifreEsp) {
      out.push_back(static_cast<char>(t[i].unicode()));
      // The number stops growing once it has six digits, so a very long exponent cannot overflow
      // it; the text passed on keeps all its digits.
      if (esponente < 100000) esponente = esponente * 10 + (t[i].unicode() - u'0');
    }
    if (cifreEsp == 0) return false;
    if (meno) esponente = -esponente;
  }
  // Whatever stopped the scan early, such as a second comma or the letters of "12 mm", makes the
  // whole text no number.
  if (i != n) return false;
  // "12,5e3" has order 2 + 3 = 5, and "1e-400" has 1 - 400 = -399, which LeggiLocale turns into 0
  // when the conversion reports it out of range. Zeros alone get the lowest order, so they can
  // never pass for too large.
  ordine = significativa ? intereSignificative + esponente : std::numeric_limits<long long>::min();
  return true;
}

template <class F>
std::optional<F> LeggiLocale(QStringView testo) {
  std::string s;
  long long ordine = 0;
  if (!TestoLocale(testo, s, ordine)) return std::nullopt;
  F v{};
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (ordine > 0) return std::nullopt;  // too large
    return F(0);                          // too small: reads as 0
  }
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  if (v == 0) v = 0;  // no negative zero
  return v;
}

// Narrower than QChar::isSpace: a carriage return or a no-break space is not passed over and ends
// the number in Val.
bool Vuoto(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

}  // namespace

QString CStrSingle(float v) { return Generale(v, 7, ',', false); }
QString CStrDouble(double v) { return Generale(v, 15, ',', false); }
QString CStrLong(long long v) { return Intero(v, false); }
QString StrSingle(float v) { return Generale(v, 7, '.', true); }
QString StrDouble(double v) { return Generale(v, 15, '.', true); }
QString StrLong(long long v) { return Intero(v, true); }

std::optional<double> CDbl(QStringView testo) { return LeggiLocale<double>(testo); }
std::optional<float> CSng(QStringView testo) { return LeggiLocale<float>(testo); }

std::optional<double> NumeroDecimale(QStringView testo) {
  qsizetype i = 0;
  const qsizetype n = testo.size();
  while (i < n && testo[i].isSpace()) ++i;
  std::string cifre;
  if (i < n && (testo[i] == u'-' || testo[i] == u'+')) {
    if (testo[i] == u'-') cifre += '-';
    ++i;
  }
  bool unaCifra = false, separatore = false;
  for (; i < n; ++i) {
    const QChar c = testo[i];
    if (c >= u'0' && c <= u'9') {
      cifre += char(c.unicode());
      unaCifra = true;
    } else if ((c == u',' || c == u'.') && !separatore) {
      cifre += '.';
      separatore = true;
    } else {
      break;
    }
  }
  if (!unaCifra) return std::nullopt;
  double v = 0;
  const char* primo = cifre.data();
  const auto [fine, ec] = std::from_chars(primo, primo + cifre.size(), v);
  (void)fine;
  // A value too small for a double is reported as out of range as well, so it gives nothing here
  // where CDbl gives 0.
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return v;
}

double Val(QStringView testo) {
  // The characters that count, blanks, tabs and line feeds left out.
  QString t;
  t.reserve(testo.size());
  // The blanks go before any parsing, so "1 2 3" reads as 123 and "& H 1F" as hexadecimal.
  for (QChar c : testo)
    if (!Vuoto(c)) t.append(c);
  const qsizetype n = t.size();
  qsizetype i = 0;

  if (n >= 2 && t[0] == u'&') {
    const QChar k = t[1].toUpper();
    const int base = k == u'H' ? 16 : k == u'O' ? 8 : 0;
    if (base == 0) return 0;
    std::uint64_t v = 0;
    int cifre = 0;
    for (i = 2; i < n; ++i) {
      const char16_t c = t[i].unicode();
      int d = -1;
      if (c >= u'0' && c <= u'9')
        d = c - u'0';
      else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
      else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
      if (d < 0 || d >= base) break;
      v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
      ++cifre;
      // Checking after each digit keeps v within 32 bits before the next multiplication, so the
      // 64-bit value cannot wrap however long the text is.
      if (v > 0xFFFFFFFFu) return 0;  // beyond a 32-bit value
    }
    if (cifre == 0) return 0;
    // The width follows the value and not the number of digits typed: "&H8000" gives -32768 and
    // "&H0000FFFF" gives -1, while "&H10000" gives 65536.
    if (v <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }

  std::string s;
  if (i < n && (t[i] == u'+' || t[i] == u'-')) {
    if (t[i] == u'-') s.push_back('-');
    ++i;
  }
  int cifre = 0;
  bool punto = false;
  for (; i < n; ++i) {
    if (Cifra(t[i])) {
      s.push_back(static_cast<char>(t[i].unicode()));
      ++cifre;
    } else if (t[i] == u'.' && !punto) {
      punto = true;
      s.push_back('.');
    } else {
      break;
    }
  }
  if (cifre == 0) return 0;
  if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
    // The exponent is gathered aside and joined only when it has a digit, so "12e" reads as 12 and
    // "5 deg" as 5 instead of failing the conversion.
    std::string esp = "e";
    qsizetype j = i + 1;
    if (j < n && (t[j] == u'+' || t[j] == u'-')) {
      if (t[j] == u'-') esp.push_back('-');
      ++j;
    }
    int cifreEsp = 0;
    for (; j < n && Cifra(t[j]); ++j, ++cifreEsp) esp.push_back(static_cast<char>(t[j].unicode()));
    if (cifreEsp > 0) s += esp;
  }
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc()) return 0;
  return v == 0 ? 0.0 : v;
}

QString CStrBool(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
QString ParolaBooleana(bool v) { return v ? QStringLiteral("Vero") : QStringLiteral("Falso"); }

std::optional<bool> CBool(QStringView testo) {
  const QStringView t = testo.trimmed();
  if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t.compare(u"vero", Qt::CaseInsensitive) == 0)
    return true;
  if (t.compare(u"false", Qt::CaseInsensitive) == 0 ||
      t.compare(u"falso", Qt::CaseInsensitive) == 0)
    return false;
  // The number needs the decimal comma: "0,0" is false and "-1" is true, but "0.5" is no number
  // and gives nothing.
  if (const auto n = CDbl(t)) return *n != 0;
  return std::nullopt;
}

bool FlagTrue(QStringView testo) {
  return testo.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
}

}  // namespace q4::text
