// A page or the cover of the print job put together from its parts: the background as the first
// layer, the photos in slot order, the layers flattened to the picture's area, then the
// contact-sheet number, the crop marks in the bleed and the texts.
#include <QFileInfo>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "album/FilePagina.h"
#include "album/StringaDatiLivello.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageOps.h"
#include "platform/text/Numeri.h"
#include "print/LavoroStampaInterno.h"

namespace q4::stampa {

namespace {

// The photo as the next layer of the page canvas.
void MettiFoto(imaging::ImageCanvas& canvas, const FotoPronta& f) {
  const int k = canvas.LayersAdd();
  canvas.SetCurrentImage(f.immagine);
  canvas.LayersSetResampleFilter(k, f.filtro);
  canvas.LayersSetWidth(k, f.w);
  canvas.LayersSetHeight(k, f.h);
  canvas.LayersSetRotation(k, f.rotazione);
  canvas.LayersSetPosX(k, f.x);
  canvas.LayersSetPosY(k, f.y);
  canvas.LayersSetTransparency(k, f.opacita);
}

// Flattens the canvas and keeps the area of the background layer (layers beyond its left or
// top edge widen the merged picture there).
void Appiattisci(imaging::ImageCanvas& canvas, QSize area) {
  int minX = 0, minY = 0;
  for (int i = 1; i < canvas.LayersCount(); ++i) {
    minX = std::min(minX, canvas.LayersGetPosX(i));
    minY = std::min(minY, canvas.LayersGetPosY(i));
  }
  canvas.MergeAllLayers();
  canvas.LayersCurrent(0);
  canvas.CropToRect(-minX, -minY, -minX + area.width(), -minY + area.height());
}

// The eight crop marks on the trim lines of a picture of that size, or false with the reason.
bool SegniDelTaglio(Contesto& c, QSize misura, std::vector<SegnoDiTaglio>& segni, QString& errore) {
  const int b = c.L.abbondanza;
  const int Ww = misura.width(), Hh = misura.height(), m = Pixel(b / 2.0);
  const char* const alto = kSegniDiTaglio[0];
  const char* const sx = kSegniDiTaglio[1];
  const char* const dx = kSegniDiTaglio[2];
  const char* const basso = kSegniDiTaglio[3];
  struct Segno {
    const char* file;
    int x, y;
  } const posti[] = {
      {alto, b, 0},       {sx, 0, b},      {alto, Ww - b, 0},       {dx, Ww - m, b},
      {basso, b, Hh - m}, {sx, 0, Hh - b}, {basso, Ww - b, Hh - m}, {dx, Ww - m, Hh - b}};
  for (const Segno& s : posti) {
    const QString file = FileSegnoDiTaglio(s.file);
    QString e;
    const QImage segno = c.effetti.Prendi(file, e);
    if (segno.isNull()) {
      errore = QStringLiteral("segno di taglio %1 (%2)").arg(file, e);
      return false;
    }
    segni.push_back({segno, s.x, s.y});
  }
  return true;
}

// The crop marks drawn by `p` in the picture's own pixels, only into the bleed: with a bleed
// narrower than a strip is long, a mark would run into the page. `taglio` joins that bound to
// the painter's own clip or replaces it.
void DisegnaSegni(QPainter& p, QSize misura, int b, const std::vector<SegnoDiTaglio>& segni,
                  Qt::ClipOperation taglio) {
  const int Ww = misura.width(), Hh = misura.height();
  p.setClipRegion(QRegion(0, 0, Ww, Hh).subtracted(QRegion(b, b, Ww - 2 * b, Hh - 2 * b)), taglio);
  for (const SegnoDiTaglio& s : segni) p.drawImage(s.x, s.y, s.immagine);
}

bool Crocini(Contesto& c, QImage& im, QString& errore) {
  std::vector<SegnoDiTaglio> segni;
  if (!SegniDelTaglio(c, im.size(), segni, errore)) return false;
  QPainter p(&im);
  DisegnaSegni(p, im.size(), c.L.abbondanza, segni, Qt::ReplaceClip);
  return true;
}

// The text objects of a page (or the cover) at print size on `canvas`, as the editor shows them:
// its objects file, or where that cannot be read its record's text slots; false when it has none.
// An objects file there but unreadable, of a record that holds no text either, leaves its texts
// unknown: false, and `errore` says why, for the picture not to be printed without them.
bool CaricaTesti(imaging::ImageCanvas& canvas, const QString& fileOggetti, const DatiPagina& pagina,
                 double S, int b, void (*aStampa)(imaging::ImageCanvas&, double, int),
                 QString& errore) {
  canvas.SetFileLimits(LimitiFilePagina());
  if (!CaricaTestiPagina(canvas, fileOggetti, &pagina) && canvas.ObjectsCount() == 0 &&
      QFileInfo::exists(fileOggetti)) {
    errore = canvas.LastError() + QStringLiteral(", e i suoi testi non sono nel progetto");
    return false;
  }
  if (canvas.ObjectsCount() == 0) return false;
  aStampa(canvas, S, b);
  return true;
}

QString FileTestiPagina(const LavoroStampa& L, int P) {
  return L.percorsoLavoro + QStringLiteral("/pagina ") + QString::number(P) +
         QStringLiteral(".iev");
}

bool Testi(imaging::ImageCanvas& canvas, const QString& fileOggetti, const DatiPagina& pagina,
           double S, int b, void (*aStampa)(imaging::ImageCanvas&, double, int), QString& errore) {
  if (CaricaTesti(canvas, fileOggetti, pagina, S, b, aStampa, errore))
    canvas.MergeObjectsIntoImage();
  canvas.RemoveAllObjects();
  return errore.isEmpty();
}

// The picture's first layer: its background, at the opacity the page's descriptor gives it.
void MettiSfondo(imaging::ImageCanvas& canvas, QImage fondo, const QString& descrittore) {
  // Handed over, not shared: the photos are painted onto it without a copy of the page.
  canvas.SetCurrentImage(std::exchange(fondo, QImage()));
  canvas.LayersCurrent(0);
  const DescrittoreSfondo d = LeggiDescrittoreSfondo(descrittore);
  if (d.Livello) canvas.LayersSetTransparency(0, *d.Livello);
}

// The photos go onto the canvas in slot order; the canvas holds each picture alone, so
// flattening lets it go.
void MettiLeFoto(imaging::ImageCanvas& canvas, std::vector<FotoPronta>& foto) {
  for (FotoPronta& f : foto) MettiFoto(canvas, std::exchange(f, FotoPronta()));
  foto.clear();
}

}  // namespace

QImage CopiaGrande(const QImage& im) {
  QImage copia = imaging::LargeImage(im.width(), im.height(), im.format());
  if (copia.isNull() || copia.bytesPerLine() != im.bytesPerLine()) return im.copy();
  for (int y = 0; y < im.height(); ++y)
    std::memcpy(copia.scanLine(y), im.constScanLine(y), size_t(im.bytesPerLine()));
  return copia;
}

namespace {

QString NomePagina(int P) { return QStringLiteral("pagina %1").arg(P - 2); }

// Record P from the canvas of its layers on: the layers flattened to the picture's area, then
// the contact-sheet number, the crop marks and the texts.
QImage FinisciPagina(Contesto& c, int P, imaging::ImageCanvas& canvas, QString& errore) {
  const LavoroStampa& L = c.L;
  const int b = L.abbondanza;
  const MisurePagina& m = c.misure;
  const QString nome = NomePagina(P);
  QString e;
  qint64 inizio = c.cronologia.Ora();
  const QSize area(m.larghezza + 2 * b, m.altezza + 2 * b);
  Appiattisci(canvas, area);
  c.cronologia.Segna(nome + QStringLiteral(": livelli uniti"), inizio);
  inizio = c.cronologia.Ora();
  if (L.albumProvini) {
    canvas.DrawFontName(QStringLiteral("Arial"));
    canvas.DrawFontSize(Pixel(12 / L.fattoreTestoStampa * L.fattoreStampaFormato));
    canvas.DrawText(b + m.larghezza - 350, b + m.altezza - 100,
                    QStringLiteral("pagina ") + text::StrLong(P - 2));
  }
  if (P == 2) canvas.Clear();  // the inside front cover prints white
  if (b > 0 && L.crocini) {
    // The canvas lets the picture go while the marks are drawn, so it is drawn on, not copied.
    QImage im = canvas.CurrentImage();
    canvas.SetCurrentImage(QImage());
    if (!Crocini(c, im, e)) {
      errore = nome + QStringLiteral(": ") + e;
      return {};
    }
    canvas.SetCurrentImage(im);
  }
  if (!Testi(canvas, FileTestiPagina(L, P), L.pagine[size_t(P)], L.scalaStampa, b, scriveTesto,
             e)) {
    errore = nome + QStringLiteral(": ") + e;
    return {};
  }
  QImage im = canvas.CurrentImage();
  if (im.hasAlphaChannel()) im = im.convertToFormat(QImage::Format_RGB32);
  c.cronologia.Segna(nome + QStringLiteral(": segni e testi"), inizio);
  return im;
}

// Whether the layers merge by drawing the photos as they are onto the background, the
// merge's own case: an opaque background that is the whole picture, each photo upright at its
// own size and none sticking out left or above, where the flattened picture would widen. Then
// any rows of the picture are drawn alone with the pixels they have in the whole.
bool SiUnisconoInPosto(const imaging::ImageCanvas& canvas, QSize area) {
  const imaging::Layer& f = canvas.LayerAt(0);
  if (f.image.format() != QImage::Format_RGB32 || f.rotation != 0 || f.opacity < 255 ||
      f.image.size() != area || QSize(f.width, f.height) != area || f.posX != 0 || f.posY != 0)
    return false;
  for (int i = 1; i < canvas.LayersCount(); ++i) {
    const imaging::Layer& l = canvas.LayerAt(i);
    if (l.posX < 0 || l.posY < 0) return false;
    if (l.image.isNull() || l.width <= 0 || l.height <= 0 || l.opacity <= 0) continue;
    if (l.rotation != 0 || l.image.size() != QSize(l.width, l.height)) return false;
  }
  return true;
}

// The pixels of the picture's outer rows and columns that lie inside the page rather than on
// its edge: a text that changes one of them may paint past the picture.
std::vector<QRgb> Orlo(const QImage& im, QRect zona, QSize area) {
  std::vector<QRgb> o;
  const int w = im.width(), h = im.height();
  const auto riga = [&](int y) {
    const QRgb* r = reinterpret_cast<const QRgb*>(im.constScanLine(y));
    o.insert(o.end(), r, r + w);
  };
  const auto colonna = [&](int x) {
    for (int y = 0; y < h; ++y) o.push_back(reinterpret_cast<const QRgb*>(im.constScanLine(y))[x]);
  };
  if (zona.top() > 0) riga(0);
  if (zona.bottom() < area.height() - 1) riga(h - 1);
  if (zona.left() > 0) colonna(0);
  if (zona.right() < area.width() - 1) colonna(w - 1);
  return o;
}

// The page's finished pixels over `zona`: its rows there, then the texts drawn as the
// flattened page takes them; `oltre` when they changed a pixel of its outer rows or columns
// inside the page, so may reach past it.
QImage ConITesti(const PaginaInParti& parti, const imaging::ImageCanvas& testi, QRect zona,
                 bool& oltre) {
  QImage im(zona.size(), QImage::Format_RGB32);
  oltre = false;
  if (im.isNull()) return im;
  RighePagina(parti, im, 0, zona.left(), zona.width(), zona.top(), false);
  const std::vector<QRgb> prima = Orlo(im, zona, parti.area);
  QPainter p(&im);
  p.translate(-zona.topLeft());
  testi.DrawObjects(p);
  p.end();
  oltre = Orlo(im, zona, parti.area) != prima;
  return im;
}

}  // namespace

QImage ComponiPagina(Contesto& c, int P, QImage fondo, std::vector<FotoPronta> foto,
                     QString& errore) {
  const qint64 inizio = c.cronologia.Ora();
  imaging::ImageCanvas canvas;
  MettiSfondo(canvas, std::move(fondo), c.L.pagine[size_t(P)].Sfondo);
  MettiLeFoto(canvas, foto);
  c.cronologia.Segna(NomePagina(P) + QStringLiteral(": foto messe"), inizio);
  return FinisciPagina(c, P, canvas, errore);
}

PaginaPronta ComponiPaginaDelFoglio(Contesto& c, int P, QImage fondo, bool comune,
                                    std::vector<FotoPronta> foto, QString& errore) {
  const LavoroStampa& L = c.L;
  const int b = L.abbondanza;
  const QSize area(c.misure.larghezza + 2 * b, c.misure.altezza + 2 * b);
  const QString nome = NomePagina(P);
  qint64 inizio = c.cronologia.Ora();
  auto parti = std::make_shared<PaginaInParti>();
  imaging::ImageCanvas& canvas = parti->livelli;
  MettiSfondo(canvas, std::move(fondo), L.pagine[size_t(P)].Sfondo);
  MettiLeFoto(canvas, foto);
  if (L.albumProvini || P == 2 || !SiUnisconoInPosto(canvas, area)) {
    if (comune) {
      // The photos are painted onto the background: onto a copy of a background that other
      // pictures still take.
      const qint64 copia = c.cronologia.Ora();
      const int corrente = canvas.LayersCurrent();
      canvas.LayersCurrent(0);
      canvas.SetCurrentImage(CopiaGrande(canvas.CurrentImage()));
      canvas.LayersCurrent(corrente);
      c.cronologia.Segna(nome + QStringLiteral(": sfondo copiato"), copia);
    }
    c.cronologia.Segna(nome + QStringLiteral(": foto messe"), inizio);
    return {FinisciPagina(c, P, canvas, errore), nullptr};
  }
  parti->area = area;
  parti->abbondanza = b;
  QString e;
  if (b > 0 && L.crocini && !SegniDelTaglio(c, area, parti->segni, e)) {
    errore = nome + QStringLiteral(": ") + e;
    return {};
  }
  imaging::ImageCanvas testi;
  if (CaricaTesti(testi, FileTestiPagina(L, P), L.pagine[size_t(P)], L.scalaStampa, b, scriveTesto,
                  e)) {
    QRect zona = testi.ObjectsPaintBounds() & QRect(QPoint(), area);
    if (!zona.isEmpty()) {
      bool oltre = false;
      QImage im = ConITesti(*parti, testi, zona, oltre);
      if (oltre) {
        // Letters past the bounds their metrics gave: the texts over the whole page.
        zona = QRect(QPoint(), area);
        im = ConITesti(*parti, testi, zona, oltre);
      }
      if (im.isNull()) {
        errore = nome + QStringLiteral(": memoria insufficiente per i testi");
        return {};
      }
      parti->zonaTesti = zona;
      parti->testi = std::move(im);
    }
  } else if (!e.isEmpty()) {
    errore = nome + QStringLiteral(": ") + e;
    return {};
  }
  c.cronologia.Segna(nome + QStringLiteral(": in parti"), inizio);
  return {QImage(), std::move(parti)};
}

void RighePagina(const PaginaInParti& pagina, QImage& righe, int dx, int x0, int w, int y0,
                 bool conTesti) {
  constexpr QRgb kBianco = 0xffffffff;
  const int n = righe.height();
  const QImage& fondo = pagina.livelli.LayerAt(0).image;
  const QRect dentro = QRect(x0, y0, w, n) & QRect(QPoint(), pagina.area);
  for (int i = 0; i < n; ++i) {
    QRgb* r = reinterpret_cast<QRgb*>(righe.scanLine(i)) + dx;
    const int y = y0 + i;
    if (dentro.isEmpty() || y < dentro.top() || y > dentro.bottom()) {
      std::fill(r, r + w, kBianco);
      continue;
    }
    const int da = dentro.left() - x0, a = dentro.right() + 1 - x0;
    std::fill(r, r + da, kBianco);
    std::memcpy(r + da, reinterpret_cast<const QRgb*>(fondo.constScanLine(y)) + dentro.left(),
                size_t(a - da) * sizeof(QRgb));
    std::fill(r + a, r + w, kBianco);
  }
  if (dentro.isEmpty()) return;
  QPainter p(&righe);
  p.setClipRect(dentro.translated(dx - x0, -y0));
  p.translate(dx - x0, -y0);
  pagina.livelli.DrawLayers(p, 1);
  if (!pagina.segni.empty())
    DisegnaSegni(p, pagina.area, pagina.abbondanza, pagina.segni, Qt::IntersectClip);
  p.end();
  const QRect t = pagina.zonaTesti & dentro;
  if (!conTesti || t.isEmpty()) return;
  for (int y = t.top(); y <= t.bottom(); ++y)
    std::memcpy(
        reinterpret_cast<QRgb*>(righe.scanLine(y - y0)) + dx + (t.left() - x0),
        reinterpret_cast<const QRgb*>(pagina.testi.constScanLine(y - pagina.zonaTesti.top())) +
            (t.left() - pagina.zonaTesti.left()),
        size_t(t.width()) * sizeof(QRgb));
}

QImage ComponiCopertina(Contesto& c, QImage fondo, std::vector<FotoPronta> foto, QString& errore) {
  const LavoroStampa& L = c.L;
  imaging::ImageCanvas canvas;
  MettiSfondo(canvas, std::move(fondo), L.pagine[1].Sfondo);
  MettiLeFoto(canvas, foto);
  Appiattisci(canvas, AreaCopertina(L));
  QString e;
  if (!Testi(canvas, L.percorsoAlbum + QStringLiteral("/pagina 1.iev"), L.pagine[1],
             ScalaCopertina(L), L.abbondanza, scriveTestoCopertina, e)) {
    errore = QStringLiteral("copertina: ") + e;
    return {};
  }
  QImage im = canvas.CurrentImage();
  if (im.hasAlphaChannel()) im = im.convertToFormat(QImage::Format_RGB32);
  return im;
}

}  // namespace q4::stampa
