#pragma once
// A render's work done plainly, the same-work reference the render benchmarks set the program
// beside (beside the codecs alone, which are the floor): libjpeg-turbo decodes at the DCT scale a
// box needs and encodes, libswscale reduces and enlarges (each channel a plane of its own, so no
// colour goes through YUV), QImage and QPainter hold, turn and merge the pictures, and the
// shadow's blur and the PDF are written out here. Nothing of the program is called. Also the
// probe comparison that tells whether the reference drew the program's picture.
#include <jpeglib.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "bench/comune/JpegNudo.h"

namespace rendernudo {

// While a Riserva lives, the buffers of the pictures of a few megabytes and more (a photo at
// print size, a background, a page) that go are kept and taken again by the next picture of that
// size or up to half as large, as the program keeps its page-sized buffers from one page to the
// next: a fresh buffer of that size is mapped anew and each of its pages faulted in and zeroed by
// the kernel, work the program does not do. One at a time; the pictures made from it go before
// it does, and its buffers are freed with it.
class Riserva {
 public:
  static constexpr size_t kDa = size_t(4) << 20;
  Riserva() { Attiva() = this; }
  ~Riserva() {
    Attiva() = nullptr;
    for (const auto& [n, p] : liberi_) std::free(p);
  }
  Riserva(const Riserva&) = delete;
  Riserva& operator=(const Riserva&) = delete;
  static Riserva*& Attiva() {
    static Riserva* r = nullptr;
    return r;
  }
  void* Prendi(size_t n) {
    {
      std::lock_guard<std::mutex> g(m_);
      const auto it = liberi_.lower_bound(n);
      if (it != liberi_.end() && it->first - n <= n) {
        void* p = it->second;
        dati_[p] = it->first;
        liberi_.erase(it);
        return p;
      }
    }
    void* p = std::malloc(n);
    if (p) {
      std::lock_guard<std::mutex> g(m_);
      dati_[p] = n;
    }
    return p;
  }
  void Rendi(void* p) {
    std::lock_guard<std::mutex> g(m_);
    const auto it = dati_.find(p);
    liberi_.emplace(it->second, p);
    dati_.erase(it);
  }

 private:
  std::mutex m_;
  std::multimap<size_t, void*> liberi_;     // by size
  std::unordered_map<void*, size_t> dati_;  // handed out
};

// A new picture, its pixels not set: from the Riserva while one lives and it is large.
inline QImage Nuova(int w, int h, QImage::Format formato) {
  Riserva* r = Riserva::Attiva();
  const qsizetype bpl = (qsizetype(w) * QImage(1, 1, formato).depth() + 31) / 32 * 4;
  const size_t n = size_t(bpl) * size_t(std::max(h, 0));
  if (!r || w <= 0 || n < Riserva::kDa) return QImage(w, h, formato);
  void* p = r->Prendi(n);
  if (!p) return QImage();
  return QImage(
      static_cast<uchar*>(p), w, h, bpl, formato, [](void* b) { Riserva::Attiva()->Rendi(b); }, p);
}
inline QImage Nuova(QSize misura, QImage::Format formato) {
  return Nuova(misura.width(), misura.height(), formato);
}

// The pixels of `r` of the picture (inside it) as a picture of their own.
inline QImage Copia(const QImage& im, QRect r) {
  r &= im.rect();
  QImage out = Nuova(r.size(), im.format());
  if (out.isNull()) return out;
  const size_t riga = size_t(r.width()) * size_t(im.depth() / 8);
  for (int y = 0; y < r.height(); ++y)
    std::memcpy(out.scanLine(y),
                im.constScanLine(r.top() + y) + size_t(r.left()) * (im.depth() / 8), riga);
  return out;
}
inline QImage Copia(const QImage& im) { return Copia(im, im.rect()); }

inline QByteArray Leggi(const QString& percorso) {
  QFile f(percorso);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A JPEG in memory, its header read; `letto` false when the bytes are no JPEG.
struct LettoreJpeg {
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  bool letto = false;
  explicit LettoreJpeg(const QByteArray& byte) {
    d.err = jpeg_std_error(&e);
    jpeg_create_decompress(&d);
    if (byte.size() < 4) return;
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(byte.constData()),
                 static_cast<unsigned long>(byte.size()));
    letto = jpeg_read_header(&d, TRUE) == JPEG_HEADER_OK;
  }
  ~LettoreJpeg() { jpeg_destroy_decompress(&d); }
  LettoreJpeg(const LettoreJpeg&) = delete;
  LettoreJpeg& operator=(const LettoreJpeg&) = delete;
};

// The size of a JPEG's picture from its header; empty when the bytes are no JPEG.
inline QSize MisuraJpeg(const QByteArray& byte) {
  const LettoreJpeg j(byte);
  return j.letto ? QSize(int(j.d.image_width), int(j.d.image_height)) : QSize();
}

// JPEG bytes decoded into an RGB32 picture (an 8-bit grey one with `grigio`) at the smallest DCT
// scale M/8 that still covers `box`, whole without a box. Null when the bytes are no JPEG.
inline QImage Decodifica(const QByteArray& byte, QSize box = {}, bool grigio = false) {
  LettoreJpeg j(byte);
  if (!j.letto) return {};
  jpeg_decompress_struct& d = j.d;
  d.out_color_space = grigio ? JCS_GRAYSCALE : JCS_EXT_BGRX;
  const int m =
      box.isValid() && !box.isEmpty()
          ? jpegnudo::ScalaPerScatola(d.image_width, d.image_height, box.width(), box.height())
          : 8;
  d.scale_num = unsigned(m);
  d.scale_denom = 8;
  jpeg_start_decompress(&d);
  QImage im = Nuova(int(d.output_width), int(d.output_height),
                    grigio ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  while (d.output_scanline < d.output_height) {
    JSAMPROW riga = im.scanLine(int(d.output_scanline));
    jpeg_read_scanlines(&d, &riga, 1);
  }
  jpeg_finish_decompress(&d);
  return im;
}

// The scaling contexts of one thread, by sizes, formats and kernel: a render makes the same few
// scalings over and over, and a context's filters cost more to make than a small scaling.
inline SwsContext* ContestoScala(int sw, int sh, AVPixelFormat da, int dw, int dh, AVPixelFormat a,
                                 int filtro) {
  struct Contesti {
    std::map<std::tuple<int, int, int, int, int, int>, SwsContext*> m;
    ~Contesti() {
      for (auto& [k, c] : m) sws_freeContext(c);
    }
  };
  thread_local Contesti contesti;
  SwsContext*& c = contesti.m[{sw, sh, dw, dh, int(da), filtro}];
  if (!c)
    c = sws_getContext(sw, sh, da, dw, dh, a,
                       filtro | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT, nullptr,
                       nullptr, nullptr);
  return c;
}

// The kernel for a scaling: the mean of the covered pixels when both sides shrink, Lanczos when
// either grows.
inline int FiltroPer(QSize da, QSize a) {
  return a.width() <= da.width() && a.height() <= da.height() ? SWS_AREA : SWS_LANCZOS;
}

// The picture brought to `misura` by libswscale with `filtro` (SWS_AREA, SWS_BILINEAR,
// SWS_LANCZOS). RGB32, ARGB32_Premultiplied and Grayscale8 pictures keep their format; the
// colours of a premultiplied one are held within its alpha where a kernel overshoots.
inline QImage Scala(const QImage& src, QSize misura, int filtro) {
  if (src.size() == misura || src.isNull() || misura.isEmpty()) return src;
  const int w = misura.width(), h = misura.height();
  if (src.format() == QImage::Format_Grayscale8) {
    QImage out = Nuova(misura, QImage::Format_Grayscale8);
    SwsContext* c =
        ContestoScala(src.width(), src.height(), AV_PIX_FMT_GRAY8, w, h, AV_PIX_FMT_GRAY8, filtro);
    const uint8_t* s[4] = {src.constBits()};
    const int ss[4] = {int(src.bytesPerLine())};
    uint8_t* d[4] = {out.bits()};
    const int ds[4] = {int(out.bytesPerLine())};
    sws_scale(c, s, ss, 0, src.height(), d, ds);
    return out;
  }
  const bool alfa = src.format() == QImage::Format_ARGB32_Premultiplied;
  const QImage in = alfa || src.format() == QImage::Format_RGB32
                        ? src
                        : src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const bool conAlfa = in.format() == QImage::Format_ARGB32_Premultiplied;
  // Planes G, B, R (and A), their rows on 64-byte boundaries as libswscale's vector code wants.
  const int passo = (w + 63) / 64 * 64;
  const size_t piano = size_t(passo) * size_t(h);
  thread_local std::vector<uint8_t> piani;
  piani.resize(piano * (conAlfa ? 4 : 3) + 64);
  uint8_t* p[4] = {};
  for (int k = 0; k < (conAlfa ? 4 : 3); ++k) p[k] = piani.data() + size_t(k) * piano;
  const int ps[4] = {passo, passo, passo, passo};
  SwsContext* c =
      ContestoScala(in.width(), in.height(), conAlfa ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR0, w, h,
                    conAlfa ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP, filtro);
  const uint8_t* s[4] = {in.constBits()};
  const int ss[4] = {int(in.bytesPerLine())};
  sws_scale(c, s, ss, 0, in.height(), p, ps);
  QImage out = Nuova(misura, in.format());
  for (int y = 0; y < h; ++y) {
    QRgb* riga = reinterpret_cast<QRgb*>(out.scanLine(y));
    const size_t i0 = size_t(y) * size_t(passo);
    for (int x = 0; x < w; ++x) {
      const size_t i = i0 + size_t(x);
      uint32_t a = 255, r = p[2][i], g = p[0][i], b = p[1][i];
      if (conAlfa) {
        a = p[3][i];
        r = std::min(r, a), g = std::min(g, a), b = std::min(b, a);
      }
      riga[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return out;
}

// An opaque picture given the grey of `maschera` (a grey picture of its size) as its alpha,
// premultiplied: white keeps the photo, black cuts it away.
inline QImage ConMaschera(const QImage& foto, const QImage& maschera) {
  QImage out = Nuova(foto.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < foto.height(); ++y) {
    const QRgb* s = reinterpret_cast<const QRgb*>(foto.constScanLine(y));
    const uchar* m = maschera.constScanLine(y);
    QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < foto.width(); ++x) {
      const uint32_t a = m[x];
      const auto per = [a](uint32_t v) { return (v * a + 127) / 255; };
      d[x] = (a << 24) | (per(qRed(s[x])) << 16) | (per(qGreen(s[x])) << 8) | per(qBlue(s[x]));
    }
  }
  return out;
}

// A plane of w x h bytes blurred by a box of 2k + 1 across and then down, the pixels beyond the
// edges taken as 0; `tmp` of the same size holds the pass across.
inline void BoxSfoca(uint8_t* piano, uint8_t* tmp, int w, int h, int k) {
  const int n = 2 * k + 1;
  // A sum over the box divided by its width, rounded: by a multiplication, not a division.
  const uint64_t inverso = ((uint64_t(1) << 32) + uint64_t(n) / 2) / uint64_t(n);
  const auto media = [inverso](int somma) {
    return uint8_t((uint64_t(somma) * inverso + (uint64_t(1) << 31)) >> 32);
  };
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = piano + size_t(y) * size_t(w);
    uint8_t* d = tmp + size_t(y) * size_t(w);
    int somma = 0;
    for (int x = 0; x < std::min(k, w); ++x) somma += s[x];
    for (int x = 0; x < w; ++x) {
      if (x + k < w) somma += s[x + k];
      if (x - k - 1 >= 0) somma -= s[x - k - 1];
      d[x] = media(somma);
    }
  }
  std::vector<int> somme(size_t(w), 0);
  for (int y = 0; y < std::min(k, h); ++y)
    for (int x = 0; x < w; ++x) somme[size_t(x)] += tmp[size_t(y) * size_t(w) + size_t(x)];
  for (int y = 0; y < h; ++y) {
    const uint8_t* entra = y + k < h ? tmp + size_t(y + k) * size_t(w) : nullptr;
    const uint8_t* esce = y - k - 1 >= 0 ? tmp + size_t(y - k - 1) * size_t(w) : nullptr;
    uint8_t* d = piano + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      int& s = somme[size_t(x)];
      if (entra) s += entra[x];
      if (esce) s -= esce[x];
      d[x] = media(s);
    }
  }
}

// The picture over a soft shadow of `colore`: its alpha moved by (dx, dy) (not negative), blurred
// by three boxes whose width gives a Gaussian of spread `raggio`, on a canvas grown by
// round(3.4 raggio) on every side and by the offsets right and down; the picture stands at the
// margin.
inline QImage ConOmbra(const QImage& foto, double raggio, int dx, int dy, QRgb colore) {
  const int m = std::max(1, int(std::lround(3.4 * raggio)));
  const int w = foto.width() + 2 * m + dx, h = foto.height() + 2 * m + dy;
  std::vector<uint8_t> piano(size_t(w) * size_t(h), 0), tmp(piano.size());
  const bool opaca = foto.format() == QImage::Format_RGB32;
  for (int y = 0; y < foto.height(); ++y) {
    uint8_t* d = piano.data() + size_t(m + dy + y) * size_t(w) + size_t(m + dx);
    if (opaca) {
      std::memset(d, 255, size_t(foto.width()));
      continue;
    }
    const QRgb* s = reinterpret_cast<const QRgb*>(foto.constScanLine(y));
    for (int x = 0; x < foto.width(); ++x) d[x] = uint8_t(qAlpha(s[x]));
  }
  const int larghezza = std::max(1, int(std::lround(std::sqrt(4.0 * raggio * raggio + 1.0))));
  for (int i = 0; i < 3; ++i) BoxSfoca(piano.data(), tmp.data(), w, h, larghezza / 2);
  QImage out = Nuova(w, h, QImage::Format_ARGB32_Premultiplied);
  QRgb tinta[256];
  for (uint32_t a = 0; a < 256; ++a)
    tinta[a] = (a << 24) | (((qRed(colore) * a + 127) / 255) << 16) |
               (((qGreen(colore) * a + 127) / 255) << 8) | ((qBlue(colore) * a + 127) / 255);
  for (int y = 0; y < h; ++y) {
    QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
    const uint8_t* s = piano.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) d[x] = tinta[s[x]];
  }
  QPainter p(&out);
  p.drawImage(m, m, foto);
  p.end();
  return out;
}

// The picture turned by `gradi` anticlockwise about its centre and brought, turned, to `box`: the
// bounding box of the turned picture fills the box, the corners it leaves bare are transparent.
// One bilinear sampling by QPainter; its edges smoothed by the painter's antialiasing unless
// `bordiSmussati` is false (a few times faster, the edges then as the samples fall).
inline QImage GirataNellaScatola(const QImage& src, double gradi, QSize box,
                                 bool bordiSmussati = true) {
  const double r = gradi * M_PI / 180.0, c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
  const double tw = src.width() * c + src.height() * s, th = src.width() * s + src.height() * c;
  QImage out = Nuova(box, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing, bordiSmussati);
  p.translate(box.width() / 2.0, box.height() / 2.0);
  p.scale(box.width() / tw, box.height() / th);
  p.rotate(-gradi);
  p.drawImage(QPointF(-src.width() / 2.0, -src.height() / 2.0), src);
  p.end();
  return out;
}

// Rows of 32-bit pixels (B, G, R, X) encoded at quality 100 with `dpi` in the header, row y
// handed out by `riga`. The bytes of the file.
inline QByteArray Codifica(int w, int h, int dpi, const std::function<const uchar*(int)>& riga) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  // A buffer of the file's size at most, so libjpeg never grows its own by doubling.
  QByteArray byte(qsizetype(w) * h * 3 + 65536, Qt::Uninitialized);
  unsigned char* buf = reinterpret_cast<unsigned char*>(byte.data());
  unsigned long n = static_cast<unsigned long>(byte.size());
  jpeg_mem_dest(&c, &buf, &n);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  c.density_unit = 1;
  c.X_density = c.Y_density = UINT16(dpi);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = const_cast<uchar*>(riga(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  if (buf != reinterpret_cast<unsigned char*>(byte.data())) {
    QByteArray altro(reinterpret_cast<const char*>(buf), qsizetype(n));
    std::free(buf);
    return altro;
  }
  byte.resize(qsizetype(n));
  return byte;
}

inline QByteArray Codifica(const QImage& im, int dpi) {
  return Codifica(im.width(), im.height(), dpi, [&im](int y) { return im.constScanLine(y); });
}

// The bytes written to the file; with `rileggi` the file is read back and must hold them.
inline bool Scrivi(const QString& percorso, const QByteArray& byte, bool rileggi) {
  bool ok = false;
  if (std::FILE* f = std::fopen(QFile::encodeName(percorso).constData(), "wb")) {
    ok = std::fwrite(byte.constData(), 1, size_t(byte.size()), f) == size_t(byte.size());
    ok = std::fclose(f) == 0 && ok;
  }
  return ok && (!rileggi || Leggi(percorso) == byte);
}

// A PDF of JPEG pictures, one a page of the picture's size at `dpi`, its information carrying
// `creatore` and `produttore`. False when the file could not be written.
inline bool ScriviPdf(const QString& percorso,
                      const std::vector<std::pair<QByteArray, QSize>>& pagine, int dpi,
                      const QString& creatore, const QString& produttore) {
  QFile f(percorso);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  std::vector<qint64> posti;  // where each object starts, object i + 1 at i
  const auto oggetto = [&](const QByteArray& testo) {
    posti.push_back(f.pos());
    f.write(QByteArray::number(qsizetype(posti.size())) + " 0 obj\n" + testo);
  };
  const int n = int(pagine.size());
  f.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  oggetto("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  QByteArray figli;
  for (int i = 0; i < n; ++i) figli += QByteArray::number(4 + 3 * i) + " 0 R ";
  oggetto("<< /Type /Pages /Count " + QByteArray::number(n) + " /Kids [" + figli +
          "] >>\nendobj\n");
  oggetto("<< /Creator (" + creatore.toLatin1() + ") /Producer (" + produttore.toLatin1() +
          ") >>\nendobj\n");
  for (int i = 0; i < n; ++i) {
    const auto& [byte, pixel] = pagine[size_t(i)];
    const QByteArray w = QByteArray::number(pixel.width() * 72.0 / dpi, 'f', 2);
    const QByteArray h = QByteArray::number(pixel.height() * 72.0 / dpi, 'f', 2);
    const QByteArray disegno = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    oggetto("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + ' ' + h +
            "] /Resources << /XObject << /Im0 " + QByteArray::number(6 + 3 * i) +
            " 0 R >> >> /Contents " + QByteArray::number(5 + 3 * i) + " 0 R >>\nendobj\n");
    oggetto("<< /Length " + QByteArray::number(disegno.size()) + " >>\nstream\n" + disegno +
            "endstream\nendobj\n");
    oggetto("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(pixel.width()) +
            " /Height " + QByteArray::number(pixel.height()) +
            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
            QByteArray::number(byte.size()) + " >>\nstream\n");
    f.write(byte);
    f.write("\nendstream\nendobj\n");
  }
  const qint64 xref = f.pos();
  QByteArray tavola =
      "xref\n0 " + QByteArray::number(qsizetype(posti.size()) + 1) + "\n0000000000 65535 f \n";
  for (const qint64 p : posti)
    tavola += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
  tavola += "trailer\n<< /Size " + QByteArray::number(qsizetype(posti.size()) + 1) +
            " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  f.write(tavola);
  return f.flush() && f.error() == QFileDevice::NoError;
}

// How a reference's picture stands against the program's picture of the same thing, at probe
// points every `passo` pixels: at each the mean of the 5 x 5 pixels around it, channel by
// channel. Two renders of one picture place an edge up to a pixel or two apart (other kernels,
// other roundings) and encode apart, so a probe may differ by `base` levels plus the program's
// local slope (the change of that mean over 3 pixels across or down, a pixel's worth) times
// `scivolo` pixels. A photo missing, moved, not masked, not framed, not turned or without its
// shadow, a background not enlarged or a page shifted differs far beyond that over whole areas.
// The rectangles in `fuori` (texts, whose glyphs each font engine places its own way) are not
// probed. Gives the probes and those outside their bound, with the worst.
struct EsitoSonde {
  int sonde = 0, fuori = 0;
  double peggiore = 0;  // the largest difference beyond its bound, in levels
  QPoint dove;
};
inline EsitoSonde ConfrontaSonde(const QImage& programma, const QImage& riferimento, int passo,
                                 double base, double scivolo,
                                 const std::vector<QRect>& fuori = {}) {
  EsitoSonde e;
  if (programma.size() != riferimento.size()) {
    e.fuori = 1;
    return e;
  }
  const QImage a = programma.convertToFormat(QImage::Format_RGB32);
  const QImage b = riferimento.convertToFormat(QImage::Format_RGB32);
  const auto media = [](const QImage& im, int cx, int cy, int c) {
    int s = 0;
    for (int y = cy - 2; y <= cy + 2; ++y) {
      const QRgb* r = reinterpret_cast<const QRgb*>(im.constScanLine(y));
      for (int x = cx - 2; x <= cx + 2; ++x) s += (r[x] >> (8 * c)) & 0xFF;
    }
    return s / 25.0;
  };
  constexpr int kMargine = 6;  // the probes and their neighbours inside the picture
  for (int y = kMargine; y < a.height() - kMargine; y += passo)
    for (int x = kMargine; x < a.width() - kMargine; x += passo) {
      if (std::any_of(fuori.begin(), fuori.end(), [&](const QRect& r) { return r.contains(x, y); }))
        continue;
      ++e.sonde;
      double scarto = 0;
      for (int c = 0; c < 3; ++c) {
        const double m = media(a, x, y, c);
        double pendenza = 0;
        for (const auto& [ox, oy] : {std::pair{3, 0}, {-3, 0}, {0, 3}, {0, -3}})
          pendenza = std::max(pendenza, std::abs(media(a, x + ox, y + oy, c) - m) / 3);
        scarto = std::max(scarto, std::abs(media(b, x, y, c) - m) - (base + pendenza * scivolo));
      }
      if (scarto > 0) {
        ++e.fuori;
        if (scarto > e.peggiore) e.peggiore = scarto, e.dove = QPoint(x, y);
      }
    }
  return e;
}

}  // namespace rendernudo
