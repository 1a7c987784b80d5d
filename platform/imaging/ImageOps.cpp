#include "platform/imaging/ImageOps.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace q4::imaging {

namespace {

// Halves away from zero, as std::lround, without its library call (v is positive here).
inline int Clamp255(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5); }

// Makes the picture one of the two working formats without changing what it shows.
void Normalise(QImage& img) {
  if (img.isNull()) return;
  if (img.hasAlphaChannel()) {
    if (img.format() != QImage::Format_ARGB32_Premultiplied &&
        img.format() != QImage::Format_ARGB32)
      img.convertTo(QImage::Format_ARGB32_Premultiplied);
  } else if (img.format() != QImage::Format_RGB32) {
    img.convertTo(QImage::Format_RGB32);
  }
}

// Visits every pixel as straight (not premultiplied) colour and writes the result back.
template <class F>
void ForEachStraight(QImage& img, F f) {
  Normalise(img);
  const bool premul = img.format() == QImage::Format_ARGB32_Premultiplied;
  const int w = img.width(), h = img.height();
  if (!premul) {
    // Straight colour already: no alpha to take off and put back.
    for (int y = 0; y < h; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb px = line[x];
        int r = qRed(px), g = qGreen(px), b = qBlue(px);
        f(r, g, b);
        line[x] = qRgba(r, g, b, qAlpha(px));
      }
    }
    return;
  }
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb px = line[x];
      const int a = qAlpha(px);
      if (a == 0 && premul) continue;
      if (premul && a < 255) px = qUnpremultiply(px);
      int r = qRed(px), g = qGreen(px), b = qBlue(px);
      f(r, g, b);
      px = qRgba(r, g, b, a);
      line[x] = (premul && a < 255) ? qPremultiply(px) : px;
    }
  }
}

}  // namespace

QSize ResolveSize(QSize from, int w, int h) {
  if (from.isEmpty()) return from;
  if (w < 0 && h < 0) return from;
  if (w < 0) w = std::max<long long>(1, std::llround(double(h) * from.width() / from.height()));
  if (h < 0) h = std::max<long long>(1, std::llround(double(w) * from.height() / from.width()));
  if (w == 0 || h == 0) return from;
  return {w, h};
}

QImage Resampled(const QImage& src, int w, int h, int filter) {
  if (src.isNull()) return src;
  const QSize s = ResolveSize(src.size(), w, h);
  if (s == src.size()) return src;
  QImage out =
      src.scaled(s, Qt::IgnoreAspectRatio,
                 filter == kFilterFast ? Qt::FastTransformation : Qt::SmoothTransformation);
  Normalise(out);
  return out;
}

QImage Rotated(const QImage& src, double degrees, int filter) {
  if (src.isNull()) return src;
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  if (std::abs(d) < 1e-9 || std::abs(d - 360.0) < 1e-9) return src;
  for (int q : {90, 180, 270}) {
    if (std::abs(d - q) < 1e-9) {
      QTransform t;
      t.rotate(-q);  // Qt turns clockwise on screen; the control's angles turn anticlockwise
      QImage out = src.transformed(t);
      Normalise(out);
      return out;
    }
  }
  const double rad = d * M_PI / 180.0;
  const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  const int w = int(std::ceil(src.width() * c + src.height() * s - 1e-6));
  const int h = int(std::ceil(src.width() * s + src.height() * c - 1e-6));
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, filter != kFilterFast);
  p.translate(w / 2.0, h / 2.0);
  p.rotate(-d);
  p.drawImage(QPointF(-src.width() / 2.0, -src.height() / 2.0), src);
  p.end();
  return out;
}

void Flip(QImage& img, int mode) {
  if (img.isNull()) return;
  // In place when the picture is not shared (a copy otherwise).
  img = std::move(img).mirrored(mode == 0, mode == 1);
}

void ConvertToGray(QImage& img) {
  if (img.isNull() || img.format() == QImage::Format_Grayscale8) return;
  Normalise(img);
  // Grey of premultiplied values is the premultiplied grey, so no conversion is needed.
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb px = line[x];
      const int g = (qRed(px) * 299 + qGreen(px) * 587 + qBlue(px) * 114 + 500) / 1000;
      line[x] = qRgba(g, g, g, qAlpha(px));
    }
  }
}

void WhiteBalanceCoef(QImage& img, double r, double g, double b) {
  if (img.isNull()) return;
  if (img.format() == QImage::Format_Grayscale8) img.convertTo(QImage::Format_RGB32);
  Normalise(img);
  int lr[256], lg[256], lb[256];
  for (int v = 0; v < 256; ++v) {
    lr[v] = Clamp255(v * r);
    lg[v] = Clamp255(v * g);
    lb[v] = Clamp255(v * b);
  }
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb px = line[x];
      const int a = qAlpha(px);
      line[x] = qRgba(std::min(a, lr[qRed(px)]), std::min(a, lg[qGreen(px)]),
                      std::min(a, lb[qBlue(px)]), a);
    }
  }
}

void AdjustBrightnessContrastSaturation(QImage& img, int brightness, int contrast, int saturation) {
  if (img.isNull()) return;
  if (img.format() == QImage::Format_Grayscale8) img.convertTo(QImage::Format_RGB32);
  brightness = std::clamp(brightness, -100, 100);
  contrast = std::clamp(contrast, -100, 99);
  saturation = std::clamp(saturation, -100, 100);
  const double f = contrast <= 0 ? (100.0 + contrast) / 100.0 : 100.0 / (100.0 - contrast);
  double lut[256];
  for (int v = 0; v < 256; ++v) lut[v] = (v + 2.55 * brightness - 127.5) * f + 127.5;
  const double k = 1.0 + saturation / 100.0;
  // The weighted parts of the grey, by channel value: the same products the sum below takes.
  double yr[256], yg[256], yb[256];
  for (int v = 0; v < 256; ++v)
    yr[v] = 0.299 * lut[v], yg[v] = 0.587 * lut[v], yb[v] = 0.114 * lut[v];
  ForEachStraight(img, [&](int& r, int& g, int& b) {
    const double r2 = lut[r], g2 = lut[g], b2 = lut[b];
    const double y = yr[r] + yg[g] + yb[b];
    r = Clamp255(y + (r2 - y) * k);
    g = Clamp255(y + (g2 - y) * k);
    b = Clamp255(y + (b2 - y) * k);
  });
}

void CorrectRedEyes(QImage& img, QRect area, bool ellipse) {
  if (img.isNull()) return;
  Normalise(img);
  area = area.normalized().intersected(img.rect());
  if (area.isEmpty()) return;
  const double cx = area.x() + area.width() / 2.0, cy = area.y() + area.height() / 2.0;
  const double rx = area.width() / 2.0, ry = area.height() / 2.0;
  const bool premul = img.format() == QImage::Format_ARGB32_Premultiplied;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      if (ellipse) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy > 1.0) continue;
      }
      QRgb px = line[x];
      const int a = qAlpha(px);
      if (a == 0) continue;
      if (premul && a < 255) px = qUnpremultiply(px);
      const int mean = (qGreen(px) + qBlue(px)) / 2;
      if (qRed(px) > 50 && qRed(px) > 1.5 * mean) {
        px = qRgba(mean, qGreen(px), qBlue(px), a);
        line[x] = (premul && a < 255) ? qPremultiply(px) : px;
      }
    }
  }
}

void SetAlphaFromMask(QImage& img, const QImage& mask) {
  if (img.isNull()) return;
  if (img.format() != QImage::Format_ARGB32) img.convertTo(QImage::Format_ARGB32);
  QImage m;
  if (!mask.isNull() && mask.format() == QImage::Format_Grayscale8) {
    m = mask;
  } else if (!mask.isNull()) {
    // The mask's grey by the same weights as ConvertToGray.
    QImage rgb = mask.convertToFormat(QImage::Format_RGB32);
    m = QImage(rgb.size(), QImage::Format_Grayscale8);
    const int rw = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      uchar* dst = m.scanLine(y);
      for (int x = 0; x < rw; ++x)
        dst[x] =
            uchar((qRed(src[x]) * 299 + qGreen(src[x]) * 587 + qBlue(src[x]) * 114 + 500) / 1000);
    }
  }
  if (!m.isNull() && m.size() != img.size())
    m = m.scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uchar* ml = m.isNull() ? nullptr : m.constScanLine(y);
    for (int x = 0; x < w; ++x) line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(ml ? ml[x] : 0) << 24);
  }
}

void BlurPlane(std::vector<uint8_t>& plane, int w, int h, double radius) {
  if (w <= 0 || h <= 0 || radius <= 0) return;
  const int width = std::max(1, int(std::lround(std::sqrt(4.0 * radius * radius + 1.0))));
  const int k = width / 2;  // a box of 2k + 1
  if (k == 0) return;
  std::vector<int> tmp(std::max(w, h));
  auto pass = [&](uint8_t* base, int n, int stride) {
    // Sliding sum over a box of 2k + 1, values outside counted as 0.
    int sum = 0;
    for (int i = 0; i < std::min(k, n); ++i) sum += base[i * stride];
    for (int i = 0; i < n; ++i) {
      if (i + k < n) sum += base[(i + k) * stride];
      if (i - k - 1 >= 0) sum -= base[(i - k - 1) * stride];
      tmp[i] = sum;
    }
    const int div = 2 * k + 1;
    for (int i = 0; i < n; ++i) base[i * stride] = uint8_t((tmp[i] + div / 2) / div);
  };
  // The vertical pass runs along the rows, with a sliding sum for each column, so that it reads
  // the plane in the order it lies in memory; it gives the same sums as a pass down each column.
  std::vector<int> colSum(size_t(w), 0);
  std::vector<uint8_t> out(plane.size());
  const int div = 2 * k + 1;
  auto vertical = [&]() {
    std::fill(colSum.begin(), colSum.end(), 0);
    const uint8_t* in = plane.data();
    for (int i = 0; i < std::min(k, h); ++i) {
      const uint8_t* row = in + size_t(i) * w;
      for (int x = 0; x < w; ++x) colSum[size_t(x)] += row[x];
    }
    for (int y = 0; y < h; ++y) {
      if (y + k < h) {
        const uint8_t* add = in + size_t(y + k) * w;
        for (int x = 0; x < w; ++x) colSum[size_t(x)] += add[x];
      }
      if (y - k - 1 >= 0) {
        const uint8_t* sub = in + size_t(y - k - 1) * w;
        for (int x = 0; x < w; ++x) colSum[size_t(x)] -= sub[x];
      }
      uint8_t* dst = out.data() + size_t(y) * w;
      for (int x = 0; x < w; ++x) dst[x] = uint8_t((colSum[size_t(x)] + div / 2) / div);
    }
    plane.swap(out);
  };
  for (int p = 0; p < 3; ++p) {
    for (int y = 0; y < h; ++y) pass(plane.data() + size_t(y) * w, w, 1);
    vertical();
  }
}

QImage WithDropShadow(const QImage& src, double radius, int offX, int offY, bool grow, QColor color,
                      QPoint* contentOffset) {
  if (src.isNull()) return src;
  const int m = grow ? std::max(1, int(std::lround(3.4 * radius))) : 0;
  const int cx = m + (grow ? std::max(0, -offX) : 0), cy = m + (grow ? std::max(0, -offY) : 0);
  const int w = grow ? src.width() + 2 * m + std::abs(offX) : src.width();
  const int h = grow ? src.height() + 2 * m + std::abs(offY) : src.height();
  QImage in = src;
  Normalise(in);
  std::vector<uint8_t> plane(size_t(w) * h, 0);
  for (int y = 0; y < in.height(); ++y) {
    const int ty = cy + offY + y;
    if (ty < 0 || ty >= h) continue;
    const QRgb* line = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    const int inW = in.width();
    for (int x = 0; x < inW; ++x) {
      const int tx = cx + offX + x;
      if (tx >= 0 && tx < w) plane[size_t(ty) * w + tx] = uint8_t(qAlpha(line[x]));
    }
  }
  BlurPlane(plane, w, h, radius);
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  const QRgb c = color.rgb();
  QRgb shade[256];  // the shadow's colour at each coverage
  for (int a = 0; a < 256; ++a) shade[a] = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), a));
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uint8_t* cover = plane.data() + size_t(y) * w;
    for (int x = 0; x < w; ++x) line[x] = shade[cover[x]];
  }
  QPainter p(&out);
  p.drawImage(cx, cy, in);
  p.end();
  if (contentOffset) *contentOffset = QPoint(cx, cy);
  return out;
}

QImage Cropped(const QImage& src, QRect r) {
  r = r.normalized().intersected(src.rect());
  if (r.isEmpty()) return QImage();
  return src.copy(r);
}

}  // namespace q4::imaging
