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
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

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

struct Formato {
  const char* cartella;  // "Modello_O", ...
  QSize pagina;          // the page canvas, laser printer
  int paginaSinistra;    // the canvas's left inside the fixed image
  QSize fondinoLaser;    // the fixed page image for each printer
  QSize fondinoFoto;
};

// The page and fixed-image sizes of the page editor's geometry (the horizontal navigator layout
// for landscape and square albums), in whole pixels.
const Formato kFormati[] = {
    {"Modello_O", {669, 473}, 36, {714, 490}, {716, 464}},
    {"Modello_V", {421, 596}, 32, {461, 612}, {440, 612}},
    {"Modello_Q", {493, 493}, 37, {538, 508}, {538, 508}},
};

constexpr double kPi = 3.14159265358979323846;
constexpr int kSfondiPerCategoria = 8;  // 01 to 08; 00 is the logo page
constexpr int kLarghezzaNav = 120;

// Paper grain: every pixel a little lighter or darker, the same amount on the three channels.
void Grana(QImage& im, std::uint32_t seme, int ampiezza) {
  Caso caso(seme);
  for (int y = 0; y < im.height(); ++y) {
    QRgb* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
    for (int x = 0; x < im.width(); ++x) {
      const int d = int(caso.Prossimo() % (2 * ampiezza + 1)) - ampiezza;
      const QRgb c = riga[x];
      riga[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                     std::clamp(qBlue(c) + d, 0, 255));
    }
  }
}

// Soft darkening towards the edges.
void Vignetta(QPainter& p, const QRect& r, int alfa) {
  QRadialGradient g(r.center(), std::hypot(r.width(), r.height()) / 2.0);
  g.setColorAt(0.55, QColor(0, 0, 0, 0));
  g.setColorAt(1.0, QColor(40, 30, 20, alfa));
  p.fillRect(r, g);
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

QImage Pittorico(QSize s, int n, std::uint32_t seme) {
  const Tavolozza& t = kTavolozze[(n - 1) % kSfondiPerCategoria];
  QImage im = NuovaImmagine(s.width(), s.height(), t.chiaro);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient lavatura(0, 0, s.width(), s.height());
  lavatura.setColorAt(0, t.chiaro);
  lavatura.setColorAt(1, t.scuro);
  p.fillRect(im.rect(), lavatura);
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
  Vignetta(p, im.rect(), 40);
  p.end();
  Grana(im, seme ^ 0x5eedu, 5);
  return im;
}

// ---- Classico: ivory paper, a damask-like pattern, a thin double frame -------------------------
const QColor kCartaClassica[kSfondiPerCategoria] = {
    {0xf6, 0xef, 0xdf}, {0xef, 0xe8, 0xe1}, {0xe9, 0xef, 0xe6}, {0xf3, 0xe9, 0xe9},
    {0xe7, 0xea, 0xf1}, {0xf4, 0xec, 0xd4}, {0xeb, 0xe4, 0xd8}, {0xe4, 0xec, 0xec},
};

QImage Classico(QSize s, int n, std::uint32_t seme) {
  const QColor carta = kCartaClassica[(n - 1) % kSfondiPerCategoria];
  const QColor inchiostro = carta.darker(135);
  QImage im = NuovaImmagine(s.width(), s.height(), carta);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient luce(0, 0, 0, s.height());
  luce.setColorAt(0, carta.lighter(104));
  luce.setColorAt(1, carta.darker(104));
  p.fillRect(im.rect(), luce);

  // The motif: a four-petal rosette on a diamond grid, very light.
  const int passo = 34 + 4 * (n % 3);
  QColor motivo = inchiostro;
  motivo.setAlpha(46);
  p.setPen(QPen(motivo, 1.1));
  p.setBrush(Qt::NoBrush);
  for (int riga = -1; riga * passo / 2 < s.height() + passo; ++riga) {
    for (int colonna = -1; colonna * passo < s.width() + passo; ++colonna) {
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
  p.drawRect(QRectF(im.rect()).adjusted(14, 14, -14, -14));
  cornice.setAlpha(110);
  p.setPen(QPen(cornice, 1));
  p.drawRect(QRectF(im.rect()).adjusted(20, 20, -20, -20));
  Vignetta(p, im.rect(), 55);
  p.end();
  Grana(im, seme ^ 0xc1a55u, 3);
  return im;
}

// ---- Onde: bands of soft waves over a light wash ----------------------------------------------
const QColor kOnde[kSfondiPerCategoria] = {
    {0x7f, 0xa8, 0xd8}, {0x8c, 0xc8, 0xb4}, {0xd8, 0xa0, 0x8c}, {0xb4, 0x9c, 0xd6},
    {0xd6, 0xc2, 0x7c}, {0x8e, 0xb8, 0xc8}, {0xd0, 0x94, 0xb0}, {0xa4, 0xb8, 0x8c},
};

QImage Onde(QSize s, int n, std::uint32_t seme) {
  const QColor tinta = kOnde[(n - 1) % kSfondiPerCategoria];
  QImage im = NuovaImmagine(s.width(), s.height(), tinta.lighter(175));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing, true);
  const int bande = 5 + n % 3;
  for (int b = 0; b < bande; ++b) {
    const double y0 = s.height() * (0.25 + 0.7 * b / bande);
    const double ampiezza = s.height() * (0.03 + 0.01 * ((b + n) % 3));
    const double lunghezza = s.width() / (1.2 + 0.3 * ((b * 7 + n) % 4));
    QPainterPath onda;
    onda.moveTo(0, s.height());
    for (int x = 0; x <= s.width(); x += 4)
      onda.lineTo(x, y0 + ampiezza * std::sin(2 * kPi * x / lunghezza + b * 0.9 + n));
    onda.lineTo(s.width(), s.height());
    onda.closeSubpath();
    QColor c = tinta;
    c.setAlpha(38 + 10 * b);
    p.fillPath(onda, c);
  }
  Vignetta(p, im.rect(), 40);
  p.end();
  Grana(im, seme ^ 0x0dd3u, 2);
  return im;
}

// ---- copertina: the cover's cloth, a deep colour with a fine weave -----------------------------
const QColor kTela[kSfondiPerCategoria] = {
    {0x2f, 0x3e, 0x5c}, {0x7a, 0x24, 0x2a}, {0x2e, 0x4f, 0x3a}, {0x4a, 0x3a, 0x2c},
    {0x3c, 0x3c, 0x44}, {0x6a, 0x4e, 0x2a}, {0x4c, 0x2c, 0x52}, {0x24, 0x4c, 0x5a},
};

QImage Copertina(QSize s, int n, std::uint32_t seme) {
  const QColor tela = kTela[(n - 1) % kSfondiPerCategoria];
  QImage im = NuovaImmagine(s.width(), s.height(), tela);
  QPainter p(&im);
  QLinearGradient luce(0, 0, s.width(), s.height());
  luce.setColorAt(0, tela.lighter(118));
  luce.setColorAt(1, tela.darker(118));
  p.fillRect(im.rect(), luce);
  QColor filo = tela.lighter(135);
  filo.setAlpha(40);
  p.setPen(QPen(filo, 1));
  for (int x = 0; x < s.width(); x += 3) p.drawLine(x, 0, x, s.height());
  for (int y = 0; y < s.height(); y += 3) p.drawLine(0, y, s.width(), y);
  Vignetta(p, im.rect(), 70);
  p.end();
  Grana(im, seme ^ 0xc0e7u, 4);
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
enum class Fondino { Copertina, Retro, Prima, Ultima };

// The desk under the book, a warm grey.
void Scrivania(QPainter& p, const QRect& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(0x6b, 0x66, 0x61));
  g.setColorAt(1, QColor(0x4a, 0x46, 0x43));
  p.fillRect(r, g);
}

// A linen cloth texture: fine crossing threads.
void Tela(QImage& im, const QRect& r, const QColor& colore, std::uint32_t seme) {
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

QImage ImmagineFissa(QSize s, int paginaSinistra, Fondino tipo, std::uint32_t seme) {
  QImage im = NuovaImmagine(s.width(), s.height(), QColor(0x55, 0x51, 0x4d));
  {
    QPainter p(&im);
    Scrivania(p, im.rect());
  }
  const QRect libro(paginaSinistra - 10, 0, s.width() - 2 * (paginaSinistra - 10), s.height());
  if (tipo == Fondino::Copertina || tipo == Fondino::Retro) {
    // A cloth-bound cover, deep blue in front, the same cloth at the back.
    const QColor stoffa(0x2b, 0x3f, 0x63);
    const QRect copertina = libro.adjusted(6, 4, -6, -6);
    Tela(im, copertina, stoffa, seme);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient luce(copertina.topLeft(), copertina.topRight());
    luce.setColorAt(0, QColor(255, 255, 255, 28));
    luce.setColorAt(0.5, QColor(255, 255, 255, 0));
    luce.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(copertina, luce);
    p.setPen(QPen(QColor(0, 0, 0, 90), 2));
    p.drawRect(copertina);
    if (tipo == Fondino::Copertina) {
      const QRectF targa(copertina.center().x() - copertina.width() * 0.28,
                         copertina.top() + copertina.height() * 0.3, copertina.width() * 0.56,
                         copertina.height() * 0.22);
      p.setPen(QPen(colori::kOro, 2));
      p.setBrush(QColor(0x22, 0x33, 0x52));
      p.drawRoundedRect(targa, 6, 6);
      p.setFont(Carattere(targa.height() * 0.34, true));
      p.setPen(colori::kOro);
      p.drawText(targa, Qt::AlignCenter, QStringLiteral("QUARNELO4"));
    } else {
      p.setFont(Carattere(11, true));
      p.setPen(QColor(0xc9, 0xb0, 0x6a));
      p.drawText(QRectF(copertina.left(), copertina.bottom() - 34, copertina.width(), 20),
                 Qt::AlignCenter, QStringLiteral("QUARNELO4"));
    }
    return im;
  }
  // An open page: white paper, the stack of pages on the outer edge, the gutter's shadow along
  // the binding (left for the right-hand odd records, right for the even ones).
  const bool legaturaASinistra = tipo == Fondino::Ultima;
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRect pagina = libro.adjusted(4, 2, -4, -4);
  p.fillRect(pagina.translated(3, 4), QColor(0, 0, 0, 70));
  p.fillRect(pagina, QColor(0xfa, 0xf8, 0xf3));
  for (int k = 1; k <= 3; ++k) {
    p.setPen(QPen(QColor(0xd8, 0xd3, 0xc8), 1));
    const int x = legaturaASinistra ? pagina.right() - 2 * k : pagina.left() + 2 * k;
    p.drawLine(x, pagina.top() + 2, x, pagina.bottom() - 2);
  }
  QLinearGradient piega(legaturaASinistra ? pagina.left() : pagina.right(), 0,
                        legaturaASinistra ? pagina.left() + 40 : pagina.right() - 40, 0);
  piega.setColorAt(0, QColor(60, 50, 40, 95));
  piega.setColorAt(1, QColor(60, 50, 40, 0));
  p.fillRect(pagina, piega);
  p.end();
  Grana(im, seme, 2);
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
  QImage (*disegna)(QSize, int, std::uint32_t);
};
const Categoria kCategorie[] = {
    {"Pittorico", &Pittorico}, {"Classico", &Classico}, {"Onde", &Onde}, {"copertina", &Copertina}};

QString NomeSfondo(int numero) {
  return QString::number(numero).rightJustified(2, u'0') + QStringLiteral(".jpg");
}

}  // namespace

bool GeneraModelliPagina(const QString& cartella) {
  std::uint32_t seme = 1;
  for (const Formato& f : kFormati) {
    const QString formato = cartella + u'/' + QString::fromLatin1(f.cartella);
    const QString modelli = formato + QStringLiteral("/Modelli Pagina/");
    const QImage logo = PaginaLogo(f.pagina);
    if (!Scrivi(logo, formato + QStringLiteral("/modello pagina/Modello_pagina.jpg"))) return false;
    for (const Categoria& c : kCategorie) {
      const QString base = modelli + QString::fromLatin1(c.nome);
      // 00: the logo page that the album-wide rebuild loads for a last page with the logo.
      if (!Scrivi(logo, base + QStringLiteral("/pagina/") + NomeSfondo(0))) return false;
      for (int n = 1; n <= kSfondiPerCategoria; ++n) {
        const QImage im = c.disegna(f.pagina, n, seme++);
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
      Fondino tipo;
    } fondini[] = {{"COPERTINA", Fondino::Copertina},
                   {"RETRO", Fondino::Retro},
                   {"PRIMA", Fondino::Prima},
                   {"ULTIMA", Fondino::Ultima}};
    for (const auto& fo : fondini) {
      const QString nome = formato + QStringLiteral("/Fondini/") + QString::fromLatin1(fo.nome);
      if (!Scrivi(ImmagineFissa(f.fondinoLaser, f.paginaSinistra, fo.tipo, seme), nome + ".jpg"))
        return false;
      if (!Scrivi(ImmagineFissa(f.fondinoFoto, f.paginaSinistra - 1, fo.tipo, seme),
                  nome + QStringLiteral(" 20x30.jpg")))
        return false;
      ++seme;
    }
  }
  return true;
}

}  // namespace q4data
