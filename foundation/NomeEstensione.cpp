/*
 * Splits file names as text, without touching the disk; the other functions all go through
 * DividiNomeFile.
 */
#include "foundation/NomeEstensione.h"

namespace q4 {

NomeDiviso DividiNomeFile(QStringView nomeOPercorso) {
  // A missing separator gives -1, so sep + 1 is then 0 and the whole name stays.
  const qsizetype sep = std::max(nomeOPercorso.lastIndexOf(u'/'), nomeOPercorso.lastIndexOf(u'\\'));
  const QStringView nome = nomeOPercorso.mid(sep + 1);
  const qsizetype punto = nome.lastIndexOf(u'.');
  // ".dat" has its dot at 0: empty base, extension ".dat".
  if (punto < 0) return {nome.toString(), QString()};
  return {nome.left(punto).toString(), nome.mid(punto).toString()};
}

QString BaseNomeFile(QStringView nomeOPercorso) { return DividiNomeFile(nomeOPercorso).base; }

QString EstensioneNomeFile(QStringView nomeOPercorso) {
  return DividiNomeFile(nomeOPercorso).estensione;
}

bool HaEstensione(QStringView nomeOPercorso, QStringView estensione) {
  return DividiNomeFile(nomeOPercorso).estensione.compare(estensione, Qt::CaseInsensitive) == 0;
}

}  // namespace q4
