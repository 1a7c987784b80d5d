/*
 * Turns the values of an open album into display text and holds no state between calls.
 * VediInfoRighe expects the photo counts ready in its input and works out only the lines and the
 * list height. It writes into the caller's array as well as into its result, and shows entry 1 of
 * that array just as the caller left it.
 */
#include "editor/InfoAlbum.h"

#include <QDateTime>
#include <QLocale>

namespace q4 {

int ContaFotoInserite(const std::vector<DatiPagina>& pagine, int numeroPagine) {
  int n = 0;
  // Record numbers are used directly as indexes, so the second bound keeps the loop inside the
  // vector when numeroPagine exceeds the records held.
  for (int r = 3; r <= numeroPagine && r < static_cast<int>(pagine.size()); ++r)
    for (int s = 1; s <= UltimoSlot; ++s)
      if (!pagine[static_cast<size_t>(r)].Foto[static_cast<size_t>(s)].NomeFotoOrigine.isEmpty())
        ++n;
  return n;
}

QString VersioneUltimoSalvataggio(const QString& rigaVersioneAlbum) {
  const qsizetype primo = rigaVersioneAlbum.indexOf(u'|');
  if (primo < 0) return {};
  // For "A|2.1|x" the bars are at 1 and 5, so three characters from position 2 are taken: "2.1".
  const qsizetype secondo = rigaVersioneAlbum.indexOf(u'|', primo + 1);
  return secondo < 0 ? rigaVersioneAlbum.mid(primo + 1)
                     : rigaVersioneAlbum.mid(primo + 1, secondo - primo - 1);
}

ContenutoInfoAlbum VediInfoRighe(std::array<QString, 7>& righeInfo, const DatiInfoAlbum& dati) {
  righeInfo[2] = dati.tipoStampante ? QStringLiteral("tipo stampante     : laser")
                                    : QStringLiteral("tipo stampante     : fotografica");
  righeInfo[3] =
      QStringLiteral("nr. pagine            : ") + QString::number(dati.numeroPagine - 4);
  righeInfo[4] = QStringLiteral("nr. foto inserite     : ") + QString::number(dati.fotoInserite);
  righeInfo[6] = QStringLiteral("nr. foto rimanenti  : ") + QString::number(dati.fotoRimanenti);

  ContenutoInfoAlbum c;
  c.altezza = 32;
  bool prima = true;
  // A null pointer adds height without a line. A saved album makes ten calls, giving 32 + 9 * 16 =
  // 176; a new one makes eight, giving 144.
  auto aggiungi = [&](const QString* riga) {
    if (riga) c.righe << *riga;
    if (!prima) c.altezza += 16;
    prima = false;
  };
  const QString intestazione = QStringLiteral("INFORMAZIONI SULL'ALBUM IN CORSO: ");
  aggiungi(&intestazione);
  if (!dati.albumNuovo) {
    const QString iniziale =
        QStringLiteral("versione iniziale   : ") + dati.versioneIniziale.trimmed();
    const QString ultima = QStringLiteral("versione ultima    : ") +
                           VersioneUltimoSalvataggio(dati.rigaVersioneAlbum).trimmed();
    aggiungi(&iniziale);
    aggiungi(&ultima);
  }
  const QString vuota;
  aggiungi(&vuota);
  for (int i : {1, 2, 3, 4, 6}) aggiungi(&righeInfo[static_cast<size_t>(i)]);
  if (dati.categoriaLayout.isEmpty()) {
    aggiungi(nullptr);  // the category cannot lose its last character: no line, same growth
  } else {
    // With an empty family and the category "ABC1" the line ends in "4:3 ABC".
    const QString layout =
        QStringLiteral("tipo layout            : ") +
        (dati.famigliaLayout.isEmpty() ? QStringLiteral("4:3") : QStringLiteral("3:2")) +
        QLatin1Char(' ') + dati.categoriaLayout.chopped(1);
    aggiungi(&layout);
  }
  return c;
}

QString TestoDataOra(const QDateTime& quando) {
  // Italian as every other text of the window, whatever the desktop's language.
  const QLocale l(QLocale::Italian, QLocale::Italy);
  const QDate d = quando.date();
  // Day 5 is padded to "05"; the year is written without grouping.
  return l.dayName(d.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') +
         QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
         l.monthName(d.month(), QLocale::ShortFormat) + QLatin1Char(' ') +
         QString::number(d.year()) + QStringLiteral(" - ") +
         quando.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace q4
