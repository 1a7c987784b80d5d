/*
 * Turns a font name and a text into the size of the box around it. The font search finds a table
 * row and its factors; the lines are weighed with the capital factor; one of the two box rules
 * then combines weight, height and factors into whole pixels. The functions keep no state of their
 * own: the row in force is passed in and handed back by the search.
 */
#include "texts/AdattaBox.h"

#include <cmath>

#include "foundation/TabellaFont.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

std::int32_t Arrotonda(double v) {
  if (!std::isfinite(v)) return 0;
  // The limits are applied before the cast, because converting a double outside the range of the
  // integer is undefined.
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(std::nearbyint(v));
}

double Numero(QStringView testo) {
  const double v = text::Val(testo.trimmed());
  return std::isfinite(v) ? v : 0;
}

double Divisore(double c2) { return c2 == 0 ? 1.0 : c2; }

}  // namespace

FattoriFont FattoriRiga(int riga) {
  FattoriFont f;
  f.larghezza = Numero(CellaFont(riga, 2));
  f.interlinea = Numero(CellaFont(riga, 3));
  f.maiuscole = Numero(CellaFont(riga, 6));
  return f;
}

std::int16_t AltezzaMassimaFont(int riga, QStringView formato) {
  int voce = -1;
  if (formato == u"orizz") voce = 0;
  if (formato == u"vert") voce = 1;
  if (formato == u"quad") voce = 2;
  if (voce < 0) return 0;
  const QStringList parti = CellaFont(riga, 4).split(u',');
  if (voce >= parti.size()) return 0;
  const std::int32_t v = Arrotonda(Numero(parti[voce]));
  // A height that does not fit 16 bits gives 0, like a missing item, instead of wrapping round.
  return v >= -32768 && v <= 32767 ? static_cast<std::int16_t>(v) : std::int16_t{0};
}

FontTrovato cercaDimFont(QStringView nomeFont, QStringView formato, std::int16_t rigaPrecedente) {
  FontTrovato r;
  const std::int16_t trovata = CercaRigaFont(nomeFont);
  r.riga = trovata >= 0 ? trovata : rigaPrecedente;
  r.altezzaMassima = AltezzaMassimaFont(r.riga, formato);
  r.fattori = FattoriRiga(r.riga);
  return r;
}

std::int32_t PesaLaLinea(QStringView riga, double pesoMaiuscole) {
  const float maiuscola = static_cast<float>(pesoMaiuscole);
  float somma = 0;
  for (const char c : text::CodificaCp1252(riga))
    somma += static_cast<unsigned char>(c) >= 96 ? 1.0f : maiuscola;
  // With a capital weight of 1.5, "Ab1" weighs 1.5 + 1 + 1.5 = 4, and "Ab" weighs 2.5, rounded to
  // 2.
  return Arrotonda(somma);
}

RigheMisurate CalcolaLenLinee(QStringView testo, double pesoMaiuscole) {
  RigheMisurate r;
  qsizetype inizio = 0;
  for (qsizetype i = 0; i < testo.size(); ++i) {
    if (testo[i] != u'\n') continue;
    r.righe.append(testo.mid(inizio, i - inizio).toString());
    inizio = i + 1;
  }
  r.righe.append(testo.mid(inizio).toString());
  r.numero = static_cast<std::int32_t>(r.righe.size());
  for (const QString& riga : r.righe)
    r.pesoMassimo = std::max(r.pesoMassimo, PesaLaLinea(riga, pesoMaiuscole));
  return r;
}

QSize BoxMultilinea(double H, std::int32_t M, std::int32_t n, const FattoriFont& f,
                    double scalaTesto) {
  // With H 19, M 10 and divisor 2 this is 10 * 10 / 2 + 11.18, so 61.
  const double larghezza = H / 1.9 * M / Divisore(f.larghezza) + H / 1.7;
  const double altezza = (static_cast<double>(n) + 1) * f.interlinea * (scalaTesto * H);
  return {Arrotonda(larghezza), Arrotonda(altezza)};
}

QSize BoxSingolaLinea(double H, std::int32_t M, const FattoriFont& f, double angolo) {
  const double a = std::fabs(angolo);
  // The length is rounded before use. H 20, M 10, divisor 2 and 30 degrees give L = 102, then a
  // width of 102 - 30.6 + 10 = 81 and a height of 34 + 30 = 64.
  const double L = Arrotonda(0.51 * H * M);
  return {Arrotonda(L - a * L / 100 + H / Divisore(f.larghezza)), Arrotonda(a / 90 * L + 1.5 * H)};
}

double LeggiAngolo(QStringView testo) {
  QString t = testo.trimmed().toString();
  t.replace(u',', u'.');
  const double v = text::Val(t);
  return std::isfinite(v) ? v : 0;
}

}  // namespace q4
