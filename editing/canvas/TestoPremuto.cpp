/*
 * Looks up the text object under a point and keeps its starting corner in the shared canvas state
 * for the gesture that follows.
 */
#include "editing/canvas/TestoPremuto.h"

#include "editing/canvas/StatoCanvas.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"

namespace q4 {

void TestoPremuto(const imaging::ImageCanvas& tela, int x, int y, float& testoCorrente) {
  const int testo = tela.ObjectAtPos(x, y);
  testoCorrente = static_cast<float>(testo);
  InizioTesto(tela, testo);
}

void InizioTesto(const imaging::ImageCanvas& tela, int testo) {
  StatoCanvas& c = statoCanvas();
  // The two values are read apart, so an unreadable "LEFT" does not stop "TOP" from being stored.
  if (const auto l = text::CDbl(tela.GetObjectProperty(testo, QStringLiteral("LEFT"))))
    c.TestoSinistraPrima = static_cast<float>(*l);
  if (const auto t = text::CDbl(tela.GetObjectProperty(testo, QStringLiteral("TOP"))))
    c.TestoAltoPrima = static_cast<float>(*t);
}

}  // namespace q4
