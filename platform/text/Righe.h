#pragma once
// Lines of stored text files and the date text of file dates.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace q4::text {

// The lines of a text, split at CR LF, at a lone CR and at a lone LF; a line end at the very
// end adds no empty line ("a\r\nb\r\n" gives "a", "b").
QStringList DividiRighe(QStringView testo);
// The lines joined, each followed by CR LF.
QString UnisciRigheCrLf(const QStringList& righe);

// A date and time as the Italian system writes it: day/month/year with two-digit day and
// month, a blank, the hour without a leading zero, ".", minutes, ".", seconds
// ("25/12/2008 9.05.30"). The time is written at midnight too ("01/01/2008 0.00.00").
QString TestoDataOra(const QDateTime& quando);

}  // namespace q4::text
