/*
 * Two pure text and geometry rules for the canvas: one clamps the dragged history panel's
 * position, the other cuts the caption under the pointer out of a layer string, taking its
 * millimetres from TestoMillimetri.
 */
#include "editing/canvas/PannelloStoria.h"

#include <QStringList>

#include "editing/canvas/Misure.h"

namespace q4 {

PosizionePannello PosizionePannelloStoria(double X, double Y, int pannelloX, int pannelloY,
                                          int sinistra, int alto, int larghezza, int scaleWidth,
                                          int scaleHeight) {
  double l = X - pannelloX + sinistra;
  double t = Y - pannelloY + alto;
  // The lower bound is tested last on both axes, so it wins in a small window: one narrower than
  // the panel gives left 0.
  if (l > scaleWidth - larghezza) l = scaleWidth - larghezza;
  if (l < 0) l = 0;
  // With scaleHeight 800, a top of 600 stays and 601 jumps to 590.
  if (t > scaleHeight - 200) t = scaleHeight - 210;
  if (t < 30) t = 30;
  return {int(l), int(t)};
}

QString TestoNomeSotto(const QString& stringaLivello, int livello, int larghezza, int altezza,
                       double mmPerPixel) {
  // The name or category ends at the first '|' before the first '['; value() gives an empty string
  // where a piece is missing.
  const QStringList quadre = stringaLivello.split(QLatin1Char('['));
  const QString primo = quadre.value(0);
  const QString prima = primo.split(QLatin1Char('|')).value(0);
  if (livello > 0)
    return QStringLiteral("   foto: ") + prima.mid(1, 150) + QStringLiteral("         mm = L. ") +
           TestoMillimetri(larghezza, mmPerPixel) + QStringLiteral(" x H. ") +
           TestoMillimetri(altezza, mmPerPixel);
  const QString categoria = prima.trimmed();
  // The last character of the trimmed category is dropped, so "Mare-" shows as "Mare".
  return QStringLiteral("   sfondo: ") + categoria.left(categoria.size() - 1) +
         QStringLiteral("   (tipo: ") + quadre.value(1) + QStringLiteral(")");
}

}  // namespace q4
