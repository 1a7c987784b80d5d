/*
 * Reads version texts, compares them with the program's version and derives what an open and a
 * save do about the difference. Parsing gives numbers, and those choose both the notice and the
 * migration steps. The history functions work on plain text instead, so they need no parsed
 * version.
 */
#include "project/Versione.h"

#include <QStringList>

namespace q4 {

QString TestoVersione(const Versione& v) {
  return QString::number(v.Maggiore) + u'.' + QString::number(v.Minore) + u'.' +
         QString::number(v.Revisione);
}

// Parts are trimmed before the checks: " 4 .03.8.1" gives 4, 3, 8, while "4.3" has too few parts
// and gives nullopt.
std::optional<Versione> LeggiVersione(QStringView testo) {
  const QList<QStringView> parti = testo.split(u'.');
  if (parti.size() < 3) return std::nullopt;
  int numeri[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const QStringView p = parti[i].trimmed();
    // Five digits at most keep a part to 99999, so toInt cannot overflow.
    if (p.isEmpty() || p.size() > 5) return std::nullopt;
    for (QChar c : p)
      if (c < u'0' || c > u'9') return std::nullopt;
    numeri[i] = p.toInt();
  }
  return Versione{numeri[0], numeri[1], numeri[2]};
}

AvvisoVersione AvvisoPerVersione(const Versione& album, const QString& testo,
                                 const Versione& programma) {
  AvvisoVersione a;
  if (album < programma) {
    a.tipo = TipoAvvisoVersione::Precedente;
    a.messaggio.MsgRiga1 =
        QStringLiteral("ATTENZIONE: questo album é stato creato con la versione (") + testo +
        QStringLiteral(") antecedente a quella attuale!");
    a.messaggio.MsgRiga2 = QStringLiteral(
        "CONTROLLARE ATTENTAMENTE la disposizione delle foto e dei testi in tutte le pagine.");
  } else if (album > programma) {
    a.tipo = TipoAvvisoVersione::Successiva;
    a.messaggio.MsgRiga1 =
        QStringLiteral("ATTENZIONE: questo album é stato creato con la versione (") + testo +
        QStringLiteral(") successiva a quella attuale (") + TestoVersione(programma) +
        QStringLiteral(")!");
    a.messaggio.MsgRiga2 = QStringLiteral(
        "Alcune impostazioni potrebbero non essere riconosciute: si consiglia di aggiornare il "
        "programma prima di modificare l'album.");
  }
  return a;
}

// The thresholds add up: 4.1.5 builds its pages while reading and also sets the four flags from
// RicordaVersioneAperta on.
PianoMigrazioni MigrazioniPer(const Versione& album) {
  PianoMigrazioni p;
  p.CostruisciInLettura = album >= Versione{4, 1, 1};
  p.RicostruisciPagine = album < Versione{4, 1, 1};
  p.RicordaVersioneAperta = album < Versione{4, 2, 0};
  p.AlbumPrima421 = album < Versione{4, 2, 1};
  p.RicostruisciDatiLivelli = album < Versione{4, 2, 2};
  p.ScambiaFotoCopiate = album < Versione{4, 3, 0};
  return p;
}

QString EstendiStileVersioni(const QString& stile, const QString& versioneAlbumAperto,
                             const QString& testo) {
  if (stile.contains(testo)) return stile;
  // With no opened version the two blanks meet: "A" becomes "A  - 4.3.8".
  return stile + u' ' + versioneAlbumAperto + QStringLiteral(" - ") + testo;
}

QString VersioneInizialeDa(const QString& stile) {
  // "A - 4.0.1 - 4.3.8" gives " 4.0.1 ".
  const QStringList parti = stile.split(u'-');
  return parti.size() >= 2 ? parti[1] : QString();
}

}  // namespace q4
