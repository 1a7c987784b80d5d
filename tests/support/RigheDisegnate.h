// The lines a text object shows once drawn, for tests that link the program.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

#include "platform/imaging/TextObjects.h"

namespace q4::prova {

// The bands of rows with ink, apart by blank rows, of the object drawn on white.
inline int RigheDisegnate(const imaging::TextObject& o) {
  const QRectF box = o.Box();
  QImage img(int(box.right()) + 20, int(box.bottom()) + 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    imaging::DrawTextObject(p, o);
  }
  int bande = 0;
  bool dentro = false;
  for (int y = 0; y < img.height(); ++y) {
    bool inchiostro = false;
    for (int x = 0; x < img.width() && !inchiostro; ++x) inchiostro = qGray(img.pixel(x, y)) < 160;
    if (inchiostro && !dentro) ++bande;
    dentro = inchiostro;
  }
  return bande;
}

}  // namespace q4::prova
