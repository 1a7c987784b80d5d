#pragma once
// The main window with an album page on its canvas: photos as layers with their slots, their
// data strings and their previews in the working folder, and the history started.
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {

class ProvaCanvas : public ProvaFinestra {
 protected:
  void SetUp() override;

  // The window started with an album of 20 pages open on record 5 (an odd record: the guide
  // lines take the odd shift), MmPerPixel 0.6, a white background layer of PaginaLarghezza x
  // PaginaAltezza and the history cleared.
  FormAlbum_libero& Pagina();
  // A photo in slot `slot` (the next layer): a w x h preview "<nome>.jpg" in the working folder,
  // the slot filled (orientation "O", ratio w / h, opacity 255), the layer placed at x, y.
  void Foto(int slot, int x, int y, int w, int h, QColor colore = Qt::red,
            const QString& nome = {});
  // A text object at left, top with the given text; its index.
  int Testo(int left, int top, const QString& testo = QStringLiteral("ciao"));
  // The mouse on the canvas at canvas pixels (the canvas's own events, as the widget raises
  // them): button 0 left, 1 right.
  QPoint Vista(int x, int y) const;
  void Premi(int x, int y, int pulsante = 0);
  void Muovi(int x, int y);
  void Rilascia(int x, int y);
  void Trascina(int x0, int y0, int x1, int y1);
  // The entries of the history list.
  QStringList Storia() const;

  FormAlbum_libero* f = nullptr;
};

}  // namespace q4::prova
