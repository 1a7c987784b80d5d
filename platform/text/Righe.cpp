/*
 * Splits text at its line ends, joins lines again with CR LF, and builds a date text from its
 * parts without asking a locale.
 */
#include "platform/text/Righe.h"

namespace q4::text {

QStringList DividiRighe(QStringView testo) {
  QStringList righe;
  qsizetype inizio = 0;
  const qsizetype n = testo.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = testo[i];
    if (c != u'\r' && c != u'\n') continue;
    righe.append(testo.mid(inizio, i - inizio).toString());
    // Stepping over the LF of a CR LF pair keeps it from ending a second, empty line.
    if (c == u'\r' && i + 1 < n && testo[i + 1] == u'\n') ++i;
    inizio = i + 1;
  }
  // Only text left after the last line end is added, so an empty text gives an empty list.
  if (inizio < n) righe.append(testo.mid(inizio).toString());
  return righe;
}

QString UnisciRigheCrLf(const QStringList& righe) {
  QString out;
  for (const QString& r : righe) {
    out += r;
    out += u"\r\n";
  }
  return out;
}

QString TestoDataOra(const QDateTime& quando) {
  const QDate d = quando.date();
  const QTime t = quando.time();
  auto due = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
  return due(d.day()) + u'/' + due(d.month()) + u'/' + QString::number(d.year()) + u' ' +
         QString::number(t.hour()) + u'.' + due(t.minute()) + u'.' + due(t.second());
}

}  // namespace q4::text
