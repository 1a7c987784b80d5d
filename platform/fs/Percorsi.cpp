/*
 * Converts paths between the stored "\" form and the native "/" form, joins a relative path to a
 * base, and finds the entry on disk that a path spelled in another case means. Joining and lookup
 * both normalise the relative part first, so either separator works. Only the lookup reads the
 * disk, and nothing here changes it.
 */
#include "platform/fs/Percorsi.h"

#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/fs/Interno.h"

namespace q4::fs {

using namespace interno;

QString DaPercorsoMemorizzato(QStringView memorizzato) {
  QString s = memorizzato.toString();
  s.replace(u'\\', u'/');
  return s;
}

QString APercorsoMemorizzato(QStringView nativo) {
  QString s = nativo.toString();
  s.replace(u'/', u'\\');
  return s;
}

QString UnisciPercorso(const QString& base, QStringView relativo) {
  // No base, no path: an unknown folder must never turn into the root or the current folder.
  if (base.isEmpty()) return {};
  QString b = base;
  while (b.size() > 1 && b.endsWith(u'/')) b.chop(1);
  QString r = DaPercorsoMemorizzato(relativo);
  while (r.startsWith(u'/')) r.remove(0, 1);
  if (r.isEmpty()) return b;
  // Only the root still ends in "/" here: "/" and "a" give "/a", not "//a".
  return b.endsWith(u'/') ? b + r : b + u'/' + r;
}

PercorsoRisolto RisolviMaiuscole(const QString& base, QStringView relativo) {
  PercorsoRisolto r;
  if (base.isEmpty()) return r;
  QString corrente = base;
  while (corrente.size() > 1 && corrente.endsWith(u'/')) corrente.chop(1);
  const QString rel = DaPercorsoMemorizzato(relativo);
  const QStringList parti = rel.split(u'/', Qt::SkipEmptyParts);
  auto unisci = [](const QString& a, const QString& b) {
    return a.endsWith(u'/') ? a + b : a + u'/' + b;
  };
  bool trovato = true;
  {
    std::error_code ec;
    trovato = stdfs::exists(P(corrente), ec);
  }
  for (const QString& parte : parti) {
    if (parte == u".") continue;
    // Refused even where it would stay under the base; what was resolved so far is dropped.
    if (parte == u"..") return {};
    // After the first missing component the rest is appended as written: "DATI/Nuovo/x" with only
    // "Dati" on disk gives "Dati/Nuovo/x".
    if (!trovato) {
      corrente = unisci(corrente, parte);
      continue;
    }
    const QString esatto = unisci(corrente, parte);
    std::error_code ec;
    // The exact spelling wins over case variants; the link itself is tested, so a broken one
    // counts as found.
    if (stdfs::exists(stdfs::symlink_status(P(esatto), ec))) {
      corrente = esatto;
      continue;
    }
    std::vector<QString> candidati;
    for (stdfs::directory_iterator it(P(corrente), ec), fine; !ec && it != fine; it.increment(ec)) {
      const QString nome = Q(it->path().filename());
      if (nome.compare(parte, Qt::CaseInsensitive) == 0) candidati.push_back(nome);
    }
    if (candidati.empty()) {
      trovato = false;
      corrente = esatto;
      continue;
    }
    // Listing order is unspecified; sorting makes the choice repeatable: for "foto", "FOTO"
    // precedes "Foto".
    std::sort(candidati.begin(), candidati.end());
    corrente = unisci(corrente, candidati.front());
  }
  r.percorso = corrente;
  r.trovato = trovato;
  return r;
}

}  // namespace q4::fs
