#pragma once
// The copy of a camera photo into "FotoOrigine" done bare, the work the photo intake and the
// automatic composition are set beside: libjpeg-turbo decodes the file whole, libswscale brings
// it to a long side of 4606 with Lanczos, the EXIF turn is made while its planes are packed again,
// libjpeg-turbo encodes it at quality 100 and the file is written; around it the small pictures
// the program makes of the same photo (the folder strip's preview, the copy's page preview, its
// thumbnail), each reduced with libswscale's area filter. Also the probe comparison both
// benchmarks use to tell that two copies show the same picture.
#include <jpeglib.h>

#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "bench/comune/JpegNudo.h"

namespace copianuda {

inline constexpr int kLatoCopia = 4606;

inline std::vector<unsigned char> LeggiFile(const QString& p) {
  QFile f(p);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::vector<unsigned char>(b.begin(), b.end());
}

struct Pixel {
  std::vector<unsigned char> bgrx;
  int w = 0, h = 0;
};

// Decodes into 32-bit rows at the DCT scale m/8; with a box, at the smallest scale that still
// covers it (m is then ignored). False, with nothing decoded, when the data are no JPEG.
inline bool Decodifica(const std::vector<unsigned char>& dati, int m, Pixel& out, QSize box = {}) {
  out.w = out.h = 0;
  if (dati.empty()) return false;
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  d.err = jpeg_std_error(&e);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, dati.data(), (unsigned long)dati.size());
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  d.out_color_space = JCS_EXT_BGRX;
  if (box.isValid())
    m = jpegnudo::ScalaPerScatola(d.image_width, d.image_height, box.width(), box.height());
  d.scale_num = unsigned(m);
  d.scale_denom = 8;
  jpeg_start_decompress(&d);
  out.w = int(d.output_width);
  out.h = int(d.output_height);
  out.bgrx.resize(size_t(out.w) * 4 * size_t(out.h));
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = out.bgrx.data() + size_t(d.output_scanline) * size_t(out.w) * 4;
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

// Encodes at quality 100 into a buffer of the file's size at most, given beforehand (libjpeg
// would otherwise grow its own by doubling), and writes the file. False when it is not written.
inline bool Codifica(const unsigned char* bgrx, int w, int h, const QString& dest,
                     std::vector<unsigned char>& spazio) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  spazio.resize(size_t(w) * size_t(h) * 3 + 65536);
  unsigned char* buf = spazio.data();
  unsigned long n = (unsigned long)spazio.size();
  jpeg_mem_dest(&c, &buf, &n);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = const_cast<unsigned char*>(bgrx) + size_t(c.next_scanline) * size_t(w) * 4;
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  bool scritto = false;
  if (FILE* f = std::fopen(QFile::encodeName(dest).constData(), "wb")) {
    scritto = std::fwrite(buf, 1, n, f) == n;
    scritto = std::fclose(f) == 0 && scritto;
  }
  if (buf != spazio.data()) std::free(buf);
  return scritto;
}

// One worker's scaling contexts and buffers, kept from photo to photo.
struct Lavoratore {
  SwsContext* copia = nullptr;
  SwsContext* cartella = nullptr;
  SwsContext* anteprima = nullptr;
  SwsContext* miniatura = nullptr;
  std::vector<unsigned char> piani, uscita, piccola, media, pianiPiccoli, file;
  Pixel intera, ridotta;
  Lavoratore() = default;
  Lavoratore(const Lavoratore&) = delete;
  Lavoratore& operator=(const Lavoratore&) = delete;
  ~Lavoratore() {
    sws_freeContext(copia);
    sws_freeContext(cartella);
    sws_freeContext(anteprima);
    sws_freeContext(miniatura);
  }
};

constexpr int Allineato(int n) { return (n + 63) / 64 * 64; }

// Packed 32-bit rows scaled to w x h into planes (G, B, R; rows on 64-byte boundaries, as
// libswscale's vector code wants them) with the kernel given.
inline void InPiani(SwsContext*& c, const unsigned char* bgrx, int sw, int sh, int w, int h,
                    int filtro, std::vector<unsigned char>& piani, uint8_t* p[3]) {
  c = sws_getCachedContext(c, sw, sh, AV_PIX_FMT_BGR0, w, h, AV_PIX_FMT_GBRP,
                           filtro | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT,
                           nullptr, nullptr, nullptr);
  const size_t piano = size_t(Allineato(w)) * size_t(h);
  piani.resize(piano * 3 + 64);
  for (int k = 0; k < 3; ++k) p[k] = piani.data() + size_t(k) * piano;
  const int ps[4] = {Allineato(w), Allineato(w), Allineato(w)};
  const uint8_t* s[4] = {bgrx};
  const int ss[4] = {sw * 4};
  sws_scale(c, s, ss, 0, sh, p, ps);
}

// Packed 32-bit rows reduced to d with libswscale's area filter, packed again into `out`.
inline void Riduci(SwsContext*& c, const unsigned char* bgrx, int w, int h, QSize d,
                   std::vector<unsigned char>& piani, std::vector<unsigned char>& out) {
  uint8_t* p[3];
  InPiani(c, bgrx, w, h, d.width(), d.height(), SWS_AREA, piani, p);
  out.resize(size_t(d.width()) * 4 * size_t(d.height()));
  const size_t passo = size_t(Allineato(d.width()));
  for (int y = 0; y < d.height(); ++y) {
    auto* riga = reinterpret_cast<uint32_t*>(out.data() + size_t(y) * size_t(d.width()) * 4);
    for (int x = 0; x < d.width(); ++x) {
      const size_t i = size_t(y) * passo + size_t(x);
      riga[x] = 0xFF000000u | (uint32_t(p[2][i]) << 16) | (uint32_t(p[0][i]) << 8) | p[1][i];
    }
  }
}

// The copy's size for a stored picture: its long side brought to 4606, the other in proportion.
inline QSize DimensioneCopia(QSize o) {
  if (std::max(o.width(), o.height()) <= kLatoCopia) return o;
  return o.width() >= o.height()
             ? QSize(kLatoCopia, int(std::lround(double(kLatoCopia) * o.height() / o.width())))
             : QSize(int(std::lround(double(kLatoCopia) * o.width() / o.height())), kLatoCopia);
}

// What a copy makes besides the copy itself; a box left invalid is not made.
struct Compiti {
  // The folder strip's preview: the photo decoded at the DCT scale that covers the box and
  // reduced into it, before the copy.
  QSize cartella;
  // The copy's page preview: the copy reduced to the smallest picture that covers the box.
  QSize anteprima;
  // The copy's thumbnail: reduced into the box from the page preview when that is large enough,
  // from the copy otherwise.
  QSize miniatura;
};

// The copy of one photo, bare, to `dest`, upright for EXIF orientation 1, 3, 6 or 8. Gives back
// the size written, upright; an empty size when the photo could not be decoded or the copy not
// written.
inline QSize CopiaNuda(Lavoratore& l, const QString& sorgente, int orientamento, const Compiti& c,
                       const QString& dest) {
  const std::vector<unsigned char> dati = LeggiFile(sorgente);
  if (c.cartella.isValid()) {
    if (!Decodifica(dati, 8, l.ridotta, c.cartella)) return {};
    Riduci(l.cartella, l.ridotta.bgrx.data(), l.ridotta.w, l.ridotta.h,
           QSize(l.ridotta.w, l.ridotta.h).scaled(c.cartella, Qt::KeepAspectRatio), l.pianiPiccoli,
           l.piccola);
  }
  if (!Decodifica(dati, 8, l.intera)) return {};
  const QSize dim = DimensioneCopia(QSize(l.intera.w, l.intera.h));
  const int w = dim.width(), h = dim.height();
  uint8_t* p[3];
  InPiani(l.copia, l.intera.bgrx.data(), l.intera.w, l.intera.h, w, h, SWS_LANCZOS, l.piani, p);
  // Packed again and turned: the plane index of output pixel (x, y) is i0 + x * dx + y * dy.
  const std::ptrdiff_t passo = Allineato(w);
  const bool girata = orientamento == 6 || orientamento == 8;
  const int ow = girata ? h : w, oh = girata ? w : h;
  std::ptrdiff_t i0 = 0, dx = 1, dy = passo;
  if (orientamento == 6) i0 = std::ptrdiff_t(h - 1) * passo, dx = -passo, dy = 1;  // clockwise
  if (orientamento == 8) i0 = w - 1, dx = passo, dy = -1;  // counter-clockwise
  if (orientamento == 3) i0 = std::ptrdiff_t(h - 1) * passo + w - 1, dx = -1, dy = -passo;
  l.uscita.resize(size_t(ow) * 4 * size_t(oh));
  constexpr int kBlocco = 64;  // a turn walks columns: block by block, in the cache
  for (int y0 = 0; y0 < oh; y0 += kBlocco)
    for (int x0 = 0; x0 < ow; x0 += kBlocco)
      for (int y = y0; y < std::min(oh, y0 + kBlocco); ++y) {
        auto* riga = reinterpret_cast<uint32_t*>(l.uscita.data() + size_t(y) * size_t(ow) * 4);
        for (int x = x0; x < std::min(ow, x0 + kBlocco); ++x) {
          const size_t i = size_t(i0 + x * dx + y * dy);
          riga[x] = 0xFF000000u | (uint32_t(p[2][i]) << 16) | (uint32_t(p[0][i]) << 8) | p[1][i];
        }
      }
  if (!Codifica(l.uscita.data(), ow, oh, dest, l.file)) return {};
  const QSize u(ow, oh);
  QSize a;
  if (c.anteprima.isValid() && (ow > c.anteprima.width() || oh > c.anteprima.height())) {
    a = u.scaled(c.anteprima, Qt::KeepAspectRatioByExpanding);
    Riduci(l.anteprima, l.uscita.data(), ow, oh, a, l.pianiPiccoli, l.media);
  }
  if (c.miniatura.isValid()) {
    const QSize m = u.scaled(c.miniatura, Qt::KeepAspectRatio);
    if (a.isValid() && a.width() >= m.width() && a.height() >= m.height())
      Riduci(l.miniatura, l.media.data(), a.width(), a.height(), m, l.pianiPiccoli, l.piccola);
    else
      Riduci(l.miniatura, l.uscita.data(), ow, oh, m, l.pianiPiccoli, l.piccola);
  }
  return u;
}

// How far two pictures of one size stand apart: at 5 x 5 probe points across them, each the
// mean of the 5 x 5 pixels around it, the largest difference of a channel, in levels. Two makings
// of one Lanczos kernel ring a little apart at each step of the picture and each is encoded on
// its own; the means stay within a level or two, where a copy turned, tinted or of another part
// would not. -1 when the sizes differ.
inline int ScartoSonde(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return -1;
  int scarto = 0;
  for (int py = 1; py <= 5; ++py)
    for (int px = 1; px <= 5; ++px) {
      int somma[2][3] = {};
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          for (int k = 0; k < 2; ++k) {
            const QImage& q = k == 0 ? a : b;
            const QRgb v = q.pixel(q.width() * px / 6 + dx, q.height() * py / 6 + dy);
            somma[k][0] += qRed(v);
            somma[k][1] += qGreen(v);
            somma[k][2] += qBlue(v);
          }
      for (int c = 0; c < 3; ++c)
        scarto = std::max(scarto, int(std::lround(std::abs(somma[0][c] - somma[1][c]) / 25.0)));
    }
  return scarto;
}

}  // namespace copianuda
