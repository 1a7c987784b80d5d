/*
 * Reads numbers out of property text and writes whole ones back. ParseRgb cuts its text into
 * pieces and sends each through LeadingNumber, then RoundEven. No state is kept between calls.
 */
#include "platform/imaging/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/Numeri.h"

namespace q4::imaging {

double LeadingNumber(QStringView text, double fallback) {
  std::string buf;
  int i = 0;
  const int n = int(text.size());
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    // A plus is skipped but not copied, since std::from_chars rejects it.
    if (text[i] == u'-') buf.push_back('-');
    ++i;
  }
  bool digits = false, sep = false;
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      buf.push_back(char(c.unicode()));
      digits = true;
    } else if ((c == u'.' || c == u',') && !sep) {
      // std::from_chars knows only the point; a second separator ends the number, so "1.234,5"
      // reads as 1.234.
      buf.push_back('.');
      sep = true;
    } else {
      break;
    }
  }
  if (!digits) return fallback;
  double v = fallback;
  auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  return res.ec == std::errc() ? v : fallback;
}

QString IntText(long long v) { return q4::text::CStrLong(v); }

void ParseRgb(QStringView text, int& r, int& g, int& b) {
  int parts[3] = {0, 0, 0};
  int k = 0;
  qsizetype start = 0;
  // Running to i == size closes the last piece too.
  for (qsizetype i = 0; i <= text.size() && k < 3; ++i) {
    if (i == text.size() || text[i] == u',' || text[i] == u';') {
      const double v = LeadingNumber(text.mid(start, i - start), 0.0);
      // "12.5;300" gives 12, 255, 0.
      parts[k++] = int(std::clamp<long long>(RoundEven(v), 0, 255));
      start = i + 1;
    }
  }
  r = parts[0];
  g = parts[1];
  b = parts[2];
}

long long RoundEven(double v) {
  // Casting NaN or infinity to an integer is undefined.
  if (!std::isfinite(v)) return 0;
  return (long long)std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
}

}  // namespace q4::imaging
