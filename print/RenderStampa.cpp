#include "print/RenderStampa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "album/LivelliCanvas.h"
#include "album/StringaDatiLivello.h"
#include "editing/photos/Effetti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/Lavoratori.h"
#include "platform/fs/FileAtomico.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/ImagePdf.h"
#include "platform/imaging/Resampler.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

constexpr int kQualita = 100;
constexpr int kDpi = 300;

int Pixel(double v) { return int(std::nearbyint(v)); }

// The effect pictures of the installation (print frames, masks, crop marks), each decoded once a
// job and shared by the workers. Different pictures decode at the same time (a worker after a
// crop mark does not wait for another's print frame); a PSD is read by one worker at a time.
// A frame or mask brought to a photo's size is kept too: the photos of a job mostly come in a
// few sizes, and the same effect resampled to the same size is the same picture.
class PictureEffetti {
 public:
  // The picture, or a null one when the file is missing or unreadable (`errore` then says why).
  QImage Prendi(const QString& percorso, QString& errore) {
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

  // Whether the picture of the file is being read by some thread: Prendi would wait for it.
  bool InLettura(const QString& percorso) {
    std::lock_guard<std::mutex> g(m_);
    const auto it = cache_.find(ChiaveDi(percorso, QSize(), -1));
    return it != cache_.end() && !it->second->letta;
  }

  // The picture resampled to `misura` by `filtro`, as imaging::Resampled makes it.
  QImage AllaMisura(const QString& percorso, QSize misura, int filtro, QString& errore) {
    const QImage intera = Prendi(percorso, errore);
    if (intera.isNull() || intera.size() == misura || misura.isEmpty()) return intera;
    const std::shared_ptr<Voce> v = VoceDi(percorso, misura, filtro);
    std::call_once(v->fatta, [&] {
      v->immagine = imaging::Resampled(intera, misura.width(), misura.height(), filtro);
    });
    return v->immagine;
  }

  // The grey of the picture stretched bilinearly to `misura`: the alpha it gives, as a mask, to a
  // photo of that size (imaging::MaskGrey).
  QImage AlfaAllaMisura(const QString& percorso, QSize misura, QString& errore) {
    const QImage intera = Prendi(percorso, errore);
    if (intera.isNull() || misura.isEmpty()) return intera;
    const std::shared_ptr<Voce> v = VoceDi(percorso, misura, kAlfa);
    std::call_once(v->fatta, [&] {
      v->immagine = imaging::MaskGrey(
          imaging::Resampled(intera, misura.width(), misura.height(), imaging::kFilterBilinear));
    });
    return v->immagine;
  }

 private:
  static constexpr int kAlfa = -2;
  // Resampled pictures kept at most, in bytes; the oldest go first.
  static constexpr qint64 kTenuteAlPiu = qint64(64) << 20;
  struct Voce {
    std::once_flag fatta;
    QImage immagine;
    QString errore;
    std::atomic<bool> letta{false};
  };
  using Chiave = std::tuple<QString, int, int, int>;  // file, size, filter (-1: as stored)
  static Chiave ChiaveDi(const QString& percorso, QSize misura, int filtro) {
    return {percorso, misura.width(), misura.height(), filtro};
  }

  std::shared_ptr<Voce> VoceDi(const QString& percorso, QSize misura, int filtro) {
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

  std::mutex m_, psd_;
  std::map<Chiave, std::shared_ptr<Voce>> cache_;
  std::deque<std::pair<Chiave, qint64>> ordine_;
  qint64 tenute_ = 0;
};

// The timeline of a job: each task and step as it ran, on which worker.
class Cronologia {
 public:
  Cronologia() { orologio_.start(); }
  qint64 Ora() const { return orologio_.nsecsElapsed() / 1000; }
  void Segna(QString compito, qint64 inizio) {
    const qint64 fine = Ora();
    std::lock_guard<std::mutex> g(m_);
    tempi_.push_back({std::move(compito), lavoratore, inizio, fine});
  }
  std::vector<TempoCompito> Prendi() {
    std::lock_guard<std::mutex> g(m_);
    return std::move(tempi_);
  }
  static thread_local int lavoratore;  // the worker of the calling thread; -1 the job's own

 private:
  QElapsedTimer orologio_;
  std::mutex m_;
  std::vector<TempoCompito> tempi_;
};
thread_local int Cronologia::lavoratore = -1;

struct Contesto {
  const LavoroStampa& L;
  MisurePagina misure;
  QString cartellaLavoro;  // the hidden folder the set is written into
  PictureEffetti effetti;
  ProgressoStampa* progresso = nullptr;
  Cronologia cronologia;
  imaging::JobRunner strisce;  // codes the stripes of a file written (the job's idle workers help)
};

// The last album page drawn on the plain model, without its photos.
bool PaginaFinaleSemplice(const LavoroStampa& L, int record) {
  return record == L.numeroPagine - 2 &&
         (L.pagine[size_t(record)].NumeroModello == 0 || L.paginaFinale);
}

// The photos the record puts on its print picture.
int FotoDelRecordDaDisegnare(const LavoroStampa& L, int record) {
  if (record < 1 || record >= int(L.pagine.size()) ||
      (record > 1 && PaginaFinaleSemplice(L, record)))
    return 0;
  int n = 0;
  for (int i = 1; i <= UltimoSlot; ++i)
    if (!L.pagine[size_t(record)].Foto[size_t(i)].NomeFotoLocale.isEmpty()) ++n;
  return n;
}

// ---- the print background ------------------------------------------------------------------

// A print background brought to `misura` with the high-quality filter, cut to `taglio` (inside
// it). A JPEG to be enlarged goes from the decoder into the resampler band by band and from
// there straight into the rows of the cut picture, so neither the picture at its own size nor
// the whole resampled one is ever held; the pixels are those of the whole picture decoded,
// resampled and then cut.
// A page's picture goes into a kept buffer, for the next page to take; the cover's, of a size no
// other picture of the job has, does not, so it takes no room there once it is written.
QImage SfondoAllaMisura(const QString& percorso, const imaging::ImageParams& p, QSize misura,
                        QRect taglio, bool daTenere, QString& errore) {
  const QSize origine(p.width, p.height);
  if (p.format == "jpeg" && origine != misura &&
      (misura.width() > origine.width() || misura.height() > origine.height())) {
    QImage sfondo;
    if (daTenere)
      sfondo = imaging::LargeImage(taglio.width(), taglio.height(), QImage::Format_RGB32);
    if (sfondo.isNull()) sfondo = QImage(taglio.size(), QImage::Format_RGB32);
    // One resampler a worker: its filters, made for the first background, serve every page of
    // the same sizes after it.
    thread_local imaging::Resampler r(imaging::ResampleKernel::Lanczos);
    imaging::ImageParams letti;
    bool altrimenti = false;
    if (!sfondo.isNull() &&
        r.BeginInto(origine, false, misura.width(), misura.height(), sfondo, taglio.topLeft())) {
      if (imaging::ReadJpegRows(
              percorso, letti,
              [&](const uchar* righe, qsizetype bpl, int n) { return r.Feed(righe, bpl, n); },
              errore, altrimenti)) {
        if (!r.End()) {
          errore = QStringLiteral("immagine danneggiata: %1").arg(percorso);
          return {};
        }
        return sfondo;
      }
      if (!altrimenti) return {};
      errore.clear();
    }
  }
  imaging::LoadedImage li;
  if (!imaging::ReadImageFile(percorso, li, errore)) return {};
  QImage im = std::move(li.image);
  if (misura != im.size())
    im = imaging::Resampled(im, misura.width(), misura.height(), imaging::kFilterHigh);
  return taglio == im.rect() ? im : imaging::Cropped(im, taglio);
}

// The page's print background, page plus bleed on every side: cut straight out of the file when
// the grown rectangle lies inside it (no decoding of the rest), else the background scaled by
// one factor about its centre first.
QImage SfondoPagina(Contesto& c, const QString& percorso, const QString& scratch, QString& errore) {
  const int b = c.L.abbondanza;
  imaging::ImageParams p;
  if (percorso.isEmpty() || !imaging::ProbeImageFile(percorso, p, errore)) {
    if (errore.isEmpty()) errore = QStringLiteral("nessun file");
    return {};
  }
  const TaglioSfondo t = TaglioSfondoStampa(c.misure, b, QSize(p.width, p.height));
  imaging::LoadedImage li;
  if (t.fattore <= 1 && t.taglio.left() >= 0 && t.taglio.top() >= 0 && t.taglio.right() < p.width &&
      t.taglio.bottom() < p.height && p.format == "jpeg") {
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
  return SfondoAllaMisura(percorso, p, t.scalato, t.taglio & QRect(QPoint(), t.scalato), true,
                          errore);
}

// The cover's print background stretched over the whole cover canvas.
QImage SfondoCopertina(const QString& percorso, QSize misura, QString& errore) {
  imaging::ImageParams p;
  if (percorso.isEmpty() || !imaging::ProbeImageFile(percorso, p, errore)) {
    if (errore.isEmpty()) errore = QStringLiteral("nessun file");
    return {};
  }
  return SfondoAllaMisura(percorso, p, misura, QRect(QPoint(), misura), false, errore);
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

// The crop-mark strips, one per side.
constexpr const char* kSegniDiTaglio[] = {"Rif alto.jpg", "Rif SX.jpg", "Rif DX.jpg",
                                          "Rif basso.jpg"};
QString FileSegnoDiTaglio(const char* nome) {
  return PercorsoProgrammaLettura(QStringLiteral("effetti/") + QString::fromLatin1(nome));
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
  const QString categoria = CategoriaDescrittore(slot.Cornice).trimmed();
  const FileDellaCornice fc = FileCornice(slot);
  const QString& file = fc.file;
  const bool haPng = fc.png;
  const int W = canvas.LayersGetWidth(k), H = canvas.LayersGetHeight(k);
  const int X = canvas.LayersGetPosX(k), Y = canvas.LayersGetPosY(k);
  const double R = slot.RapportoDim != 0 ? slot.RapportoDim : (H > 0 ? double(W) / H : 1);
  const int filtro = c.L.filtro;

  if (!haPng && categoria == u"filetti") {
    QString e;
    const QImage filetto = c.effetti.Prendi(file, e);
    if (filetto.isNull()) {
      errore = QStringLiteral("cornice %1 (%2)").arg(file, e);
      return false;
    }
    const int f = canvas.LayersAdd();
    canvas.SetCurrentImage(filetto);
    canvas.LayersSetResampleFilter(f, filtro);
    canvas.LayersSetPosX(f, X);
    canvas.LayersSetPosY(f, Y);
    canvas.LayersSetWidth(f, W);
    canvas.LayersSetHeight(f, H);
    EffettoAllaMisura(c, canvas, f, file);
    canvas.LayersFixSizes(f);
    canvas.LayersMergePair(k, f);
    return true;
  }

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

// Print copy, stored edits, mask and frame of one photo into the new layer k (Effetti).
bool EffettiStampa(Contesto& c, imaging::ImageCanvas& canvas, int k, const DatiFoto& slot,
                   QSize box, QString& errore) {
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
  if (!slot.Maschera.isEmpty()) {
    const qint64 inizioMaschera = c.cronologia.Ora();
    const QString file = FileMaschera(slot);
    QString e;
    if (!MettiAlfa(c, canvas, file, e)) {
      errore = QStringLiteral("maschera %1 (%2)").arg(file, e);
      return false;
    }
    c.cronologia.Segna(NomeCopiaStampa(slot) + QStringLiteral(": maschera"), inizioMaschera);
  }
  if (!slot.Cornice.isEmpty()) {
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

// Where the layers file puts a filled slot's photo on the page canvas; `trovata` false when the
// file has no layer of that photo.
struct PostoFoto {
  int slot = 0;
  bool trovata = false;
  double x = 0, y = 0, w = 0, h = 0;
};

// A photo made at print size on a canvas of its own, as its page's layer takes it: the picture
// with its size, turn, frame and shadow baked in, and the layer's place, box, opacity and filter.
struct FotoPronta {
  QImage immagine;
  int x = 0, y = 0, w = 0, h = 0, opacita = 255, filtro = 0;
  double rotazione = 0;
};

// One photo at print size, place, rotation, shadow and opacity (the photo step). It needs no
// other layer of the page, so any worker makes it and the page takes it as it is.
bool FotoStampa(Contesto& c, const PostoFoto& posto, const DatiFoto& slot, double S, int b,
                FotoPronta& pronta, QString& errore) {
  const double Lw = posto.w, Lh = posto.h;
  const double Wp = S * Lw, Hp = S * Lh, X = S * posto.x, Y = S * posto.y;
  imaging::ImageCanvas canvas;
  const int k = canvas.LayersAdd();
  if (!EffettiStampa(c, canvas, k, slot, QSize(Pixel(Wp), Pixel(Hp)), errore)) return false;
  canvas.LayersCurrent(k);
  canvas.LayersSetResampleFilter(k, c.L.filtro);
  const bool incorniciata = !slot.Cornice.isEmpty();  // this photo's own flag
  const double m = incorniciata ? 0.3 * Hp / 100 : 0;
  const QString nome = NomeCopiaStampa(slot);
  if (slot.Ombra == 1) {
    const qint64 inizio = c.cronologia.Ora();
    const double r = 1.5 * S;
    canvas.LayersFixSizes(k);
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

// ---- the parts of the job's pictures -------------------------------------------------------
//
// A picture of the job (an album page or the cover) is made of parts that need nothing of each
// other: its background and each of its photos. Any worker makes any part of a picture once the
// picture is open, and the picture is put together once its parts are there, so the parts of a
// few pictures spread over every worker (not one picture a worker) and the last picture of the
// job waits for one part, not for a whole page. Who made which part changes no pixel: the
// picture takes them in slot order.

enum class StatoParte { kLibera, kPresa, kFatta };

// A print background as a picture's first layer takes it: the file brought to the picture's size
// and toned. The pictures that draw the very same file with the same tone at the same size take
// the very same pixels, so it is made once for them all and held only while one of them has yet
// to take it.
struct SfondoComune {
  QString file;
  bool grigio = false, seppia = false;
  bool copertina = false;  // stretched over the cover's canvas of `misura`
  QSize misura;
  int daPrendere = 0;  // pictures that have yet to take it
  StatoParte stato = StatoParte::kLibera;
  bool riuscito = false;
  QImage immagine;
  QString errore;
};

struct FotoParte {
  StatoParte stato = StatoParte::kLibera;
  bool lunga = false;   // with a shadow or a turn: some twice the work of a plain one
  QStringList effetti;  // the effect files it takes
  bool riuscita = false;
  FotoPronta pronta;
  QString errore;
};

// A picture of the job and where its parts stand (under the job's lock, but for what
// LeggiPosti fills once).
struct Disegno {
  int record = 0;
  bool copertina = false;
  const DatiPagina* pagina = nullptr;  // null: no photos of its own
  double S = 1;
  QString fileLivelli, nome;
  int sfondo = -1;  // in the job's backgrounds
  std::once_flag letto;
  QString erroreFile;
  std::vector<PostoFoto> posti;
  std::vector<FotoParte> foto;
  bool preso = false;  // taken to be put together
};

// The layers file of the picture: the place of each filled slot's photo.
void LeggiPosti(Disegno& k) {
  imaging::ImageCanvas sorgente;
  if (!QFileInfo(k.fileLivelli).isFile() || !sorgente.LayersLoadFromFile(k.fileLivelli)) {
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

// Photo i of the picture, made (any worker, the part taken): false with the reason.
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

// Where a picture stands once a part of it ends (under the lock): still waiting for a part,
// ready to be put together, or failed with the reason its own worker would have met first (the
// background, then the layers file, then the first photo in slot order that cannot be made).
enum class Punto { kInAttesa, kPronto, kFallito };
Punto PuntoDel(const Disegno& k, const SfondoComune& s, QString& errore) {
  if (s.stato != StatoParte::kFatta) return Punto::kInAttesa;
  if (!s.riuscito) {
    errore = k.nome + QStringLiteral(": sfondo di stampa ") + s.file + QStringLiteral(" (") +
             s.errore + u')';
    return Punto::kFallito;
  }
  for (const FotoParte& f : k.foto) {
    if (f.stato != StatoParte::kFatta) return Punto::kInAttesa;
    if (f.riuscita) continue;
    errore = !k.erroreFile.isEmpty() ? k.erroreFile
             : !f.errore.isEmpty()   ? f.errore
                                     : k.nome + QStringLiteral(": foto non fatta");
    return Punto::kFallito;
  }
  return Punto::kPronto;
}

// The background itself, made (any worker, the part taken).
QImage FaiSfondo(Contesto& c, const SfondoComune& s, const QString& scratch, QString& errore) {
  QImage fondo = s.copertina ? SfondoCopertina(s.file, s.misura, errore)
                             : SfondoPagina(c, s.file, scratch, errore);
  if (fondo.isNull()) return {};
  imaging::ImageCanvas canvas;
  // The canvas brings it to its own format as the picture's first layer would.
  canvas.SetCurrentImage(std::exchange(fondo, QImage()));
  TonaSfondo(canvas, s.grigio, s.seppia);
  QImage im = canvas.CurrentImage();
  canvas.SetCurrentImage(QImage());
  return im;
}

// A picture of its own with the pixels of `im`, in a kept buffer where one can be had.
QImage CopiaGrande(const QImage& im) {
  QImage copia = imaging::LargeImage(im.width(), im.height(), im.format());
  if (copia.isNull() || copia.bytesPerLine() != im.bytesPerLine()) return im.copy();
  for (int y = 0; y < im.height(); ++y)
    std::memcpy(copia.scanLine(y), im.constScanLine(y), size_t(im.bytesPerLine()));
  return copia;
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

QString FileLivelli(const LavoroStampa& L, int record) {
  return L.percorsoLavoro + QStringLiteral("/pagina ") + QString::number(record) +
         QStringLiteral(".lyr");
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

// Record P at print size, W + 2b by H + 2b, put together from its background and its photos; a
// null picture and the reason when it cannot be made.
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

// The scale of the cover's background, photos and texts: the cover canvas's own. The cover
// keeps the album's printer whatever size the pages and sheets are swapped to.
double ScalaCopertina(const LavoroStampa& L) {
  const QSize base = MisuraCopertina(L.formato, L.laser, false);
  return double(base.width()) / LarghezzaSchermoCopertina(L.formato);
}

// The cover's canvas: back and front cover, spine and bleed.
QSize AreaCopertina(const LavoroStampa& L) {
  const QSize base = MisuraCopertina(L.formato, L.laser, false);
  const double dorso = LarghezzaDorso(L.spessoreCarta, L.numeroPagine, L.paginePerFoglio);
  return {Pixel(base.width() + dorso + 2 * L.abbondanza), base.height() + 2 * L.abbondanza};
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

// Reads back a written file, read once: its size, and the very bytes the encoder wrote, so a cut
// or damaged file fails; the same bytes for the cover's PDF in `byte`.
bool Rileggi(Contesto& c, const QString& percorso, QSize misura,
             const imaging::WrittenBytes& scritti, QByteArray* byte, QString& errore) {
  const qint64 inizio = c.cronologia.Ora();
  QSize riletta;
  if (!imaging::ReadBackJpeg(percorso, byte, riletta, errore, &scritti)) return false;
  if (riletta != misura) {
    errore = QStringLiteral("misura riletta diversa");
    return false;
  }
  c.cronologia.Segna(QFileInfo(percorso).fileName() + QStringLiteral(": rilettura"), inizio);
  return true;
}

// What has a written file's bytes once they are coded, before they go to the file.
using Codificato = std::function<void(const imaging::BytePieces&)>;

// Writes the picture as JPEG (300 dpi, quality 100), its bytes counted into `scritti`.
bool Scrivi(Contesto& c, const QImage& im, const QString& percorso, imaging::WrittenBytes& scritti,
            QString& errore, const Codificato& codificato = {}) {
  const qint64 inizio = c.cronologia.Ora();
  // Pages and the cover come opaque: the page itself when it is RGB32 already.
  const QImage righe = im.convertToFormat(QImage::Format_RGB32);
  if (!imaging::WriteJpegStripes(
          percorso, righe.width(), righe.height(), kQualita, kDpi,
          [&righe](int y0, int n, const imaging::JpegRows& sink) {
            return sink(righe.constScanLine(y0), righe.bytesPerLine(), n);
          },
          errore, &scritti, c.strisce, codificato))
    return false;
  c.cronologia.Segna(QFileInfo(percorso).fileName() + QStringLiteral(": scrittura"), inizio);
  return true;
}

// `n` pixels of row y of the page from column x0 into `riga`; white where the page has none.
void RigaDiPagina(QRgb* riga, const QImage* pagina, int x0, int y, int n) {
  int copiati = 0;
  if (pagina && y < pagina->height() && x0 < pagina->width()) {
    copiati = std::min(n, pagina->width() - x0);
    std::memcpy(riga, reinterpret_cast<const QRgb*>(pagina->constScanLine(y)) + x0,
                size_t(copiati) * sizeof(QRgb));
  }
  std::fill(riga + copiati, riga + n, QRgb(0xffffffff));
}

// The sheet of two pages, written straight from their rows (no picture of the whole sheet is
// made): each page loses its inner bleed; a missing half stays white.
bool ScriviFoglio(Contesto& c, const QImage* sinistra, const QImage* destra,
                  const QString& percorso, QSize& misura, imaging::WrittenBytes& scritti,
                  QString& errore, const Codificato& codificato = {}) {
  const int b = c.L.abbondanza;
  misura = MisuraFoglio(c.misure, b);
  const int W = misura.width(), H = misura.height(), meta = c.misure.larghezza + b;
  QImage sx, dx;  // the rows are copied as they are stored: 32 bits, opaque
  if (sinistra) sx = sinistra->convertToFormat(QImage::Format_RGB32);
  if (destra) dx = destra->convertToFormat(QImage::Format_RGB32);
  const qint64 inizio = c.cronologia.Ora();
  const bool scritto = imaging::WriteJpegStripes(
      percorso, W, H, kQualita, kDpi,
      [&](int da, int quante, const imaging::JpegRows& righe) {
        constexpr int kBanda = 16;
        std::vector<QRgb> banda(size_t(W) * kBanda);
        for (int y0 = da; y0 < da + quante; y0 += kBanda) {
          const int n = std::min(kBanda, da + quante - y0);
          for (int i = 0; i < n; ++i) {
            QRgb* r = banda.data() + size_t(i) * size_t(W);
            RigaDiPagina(r, sinistra ? &sx : nullptr, 0, y0 + i, meta);
            RigaDiPagina(r + meta, destra ? &dx : nullptr, b, y0 + i, W - meta);
          }
          if (!righe(reinterpret_cast<const uchar*>(banda.data()), qsizetype(W) * 4, n))
            return false;
        }
        return true;
      },
      errore, &scritti, c.strisce, codificato);
  if (!scritto) return false;
  c.cronologia.Segna(QFileInfo(percorso).fileName() + QStringLiteral(": scrittura"), inizio);
  return true;
}

bool ScriviPdf(const QString& percorso, const std::vector<std::pair<QByteArray, QSize>>& pagine,
               const LavoroStampa& L, const QString& creatore, QString& errore) {
  imaging::ImagePdf pdf;
  if (!pdf.Open(percorso, errore)) return false;
  pdf.SetCreator(creatore);
  pdf.SetProducer(L.produttorePdf);
  for (const auto& [byte, misura] : pagine) {
    const QSizeF carta = CartaPdf(misura);
    pdf.SetPaperSize(carta.width(), carta.height());
    if (!pdf.AddJpeg(byte, errore)) return false;
  }
  return pdf.Close(errore);
}

// The album's PDF, written while the job runs: the workers leave each picture here once it is
// written, and the job's own thread puts them into the file in their order,
// between its looks at the window, so no worker waits on the PDF and it is not left for the end.
class PdfInCorso {
 public:
  bool Apri(const QString& percorso, const QString& creatore, const LavoroStampa& L, size_t pagine,
            QString& errore) {
    attese_.resize(pagine);
    if (!pdf_.Open(percorso, errore)) return false;
    pdf_.SetCreator(creatore);
    pdf_.SetProducer(L.produttorePdf);
    return true;
  }
  // The picture at place i of the document (any worker).
  void Lascia(size_t i, imaging::BytePieces byte, QSize misura) {
    std::lock_guard<std::mutex> g(m_);
    attese_[i] = {std::move(byte), misura};
  }
  // Whether the next picture is there to be put in.
  bool Pronta() {
    std::lock_guard<std::mutex> g(m_);
    return prossima_ < attese_.size() && attese_[prossima_];
  }
  // Puts the next picture into the file when it is there (the job's thread only); false when it
  // is not there yet or all are in.
  bool ScriviLaProssima(Cronologia& cronologia) {
    std::optional<std::pair<imaging::BytePieces, QSize>> p;
    {
      std::lock_guard<std::mutex> g(m_);
      if (prossima_ >= attese_.size() || !attese_[prossima_]) return false;
      p.swap(attese_[prossima_]);
    }
    const qint64 inizio = cronologia.Ora();
    if (errore_.isEmpty()) {
      const QSizeF carta = CartaPdf(p->second);
      pdf_.SetPaperSize(carta.width(), carta.height());
      pdf_.AddJpeg(p->first, errore_);
    }
    cronologia.Segna(QStringLiteral("pagina %1 del pdf: nel pdf").arg(prossima_ + 1), inizio);
    ++prossima_;
    return true;
  }
  // Every picture left: the rest go in and the file ends (the job's thread only).
  bool Chiudi(Cronologia& cronologia, QString& errore) {
    while (ScriviLaProssima(cronologia)) {
    }
    if (errore_.isEmpty() && prossima_ < attese_.size())
      errore_ = QStringLiteral("pagine mancanti");
    if (!errore_.isEmpty()) {
      errore = errore_;
      return false;
    }
    return pdf_.Close(errore);
  }

 private:
  std::mutex m_;
  imaging::ImagePdf pdf_;
  std::vector<std::optional<std::pair<imaging::BytePieces, QSize>>> attese_;
  size_t prossima_ = 0;
  QString errore_;
};

// The workers of a job, on threads of their own or, when there is one for half the cores or
// more, on threads of Qt's shared pool. Qt's own picture routines (format conversions, smooth
// scaling) split a large picture into parts for that pool and wait for them, unless they
// already run on one of its threads. With that many workers the split only queues each
// worker's parts behind the others' and leaves the worker waiting (and the pool's threads
// waking and sleeping cost kernel time); run on the pool, each worker converts its own
// pictures in place of waiting. Fewer workers keep Qt's help.
// `accanto` runs beside them the same way (a picture it reads waits on no worker's pool thread).
class Lavoratori {
 public:
  Lavoratori(int n, const std::function<void(int)>& lavoro, const std::function<void()>& accanto)
      : n_(n + 1) {
    nelPool_ = n > 1 && 2 * n >= QThread::idealThreadCount();
    if (!nelPool_) {
      thread_.reserve(size_t(n) + 1);
      for (int i = 0; i < n; ++i) thread_.emplace_back(lavoro, i);
      thread_.emplace_back(accanto);
      return;
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    massimoPrima_ = pool->maxThreadCount();
    // Every worker starts at once, beside whatever else the pool runs.
    pool->setMaxThreadCount(std::max(massimoPrima_, pool->activeThreadCount() + n_));
    const auto finito = [this] {
      std::lock_guard<std::mutex> g(m_);
      if (++finiti_ == n_) cv_.notify_all();
    };
    for (int i = 0; i < n; ++i)
      pool->start([lavoro, i, finito] {
        lavoro(i);
        finito();
      });
    pool->start([accanto, finito] {
      accanto();
      finito();
    });
  }
  // Returns once every worker has ended.
  void Attendi() {
    for (std::thread& t : thread_) t.join();
    thread_.clear();
    if (!nelPool_) return;
    std::unique_lock<std::mutex> g(m_);
    cv_.wait(g, [&] { return finiti_ == n_; });
    g.unlock();
    QThreadPool::globalInstance()->setMaxThreadCount(massimoPrima_);
    nelPool_ = false;
  }
  ~Lavoratori() { Attendi(); }

 private:
  const int n_;
  bool nelPool_ = false;
  int massimoPrima_ = 0;
  std::vector<std::thread> thread_;
  std::mutex m_;
  std::condition_variable cv_;
  int finiti_ = 0;
};

// The effect files a photo takes: its mask, its frame's shape and its frame.
QStringList EffettiDellaFoto(const DatiFoto& slot) {
  QStringList f;
  if (!slot.Maschera.isEmpty()) f << FileMaschera(slot);
  if (slot.Cornice.isEmpty()) return f;
  const QString forma = FileFormaCornice(slot);
  if (QFileInfo(forma).isFile()) f << forma;
  f << FileCornice(slot).file;
  return f;
}

// The effect files the photos of these pictures and the crop marks will take, each once, the
// PSDs first: they are the slowest to read, by one worker at a time.
QStringList EffettiDelLavoro(const LavoroStampa& L,
                             const std::vector<std::unique_ptr<Disegno>>& disegni) {
  QStringList psd, altri;
  const auto aggiungi = [&](const QString& f) {
    if (f.isEmpty()) return;
    QStringList& l = f.endsWith(u".psd", Qt::CaseInsensitive) ? psd : altri;
    if (!l.contains(f)) l << f;
  };
  for (const auto& k : disegni)
    for (const FotoParte& f : k->foto)
      for (const QString& e : f.effetti) aggiungi(e);
  if (L.abbondanza > 0 && L.crocini)
    for (const char* segno : kSegniDiTaglio) aggiungi(FileSegnoDiTaglio(segno));
  return psd + altri;
}

// ---- the set in place ------------------------------------------------------------------------
// A job writes its files into a hidden folder beside the output folder,
// ".<album>.in_corso.<id>", and puts them in place only once every one is whole. When the output
// folder holds files already, each namesake the job replaces is first set aside in
// ".<album>.precedente.<id>", beside the list of the names the job puts in place or takes away;
// the list goes once every file is in, and with it the files set aside. A job killed on the way
// leaves those folders, and the next one (or the lab program's start) puts the earlier files back
// from them. Nothing else in the output folder is touched.

const QString kElencoNomi = QStringLiteral(".nomi");

QString CartellaNascosta(const QString& cartellaStampe, const char* tipo, const QString& id) {
  const QFileInfo fi(cartellaStampe);
  return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + u'.' +
         QString::fromLatin1(tipo) + u'.' + id;
}

QString NuovoIdLavoro() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8); }

// A file, a link (even a broken one) or a folder under that name.
bool Esiste(const QString& percorso) {
  const QFileInfo fi(percorso);
  return fi.exists() || fi.isSymLink();
}

// Renames over a file of the target's name, as the system does.
bool Sposta(const QString& da, const QString& a) {
  return ::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

std::function<void(const QString&)>& PuntoPerProva() {
  static std::function<void(const QString&)> p;
  return p;
}
void Punto(const char* nome) {
  if (const auto& p = PuntoPerProva()) p(QString::fromLatin1(nome));
}

// Undoes what a job put in place, from the list in `precedente`: each new file that went in
// leaves (one that has left the job's folder `lavoro`), each file set aside goes back. True when
// all is back (the two hidden folders then go); false leaves them for the next try.
bool RimettiLaSerie(const QString& cartella, const QString& precedente, const QString& lavoro) {
  const fs::Risultato<QByteArray> elenco = fs::LeggiFile(precedente + u'/' + kElencoNomi);
  if (elenco.fallito()) return false;
  const bool lavoroCE = QFileInfo(lavoro).isDir();
  bool tutto = true;
  for (const QString& riga : QString::fromUtf8(elenco.valore).split(u'\n', Qt::SkipEmptyParts)) {
    const QString nome = riga.mid(1);
    if (nome.isEmpty() || nome.contains(u'/') || nome == u"." || nome == u"..") continue;
    const QString visibile = cartella + u'/' + nome, vecchio = precedente + u'/' + nome;
    if (riga.front() == u'+' && lavoroCE && !Esiste(lavoro + u'/' + nome) && !Esiste(vecchio) &&
        Esiste(visibile) && !QFile::remove(visibile))
      tutto = false;
    if (Esiste(vecchio) && !Sposta(vecchio, visibile)) tutto = false;
  }
  if (!tutto) return false;
  QDir(precedente).removeRecursively();
  QDir(lavoro).removeRecursively();
  return true;
}

// Puts the job's files `scritti` from `lavoro` into the output folder over their namesakes and
// takes `tolti` out of it; everything else there stays. All or nothing: on a failure the earlier
// files are back and the output folder is as it was.
bool MettiAPosto(const QString& lavoro, const QString& precedente, const QString& cartella,
                 const QStringList& scritti, const QStringList& tolti, QString& errore) {
  const QFileInfo fi(cartella);
  if (!Esiste(cartella)) {
    // Nothing there to keep: the whole set takes the folder's place at once.
    if (Sposta(lavoro, cartella)) return true;
    errore = QStringLiteral("la cartella ") + cartella + QStringLiteral(" non si può creare");
    return false;
  }
  if (!fi.isDir()) {
    errore = cartella + QStringLiteral(" non è una cartella");
    return false;
  }
  QStringList nomi;  // "+name" goes in, "-name" goes out
  for (const QString& n : scritti) nomi << u'+' + n;
  for (const QString& n : tolti)
    if (!scritti.contains(n)) nomi << u'-' + n;
  for (const QString& n : nomi) {
    const QFileInfo v(cartella + u'/' + n.mid(1));
    if (v.isDir() && !v.isSymLink()) {
      errore = QStringLiteral("nella cartella ") + cartella +
               QStringLiteral(" c'è una cartella di nome ") + n.mid(1) +
               QStringLiteral(": la stampa non la sostituisce");
      return false;
    }
  }
  if (!QDir().mkpath(precedente)) {
    errore = QStringLiteral("la cartella ") + precedente + QStringLiteral(" non si può creare");
    return false;
  }
  const fs::Esito elenco =
      fs::ScriviFileAtomico(precedente + u'/' + kElencoNomi, nomi.join(u'\n').toUtf8() + '\n');
  if (elenco.fallito()) {
    QDir(precedente).removeRecursively();
    errore = QStringLiteral("la cartella ") + cartella +
             QStringLiteral(" non si può aggiornare (") + elenco.descrizione().toLower() + u')';
    return false;
  }
  Punto("elenco scritto");
  QString guasto;
  for (const QString& n : nomi) {
    const QString nome = n.mid(1), visibile = cartella + u'/' + nome;
    if (Esiste(visibile) && !Sposta(visibile, precedente + u'/' + nome)) {
      guasto = nome;
      break;
    }
    if (n.front() == u'+' && !Sposta(lavoro + u'/' + nome, visibile)) {
      guasto = nome;
      break;
    }
    Punto("file messo");
  }
  // The list gone, the new set stands: the files set aside may go.
  if (guasto.isEmpty() && !QFile::remove(precedente + u'/' + kElencoNomi)) guasto = kElencoNomi;
  if (!guasto.isEmpty()) {
    const bool rimessi = RimettiLaSerie(cartella, precedente, lavoro);
    errore = QStringLiteral("il file ") + guasto + QStringLiteral(" della cartella ") + cartella +
             QStringLiteral(" non si può sostituire (è in uso?)");
    if (!rimessi)
      errore += QStringLiteral("; i file di prima sono in ") + precedente +
                QStringLiteral(" e la prossima stampa li rimette al loro posto");
    return false;
  }
  Punto("serie a posto");
  QDir(precedente).removeRecursively();
  QDir(lavoro).removeRecursively();
  return true;
}

// The records a job draws: the range, less the inside front cover where nothing takes it (option
// 2 of paired pages joins it to no sheet; a JPEG job of single pages with the cover does not
// keep its file).
std::vector<int> RecordDaDisegnare(const LavoroStampa& L) {
  std::vector<int> pagine;
  if (!L.conPagine) return pagine;
  for (int r = L.record.primo; r <= L.record.ultimo; ++r) {
    if (r == 2 && L.accoppiate && L.opzioneAccoppiamento == 2) continue;
    if (r == 2 && !L.accoppiate && L.copertina && !L.pdf) continue;
    pagine.push_back(r);
  }
  return pagine;
}

// The sheets of a paired job that hold a page of its range.
std::vector<std::pair<int, int>> FogliDelLavoro(const LavoroStampa& L) {
  std::vector<std::pair<int, int>> coppie;
  if (!L.accoppiate || !L.conPagine) return coppie;
  for (const auto& [s, d] :
       CoppieFogli(NumeroPagineAlbum(L.numeroPagine), L.opzioneAccoppiamento)) {
    const bool sIn = s + 2 >= L.record.primo && s + 2 <= L.record.ultimo;
    const bool dIn = d >= 0 && d + 2 >= L.record.primo && d + 2 <= L.record.ultimo;
    if (sIn || dIn) coppie.emplace_back(s, d);
  }
  return coppie;
}

// The album's PDF takes the sheets, or the pages when they are not paired.
size_t PagineDelPdf(const LavoroStampa& L) {
  if (!L.pdf) return 0;
  return L.accoppiate ? FogliDelLavoro(L).size() : RecordDaDisegnare(L).size();
}

// The inside front cover's own file: after the cover it is not among the prints.
const QString kPaginaZero = NomeFilePagina(0);

}  // namespace

QString NomeFilePagina(int paginaAlbum) {
  return QStringLiteral("pagina_") + QString::number(paginaAlbum).rightJustified(2, u'0') +
         QStringLiteral(".jpg");
}

QString NomeFileFoglio(int sinistra, int destra) {
  return QStringLiteral("pagina_") + QString::number(sinistra).rightJustified(2, u'0') +
         QStringLiteral(" e ") + QString::number(destra).rightJustified(2, u'0') +
         QStringLiteral(".jpg");
}

QStringList FileScrittiDalLavoro(const LavoroStampa& L) {
  QStringList nomi;
  if (!L.accoppiate)
    for (const int r : RecordDaDisegnare(L))
      if (!(r == 2 && L.copertina)) nomi << NomeFilePagina(r - 2);
  for (const auto& [s, d] : FogliDelLavoro(L)) nomi << NomeFileFoglio(s, s + 1);
  if (L.copertina) nomi << QStringLiteral("copertina.jpg");
  if (L.copertina && L.pdf) nomi << QStringLiteral("copertina.pdf");
  if (PagineDelPdf(L) > 0) nomi << L.nomeAlbum + QStringLiteral(".pdf");
  return nomi;
}

QStringList FileToltiDalLavoro(const LavoroStampa& L) {
  return L.copertina ? QStringList{kPaginaZero} : QStringList{};
}

QStringList FileSostituitiDalLavoro(const LavoroStampa& L) {
  QStringList nomi;
  for (const QString& n : FileScrittiDalLavoro(L) + FileToltiDalLavoro(L))
    if (!nomi.contains(n) && Esiste(L.cartellaStampe + u'/' + n)) nomi << n;
  return nomi;
}

void RipulisciLavoriInterrotti(const QString& cartellaJpg, const QString& nomeAlbum) {
  static const QRegularExpression nascosta(
      QStringLiteral("^\\.(.+)\\.(in_corso|precedente)\\.([0-9a-f]{8})$"));
  const QDir d(cartellaJpg);
  // Never through a link: what lies behind it is not the program's.
  const QStringList voci =
      d.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const char* tipo : {"precedente", "in_corso"}) {
    for (const QString& v : voci) {
      const QRegularExpressionMatch m = nascosta.match(v);
      if (!m.hasMatch() || m.captured(2) != QLatin1String(tipo)) continue;
      const QString album = m.captured(1);
      if (!nomeAlbum.isEmpty() && album != nomeAlbum) continue;
      const QString percorso = d.filePath(v);
      if (!QFileInfo(percorso).isDir()) continue;  // gone with its pair already
      if (m.captured(2) == u"in_corso") {
        // Kept while the files it held may still be told from those set aside beside it.
        if (!QFileInfo::exists(CartellaNascosta(d.filePath(album), "precedente", m.captured(3)) +
                               u'/' + kElencoNomi))
          QDir(percorso).removeRecursively();
        continue;
      }
      const QString cartella = d.filePath(album);
      if (QFileInfo::exists(percorso + u'/' + kElencoNomi))
        RimettiLaSerie(cartella, percorso, CartellaNascosta(cartella, "in_corso", m.captured(3)));
      else if (!Esiste(cartella))
        Sposta(percorso, cartella);  // a whole earlier set, its place empty
      else
        QDir(percorso).removeRecursively();  // what a job that stood replaced
    }
  }
}

void ImpostaPuntoStampaPerProva(std::function<void(const QString& punto)> punto) {
  PuntoPerProva() = std::move(punto);
}

int ThreadStampaPredefiniti() { return ThreadCopiaPredefiniti(); }

namespace {

// What a job's memory holds. A worker drawing a page holds its background, its photos at print
// size and the flattened page: about 3.1 pictures of the page's size at the most (measured on
// the reference job: the peak grows by that much with each worker). A drawn page waiting for
// its sheet holds one. Beside them stand the buffers kept in any case and a sheet's two pages.
// The render of a lab machine keeps under 2 GB, whatever memory it has.
struct MemoriaStampa {
  qint64 pagina = 0;         // one page picture, page plus bleed
  qint64 perLavoratore = 0;  // a worker drawing a page
  qint64 budget = 0;
  qint64 fisso = 0;  // the buffers kept in any case and a sheet's two pages
  int lavoratori = 1;
  // What the job counts on for pages drawn and pages waiting: the workers' share and the two
  // pages of a sheet.
  qint64 PerLePagine() const { return lavoratori * perLavoratore + 2 * pagina; }
  // What the budget leaves beyond that: backgrounds made and kept for later pictures may fill
  // it, so that a job on fewer workers than the budget has room for does not make the same
  // background again for each page that takes it.
  qint64 PerGliSfondi() const { return std::max<qint64>(0, budget - fisso - PerLePagine()); }
};

MemoriaStampa PianoMemoria(const LavoroStampa& L, int compiti) {
  MemoriaStampa m;
  const MisurePagina misure =
      MisurePaginaStampa(L.formato, L.laser, L.invertito && L.formato != u"quad");
  m.pagina = qint64(misure.larghezza + 2 * L.abbondanza) * (misure.altezza + 2 * L.abbondanza) * 4;
  m.perLavoratore = m.pagina * 31 / 10;
  constexpr qint64 kMemoriaMassimaStampa = qint64(1900) << 20;
  m.budget = L.memoria > 0 ? L.memoria : std::min(MemoriaCopiaPredefinita(), kMemoriaMassimaStampa);
  m.fisso = qint64(imaging::LargeBuffersKeptAtMost()) + 2 * m.pagina;
  const int thread = std::max(1, L.thread > 0 ? L.thread : ThreadStampaPredefiniti());
  const int perMemoria =
      int(std::max<qint64>(1, (m.budget - m.fisso) / std::max<qint64>(1, m.perLavoratore)));
  m.lavoratori = std::clamp(std::min(thread, perMemoria), 1, std::max(1, compiti));
  return m;
}

}  // namespace

int LavoratoriStampa(const LavoroStampa& L, int compiti) {
  return PianoMemoria(L, compiti).lavoratori;
}

EsitoStampa EseguiLavoroStampa(const LavoroStampa& L, ProgressoStampa* progresso,
                               const std::function<void()>& attesa) {
  // The page-sized buffers the job kept for its own pictures go with it.
  struct Libera {
    ~Libera() { imaging::ForgetLargeBuffers(); }
  } libera;
  const imaging::FreedMemoryKept tieni;
  EsitoStampa esito;
  ProgressoStampa locale;
  ProgressoStampa& pr = progresso ? *progresso : locale;
  Contesto c{L,   MisurePaginaStampa(L.formato, L.laser, L.invertito && L.formato != u"quad"),
             {},  {},
             &pr, {},
             {}};

  // The output folder's parent, then the hidden folder the set is written into.
  const QString padre = QFileInfo(L.cartellaStampe).absolutePath();
  if (!QDir().mkpath(padre)) {
    esito.errori << QStringLiteral("la cartella ") + padre + QStringLiteral(" non si può creare");
    return esito;
  }
  // What a job killed before this one left beside the output folder goes first.
  RipulisciLavoriInterrotti(padre, QFileInfo(L.cartellaStampe).fileName());
  const QString id = NuovoIdLavoro();
  c.cartellaLavoro = CartellaNascosta(L.cartellaStampe, "in_corso", id);
  if (!QDir().mkpath(c.cartellaLavoro)) {
    esito.errori << QStringLiteral("nella cartella ") + padre +
                        QStringLiteral(" non si può scrivere");
    return esito;
  }
  const auto pulisci = [&] { QDir(c.cartellaLavoro).removeRecursively(); };

  // ---- the tasks: pages (in record order), the cover; sheets once their pages exist ----------
  const int P = NumeroPagineAlbum(L.numeroPagine);
  const std::vector<int> pagine = RecordDaDisegnare(L);
  const std::vector<std::pair<int, int>> coppie = FogliDelLavoro(L);
  struct Risultato {
    QString errore;
    QString nome;
  };
  const int nPagine = int(pagine.size());
  const int nCompiti = nPagine + (L.copertina ? 1 : 0);
  std::vector<Risultato> risultatiPagine(static_cast<size_t>(nPagine));
  std::vector<Risultato> risultatiFogli(coppie.size());
  Risultato risultatoCopertina;
  pr.totale = nCompiti + int(coppie.size());
  pr.fatti = 0;
  int foto = L.copertina ? FotoDelRecordDaDisegnare(L, 1) : 0;
  for (const int r : pagine) foto += FotoDelRecordDaDisegnare(L, r);
  pr.fotoTotale = foto;
  pr.fotoFatte = 0;
  // The pictures by task (the pages, then the cover) and the backgrounds they take, one for
  // every picture drawing the same file with the same tone at the same size.
  std::vector<std::unique_ptr<Disegno>> disegni;
  std::vector<SfondoComune> sfondi;
  const auto aggiungi = [&](int record, const DatiPagina* conLeFoto, double S, QString nome,
                            QString file, bool copertina, QSize misura) {
    auto k = std::make_unique<Disegno>();
    k->record = record;
    k->copertina = copertina;
    k->pagina = conLeFoto;
    k->S = S;
    k->fileLivelli = FileLivelli(L, record);
    k->nome = std::move(nome);
    for (int i = 1; i <= UltimoSlot; ++i) {
      if (!conLeFoto || conLeFoto->Foto[size_t(i)].NomeFotoLocale.isEmpty()) continue;
      const DatiFoto& slot = conLeFoto->Foto[size_t(i)];
      FotoParte& f = k->foto.emplace_back();
      f.lunga = slot.Ombra == 1 || slot.Rotazione != 0;
      f.effetti = EffettiDellaFoto(slot);
    }
    const DescrittoreSfondo d = LeggiDescrittoreSfondo(L.pagine[size_t(record)].Sfondo);
    const auto stesso = [&](const SfondoComune& s) {
      return s.file == file && s.grigio == d.Grigio && s.seppia == d.Seppia &&
             s.copertina == copertina && s.misura == misura;
    };
    auto it = std::find_if(sfondi.begin(), sfondi.end(), stesso);
    if (it == sfondi.end()) {
      SfondoComune s;
      s.file = std::move(file);
      s.grigio = d.Grigio;
      s.seppia = d.Seppia;
      s.copertina = copertina;
      s.misura = misura;
      sfondi.push_back(std::move(s));
      it = sfondi.end() - 1;
    }
    ++it->daPrendere;
    k->sfondo = int(it - sfondi.begin());
    disegni.push_back(std::move(k));
  };
  const QSize areaPagina(c.misure.larghezza + 2 * L.abbondanza,
                         c.misure.altezza + 2 * L.abbondanza);
  for (const int r : pagine) {
    const bool finale = PaginaFinaleSemplice(L, r);
    const DatiPagina& p = L.pagine[size_t(r)];
    aggiungi(r, finale ? nullptr : &p, L.scalaStampa, QStringLiteral("pagina %1").arg(r - 2),
             sceltaModello(finale ? 0 : p.NumeroModello, p, L.formato, L.numeroModelloStampa,
                           L.sfondiPersonali),
             false, areaPagina);
  }
  if (L.copertina) {
    const DatiPagina& p = L.pagine[1];
    aggiungi(1, &p, ScalaCopertina(L), QStringLiteral("copertina"),
             sceltaModello(p.NumeroModello, p, L.formato, L.numeroModelloStampa, L.sfondiPersonali),
             true, AreaCopertina(L));
  }
  const QStringList effetti = EffettiDelLavoro(L, disegni);

  PdfInCorso pdf;
  const size_t nPdf = PagineDelPdf(L);
  const QString nomePdf = L.nomeAlbum + QStringLiteral(".pdf");
  if (nPdf > 0) {
    QString e;
    if (!pdf.Apri(c.cartellaLavoro + u'/' + nomePdf,
                  L.accoppiate ? L.creatorePdf : CreatorePdfSenzaEdizione(L.creatorePdf), L, nPdf,
                  e)) {
      esito.errori << nomePdf + QStringLiteral(": ") + e;
      pulisci();
      return esito;
    }
  }

  std::mutex mu;
  std::condition_variable cv;
  // The stripes of files being coded, for idle workers to help with.
  std::vector<std::shared_ptr<imaging::SharedJobs>> strisce;
  c.strisce = [&](size_t n, const std::function<void(size_t)>& job) {
    auto s = std::make_shared<imaging::SharedJobs>(n, job);
    {
      std::lock_guard<std::mutex> g(mu);
      strisce.push_back(s);
    }
    cv.notify_all();
    s->Run();
    std::lock_guard<std::mutex> g(mu);
    std::erase(strisce, s);
  };
  // Pictures of finished pages kept until their sheet is written; a sheet index ready to join.
  std::map<int, QImage> pronte;  // by album page
  std::vector<int> fogliPronti;
  std::vector<int> paginaDelFoglio(size_t(P + 2), -1);
  for (size_t f = 0; f < coppie.size(); ++f) {
    paginaDelFoglio[size_t(coppie[f].first)] = int(f);
    if (coppie[f].second >= 0) paginaDelFoglio[size_t(coppie[f].second)] = int(f);
  }
  const auto completo = [&](int f) {  // both halves there or never to come (under lock)
    const auto [s, d] = coppie[size_t(f)];
    const auto presente = [&](int pg) {
      if (pg < 0) return true;
      if (pg + 2 < L.record.primo || pg + 2 > L.record.ultimo) return true;
      if (L.opzioneAccoppiamento == 2 && pg == 0) return true;
      return pronte.count(pg) > 0;
    };
    return presente(s) && presente(d);
  };
  bool fallito = false;
  int attivi = 0;  // parts, pictures and sheets being made
  const MemoriaStampa memoria = PianoMemoria(L, nCompiti + int(coppie.size()));
  const int n = memoria.lavoratori;
  // The pictures open for their parts, in the order they were opened: the cover, the largest
  // picture, first (opened last it would finish alone), then the pages in order, so a sheet's
  // pages finish close together.
  std::vector<int> aperti;
  int prossimo = 0;  // the next picture to open, in that order
  int composti = 0;  // pictures put together
  const auto disegnoNumero = [&](int k) { return !L.copertina ? k : k == 0 ? nPagine : k - 1; };
  const auto byteSfondo = [&](const SfondoComune& s) {
    return qint64(s.misura.width()) * s.misura.height() * 4;
  };
  // What the job holds (under lock): each open picture its background and its photos (about two
  // pictures of its size), each background made and still to be taken (beyond the room the
  // budget leaves for them), each page waiting for its sheet, and beside them what each worker
  // makes a part in (a page at the most).
  const auto costoDisegno = [&](int t) {
    return 2 * byteSfondo(sfondi[size_t(disegni[size_t(t)]->sfondo)]);
  };
  const auto tenuti = [&] {
    qint64 b = qint64(n) * memoria.pagina + qint64(pronte.size()) * memoria.pagina;
    for (const int t : aperti) b += costoDisegno(t);
    qint64 sfondiTenuti = 0;
    for (const SfondoComune& s : sfondi)
      if (!s.immagine.isNull()) sfondiTenuti += byteSfondo(s);
    return b + std::max<qint64>(0, sfondiTenuti - memoria.PerGliSfondi());
  };
  // Whether the k-th picture to open fits in the memory counted on beside what is held (under
  // lock).
  const auto entra = [&](int k) {
    return tenuti() + costoDisegno(disegnoNumero(k)) <= memoria.PerLePagine();
  };
  // The backgrounds made and held for pictures none of which is open yet let go (under lock).
  const auto lasciaSfondi = [&] {
    for (size_t g = 0; g < sfondi.size(); ++g) {
      SfondoComune& s = sfondi[g];
      if (s.immagine.isNull() || std::any_of(aperti.begin(), aperti.end(), [&](int t) {
            return disegni[size_t(t)]->sfondo == int(g);
          }))
        continue;
      s.immagine = QImage();
      s.stato = StatoParte::kLibera;
      s.riuscito = false;
    }
  };
  // The failure of a picture, as soon as its parts tell it (under lock).
  const auto guarda = [&](int t) {
    Disegno& k = *disegni[size_t(t)];
    QString e;
    if (k.preso || PuntoDel(k, sfondi[size_t(k.sfondo)], e) != Punto::kFallito) return;
    Risultato& r = t < nPagine ? risultatiPagine[size_t(t)] : risultatoCopertina;
    if (r.errore.isEmpty()) r.errore = e;
    fallito = true;
  };
  // Written files outside the album's PDF waiting to be read back, by a thread of their own
  // beside the workers (it takes little memory and no page to draw) and by workers with nothing
  // left to draw.
  struct DaRileggere {
    QString percorso;
    QSize misura;
    imaging::WrittenBytes scritti;
    bool copertina = false;
    Risultato* risultato = nullptr;
    QString prefisso;  // of its error
  };
  std::deque<DaRileggere> daRileggere;
  int inRilettura = 0;
  bool lavoratoriFiniti = false;

  // A file of the album's PDF, at place `posto` of it: its bytes go into the PDF as soon as they
  // are coded, while its worker writes the file and reads it back at once (a read and a sum, no
  // decode), so the last sheet's way to the disk and into the PDF run side by side. A file that
  // fails its check fails the job, PDF and all.
  const auto alPdf = [&](int posto, const QSize& misura) -> Codificato {
    return [&, posto](const imaging::BytePieces& byte) {
      pdf.Lascia(size_t(posto), byte, misura);
      // Under the lock, so that the job's thread, which looks for it there before it waits,
      // either sees it or is waiting already.
      { std::lock_guard<std::mutex> g(mu); }
      cv.notify_all();
    };
  };
  // One written file read back (counted in inRilettura by whoever took it); the cover's PDF is
  // made of it; or the job fails with its error.
  const auto rileggiUno = [&](DaRileggere v) {
    const qint64 inizio = c.cronologia.Ora();
    QString e;
    QByteArray byte;
    const bool pdfCopertina = v.copertina && L.pdf;
    bool riletto = Rileggi(c, v.percorso, v.misura, v.scritti, pdfCopertina ? &byte : nullptr, e);
    if (!riletto) {
      e = v.prefisso + e;
    } else if (pdfCopertina) {
      // The cover's own PDF, of its one picture.
      riletto = ScriviPdf(c.cartellaLavoro + QStringLiteral("/copertina.pdf"), {{byte, v.misura}},
                          L, CreatorePdfSenzaEdizione(L.creatorePdf), e);
      if (!riletto) e = QStringLiteral("copertina.pdf: ") + e;
    }
    c.cronologia.Segna(QStringLiteral("rilettura ") + QFileInfo(v.percorso).fileName(), inizio);
    {
      std::lock_guard<std::mutex> g(mu);
      if (!riletto) {
        v.risultato->errore = e;
        fallito = true;
      }
      --inRilettura;
    }
    cv.notify_all();
  };

  // What a worker takes next.
  struct Unita {
    enum Tipo { kSfondo, kFoto, kComponi, kFoglio } tipo = kSfondo;
    int indice = -1, foto = -1;
  };

  // The parts (background and photos) of the pictures from the k-th to open to the last.
  std::vector<int> partiDa(size_t(nCompiti) + 1, 0);
  for (int k = nCompiti - 1; k >= 0; --k)
    partiDa[size_t(k)] =
        partiDa[size_t(k) + 1] + 1 + int(disegni[size_t(disegnoNumero(k))]->foto.size());

  const auto lavoratore = [&](int indice) {
    Cronologia::lavoratore = indice;
    for (;;) {
      Unita u;
      // A picture to put together: its background (the last picture to need it takes it as it
      // is, the others a copy to draw on) and its photos, in slot order, taken with the picture
      // itself, so no background is let go between the two.
      QImage fondo;
      bool comune = false;
      std::vector<FotoPronta> foto;
      {
        std::unique_lock<std::mutex> g(mu);
        std::optional<DaRileggere> rilettura;
        std::shared_ptr<imaging::SharedJobs> aiuto;
        // The first free part of the open pictures, in the order they were opened: the
        // background (the largest part), then the photos in slot order.
        const auto parteLibera = [&] {
          // Picture t's first free photo (only a long one, with `lunga`; with `inAttesa` too
          // one whose effect file another thread is reading).
          const auto foto = [&](int t, bool lunga, bool inAttesa) {
            std::vector<FotoParte>& f = disegni[size_t(t)]->foto;
            for (size_t i = 0; i < f.size(); ++i)
              if ((f[i].lunga || !lunga) && f[i].stato == StatoParte::kLibera &&
                  (inAttesa ||
                   std::none_of(f[i].effetti.begin(), f[i].effetti.end(),
                                [&](const QString& e) { return c.effetti.InLettura(e); }))) {
                f[i].stato = StatoParte::kPresa;
                u = {Unita::kFoto, t, int(i)};
                return true;
              }
            return false;
          };
          // A photo whose frame or mask another thread is reading would only wait for it: it
          // goes when no other part is free.
          for (const bool inAttesa : {false, true}) {
            // Once every picture is open, the long photos of any of them go first, so the job
            // does not end on one of them while the other workers stand idle.
            if (prossimo >= nCompiti)
              for (const int t : aperti) {
                if (sfondi[size_t(disegni[size_t(t)]->sfondo)].stato == StatoParte::kLibera) break;
                if (foto(t, true, inAttesa)) return true;
              }
            for (const int t : aperti) {
              Disegno& k = *disegni[size_t(t)];
              SfondoComune& s = sfondi[size_t(k.sfondo)];
              if (s.stato == StatoParte::kLibera) {
                s.stato = StatoParte::kPresa;
                u = {Unita::kSfondo, k.sfondo, -1};
                return true;
              }
              if (foto(t, false, inAttesa)) return true;
            }
          }
          return false;
        };
        for (;;) {
          if (fallito || pr.annulla) return;
          // The stripes of a file being coded go first: they are short, and its sheet (often
          // the job's last) waits for them.
          const auto aperte = std::find_if(strisce.begin(), strisce.end(),
                                           [](const auto& s) { return !s->AllTaken(); });
          if (aperte != strisce.end()) {
            aiuto = *aperte;
            break;
          }
          // A picture whose parts are all there is put together first: it lets its photos go
          // and brings its sheet nearer.
          const auto pronto = std::find_if(aperti.begin(), aperti.end(), [&](int t) {
            QString e;
            return PuntoDel(*disegni[size_t(t)], sfondi[size_t(disegni[size_t(t)]->sfondo)], e) ==
                   Punto::kPronto;
          });
          if (pronto != aperti.end()) {
            u = {Unita::kComponi, *pronto, -1};
            Disegno& k = *disegni[size_t(*pronto)];
            k.preso = true;
            aperti.erase(pronto);
            SfondoComune& s = sfondi[size_t(k.sfondo)];
            comune = --s.daPrendere > 0;
            fondo = comune ? s.immagine : std::exchange(s.immagine, QImage());
            for (FotoParte& f : k.foto) foto.push_back(std::exchange(f.pronta, FotoPronta()));
            break;
          }
          // A ready sheet, the first in the PDF's order, so the PDF goes on filling; its pages
          // leave memory once it is written.
          if (!fogliPronti.empty()) {
            const auto primo = std::min_element(fogliPronti.begin(), fogliPronti.end());
            u = {Unita::kFoglio, *primo, -1};
            fogliPronti.erase(primo);
            break;
          }
          // The last pictures open together once their parts are no more than the workers:
          // their long photos then start first, not each behind the short parts of the
          // picture before it, so the job does not end on one of them.
          if (prossimo < nCompiti && partiDa[size_t(prossimo)] <= n && entra(prossimo)) {
            while (prossimo < nCompiti && entra(prossimo))
              aperti.push_back(disegnoNumero(prossimo++));
            continue;  // one of them may be whole already
          }
          if (parteLibera()) break;
          // No free part: the next picture opens, while the memory counted on holds it beside
          // what is made and waiting (or when nothing else is under way). Backgrounds held for
          // pictures not yet open go first when it would not: those pictures make them anew.
          if (prossimo < nCompiti) {
            if (!entra(prossimo)) lasciaSfondi();
            if (entra(prossimo) || attivi == 0) {
              aperti.push_back(disegnoNumero(prossimo++));
              continue;
            }
          }
          if (!daRileggere.empty()) {
            rilettura = std::move(daRileggere.front());
            daRileggere.pop_front();
            ++inRilettura;
            break;
          }
          if (attivi == 0) return;
          cv.wait(g);
        }
        if (rilettura) {
          g.unlock();
          rileggiUno(std::move(*rilettura));
          continue;
        }
        if (aiuto) {
          g.unlock();
          // Logged as a task of its own: the timeline would show the worker idle otherwise.
          const qint64 inizio = c.cronologia.Ora();
          while (aiuto->TakeOne()) {
          }
          c.cronologia.Segna(QStringLiteral("strisce di un file"), inizio);
          continue;
        }
        ++attivi;
      }
      // A part taken may leave others for the workers waiting.
      cv.notify_all();
      const qint64 inizio = c.cronologia.Ora();
      QString nomeCompito;
      if (u.tipo == Unita::kSfondo) {
        const SfondoComune& s = sfondi[size_t(u.indice)];
        nomeCompito = QStringLiteral("sfondo ") + QFileInfo(s.file).fileName();
        QString e;
        QImage im =
            FaiSfondo(c, s, c.cartellaLavoro + QStringLiteral("/.sfondo_%1.jpg").arg(u.indice), e);
        std::lock_guard<std::mutex> g(mu);
        SfondoComune& f = sfondi[size_t(u.indice)];
        f.stato = StatoParte::kFatta;
        f.riuscito = !im.isNull();
        f.immagine = std::move(im);
        f.errore = e;
        for (const int t : aperti)
          if (disegni[size_t(t)]->sfondo == u.indice) guarda(t);
      } else if (u.tipo == Unita::kFoto) {
        Disegno& k = *disegni[size_t(u.indice)];
        FotoPronta pronta;
        QString e;
        const bool riuscita = FaiFoto(c, k, u.foto, pronta, e);
        nomeCompito = QStringLiteral("foto ") + k.nome + u' ' + QString::number(u.foto + 1);
        std::lock_guard<std::mutex> g(mu);
        FotoParte& f = k.foto[size_t(u.foto)];
        f.stato = StatoParte::kFatta;
        f.riuscita = riuscita;
        f.pronta = std::move(pronta);
        f.errore = e;
        guarda(u.indice);
      } else if (u.tipo == Unita::kFoglio) {
        const int foglio = u.indice;
        const auto [s, d] = coppie[size_t(foglio)];
        QImage sx, dx;
        {
          std::lock_guard<std::mutex> g(mu);
          if (pronte.count(s)) sx = pronte[s];
          if (d >= 0 && pronte.count(d)) dx = pronte[d];
        }
        Risultato& r = risultatiFogli[size_t(foglio)];
        r.nome = NomeFileFoglio(s, s + 1);
        nomeCompito = QStringLiteral("foglio ") + r.nome;
        QString e;
        QSize misura;
        imaging::WrittenBytes scritti;
        const QString percorso = c.cartellaLavoro + u'/' + r.nome;
        const bool scritto =
            ScriviFoglio(c, sx.isNull() ? nullptr : &sx, dx.isNull() ? nullptr : &dx, percorso,
                         misura, scritti, e, nPdf == 0 ? Codificato() : alPdf(foglio, misura)) &&
            (nPdf == 0 || Rileggi(c, percorso, misura, scritti, nullptr, e));
        const QString prefisso = QStringLiteral("foglio ") + r.nome + QStringLiteral(": ");
        if (!scritto) r.errore = prefisso + e;
        std::lock_guard<std::mutex> g(mu);
        // The sheet is written: its pages may go.
        pronte.erase(s);
        if (d >= 0) pronte.erase(d);
        if (!r.errore.isEmpty())
          fallito = true;
        else if (nPdf == 0)
          daRileggere.push_back({percorso, misura, scritti, false, &r, prefisso});
        ++pr.fatti;
      } else {
        const int compito = u.indice;
        Disegno& k = *disegni[size_t(compito)];
        Risultato& r = compito < nPagine ? risultatiPagine[size_t(compito)] : risultatoCopertina;
        if (comune) {
          const qint64 copia = c.cronologia.Ora();
          fondo = CopiaGrande(fondo);
          c.cronologia.Segna(k.nome + QStringLiteral(": sfondo copiato"), copia);
        }
        QString e;
        QImage im;
        int paginaAlbum = -1;
        if (!k.copertina) {
          paginaAlbum = k.record - 2;
          r.nome = NomeFilePagina(paginaAlbum);
          nomeCompito = QStringLiteral("pagina ") + r.nome;
          im = ComponiPagina(c, k.record, std::move(fondo), std::move(foto), e);
        } else {
          r.nome = QStringLiteral("copertina.jpg");
          nomeCompito = QStringLiteral("copertina");
          im = ComponiCopertina(c, std::move(fondo), std::move(foto));
        }
        if (im.isNull()) {
          r.errore = e;
        } else if (!(L.accoppiate && paginaAlbum >= 0)) {
          // Single pages and the cover are files of the set; paired pages live on in their sheet.
          const QString percorso = c.cartellaLavoro + u'/' + r.nome;
          imaging::WrittenBytes scritti;
          const bool inPdf = paginaAlbum >= 0 && nPdf > 0;
          const QSize misura = im.size();
          if (Scrivi(c, im, percorso, scritti, e, inPdf ? alPdf(compito, misura) : Codificato()) &&
              (!inPdf || Rileggi(c, percorso, misura, scritti, nullptr, e))) {
            Punto("file scritto");
            if (!inPdf) {
              std::lock_guard<std::mutex> g(mu);
              daRileggere.push_back({percorso, im.size(), scritti, paginaAlbum < 0, &r,
                                     r.nome + QStringLiteral(": ")});
            }
          } else {
            r.errore = r.nome + QStringLiteral(": ") + e;
          }
        }
        std::lock_guard<std::mutex> g(mu);
        ++composti;
        ++pr.fatti;
        if (!r.errore.isEmpty()) {
          fallito = true;
        } else if (L.accoppiate && paginaAlbum >= 0) {
          pronte[paginaAlbum] = im;
          const int f =
              paginaAlbum < int(paginaDelFoglio.size()) ? paginaDelFoglio[size_t(paginaAlbum)] : -1;
          if (f >= 0 && completo(f)) fogliPronti.push_back(f);
        }
      }
      c.cronologia.Segna(nomeCompito, inizio);
      {
        std::lock_guard<std::mutex> g(mu);
        --attivi;
      }
      cv.notify_all();
    }
  };

  // Nothing is written yet while the first pages are drawn: the effects they will take are read
  // beside them meanwhile, so that no worker waits on another's first read of a frame or mask
  // (the same pictures, read once a job as before).
  const auto leggiEffetti = [&] {
    Cronologia::lavoratore = n + 1;
    for (const QString& f : effetti) {
      {
        std::lock_guard<std::mutex> g(mu);
        if (fallito || pr.annulla || !daRileggere.empty()) break;
      }
      const qint64 inizio = c.cronologia.Ora();
      QString e;
      c.effetti.Prendi(f, e);
      c.cronologia.Segna(QFileInfo(f).fileName() + QStringLiteral(": effetto letto"), inizio);
    }
  };

  const auto rilettore = [&](int indice) {
    Cronologia::lavoratore = indice;
    for (;;) {
      DaRileggere v;
      {
        std::unique_lock<std::mutex> g(mu);
        cv.wait(g,
                [&] { return !daRileggere.empty() || lavoratoriFiniti || fallito || pr.annulla; });
        if (fallito || pr.annulla || daRileggere.empty()) return;
        v = std::move(daRileggere.front());
        daRileggere.pop_front();
        ++inRilettura;
      }
      rileggiUno(std::move(v));
    }
  };

  esito.threadUsati = n;
  // Pages are handed out in order, so a sheet's pages finish close together. A worker draws the
  // next page while the memory counted on holds it beside the pages drawn and waiting, and
  // joins a ready sheet otherwise: the last pages start as early as they can, and the sheets
  // fill the workers that have no page left.
  Lavoratori lavoratori(n, lavoratore, leggiEffetti);
  std::thread rilettura(rilettore, n);
  // The calling thread runs the window: its bars and Cancel.
  {
    std::unique_lock<std::mutex> g(mu);
    for (;;) {
      const bool finito = fallito || pr.annulla ||
                          (prossimo >= nCompiti && attivi == 0 && fogliPronti.empty() &&
                           daRileggere.empty() && inRilettura == 0);
      if (finito) break;
      g.unlock();
      const bool scritta = nPdf > 0 && pdf.ScriviLaProssima(c.cronologia);
      if (attesa) attesa();
      g.lock();
      if (!scritta && !(nPdf > 0 && pdf.Pronta())) cv.wait_for(g, std::chrono::milliseconds(40));
    }
  }
  lavoratori.Attendi();
  {
    std::lock_guard<std::mutex> g(mu);
    lavoratoriFiniti = true;
  }
  cv.notify_all();
  rilettura.join();

  // A file's error names it where the user finds it: in the output folder, not in the hidden
  // folder it was written into.
  const auto visibile = [&](QString e) { return e.replace(c.cartellaLavoro, L.cartellaStampe); };
  for (const Risultato& r : risultatiPagine)
    if (!r.errore.isEmpty()) esito.errori << visibile(r.errore);
  for (const Risultato& r : risultatiFogli)
    if (!r.errore.isEmpty()) esito.errori << visibile(r.errore);
  if (!risultatoCopertina.errore.isEmpty()) esito.errori << visibile(risultatoCopertina.errore);
  if (pr.annulla) {
    pulisci();
    esito.annullato = true;
    return esito;
  }
  if (!esito.errori.isEmpty()) {
    pulisci();
    return esito;
  }

  // ---- the PDF files ------------------------------------------------------------------------
  pr.fase = 2;
  if (nPdf > 0) {
    QString e;
    const qint64 inizio = c.cronologia.Ora();
    const bool chiuso = pdf.Chiudi(c.cronologia, e);
    c.cronologia.Segna(nomePdf, inizio);
    if (!chiuso)
      esito.errori << nomePdf + QStringLiteral(": ") + visibile(e);
    else
      esito.pdf << L.cartellaStampe + u'/' + nomePdf;
  }
  if (L.pdf && L.copertina) esito.pdf << L.cartellaStampe + QStringLiteral("/copertina.pdf");
  if (pr.annulla || !esito.errori.isEmpty()) {
    esito.annullato = pr.annulla;
    esito.pdf.clear();
    pulisci();
    return esito;
  }

  // ---- the set in place -----------------------------------------------------------------------
  pr.fase = 3;
  const qint64 inizio = c.cronologia.Ora();
  // The job's scratch files go, and the inside front cover's page after the cover.
  const QStringList tolti = FileToltiDalLavoro(L);
  for (const QString& f : QDir(c.cartellaLavoro).entryList(QDir::Files | QDir::Hidden)) {
    if (f.startsWith(u'.') || tolti.contains(f)) QFile::remove(c.cartellaLavoro + u'/' + f);
  }
  esito.file = QDir(c.cartellaLavoro).entryList(QDir::Files, QDir::Name);
  Punto("serie scritta");
  QString e;
  const bool aPosto =
      MettiAPosto(c.cartellaLavoro, CartellaNascosta(L.cartellaStampe, "precedente", id),
                  L.cartellaStampe, esito.file, tolti, e);
  c.cronologia.Segna(QStringLiteral("la serie al suo posto"), inizio);
  esito.tempi = c.cronologia.Prendi();
  if (!aPosto) {
    esito.errori << e;
    esito.pdf.clear();
    esito.file.clear();
    pulisci();
    return esito;
  }
  esito.riuscito = true;
  return esito;
}

}  // namespace q4

namespace q4 {

bool Mette_Ombra(imaging::ImageCanvas& canvas, int foto, const DatiFoto& slot) {
  const QString file = PercorsoProgrammaLettura(CartellaEffetto(QStringLiteral("cornici"), slot) +
                                                QStringLiteral("ombra.psd"));
  imaging::LoadedImage li;
  QString e;
  if (!QFileInfo(file).isFile() || !imaging::ReadImageFile(file, li, e)) return false;
  const int W = canvas.LayersGetWidth(foto), H = canvas.LayersGetHeight(foto);
  const int X = canvas.LayersGetPosX(foto), Y = canvas.LayersGetPosY(foto);
  const double dx = slot.Orientamento == u"V" ? W * 3.2 / 100 : 0;
  const double dy = slot.Orientamento == u"V" ? W * 2.6 / 100 : 0;
  const int o = canvas.LayersAdd();
  canvas.SetCurrentImage(li.image);
  canvas.LayersSetWidth(o, Pixel(W + dx));
  canvas.LayersSetHeight(o, Pixel(H + dy));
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
