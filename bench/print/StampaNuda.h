#pragma once
// The lab render of bench_print's reference job written plainly, the same work done without the
// program (bench/comune/RenderNudo.h): each print background decoded whole, stretched with
// Lanczos where its page takes it at another size (the cover's over the cover inside the trim),
// cut to the page plus bleed, its edge drawn on past the picture, once for the pictures
// that share it; each photo decoded at the DCT scale its box needs, masked, framed, given its
// shadow and turned at that size, then reduced into its box (or turned into it), a photo with a
// fillet first laid on the fillet's white ground at that size; each page a copy
// of its background with its photos, crop marks and text painted on; each sheet's rows taken
// from its two pages and encoded, the file written and read back against its bytes; the cover
// the same; the album's PDF and the cover's written from those bytes. The backgrounds and effects
// first, then the photos shared out over the threads given, a picture put together by the thread
// that made its last photo and a sheet written by the one that made its last page, the PDFs at
// the end. Its pictures of a few megabytes and more are kept from one to the next
// (rendernudo::Riserva), as the program keeps its page-sized buffers.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "bench/comune/RenderNudo.h"
#include "editing/photos/Filetto.h"

namespace stampanuda {

// A photo of a picture, its box in pixels of the page canvas.
struct Foto {
  QString copia;  // the print copy
  double x = 0, y = 0, w = 0, h = 0;
  bool verticale = false;  // a portrait photo: its pixels to a page pixel go by its height
  QString maschera;        // an effect whose grey becomes the photo's alpha
  QString cornice;         // a frame picture (with its own alpha) laid over the photo
  std::optional<q4::Filetto> filetto;  // the fillet's white ground, in place of a frame
  bool ombra = false;
  double rotazione = 0;  // degrees, anticlockwise
};

// A text box of a picture, in pixels of the page canvas.
struct Testo {
  double x = 0, y = 0, w = 0, h = 0, altezzaFont = 0;
  QString font, testo;
};

// An album page or the cover.
struct Quadro {
  QString sfondo;  // its print background
  QSize scalato;   // the background brought to this size
  QRect taglio;    // and cut to this rectangle of it, its edge drawn on past it: the picture's area
  bool copertina = false;
  double S = 1;  // print pixels a pixel of the page canvas
  std::vector<Foto> foto;
  std::vector<Testo> testi;
};

struct Lavoro {
  int b = 0;          // bleed
  int larghezza = 0;  // a page without bleed
  int dpi = 300;
  std::vector<Quadro> pagine;  // album page n at n - 1
  Quadro copertina;
  std::vector<std::pair<int, int>> fogli;  // album pages side by side, -1 for a white half
  QStringList nomiFogli;
  QSize misuraFoglio;
  QStringList segni;  // the crop-mark strips: top, left, right, bottom
  QString nomePdf, creatorePdf, creatorePdfCopertina, produttorePdf;
};

inline int Pixel(double v) { return int(std::nearbyint(v)); }

// f(0) ... f(n - 1) shared out over `thread` threads (on the calling one alone for one).
template <class F>
void PerOgni(int n, int thread, const F& f) {
  if (thread <= 1) {
    for (int i = 0; i < n; ++i) f(i);
    return;
  }
  std::atomic<int> prossimo{0};
  std::vector<std::thread> t;
  for (int k = 0; k < std::min(thread, n); ++k)
    t.emplace_back([&] {
      for (int i; (i = prossimo++) < n;) f(i);
    });
  for (std::thread& x : t) x.join();
}

// The pixels of `r` of an RGB32 picture as a picture of their own; where `r` reaches past the
// picture, each takes the nearest pixel of its edge.
inline QImage CopiaConBordi(const QImage& im, QRect r) {
  QImage out = rendernudo::Nuova(r.size(), im.format());
  if (out.isNull() || im.isNull()) return QImage();
  const int x0 = std::max(r.left(), 0), x1 = std::min(r.right() + 1, im.width());
  for (int y = 0; y < r.height(); ++y) {
    const auto* da = reinterpret_cast<const QRgb*>(
        im.constScanLine(std::clamp(r.top() + y, 0, im.height() - 1)));
    auto* a = reinterpret_cast<QRgb*>(out.scanLine(y));
    int x = 0;
    for (; x < x0 - r.left(); ++x) a[x] = da[0];
    std::memcpy(a + x, da + x0, size_t(x1 - x0) * sizeof(QRgb));
    for (x += x1 - x0; x < r.width(); ++x) a[x] = da[im.width() - 1];
  }
  return out;
}

// The effect pictures, read whole once a job, and brought to each size they are wanted at once.
class Effetti {
 public:
  void Leggi(const QString& file) {
    QImage im = file.endsWith(u".jpg", Qt::CaseInsensitive)
                    ? rendernudo::Decodifica(rendernudo::Leggi(file), {}, true)
                    : QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::lock_guard<std::mutex> g(m_);
    interi_[file] = std::move(im);
  }
  QImage AllaMisura(const QString& file, QSize misura) {
    std::shared_ptr<Voce> v;
    QImage intera;
    {
      std::lock_guard<std::mutex> g(m_);
      intera = interi_[file];
      std::shared_ptr<Voce>& p = misure_[{file, misura.width(), misura.height()}];
      if (!p) p = std::make_shared<Voce>();
      v = p;
    }
    std::call_once(v->fatta, [&] {
      // A mask is stretched bilinearly, a frame as any picture.
      v->im = rendernudo::Scala(intera, misura,
                                intera.format() == QImage::Format_Grayscale8
                                    ? SWS_BILINEAR
                                    : rendernudo::FiltroPer(intera.size(), misura));
    });
    return v->im;
  }

 private:
  struct Voce {
    std::once_flag fatta;
    QImage im;
  };
  std::mutex m_;
  std::map<QString, QImage> interi_;
  std::map<std::tuple<QString, int, int>, std::shared_ptr<Voce>> misure_;
};

// The photo on its fillet's white ground, the ground's measures by the fillet's rule at `scala`
// of the photo's pixels to a page pixel: each pixel of the ground written once, white or the
// photo's.
inline QImage ConFiletto(const QImage& foto, const q4::Filetto& filetto, double scala) {
  const std::optional<q4::MisureFiletto> m = q4::MisureDelFiletto(filetto, foto.size(), scala);
  if (!m) return {};
  QImage fondo = rendernudo::Nuova(m->fondo, QImage::Format_RGB32);
  if (fondo.isNull()) return fondo;
  const int x0 = m->foto.left(), y0 = m->foto.top(), w = foto.width(), W = fondo.width();
  for (int y = 0; y < fondo.height(); ++y) {
    QRgb* riga = reinterpret_cast<QRgb*>(fondo.scanLine(y));
    if (y < y0 || y >= y0 + foto.height()) {
      std::fill(riga, riga + W, q4::ColoreFiletto);
      continue;
    }
    std::fill(riga, riga + x0, q4::ColoreFiletto);
    std::memcpy(riga + x0, foto.constScanLine(y - y0), size_t(w) * 4);
    std::fill(riga + x0 + w, riga + W, q4::ColoreFiletto);
  }
  return fondo;
}

// A photo at print size, as its page takes it.
inline QImage FaiFoto(const Foto& f, double S, Effetti& effetti) {
  const QSize box(Pixel(S * f.w), Pixel(S * f.h));
  QImage im = rendernudo::Decodifica(rendernudo::Leggi(f.copia), box);
  if (im.isNull()) return im;
  // The picture's pixels to a page pixel, along the side by which the page brings the dressed
  // photo back to its box: the page draws the fillet and the shadow at its own pixels.
  const auto scala = [&](const QImage& p) {
    return f.verticale ? p.height() / f.h : p.width() / f.w;
  };
  if (f.filetto) {
    im = ConFiletto(im, *f.filetto, scala(im));
    if (im.isNull()) return im;
  }
  if (!f.maschera.isEmpty())
    im = rendernudo::ConMaschera(im, effetti.AllaMisura(f.maschera, im.size()));
  if (!f.cornice.isEmpty()) {
    QPainter p(&im);
    p.drawImage(0, 0, effetti.AllaMisura(f.cornice, im.size()));
  }
  if (f.ombra) {
    // The page's shadow, 1.5 of its pixels, drawn at the picture's pixels.
    const double r = 1.5 * scala(im);
    im = rendernudo::ConOmbra(im, r, Pixel(r), Pixel(r), qRgb(50, 50, 50));
  }
  if (f.rotazione != 0) return rendernudo::GirataNellaScatola(im, f.rotazione, box);
  return rendernudo::Scala(im, box, rendernudo::FiltroPer(im.size(), box));
}

// The picture: its background with its photos, the crop marks in the bleed of a page, its texts.
inline QImage Componi(const Lavoro& L, const Quadro& q, const QImage& sfondo,
                      std::vector<QImage>& foto, const std::vector<QImage>& segni) {
  QImage im = rendernudo::Copia(sfondo);
  QPainter p(&im);
  for (size_t i = 0; i < q.foto.size(); ++i) {
    p.drawImage(Pixel(q.S * q.foto[i].x) + L.b, Pixel(q.S * q.foto[i].y) + L.b, foto[i]);
    foto[i] = QImage();
  }
  const int b = L.b, W = im.width(), H = im.height(), m = Pixel(b / 2.0);
  if (!q.copertina && b > 0 && segni.size() == 4) {
    p.setClipRegion(QRegion(im.rect()).subtracted(QRegion(b, b, W - 2 * b, H - 2 * b)));
    const struct {
      int segno, x, y;
    } posti[] = {{0, b, 0},     {1, 0, b},     {0, W - b, 0},     {2, W - m, b},
                 {3, b, H - m}, {1, 0, H - b}, {3, W - b, H - m}, {2, W - m, H - b}};
    for (const auto& s : posti) p.drawImage(s.x, s.y, segni[size_t(s.segno)]);
    p.setClipping(false);
  }
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  for (const Testo& t : q.testi) {
    QFont font(t.font);
    font.setPixelSize(std::max(1, int(std::lround(t.altezzaFont * q.S))));
    p.setFont(font);
    p.drawText(QRectF(b + std::floor(t.x * q.S), b + std::floor(t.y * q.S), std::lround(t.w * q.S),
                      std::lround(t.h * q.S)),
               Qt::TextWordWrap, t.testo);
  }
  p.end();
  return im;
}

// The whole job into `cartella` (made when missing) on `thread` threads; false, with what failed
// printed, when a piece could not be made or a file was not written whole. Run inside a
// rendernudo::Riserva, its pictures of a few megabytes and more take the buffers of those gone
// before, as the job's do.
inline bool Esegui(const Lavoro& L, const QString& cartella, int thread) {
  QDir().mkpath(cartella);
  std::atomic<bool> ok{true};
  const auto fallisce = [&](const QString& cosa) {
    std::printf("riferimento: %s\n", qPrintable(cosa));
    ok = false;
  };
  // The cover first: the largest picture, it would end the job alone if it came last.
  std::vector<const Quadro*> quadri{&L.copertina};
  for (const Quadro& q : L.pagine) quadri.push_back(&q);
  const int nQuadri = int(quadri.size());

  // The backgrounds, one for the pictures that draw the same file at the same size and cut, and
  // the effects, each read once.
  std::vector<int> sfondoDi(static_cast<size_t>(nQuadri));
  std::vector<const Quadro*> sfondi;
  for (int i = 0; i < nQuadri; ++i) {
    const Quadro& q = *quadri[size_t(i)];
    int k = 0;
    while (k < int(sfondi.size()) &&
           !(sfondi[size_t(k)]->sfondo == q.sfondo && sfondi[size_t(k)]->scalato == q.scalato &&
             sfondi[size_t(k)]->taglio == q.taglio))
      ++k;
    if (k == int(sfondi.size())) sfondi.push_back(&q);
    sfondoDi[size_t(i)] = k;
  }
  const int nSfondi = int(sfondi.size());
  std::vector<QImage> fondi(sfondi.size());
  std::unique_ptr<std::atomic<int>[]> usi(new std::atomic<int>[size_t(nSfondi)]);
  for (int k = 0; k < nSfondi; ++k)
    usi[size_t(k)] = int(std::count(sfondoDi.begin(), sfondoDi.end(), k));
  QStringList fileEffetti;
  for (const Quadro* q : quadri)
    for (const Foto& f : q->foto)
      for (const QString& e : {f.maschera, f.cornice})
        if (!e.isEmpty() && !fileEffetti.contains(e)) fileEffetti << e;
  Effetti effetti;
  std::vector<QImage> segni;
  for (const QString& s : L.segni) segni.push_back(rendernudo::Decodifica(rendernudo::Leggi(s)));
  PerOgni(nSfondi + int(fileEffetti.size()), thread, [&](int i) {
    if (i >= nSfondi) {
      effetti.Leggi(fileEffetti[i - nSfondi]);
      return;
    }
    const Quadro& q = *sfondi[size_t(i)];
    QImage im = rendernudo::Decodifica(rendernudo::Leggi(q.sfondo));
    if (im.isNull()) return fallisce(q.sfondo);
    im = rendernudo::Scala(im, q.scalato, rendernudo::FiltroPer(im.size(), q.scalato));
    fondi[size_t(i)] = q.taglio == im.rect() ? im : CopiaConBordi(im, q.taglio);
  });
  if (!ok) return false;

  // The files: a sheet from its two pages, the cover; each written and read back.
  const int nFogli = int(L.fogli.size());
  std::vector<std::pair<QByteArray, QSize>> byte(static_cast<size_t>(nFogli) + 1);
  std::vector<QImage> pronti(static_cast<size_t>(nQuadri));  // the pictures, until their file
  const auto scrivi = [&](int f, const QString& nome) {
    if (!rendernudo::Scrivi(cartella + u'/' + nome, byte[size_t(f)].first, true)) fallisce(nome);
  };
  const auto scriviFoglio = [&](int f) {
    const auto [s, d] = L.fogli[size_t(f)];
    const QImage* sx = s >= 1 ? &pronti[size_t(s)] : nullptr;
    const QImage* dx = d >= 1 ? &pronti[size_t(d)] : nullptr;
    const int W = L.misuraFoglio.width(), meta = L.larghezza + L.b;
    std::vector<QRgb> riga(static_cast<size_t>(W));
    // n pixels of row y of a page from column x0; white where there is no page.
    const auto parte = [](const QImage* pagina, int y, int x0, QRgb* d, int n) {
      int copiati = 0;
      if (pagina && y < pagina->height()) {
        copiati = std::min(n, pagina->width() - x0);
        std::memcpy(d, pagina->constScanLine(y) + size_t(x0) * 4, size_t(copiati) * 4);
      }
      std::fill(d + copiati, d + n, QRgb(0xffffffff));
    };
    byte[size_t(f)] = {rendernudo::Codifica(W, L.misuraFoglio.height(), L.dpi,
                                            [&](int y) {
                                              parte(sx, y, 0, riga.data(), meta);
                                              parte(dx, y, L.b, riga.data() + meta, W - meta);
                                              return reinterpret_cast<const uchar*>(riga.data());
                                            }),
                       L.misuraFoglio};
    if (s >= 1) pronti[size_t(s)] = QImage();
    if (d >= 1) pronti[size_t(d)] = QImage();
    scrivi(f, L.nomiFogli[f]);
  };
  // Each picture is put together once its last photo is made, and a sheet written once its last
  // page is, by the thread that made it: no more pictures are held than are under way.
  std::vector<int> foglioDi(static_cast<size_t>(nQuadri), -1);
  std::unique_ptr<std::atomic<int>[]> pagineMancanti(new std::atomic<int>[size_t(nFogli)]);
  for (int f = 0; f < nFogli; ++f) {
    pagineMancanti[size_t(f)] = 0;
    for (const int p : {L.fogli[size_t(f)].first, L.fogli[size_t(f)].second})
      if (p >= 1) foglioDi[size_t(p)] = f, ++pagineMancanti[size_t(f)];
  }
  std::vector<std::vector<QImage>> foto(static_cast<size_t>(nQuadri));
  std::unique_ptr<std::atomic<int>[]> fotoMancanti(new std::atomic<int>[size_t(nQuadri)]);
  std::vector<std::pair<int, int>> tutte;
  for (int i = 0; i < nQuadri; ++i) {
    foto[size_t(i)].resize(quadri[size_t(i)]->foto.size());
    fotoMancanti[size_t(i)] = int(quadri[size_t(i)]->foto.size());
    for (int j = 0; j < int(quadri[size_t(i)]->foto.size()); ++j) tutte.emplace_back(i, j);
  }
  PerOgni(int(tutte.size()), thread, [&](int k) {
    const auto [i, j] = tutte[size_t(k)];
    const Quadro& q = *quadri[size_t(i)];
    QImage im = FaiFoto(q.foto[size_t(j)], q.S, effetti);
    if (im.isNull()) return fallisce(q.foto[size_t(j)].copia);
    foto[size_t(i)][size_t(j)] = std::move(im);
    if (--fotoMancanti[size_t(i)] > 0) return;
    const int s = sfondoDi[size_t(i)];
    pronti[size_t(i)] = Componi(L, q, fondi[size_t(s)], foto[size_t(i)], segni);
    if (--usi[size_t(s)] == 0) fondi[size_t(s)] = QImage();
    if (q.copertina) {
      byte.back() = {rendernudo::Codifica(pronti[size_t(i)], L.dpi), pronti[size_t(i)].size()};
      pronti[size_t(i)] = QImage();
      scrivi(nFogli, QStringLiteral("copertina.jpg"));
    } else if (const int f = foglioDi[size_t(i)]; f >= 0 && --pagineMancanti[size_t(f)] == 0) {
      scriviFoglio(f);
    }
  });
  if (!ok) return false;

  // The album's PDF of the sheets, and the cover's.
  PerOgni(2, thread, [&](int i) {
    const bool album = i == 0;
    const std::vector<std::pair<QByteArray, QSize>> pagine =
        album ? std::vector<std::pair<QByteArray, QSize>>(byte.begin(), byte.end() - 1)
              : std::vector<std::pair<QByteArray, QSize>>{byte.back()};
    const QString nome = album ? L.nomePdf : QStringLiteral("copertina.pdf");
    if (!rendernudo::ScriviPdf(cartella + u'/' + nome, pagine, L.dpi,
                               album ? L.creatorePdf : L.creatorePdfCopertina, L.produttorePdf))
      fallisce(nome);
  });
  return ok;
}

}  // namespace stampanuda
