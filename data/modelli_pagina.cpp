// The page backgrounds of each album format ("Modelli Pagina"), the fixed page images that frame
// the page in the editor ("Fondini"), the default page picture of a logo page ("modello pagina")
// and the folders of the print backgrounds ("Modelli stampa") with their personal backgrounds.
//
// Every picture is drawn here: soft gradients, watercolour blots, paper grain, damask-like
// patterns. The random parts come from a fixed seed per picture, so every run writes the same
// bytes.
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRectF>
#include <QSaveFile>
#include <QSizeF>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <thread>
#include <vector>

#include "data/disegno.h"
#include "data/generatori.h"

namespace q4data {
namespace {

// A small fixed generator: the same seed gives the same pictures on every machine.
class Caso {
 public:
  explicit Caso(std::uint32_t seme) : stato_(seme * 2654435761u + 1013904223u) {}
  std::uint32_t Prossimo() {
    stato_ ^= stato_ << 13;
    stato_ ^= stato_ >> 17;
    stato_ ^= stato_ << 5;
    return stato_;
  }
  double Tra(double da, double a) { return da + (a - da) * (Prossimo() % 100000) / 100000.0; }

 private:
  std::uint32_t stato_;
};

// Where the page editor lays the page canvas over its frame picture at the window's design
// size; maximised, the window scales canvas, frame and picture alike by its zoom.
struct Fondino {
  QSize immagine;       // the picture (FondinoLarghezza x FondinoAltezza)
  QSize cornice;        // the frame PictPagina, which clips the picture
  QSizeF pagina;        // the page canvas (PaginaLarghezza x PaginaAltezza)
  int alto;             // the canvas's top
  int sinistraDispari;  // its left on an odd record, a right-hand page
  int sinistraPari;     // on an even record, a left-hand page
};

// The cover editor's canvas at zoom 1 (both covers side by side, no spine) and its template
// without the spine, for the laser printer. The photographic printer's cover is a little lower
// (a little taller in the vertical format, with a template a little taller still) and takes the
// same pictures stretched to its template: the board still lies under its whole canvas, the
// desk above it.
struct FormatoCopertina {
  QSize tela;
  QSize modello;
};

struct Formato {
  const char* cartella;  // "Modello_O", ...
  QSize pagina;          // the page backgrounds: the laser printer's canvas
  Fondino laser, foto;   // the fixed pictures for each printer
  FormatoCopertina copertina;
  QSize stampa;         // the print backgrounds (the personal backgrounds take the same)
  QRectF paginaStampa;  // where the renderer cuts the laser printer's page out of them
};

// The page editor's geometry (the horizontal navigator layout for landscape and square albums);
// the window rounds each size to whole pixels.
const Formato kFormati[] = {
    {"Modello_O",
     {669, 473},
     {{714, 490}, {714, 490}, {668.95715, 473}, 4, 36, 4},
     {{716, 464}, {716, 464}, {673.10345, 448}, 4, 35, 2},
     {{640, 225}, {668, 279}},
     {3602, 2480},
     {47.5, 0, 3508, 2480}},
    {"Modello_V",
     {421, 596},
     {{461, 612}, {461, 611}, {421.41415, 596}, 4, 32, 3},
     {{440, 612}, {440, 612}, {396.68198, 596}, 4, 32, 6},
     {{500, 354}, {528, 426}},
     {2480, 3602},
     {0, 47.5, 2480, 3508}},
    {"Modello_Q",
     {493, 493},
     {{538, 508}, {536, 508}, {493, 493}, 4, 37, 2},
     {{538, 508}, {536, 508}, {493, 493}, 4, 37, -3},
     {{640, 320}, {668, 368}},
     {3508, 3508},
     {0, 0, 3508, 3508}},
};

constexpr double kPi = 3.14159265358979323846;
constexpr int kSfondiPerCategoria = 8;  // 01 to 08; 00 is the logo page
constexpr int kLarghezzaNav = 120;

// Where a drawing lands in its picture. The drawing works in the pixels of the page background
// (`pagina`); its page fills `posto` of a picture of `immagine` pixels, which may reach past the
// page: a print background is the page background's drawing at print size, a little larger
// than the page the renderer cuts out of it.
struct Posa {
  QSize pagina;
  QSize immagine;
  QRectF posto;

  // A picture that is its own page.
  static Posa Propria(QSize s) { return {s, s, QRectF(QPointF(0, 0), QSizeF(s))}; }
  double ScalaX() const { return posto.width() / pagina.width(); }
  double ScalaY() const { return posto.height() / pagina.height(); }
  // From the drawing's pixels to the picture's.
  QTransform Trasforma() const {
    return QTransform(ScalaX(), 0, 0, ScalaY(), posto.left(), posto.top());
  }
  QRectF Pagina() const { return QRectF(QPointF(0, 0), QSizeF(pagina)); }
  // The whole picture in the drawing's pixels.
  QRectF Tutta() const {
    return Trasforma().inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(immagine)));
  }
};

// A painter that draws in the page's pixels wherever the posa puts the page.
void Prepara(QPainter& p, const Posa& posa) {
  p.setTransform(posa.Trasforma());
  p.setRenderHint(QPainter::Antialiasing, true);
}

// The grain of one pixel of the page, from -ampiezza to ampiezza: a function of the pixel, so a
// picture drawn larger finds the same grain under the same place.
int Granello(std::uint32_t seme, int x, int y, int ampiezza) {
  const auto mescola = [](std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
  };
  const std::uint32_t h = mescola(mescola(mescola(seme) ^ static_cast<std::uint32_t>(x)) ^
                                  static_cast<std::uint32_t>(y));
  return int(h % std::uint32_t(2 * ampiezza + 1)) - ampiezza;
}

// Paper grain: every pixel of the page a little lighter or darker, the same amount on the three
// channels. Drawn larger, the grain of the page's pixels is spread smoothly over the picture's,
// so the picture brought back to the page's size has the page's grain.
void Grana(QImage& im, const Posa& posa, std::uint32_t seme, int ampiezza) {
  // Where a picture pixel's centre falls between the page pixels' centres: the left (top) one
  // and the share of the next.
  struct Tra {
    int i;
    double f;
  };
  const auto tra = [](int n, double inizio, double scala) {
    std::vector<Tra> t(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      const double u = (k + 0.5 - inizio) / scala - 0.5;
      const double i = std::floor(u);
      t[static_cast<size_t>(k)] = {static_cast<int>(i), u - i};
    }
    return t;
  };
  const std::vector<Tra> colonne = tra(im.width(), posa.posto.left(), posa.ScalaX());
  const std::vector<Tra> righe = tra(im.height(), posa.posto.top(), posa.ScalaY());
  if (colonne.empty() || righe.empty()) return;
  const int x0 = colonne.front().i, x1 = colonne.back().i + 1;
  // The grain of two page rows, from x0 to x1, kept while the picture's rows lie between them.
  std::vector<int> sopra, sotto;
  int rigaSopra = 0;
  const auto riga = [&](int y, std::vector<int>& v) {
    v.resize(static_cast<size_t>(x1 - x0 + 1));
    for (int x = x0; x <= x1; ++x) v[static_cast<size_t>(x - x0)] = Granello(seme, x, y, ampiezza);
  };
  for (int y = 0; y < im.height(); ++y) {
    const Tra& r = righe[static_cast<size_t>(y)];
    if (y == 0 || r.i != rigaSopra) {
      rigaSopra = r.i;
      riga(r.i, sopra);
      riga(r.i + 1, sotto);
    }
    QRgb* pixel = reinterpret_cast<QRgb*>(im.scanLine(y));
    for (int x = 0; x < im.width(); ++x) {
      const Tra& c = colonne[static_cast<size_t>(x)];
      const size_t k = static_cast<size_t>(c.i - x0);
      const double alto = sopra[k] + (sopra[k + 1] - sopra[k]) * c.f;
      const double basso = sotto[k] + (sotto[k + 1] - sotto[k]) * c.f;
      const int d = static_cast<int>(std::lround(alto + (basso - alto) * r.f));
      const QRgb v = pixel[x];
      pixel[x] = qRgb(std::clamp(qRed(v) + d, 0, 255), std::clamp(qGreen(v) + d, 0, 255),
                      std::clamp(qBlue(v) + d, 0, 255));
    }
  }
}

void Grana(QImage& im, std::uint32_t seme, int ampiezza) {
  Grana(im, Posa::Propria(im.size()), seme, ampiezza);
}

// Soft darkening towards the edges of the page, over the whole `area`.
void Vignetta(QPainter& p, const QRectF& pagina, const QRectF& area, int alfa) {
  QRadialGradient g(pagina.center(), std::hypot(pagina.width(), pagina.height()) / 2.0);
  g.setColorAt(0.55, QColor(0, 0, 0, 0));
  g.setColorAt(1.0, QColor(40, 30, 20, alfa));
  p.fillRect(area, g);
}

// ---- Pittorico: watercolour blots over a wash of two colours --------------------------------
struct Tavolozza {
  QColor chiaro, scuro, macchia1, macchia2, macchia3;
};
const Tavolozza kTavolozze[kSfondiPerCategoria] = {
    {{0xfb, 0xf3, 0xe6},
     {0xf0, 0xd9, 0xc0},
     {0xe8, 0xa8, 0x8c},
     {0xf2, 0xc9, 0x7d},
     {0xc9, 0x8b, 0x9e}},
    {{0xee, 0xf6, 0xfb},
     {0xc9, 0xde, 0xee},
     {0x7f, 0xa8, 0xd1},
     {0xa6, 0xcf, 0xc4},
     {0xd7, 0xc4, 0xe8}},
    {{0xf3, 0xf8, 0xec},
     {0xd4, 0xe6, 0xc3},
     {0x9c, 0xc4, 0x8a},
     {0xe3, 0xe0, 0x96},
     {0x7f, 0xb5, 0xa3}},
    {{0xfb, 0xee, 0xf1},
     {0xef, 0xcf, 0xd8},
     {0xd9, 0x8f, 0xa8},
     {0xf3, 0xb8, 0xa0},
     {0xb4, 0x9d, 0xd6}},
    {{0xf7, 0xf3, 0xea},
     {0xe2, 0xd7, 0xc1},
     {0xb9, 0x9b, 0x6f},
     {0xd6, 0xb8, 0x8a},
     {0x9a, 0xa6, 0x8c}},
    {{0xf0, 0xf1, 0xf8},
     {0xd0, 0xd3, 0xea},
     {0x8d, 0x93, 0xc9},
     {0xc2, 0xa3, 0xd6},
     {0x9b, 0xc3, 0xe0}},
    {{0xfd, 0xf7, 0xe3},
     {0xf6, 0xe2, 0xae},
     {0xf0, 0xb9, 0x58},
     {0xe8, 0x8f, 0x60},
     {0xd8, 0xc0, 0x7a}},
    {{0xec, 0xf5, 0xf4},
     {0xc4, 0xe2, 0xdf},
     {0x6f, 0xb3, 0xae},
     {0x9f, 0xc8, 0xe3},
     {0xa8, 0xd6, 0x9c}},
};

QImage Pittorico(const Posa& posa, int n, std::uint32_t seme) {
  const Tavolozza& t = kTavolozze[(n - 1) % kSfondiPerCategoria];
  const QSize s = posa.pagina;
  const QRectF tutta = posa.Tutta();
  QImage im = NuovaImmagine(posa.immagine.width(), posa.immagine.height(), t.chiaro);
  QPainter p(&im);
  Prepara(p, posa);
  QLinearGradient lavatura(0, 0, s.width(), s.height());
  lavatura.setColorAt(0, t.chiaro);
  lavatura.setColorAt(1, t.scuro);
  p.fillRect(tutta, lavatura);
  Caso caso(seme);
  const QColor macchie[] = {t.macchia1, t.macchia2, t.macchia3};
  const double lato = std::max(s.width(), s.height());
  for (int k = 0; k < 16; ++k) {
    const QPointF centro(caso.Tra(-0.1, 1.1) * s.width(), caso.Tra(-0.1, 1.1) * s.height());
    const double raggio = caso.Tra(0.12, 0.38) * lato;
    QColor c = macchie[k % 3];
    QRadialGradient g(centro, raggio);
    c.setAlpha(int(caso.Tra(40, 95)));
    g.setColorAt(0, c);
    c.setAlpha(int(c.alpha() * 0.45));
    g.setColorAt(0.6, c);
    c.setAlpha(0);
    g.setColorAt(1, c);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centro, raggio, raggio * caso.Tra(0.7, 1.2));
  }
  // A few brush strokes across the page.
  for (int k = 0; k < 5; ++k) {
    QPainterPath tratto;
    const double y = caso.Tra(0.1, 0.9) * s.height();
    tratto.moveTo(-10, y);
    tratto.cubicTo(s.width() * 0.3, y + caso.Tra(-60, 60), s.width() * 0.7, y + caso.Tra(-60, 60),
                   s.width() + 10, y + caso.Tra(-40, 40));
    QColor c = macchie[(k + 1) % 3];
    c.setAlpha(34);
    p.setPen(QPen(c, caso.Tra(8, 22), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tratto);
  }
  Vignetta(p, posa.Pagina(), tutta, 40);
  p.end();
  Grana(im, posa, seme ^ 0x5eedu, 5);
  return im;
}

// ---- Classico: ivory paper, a damask-like pattern, a thin double frame -------------------------
const QColor kCartaClassica[kSfondiPerCategoria] = {
    {0xf6, 0xef, 0xdf}, {0xef, 0xe8, 0xe1}, {0xe9, 0xef, 0xe6}, {0xf3, 0xe9, 0xe9},
    {0xe7, 0xea, 0xf1}, {0xf4, 0xec, 0xd4}, {0xeb, 0xe4, 0xd8}, {0xe4, 0xec, 0xec},
};

QImage Classico(const Posa& posa, int n, std::uint32_t seme) {
  const QColor carta = kCartaClassica[(n - 1) % kSfondiPerCategoria];
  const QColor inchiostro = carta.darker(135);
  const QSize s = posa.pagina;
  const QRectF tutta = posa.Tutta();
  QImage im = NuovaImmagine(posa.immagine.width(), posa.immagine.height(), carta);
  QPainter p(&im);
  Prepara(p, posa);
  QLinearGradient luce(0, 0, 0, s.height());
  luce.setColorAt(0, carta.lighter(104));
  luce.setColorAt(1, carta.darker(104));
  p.fillRect(tutta, luce);

  // The motif: a four-petal rosette on a diamond grid, very light.
  const int passo = 34 + 4 * (n % 3);
  QColor motivo = inchiostro;
  motivo.setAlpha(46);
  p.setPen(QPen(motivo, 1.1));
  p.setBrush(Qt::NoBrush);
  // Every rosette that reaches into the picture, also past the page.
  const int primaRiga = static_cast<int>(std::floor(tutta.top() * 2 / passo)) - 1;
  const int ultimaRiga = static_cast<int>(std::ceil(tutta.bottom() * 2 / passo)) + 1;
  const int primaColonna = static_cast<int>(std::floor(tutta.left() / passo)) - 1;
  const int ultimaColonna = static_cast<int>(std::ceil(tutta.right() / passo)) + 1;
  for (int riga = primaRiga; riga <= ultimaRiga; ++riga) {
    for (int colonna = primaColonna; colonna <= ultimaColonna; ++colonna) {
      const double cx = colonna * passo + (riga % 2 != 0 ? passo / 2.0 : 0.0);
      const double cy = riga * passo / 2.0;
      const double r = passo * 0.18;
      for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2 + (n % 2 != 0 ? kPi / 4 : 0);
        p.drawEllipse(QPointF(cx + std::cos(a) * r, cy + std::sin(a) * r), r * 0.75, r * 0.75);
      }
      p.drawPoint(QPointF(cx, cy));
    }
  }
  // Double frame.
  QColor cornice = inchiostro;
  cornice.setAlpha(150);
  p.setPen(QPen(cornice, 2));
  p.drawRect(posa.Pagina().adjusted(14, 14, -14, -14));
  cornice.setAlpha(110);
  p.setPen(QPen(cornice, 1));
  p.drawRect(posa.Pagina().adjusted(20, 20, -20, -20));
  Vignetta(p, posa.Pagina(), tutta, 55);
  p.end();
  Grana(im, posa, seme ^ 0xc1a55u, 3);
  return im;
}

// ---- Onde: bands of soft waves over a light wash ----------------------------------------------
const QColor kOnde[kSfondiPerCategoria] = {
    {0x7f, 0xa8, 0xd8}, {0x8c, 0xc8, 0xb4}, {0xd8, 0xa0, 0x8c}, {0xb4, 0x9c, 0xd6},
    {0xd6, 0xc2, 0x7c}, {0x8e, 0xb8, 0xc8}, {0xd0, 0x94, 0xb0}, {0xa4, 0xb8, 0x8c},
};

QImage Onde(const Posa& posa, int n, std::uint32_t seme) {
  const QColor tinta = kOnde[(n - 1) % kSfondiPerCategoria];
  const QSize s = posa.pagina;
  const QRectF tutta = posa.Tutta();
  QImage im = NuovaImmagine(posa.immagine.width(), posa.immagine.height(), tinta.lighter(175));
  QPainter p(&im);
  Prepara(p, posa);
  // The waves' points every 4 pixels of the page, over the whole picture.
  const int primoX = 4 * static_cast<int>(std::floor(tutta.left() / 4));
  const int ultimoX = 4 * static_cast<int>(std::ceil(tutta.right() / 4));
  const int bande = 5 + n % 3;
  for (int b = 0; b < bande; ++b) {
    const double y0 = s.height() * (0.25 + 0.7 * b / bande);
    const double ampiezza = s.height() * (0.03 + 0.01 * ((b + n) % 3));
    const double lunghezza = s.width() / (1.2 + 0.3 * ((b * 7 + n) % 4));
    QPainterPath onda;
    onda.moveTo(primoX, tutta.bottom());
    for (int x = primoX; x <= ultimoX; x += 4)
      onda.lineTo(x, y0 + ampiezza * std::sin(2 * kPi * x / lunghezza + b * 0.9 + n));
    onda.lineTo(ultimoX, tutta.bottom());
    onda.closeSubpath();
    QColor c = tinta;
    c.setAlpha(38 + 10 * b);
    p.fillPath(onda, c);
  }
  Vignetta(p, posa.Pagina(), tutta, 40);
  p.end();
  Grana(im, posa, seme ^ 0x0dd3u, 2);
  return im;
}

// ---- copertina: the cover's cloth, a deep colour with a fine weave -----------------------------
const QColor kTela[kSfondiPerCategoria] = {
    {0x2f, 0x3e, 0x5c}, {0x7a, 0x24, 0x2a}, {0x2e, 0x4f, 0x3a}, {0x4a, 0x3a, 0x2c},
    {0x3c, 0x3c, 0x44}, {0x6a, 0x4e, 0x2a}, {0x4c, 0x2c, 0x52}, {0x24, 0x4c, 0x5a},
};

QImage Copertina(const Posa& posa, int n, std::uint32_t seme) {
  const QColor tela = kTela[(n - 1) % kSfondiPerCategoria];
  const QSize s = posa.pagina;
  const QRectF tutta = posa.Tutta();
  QImage im = NuovaImmagine(posa.immagine.width(), posa.immagine.height(), tela);
  QPainter p(&im);
  Prepara(p, posa);
  QLinearGradient luce(0, 0, s.width(), s.height());
  luce.setColorAt(0, tela.lighter(118));
  luce.setColorAt(1, tela.darker(118));
  p.fillRect(tutta, luce);
  // The weave: a thread one page pixel wide on every third column and row.
  QColor filo = tela.lighter(135);
  filo.setAlpha(40);
  for (int x = 3 * static_cast<int>(std::floor(tutta.left() / 3)); x < tutta.right(); x += 3)
    p.fillRect(QRectF(x, tutta.top(), 1, tutta.height()), filo);
  for (int y = 3 * static_cast<int>(std::floor(tutta.top() / 3)); y < tutta.bottom(); y += 3)
    p.fillRect(QRectF(tutta.left(), y, tutta.width(), 1), filo);
  Vignetta(p, posa.Pagina(), tutta, 70);
  p.end();
  Grana(im, posa, seme ^ 0xc0e7u, 4);
  return im;
}

// ---- the logo page: the default picture of the last page -------------------------------------
QImage PaginaLogo(QSize s) {
  QImage im = NuovaImmagine(s.width(), s.height(), QColor(0xf7, 0xf8, 0xfb));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, 0, s.height());
  g.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
  g.setColorAt(1, QColor(0xe3, 0xe8, 0xf1));
  p.fillRect(im.rect(), g);
  const QPointF centro(s.width() / 2.0, s.height() * 0.46);
  const double r = std::min(s.width(), s.height()) * 0.16;
  p.setPen(QPen(colori::kBluAnello, r * 0.09));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centro, r, r);
  p.setPen(Qt::NoPen);
  p.setBrush(colori::kOro);
  p.drawEllipse(centro + QPointF(r * 0.62, -r * 0.62), r * 0.13, r * 0.13);
  p.setFont(Carattere(r * 0.42, true));
  p.setPen(colori::kBarraTitolo);
  p.drawText(QRectF(centro.x() - r, centro.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
             QStringLiteral("Q4"));
  p.setFont(Carattere(std::max(12.0, r * 0.34), true));
  p.drawText(QRectF(0, centro.y() + r * 1.25, s.width(), r * 0.6), Qt::AlignCenter,
             QStringLiteral("QUARNELO4"));
  p.setFont(Carattere(std::max(9.0, r * 0.2), false, true));
  p.setPen(QColor(0x5a, 0x6b, 0x82));
  p.drawText(QRectF(0, centro.y() + r * 1.85, s.width(), r * 0.45), Qt::AlignCenter,
             QStringLiteral("il tuo fotolibro"));
  p.end();
  Grana(im, 0x10601u, 2);
  return im;
}

// ---- the fixed page images -------------------------------------------------------------------
// The book lies open (or closed, for the covers) on a desk, seen from above. The page's paper
// lies exactly under the page canvas; around it the edges of the page block, the cover board
// standing out beyond them and the desk; on the binding side the fold and a narrow strip of the
// facing page. Everything of the book stays inside the frame, so no frame edge is paper.
enum class TipoFondino { Copertina, Retro, Prima, Ultima };

const QColor kCarta(0xfa, 0xf8, 0xf3);
const QColor kCartaAccanto(0xe6, 0xe2, 0xd8);  // the facing page, turned away from the light
const QColor kStoffa(0x2b, 0x3f, 0x63);        // the cover's cloth

// The desk under the book, a warm grey.
void Scrivania(QPainter& p, const QRect& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(0x6b, 0x66, 0x61));
  g.setColorAt(1, QColor(0x4a, 0x46, 0x43));
  p.fillRect(r, g);
}

// A linen cloth texture: fine crossing threads.
void Tela(QImage& im, const QRect& area, const QColor& colore, std::uint32_t seme) {
  const QRect r = area & im.rect();
  Caso caso(seme);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    QRgb* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
    const int fy = (y % 3 == 0) ? -7 : 0;
    for (int x = r.left(); x <= r.right(); ++x) {
      const int fx = (x % 3 == 0) ? -6 : 0;
      const int d = fx + fy + int(caso.Prossimo() % 9) - 4;
      riga[x] = qRgb(std::clamp(colore.red() + d, 0, 255), std::clamp(colore.green() + d, 0, 255),
                     std::clamp(colore.blue() + d, 0, 255));
    }
  }
}

// What lies between a page's edge and the frame, from the page outwards: the page block's
// edges, the cover board, the desk. A narrow margin keeps the first two.
struct Bande {
  int blocco = 0, coperta = 0;
  int Bordo() const { return blocco + coperta; }
};
Bande BandeDelMargine(int margine) {
  Bande b;
  if (margine <= 0) return b;
  b.blocco = std::clamp(margine / 3, 1, 4);
  if (margine > b.blocco) b.coperta = std::clamp((margine - b.blocco) / 2, 1, 3);
  return b;
}

// Grows a rectangle by a margin on each side.
QRect Allarga(const QRect& r, int sinistra, int alto, int destra, int basso) {
  return r.adjusted(-sinistra, -alto, destra, basso);
}

// The book's soft shadow on the desk, the light coming from the top left.
void Ombra(QPainter& p, const QRect& libro) {
  p.setPen(Qt::NoPen);
  for (int k = 4; k >= 1; --k) {
    p.setBrush(QColor(0x20, 0x1c, 0x18, 22 + 10 * (4 - k)));
    p.drawRoundedRect(QRectF(libro.translated(2, 3)).adjusted(-k + 1, -k + 1, k, k), k, k);
  }
}

// The edges of the page block: fine lines along its sides, one a sheet.
void Blocco(QPainter& p, const QRect& blocco, int fogli) {
  p.fillRect(blocco, QColor(0xd6, 0xd0, 0xc3));
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < fogli; ++k) {
    p.setPen(k % 2 == 0 ? QColor(0xc2, 0xbb, 0xad) : QColor(0xe0, 0xdb, 0xd0));
    p.drawRect(blocco.adjusted(k, k, -k - 1, -k - 1));
  }
}

// The cover board under the page block, its cloth a little darker along the edge.
void Coperta(QImage& im, const QRect& coperta, std::uint32_t seme) {
  Tela(im, coperta, kStoffa, seme);
  QPainter p(&im);
  p.setPen(QColor(0x1a, 0x27, 0x3f));
  p.setBrush(Qt::NoBrush);
  p.drawRect(coperta.adjusted(0, 0, -1, -1));
}

QImage ImmagineFissa(const Fondino& g, TipoFondino tipo, std::uint32_t seme) {
  QImage im = NuovaImmagine(g.immagine.width(), g.immagine.height(), QColor(0x55, 0x51, 0x4d));
  {
    QPainter p(&im);
    Scrivania(p, im.rect());
  }
  // Only the frame's part of the picture is on view.
  const int larghezza = std::min(g.immagine.width(), g.cornice.width());
  const int altezza = std::min(g.immagine.height(), g.cornice.height());
  // A right-hand page and the front cover have their binding on the left.
  const bool dispari = tipo == TipoFondino::Ultima || tipo == TipoFondino::Copertina;
  // The page's paper to its last fraction of a pixel; the bands around it start at the first
  // column it leaves free.
  const QRectF carta(dispari ? g.sinistraDispari : g.sinistraPari, g.alto, g.pagina.width(),
                     g.pagina.height());
  const QRect pagina(static_cast<int>(carta.left()), static_cast<int>(carta.top()),
                     static_cast<int>(std::ceil(carta.width())),
                     static_cast<int>(std::ceil(carta.height())));
  const int esterno = dispari ? larghezza - 1 - pagina.right() : pagina.left();
  const int legatura = dispari ? pagina.left() : larghezza - 1 - pagina.right();
  const Bande alto = BandeDelMargine(pagina.top());
  const Bande basso = BandeDelMargine(altezza - 1 - pagina.bottom());
  const Bande fuori = BandeDelMargine(esterno);

  if (tipo == TipoFondino::Copertina || tipo == TipoFondino::Retro) {
    // The closed book where its page lies, the cover board standing out as around the open
    // page, the spine on the binding side.
    const int dorso = std::min(fuori.Bordo() + 2, std::max(0, legatura - 2));
    const QRect copertina =
        dispari ? Allarga(pagina, dorso, alto.Bordo(), fuori.Bordo(), basso.Bordo())
                : Allarga(pagina, fuori.Bordo(), alto.Bordo(), dorso, basso.Bordo());
    {
      QPainter p(&im);
      p.setRenderHint(QPainter::Antialiasing, true);
      Ombra(p, copertina);
    }
    Coperta(im, copertina, seme);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient luce(copertina.topLeft(), copertina.bottomRight());
    luce.setColorAt(0, QColor(255, 255, 255, 30));
    luce.setColorAt(0.5, QColor(255, 255, 255, 0));
    luce.setColorAt(1, QColor(0, 0, 0, 45));
    p.fillRect(copertina.adjusted(1, 1, -1, -1), luce);
    // The hinge: a groove along the spine, a rounded light on the spine itself.
    const int cerniera = dispari ? copertina.left() + dorso + 6 : copertina.right() - dorso - 6;
    p.fillRect(QRect(cerniera, copertina.top() + 1, 2, copertina.height() - 2),
               QColor(0, 0, 0, 70));
    p.fillRect(QRect(cerniera + (dispari ? 2 : -1), copertina.top() + 1, 1, copertina.height() - 2),
               QColor(255, 255, 255, 28));
    const QRect spina = dispari ? QRect(copertina.left() + 1, copertina.top() + 1,
                                        cerniera - copertina.left() - 1, copertina.height() - 2)
                                : QRect(cerniera + 2, copertina.top() + 1,
                                        copertina.right() - cerniera - 2, copertina.height() - 2);
    QLinearGradient tondo(spina.left(), 0, spina.right(), 0);
    tondo.setColorAt(dispari ? 0 : 1, QColor(0, 0, 0, 60));
    tondo.setColorAt(0.5, QColor(255, 255, 255, 26));
    tondo.setColorAt(dispari ? 1 : 0, QColor(0, 0, 0, 20));
    p.fillRect(spina, tondo);
    // The title plate in the middle of the front board; the name small at the foot of the back.
    const QRect piatto = dispari ? QRect(cerniera + 2, copertina.top(),
                                         copertina.right() - cerniera - 2, copertina.height())
                                 : QRect(copertina.left(), copertina.top(),
                                         cerniera - copertina.left(), copertina.height());
    if (tipo == TipoFondino::Copertina) {
      const QRectF targa(piatto.center().x() - piatto.width() * 0.28,
                         piatto.top() + piatto.height() * 0.3, piatto.width() * 0.56,
                         piatto.height() * 0.22);
      p.setPen(QPen(colori::kOro, 2));
      p.setBrush(QColor(0x22, 0x33, 0x52));
      p.drawRoundedRect(targa, 6, 6);
      // A narrow portrait plate takes a smaller title.
      DisegnaTestoAdattato(p, targa.adjusted(8, 4, -8, -4), QStringLiteral("QUARNELO4"),
                           colori::kOro, targa.height() * 0.34);
    } else {
      p.setFont(Carattere(11, true));
      p.setPen(QColor(0xc9, 0xb0, 0x6a));
      p.drawText(QRectF(piatto.left(), piatto.bottom() - 34, piatto.width(), 20), Qt::AlignCenter,
                 QStringLiteral("QUARNELO4"));
    }
    p.end();
    Grana(im, seme, 2);
    return im;
  }

  // The open book: on the binding side the fold, then the facing page with its own edges.
  const Bande accanto = BandeDelMargine(std::clamp(legatura / 4, 0, 9));
  const QRect carte =
      dispari ? QRect(QPoint(accanto.Bordo(), pagina.top()), pagina.bottomRight())
              : QRect(pagina.topLeft(), QPoint(larghezza - 1 - accanto.Bordo(), pagina.bottom()));
  const QRect pagineAccanto =
      dispari ? QRect(QPoint(carte.left(), carte.top()), QPoint(pagina.left() - 2, carte.bottom()))
              : QRect(QPoint(pagina.right() + 1, carte.top()), carte.bottomRight());
  const int sinistra = dispari ? accanto.blocco : fuori.blocco;
  const int destra = dispari ? fuori.blocco : accanto.blocco;
  const QRect blocco = Allarga(carte, sinistra, alto.blocco, destra, basso.blocco);
  const QRect copertina = Allarga(blocco, dispari ? accanto.coperta : fuori.coperta, alto.coperta,
                                  dispari ? fuori.coperta : accanto.coperta, basso.coperta);
  {
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing, true);
    Ombra(p, copertina);
  }
  Coperta(im, copertina, seme);
  QPainter p(&im);
  Blocco(p, blocco, std::max({alto.blocco, basso.blocco, fuori.blocco, accanto.blocco}));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(carta, kCarta);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(pagineAccanto, kCartaAccanto);
  // The fold: a dark line where the pages meet, its shadow fading across the facing page.
  // On a left-hand page the window rounds the canvas's left and width apart, so its right edge
  // may stop short of the page's by a pixel: there the fold takes the paper's last column, and
  // no light line shows between page and fold.
  const int piega = dispari ? pagina.left() - 1 : pagina.right();
  p.fillRect(QRect(piega, carte.top(), 1, carte.height()), QColor(0x7a, 0x70, 0x63));
  const int ombra = std::min(14, pagineAccanto.width());
  QLinearGradient gola(dispari ? piega : piega + 1, 0, dispari ? piega - ombra : piega + 1 + ombra,
                       0);
  gola.setColorAt(0, QColor(60, 50, 40, 120));
  gola.setColorAt(1, QColor(60, 50, 40, 0));
  p.fillRect(pagineAccanto, gola);
  p.end();
  Grana(im, seme, 2);
  return im;
}

// The template of the whole printed cover ("Copertina doppia.jpg"): the desk, the open cover
// board under the canvas (the window centres the canvas 6 % of the template's height above its
// middle, the square format 6 pixels lower) with a few rows of desk above it, its edges, the
// back and front halves and the spine between them; the window stretches it sideways by this
// album's spine.
QImage CopertinaDoppia(const FormatoCopertina& c, bool quadrato, std::uint32_t seme) {
  const QSize m = c.modello;
  QImage im = NuovaImmagine(m.width(), m.height(), QColor(0x55, 0x51, 0x4d));
  QPainter p(&im);
  Scrivania(p, im.rect());
  const double alto =
      (quadrato ? 6.0 : 0.0) + (m.height() - c.tela.height()) / 2.0 - m.height() * 6.0 / 100.0;
  // The board reaches a few pixels past the canvas on every side, so no rounding of the
  // window's zoom shows the desk between them.
  const QRect tela(static_cast<int>(std::floor((m.width() - c.tela.width()) / 2.0)),
                   static_cast<int>(std::floor(alto)), c.tela.width(), c.tela.height());
  const QRect tavola = tela.adjusted(-5, -5, 5, 6);
  Ombra(p, tavola);
  p.end();
  Coperta(im, tavola, seme);
  QPainter q(&im);
  // The board's rim and the fold of the spine in the middle.
  q.setPen(QPen(kStoffa.darker(140), 1));
  q.drawRect(tavola.adjusted(0, 0, -1, -1));
  const int centro = tavola.center().x();
  q.fillRect(QRect(centro - 3, tavola.top() + 1, 6, tavola.height() - 2), kStoffa.darker(125));
  q.setPen(QPen(kStoffa.lighter(130), 1));
  q.drawLine(centro - 4, tavola.top() + 1, centro - 4, tavola.bottom() - 1);
  q.drawLine(centro + 3, tavola.top() + 1, centro + 3, tavola.bottom() - 1);
  q.end();
  return im;
}

bool Scrivi(const QImage& im, const QString& percorso) {
  QString errore;
  if (SalvaJpeg(im, percorso, &errore)) return true;
  std::fprintf(stderr, "q4datagen: %s\n", qPrintable(errore));
  return false;
}

QImage Miniatura(const QImage& im) {
  return im.scaledToWidth(kLarghezzaNav, Qt::SmoothTransformation);
}

struct Categoria {
  const char* nome;
  QImage (*disegna)(const Posa&, int, std::uint32_t);
  bool copertina;  // spans both covers and the spine
};
const Categoria kCategorie[] = {{"Pittorico", &Pittorico, false},
                                {"Classico", &Classico, false},
                                {"Onde", &Onde, false},
                                {"copertina", &Copertina, true}};
constexpr int kCategorieSfondi = static_cast<int>(std::size(kCategorie));

// The page background's size. The cover's backgrounds are drawn at twice the cover canvas and
// stretched to it with the spine of the album.
QSize MisuraSfondo(const Formato& f, const Categoria& c) {
  return c.copertina ? f.copertina.tela * 2 : f.pagina;
}

// The print background: the page background's drawing at print size, its page where the
// renderer cuts the laser page (the page backgrounds are the laser page's), a cover's over the
// whole picture, which the renderer stretches over the whole cover.
Posa PosaStampa(const Formato& f, const Categoria& c) {
  return {MisuraSfondo(f, c), f.stampa,
          c.copertina ? QRectF(QPointF(0, 0), QSizeF(f.stampa)) : f.paginaStampa};
}

// The seeds of each format, one for every background of every category, then the cover
// template's and one for each of the four fixed page images: a print background takes its page
// background's.
constexpr int kFondini = 4;
constexpr std::uint32_t kSemiPerFormato = kCategorieSfondi * kSfondiPerCategoria + 1 + kFondini;
std::uint32_t SemeSfondo(int formato, int categoria, int numero) {
  return 1 + kSemiPerFormato * formato + kSfondiPerCategoria * categoria + (numero - 1);
}
std::uint32_t SemeModelloCopertina(int formato) { return SemeSfondo(formato, kCategorieSfondi, 1); }
std::uint32_t SemeFondino(int formato, int k) { return SemeModelloCopertina(formato) + 1 + k; }

QString NomeSfondo(int numero) {
  return QString::number(numero).rightJustified(2, u'0') + QStringLiteral(".jpg");
}

}  // namespace

namespace {

// A plain white picture of that size: the blank print page and the sheet templates.
bool Bianca(QSize s, const QString& percorso) {
  return Scrivi(NuovaImmagine(s.width(), s.height(), Qt::white), percorso);
}

// The print backgrounds, drawn on every core: each is its page background's drawing at print
// size, with the same seed.
struct SfondoStampa {
  const Categoria* categoria;
  Posa posa;
  int numero;
  std::uint32_t seme;
  QString percorso;
};

bool DisegnaSfondiStampa(const std::vector<SfondoStampa>& sfondi) {
  std::atomic<size_t> prossimo{0};
  std::atomic<bool> ok{true};
  const auto lavora = [&] {
    for (size_t i; (i = prossimo++) < sfondi.size() && ok;) {
      const SfondoStampa& s = sfondi[i];
      if (!Scrivi(s.categoria->disegna(s.posa, s.numero, s.seme), s.percorso)) ok = false;
    }
  };
  std::vector<std::thread> t;
  const unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned i = 0; i < n; ++i) t.emplace_back(lavora);
  for (std::thread& x : t) x.join();
  return ok;
}

}  // namespace

bool GeneraModelliPagina(const QString& cartella) {
  for (int i = 0; i < static_cast<int>(std::size(kFormati)); ++i) {
    const Formato& f = kFormati[i];
    const QString formato = cartella + u'/' + QString::fromLatin1(f.cartella);
    const QString modelli = formato + QStringLiteral("/Modelli Pagina/");
    const QImage logo = PaginaLogo(f.pagina);
    if (!Scrivi(logo, formato + QStringLiteral("/modello pagina/Modello_pagina.jpg"))) return false;
    for (int k = 0; k < kCategorieSfondi; ++k) {
      const Categoria& c = kCategorie[k];
      const QString base = modelli + QString::fromLatin1(c.nome);
      // 00: the logo page that the album-wide rebuild loads for a last page with the logo.
      if (!Scrivi(logo, base + QStringLiteral("/pagina/") + NomeSfondo(0))) return false;
      const Posa posa = Posa::Propria(MisuraSfondo(f, c));
      for (int n = 1; n <= kSfondiPerCategoria; ++n) {
        const QImage im = c.disegna(posa, n, SemeSfondo(i, k, n));
        if (!Scrivi(im, base + QStringLiteral("/pagina/") + NomeSfondo(n))) return false;
        if (!Scrivi(Miniatura(im), base + QStringLiteral("/nav/") + NomeSfondo(n))) return false;
      }
    }
    // The folders of the personal backgrounds and of the print backgrounds.
    for (const QString& vuota : {modelli + QStringLiteral("personalizzati/pagina"),
                                 modelli + QStringLiteral("personalizzati/nav"),
                                 formato + QStringLiteral("/Modelli stampa/personalizzati")}) {
      if (!QDir().mkpath(vuota)) {
        std::fprintf(stderr, "q4datagen: impossibile creare la cartella %s\n", qPrintable(vuota));
        return false;
      }
    }
    const struct {
      const char* nome;
      TipoFondino tipo;
    } fondini[] = {{"COPERTINA", TipoFondino::Copertina},
                   {"RETRO", TipoFondino::Retro},
                   {"PRIMA", TipoFondino::Prima},
                   {"ULTIMA", TipoFondino::Ultima}};
    static_assert(std::size(fondini) == kFondini);
    if (!Scrivi(
            CopertinaDoppia(f.copertina, QLatin1String(f.cartella) == QLatin1String("Modello_Q"),
                            SemeModelloCopertina(i)),
            formato + QStringLiteral("/Fondini/Copertina doppia.jpg")))
      return false;
    for (int k = 0; k < kFondini; ++k) {
      const auto& fo = fondini[k];
      const QString nome = formato + QStringLiteral("/Fondini/") + QString::fromLatin1(fo.nome);
      if (!Scrivi(ImmagineFissa(f.laser, fo.tipo, SemeFondino(i, k)), nome + ".jpg")) return false;
      if (!Scrivi(ImmagineFissa(f.foto, fo.tipo, SemeFondino(i, k)),
                  nome + QStringLiteral(" 20x30.jpg")))
        return false;
    }
  }
  return true;
}

bool GeneraModelliStampa(const QString& cartella) {
  std::vector<SfondoStampa> sfondiStampa;
  for (int i = 0; i < static_cast<int>(std::size(kFormati)); ++i) {
    const Formato& f = kFormati[i];
    const QString formato = cartella + u'/' + QString::fromLatin1(f.cartella);
    for (int k = 0; k < kCategorieSfondi; ++k) {
      const Categoria& c = kCategorie[k];
      for (int n = 1; n <= kSfondiPerCategoria; ++n)
        sfondiStampa.push_back({&c, PosaStampa(f, c), n, SemeSfondo(i, k, n),
                                formato + QStringLiteral("/Modelli stampa/") +
                                    QString::fromLatin1(c.nome) + u'/' + NomeSfondo(n)});
    }
    // The blank print pages of each printer and the blank sheet templates.
    const QString stampa = formato + QStringLiteral("/Modelli stampa/");
    const QSize sfondo = f.stampa;
    const bool quadrato = f.cartella[8] == 'Q';
    if (quadrato ? !Bianca(sfondo, stampa + QStringLiteral("modello_0.jpg"))
                 : !(Bianca(sfondo, stampa + QStringLiteral("modello_0_0.jpg")) &&
                     Bianca(sfondo, stampa + QStringLiteral("modello_0_30.jpg"))))
      return false;
    const bool verticale = f.cartella[8] == 'V';
    const QSize foglioLaser = quadrato    ? QSize(7016, 3508)
                              : verticale ? QSize(4960, 3508)
                                          : QSize(7016, 2480);
    const QSize foglioFoto = quadrato    ? QSize(7016, 3508)
                             : verticale ? QSize(4796, 3602)
                                         : QSize(7204, 2398);
    if (!Bianca(foglioLaser, stampa + QStringLiteral("vuoto-doppio_0.jpg")) ||
        !Bianca(foglioFoto, stampa + QStringLiteral("vuoto-doppio_30.jpg")))
      return false;
  }
  return DisegnaSfondiStampa(sfondiStampa);
}

}  // namespace q4data
