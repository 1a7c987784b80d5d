// The frames and masks of the photo layers ("Effetti"): their category menus, the frame pictures
// of each orientation with their navigator thumbnails, and the grey masks.
//
// Frames ("Effetti/cornici/Orizzontali|Verticali/<category>/NN"): overlays with a transparent
// window 16 of their own pixels in (".png" wood, gilt, passe-partout; ".psd" classic frames,
// written through Magick++), and shaped frames (a ".jpg" grey shape made the photo's alpha plus a
// ".png" overlay). The fillets have thumbnails only: the program draws them. Masks
// ("Effetti/maschere/pagine/Orizzontali|Verticali|quadrate/<category>/NN.jpg") are white shapes
// with soft edges on black; the square folder holds the landscape masks, which square photos
// take. Every random part comes from a fixed seed, so each run writes the same bytes.
#include <Magick++.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTransform>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "data/disegno.h"
#include "data/generatori.h"

namespace q4data {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Fascia, Finestra and the window cut-outs all measure from this value, so the painted band and
// the hole move together. The drawings also hold fixed offsets that assume 16: the gilt dots have
// a radius of 2.5, the stamp's bites reach 7 in, and the torn frame reaches at most 10.
constexpr int kBordo = 16;  // the frame's window starts this many of its pixels in
// The two orientations are the same sides swapped, and the code tells them apart by comparing a
// size with this one. The landscape size has the 3:2 ratio of the 120 by 80 thumbnail, so scaling
// with the aspect ratio ignored does not distort it.
const QSize kOrizzontale(600, 400);
const QSize kVerticale(400, 600);
const QSize kMiniatura(120, 80);

// A small repeatable generator: the same seed and the same order of calls give the same numbers.
// Adding, dropping or reordering a Tra call shifts every later value of that object, and with it
// the look of the drawing.
class Caso {
 public:
  explicit Caso(std::uint32_t seme) : stato_(seme * 2654435761u + 12345u) {}
  // Steps the state by xorshift and maps its remainder, 0 to 99999, onto the range, so `da` can
  // come out and `a` cannot. For Tra(-4, 4) a remainder of 75000 gives -4 + 8 * 0.75 = 2. A state
  // of zero would stay zero, hence the offset mixed in with the seed.
  double Tra(double da, double a) {
    stato_ ^= stato_ << 13;
    stato_ ^= stato_ >> 17;
    stato_ ^= stato_ << 5;
    return da + (a - da) * (stato_ % 100000) / 100000.0;
  }

 private:
  std::uint32_t stato_;
};

// The result is false whatever the text, so a caller can report and fail in one expression, either
// by returning this call or by putting it after an or.
bool Errore(const QString& testo) {
  std::fprintf(stderr, "q4datagen: %s\n", qPrintable(testo));
  return false;
}

bool Png(const QImage& im, const QString& percorso) {
  QString e;
  // Errore runs only when the save has failed, and its false then becomes the result.
  return SalvaPng(im, percorso, &e) || Errore(e);
}

bool Jpeg(const QImage& im, const QString& percorso) {
  QString e;
  return SalvaJpeg(im, percorso, &e) || Errore(e);
}

// A PSD with its transparency, written by Magick++ from the picture's PNG bytes.
bool Psd(const QImage& im, const QString& percorso) {
  // The picture passes to Magick++ through memory as PNG, which is lossless and keeps the alpha
  // channel, so no intermediate file is needed.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  im.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  Magick::Blob uscita;
  // Magick++ reports its failures by exceptions derived from std::exception; they are turned here
  // into the false that the other writers return. The PSD is written to a memory blob first, so a
  // failed conversion has not touched the target file.
  try {
    Magick::Image immagine(Magick::Blob(png.constData(), static_cast<size_t>(png.size())));
    immagine.magick("PSD");
    immagine.write(&uscita);
  } catch (const std::exception& e) {
    return Errore(percorso + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
  }
  if (!QDir().mkpath(QFileInfo(percorso).absolutePath()))
    return Errore(QStringLiteral("impossibile creare la cartella di ") + percorso);
  // The bytes go to a temporary file that commit renames into place. A short write counts as a
  // failure too, and returning without a commit drops the temporary file and leaves an earlier
  // picture as it was.
  QSaveFile file(percorso);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(static_cast<const char*>(uscita.data()), static_cast<qint64>(uscita.length())) !=
          static_cast<qint64>(uscita.length()) ||
      !file.commit())
    return Errore(percorso + QStringLiteral(": ") + file.errorString());
  return true;
}

// A landscape photo stand-in for the thumbnails: sky, hills, a sun.
QImage FotoEsempio(QSize s) {
  // Every position below is a share of the size, because the same scene is drawn at 600 by 400
  // under the frames and directly at thumbnail size inside the fillets.
  QImage im = NuovaImmagine(s.width(), s.height(), QColor(120, 170, 220));
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient cielo(0, 0, 0, s.height());
  cielo.setColorAt(0, QColor(90, 150, 215));
  cielo.setColorAt(1, QColor(200, 225, 240));
  p.fillRect(im.rect(), cielo);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 215, 90));
  p.drawEllipse(QPointF(s.width() * 0.75, s.height() * 0.3), s.height() * 0.12, s.height() * 0.12);
  QPainterPath colle;
  colle.moveTo(0, s.height());
  colle.lineTo(0, s.height() * 0.65);
  colle.cubicTo(s.width() * 0.3, s.height() * 0.45, s.width() * 0.6, s.height() * 0.8, s.width(),
                s.height() * 0.6);
  colle.lineTo(s.width(), s.height());
  p.setBrush(QColor(70, 140, 70));
  p.drawPath(colle);
  return im;
}

// ---- overlays --------------------------------------------------------------------------------

using Disegno = std::function<void(QPainter&, QSize)>;

// A transparent picture with `disegno` on its border band and the window cleared again.
QImage Sovrapposizione(QSize s, const Disegno& disegno) {
  QImage im = NuovaImmagineTrasparente(s.width(), s.height());
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  // The drawing may paint over the whole picture, as Passepartout does, since the window is cut
  // only afterwards. It must take its measures from the size it is given, because the same
  // function serves both orientations.
  disegno(p, s);
  // Clear mode erases what lies under the fill. With the default mode, filling with a transparent
  // colour would change nothing and the window would stay covered.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillRect(QRect(kBordo, kBordo, s.width() - 2 * kBordo, s.height() - 2 * kBordo),
             Qt::transparent);
  return im;
}

// A bevelled band: lighter outside, darker towards the window.
void Fascia(QPainter& p, QSize s, const QColor& chiaro, const QColor& scuro) {
  for (int i = 0; i < kBordo; ++i) {
    // Dividing by kBordo - 1 makes the blend reach both ends: ring 0 is fully `chiaro` and ring 15
    // fully `scuro`.
    const double t = i / double(kBordo - 1);
    QColor c = QColor::fromRgbF(chiaro.redF() * (1 - t) + scuro.redF() * t,
                                chiaro.greenF() * (1 - t) + scuro.greenF() * t,
                                chiaro.blueF() * (1 - t) + scuro.blueF() * t);
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel shift centres the one-pixel pen on a pixel row, so each ring fills exactly
    // one row without blurring. Ring 15 covers pixel 15, the last one before the window at 16.
    p.drawRect(QRectF(i + 0.5, i + 0.5, s.width() - 2 * i - 1, s.height() - 2 * i - 1));
  }
}

void Legno(QPainter& p, QSize s, QColor base, std::uint32_t seme) {
  Fascia(p, s, base.lighter(130), base.darker(160));
  Caso caso(seme);
  p.setPen(QPen(base.darker(190), 1));
  for (int k = 0; k < 40; ++k) {
    // The grain line lies between 1 and 14 and the sine moves it by at most 1, so it stays within
    // the 16 pixels of the band. Each turn takes just two random numbers, which the horizontal and
    // the vertical grain share.
    const double y = caso.Tra(1, kBordo - 2);
    const double fase = caso.Tra(0, 2 * kPi);
    QPainterPath venatura;
    venatura.moveTo(0, y);
    // Steps of 8 end exactly on the far edge for both picture sizes: 600 is 75 steps and 400 is
    // 50.
    for (int x = 0; x <= s.width(); x += 8) venatura.lineTo(x, y + std::sin(x / 37.0 + fase));
    p.drawPath(venatura);
    p.save();
    // The same grain is repeated on the opposite side by moving the painter, here down by 400 - 16
    // = 384 in a landscape frame. The save and restore keep the shift from adding up over the 40
    // turns.
    p.translate(0, s.height() - kBordo);
    p.drawPath(venatura);
    p.restore();
    QPainterPath lato;
    lato.moveTo(y, 0);
    for (int yy = 0; yy <= s.height(); yy += 8) lato.lineTo(y + std::sin(yy / 37.0 + fase), yy);
    p.drawPath(lato);
    p.save();
    p.translate(s.width() - kBordo, 0);
    p.drawPath(lato);
    p.restore();
  }
}

void Dorata(QPainter& p, QSize s, QColor oro) {
  Fascia(p, s, oro.lighter(150), oro.darker(170));
  p.setPen(Qt::NoPen);
  p.setBrush(oro.lighter(170));
  // The dots run along the middle of the band, 14 apart, and stop before the last 8 pixels. On a
  // side of 600 they go from 12 to 586, on a side of 400 from 12 to 390, so the gap at the far end
  // differs from the one at the start.
  for (int x = 12; x < s.width() - 8; x += 14) {
    p.drawEllipse(QPointF(x, kBordo / 2.0), 2.5, 2.5);
    p.drawEllipse(QPointF(x, s.height() - kBordo / 2.0), 2.5, 2.5);
  }
  for (int y = 12; y < s.height() - 8; y += 14) {
    p.drawEllipse(QPointF(kBordo / 2.0, y), 2.5, 2.5);
    p.drawEllipse(QPointF(s.width() - kBordo / 2.0, y), 2.5, 2.5);
  }
}

void Passepartout(QPainter& p, QSize s, QColor carta, QColor filo) {
  // The paper covers the whole picture, window included; the caller's clearing opens the window.
  p.fillRect(QRect(QPoint(0, 0), s), carta);
  p.setPen(QPen(filo, 2));
  p.setBrush(Qt::NoBrush);
  // The thread is centred 4 pixels outside the window, at 12, and its pen is 2 wide. It covers 11
  // to 13 and leaves 3 pixels of plain paper before the window at 16.
  p.drawRect(
      QRectF(kBordo - 4, kBordo - 4, s.width() - 2 * kBordo + 8, s.height() - 2 * kBordo + 8));
  p.setPen(QPen(carta.darker(130), 1));
  p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
}

void Classica(QPainter& p, QSize s, QColor colore) {
  Fascia(p, s, colore.lighter(200), colore);
  p.setPen(QPen(colore.lighter(250), 2));
  // This draws an outline only because Fascia has left the painter without a brush; with a brush
  // set, the rectangle would be filled and hide the bevel.
  p.drawRect(QRectF(4, 4, s.width() - 8, s.height() - 8));
}

// ---- shaped frames ------------------------------------------------------------------------------

// The outline of a stamp: a rectangle whose edges are bitten by half circles.
QPainterPath Francobollo(QSize s) {
  QPainterPath forma;
  forma.addRect(QRectF(0, 0, s.width(), s.height()));
  QPainterPath morsi;
  const double r = 7, passo = 22;
  // The bites start half a step in, at 11, and follow every 22 pixels, which leaves teeth of 22 -
  // 14 = 8 between them. On a side of 600 the last centre is at 583, since the next, 605, lies
  // past the edge.
  for (double x = passo / 2; x < s.width(); x += passo) {
    morsi.addEllipse(QPointF(x, 0), r, r);
    morsi.addEllipse(QPointF(x, s.height()), r, r);
  }
  for (double y = passo / 2; y < s.height(); y += passo) {
    morsi.addEllipse(QPointF(0, y), r, r);
    morsi.addEllipse(QPointF(s.width(), y), r, r);
  }
  // The circles are centred on the edge itself, so only their inner halves take anything away. A
  // bite goes 7 pixels deep and stays clear of the window at 16.
  return forma.subtracted(morsi);
}

// A torn outline `rientro` pixels in from the picture's edge, jagged by a fixed walk.
QPainterPath Strappo(QSize s, double rientro, double ampiezza, std::uint32_t seme) {
  Caso caso(seme);
  QPolygonF punti;
  // Walks one side from `da` to `a` in steps of about 6 pixels and pushes each point along
  // `dentro`, the unit vector pointing into the picture, by `rientro` plus or minus `ampiezza`.
  // The end point is left out because the next side starts at that corner. A side of 600 gives 100
  // points, one of 400 gives 66.
  auto lato = [&](QPointF da, QPointF a, QPointF dentro) {
    const double lunghezza = std::hypot(a.x() - da.x(), a.y() - da.y());
    const int passi = int(lunghezza / 6);
    for (int i = 0; i < passi; ++i) {
      const double t = i / double(passi);
      const double d = rientro + caso.Tra(-ampiezza, ampiezza);
      punti << QPointF(da.x() + (a.x() - da.x()) * t + dentro.x() * d,
                       da.y() + (a.y() - da.y()) * t + dentro.y() * d);
    }
  };
  const double W = s.width(), H = s.height();
  // The sides must follow one another around the picture, because their points join into a single
  // polygon. The order also fixes which random numbers each side receives.
  lato({0, 0}, {W, 0}, {0, 1});
  lato({W, 0}, {W, H}, {-1, 0});
  lato({W, H}, {0, H}, {0, -1});
  lato({0, H}, {0, 0}, {1, 0});
  QPainterPath path;
  path.addPolygon(punti);
  path.closeSubpath();
  return path;
}

QImage Forma(QSize s, const QPainterPath& forma) {
  QImage im = NuovaImmagine(s.width(), s.height(), Qt::black);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(forma, Qt::white);
  return im;
}

// The band between an outline and the window, in one colour.
QImage Banda(QSize s, const QPainterPath& esterno, const QPainterPath& interno, QColor colore) {
  QImage im = NuovaImmagineTrasparente(s.width(), s.height());
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  // Both the window and the part outside the outline stay transparent, so the overlay colours only
  // what lies between them.
  p.fillPath(esterno.subtracted(interno), colore);
  return im;
}

// The same rectangle that Sovrapposizione clears, as a path, so shaped frames and plain ones share
// one window.
QPainterPath Finestra(QSize s) {
  QPainterPath f;
  f.addRect(QRectF(kBordo, kBordo, s.width() - 2 * kBordo, s.height() - 2 * kBordo));
  return f;
}

// ---- masks ---------------------------------------------------------------------------------

// White on black, its edges softened by a reduction to `ridotta` and an enlargement: the
// smaller the reduction against the picture, the wider the soft edge.
QImage Sfumata(QSize s, const QPainterPath& forma, QSize ridotta) {
  QImage im = Forma(s, forma);
  // At screen size 600 by 400 shrinks to 60 by 40, so each small pixel averages a block of 10 by
  // 10. The enlargement then blends between neighbouring averages, which turns a hard edge into a
  // ramp.
  const QImage piccola = im.scaled(ridotta, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return piccola.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

// The screen's masks are softened through a tenth of their size.
QSize RidottaSchermo(QSize s) { return s / 10; }

QPainterPath Ovale(QSize s) {
  QPainterPath p;
  // The 6 per cent margin, 36 pixels on a side of 600 and 24 on one of 400, leaves the softened
  // edge room to fade to black before the picture ends.
  p.addEllipse(QRectF(s.width() * 0.06, s.height() * 0.06, s.width() * 0.88, s.height() * 0.88));
  return p;
}

QPainterPath RettangoloArrotondato(QSize s) {
  QPainterPath p;
  // The radius comes from the shorter side, 48 pixels in both orientations, so the corners stay
  // circular rather than stretched.
  const double r = std::min(s.width(), s.height()) * 0.12;
  p.addRoundedRect(QRectF(s.width() * 0.06, s.height() * 0.06, s.width() * 0.88, s.height() * 0.88),
                   r, r);
  return p;
}

QPainterPath Cuore(QSize s) {
  const double W = s.width(), H = s.height();
  QPainterPath p;
  // The outline starts at the bottom tip, climbs the left half to the notch at the top centre and
  // comes back down the right. The right half's points mirror the left's, x becoming 1 - x, so a
  // change on one side needs its twin on the other.
  p.moveTo(W * 0.5, H * 0.93);
  p.cubicTo(W * 0.1, H * 0.62, W * 0.02, H * 0.35, W * 0.2, H * 0.15);
  p.cubicTo(W * 0.33, H * 0.02, W * 0.47, H * 0.1, W * 0.5, H * 0.25);
  p.cubicTo(W * 0.53, H * 0.1, W * 0.67, H * 0.02, W * 0.8, H * 0.15);
  p.cubicTo(W * 0.98, H * 0.35, W * 0.9, H * 0.62, W * 0.5, H * 0.93);
  p.closeSubpath();
  return p;
}

QPainterPath Nuvola(QSize s) {
  const double W = s.width(), H = s.height();
  QPainterPath p;
  // The ellipses overlap; under the default odd-even rule the areas covered twice would become
  // holes. The call to simplified then merges them into one outline.
  p.setFillRule(Qt::WindingFill);
  // The puffs take their radius from the shorter side and stay round in both orientations, while
  // the central body stretches with the picture.
  const double r = std::min(W, H);
  p.addEllipse(QPointF(W * 0.5, H * 0.55), W * 0.3, H * 0.3);
  p.addEllipse(QPointF(W * 0.3, H * 0.6), r * 0.25, r * 0.25);
  p.addEllipse(QPointF(W * 0.7, H * 0.6), r * 0.25, r * 0.25);
  p.addEllipse(QPointF(W * 0.4, H * 0.4), r * 0.27, r * 0.27);
  p.addEllipse(QPointF(W * 0.62, H * 0.38), r * 0.3, r * 0.3);
  return p.simplified();
}

// ---- the categories ---------------------------------------------------------------------------

QString Due(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The root folders of the screen set, without a final slash: the names appended to them begin with
// one. The print set builds its paths in CartellaStampa instead.
struct Cartelle {
  QString cornici, navigatore, maschere;
};

// The thumbnail of a frame: the sample photo under the overlay, within the shape.
QImage MiniaturaCornice(const QImage& sovrapposizione, const QImage* forma) {
  QImage foto = FotoEsempio(kOrizzontale).convertToFormat(QImage::Format_ARGB32);
  if (forma) {
    for (int y = 0; y < foto.height(); ++y) {
      QRgb* riga = reinterpret_cast<QRgb*>(foto.scanLine(y));
      // Both pictures are read as 32-bit pixels, hence the conversion of the photo above. The
      // shape must also have 32 bits a pixel and be at least 600 by 400, so only the landscape
      // shape fits here.
      const QRgb* grigio = reinterpret_cast<const QRgb*>(forma->constScanLine(y));
      // The photo keeps its colours and takes the shape's grey as alpha: white, 255, keeps the
      // pixel and black, 0, lets the ground through. Red alone is enough because the three
      // channels of a grey are equal.
      for (int x = 0; x < foto.width(); ++x)
        riga[x] = qRgba(qRed(riga[x]), qGreen(riga[x]), qBlue(riga[x]), qRed(grigio[x]));
    }
  }
  // The result is saved as JPEG, which has no transparency, so the photo and then the overlay are
  // laid on an opaque white ground.
  QImage tavola = NuovaImmagine(kOrizzontale.width(), kOrizzontale.height(), Qt::white);
  QPainter p(&tavola);
  p.drawImage(0, 0, foto);
  p.drawImage(0, 0, sovrapposizione);
  p.end();
  return tavola.scaled(kMiniatura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One overlay frame in both orientations, as PNG or PSD, with its thumbnail.
bool Cornice(const Cartelle& c, const QString& categoria, int n, bool psd, const Disegno& d) {
  // The same tail, such as "/legno/01", is used under both orientation folders and the navigator,
  // which is what ties a thumbnail to its pictures.
  const QString nome = QLatin1Char('/') + categoria + QLatin1Char('/') + Due(n);
  const QImage o = Sovrapposizione(kOrizzontale, d), v = Sovrapposizione(kVerticale, d);
  const QString est = psd ? QStringLiteral(".psd") : QStringLiteral(".png");
  auto scrivi = [psd](const QImage& im, const QString& f) { return psd ? Psd(im, f) : Png(im, f); };
  // The chain stops at the first failure; files already written stay on disk. The thumbnail is
  // made from the landscape overlay alone.
  return scrivi(o, c.cornici + QStringLiteral("/Orizzontali") + nome + est) &&
         scrivi(v, c.cornici + QStringLiteral("/Verticali") + nome + est) &&
         Jpeg(MiniaturaCornice(o, nullptr), c.navigatore + nome + QStringLiteral(".jpg"));
}

// One shaped frame: the grey shape and its overlay band, in both orientations.
bool Sagomata(const Cartelle& c, int n, const std::function<QPainterPath(QSize)>& contorno,
              QColor colore) {
  const QString nome = QStringLiteral("/sagomate/") + Due(n);
  QImage formaO;
  QImage bandaO;
  for (const QSize s : {kOrizzontale, kVerticale}) {
    const QString cartella = c.cornici + (s == kOrizzontale ? QStringLiteral("/Orizzontali")
                                                            : QStringLiteral("/Verticali"));
    // One outline serves both the grey shape and the band, so the photo's cut edge and the
    // overlay's edge coincide.
    const QPainterPath esterno = contorno(s);
    const QImage forma = Forma(s, esterno);
    const QImage banda = Banda(s, esterno, Finestra(s), colore);
    if (!Jpeg(forma, cartella + nome + QStringLiteral(".jpg")) ||
        !Png(banda, cartella + nome + QStringLiteral(".png")))
      return false;
    // The landscape pair is kept for the thumbnail, whose sample photo is landscape too.
    if (s == kOrizzontale) formaO = forma, bandaO = banda;
  }
  return Jpeg(MiniaturaCornice(bandaO, &formaO), c.navigatore + nome + QStringLiteral(".jpg"));
}

// A fillet thumbnail: the photo on a white ground, the border growing with the number.
bool MiniaturaFiletto(const Cartelle& c, int n) {
  // The thickness runs through 1.5, 2.5, 3.5 and 4.5 and starts again at number 5. Doubled, that
  // gives borders of 3, 5, 7 and 9 pixels, so the photo for number 1 measures 114 by 74.
  const double spessore = 1.5 + ((n - 1) % 4);
  const int b = int(std::lround(spessore * 2));
  QImage tavola = NuovaImmagine(kMiniatura.width(), kMiniatura.height(), Qt::white);
  QPainter p(&tavola);
  const QImage foto = FotoEsempio(QSize(kMiniatura.width() - 2 * b, kMiniatura.height() - 2 * b));
  p.drawImage(b, b, foto);
  p.setPen(QPen(QColor(200, 200, 200), 1));
  p.drawRect(QRectF(0.5, 0.5, kMiniatura.width() - 1, kMiniatura.height() - 1));
  p.end();
  return Jpeg(tavola, c.navigatore + QStringLiteral("/filetti/") + Due(n) + QStringLiteral(".jpg"));
}

bool Maschera(const Cartelle& c, const QString& categoria, int n,
              const std::function<QPainterPath(QSize)>& forma) {
  const QString nome = QLatin1Char('/') + categoria + QLatin1Char('/') + Due(n) + ".jpg";
  // The landscape mask is softened once and written twice, to its own folder and to the square
  // one.
  const QImage o = Sfumata(kOrizzontale, forma(kOrizzontale), RidottaSchermo(kOrizzontale));
  return Jpeg(o, c.maschere + QStringLiteral("/Orizzontali") + nome) &&
         Jpeg(o, c.maschere + QStringLiteral("/quadrate") + nome) &&
         Jpeg(Sfumata(kVerticale, forma(kVerticale), RidottaSchermo(kVerticale)),
              c.maschere + QStringLiteral("/Verticali") + nome);
}

bool Menu(const QString& percorso, const QStringList& righe) {
  if (!QDir().mkpath(QFileInfo(percorso).absolutePath()))
    return Errore(QStringLiteral("impossibile creare la cartella di ") + percorso);
  QSaveFile file(percorso);
  // Each entry ends with a carriage return and line feed, the last one included.
  const QByteArray testo = righe.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
  if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit())
    return Errore(percorso + QStringLiteral(": ") + file.errorString());
  return true;
}

// ---- print size ------------------------------------------------------------------------------
// The renderer's frames and masks lie apart from the screen's, under "stampa": the same drawings
// five times the screen size, so a frame's band is near 80 of its pixels (the renderer's
// reference border is 79).
constexpr int kScalaStampa = 5;

// Turns a screen size into a print size, 600 by 400 into 3000 by 2000. Folder choice compares with
// the screen size, so CartellaStampa must be given the size before this step.
QSize Stampa(QSize s) { return s * kScalaStampa; }

// An overlay drawn at print size: the screen drawing under a scaled painter.
QImage SovrapposizioneStampa(QSize s, const Disegno& disegno) {
  QImage im = NuovaImmagineTrasparente(s.width() * kScalaStampa, s.height() * kScalaStampa);
  QPainter p(&im);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(kScalaStampa, kScalaStampa);
  // The drawing receives the screen size and the painter's scale does the enlarging. Pen widths,
  // spacing and random numbers therefore match the screen frame, only with finer edges; passing
  // the print size would scale everything twice.
  disegno(p, s);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  // This rectangle is also in screen units under the scale: the 16 becomes 80 pixels and a
  // landscape window 2840 by 1840.
  p.fillRect(QRectF(kBordo, kBordo, s.width() - 2 * kBordo, s.height() - 2 * kBordo),
             Qt::transparent);
  return im;
}

QString CartellaStampa(const QString& effetti, const char* tipo, QSize s) {
  // Any size other than kOrizzontale goes to the portrait folder, so a print size passed here
  // would land there even when it is landscape.
  return effetti + QLatin1Char('/') + QLatin1String(tipo) + QStringLiteral("/stampa") +
         (s == kOrizzontale ? QStringLiteral("/Orizzontali") : QStringLiteral("/Verticali"));
}

bool CorniceStampa(const QString& effetti, const QString& categoria, int n, bool psd,
                   const Disegno& d) {
  for (const QSize s : {kOrizzontale, kVerticale}) {
    const QString f = CartellaStampa(effetti, "cornici", s) + QLatin1Char('/') + categoria +
                      QLatin1Char('/') + Due(n) +
                      (psd ? QStringLiteral(".psd") : QStringLiteral(".png"));
    const QImage im = SovrapposizioneStampa(s, d);
    if (!(psd ? Psd(im, f) : Png(im, f))) return false;
  }
  return true;
}

QImage Ingrandita(const QImage& im) {
  // Shaped frames reach print size by enlarging the finished screen pictures. Shape and band go
  // through the same scaling, so their edges stay together.
  return im.scaled(im.size() * kScalaStampa, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool SagomataStampa(const QString& effetti, int n,
                    const std::function<QPainterPath(QSize)>& contorno, QColor colore) {
  for (const QSize s : {kOrizzontale, kVerticale}) {
    const QString base =
        CartellaStampa(effetti, "cornici", s) + QStringLiteral("/sagomate/") + Due(n);
    const QPainterPath esterno = contorno(s);
    if (!Jpeg(Ingrandita(Forma(s, esterno)), base + QStringLiteral(".jpg")) ||
        !Png(Ingrandita(Banda(s, esterno, Finestra(s), colore)), base + QStringLiteral(".png")))
      return false;
  }
  return true;
}

// The shadow picture of each orientation: a soft grey under a photo-sized window.
bool OmbraStampa(const QString& effetti) {
  for (const QSize s : {kOrizzontale, kVerticale}) {
    const QSize g = Stampa(s);
    QImage im = NuovaImmagineTrasparente(g.width(), g.height());
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    // Twenty faint layers, each one pixel smaller on every side, add up to a soft edge 20 pixels
    // wide. Each has an alpha of 10 in 255, so where all overlap the grey is about 55 per cent
    // opaque.
    for (int i = 0; i < 20; ++i) {
      p.setBrush(QColor(50, 50, 50, 10));
      p.setPen(Qt::NoPen);
      // The first layer starts 20 pixels from the left and top but reaches the right and bottom
      // edges: at a width of 3000 it runs from 20 to 3000, and the last from 39 to 2981. This
      // shifts the shadow down and to the right. These are print pixels, not scaled ones.
      p.drawRoundedRect(QRectF(20 + i, 20 + i, g.width() - 20 - 2 * i, g.height() - 20 - 2 * i), 30,
                        30);
    }
    p.end();
    if (!Psd(im, CartellaStampa(effetti, "cornici", s) + QStringLiteral("/ombra.psd")))
      return false;
  }
  return true;
}

// A print mask is its screen mask at print size: the screen's outline (a tear's steps and
// jags with it) drawn larger, softened through the screen's reduction, so the soft edge keeps
// its share of the picture.
bool MascheraStampa(const QString& effetti, const QString& categoria, int n,
                    const std::function<QPainterPath(QSize)>& forma) {
  for (const QSize s : {kOrizzontale, kVerticale}) {
    // The outline is computed at screen size and then mapped. Asked for 3000 pixels directly,
    // Strappo would put 500 points on the long side instead of 100, with jags a fifth as deep for
    // the picture.
    const QPainterPath grande = QTransform::fromScale(kScalaStampa, kScalaStampa).map(forma(s));
    if (!Jpeg(Sfumata(Stampa(s), grande, RidottaSchermo(s)),
              CartellaStampa(effetti, "maschere", s) + QLatin1Char('/') + categoria +
                  QLatin1Char('/') + Due(n) + QStringLiteral(".jpg")))
      return false;
  }
  return true;
}

// The crop-mark strips: a dark line along the strip's first column (top and bottom marks) or
// first row (side marks), laid on the trim lines by the renderer.
bool Crocini(const QString& cartella) {
  const QString d = cartella + QStringLiteral("/Effetti/");
  const QSize verticale(3, 18), orizzontale(18, 3);
  // Only the first entry spells out its pair; the list takes its element type from it, and the
  // other braces are converted to the same type.
  for (const auto& [nome, s] : {std::pair{"Rif alto.jpg", verticale},
                                {"Rif basso.jpg", verticale},
                                {"Rif SX.jpg", orizzontale},
                                {"Rif DX.jpg", orizzontale}}) {
    QImage im = NuovaImmagine(s.width(), s.height(), Qt::white);
    QPainter p(&im);
    // The strip's shape decides where the line goes: an 18-pixel line down the first column of an
    // upright strip, or along the first row of a flat one.
    if (s == verticale)
      p.fillRect(0, 0, 1, s.height(), Qt::black);
    else
      p.fillRect(0, 0, s.width(), 1, Qt::black);
    p.end();
    if (!Jpeg(im, d + QLatin1String(nome))) return false;
  }
  return true;
}

}  // namespace

bool GeneraEffetti(const QString& cartella) {
  // Magick++ has to be initialised before its first use, here by Psd for the classic frames.
  Magick::InitializeMagick(nullptr);
  const QString effetti = cartella + QStringLiteral("/Effetti");
  const Cartelle c{effetti + QStringLiteral("/cornici"),
                   effetti + QStringLiteral("/cornici/navigatore"),
                   effetti + QStringLiteral("/maschere/pagine")};
  // Each step runs only while `ok` holds, so the first failure skips the rest and becomes the
  // result.
  bool ok = true;
  for (int n = 1; n <= 8 && ok; ++n) ok = MiniaturaFiletto(c, n);
  // The colours and seeds of these frames appear again in GeneraEffettiStampa. Both lists must
  // change together, or the printed frame will differ from the one on screen.
  ok = ok && Cornice(c, QStringLiteral("legno"), 1, false,
                     [](QPainter& p, QSize s) { Legno(p, s, QColor(140, 90, 50), 11); });
  ok = ok && Cornice(c, QStringLiteral("legno"), 2, false,
                     [](QPainter& p, QSize s) { Legno(p, s, QColor(90, 60, 40), 12); });
  ok = ok && Cornice(c, QStringLiteral("dorate"), 1, false,
                     [](QPainter& p, QSize s) { Dorata(p, s, QColor(200, 160, 40)); });
  ok = ok && Cornice(c, QStringLiteral("dorate"), 2, false,
                     [](QPainter& p, QSize s) { Dorata(p, s, QColor(180, 180, 190)); });
  ok = ok && Cornice(c, QStringLiteral("passepartout"), 1, false, [](QPainter& p, QSize s) {
         Passepartout(p, s, QColor(245, 240, 228), QColor(170, 150, 110));
       });
  ok = ok && Cornice(c, QStringLiteral("passepartout"), 2, false, [](QPainter& p, QSize s) {
         Passepartout(p, s, QColor(40, 40, 45), QColor(200, 200, 200));
       });
  ok = ok && Cornice(c, QStringLiteral("classiche"), 1, true,
                     [](QPainter& p, QSize s) { Classica(p, s, QColor(30, 30, 30)); });
  ok = ok && Cornice(c, QStringLiteral("classiche"), 2, true,
                     [](QPainter& p, QSize s) { Classica(p, s, QColor(120, 30, 40)); });
  ok = ok && Sagomata(c, 1, Francobollo, QColor(252, 252, 248));
  ok = ok && Sagomata(
                 c, 2, [](QSize s) { return Strappo(s, 6, 4, 21); }, QColor(246, 240, 225));
  ok = ok && Maschera(c, QStringLiteral("classiche"), 1, Ovale);
  ok = ok && Maschera(c, QStringLiteral("classiche"), 2, RettangoloArrotondato);
  ok = ok && Maschera(c, QStringLiteral("fantasia"), 1, Cuore);
  ok = ok && Maschera(c, QStringLiteral("fantasia"), 2, Nuvola);
  // The inset is 7 per cent of the shorter side, 28 pixels in both orientations, so with jags of
  // 10 the tear runs between 18 and 38 pixels in.
  ok = ok && Maschera(c, QStringLiteral("fantasia"), 3, [](QSize s) {
         return Strappo(s, std::min(s.width(), s.height()) * 0.07, 10, 31);
       });
  // The number after the bar is how many pictures the category has, and must follow the calls
  // above when one is added or removed. The menus come last, so they are written only once every
  // picture they count has been saved.
  ok = ok && Menu(effetti + QStringLiteral("/MenuCornici.txt"),
                  {QStringLiteral("filetti|8"), QStringLiteral("legno|2"),
                   QStringLiteral("dorate|2"), QStringLiteral("passepartout|2"),
                   QStringLiteral("classiche|2"), QStringLiteral("sagomate|2")});
  ok = ok && Menu(effetti + QStringLiteral("/MenuMaschere.txt"),
                  {QStringLiteral("classiche|2"), QStringLiteral("fantasia|3")});
  return ok;
}

// Writes the print set under the same categories and numbers as GeneraEffetti, which is how a
// screen frame or mask finds its large twin. It makes no thumbnails and no menus.
bool GeneraEffettiStampa(const QString& cartella) {
  Magick::InitializeMagick(nullptr);
  const QString effetti = cartella + QStringLiteral("/Effetti");
  // The fillets have no pictures: the print composes them as the page does.
  bool ok = CorniceStampa(effetti, QStringLiteral("legno"), 1, false,
                          [](QPainter& p, QSize s) { Legno(p, s, QColor(140, 90, 50), 11); });
  ok = ok && CorniceStampa(effetti, QStringLiteral("legno"), 2, false,
                           [](QPainter& p, QSize s) { Legno(p, s, QColor(90, 60, 40), 12); });
  ok = ok && CorniceStampa(effetti, QStringLiteral("dorate"), 1, false,
                           [](QPainter& p, QSize s) { Dorata(p, s, QColor(200, 160, 40)); });
  ok = ok && CorniceStampa(effetti, QStringLiteral("dorate"), 2, false,
                           [](QPainter& p, QSize s) { Dorata(p, s, QColor(180, 180, 190)); });
  ok = ok &&
       CorniceStampa(effetti, QStringLiteral("passepartout"), 1, false, [](QPainter& p, QSize s) {
         Passepartout(p, s, QColor(245, 240, 228), QColor(170, 150, 110));
       });
  ok = ok &&
       CorniceStampa(effetti, QStringLiteral("passepartout"), 2, false, [](QPainter& p, QSize s) {
         Passepartout(p, s, QColor(40, 40, 45), QColor(200, 200, 200));
       });
  ok = ok && CorniceStampa(effetti, QStringLiteral("classiche"), 1, true,
                           [](QPainter& p, QSize s) { Classica(p, s, QColor(30, 30, 30)); });
  ok = ok && CorniceStampa(effetti, QStringLiteral("classiche"), 2, true,
                           [](QPainter& p, QSize s) { Classica(p, s, QColor(120, 30, 40)); });
  ok = ok && SagomataStampa(effetti, 1, Francobollo, QColor(252, 252, 248));
  ok = ok && SagomataStampa(
                 effetti, 2, [](QSize s) { return Strappo(s, 6, 4, 21); }, QColor(246, 240, 225));
  ok = ok && OmbraStampa(effetti);
  ok = ok && MascheraStampa(effetti, QStringLiteral("classiche"), 1, Ovale);
  ok = ok && MascheraStampa(effetti, QStringLiteral("classiche"), 2, RettangoloArrotondato);
  ok = ok && MascheraStampa(effetti, QStringLiteral("fantasia"), 1, Cuore);
  ok = ok && MascheraStampa(effetti, QStringLiteral("fantasia"), 2, Nuvola);
  ok = ok && MascheraStampa(effetti, QStringLiteral("fantasia"), 3, [](QSize s) {
         return Strappo(s, std::min(s.width(), s.height()) * 0.07, 10, 31);
       });
  // Crocini takes the outer folder, not `effetti`, because it appends "/Effetti/" itself.
  ok = ok && Crocini(cartella);
  return ok;
}

}  // namespace q4data
