/*
 * Builds the relative paths of the layout templates, parses their lines into boxes and pairs the
 * boxes with photo slots. LeggiFileLayout passes each field of a file to LeggiRigaLayout and keeps
 * the rows that parse; AssegnaCelle matches each box's Classe against the slot letters it is
 * given. The paths follow SottocartellaModello in the shared fondazione() state at the moment of
 * the call.
 */
#include "editing/navigators/FileLayout.h"

#include <cmath>

#include "editing/navigators/CampiSequenziali.h"
#include "foundation/StatoFondazione.h"
#include "platform/text/Numeri.h"

namespace q4 {

QString CellaLayout::Classe() const {
  // The height is tested first because the ratio below divides by it. A box of 300 by 200 gives
  // 1.5 and so "O"; 200 by 300 gives "V".
  if (altezza <= 0 || larghezza == altezza) return QString();
  return larghezza / altezza > 1 ? QStringLiteral("O") : QStringLiteral("V");
}

QString SetLayoutDellaCategoria(const QString& categoriaLayout) {
  return categoriaLayout.contains(u"fantasia") ? SetLayoutFantasia.toString()
                                               : SetLayoutClassico.toString();
}

QString CartellaLayoutRelativa(const QString& famiglia, const QString& set, int n) {
  QString c = fondazione().SottocartellaModello + QStringLiteral("/Modelli Pagina/");
  if (!famiglia.isEmpty()) c += famiglia + QLatin1Char('/');
  return c + set + QStringLiteral("/Layout_") + QString::number(n);
}

QString FileDatiLayoutRelativo(const QString& famiglia, const QString& set, int n,
                               const QString& suffisso) {
  return CartellaLayoutRelativa(famiglia, set, n) + QStringLiteral("/dati") + suffisso +
         QStringLiteral(".txt");
}

std::optional<RigaLayout> LeggiRigaLayout(QStringView riga) {
  const qsizetype primo = riga.indexOf(u';');
  if (primo < 0) return std::nullopt;
  const qsizetype secondo = riga.indexOf(u';', primo + 1);
  if (secondo < 0) return std::nullopt;
  RigaLayout r;
  r.numeroTesto = riga.left(primo).trimmed().toString();
  r.numero = static_cast<int>(std::nearbyint(text::Val(r.numeroTesto)));
  r.chiave = riga.mid(primo + 1, secondo - primo - 1).toString();
  const QStringView resto = riga.mid(secondo + 1);
  // An empty rest splits into one empty cell, which the size test drops, so "3;O3;" still yields a
  // row, with no boxes.
  for (const QStringView cella : resto.split(u'|')) {
    const QList<QStringView> parti = cella.split(u';');
    if (parti.size() < 5) continue;
    CellaLayout c;
    for (int k = 0; k < 5; ++k) c.testi.append(parti[k].trimmed().toString());
    c.x = text::Val(c.testi[0]);
    c.y = text::Val(c.testi[1]);
    c.larghezza = text::Val(c.testi[2]);
    c.altezza = text::Val(c.testi[3]);
    // The angle is written with the user's conventions (decimal comma).
    c.angolo = text::CDbl(c.testi[4]).value_or(0);
    r.celle.push_back(std::move(c));
  }
  return r;
}

bool LeggiFileLayout(const QString& percorso, std::vector<RigaLayout>& righe) {
  QStringList campi;
  if (!LeggiCampiSequenziali(percorso, campi)) return false;
  // Cleared only after a successful read, so a failure leaves the caller's rows as they were.
  righe.clear();
  for (const QString& campo : campi)
    if (auto r = LeggiRigaLayout(campo)) righe.push_back(std::move(*r));
  return true;
}

// Boxes are served in order: classes O, V, O against slots V, O give 2, 1, 0.
std::vector<int> AssegnaCelle(const std::vector<CellaLayout>& celle,
                              const QStringList& classiSlot) {
  std::vector<bool> preso(static_cast<std::size_t>(classiSlot.size()), false);
  std::vector<int> assegnati;
  for (const CellaLayout& c : celle) {
    const QString classe = c.Classe();
    int scelto = 0;
    // A square box has an empty class and must skip the search, or it would take a slot whose
    // class is empty too.
    for (qsizetype k = 0; k < classiSlot.size() && !classe.isEmpty(); ++k) {
      if (preso[static_cast<std::size_t>(k)] || classiSlot[k] != classe) continue;
      preso[static_cast<std::size_t>(k)] = true;
      scelto = static_cast<int>(k + 1);
      break;
    }
    assegnati.push_back(scelto);
  }
  return assegnati;
}

}  // namespace q4
