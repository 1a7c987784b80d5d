/*
 * Turns a background descriptor and a model number into a picture path, and loads such a picture
 * into the background layer. Ordinary categories lead to the program's model folder, personal ones
 * go through the table row found for their number. An unresolved path comes back empty, and the
 * loader accepts that: it skips the reading but still sizes the layer. The caption is built from
 * the same category and number.
 */
#include "album/SfondoPagina.h"

#include <QStringList>
#include <cmath>

#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

QString Categoria(const QString& sfondo) {
  return sfondo.section(QLatin1Char('|'), 0, 0).trimmed();
}

// Halves go to the even neighbour (2.5 gives 2), while NumeroDueCifre rounds them away from zero;
// a size that is not finite becomes 0.
int Arrotonda(float v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0; }

}  // namespace

QString NumeroDueCifre(double numero) {
  // The limit keeps llround inside 64 bits. Within it 6.5 gives "07" and -3 gives "-03", the sign
  // standing before the padded digits.
  if (!std::isfinite(numero) || std::fabs(numero) >= 1e18) return QStringLiteral("00");
  const long long n = std::llround(numero);
  const QString cifre = QString::number(n < 0 ? -n : n).rightJustified(2, QLatin1Char('0'));
  return n < 0 ? QStringLiteral("-") + cifre : cifre;
}

QString PercorsoModelloPagina(const QString& categoria, double numero) {
  return PercorsoProgrammaLettura(fondazione().PercorsoModelliPagina + categoria +
                                  QStringLiteral("pagina/") + NumeroDueCifre(numero) +
                                  QStringLiteral(".jpg"));
}

QString PercorsoSfondoRecord(const QString& sfondo, double modello,
                             const TabellaSfondiPersonali* sfondiPersonali) {
  const QString categoria = Categoria(sfondo);
  if (!categoria.contains(QStringLiteral("personalizzati")))
    return PercorsoModelloPagina(categoria, modello);
  if (!sfondiPersonali) return {};
  const int riga = CercaRigaSfondo(text::CStrDouble(modello), *sfondiPersonali);
  return PercorsoSfondoPersonale(*sfondiPersonali, riga);
}

QString PercorsoSfondoModello(const QString& descrittore, const QString& categoria,
                              double modello) {
  if (descrittore.contains(QStringLiteral("personalizzati")))
    return PercorsoModelloPagina(QStringLiteral("personalizzati\\"), modello);
  return PercorsoModelloPagina(categoria, modello);
}

QString PercorsoModelloPaginaFinale() {
  return PercorsoProgrammaLettura(fondazione().SottocartellaModello +
                                  QStringLiteral("/modello pagina/Modello_pagina.jpg"));
}

bool CaricaSfondoPagina(imaging::ImageCanvas& canvas, const QString& percorso) {
  const StatoFondazione& f = fondazione();
  return CaricaSfondoPagina(canvas, percorso, Arrotonda(f.PaginaLarghezza),
                            Arrotonda(f.PaginaAltezza));
}

bool CaricaSfondoPagina(imaging::ImageCanvas& canvas, const QString& percorso, int larghezza,
                        int altezza) {
  const bool caricato = !percorso.isEmpty() && canvas.LoadFromFile(percorso);
  canvas.Resample(larghezza, altezza);
  // With no current layer (a negative index) the size is fixed on layer 0.
  canvas.LayersFixSizes(canvas.LayersCurrent() < 0 ? 0 : canvas.LayersCurrent());
  return caricato;
}

std::optional<QString> DidascaliaSfondo(const DatiPagina& pagina) {
  const QString categoria = Categoria(pagina.Sfondo);
  // Past this test the category has at least one character, so the cut below is defined. It drops
  // the last character unseen and so relies on the closing "\" of the folder.
  if (categoria.isEmpty()) return std::nullopt;
  return QStringLiteral("   sfondo: ") + categoria.left(categoria.size() - 1) +
         QStringLiteral("   (tipo: ") + text::CStrDouble(pagina.NumeroModello) +
         QStringLiteral(")");
}

}  // namespace q4
