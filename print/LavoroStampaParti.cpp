// The parts of a picture of the print job, each made by any worker: its background (the print
// background brought to the picture's size, cut and toned) and each of its photos at print size
// (print copy, stored edits, mask, frame, shadow and turn), with the effect pictures they take.
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "album/StringaDatiLivello.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/Effetti.h"
#include "editing/photos/Filetto.h"
#include "foundation/CartellaProgramma.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/Resampler.h"
#include "print/LavoroStampaInterno.h"

namespace q4::stampa {

// ---- the effect pictures ---------------------------------------------------------------------

QImage PictureEffetti::Prendi(const QString& percorso, QString& errore) {
  const std::shared_ptr<Voce> v = VoceDi(percorso, QSize(), -1);
  std::call_once(v->fatta, [&] {
    imaging::LoadedImage li;
    QString e;
    const bool psd = percorso.endsWith(u".psd", Qt::CaseInsensitive);
    std::unique_lock<std::mutex> g(psd_, std::defer_lock);
    if (psd) g.lock();
    if (QFileInfo(percorso).isFile() && imaging::ReadImageFile(percorso, li, e))
      v->immagine = std::move(li.image);
    else if (e.isEmpty())
      e = QStringLiteral("file mancante");
    if (v->immagine.isNull()) v->errore = e;
    v->letta = true;
  });
  errore = v->errore;
  return v->immagine;
}

bool PictureEffetti::InLettura(const QString& percorso) {
  std::lock_guard<std::mutex> g(m_);
  const auto it = cache_.find(ChiaveDi(percorso, QSize(), -1));
  return it != cache_.end() && !it->second->letta;
}

QImage PictureEffetti::AllaMisura(const QString& percorso, QSize misura, int filtro,
                                  QString& errore) {
  const QImage intera = Prendi(percorso, errore);
  if (intera.isNull() || intera.size() == misura || misura.isEmpty()) return intera;
  const std::shared_ptr<Voce> v = VoceDi(percorso, misura, filtro);
  std::call_once(v->fatta, [&] {
    v->immagine = imaging::Resampled(intera, misura.width(), misura.height(), filtro);
  });
  return v->immagine;
}

QImage PictureEffetti::AlfaAllaMisura(const QString& percorso, QSize misura, QString& errore) {
  const QImage intera = Prendi(percorso, errore);
  if (intera.isNull() || misura.isEmpty()) return intera;
  const std::shared_ptr<Voce> v = VoceDi(percorso, misura, kAlfa);
  std::call_once(v->fatta, [&] {
    v->immagine = imaging::MaskGrey(
        imaging::Resampled(intera, misura.width(), misura.height(), imaging::kFilterBilinear));
  });
  return v->immagine;
}

std::shared_ptr<PictureEffetti::Voce> PictureEffetti::VoceDi(const QString& percorso, QSize misura,
                                                             int filtro) {
  const Chiave k = ChiaveDi(percorso, misura, filtro);
  std::lock_guard<std::mutex> g(m_);
  std::shared_ptr<Voce>& p = cache_[k];
  if (p) return p;
  p = std::make_shared<Voce>();
  if (filtro != -1) {
    // A resampled picture: the oldest such go while the kept ones would pass the bound.
    const qint64 byte = qint64(misura.width()) * misura.height() * 4;
    ordine_.push_back({k, byte});
    tenute_ += byte;
    while (tenute_ > kTenuteAlPiu && ordine_.size() > 1) {
      tenute_ -= ordine_.front().second;
      cache_.erase(ordine_.front().first);
      ordine_.pop_front();
    }
  }
  return p;
}

namespace {

// ---- the print background ------------------------------------------------------------------

// The pixels of `im` outside `dentro` take those of its nearest edge: a bleed past the edge of
// the picture it is cut from draws that edge on outward.
void EstendiBordi(QImage& im, QRect dentro) {
  if (dentro.isEmpty() || dentro.contains(im.rect())) return;
  const int sinistra = dentro.left(), destra = dentro.right();
  for (int y = dentro.top(); y <= dentro.bottom(); ++y) {
    auto* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
    std::fill(riga, riga + sinistra, riga[sinistra]);
    std::fill(riga + destra + 1, riga + im.width(), riga[destra]);
  }
  const size_t byte = size_t(im.width()) * 4;
  for (int y = 0; y < dentro.top(); ++y)
    std::memcpy(im.scanLine(y), im.constScanLine(dentro.top()), byte);
  for (int y = dentro.bottom() + 1; y < im.height(); ++y)
    std::memcpy(im.scanLine(y), im.constScanLine(dentro.bottom()), byte);
}

// A print background brought to `misura` with the high-quality filter and cut to `taglio`, which
// may reach past it: there the picture's edge is drawn on outward. A JPEG to be enlarged goes
// from the decoder into the resampler band by band and from there straight into the rows of the
// cut picture, and one taken at its own size from the decoder straight into them, so neither the
// picture at its own size nor the whole resampled one is ever held; the pixels are those of the
// whole picture decoded, resampled and then cut.
// A page's picture goes into a kept buffer, for the next page to take; the cover's, of a size no
// other picture of the job has, does not, so it takes no room there once it is written.
QImage SfondoAllaMisura(const QString& percorso, const imaging::ImageParams& p, QSize misura,
                        QRect taglio, bool daTenere, QString& errore) {
  const QSize origine(p.width, p.height);
  // What the picture has of the cut, there and in the cut picture.
  const QRect dentro = taglio & QRect(QPoint(), misura);
  if (dentro.isEmpty()) {
    errore = QStringLiteral("lo sfondo non arriva alla pagina");
    return {};
  }
  const QRect nelTaglio = dentro.translated(-taglio.topLeft());
  const auto nuova = [&](QImage::Format formato) {
    QImage im;
    if (daTenere) im = imaging::LargeImage(taglio.width(), taglio.height(), formato);
    if (im.isNull()) im = QImage(taglio.size(), formato);
    return im;
  };
  const bool allargata = misura.width() > origine.width() || misura.height() > origine.height();
  if (p.format == "jpeg" && (allargata || misura == origine)) {
    QImage sfondo = nuova(QImage::Format_RGB32);
    bool altrimenti = false;
    if (!sfondo.isNull()) {
      // The part the picture fills, on the cut picture's own rows.
      const qsizetype bpl = sfondo.bytesPerLine();
      QImage parte(sfondo.bits() + nelTaglio.top() * bpl + qsizetype(nelTaglio.left()) * 4,
                   dentro.width(), dentro.height(), bpl, QImage::Format_RGB32);
      // One resampler a worker: its filters, made for the first background, serve every page of
      // the same sizes after it.
      thread_local imaging::Resampler r(imaging::ResampleKernel::Lanczos);
      imaging::ImageParams letti;
      int y = 0;
      const auto righe = [&](const uchar* da, qsizetype passo, int n) {
        if (allargata) return r.Feed(da, passo, n);
        for (int i = 0; i < n; ++i, ++y)
          if (y >= dentro.top() && y <= dentro.bottom())
            std::memcpy(parte.scanLine(y - dentro.top()),
                        da + i * passo + qsizetype(dentro.left()) * 4, size_t(dentro.width()) * 4);
        return true;
      };
      if (!allargata ||
          r.BeginInto(origine, false, misura.width(), misura.height(), parte, dentro.topLeft())) {
        if (imaging::ReadJpegRows(percorso, letti, righe, errore, altrimenti)) {
          if (allargata && !r.End()) {
            errore = QStringLiteral("immagine danneggiata: %1").arg(percorso);
            return {};
          }
          EstendiBordi(sfondo, nelTaglio);
          return sfondo;
        }
        if (!altrimenti) return {};
        errore.clear();
      }
    }
  }
  imaging::LoadedImage li;
  if (!imaging::ReadImageFile(percorso, li, errore)) return {};
  QImage im = std::move(li.image);
  if (misura != im.size())
    im = imaging::Resampled(im, misura.width(), misura.height(), imaging::kFilterHigh);
  if (dentro == taglio) return taglio == im.rect() ? im : imaging::Cropped(im, taglio);
  if (im.depth() != 32) im = im.convertToFormat(QImage::Format_RGB32);
  QImage sfondo = nuova(im.format());
  if (sfondo.isNull()) {
    errore = QStringLiteral("memoria insufficiente per lo sfondo");
    return {};
  }
  for (int y = 0; y < dentro.height(); ++y)
    std::memcpy(sfondo.scanLine(nelTaglio.top() + y) + qsizetype(nelTaglio.left()) * 4,
                im.constScanLine(dentro.top() + y) + qsizetype(dentro.left()) * 4,
                size_t(dentro.width()) * 4);
  EstendiBordi(sfondo, nelTaglio);
  return sfondo;
}

// The page's print background, page plus bleed on every side: cut straight out of the file when
// the grown rectangle of a page the size of its part lies inside it (no decoding of the rest),
// else the background stretched as the page takes its part, cut, and its edge drawn on where the
// bleed reaches past it.
QImage SfondoPagina(Contesto& c, const QString& percorso, bool personale, const QString& scratch,
                    QString& errore) {
  const int b = c.L.abbondanza;
  imaging::ImageParams p;
  if (percorso.isEmpty() || !imaging::ProbeImageFile(percorso, p, errore)) {
    if (errore.isEmpty()) errore = QStringLiteral("nessun file");
    return {};
  }
  const TaglioSfondo t = TaglioSfondoStampa(c.misure, b, QSize(p.width, p.height), personale);
  imaging::LoadedImage li;
  if (t.scalato == QSize(p.width, p.height) && t.taglio.left() >= 0 && t.taglio.top() >= 0 &&
      t.taglio.right() < p.width && t.taglio.bottom() < p.height && p.format == "jpeg") {
    if (!imaging::JpegLosslessCut(percorso, scratch, t.taglio.left(), t.taglio.top(),
                                  t.taglio.left() + t.taglio.width(),
                                  t.taglio.top() + t.taglio.height(), errore))
      return {};
    const bool letto = imaging::ReadImageFile(scratch, li, errore);
    QFile::remove(scratch);
    if (!letto) return {};
    if (li.image.size() != t.taglio.size()) {
      errore = QStringLiteral("taglio dello sfondo di misura errata");
      return {};
    }
    return li.image;
  }
  return SfondoAllaMisura(percorso, p, t.scalato, t.taglio, true, errore);
}

// The cover's print background stretched over the cover inside its trim, as the cover editor
// stretches it over its canvas; the bleed `b` on every side of the canvas of `misura` draws its
// edge on outward, for the picture is the cover whole and has nothing beyond it.
QImage SfondoCopertina(const QString& percorso, QSize misura, int b, QString& errore) {
  imaging::ImageParams p;
  if (percorso.isEmpty() || !imaging::ProbeImageFile(percorso, p, errore)) {
    if (errore.isEmpty()) errore = QStringLiteral("nessun file");
    return {};
  }
  return SfondoAllaMisura(percorso, p, misura - QSize(2 * b, 2 * b), QRect(QPoint(-b, -b), misura),
                          false, errore);
}

// ---- one photo ----------------------------------------------------------------------------

QString CartellaEffetto(const QString& tipo, const DatiFoto& slot) {
  const QString orientamento =
      slot.Orientamento == u"V" ? QStringLiteral("Verticali") : QStringLiteral("Orizzontali");
  return QStringLiteral("Effetti/") + tipo + QStringLiteral("/stampa/") + orientamento + u'/';
}

QString FileEffetto(const QString& tipo, const QString& descrittore, const DatiFoto& slot,
                    const char* estensione) {
  bool valido = false;
  const int n = NumeroDescrittore(descrittore, &valido);
  if (!valido) return {};
  return PercorsoProgrammaLettura(
      CartellaEffetto(tipo, slot) + CategoriaDescrittore(descrittore).trimmed() + u'/' +
      QString::number(n).rightJustified(2, u'0') + QString::fromLatin1(estensione));
}

// The effect files a slot's photo is dressed with: its mask, the shape its frame cuts the photo
// to (when the frame has one) and the frame's picture (the PNG when there is one, else the PSD).
QString FileMaschera(const DatiFoto& slot) {
  return FileEffetto(QStringLiteral("maschere"), slot.Maschera, slot, ".jpg");
}
QString FileFormaCornice(const DatiFoto& slot) {
  return FileEffetto(QStringLiteral("cornici"), slot.Cornice, slot, ".jpg");
}
struct FileDellaCornice {
  QString file;
  bool png = false;
};
FileDellaCornice FileCornice(const DatiFoto& slot) {
  const QString png = FileEffetto(QStringLiteral("cornici"), slot.Cornice, slot, ".png");
  if (QFileInfo(png).isFile()) return {png, true};
  return {FileEffetto(QStringLiteral("cornici"), slot.Cornice, slot, ".psd"), false};
}

// Whether the slot's frame is a fillet, which the page composes on a white ground of its own
// rather than from a picture: a frame of the category "filetti" without a shape of its own.
bool CorniceAFiletto(const DatiFoto& slot) {
  return !slot.Cornice.isEmpty() &&
         CategoriaDescrittore(slot.Cornice).trimmed() == QLatin1String(CategoriaFiletti) &&
         !QFileInfo(FileFormaCornice(slot)).isFile();
}

// The fillet the page composes for the slot's photo, whose frame `aFiletto` tells is a fillet
// (CorniceAFiletto): none for a number the fillets do not have, where the page leaves the photo as
// it is. The page takes the photo afresh for a fillet, so its mask does not show under one.
std::optional<Filetto> FilettoDellaFoto(const DatiFoto& slot, bool aFiletto) {
  if (!aFiletto) return std::nullopt;
  return FilettoDelNumero(NumeroDescrittore(slot.Cornice), slot.Orientamento);
}

// The pixels of the picture in layer k to a pixel of its box on the page (`box`, page pixels),
// along the side by which the page brings a dressed photo back to its box: the width, the height
// for a portrait photo. The page draws a photo's fillet and shadow at its box's pixels; the print,
// which dresses the photo at the picture's own, draws them this many times as thick.
double PixelDellaFoto(const imaging::ImageCanvas& canvas, int k, const DatiFoto& slot, QSizeF box) {
  if (slot.Orientamento == u"V")
    return box.height() > 0 ? canvas.LayersGetHeight(k) / box.height() : 0;
  return box.width() > 0 ? canvas.LayersGetWidth(k) / box.width() : 0;
}

// The fillet of the photo in layer k as the page composes it, at the photo's own pixels, `scala`
// of them to a page pixel: the photo at its size on the fillet's white ground.
void FilettoStampa(imaging::ImageCanvas& canvas, int k, const Filetto& filetto, double scala) {
  canvas.LayersCurrent(k);
  canvas.LayersFixSizes(k);
  const QImage foto = canvas.CurrentImage();
  const std::optional<MisureFiletto> m = MisureDelFiletto(filetto, foto.size(), scala);
  if (!m) return;
  QImage fondo(m->fondo, QImage::Format_RGB32);
  if (fondo.isNull()) return;
  fondo.fill(ColoreFiletto);
  QPainter p(&fondo);
  p.drawImage(m->foto.topLeft(), foto);
  p.end();
  canvas.SetCurrentImage(fondo);
}

// The grey of the effect picture `file` stretched to the current picture, made its alpha.
bool MettiAlfa(Contesto& c, imaging::ImageCanvas& canvas, const QString& file, QString& errore) {
  // Taken from the canvas and premultiplied here, so both conversions happen in place rather
  // than on copies of the photo.
  QImage im = canvas.CurrentImage();
  const QImage alfa = c.effetti.AlfaAllaMisura(file, im.size(), errore);
  if (alfa.isNull()) return false;
  canvas.SetCurrentImage(QImage());
  imaging::SetPremultipliedAlphaFromMask(im, alfa);
  canvas.SetCurrentImage(im);
  return true;
}

// The effect picture `file` of layer f brought to the layer's box from the ones kept, so that
// LayersFixSizes finds it done (the same picture it would make).
void EffettoAllaMisura(Contesto& c, imaging::ImageCanvas& canvas, int f, const QString& file) {
  const QSize box(canvas.LayersGetWidth(f), canvas.LayersGetHeight(f));
  QString e;
  const QImage im = c.effetti.AllaMisura(file, box, canvas.LayersGetResampleFilter(f), e);
  if (im.isNull() || im.size() != box) return;
  const int corrente = canvas.LayersCurrent();
  canvas.LayersCurrent(f);
  canvas.SetCurrentImage(im);
  canvas.LayersCurrent(corrente);
}

// The frame of the photo in layer k at the photo's own resolution (MetteCornice).
bool MetteCorniceStampa(Contesto& c, imaging::ImageCanvas& canvas, int k, const DatiFoto& slot,
                        QString& errore) {
  const FileDellaCornice fc = FileCornice(slot);
  const QString& file = fc.file;
  const bool haPng = fc.png;
  const int W = canvas.LayersGetWidth(k), H = canvas.LayersGetHeight(k);
  const int X = canvas.LayersGetPosX(k), Y = canvas.LayersGetPosY(k);
  const double R = slot.RapportoDim != 0 ? slot.RapportoDim : (H > 0 ? double(W) / H : 1);
  const int filtro = c.L.filtro;

  QString e;
  const QImage cornice = c.effetti.Prendi(file, e);
  const QString forma = FileFormaCornice(slot);
  if (cornice.isNull() && !QFileInfo(forma).isFile()) {
    errore = QStringLiteral("cornice %1 (%2)").arg(file, e);
    return false;
  }
  const int f = canvas.LayersAdd();
  if (!cornice.isNull()) canvas.SetCurrentImage(cornice);
  canvas.LayersSetResampleFilter(k, filtro);
  const double FW = canvas.LayersGetWidth(f), FH = canvas.LayersGetHeight(f);
  double bx = FW > 0 && W > 0 ? 79.0 / (FW / W) : 0;
  double by = FH > 0 && H > 0 ? 79.0 / (FH / H) : 0;
  int px = X, py = Y;
  if (haPng) {
    canvas.LayersSetWidth(f, W);
    canvas.LayersSetHeight(f, H);
    bx = by = 2;
  } else if (slot.Orientamento == u"O") {
    canvas.LayersSetWidth(f, Pixel(W - bx));
    canvas.LayersSetHeight(f, Pixel(W / R));
    const double h = H - 2 * by;
    canvas.LayersSetHeight(k, Pixel(h));
    canvas.LayersSetWidth(k, Pixel(R * h));
    px = X - 11, py = Y + 3;
  } else if (slot.Orientamento == u"V") {
    canvas.LayersSetHeight(f, Pixel(H - by));
    canvas.LayersSetWidth(f, Pixel(H * R));
    const double w = W + 5 - 2 * bx;
    canvas.LayersSetWidth(k, Pixel(w));
    canvas.LayersSetHeight(k, Pixel(w / R));
  } else if (slot.Orientamento == u"Q") {
    canvas.LayersSetWidth(f, Pixel(W - bx));
    canvas.LayersSetHeight(f, Pixel(W / R - bx));
    const double lato = H + 5 - 2.4 * by;
    canvas.LayersSetHeight(k, Pixel(lato));
    canvas.LayersSetWidth(k, Pixel(lato));
    py = Y - 7;
  }
  canvas.LayersSetPosX(k, px);
  canvas.LayersSetPosY(k, py);
  canvas.LayersSetResampleFilter(f, filtro);
  canvas.LayersSetPosX(f, Pixel(X + 2 - bx));
  canvas.LayersSetPosY(f, Pixel(Y + 2 - by));
  if (!cornice.isNull()) EffettoAllaMisura(c, canvas, f, file);
  canvas.LayersFixSizes();
  canvas.LayersMergePair(k, f);
  return true;
}

// Print copy, stored edits, mask and frame of one photo into the new layer k (Effetti), for its
// box on the page `pagina` (page pixels) at `box` print pixels.
bool EffettiStampa(Contesto& c, imaging::ImageCanvas& canvas, int k, const DatiFoto& slot,
                   QSizeF pagina, QSize box, QString& errore) {
  const QString copia = c.L.percorsoFotoStampa + u'/' + NomeCopiaStampa(slot);
  canvas.LayersCurrent(k);
  const qint64 inizio = c.cronologia.Ora();
  if (NomeCopiaStampa(slot).isEmpty() || !QFileInfo(copia).isFile() ||
      !canvas.LoadFromFileForSize(copia, box.width(), box.height())) {
    errore = QStringLiteral("copia di stampa %1 (%2)")
                 .arg(copia, canvas.LastError().isEmpty() ? QStringLiteral("file mancante")
                                                          : canvas.LastError());
    return false;
  }
  c.cronologia.Segna(NomeCopiaStampa(slot) + QStringLiteral(": letta"), inizio);
  ApplicaModificheFoto(canvas, slot);
  const bool aFiletto = CorniceAFiletto(slot);
  const std::optional<Filetto> filetto = FilettoDellaFoto(slot, aFiletto);
  if (!slot.Maschera.isEmpty() && !filetto) {
    const qint64 inizioMaschera = c.cronologia.Ora();
    const QString file = FileMaschera(slot);
    QString e;
    if (!MettiAlfa(c, canvas, file, e)) {
      errore = QStringLiteral("maschera %1 (%2)").arg(file, e);
      return false;
    }
    c.cronologia.Segna(NomeCopiaStampa(slot) + QStringLiteral(": maschera"), inizioMaschera);
  }
  if (filetto) {
    const qint64 inizioCornice = c.cronologia.Ora();
    FilettoStampa(canvas, k, *filetto, PixelDellaFoto(canvas, k, slot, pagina));
    c.cronologia.Segna(NomeCopiaStampa(slot) + QStringLiteral(": cornice"), inizioCornice);
  } else if (!slot.Cornice.isEmpty() && !aFiletto) {
    const qint64 inizioCornice = c.cronologia.Ora();
    const QString forma = FileFormaCornice(slot);
    if (QFileInfo(forma).isFile()) {
      QString e;
      if (!MettiAlfa(c, canvas, forma, e)) {
        errore = QStringLiteral("cornice %1 (%2)").arg(forma, e);
        return false;
      }
    }
    if (!MetteCorniceStampa(c, canvas, k, slot, errore)) return false;
    c.cronologia.Segna(NomeCopiaStampa(slot) + QStringLiteral(": cornice"), inizioCornice);
  }
  return true;
}

// The layer of the layers file that carries the slot's photo: found by its data string.
int LivelloDelloSlot(const imaging::ImageCanvas& sorgente, const DatiFoto& slot) {
  for (int j = 1; j < sorgente.LayersCount(); ++j) {
    const CampiLivello campi = CampiDaStringa(sorgente.LayersGetName(j));
    if (campi[CampoNomeFotoLocale].compare(slot.NomeFotoLocale, Qt::CaseInsensitive) == 0) return j;
  }
  return -1;
}

// One photo at print size, place, rotation, shadow and opacity (the photo step). It needs no
// other layer of the page, so any worker makes it and the page takes it as it is.
bool FotoStampa(Contesto& c, const PostoFoto& posto, const DatiFoto& slot, double S, int b,
                FotoPronta& pronta, QString& errore) {
  const double Lw = posto.w, Lh = posto.h;
  const double Wp = S * Lw, Hp = S * Lh, X = S * posto.x, Y = S * posto.y;
  imaging::ImageCanvas canvas;
  const int k = canvas.LayersAdd();
  if (!EffettiStampa(c, canvas, k, slot, QSizeF(Lw, Lh), QSize(Pixel(Wp), Pixel(Hp)), errore))
    return false;
  canvas.LayersCurrent(k);
  canvas.LayersSetResampleFilter(k, c.L.filtro);
  const bool incorniciata = !slot.Cornice.isEmpty();  // this photo's own flag
  const double m = incorniciata ? 0.3 * Hp / 100 : 0;
  const QString nome = NomeCopiaStampa(slot);
  if (slot.Ombra == 1) {
    const qint64 inizio = c.cronologia.Ora();
    // Drawn at the picture's pixels as the page draws it at the box's: it then takes the same
    // share of the photo once the two are brought to their box.
    canvas.LayersFixSizes(k);
    const double r = RaggioOmbra * PixelDellaFoto(canvas, k, slot, QSizeF(Lw, Lh));
    canvas.LayersAddShadow(r, Pixel(r), Pixel(r), true, QStringLiteral("50,50,50"));
    c.cronologia.Segna(nome + QStringLiteral(": ombra"), inizio);
  }
  const bool ruotata = slot.Rotazione != 0;
  if (!c.L.albumPrima421) {
    if (ruotata) {
      // Turned and brought to its box in one sampling: the turned picture is never made whole.
      const qint64 inizio = c.cronologia.Ora();
      canvas.LayersFixSizes(k);
      canvas.LayersSetRotation(k, slot.Rotazione);
      canvas.LayersFixRotationToSize(k, Pixel(Wp), Pixel(Hp));
      c.cronologia.Segna(nome + QStringLiteral(": girata"), inizio);
    }
    canvas.LayersSetWidth(k, Pixel(Wp));
    canvas.LayersSetHeight(k, Pixel(Hp));
  } else if (ruotata) {
    const double R = slot.RapportoDim != 0 ? slot.RapportoDim : (Lh > 0 ? Lw / Lh : 1);
    if (slot.Orientamento == u"O") {
      canvas.LayersSetWidth(k, Pixel(S * Lw));
      canvas.LayersSetHeight(k, Pixel(S * Lw / R));
    } else {
      canvas.LayersSetHeight(k, Pixel(Lh * S));
      canvas.LayersSetWidth(k, Pixel(Lh * S * R));
    }
    canvas.LayersFixSizes(k);
    canvas.LayersSetRotation(k, slot.Rotazione);
    canvas.LayersFixRotation(k);
    if (slot.Orientamento == u"V")
      canvas.Resample(-1, Pixel(Lh * S - m));
    else
      canvas.Resample(Pixel(S * Lw), -1);
  } else {
    canvas.LayersSetWidth(k, Pixel(Wp));
    canvas.LayersSetHeight(k, Pixel(Hp - m));
  }
  const qint64 inizio = c.cronologia.Ora();
  canvas.LayersFixSizes(k);
  c.cronologia.Segna(nome + QStringLiteral(": alla misura"), inizio);
  const imaging::Layer& l = canvas.LayerAt(k);
  pronta = {l.image,  Pixel(X) + b,     Pixel(Y) + b,     l.width,
            l.height, slot.Trasparenza, l.resampleFilter, l.rotation};
  return true;
}

// The layers file of the picture: the place of each filled slot's photo.
void LeggiPosti(Disegno& k) {
  imaging::ImageCanvas sorgente;
  sorgente.SetFileLimits(LimitiFilePagina());
  // The boxes alone: the layers' pictures (the page as the editor shows it) are not drawn.
  if (!QFileInfo(k.fileLivelli).isFile() || !sorgente.LayersLoadFromFile(k.fileLivelli, false)) {
    k.erroreFile = k.nome + QStringLiteral(": file dei livelli ") + k.fileLivelli +
                   QStringLiteral(" mancante o illeggibile");
    return;
  }
  for (int i = 1; i <= UltimoSlot; ++i) {
    const DatiFoto& slot = k.pagina->Foto[size_t(i)];
    if (slot.NomeFotoLocale.isEmpty()) continue;
    PostoFoto p;
    p.slot = i;
    const int j = LivelloDelloSlot(sorgente, slot);
    if (j >= 0) {
      p.trovata = true;
      p.x = sorgente.LayersGetPosX(j);
      p.y = sorgente.LayersGetPosY(j);
      p.w = sorgente.LayersGetWidth(j);
      p.h = sorgente.LayersGetHeight(j);
    }
    k.posti.push_back(p);
  }
}

}  // namespace

QString FileSegnoDiTaglio(const char* nome) {
  return PercorsoProgrammaLettura(QStringLiteral("effetti/") + QString::fromLatin1(nome));
}

QStringList EffettiDellaFoto(const DatiFoto& slot) {
  QStringList f;
  const bool aFiletto = CorniceAFiletto(slot);
  if (FilettoDellaFoto(slot, aFiletto)) return f;
  if (!slot.Maschera.isEmpty()) f << FileMaschera(slot);
  if (slot.Cornice.isEmpty() || aFiletto) return f;
  const QString forma = FileFormaCornice(slot);
  if (QFileInfo(forma).isFile()) f << forma;
  f << FileCornice(slot).file;
  return f;
}

bool FaiFoto(Contesto& c, Disegno& k, int i, FotoPronta& pronta, QString& errore) {
  std::call_once(k.letto, [&] { LeggiPosti(k); });
  if (!k.erroreFile.isEmpty()) return false;  // the picture says why
  const PostoFoto& posto = k.posti[size_t(i)];
  const DatiFoto& slot = k.pagina->Foto[size_t(posto.slot)];
  if (!posto.trovata) {
    errore = k.nome + QStringLiteral(": nel file dei livelli manca la foto ") +
             slot.NomeFotoLocale.mid(1);
    return false;
  }
  const qint64 inizio = c.cronologia.Ora();
  QString e;
  if (!FotoStampa(c, posto, slot, k.S, c.L.abbondanza, pronta, e)) {
    errore = k.nome + QStringLiteral(": ") + e;
    return false;
  }
  c.cronologia.Segna(NomeCopiaStampa(slot) + QStringLiteral(": al suo posto"), inizio);
  if (c.progresso) ++c.progresso->fotoFatte;
  return true;
}

QImage FaiSfondo(Contesto& c, const SfondoComune& s, const QString& scratch, QString& errore) {
  QImage fondo = s.copertina ? SfondoCopertina(s.file, s.misura, c.L.abbondanza, errore)
                             : SfondoPagina(c, s.file, s.personale, scratch, errore);
  if (fondo.isNull()) return {};
  imaging::ImageCanvas canvas;
  // The canvas brings it to its own format as the picture's first layer would.
  canvas.SetCurrentImage(std::exchange(fondo, QImage()));
  TonaSfondo(canvas, s.grigio, s.seppia);
  QImage im = canvas.CurrentImage();
  canvas.SetCurrentImage(QImage());
  return im;
}

}  // namespace q4::stampa

namespace q4 {

bool Mette_Ombra(imaging::ImageCanvas& canvas, int foto, const DatiFoto& slot) {
  const QString file = PercorsoProgrammaLettura(
      stampa::CartellaEffetto(QStringLiteral("cornici"), slot) + QStringLiteral("ombra.psd"));
  imaging::LoadedImage li;
  QString e;
  if (!QFileInfo(file).isFile() || !imaging::ReadImageFile(file, li, e)) return false;
  const int W = canvas.LayersGetWidth(foto), H = canvas.LayersGetHeight(foto);
  const int X = canvas.LayersGetPosX(foto), Y = canvas.LayersGetPosY(foto);
  const double dx = slot.Orientamento == u"V" ? W * 3.2 / 100 : 0;
  const double dy = slot.Orientamento == u"V" ? W * 2.6 / 100 : 0;
  const int o = canvas.LayersAdd();
  canvas.SetCurrentImage(li.image);
  canvas.LayersSetWidth(o, stampa::Pixel(W + dx));
  canvas.LayersSetHeight(o, stampa::Pixel(H + dy));
  canvas.LayersSetPosX(o, X);
  canvas.LayersSetPosY(o, Y);
  canvas.LayersFixSizes();
  // Under the photo: the shadow layer goes below it before the two are merged.
  canvas.LayersMove(o, foto);
  canvas.LayersMergePair(foto, foto + 1);
  canvas.LayersFixSizes();
  return true;
}

}  // namespace q4
