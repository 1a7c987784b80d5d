#pragma once
// A QString in a failed comparison reads as its text, quoted, rather than as the bytes of its
// characters. Included ahead of every test source by the build, so gtest finds it wherever a
// comparison is made; a QStringList or any container of QString prints its strings the same way.
// Quotes, backslashes and control characters are escaped, so two texts that differ only there
// still read apart.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  QString testo;
  testo.reserve(s.size() + 2);
  testo += u'"';
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if (u == u'"' || u == u'\\')
      testo += QLatin1Char('\\') + c;
    else if (u == u'\n')
      testo += QLatin1String("\\n");
    else if (u == u'\r')
      testo += QLatin1String("\\r");
    else if (u == u'\t')
      testo += QLatin1String("\\t");
    else if (u < 0x20 || u == 0x7f)
      testo += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
    else
      testo += c;
  }
  testo += u'"';
  *os << testo.toStdString();
}
