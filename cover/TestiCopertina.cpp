/*
 * Creates the cover's text objects and tells whether their text still is the placeholder. Both
 * creators add an object first and then set its properties through the index AddObject returned,
 * taking font, size and colour from testi(). The window passes the same index to
 * TestoScrittoCopertina after the text dialog, to choose between keeping the object and removing
 * it.
 */
#include "cover/TestiCopertina.h"

#include <cmath>

#include "album/DatiAlbum.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "texts/PerTestoAttiva.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

// The placeholder's length, on which a new box is sized.
constexpr double CaratteriSegnaposto = 48;

// A zero scale counts as 1, because the text size is divided by it.
float Scala() {
  const float s = fondazione().ScalaTesto;
  return s != 0 ? s : 1.0f;
}

// Intero rounds down, while Pari rounds to the nearest whole and, in the default rounding mode,
// takes halves to the even one: 10.5 gives 10 and 11.5 gives 12. Both turn infinity and NaN into
// 0, since casting those to an integer is undefined.
long long Intero(double v) { return std::isfinite(v) ? static_cast<long long>(std::floor(v)) : 0; }
long long Pari(double v) {
  return std::isfinite(v) ? static_cast<long long>(std::nearbyint(v)) : 0;
}

// The size of the next new text as the canvas shows it.
QString AltezzaSulloSchermo() {
  return QString::number(Pari(testi().DimensioneNuovoTesto / Scala()));
}

}  // namespace

std::optional<QString> ColoreNuovoTestoCopertina(const DatiPagina& copertina,
                                                 const QString& coloreNuovo) {
  // The comparison ignores letter case but needs the closing backslash. An empty result makes both
  // creators skip PENCOLOR altogether.
  if (copertina.Sfondo.toLower() == u"pittorico\\") {
    if (copertina.NumeroModello == 2) return QStringLiteral("255,255,255");
    return std::nullopt;
  }
  return coloreNuovo;
}

QSize BoxNuovoTestoMultilinea(std::int16_t dimensioneIniziale, float scalaTesto) {
  const float s = scalaTesto != 0 ? scalaTesto : 1.0f;
  // Single precision, as the sizes are kept: 21 / 2.1 is a whole 10.
  const long long q = Intero(static_cast<float>(dimensioneIniziale) / s);
  // For 21 at scale 2.1, q is 10: the width 10 / 2.2 * 48 = 218.18 is cut to 218 and the height is
  // 41.
  return {static_cast<int>(Intero(static_cast<double>(q) / 2.2 * CaratteriSegnaposto)),
          dimensioneIniziale + 20};
}

int CreaTestoMultilineaCopertina(imaging::ImageCanvas& tela, const DatiPagina& copertina,
                                 std::int16_t dimensioneIniziale) {
  const int i = tela.AddObject();
  const auto imposta = [&](const char* k, const QString& v) {
    tela.SetObjectProperty(i, QString::fromLatin1(k), v);
  };
  const StatoTesti& t = testi();
  if (const auto colore = ColoreNuovoTestoCopertina(copertina, t.ColoreNuovoTesto))
    imposta("PENCOLOR", *colore);
  const QSize box = BoxNuovoTestoMultilinea(dimensioneIniziale, Scala());
  imposta("PUTMEMO", QStringLiteral("1"));
  imposta("KIND", QStringLiteral("11"));
  imposta("MEMOBORDERSTYLE", QStringLiteral("5"));
  imposta("MEMOCHARSBRUSHSTYLE", QStringLiteral("1"));
  imposta("MEMOLINESPACE", QStringLiteral("0"));
  imposta("FONTHEIGHT", AltezzaSulloSchermo());
  imposta("FONTNAME", t.FontNuovoTesto);
  imposta("HEIGHT", QString::number(box.height()));
  imposta("WIDTH", QString::number(box.width()));
  imposta("TOP", QStringLiteral("10"));
  imposta("TEXT", TestoSegnaposto());
  return i;
}

int CreaTestoRuotatoCopertina(imaging::ImageCanvas& tela, const DatiPagina& copertina,
                              float angolo) {
  const int i = tela.AddObject();
  const auto imposta = [&](const char* k, const QString& v) {
    tela.SetObjectProperty(i, QString::fromLatin1(k), v);
  };
  const StatoTesti& t = testi();
  const double d = t.DimensioneNuovoTesto;
  imposta("KIND", QStringLiteral("6"));
  if (const auto colore = ColoreNuovoTestoCopertina(copertina, t.ColoreNuovoTesto))
    imposta("PENCOLOR", *colore);
  imposta("FONTANGLE", QString::number(Pari(angolo)));
  imposta("MEMOBORDERSTYLE", QStringLiteral("5"));
  imposta("FONTNAME", t.FontNuovoTesto);
  imposta("TEXTALIGN", QStringLiteral("0"));
  imposta("LEFT", QStringLiteral("10"));
  imposta("TOP", QStringLiteral("10"));
  // The box is measured from the unscaled size, the font height from the scaled one: a size of 21
  // gives a box 36 high and 21 / 3 * 48 = 336 wide.
  imposta("HEIGHT", QString::number(Pari(d + 15)));
  imposta("WIDTH", QString::number(Intero(d / 3 * CaratteriSegnaposto)));
  imposta("FONTHEIGHT", AltezzaSulloSchermo());
  imposta("TEXT", TestoSegnaposto());
  return i;
}

bool TestoScrittoCopertina(const imaging::ImageCanvas& tela, int indice) {
  // The range is checked before the property is read. Only the object's text is lowered, so the
  // match relies on TestoSegnaposto() being in lower case already.
  if (indice < 0 || indice >= tela.ObjectsCount()) return false;
  return tela.GetObjectProperty(indice, QStringLiteral("TEXT")).toLower() != TestoSegnaposto();
}

}  // namespace q4
