/*
 * Prepares, draws and saves the generated pictures. A picture starts as a blank image of fixed
 * resolution, is painted with faces and captions whose colours follow an Aspetto, and ends in one
 * of the two savers. DisegnaFaccia returns the area left inside its rim, which can serve as the
 * area for DisegnaTestoAdattato. The savers write through QSaveFile, so an existing picture is
 * replaced only by a complete one, and they report failure by returning false with an optional
 * message.
 */
#include "data/disegno.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cstring>

namespace q4data {
namespace {
// 96 dots per inch / 0.0254 metres per inch = 3779.5, rounded up.
constexpr int kPuntiPerMetro = 3780;  // 96 dpi, the screen resolution the windows are laid out for
constexpr int kPixelMinimo = 7;       // below this a caption is no longer readable

void Linea(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
  p.setPen(QPen(c, 1));
  p.drawLine(x1, y1, x2, y2);
}
}  // namespace

QImage NuovaImmagine(int larghezza, int altezza, const QColor& fondo) {
  QImage im(larghezza, altezza, QImage::Format_RGB32);
  im.setDotsPerMeterX(kPuntiPerMetro);
  im.setDotsPerMeterY(kPuntiPerMetro);
  im.fill(fondo);
  return im;
}

QImage NuovaImmagineTrasparente(int larghezza, int altezza) {
  // QPainter blends fastest on premultiplied pixels; SalvaPng converts them back to plain ARGB32
  // before writing.
  QImage im(larghezza, altezza, QImage::Format_ARGB32_Premultiplied);
  im.setDotsPerMeterX(kPuntiPerMetro);
  im.setDotsPerMeterY(kPuntiPerMetro);
  im.fill(Qt::transparent);
  return im;
}

QColor ColoreFaccia(Aspetto aspetto) {
  switch (aspetto) {
    case Aspetto::Giallo:
      return colori::kFacciaGialla;
    case Aspetto::Premuto:
      return colori::kFacciaPremuta;
    case Aspetto::Spento:
      return colori::kFacciaSpenta;
    // Normale and Fisso share the face after the switch. With no default case, the compiler can
    // warn when a new Aspetto is not handled here.
    case Aspetto::Normale:
    case Aspetto::Fisso:
      break;
  }
  return colori::kFacciaNormale;
}

// Grouped as in ColoreFaccia, so a caption stays readable when ink and face are asked for with the
// same aspetto: white goes with the pressed face, dark ink with the yellow one.
QColor ColoreInchiostro(Aspetto aspetto) {
  switch (aspetto) {
    case Aspetto::Giallo:
      return QColor(0x4a, 0x33, 0x00);
    case Aspetto::Premuto:
      return QColor(0xff, 0xff, 0xff);
    case Aspetto::Spento:
      return QColor(0x76, 0x76, 0x76);
    case Aspetto::Normale:
    case Aspetto::Fisso:
      break;
  }
  return QColor(0x22, 0x35, 0x52);
}

QRectF DisegnaFaccia(QPainter& p, const QRect& r, Aspetto aspetto) {
  const QColor faccia = ColoreFaccia(aspetto);
  // The saved state gives the caller back its own pen and hints. Antialiasing is off because it
  // would smear the one-pixel lines over two rows.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(r, faccia);
  // These are the last pixels inside the face: a width of 20 from 0 gives x1 = 19.
  const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
  if (aspetto == Aspetto::Premuto) {
    // Inset: dark rim, shadow along the top and left, light along the bottom and right.
    p.setPen(QPen(QColor(0x1b, 0x36, 0x62), 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    Linea(p, x0 + 1, y0 + 1, x1 - 1, y0 + 1, faccia.darker(145));
    Linea(p, x0 + 1, y0 + 1, x0 + 1, y1 - 1, faccia.darker(145));
    // The light lines start two pixels in, so they leave the shadow's ends at the top right and
    // bottom left as drawn.
    Linea(p, x0 + 2, y1 - 1, x1 - 1, y1 - 1, faccia.lighter(125));
    Linea(p, x1 - 1, y0 + 2, x1 - 1, y1 - 1, faccia.lighter(125));
  } else {
    // Raised: mid rim, light along the top and left, shadow along the bottom and right.
    p.setPen(QPen(faccia.darker(aspetto == Aspetto::Spento ? 125 : 170), 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A disabled face keeps only its rim, without the bevel, and so looks flat.
    if (aspetto != Aspetto::Spento) {
      Linea(p, x0 + 1, y0 + 1, x1 - 1, y0 + 1, faccia.lighter(112));
      Linea(p, x0 + 1, y0 + 1, x0 + 1, y1 - 1, faccia.lighter(112));
      Linea(p, x0 + 1, y1 - 1, x1 - 1, y1 - 1, faccia.darker(125));
      Linea(p, x1 - 1, y0 + 1, x1 - 1, y1 - 1, faccia.darker(125));
    }
  }
  p.restore();
  // The margins don't depend on aspetto, so a caption keeps its place when the button is pressed:
  // a face of 80 x 24 leaves 74 x 20.
  return QRectF(r).adjusted(3, 2, -3, -2);
}

QFont Carattere(qreal pixel, bool grassetto, bool corsivo) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  // Qt refuses a pixel size of zero or less, so the rounded size is held at 1 or more.
  f.setPixelSize(qMax(1, qRound(pixel)));
  f.setBold(grassetto);
  f.setItalic(corsivo);
  f.setStyleStrategy(QFont::PreferAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

void DisegnaTestoAdattato(QPainter& p, const QRectF& area, const QString& testo,
                          const QColor& colore, qreal pixelMassimo, bool grassetto) {
  // Starts from the largest size and goes down one pixel at a time until the caption fits; an area
  // 20 high accepts a line of up to 21. At 7 the loop ends without measuring, so the caption is
  // drawn at that size even if it is too wide. A smaller pixelMassimo is raised to 7.
  int pixel = qMax(kPixelMinimo, qRound(pixelMassimo));
  QFont f = Carattere(pixel, grassetto);
  while (pixel > kPixelMinimo) {
    const QFontMetricsF fm(f);
    if (fm.horizontalAdvance(testo) <= area.width() &&
        fm.ascent() + fm.descent() <= area.height() + 1)
      break;
    --pixel;
    f = Carattere(pixel, grassetto);
  }
  p.save();
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(f);
  p.setPen(colore);
  // Not clipped: a caption too long for its button shows as such instead of losing its ends.
  p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, testo);
  p.restore();
}

bool SalvaPng(const QImage& immagine, const QString& percorso, QString* errore) {
  const QString cartella = QFileInfo(percorso).absolutePath();
  if (!QDir().mkpath(cartella)) {
    // errore may be null, so each message is written only after a check.
    if (errore) *errore = QStringLiteral("impossibile creare la cartella ") + cartella;
    return false;
  }
  // Leaves just two pixel layouts for the writer and keeps transparency only where the image has
  // an alpha channel.
  const QImage daScrivere = immagine.hasAlphaChannel()
                                ? immagine.convertToFormat(QImage::Format_ARGB32)
                                : immagine.convertToFormat(QImage::Format_RGB32);
  QSaveFile file(percorso);
  if (!file.open(QIODevice::WriteOnly)) {
    if (errore) *errore = percorso + QStringLiteral(": ") + file.errorString();
    return false;
  }
  QImageWriter scrittore(&file, "png");
  if (!scrittore.write(daScrivere)) {
    if (errore) *errore = percorso + QStringLiteral(": ") + scrittore.errorString();
    // Drops what was written so far, so a file already at this path stays as it was.
    file.cancelWriting();
    return false;
  }
  // The data goes to a temporary file until commit() puts it in place, so a failure here must be
  // reported too.
  if (!file.commit()) {
    if (errore) *errore = percorso + QStringLiteral(": ") + file.errorString();
    return false;
  }
  return true;
}

QColor ColoreDaNome(const char* nome) {
  struct Voce {
    const char* nome;
    QColor colore;
  };
  static const Voce voci[] = {
      {"rosso", QColor(0xe0, 0x20, 0x20)},   {"verde", QColor(0x1f, 0xb0, 0x3a)},
      {"blu", QColor(0x25, 0x45, 0xe0)},     {"ciano", QColor(0x10, 0xc8, 0xe0)},
      {"magenta", QColor(0xd8, 0x28, 0xc8)}, {"giallo", QColor(0xf2, 0xe0, 0x10)},
  };
  // The null test must come before strcmp, which may not be given a null pointer. Letter case
  // counts, and a null or unknown name gets the normal face colour.
  for (const Voce& v : voci)
    if (nome && std::strcmp(nome, v.nome) == 0) return v.colore;
  return colori::kFacciaNormale;
}

// Follows the same steps as SalvaPng: folder, temporary file, write, commit.
bool SalvaJpeg(const QImage& immagine, const QString& percorso, QString* errore) {
  if (!QDir().mkpath(QFileInfo(percorso).absolutePath())) {
    if (errore) *errore = QStringLiteral("impossibile creare la cartella di ") + percorso;
    return false;
  }
  QSaveFile file(percorso);
  if (!file.open(QIODevice::WriteOnly)) {
    if (errore) *errore = percorso + QStringLiteral(": ") + file.errorString();
    return false;
  }
  QImageWriter scrittore(&file, "jpeg");
  scrittore.setQuality(92);
  // JPEG has no alpha channel, so the image is converted to an opaque format first.
  if (!scrittore.write(immagine.convertToFormat(QImage::Format_RGB32))) {
    if (errore) *errore = percorso + QStringLiteral(": ") + scrittore.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (errore) *errore = percorso + QStringLiteral(": ") + file.errorString();
    return false;
  }
  return true;
}

}  // namespace q4data
