/*
 * Cuts text into one flat list of fields, which keeps no trace of where a line ended; the file
 * reader decodes Windows-1252 and leaves the rest to the splitter.
 */
#include "editing/navigators/CampiSequenziali.h"

#include <QFile>

#include "platform/text/Cp1252.h"
#include "platform/text/Righe.h"

namespace q4 {

QStringList CampiSequenziali(QStringView contenuto) {
  QStringList campi;
  for (const QString& riga : text::DividiRighe(contenuto)) {
    qsizetype i = 0;
    const qsizetype n = riga.size();
    do {
      QString campo;
      if (i < n && riga[i] == u'"') {
        // A quote that is never closed takes the rest of the line, commas included.
        const qsizetype chiusa = riga.indexOf(u'"', i + 1);
        const qsizetype fine = chiusa < 0 ? n : chiusa;
        campo = riga.mid(i + 1, fine - i - 1);
        // What follows the closing quote up to the next comma belongs to no field.
        const qsizetype virgola = chiusa < 0 ? -1 : riga.indexOf(u',', chiusa + 1);
        i = virgola < 0 ? n + 1 : virgola + 1;
      } else {
        const qsizetype virgola = riga.indexOf(u',', i);
        const qsizetype fine = virgola < 0 ? n : virgola;
        campo = riga.mid(i, fine - i);
        // n + 1 ends the line, but a comma in last place sets i to n, which still passes the loop
        // test: "a," gives "a" and an empty field.
        i = virgola < 0 ? n + 1 : virgola + 1;
      }
      campi.append(campo);
    } while (i <= n);
  }
  return campi;
}

bool LeggiCampiSequenziali(const QString& percorso, QStringList& campi) {
  QFile f(percorso);
  if (!f.open(QIODevice::ReadOnly)) return false;
  campi = CampiSequenziali(text::DecodificaCp1252(f.readAll()));
  return true;
}

}  // namespace q4
