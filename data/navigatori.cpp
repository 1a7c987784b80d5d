// What the navigator strips of each album format read: the category menus of backgrounds and
// layouts ("MenuSfondi.txt", "MenuLayout.txt"), the background of a built thumbnail of an
// inside cover ("Fondini/COPERTINA-NAV-INTERNA.jpg") and of a page without a model ("modello
// pagina/Modello_navigatore.jpg"), and the layout templates with their thumbnails.
//
// Layout templates: "Modelli Pagina/[Layout10x15/]<set>/Layout_<n>/dati.txt" (and, for the
// formats printed on the photographic printer too, "dati_Lab.txt" on that printer's page), one
// line per template: number;key;boxes, each box "x;y;w;h;angle" in page canvas pixels. For n
// photos there are templates for every key from "On" to "Vn"; a key's boxes are of its classes,
// each at the proportions of the family's photos (4:3 or, for "Layout10x15", 3:2), since the
// program places a photo at its box's height and its own proportions. The photos are laid as
// a photo book lays them (impaginazione.h): large, an even margin round the group, an even gap
// between two ("LayoutClassico"), or tilted and overlapping a little ("Layout"). The line of
// each printer is the same arrangement on its page; the thumbnail "<number>.jpg" shows the
// photos where the program puts them on the laser page.
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPolygonF>
#include <QSaveFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/disegno.h"
#include "data/generatori.h"
#include "data/impaginazione.h"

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
    {"Modello_O", {669, 473}, {673, 448}, 4.3, true},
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
  bool fantasia;  // the photos tilted, overlapping a little
};
const Set kSet[] = {{"LayoutClassico", 3, false}, {"Layout", 6, true}};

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

// The margins and gaps of a page, from its short side: margins a little over 3 %, so a box
// rounded to whole pixels still keeps 3 %; a gap of 2 % between two photos, an overlap of 2.5 %
// between two tilted ones.
Regole RegoleDi(QSize pagina, const Famiglia& fam, bool fantasia) {
  const double corto = std::min(pagina.width(), pagina.height());
  Regole r;
  r.rapporto = fam.lungo / fam.corto;
  r.margine = std::ceil(0.032 * corto);
  r.spazio = fantasia ? -std::round(0.025 * corto) : std::round(0.02 * corto);
  return r;
}

Foglio FoglioDi(QSize pagina) { return {double(pagina.width()), double(pagina.height())}; }

// A photo may be smaller than the largest of its page down to this share of its area, so no
// page holds a stamp beside a poster.
constexpr double kEquilibrio = 0.2;
// The share of the page the photos are to cover; where the page's shape cannot hold that much of
// its photos (one portrait on a landscape page), the most it can.
double CoperturaVoluta(int n) { return n == 1 ? 2.0 / 3.0 : 0.5; }

// The angles of the tilted photos, a row for each template of a key.
constexpr int kAngoli[3][6] = {{-4, 3, -3, 5, -2, 4}, {3, -4, 2, -3, 4, -2}, {-2, 5, -4, 2, -5, 3}};

// Whole pixels, as a line stores them: the box's height, and its width the photo's own at that
// height, so the photo placed fills the box.
std::vector<Posto> Arrotonda(const std::vector<Posto>& posti, double rapporto) {
  std::vector<Posto> r;
  for (Posto p : posti) {
    const double proprio = p.orizzontale ? rapporto : 1 / rapporto;
    p.x = std::round(p.x);
    p.y = std::round(p.y);
    p.altezza = std::round(p.altezza);
    p.larghezza = std::round(p.altezza * proprio);
    r.push_back(p);
  }
  return r;
}

// One arrangement of a key's photos on the page of each printer.
struct Candidato {
  std::vector<Posto> laser, lab;
  double copertura = 0;  // the lower of the two pages
  double equilibrio = 0;
  std::vector<Posto> dritte;  // the laser page's photos before any tilt
};

double Equilibrio(const std::vector<Posto>& posti) {
  double minimo = 1e300, massimo = 0;
  for (const Posto& p : posti) {
    minimo = std::min(minimo, p.larghezza * p.altezza);
    massimo = std::max(massimo, p.larghezza * p.altezza);
  }
  return massimo > 0 ? minimo / massimo : 0;
}

// Two arrangements alike: each photo of one has a photo of the other of about its size and place,
// or of its mirror image's place when `specchio`.
bool Simili(const std::vector<Posto>& a, const std::vector<Posto>& b, QSize pagina, bool specchio) {
  if (a.size() != b.size()) return false;
  const double tolleranza = 0.06 * std::min(pagina.width(), pagina.height());
  for (int verso = 0; verso < (specchio ? 4 : 1); ++verso) {
    bool tutti = true;
    for (const Posto& p : a) {
      double cx = p.x + p.larghezza / 2, cy = p.y + p.altezza / 2;
      if (verso & 1) cx = pagina.width() - cx;
      if (verso & 2) cy = pagina.height() - cy;
      bool trovato = false;
      for (const Posto& q : b)
        trovato = trovato || (std::abs(q.x + q.larghezza / 2 - cx) < tolleranza &&
                              std::abs(q.y + q.altezza / 2 - cy) < tolleranza &&
                              std::abs(q.larghezza - p.larghezza) < tolleranza &&
                              std::abs(q.altezza - p.altezza) < tolleranza);
      tutti = tutti && trovato;
    }
    if (tutti) return true;
  }
  return false;
}

// Every arrangement of o landscape and v portrait photos whose photos keep to the balance,
// best covering first.
std::vector<Candidato> Candidati(const FormatoNavigatore& f, const Famiglia& fam, int o, int v,
                                 bool fantasia) {
  const int n = o + v;
  const Regole rl = RegoleDi(f.paginaLaser, fam, fantasia);
  const Regole rf = RegoleDi(f.paginaFoto, fam, fantasia);
  std::vector<Candidato> tutti;
  for (const Albero& albero : Alberi(n))
    for (double scala : {1.0, 0.7, 0.5}) {
      // One photo clearly smaller than the other, where two photos have no other way to fill
      // the page; more photos keep their edges in line.
      if (scala < 1 && n != 2) continue;
      for (int maschera = 0; maschera < (1 << n); ++maschera) {
        if (std::popcount(unsigned(maschera)) != o) continue;
        std::vector<bool> orizz;
        for (int i = 0; i < n; ++i) orizz.push_back((maschera >> i) & 1);
        Candidato c;
        c.laser = Disponi(albero, orizz, FoglioDi(f.paginaLaser), rl, scala);
        c.lab = Disponi(albero, orizz, FoglioDi(f.paginaFoto), rf, scala);
        if (c.laser.empty() || c.lab.empty()) continue;
        c.equilibrio = std::min(Equilibrio(c.laser), Equilibrio(c.lab));
        if (c.equilibrio < kEquilibrio) continue;
        auto parte = [](const std::vector<Posto>& posti, QSize pagina) {
          double a = 0;
          for (const Posto& p : posti) a += p.larghezza * p.altezza;
          return a / (double(pagina.width()) * pagina.height());
        };
        c.copertura = std::min(parte(c.laser, f.paginaLaser), parte(c.lab, f.paginaFoto));
        c.dritte = c.laser;
        tutti.push_back(std::move(c));
      }
    }
  // Among arrangements that cover about as much, the more even ones first.
  std::stable_sort(tutti.begin(), tutti.end(), [](const Candidato& a, const Candidato& b) {
    return a.copertura + 0.1 * a.equilibrio > b.copertura + 0.1 * b.equilibrio;
  });
  return tutti;
}

// Up to `quante` arrangements that cover what the page is to hold (or nearly the most it can),
// first unlike each other, then mirror images.
std::vector<Candidato> Scelti(const std::vector<Candidato>& tutti, QSize pagina, int n,
                              std::size_t quante) {
  if (tutti.empty()) return {};
  double migliore = 0;
  for (const Candidato& c : tutti) migliore = std::max(migliore, c.copertura);
  const double soglia = std::min(CoperturaVoluta(n), 0.97 * migliore);
  std::vector<Candidato> scelti;
  for (int passo = 0; passo < 2; ++passo)
    for (const Candidato& c : tutti) {
      if (scelti.size() >= quante) return scelti;
      if (c.copertura < soglia) continue;
      bool nuovo = true;
      for (const Candidato& s : scelti)
        if (Simili(s.dritte, c.dritte, pagina, passo == 0)) nuovo = false;
      if (nuovo) scelti.push_back(c);
    }
  return scelti;
}

// The templates of a key: the boxes of each line on the laser page and on the photographic one.
struct Template {
  std::vector<Posto> laser, lab;
};

std::vector<Template> TemplateClassici(const FormatoNavigatore& f, const Famiglia& fam, int o,
                                       int v) {
  const double r = fam.lungo / fam.corto;
  std::vector<Template> t;
  for (const Candidato& c : Scelti(Candidati(f, fam, o, v, false), f.paginaLaser, o + v, 3))
    t.push_back({Arrotonda(c.laser, r), Arrotonda(c.lab, r)});
  return t;
}

// Prints laid loosely over each other: the arrangements of the classic ones with the photos
// overlapping a little, each tilted, the whole as large as the margins allow.
std::vector<Template> TemplateFantasia(const FormatoNavigatore& f, const Famiglia& fam, int o,
                                       int v) {
  const int n = o + v;
  const double r = fam.lungo / fam.corto;
  const Regole rl = RegoleDi(f.paginaLaser, fam, true);
  const Regole rf = RegoleDi(f.paginaFoto, fam, true);
  std::vector<Candidato> tutti = Candidati(f, fam, o, v, true);
  // The best few, measured again as the tilted photos cover the page.
  if (tutti.size() > 10) tutti.resize(10);
  std::vector<Template> t;
  std::vector<std::vector<Posto>> usate;
  for (std::size_t variante = 0; variante < 3; ++variante) {
    std::vector<Candidato> girati;
    // Half the tilt where the whole one would leave the page emptier than it is to be.
    for (double quota : {1.0, 0.5}) {
      std::vector<int> angoli;
      for (int i = 0; i < n; ++i) angoli.push_back(int(std::lround(kAngoli[variante][i] * quota)));
      girati.clear();
      double migliore = 0;
      for (const Candidato& c : tutti) {
        Candidato g = c;
        g.laser = Arrotonda(Inclina(c.laser, angoli, FoglioDi(f.paginaLaser), rl), r);
        g.lab = Arrotonda(Inclina(c.lab, angoli, FoglioDi(f.paginaFoto), rf), r);
        g.copertura = std::min(Copertura(g.laser, FoglioDi(f.paginaLaser), r),
                               Copertura(g.lab, FoglioDi(f.paginaFoto), r));
        migliore = std::max(migliore, g.copertura);
        girati.push_back(std::move(g));
      }
      if (migliore >= CoperturaVoluta(n)) break;
    }
    std::stable_sort(girati.begin(), girati.end(), [](const Candidato& a, const Candidato& b) {
      return a.copertura + 0.1 * a.equilibrio > b.copertura + 0.1 * b.equilibrio;
    });
    // Each variant a different arrangement from the ones before.
    for (const Candidato& c : Scelti(girati, f.paginaLaser, n, 3)) {
      bool nuovo = true;
      for (const std::vector<Posto>& d : usate)
        if (Simili(d, c.dritte, f.paginaLaser, true)) nuovo = false;
      if (!nuovo) continue;
      t.push_back({c.laser, c.lab});
      usate.push_back(c.dritte);
      break;
    }
  }
  return t;
}

// A line: the landscape boxes first, as the key names them, each class in reading order (the
// readers give a class's photos its boxes in line order, whatever the other class's place).
QString RigaTemplate(int numero, const QString& chiave, std::vector<Posto> posti) {
  std::stable_partition(posti.begin(), posti.end(), [](const Posto& p) { return p.orizzontale; });
  QStringList box;
  for (const Posto& p : posti)
    box.append(QStringLiteral("%1;%2;%3;%4;%5")
                   .arg(qint64(p.x))
                   .arg(qint64(p.y))
                   .arg(qint64(p.larghezza))
                   .arg(qint64(p.altezza))
                   .arg(p.angolo));
  return QString::number(numero) + QLatin1Char(';') + chiave + QLatin1Char(';') +
         box.join(QLatin1Char('|'));
}

// The thumbnail of a template: the page in light paper, each photo where the program puts it
// (landscape warm, portrait cool), turned as the template turns it.
QImage Miniatura(QSize pagina, const std::vector<Posto>& posti, double rapporto) {
  const double scala = 150.0 / std::max(pagina.width(), pagina.height());
  const QSize s(int(std::lround(pagina.width() * scala)),
                int(std::lround(pagina.height() * scala)));
  QImage im(s, QImage::Format_RGB32);
  im.fill(QColor(248, 246, 240));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(190, 185, 175), 1));
  p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
  for (const Posto& k : posti) {
    QPolygonF foto;
    for (const Punto& a : AngoliFoto(k, rapporto)) foto << QPointF(a.x * scala, a.y * scala);
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.setBrush(k.orizzontale ? QColor(214, 160, 110) : QColor(110, 150, 200));
    p.drawPolygon(foto);
    // A sun in the upper part, so the box reads as a photo the right way up.
    const QPointF alto = (foto[0] + foto[1]) / 2, basso = (foto[2] + foto[3]) / 2;
    const QPointF destra = (foto[1] + foto[2]) / 2, sinistra = (foto[0] + foto[3]) / 2;
    const QPointF sole = alto + (basso - alto) * 0.3 + (destra - sinistra) * 0.22;
    const double raggio = std::hypot(basso.x() - alto.x(), basso.y() - alto.y()) * 0.1;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(sole, raggio, raggio);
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
    const std::vector<Template> t =
        set.fantasia ? TemplateFantasia(f, fam, o, n - o) : TemplateClassici(f, fam, o, n - o);
    if (t.empty()) return Errore(cartella + QStringLiteral(": nessun layout ") + chiave);
    for (const Template& k : t) {
      ++numero;
      laser.append(RigaTemplate(numero, chiave, k.laser));
      lab.append(RigaTemplate(numero, chiave, k.lab));
      if (!Jpeg(Miniatura(f.paginaLaser, k.laser, fam.lungo / fam.corto),
                cartella + QLatin1Char('/') + QString::number(numero) + QStringLiteral(".jpg")))
        return false;
    }
  }
  // Thumbnails of lines an earlier build wrote and this one does not.
  QDir d(cartella);
  for (const QString& nome : d.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
    bool numerico = false;
    if (QFileInfo(nome).completeBaseName().toInt(&numerico) > numero && numerico && !d.remove(nome))
      return Errore(d.filePath(nome) + QStringLiteral(": impossibile togliere"));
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
