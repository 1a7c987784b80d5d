// What the canvas widget shows of a photo layer at its zoom: the picture's own pixels at 100,
// smoothly scaled at any other zoom, whatever resample filter the layer carries.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/imaging/ImageCanvasWidget.h"

namespace q4::imaging {
namespace {

// Black below the diagonal, white above it, nothing in between: every grey on screen comes from
// the drawing.
QImage Diagonale(int w, int h) {
  QImage im(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      im.setPixel(x, y, x * h < y * w ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return im;
}

// A white page with the diagonal photo at (20, 10), its box the picture's size and filter 0,
// as every photo layer of the editors is.
struct Tela {
  ImageCanvasWidget w;
  QImage foto = Diagonale(120, 90);
  explicit Tela(double zoom) {
    w.resize(400, 300);
    QImage pagina(300, 200, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    w.SetCurrentImage(pagina);
    w.LayersAdd();
    w.SetCurrentImage(foto);
    w.LayersSetPosX(1, 20);
    w.LayersSetPosY(1, 10);
    w.LayersSetResampleFilter(1, 0);
    w.LayersCurrent(0);  // no frame or grips over the photo
    w.Zoom(zoom);
  }
};

// Pixels of the photo's area on screen that are neither black nor white.
int Grigi(const QImage& visto, QRect area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const int g = qGray(visto.pixel(x, y));
      if (g > 40 && g < 215) ++n;
    }
  return n;
}

TEST(Zoom, AtHundredTheScreenShowsThePicturesOwnPixels) {
  Tela t(100);
  const QImage visto = t.w.grab().toImage();
  for (int y = 0; y < t.foto.height(); ++y)
    for (int x = 0; x < t.foto.width(); ++x)
      ASSERT_EQ(visto.pixel(20 + x, 10 + y), t.foto.pixel(x, y)) << x << ", " << y;
}

TEST(Zoom, EnlargedOrReducedADiagonalEdgeHasIntermediateTonesInMostRows) {
  for (double zoom : {156.0, 103.4, 70.0}) {
    SCOPED_TRACE(zoom);
    Tela t(zoom);
    const QImage visto = t.w.grab().toImage();
    const double z = zoom / 100;
    const QRect area(static_cast<int>(20 * z) + 2, static_cast<int>(10 * z) + 2,
                     static_cast<int>(120 * z) - 4, static_cast<int>(90 * z) - 4);
    // Smooth scaling softens the edge in most rows it crosses; steps of whole pixels, as the
    // picture scaled by copying its pixels would give, leave it black and white in every row.
    int righeSfumate = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (Grigi(visto, QRect(area.left(), y, area.width(), 1)) > 0) ++righeSfumate;
    EXPECT_GT(righeSfumate, area.height() * 3 / 4);
  }
}

}  // namespace
}  // namespace q4::imaging
