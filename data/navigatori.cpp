// What the navigator strips of each album format read: the category menus of backgrounds and
// layouts ("MenuSfondi.txt", "MenuLayout.txt"), the background of a built thumbnail of an
// inside cover ("Fondini/COPERTINA-NAV-INTERNA.jpg") and of a page without a model ("modello
// pagina/Modello_navigatore.jpg"), and the layout templates with their thumbnails.
//
// Layout templates: "Modelli Pagina/[Layout10x15/]<set>/Layout_<n>/dati.txt" (and, for the
// formats printed on the photographic printer too, "dati_Lab.txt" on that printer's page), one
// line per template: number;key;boxes, each box "x;y;w;h;angle" in page canvas pixels. For n
// photos there are templates for every key from "On" to "Vn"; a key's boxes are of its classes
// (landscape boxes wider than high, portrait boxes higher than wide), in the proportions of the
// family's photos (4:3 or, for "Layout10x15", 3:2), inside the page with a margin and apart
// from each other. The thumbnail "<number>.jpg" of a line is drawn from its boxes.
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/disegno.h"
#include "data/generatori.h"

namespace q4data {
namespace {

struct FormatoNavigatore {
  const char* cartella;
  QSize paginaLaser;  // the page canvas of each printer, whole pixels
  QSize paginaFoto;
  double scala;  // the divisor of the page strip's built thumbnails
  bool conLab;   // the photographic printer has its own templates ("dati_Lab.txt")
};

const FormatoNavigatore kFormati[] = {
    {"Modello_O", {669, 473}, {672, 448}, 4.3, true},
    {"Modello_V", {421, 596}, {397, 596}, 4.4, true},
    {"Modello_Q", {493, 493}, {493, 493}, 4.0, false},
};

struct Famiglia {
  const char* cartella;  // "" or "Layout10x15"
  double lungo, corto;   // the photo proportions: 4:3 or 3:2
};
const Famiglia kFamiglie[] = {{"", 4, 3}, {"Layout10x15", 3, 2}};

struct Set {
  const char* cartella;
  int massimoFoto;
  bool fantasia;  // boxes a little smaller and turned
};
const Set kSet[] = {{"LayoutClassico", 3, false}, {"Layout", 6, true}};

constexpr int kMargine = 20;  // pixels between the boxes and the page edge
constexpr int kSpazio = 14;   // pixels between two cells

bool Errore(const QString& testo) {
  std::fprintf(stderr, "q4datagen: %s\n", qPrintable(testo));
  return false;
}

bool Jpeg(const QImage& im, const QString& percorso) {
  QString errore;
  return SalvaJpeg(im, percorso, &errore) || Errore(errore);
}

bool Testo(const QString& percorso, const QStringList& righe) {
  if (!QDir().mkpath(QFileInfo(percorso).absolutePath()))
    return Errore(QStringLiteral("impossibile creare la cartella di ") + percorso);
  QSaveFile file(percorso);
  const QByteArray testo = righe.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
  if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit())
    return Errore(percorso + QStringLiteral(": ") + file.errorString());
  return true;
}

QString Chiave(int orizzontali, int verticali) {
  QString k;
  if (orizzontali > 0) k += QStringLiteral("O") + QString::number(orizzontali);
  if (verticali > 0) k += QStringLiteral("V") + QString::number(verticali);
  return k;
}

struct Casella {
  QRect r;
  int angolo = 0;
  bool orizzontale = true;
};

// The cells of a grid of `colonne` columns for n boxes, rows filled from the top, a short last
// row centred.
std::vector<QRect> Griglia(QSize pagina, int n, int colonne) {
  const int righe = (n + colonne - 1) / colonne;
  const int lw = pagina.width() - 2 * kMargine;
  const int lh = pagina.height() - 2 * kMargine;
  const int cw = (lw - (colonne - 1) * kSpazio) / colonne;
  const int ch = (lh - (righe - 1) * kSpazio) / righe;
  std::vector<QRect> celle;
  for (int i = 0; i < n; ++i) {
    const int riga = i / colonne;
    const int inRiga = std::min(colonne, n - riga * colonne);
    const int scarto = (lw - inRiga * cw - (inRiga - 1) * kSpazio) / 2;
    const int col = i % colonne;
    celle.emplace_back(kMargine + scarto + col * (cw + kSpazio), kMargine + riga * (ch + kSpazio),
                       cw, ch);
  }
  return celle;
}

// The box of proportion `rapporto` (width over height) centred in the cell, scaled by `quota`.
QRect BoxNellaCella(const QRect& cella, double rapporto, double quota) {
  double w = cella.width(), h = cella.height();
  if (w / h > rapporto)
    w = h * rapporto;
  else
    h = w / rapporto;
  w *= quota;
  h *= quota;
  const int iw = std::max(8, int(std::floor(w)));
  const int ih = std::max(8, int(std::floor(h)));
  return {cella.x() + (cella.width() - iw) / 2, cella.y() + (cella.height() - ih) / 2, iw, ih};
}

// The columns that fit n cells best on the page, best first.
std::vector<int> ColonnePreferite(QSize pagina, int n) {
  std::vector<std::pair<double, int>> prove;
  for (int c = 1; c <= n; ++c) {
    const int r = (n + c - 1) / c;
    const double cella = (double(pagina.width()) / c) / (double(pagina.height()) / r);
    prove.emplace_back(std::abs(std::log(cella / 1.2)) + 0.05 * (c * r - n), c);
  }
  std::sort(prove.begin(), prove.end());
  std::vector<int> c;
  for (const auto& p : prove) c.push_back(p.second);
  return c;
}

// The templates of one key: a variants of the grid, the landscape boxes first or last.
std::vector<std::vector<Casella>> Varianti(QSize pagina, int orizzontali, int verticali,
                                           const Famiglia& fam, bool fantasia) {
  const int n = orizzontali + verticali;
  const std::vector<int> colonne = ColonnePreferite(pagina, n);
  std::vector<std::vector<Casella>> varianti;
  const int quante = fantasia ? 3 : 2;
  for (int v = 0; v < quante; ++v) {
    const int c = colonne[std::min<std::size_t>(std::size_t(v % 2), colonne.size() - 1)];
    const std::vector<QRect> celle = Griglia(pagina, n, c);
    std::vector<Casella> caselle;
    for (int i = 0; i < n; ++i) {
      // The first variant puts the landscape photos first, the second last.
      const bool orizz = v % 2 == 0 ? i < orizzontali : i >= verticali;
      const double rapporto = orizz ? fam.lungo / fam.corto : fam.corto / fam.lungo;
      Casella k;
      k.orizzontale = orizz;
      // With one arrangement only, the second variant is the same boxes, smaller.
      const double quota = (fantasia ? 0.84 : 0.96) * (v == 1 && colonne.size() == 1 ? 0.75 : 1);
      k.r = BoxNellaCella(celle[std::size_t(i)], rapporto, quota);
      if (fantasia && v == 2) k.angolo = (i % 2 == 0 ? 4 : -3);
      caselle.push_back(k);
    }
    varianti.push_back(std::move(caselle));
  }
  return varianti;
}

QString RigaTemplate(int numero, const QString& chiave, const std::vector<Casella>& caselle) {
  QStringList box;
  for (const Casella& k : caselle)
    box.append(QStringLiteral("%1;%2;%3;%4;%5")
                   .arg(k.r.x())
                   .arg(k.r.y())
                   .arg(k.r.width())
                   .arg(k.r.height())
                   .arg(k.angolo));
  return QString::number(numero) + QLatin1Char(';') + chiave + QLatin1Char(';') +
         box.join(QLatin1Char('|'));
}

// The thumbnail of a template: the page in light paper, each box a photo frame (landscape warm,
// portrait cool), turned as the template turns it.
QImage Miniatura(QSize pagina, const std::vector<Casella>& caselle) {
  const double scala = 150.0 / std::max(pagina.width(), pagina.height());
  const QSize s(int(std::lround(pagina.width() * scala)),
                int(std::lround(pagina.height() * scala)));
  QImage im(s, QImage::Format_RGB32);
  im.fill(QColor(248, 246, 240));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(190, 185, 175), 1));
  p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
  for (const Casella& k : caselle) {
    const QRectF r(k.r.x() * scala, k.r.y() * scala, k.r.width() * scala, k.r.height() * scala);
    p.save();
    p.translate(r.center());
    p.rotate(-k.angolo);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.fillRect(c, k.orizzontale ? QColor(214, 160, 110) : QColor(110, 150, 200));
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.drawRect(c.adjusted(1, 1, -1, -1));
    // A little hill and sun, so the box reads as a photo.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(c.left() + c.width() * 0.72, c.top() + c.height() * 0.3),
                  c.height() * 0.1, c.height() * 0.1);
    p.restore();
  }
  return im;
}

QSize Scalata(QSize pagina, double fattore) {
  return {int(std::lround(pagina.width() / fattore)), int(std::lround(pagina.height() / fattore))};
}

// The templates of one folder (set, family, n photos) for both printers.
bool CartellaLayout(const QString& cartella, const FormatoNavigatore& f, const Famiglia& fam,
                    const Set& set, int n) {
  QStringList laser, lab;
  int numero = 0;
  for (int o = n; o >= 0; --o) {
    const QString chiave = Chiave(o, n - o);
    const auto varianti = Varianti(f.paginaLaser, o, n - o, fam, set.fantasia);
    const auto variantiLab = Varianti(f.paginaFoto, o, n - o, fam, set.fantasia);
    for (std::size_t v = 0; v < varianti.size(); ++v) {
      ++numero;
      laser.append(RigaTemplate(numero, chiave, varianti[v]));
      lab.append(RigaTemplate(numero, chiave, variantiLab[v]));
      if (!Jpeg(Miniatura(f.paginaLaser, varianti[v]),
                cartella + QLatin1Char('/') + QString::number(numero) + QStringLiteral(".jpg")))
        return false;
    }
  }
  if (!Testo(cartella + QStringLiteral("/dati.txt"), laser)) return false;
  return !f.conLab || Testo(cartella + QStringLiteral("/dati_Lab.txt"), lab);
}

// The inside cover of a built page-strip thumbnail: the board of a book cover's inside, with
// the fold along the spine side.
QImage CopertinaInterna(QSize s) {
  QImage im(s, QImage::Format_RGB32);
  im.fill(QColor(226, 220, 206));
  QPainter p(&im);
  QLinearGradient g(0, 0, s.width(), 0);
  g.setColorAt(0, QColor(200, 192, 176));
  g.setColorAt(0.12, QColor(226, 220, 206));
  g.setColorAt(1, QColor(236, 231, 220));
  p.fillRect(im.rect(), g);
  p.setPen(QPen(QColor(170, 160, 140), 1));
  p.drawRect(QRect(0, 0, s.width() - 1, s.height() - 1));
  p.drawLine(QPoint(int(s.width() * 0.06), 4), QPoint(int(s.width() * 0.06), s.height() - 5));
  return im;
}

// A page without a model: white paper with a thin grey edge.
QImage PaginaNavigatore(QSize s) {
  QImage im(s, QImage::Format_RGB32);
  im.fill(QColor(252, 252, 250));
  QPainter p(&im);
  p.setPen(QPen(QColor(200, 200, 200), 1));
  p.drawRect(QRect(0, 0, s.width() - 1, s.height() - 1));
  return im;
}

}  // namespace

bool GeneraNavigatori(const QString& cartella) {
  for (const FormatoNavigatore& f : kFormati) {
    const QString formato = cartella + QLatin1Char('/') + QString::fromLatin1(f.cartella);
    // The backgrounds menu: the drawn categories ("Pittorico" first, the default), the entry
    // that opens the personal-backgrounds dialog, the personal category.
    if (!Testo(
            formato + QStringLiteral("/MenuSfondi.txt"),
            {QStringLiteral("Pittorico|8"), QStringLiteral("Classico|8"), QStringLiteral("Onde|8"),
             QStringLiteral("copertina|8"), QStringLiteral("gestione sfondi personalizzati|0"),
             QStringLiteral("personalizzati|0")}))
      return false;
    if (!Testo(formato + QStringLiteral("/MenuLayout.txt"),
               {QStringLiteral("classico|3"), QStringLiteral("fantasia|6")}))
      return false;
    const QSize nav = Scalata(f.paginaLaser, f.scala);
    if (!Jpeg(CopertinaInterna(nav),
              formato + QStringLiteral("/Fondini/COPERTINA-NAV-INTERNA.jpg")))
      return false;
    if (!Jpeg(PaginaNavigatore(nav),
              formato + QStringLiteral("/modello pagina/Modello_navigatore.jpg")))
      return false;
    for (const Famiglia& fam : kFamiglie)
      for (const Set& set : kSet)
        for (int n = 1; n <= set.massimoFoto; ++n) {
          QString c = formato + QStringLiteral("/Modelli Pagina/");
          if (*fam.cartella) c += QString::fromLatin1(fam.cartella) + QLatin1Char('/');
          c += QString::fromLatin1(set.cartella) + QStringLiteral("/Layout_") + QString::number(n);
          if (!CartellaLayout(c, f, fam, set, n)) return false;
        }
  }
  return true;
}

}  // namespace q4data
