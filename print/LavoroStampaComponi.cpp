// A page or the cover of the print job put together from its parts: the background as the first
// layer, the photos in slot order, the layers flattened to the picture's area, then the
// contact-sheet number, the crop marks in the bleed and the texts.
#include <QFileInfo>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <utility>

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

// The eight crop marks on the trim lines, drawn into the bleed.
bool Crocini(Contesto& c, QImage& im, QString& errore) {
  const int b = c.L.abbondanza;
  const int Ww = im.width(), Hh = im.height(), m = Pixel(b / 2.0);
  const char* const alto = kSegniDiTaglio[0];
  const char* const sx = kSegniDiTaglio[1];
  const char* const dx = kSegniDiTaglio[2];
  const char* const basso = kSegniDiTaglio[3];
  struct Segno {
    const char* file;
    int x, y;
  } const segni[] = {
      {alto, b, 0},       {sx, 0, b},      {alto, Ww - b, 0},       {dx, Ww - m, b},
      {basso, b, Hh - m}, {sx, 0, Hh - b}, {basso, Ww - b, Hh - m}, {dx, Ww - m, Hh - b}};
  QPainter p(&im);
  // Only the bleed: with a bleed narrower than a strip is long, a mark would run into the page.
  p.setClipRegion(QRegion(im.rect()).subtracted(QRegion(b, b, Ww - 2 * b, Hh - 2 * b)));
  for (const Segno& s : segni) {
    const QString file = FileSegnoDiTaglio(s.file);
    QString e;
    const QImage segno = c.effetti.Prendi(file, e);
    if (segno.isNull()) {
      errore = QStringLiteral("segno di taglio %1 (%2)").arg(file, e);
      return false;
    }
    p.drawImage(s.x, s.y, segno);
  }
  return true;
}

void Testi(imaging::ImageCanvas& canvas, const QString& fileOggetti, double S, int b,
           void (*aStampa)(imaging::ImageCanvas&, double, int) = scriveTesto) {
  canvas.RemoveAllObjects();
  if (!QFileInfo(fileOggetti).isFile() || !canvas.LoadFromFileIEV(fileOggetti)) return;
  if (canvas.ObjectsCount() > 0) {
    aStampa(canvas, S, b);
    canvas.MergeObjectsIntoImage();
  }
  canvas.RemoveAllObjects();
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

QImage ComponiPagina(Contesto& c, int P, QImage fondo, std::vector<FotoPronta> foto,
                     QString& errore) {
  const LavoroStampa& L = c.L;
  const DatiPagina& pagina = L.pagine[size_t(P)];
  const int b = L.abbondanza;
  const MisurePagina& m = c.misure;
  const QString nome = QStringLiteral("pagina %1").arg(P - 2);
  QString e;
  qint64 inizio = c.cronologia.Ora();
  imaging::ImageCanvas canvas;
  MettiSfondo(canvas, std::move(fondo), pagina.Sfondo);
  MettiLeFoto(canvas, foto);
  c.cronologia.Segna(nome + QStringLiteral(": foto messe"), inizio);
  inizio = c.cronologia.Ora();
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
  Testi(canvas,
        L.percorsoLavoro + QStringLiteral("/pagina ") + QString::number(P) + QStringLiteral(".iev"),
        L.scalaStampa, b);
  QImage im = canvas.CurrentImage();
  if (im.hasAlphaChannel()) im = im.convertToFormat(QImage::Format_RGB32);
  c.cronologia.Segna(nome + QStringLiteral(": segni e testi"), inizio);
  return im;
}

QImage ComponiCopertina(Contesto& c, QImage fondo, std::vector<FotoPronta> foto) {
  const LavoroStampa& L = c.L;
  imaging::ImageCanvas canvas;
  MettiSfondo(canvas, std::move(fondo), L.pagine[1].Sfondo);
  MettiLeFoto(canvas, foto);
  Appiattisci(canvas, AreaCopertina(L));
  Testi(canvas, L.percorsoAlbum + QStringLiteral("/pagina 1.iev"), ScalaCopertina(L), L.abbondanza,
        scriveTestoCopertina);
  QImage im = canvas.CurrentImage();
  if (im.hasAlphaChannel()) im = im.convertToFormat(QImage::Format_RGB32);
  return im;
}

}  // namespace q4::stampa
