// Where the dark letters of a picture lie, to a fraction of a pixel, for the tests that set the
// screen's texts beside the print's: the print brought down to the screen's scale and both
// measured on pixels of the same size, so the measure treats a letter's curve or slant alike in
// both and only a real difference of place or size remains.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/imaging/ImageCanvasWidget.h"

namespace q4::prova {

// How dark each pixel of a region is, from 0 (white) to 1 (black).
struct Scuri {
  int larghezza = 0, altezza = 0;
  std::vector<double> d;
  double at(int x, int y) const { return d[size_t(y) * size_t(larghezza) + size_t(x)]; }
};

inline double Scurezza(QRgb c) { return (255 - qGray(c)) / 255.0; }

// The pixels of `dove` as they stand.
inline Scuri ScuriDi(const QImage& im, const QRect& dove) {
  Scuri s{dove.width(), dove.height(), {}};
  s.d.assign(size_t(s.larghezza) * size_t(s.altezza), 0);
  for (int y = 0; y < s.altezza; ++y)
    for (int x = 0; x < s.larghezza; ++x) {
      const QPoint p = dove.topLeft() + QPoint(x, y);
      if (im.rect().contains(p))
        s.d[size_t(y) * size_t(s.larghezza) + size_t(x)] = Scurezza(im.pixel(p));
    }
  return s;
}

// `n` pixels of a picture `k` times finer, the first one's corner at `origine` of it: each the
// mean of the fine pixels it covers, in part where it covers them in part.
inline Scuri ScuriRidotti(const QImage& im, QPointF origine, double k, QSize n) {
  // The share of each fine row or column in each coarse one.
  struct Peso {
    int da = 0;
    std::vector<double> p;
  };
  const auto pesi = [k](double o, int quanti) {
    std::vector<Peso> v(static_cast<size_t>(quanti));
    for (int i = 0; i < quanti; ++i) {
      const double a = o + i * k, b = a + k;
      Peso& w = v[size_t(i)];
      w.da = int(std::floor(a));
      for (int f = w.da; f < b; ++f)
        w.p.push_back((std::min<double>(f + 1, b) - std::max<double>(f, a)) / k);
    }
    return v;
  };
  const std::vector<Peso> px = pesi(origine.x(), n.width()), py = pesi(origine.y(), n.height());
  Scuri s{n.width(), n.height(), {}};
  s.d.assign(size_t(n.width()) * size_t(n.height()), 0);
  for (int y = 0; y < n.height(); ++y) {
    const Peso& wy = py[size_t(y)];
    for (int x = 0; x < n.width(); ++x) {
      const Peso& wx = px[size_t(x)];
      double somma = 0;
      for (size_t j = 0; j < wy.p.size(); ++j) {
        const int fy = wy.da + int(j);
        if (fy < 0 || fy >= im.height()) continue;
        const QRgb* riga = reinterpret_cast<const QRgb*>(im.constScanLine(fy));
        for (size_t i = 0; i < wx.p.size(); ++i) {
          const int fx = wx.da + int(i);
          if (fx >= 0 && fx < im.width()) somma += wy.p[j] * wx.p[i] * Scurezza(riga[fx]);
        }
      }
      s.d[size_t(y) * size_t(n.width()) + size_t(x)] = somma;
    }
  }
  return s;
}

// The box of the ink, in pixels of the region: each side where the darkest pixel of the columns
// (or rows) on its edge crosses half dark, between the pixels' centres.
inline QRectF RiquadroInchiostro(const Scuri& s) {
  std::vector<double> colonne(size_t(s.larghezza), 0), righe(size_t(s.altezza), 0);
  for (int y = 0; y < s.altezza; ++y)
    for (int x = 0; x < s.larghezza; ++x) {
      colonne[size_t(x)] = std::max(colonne[size_t(x)], s.at(x, y));
      righe[size_t(y)] = std::max(righe[size_t(y)], s.at(x, y));
    }
  const auto primo = [](const std::vector<double>& v) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] >= 0.5) {
        const double prima = i ? v[i - 1] : 0;
        return double(i) - 0.5 + (0.5 - prima) / (v[i] - prima);
      }
    return -1.0;
  };
  const auto ultimo = [](const std::vector<double>& v) {
    for (size_t i = v.size(); i-- > 0;)
      if (v[i] >= 0.5) {
        const double dopo = i + 1 < v.size() ? v[i + 1] : 0;
        return double(i) + 1.5 - (0.5 - dopo) / (v[i] - dopo);
      }
    return -1.0;
  };
  return QRectF(QPointF(primo(colonne), primo(righe)), QPointF(ultimo(colonne), ultimo(righe)));
}

// The ink of the screen's pixels `dove` and of the print under them, as boxes in print pixels: a
// screen pixel is `k` print pixels, the screen's pixel (0, 0) at `origine` of the print.
struct InchiostroAccanto {
  QRectF schermo, stampa;
};
inline InchiostroAccanto MisuraAccanto(const QImage& schermo, const QRect& dove,
                                       const QImage& stampa, QPointF origine, double k) {
  const QPointF angolo = origine + QPointF(dove.topLeft()) * k;
  const auto inStampa = [&](const QRectF& r) {
    return QRectF(angolo + r.topLeft() * k, r.size() * k);
  };
  return {inStampa(RiquadroInchiostro(ScuriDi(schermo, dove))),
          inStampa(RiquadroInchiostro(ScuriRidotti(stampa, angolo, k, dove.size())))};
}

// The canvas's background picture white and its texts not chosen: on the screen only the
// letters are dark.
inline void SoloLettere(imaging::ImageCanvas& tela) {
  tela.LayersCurrent(0);
  QImage bianco(tela.LayerAt(0).image.size(), QImage::Format_RGB32);
  bianco.fill(Qt::white);
  tela.SetCurrentImage(bianco);
  tela.DeselectObjects();
}

// The ink of the canvas's screen pixels `dove` beside the print's under them: the print `scala`
// print pixels to a canvas pixel, the canvas's origin at (abbondanza, abbondanza) of it.
inline InchiostroAccanto MisuraSulloSchermo(imaging::ImageCanvasWidget& schermo, const QRect& dove,
                                            const QImage& stampa, double scala, int abbondanza) {
  const double k = scala * 100 / schermo.Zoom();
  const QPointF origine =
      QPointF(abbondanza, abbondanza) + QPointF(schermo.ViewX(), schermo.ViewY()) * k;
  return MisuraAccanto(schermo.grab().toImage(), dove, stampa, origine, k);
}

// The screen's box and the print's within `tolleranza` print pixels on every side and in width.
inline ::testing::AssertionResult StessoRiquadro(const InchiostroAccanto& m, double tolleranza) {
  const QRectF &a = m.schermo, &b = m.stampa;
  const double scarti[] = {a.left() - b.left(), a.right() - b.right(), a.top() - b.top(),
                           a.bottom() - b.bottom(), a.width() - b.width()};
  for (const double d : scarti)
    if (!(std::abs(d) <= tolleranza))
      return ::testing::AssertionFailure()
             << "screen " << a.left() << ".." << a.right() << " x " << a.top() << ".." << a.bottom()
             << ", print " << b.left() << ".." << b.right() << " x " << b.top() << ".."
             << b.bottom() << " (print pixels)";
  return ::testing::AssertionSuccess();
}

}  // namespace q4::prova
