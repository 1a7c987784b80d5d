/*
 * Measures whether a printed photo lies where the editor shows it and at the same size.
 * PosaFotoDiColori sets a photo whose red grows across and whose green grows down, so a colour
 * tells a place in the photo. StampaDallEditor builds the pages, saves and reopens the album and
 * prints through the real dialogs, which RisposteStampa answers. StampaAllaScalaDellaPagina must
 * then bring the print to the page's size, because Confronta reads both pictures at the same
 * coordinates: it fits a line to the colours of each and turns the difference into pixels and
 * scale.
 */
#include "tests/editor/ConfrontoStampa.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "album/DatiAlbum.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/ComandiEdizione.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "print/FormAnteprimaVideo.h"
#include "print/FormPagineAccoppiate.h"
#include "print/FormStampa.h"
#include "print/LogicaStampa.h"
#include "print/RenderStampa.h"

namespace q4::prova {

namespace {

constexpr int kDa = 20, kA = 235;  // the colours' span, clear of the white and the shadow

// A pixel of the photo: opaque, with next to no blue (the fillet's ground is white, the shadow
// grey).
bool DellaFoto(QRgb c) { return qAlpha(c) >= 250 && qBlue(c) < 40; }

// The span of the photo's content in its layer, on the page: the run of its pixels through the
// layer's middle, across or down.
std::pair<double, double> Distesa(const imaging::Layer& l, bool orizzontale) {
  const QImage& im = l.image;
  const int n = orizzontale ? im.width() : im.height();
  const int m = n / 2, fisso = (orizzontale ? im.height() : im.width()) / 2;
  const auto foto = [&](int i) {
    return DellaFoto(orizzontale ? im.pixel(i, fisso) : im.pixel(fisso, i));
  };
  // An empty span, which Confronta takes as nothing to compare. The size is tested first, since an
  // empty picture has no middle pixel to read.
  if (n == 0 || !foto(m)) return {0, 0};
  int i0 = m, i1 = m;
  while (i0 > 0 && foto(i0 - 1)) --i0;
  while (i1 < n - 1 && foto(i1 + 1)) ++i1;
  // From the layer's picture to the page: a 400-pixel picture drawn 200 wide has s = 0.5. With
  // posX 40 and a run from pixel 10 to 389, the span is 45 to 235; the 1 added to i1 takes in the
  // last pixel's full width.
  const double s = orizzontale ? double(l.width) / im.width() : double(l.height) / im.height();
  const double o = orizzontale ? l.posX : l.posY;
  return {o + i0 * s, o + (i1 + 1) * s};
}

// The line v = a x + b the photo's red follows along row `fisso` (`lungoRiga`), or its green
// along column `fisso`, through its pixels whose centres lie between `da` and `fine`.
struct Retta {
  double a = 0, b = 0;
  int punti = 0;
};
// A least-squares fit. Over a photo 300 pixels wide the red climbs 215 levels, so one level covers
// about 1.4 pixels; fitting many pixels places a colour more finely than reading one.
Retta RettaDeiColori(const QImage& im, bool lungoRiga, int fisso, double da, double fine) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  Retta r;
  // A row outside the picture, as with an empty print, leaves zero points and a zero slope, which
  // ConfrontaLinea treats as a failed comparison.
  if (fisso < 0 || fisso >= (lungoRiga ? im.height() : im.width())) return r;
  const int n = lungoRiga ? im.width() : im.height();
  // Starts at the first pixel whose centre is not before `da`: 10.2 gives pixel 10, with its
  // centre at 10.5.
  for (int i = std::max(0, int(std::ceil(da - 0.5))); i < n && i + 0.5 <= fine; ++i) {
    const QRgb c = lungoRiga ? im.pixel(i, fisso) : im.pixel(fisso, i);
    if (!DellaFoto(c)) continue;
    const double x = i + 0.5, v = lungoRiga ? qRed(c) : qGreen(c);
    sx += x, sy += v, sxx += x * x, sxy += x * v;
    ++r.punti;
  }
  const double d = r.punti * sxx - sx * sx;
  // One point, or points that share one x, define no line; the slope stays 0.
  if (r.punti < 2 || d == 0) return r;
  r.a = (r.punti * sxy - sx * sy) / d;
  r.b = (sy - r.a * sx) / r.punti;
  return r;
}

// The page's line along one row or column set against the print's: where the print puts the
// colours the page shows at the two ends of the photo's part between `da` and `fine` (its edges
// left out), and how much larger it draws it.
void ConfrontaLinea(const QImage& pagina, const QImage& stampa, bool lungoRiga, int fisso,
                    double da, double fine, int& punti, int& puntiStampa, ConfrontoFoto& r,
                    double& scala) {
  da += 3, fine -= 3;
  const Retta e = RettaDeiColori(pagina, lungoRiga, fisso, da, fine);
  const Retta s = RettaDeiColori(stampa, lungoRiga, fisso, da, fine);
  punti = e.punti;
  puntiStampa = s.punti;
  // A flat line cannot be turned back into a place. The whole length is reported as the
  // displacement and 1, that is 100 %, as the scale, so that a missing photo does not pass for a
  // perfect match.
  if (e.a == 0 || s.a == 0) {
    r.posto = std::max(r.posto, fine - da);
    scala = 1;
    return;
  }
  // The same colours spread over more pixels give a gentler slope: 0.72 on the page against 0.70
  // in print means a print 2.9 % larger.
  scala = e.a / s.a - 1;
  // The distance between two straight lines is greatest at an end of the stretch, so two points
  // are enough. With 0.5x + 20 on the page and 0.5x + 19 in print, x = 100 shows colour 70, which
  // the print has at 102: 2 pixels off.
  for (const double x : {da, fine}) {
    const double v = e.a * x + e.b;
    r.posto = std::max(r.posto, std::abs((v - s.b) / s.a - x));
  }
}

// The page as its canvas draws it: its layers over a page-sized picture.
QImage PaginaDellEditor(const imaging::ImageCanvas& c) {
  // Layer 0 is the background and gives the page's size.
  const imaging::Layer& fondo = c.LayerAt(0);
  QImage im(fondo.width, fondo.height, QImage::Format_RGB32);
  im.fill(Qt::white);
  QPainter p(&im);
  c.DrawLayers(p, 0);
  p.end();
  return im;
}

}  // namespace

std::function<void(ui::Form&)> RisposteStampa(FineStampa fine,
                                              std::function<void(FormPagineAccoppiate&)> vedi) {
  // Captured by value, because the returned function is called after this one has ended. It serves
  // every dialog of the print and picks the answer by the form's type.
  return [fine, vedi](ui::Form& w) {
    if (auto* d = dynamic_cast<FormPagineAccoppiate*>(&w)) {
      if (vedi) vedi(*d);
      QTest::mouseClick(fine == FineStampa::ChiudeAccoppiate ? d->PictChiudi : d->Pictok,
                        Qt::LeftButton);
    } else if (auto* s = dynamic_cast<FormStampa*>(&w)) {
      if (fine == FineStampa::AnnullaIntervallo) {
        QTest::mouseClick(s->PictAnnulla, Qt::LeftButton);
        return;
      }
      QTest::mouseClick(s->Pict_Pagine, Qt::LeftButton);
      s->TextA->SetText(QStringLiteral("1"));
      QTest::mouseClick(s->PictOK, Qt::LeftButton);
    } else if (auto* r = dynamic_cast<FormAnteprimaVideo*>(&w)) {
      ui::testing::Activate(*r);
    } else {
      // A form not expected here is closed, so that it cannot keep the test waiting.
      w.Unload();
    }
  };
}

QImage FotoDiColori(int w, int h) {
  QImage im(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    // Taken at the pixel's centre, as the fit does: with 100 rows the first is 21 and the last
    // 234.
    const int verde = int(std::lround(kDa + (kA - kDa) * (y + 0.5) / h));
    QRgb* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
    for (int x = 0; x < w; ++x)
      riga[x] = qRgb(int(std::lround(kDa + (kA - kDa) * (x + 0.5) / w)), verde, 0);
  }
  return im;
}

std::string ConfrontoFoto::Descrizione() const {
  std::ostringstream s;
  s << puntiX << " pixel della foto in larghezza e " << puntiY << " in altezza sulla pagina, "
    << puntiStampaX << " e " << puntiStampaY << " in stampa; posto fino a " << posto
    << " pixel, scala " << scalaX * 100 << " % in larghezza e " << scalaY * 100 << " % in altezza";
  return s.str();
}

// Writes the files and the slot directly, without the insertion command. `lato` is the long side:
// 300 with a 3000 x 2000 source gives a box of 300 x 200, and with 2000 x 3000 one of 200 x 300.
void StampaComeLaPagina::PosaFotoDiColori(int record, int slot, QSize sorgente, int x, int y,
                                          float lato, const QString& cornice,
                                          const QString& maschera, int ombra) {
  const QString nome = QStringLiteral("colori%1_%2.jpg").arg(record).arg(slot);
  // arg() replaces both occurrences of a marker, so record 5 and slot 1 give "colori5_1_5_1.jpg",
  // the pattern of a placed photo's local name.
  const QString locale = QStringLiteral("colori%1_%2_%1_%2.jpg").arg(record).arg(slot);
  const QImage im = FotoDiColori(sorgente.width(), sorgente.height());
  ASSERT_TRUE(im.save(fondazione().PercorsoFotoOrigine + QLatin1Char('/') + nome, "JPG", 95));
  ASSERT_TRUE(im.scaledToWidth(700, Qt::SmoothTransformation)
                  .save(Lavoro() + QLatin1Char('/') + locale, "JPG", 95));
  DatiFoto& d = album().Pagine[std::size_t(record)].Foto[std::size_t(slot)];
  d.NomeFotoOrigine = QLatin1Char('\\') + nome;
  d.NomeFotoLocale = QLatin1Char('\\') + locale;
  const bool verticale = sorgente.height() > sorgente.width();
  d.Orientamento = verticale ? QStringLiteral("V") : QStringLiteral("O");
  // Needed before the two sizes below, which are worked out from it.
  d.RapportoDim = float(sorgente.width()) / float(sorgente.height());
  d.Larghezza = verticale ? lato * d.RapportoDim : lato;
  d.Altezza = verticale ? lato : lato / d.RapportoDim;
  d.PosX = static_cast<std::int16_t>(x);
  d.PosY = static_cast<std::int16_t>(y);
  d.Cornice = cornice;
  d.Maschera = maschera;
  d.Ombra = static_cast<std::uint8_t>(ombra);
  d.Trasparenza = 255;
}

QImage StampaComeLaPagina::StampaDallEditor(FormAlbum_libero& f) {
  StatoAlbum& a = album();
  // Each page from the third to the last but two is made current and built before saving; with 24
  // pages these are 3 to 22.
  for (int p = 3; p <= a.NumeroPagine - 2; ++p) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(f.FinestraDiPagina());
  }
  a.PaginaCorrente = 3;
  SalvaChiudiRiapri(f);
  // A fatal failure inside the helper ends just the helper, so it has to be looked for here before
  // printing goes on.
  if (::testing::Test::HasFatalFailure()) return {};
  ComandiEdizione laboratorio;
  laboratorio.EdizioneClienti = false;
  laboratorio.StampaAbilitata = true;
  f.controlloButtonStampa(laboratorio);
  // Set before the click, because the dialogs open and close while the click is being handled.
  altraModale = RisposteStampa(FineStampa::Jpg);
  QTest::mouseClick(f.PictStampa, Qt::LeftButton);
  altraModale = {};
  // If the file is not there the picture is null; the size check in StampaAllaScalaDellaPagina
  // then returns an empty one.
  return QImage(CartellaStampeAlbum() + QStringLiteral("/") + NomeFilePagina(1));
}

QImage StampaComeLaPagina::StampaAllaScalaDellaPagina(const QImage& stampa) {
  const LavoroStampa L = PreparaLavoroStampa();
  const MisurePagina m = MisurePaginaStampa(L.formato, L.laser, L.invertito);
  const double S = L.scalaStampa;
  const int b = L.abbondanza;
  // The print must measure exactly the page plus the margin b on each side; !(S > 0) also stops a
  // scale that is not a number.
  if (stampa.size() != QSize(m.larghezza + 2 * b, m.altezza + 2 * b) || !(S > 0)) return {};
  // The margin is cut before scaling, so that point (0, 0) is the page's corner in both pictures.
  // A page 3000 wide at S = 4 becomes 750.
  return stampa.copy(b, b, m.larghezza, m.altezza)
      .scaled(int(std::lround(m.larghezza / S)), int(std::lround(m.altezza / S)),
              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

ConfrontoFoto StampaComeLaPagina::Confronta(const imaging::ImageCanvas& c, int k,
                                            const QImage& stampa) {
  ConfrontoFoto r;
  const QImage pagina = PaginaDellEditor(c);
  const imaging::Layer& l = c.LayerAt(k);
  // The content as far as the page shows it; each edge sought along the middle of that part.
  auto [x0, x1] = Distesa(l, true);
  auto [y0, y1] = Distesa(l, false);
  // A photo that hangs over the page's edge counts from the edge: a span of -40 to 260 becomes 0
  // to 260, and its middle moves to 130.
  x0 = std::max(x0, 0.0), y0 = std::max(y0, 0.0);
  x1 = std::min<double>(x1, pagina.width()), y1 = std::min<double>(y1, pagina.height());
  if (x1 <= x0 || y1 <= y0) return r;
  const int riga = int(std::floor((y0 + y1) / 2)), colonna = int(std::floor((x0 + x1) / 2));
  // Both calls share r.posto, which keeps the worse of the two displacements, while the points and
  // the scale are kept for each direction.
  ConfrontaLinea(pagina, stampa, true, riga, x0, x1, r.puntiX, r.puntiStampaX, r, r.scalaX);
  ConfrontaLinea(pagina, stampa, false, colonna, y0, y1, r.puntiY, r.puntiStampaY, r, r.scalaY);
  return r;
}

}  // namespace q4::prova
