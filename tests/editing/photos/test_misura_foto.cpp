// How large a photo may be on its page: what the page's layers file holds with the other layers,
// found before a pixel is made, and kept by the dressing of a photo whatever its slot asks.
#include <gtest/gtest.h>

#include <QRectF>
#include <cmath>

#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/MisuraFoto.h"
#include "platform/imaging/ImageFiles.h"
#include "tests/editing/photos/AmbienteFoto.h"

namespace q4::prova {
namespace {

using imaging::kMaxPixels;
using imaging::kMaxSide;

class MisuraFoto : public AmbienteFoto {
 protected:
  // A layer with a small picture stretched over a box: its box counts where the file bounds the
  // boxes, its picture where it bounds the pixels.
  int Riquadro(int x, int y, int w, int h) {
    const int k = x1.LayersAdd();
    QImage im(10, 10, QImage::Format_RGB32);
    im.fill(Qt::gray);
    x1.SetCurrentImage(im);
    x1.LayersSetPosX(k, x);
    x1.LayersSetPosY(k, y);
    x1.LayersSetWidth(k, w);
    x1.LayersSetHeight(k, h);
    return k;
  }
  // The largest width of layer k at (x, y), which fits while one pixel more does not.
  int Massima(int k, QPoint angolo, const FormaFoto& forma) {
    const int m = LarghezzaMassimaFoto(x1, k, angolo, forma);
    EXPECT_TRUE(LarghezzaConsentita(x1, k, angolo, forma, m));
    if (m < kMaxSide) {
      EXPECT_FALSE(LarghezzaConsentita(x1, k, angolo, forma, m + 1));
    }
    return m;
  }
};

// Each bound of the file in turn: the union of the boxes a side, its area, and no room at all.
TEST_F(MisuraFoto, LaLarghezzaMassimaEQuellaCheIlFileDellaPaginaTiene) {
  // A panorama right of the page's left edge: its box, grown by its margin, ends where the boxes
  // of the page may end, 30000 pixels from the background's left edge.
  const int panorama = Riquadro(100, 80, 10, 10);
  EXPECT_EQ(Massima(panorama, {100, 80}, {80, 0, false}), kMaxSide - 100 - 2);

  // Another box far up and left: the union of the boxes, not the photo's own pixels, is what
  // stops the photo, at the area of one picture.
  const int lontano = Riquadro(-19000, -6500, 20000, 7000);
  const int foto = Riquadro(600, 400, 10, 10);
  const int m = Massima(foto, {600, 400}, {1.5, 0, false});
  EXPECT_GT(m, 1000);
  EXPECT_LT(m, 1400);
  const QRectF unione =
      QRectF(-19000, -6500, 20000, 7000) | QRectF(598, 398, m + 4, std::round(m / 1.5) + 4);
  EXPECT_LE(unione.width() * unione.height(), double(kMaxPixels));
  EXPECT_GT((unione.width() + 1) * (unione.height() + 1), double(kMaxPixels) * 0.999);
  // A turn and a shadow make its picture larger on the way: it may be less wide.
  EXPECT_LT(Massima(foto, {600, 400}, {1.5, 30, false}), m);
  EXPECT_LT(Massima(foto, {600, 400}, {1.5, 0, true}), m);

  // A box within that bound stays; one beyond it is brought to it, its ratio kept.
  int w = m - 10, h = 7;
  EXPECT_FALSE(LimitaRiquadroFoto(x1, foto, {600, 400}, {1.5, 0, false}, w, h));
  EXPECT_EQ(w, m - 10);
  w = 5000;
  h = 3333;
  EXPECT_TRUE(LimitaRiquadroFoto(x1, foto, {600, 400}, {1.5, 0, false}, w, h));
  EXPECT_EQ(w, m);
  EXPECT_EQ(h, std::lround(m / 1.5));

  // The other boxes already past the bound: no width fits, and a box is left as it was, since
  // no size of this photo mends the page.
  x1.LayersSetPosX(lontano, -29990);
  x1.LayersSetWidth(lontano, 29991);
  EXPECT_EQ(LarghezzaMassimaFoto(x1, foto, {600, 400}, {1.5, 0, false}), 0);
  w = 5000;
  EXPECT_FALSE(LimitaRiquadroFoto(x1, foto, {600, 400}, {1.5, 0, false}, w, h));
  EXPECT_EQ(w, 5000);
}

struct CasoVestito {
  const char* nome;
  const char* orientamento;
  double rapporto;
  float rotazione;
  bool ombra;
};

void PrintTo(const CasoVestito& c, std::ostream* os) { *os << c.nome; }

class MisuraVestita : public MisuraFoto, public testing::WithParamInterface<CasoVestito> {};

// A slot asking for more than the page holds (a record from elsewhere, a layout's cell filled by
// a panorama): the photo is dressed at the largest that fits, its picture on the page within
// what the layers file holds, so the page's files are written.
TEST_P(MisuraVestita, LaFotoVestitaStaNelFileDellaPagina) {
  const CasoVestito& c = GetParam();
  const int k = Piazza(QStringLiteral("panorama.jpg"), 800, 10);
  ASSERT_EQ(k, 1);
  DatiFoto& s = Slot(k);
  s.Orientamento = QString::fromLatin1(c.orientamento);
  s.RapportoDim = static_cast<float>(c.rapporto);
  s.PosX = 40;
  s.PosY = 60;
  // 40000 pixels on its long side.
  s.Larghezza = static_cast<float>(c.rapporto > 1 ? 40000 : 40000 * c.rapporto);
  s.Altezza = static_cast<float>(s.Larghezza / c.rapporto);
  s.Rotazione = c.rotazione;
  s.Ombra = c.ombra ? 1 : 0;
  Rivesti(k);

  EXPECT_EQ(x1.LayersFileFault(), QString());
  const QImage& im = x1.LayerAt(k).image;
  EXPECT_FALSE(im.isNull());
  EXPECT_LE(std::max(im.width(), im.height()), kMaxSide);
  // Not cut further than the bound asks: its long side still reaches near it.
  EXPECT_GT(std::max(x1.LayersGetWidth(k), x1.LayersGetHeight(k)), 25000);
}

INSTANTIATE_TEST_SUITE_P(Casi, MisuraVestita,
                         testing::Values(CasoVestito{"panorama", "O", 80, 0, false},
                                         CasoVestito{"panorama_con_ombra", "O", 80, 0, true},
                                         CasoVestito{"panorama_girato", "O", 80, -90, false},
                                         CasoVestito{"verticale_girata", "V", 1.0 / 80, 90, false},
                                         CasoVestito{"capovolta_con_ombra", "O", 80, 180, true}),
                         [](const testing::TestParamInfo<CasoVestito>& i) {
                           return std::string(i.param.nome);
                         });

}  // namespace
}  // namespace q4::prova
