// The installation's layout templates and navigator menus as the program reads them. Every line
// of every template file (each format, printer, family, set, photo count) parses, holds n boxes
// of its key's classes at the family's photo proportions, and lays its photos as a photo book
// does: where the program puts them, they lie inside the page with even margins of at least 3 %
// of its short side, cover half the page (two thirds for one photo) or as much as the page's
// shape lets those photos cover, no photo dwarfed by another; the classic ones never overlap.
// Every key of n photos is served and every line's thumbnail shows its photos.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPolygonF>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/GeometriaFormato.h"
#include "editing/navigators/FileLayout.h"
#include "editing/navigators/MenuCategorie.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"

namespace q4::prova {
namespace {

// The page canvas of a format and printer, as the page editor lays it out.
QSize PaginaDi(const QString& formato, bool laser) {
  resetFondazione();
  album().FormatoAlbum = formato;
  album().TipoStampante = ComeFlag(laser);
  FinestraFormatoPagina fin;
  fin.LarghezzaInterna = 1130;
  fin.AltezzaInternaNavigatore = 153;
  fin.AltezzaNavigatore = 153;
  ImpostaFormatoPagina(fin);
  const StatoFondazione& f = fondazione();
  return {f.MinimoFoto[0], f.MinimoFoto[1]};
}

QStringList ChiaviDi(int n) {
  QStringList k;
  for (int o = n; o >= 0; --o) {
    QString c;
    if (o > 0) c += QStringLiteral("O") + QString::number(o);
    if (n - o > 0) c += QStringLiteral("V") + QString::number(n - o);
    k.append(c);
  }
  return k;
}

// Where the program shows the photo of a box, for a photo of the family's proportions: placed at
// (x, y), h high and h times its own ratio wide; a turned one is rebuilt turned about its centre,
// brought back to that width (landscape) or height (portrait), its turned bounding box at (x, y).
QPolygonF FotoDellaCella(const CellaLayout& c, double rapporto) {
  const bool orizzontale = c.Classe() == u"O";
  const double h = std::round(c.altezza);
  const double w = std::round(h * (orizzontale ? rapporto : 1 / rapporto));
  if (c.angolo == 0) return QPolygonF(QRectF(c.x, c.y, w, h));
  const double rad = c.angolo * M_PI / 180, co = std::cos(rad), si = std::sin(rad);
  const double bw = w * std::abs(co) + h * std::abs(si), bh = w * std::abs(si) + h * std::abs(co);
  const double k = orizzontale ? w / bw : h / bh;
  const QPointF centro(c.x + k * bw / 2, c.y + k * bh / 2);
  QPolygonF p;
  for (const QPointF& d : {QPointF(-w, -h), QPointF(w, -h), QPointF(w, h), QPointF(-w, h)}) {
    const QPointF m = d * k / 2;
    // Anticlockwise on screen, y growing downwards.
    p << centro + QPointF(m.x() * co + m.y() * si, -m.x() * si + m.y() * co);
  }
  return p;
}

double Area(const QPolygonF& p) {
  double a = 0;
  for (int i = 0; i < p.size(); ++i) {
    const QPointF& u = p[i];
    const QPointF& v = p[(i + 1) % p.size()];
    a += u.x() * v.y() - v.x() * u.y();
  }
  return std::abs(a) / 2;
}

// The share of the page the photos cover, overlaps once: along each row of pixel centres, the
// spans of the photos joined.
double Copertura(const std::vector<QPolygonF>& foto, QSize pagina) {
  double coperta = 0;
  for (int riga = 0; riga < pagina.height(); ++riga) {
    const double y = riga + 0.5;
    std::vector<std::pair<double, double>> tratti;
    for (const QPolygonF& p : foto) {
      double da = pagina.width(), a = 0;
      for (int i = 0; i < p.size(); ++i) {
        const QPointF& u = p[i];
        const QPointF& v = p[(i + 1) % p.size()];
        if ((u.y() <= y) == (v.y() <= y)) continue;
        const double x = u.x() + (y - u.y()) * (v.x() - u.x()) / (v.y() - u.y());
        da = std::min(da, x);
        a = std::max(a, x);
      }
      if (a > da) tratti.emplace_back(std::max(da, 0.0), std::min(a, double(pagina.width())));
    }
    std::sort(tratti.begin(), tratti.end());
    double fine = 0;
    for (const auto& [da, a] : tratti) {
      coperta += std::max(0.0, a - std::max(da, fine));
      fine = std::max(fine, a);
    }
  }
  return coperta / (double(pagina.width()) * pagina.height());
}

struct Caso {
  const char* formato;
  const char* sottocartella;
};

class LayoutGenerati : public ::testing::TestWithParam<Caso> {
 protected:
  void TearDown() override {
    resetFondazione();
    resetAlbum();
  }
};

TEST_P(LayoutGenerati, EveryLineLaysItsPhotosAsAPhotoBook) {
  const Caso c = GetParam();
  const QString formato = QString::fromLatin1(c.formato);
  const bool quadrato = formato == u"quad";
  int righeViste = 0;
  for (bool laser : {true, false}) {
    if (quadrato && !laser) continue;  // one set of templates for both printers
    const QSize pagina = PaginaDi(formato, laser);
    ASSERT_GT(pagina.width(), 0);
    const double corto = std::min(pagina.width(), pagina.height());
    const QString suffisso = laser ? QString() : QStringLiteral("_Lab");
    for (const QString& famiglia : {QString(), FamigliaLayout10x15.toString()}) {
      const double rapporto = famiglia.isEmpty() ? 4.0 / 3.0 : 3.0 / 2.0;
      for (const auto& [set, massimo] : {std::pair{SetLayoutClassico.toString(), 3},
                                         std::pair{SetLayoutFantasia.toString(), 6}}) {
        const bool classico = set == SetLayoutClassico;
        for (int n = 1; n <= massimo; ++n) {
          const QString rel = FileDatiLayoutRelativo(famiglia, set, n, suffisso);
          std::vector<RigaLayout> righe;
          ASSERT_TRUE(LeggiFileLayout(PercorsoProgrammaLettura(rel), righe)) << rel.toStdString();
          QSet<int> numeri;
          QSet<QString> chiavi;
          for (const RigaLayout& r : righe) {
            ++righeViste;
            const std::string dove = rel.toStdString() + " riga " + std::to_string(r.numero);
            SCOPED_TRACE(dove);
            EXPECT_FALSE(numeri.contains(r.numero));
            numeri.insert(r.numero);
            EXPECT_TRUE(ChiaviDi(n).contains(r.chiave));
            chiavi.insert(r.chiave);
            ASSERT_EQ(int(r.celle.size()), n);

            int o = 0, v = 0;
            std::vector<QPolygonF> foto;
            QRectF insieme;
            double piccola = 1e300, grande = 0;
            for (const CellaLayout& cella : r.celle) {
              const QString classe = cella.Classe();
              ASSERT_FALSE(classe.isEmpty());
              (classe == u"O" ? o : v)++;
              // The box is the photo the program places in it, to the pixel.
              const double proprio = classe == u"O" ? rapporto : 1 / rapporto;
              EXPECT_NEAR(cella.larghezza, std::round(cella.altezza) * proprio, 1.0);
              if (classico) {
                EXPECT_EQ(cella.angolo, 0);
              }
              foto.push_back(FotoDellaCella(cella, rapporto));
              insieme |= foto.back().boundingRect();
              piccola = std::min(piccola, Area(foto.back()));
              grande = std::max(grande, Area(foto.back()));
            }
            QString chiave;
            if (o > 0) chiave += QStringLiteral("O") + QString::number(o);
            if (v > 0) chiave += QStringLiteral("V") + QString::number(v);
            EXPECT_EQ(chiave, r.chiave);

            // Inside the page, the same margin left and right, top and bottom, 3 % at least.
            const double sinistra = insieme.left(), destra = pagina.width() - insieme.right();
            const double alto = insieme.top(), basso = pagina.height() - insieme.bottom();
            EXPECT_GE(std::min({sinistra, destra, alto, basso}), 0.03 * corto);
            EXPECT_NEAR(sinistra, destra, 2.0);
            EXPECT_NEAR(alto, basso, 2.0);
            for (std::size_t i = 0; classico && i < foto.size(); ++i)
              for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(foto[i].boundingRect().intersects(foto[j].boundingRect()))
                    << "photos " << j + 1 << " and " << i + 1 << " overlap";
            EXPECT_GE(piccola, 0.19 * grande) << "a photo dwarfed by another";

            // Half the page, two thirds for one photo; where those photos cannot cover that
            // much of this page (one portrait on a landscape page, two photos of the page's own
            // shape), they are as large as the page lets them be: the group reaches the least
            // margin on both sides of one axis.
            const double coperta = Copertura(foto, pagina);
            const double voluta = n == 1 ? 2.0 / 3.0 : 0.5;
            if (coperta < voluta) {
              EXPECT_LE(n, 2) << "covers " << coperta;
              const double limite = 0.04 * corto;
              EXPECT_TRUE(std::max(sinistra, destra) <= limite || std::max(alto, basso) <= limite)
                  << "covers " << coperta << " and could be larger";
              EXPECT_GE(coperta, 0.35);
            }

            // The thumbnail, drawn on the laser page, shows its photos: paper where the page has
            // none, photo where it has one (at points off every photo's edge: a point and its
            // neighbours all on or all off each photo), and each photo's middle in its class's
            // colour (warm landscape, cool portrait).
            const QImage mini(PercorsoProgrammaLettura(CartellaLayoutRelativa(famiglia, set, n) +
                                                       QLatin1Char('/') + r.numeroTesto +
                                                       QStringLiteral(".jpg")));
            ASSERT_FALSE(mini.isNull());
            if (!laser) continue;
            const double scala = double(mini.width()) / pagina.width();
            int sbagliati = 0, provati = 0;
            for (int y = 3; y < mini.height() - 3; y += 2)
              for (int x = 3; x < mini.width() - 3; x += 2) {
                bool suFoto = false, suBordo = false;
                for (const QPolygonF& f : foto) {
                  int dentro = 0;
                  for (const QPointF& d : {QPointF(0, 0), QPointF(-2, 0), QPointF(2, 0),
                                           QPointF(0, -2), QPointF(0, 2)})
                    dentro +=
                        f.containsPoint((QPointF(x + 0.5, y + 0.5) + d) / scala, Qt::OddEvenFill);
                  suFoto = suFoto || dentro == 5;
                  suBordo = suBordo || (dentro != 0 && dentro != 5);
                }
                if (suBordo) continue;
                const QColor p = mini.pixelColor(x, y);
                const bool carta =
                    std::abs(p.red() - 248) + std::abs(p.green() - 246) + std::abs(p.blue() - 240) <
                    24;
                ++provati;
                sbagliati += carta == suFoto;
              }
            EXPECT_LT(sbagliati, provati / 200 + 1) << "of " << provati << " thumbnail points";
            for (std::size_t i = 0; i < foto.size(); ++i) {
              const QPointF m = foto[i].boundingRect().center() * scala;
              const QColor p = mini.pixelColor(int(m.x()), int(m.y()));
              if (r.celle[i].Classe() == u"O")
                EXPECT_GT(p.red(), p.blue() + 40) << "photo " << i + 1;
              else
                EXPECT_GT(p.blue(), p.red() + 40) << "photo " << i + 1;
            }
          }
          EXPECT_EQ(chiavi.size(), n + 1) << rel.toStdString() << ": every key is served";
        }
      }
    }
  }
  EXPECT_GT(righeViste, 150);
}

TEST_P(LayoutGenerati, MenusOfTheFormat) {
  const Caso c = GetParam();
  PaginaDi(QString::fromLatin1(c.formato), true);
  const auto sfondi = LeggiMenuCategorie(FileMenuSfondi());
  ASSERT_TRUE(sfondi.has_value());
  ASSERT_GE(sfondi->size(), 3U);
  EXPECT_EQ(sfondi->front().didascalia, QStringLiteral("Pittorico"));
  bool dialogo = false, personale = false;
  for (const VoceCategoria& v : *sfondi) {
    dialogo = dialogo || VoceSfondiPersonali(v.didascalia);
    personale = personale || CategoriaPersonale(v.didascalia);
    if (!VoceSfondiPersonali(v.didascalia) && !CategoriaPersonale(v.didascalia)) {
      // A drawn category has its numbered pictures.
      for (int k = 1; k <= v.numero; ++k)
        EXPECT_TRUE(QFileInfo::exists(PercorsoProgrammaLettura(
            fondazione().PercorsoModelliPagina + v.didascalia + QStringLiteral("/nav/") +
            QStringLiteral("%1.jpg").arg(k, 2, 10, QLatin1Char('0')))))
            << v.didascalia.toStdString() << " " << k;
    }
  }
  EXPECT_TRUE(dialogo);
  EXPECT_TRUE(personale);
  const auto layout = LeggiMenuCategorie(FileMenuLayout());
  ASSERT_TRUE(layout.has_value());
  ASSERT_EQ(layout->size(), 2U);
  EXPECT_EQ((*layout)[0].didascalia, QStringLiteral("classico"));
  EXPECT_EQ((*layout)[1].didascalia, QStringLiteral("fantasia"));
  const StatoFondazione& f = fondazione();
  EXPECT_FALSE(QImage(PercorsoProgrammaLettura(
                          QString(f.PercorsoFondini + QStringLiteral("COPERTINA-NAV-INTERNA.jpg"))))
                   .isNull());
  EXPECT_FALSE(QImage(PercorsoProgrammaLettura(
                          QString(f.SottocartellaModello +
                                  QStringLiteral("/modello pagina/Modello_navigatore.jpg"))))
                   .isNull());
}

INSTANTIATE_TEST_SUITE_P(Formati, LayoutGenerati,
                         ::testing::Values(Caso{"orizz", "Modello_O"}, Caso{"vert", "Modello_V"},
                                           Caso{"quad", "Modello_Q"}),
                         [](const auto& info) { return std::string(info.param.formato); });

}  // namespace
}  // namespace q4::prova
