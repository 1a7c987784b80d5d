#include "intake/CopiaFoto.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/RoutineFile.h"
#include "intake/AmmissioneFoto.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/Resampler.h"
#include "platform/text/Cp1252.h"
#include "platform/threads/Threads.h"
#include "project/StatoProgetto.h"

namespace q4 {

QSize DimensioneCopia(QSize o) {
  if (o.width() <= 0 || o.height() <= 0) return o;
  const bool orizzontale = o.width() >= o.height();
  const int lato = orizzontale ? o.width() : o.height();
  int nuovo = lato;
  if (lato > LatoMassimoCopia) nuovo = LatoMassimoCopia;
  if (lato < LatoMinimoCopia) nuovo = LatoMinimoCopia;
  if (nuovo == lato) return o;
  return orizzontale ? imaging::ResolveSize(o, nuovo, -1) : imaging::ResolveSize(o, -1, nuovo);
}

QString NomePulitoCopia(const QString& nome) {
  const QString sostituito = SostituisceCaratteriNome(nome);
  const qsizetype nb = sostituito.size() > 4 ? sostituito.size() - 4 : 0;
  const QString estensione = sostituito.mid(nb);
  QString base;
  for (qsizetype i = 0; i < nb; ++i) {
    const QChar c = sostituito[i];
    if (c.isHighSurrogate() && i + 1 < nb && sostituito[i + 1].isLowSurrogate()) {
      base += u'x';  // one character outside the code page, written as a pair
      ++i;
      continue;
    }
    const bool controllo = c.category() == QChar::Other_Control || c.isSurrogate();
    const bool vietato = c == u'\\' || c == u'|' || c == u'"';
    if (controllo || vietato || !text::RappresentabileCp1252(QStringView(&c, 1)))
      base += u'x';
    else
      base += c;
  }
  for (qsizetype i = 0; i < base.size() && base[i] == u' '; ++i) base[i] = u'x';
  for (qsizetype i = base.size() - 1; i >= 0 && base[i] == u' '; --i) base[i] = u'x';
  return base.left(LunghezzaMassimaBaseCopia) + estensione;
}

QStringList ScegliNomiCopie(const QStringList& sorgenti) {
  const QString& album = progetto().PercorsoAlbum;
  const QString fotoSalvate = album.isEmpty() ? QString() : album + QStringLiteral("/FotoOrigine");
  QStringList scelti;
  for (const QString& s : sorgenti) {
    const QString nome = QFileInfo(s).fileName();
    scelti << NomeFileUnico(NomePulitoCopia(nome), scelti, fotoSalvate);
  }
  return scelti;
}

namespace {

// A JPEG that the copy would neither resize nor turn, of grey or colour (not CMYK, which the
// copy turns into colour), going to a JPEG: its own bytes are the best copy there is.
bool SiCopiaComeSta(const imaging::ImageParams& p, const QByteArray& formatoCopia) {
  const QSize origine(p.width, p.height);
  return p.format == "jpeg" && formatoCopia == "jpeg" && DimensioneCopia(origine) == origine &&
         p.exifOrientation == 1 && (p.jpegComponents == 1 || p.jpegComponents == 3);
}

enum class EsitoComeSta { Copiata, Danneggiata, DaScrivere };

// The copy as the photo's own bytes, once its data are known to decode whole: decoded at the
// smallest DCT scale that still serves the thumbnail (every byte of the scan is read at any
// scale, so damage is told all the same). A file whose bytes cannot be kept (its colours would
// read otherwise under the new header) is left to be written as any other photo.
EsitoComeSta CopiaComeSta(const QString& sorgente, const QString& destinazione, QString& errore,
                          QSize boxMiniatura, QImage* miniatura) {
  const bool conMiniatura = miniatura && boxMiniatura.isValid();
  imaging::LoadedImage li;
  const QSize box = conMiniatura ? boxMiniatura : QSize(1, 1);
  if (!imaging::ReadImageFileForSize(sorgente, box.width(), box.height(), li, errore))
    return EsitoComeSta::Danneggiata;
  QString perche;
  if (!imaging::JpegCopyAsItIs(sorgente, destinazione, DpiCopia, perche))
    return EsitoComeSta::DaScrivere;
  if (conMiniatura)
    *miniatura = li.image.scaled(boxMiniatura, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return EsitoComeSta::Copiata;
}

enum class EsitoFlusso { Copiata, Fallita, Altrimenti };

// A JPEG to be brought to another size goes through the resampler as it is decoded and from it
// to the encoder, band by band: neither the photo nor its copy is ever held whole, and the
// resampler's memory serves the worker's next photo. The thumbnail is reduced from the resampled
// pixels in hand.
EsitoFlusso CopiaInFlusso(const QString& sorgente, const QString& destinazione, QSize origine,
                          QString& errore, QSize boxMiniatura, QImage* miniatura,
                          imaging::Resampler& r, QSize boxAnteprima,
                          imaging::LoadedImage* anteprima) {
  const QSize d = DimensioneCopia(origine);
  if (d == origine || imaging::FormatForPath(destinazione) != "jpeg" ||
      !r.Begin(origine, false, d.width(), d.height()))
    return EsitoFlusso::Altrimenti;
  imaging::ImageParams p;
  bool altrimenti = false;
  if (!imaging::ReadJpegRows(
          sorgente, p,
          [&](const uchar* righe, qsizetype bpl, int n) { return r.Feed(righe, bpl, n); }, errore,
          altrimenti))
    return altrimenti ? EsitoFlusso::Altrimenti : EsitoFlusso::Fallita;
  if (!r.End()) {
    errore = QStringLiteral("immagine danneggiata: %1").arg(sorgente);
    return EsitoFlusso::Fallita;
  }
  const int o = p.exifOrientation;
  const QSize u = r.ResultSize(o);
  constexpr int kRighe = 64;
  if (!imaging::WriteJpegRows(
          destinazione, u.width(), u.height(), QualitaCopia, DpiCopia,
          [&](const imaging::JpegRows& scrivi) { return r.UprightRows(o, kRighe, scrivi); },
          errore))
    return EsitoFlusso::Fallita;
  if (anteprima && boxAnteprima.isValid() &&
      (u.width() > boxAnteprima.width() || u.height() > boxAnteprima.height())) {
    // The smallest picture of the copy's proportions that still covers the box, its other side
    // rounded as a preview made of it rounds it.
    QSize a = u.scaled(boxAnteprima, Qt::KeepAspectRatioByExpanding);
    if (a.width() == boxAnteprima.width())
      a.setHeight(std::max(boxAnteprima.height(),
                           int(std::lround(double(a.width()) * u.height() / u.width()))));
    else
      a.setWidth(std::max(boxAnteprima.width(),
                          int(std::lround(double(a.height()) * u.width() / u.height()))));
    anteprima->image = r.Reduced(a.width(), a.height(), o);
    // What the copy's header tells: no EXIF, colour.
    anteprima->params = imaging::ImageParams{};
    anteprima->params.width = u.width();
    anteprima->params.height = u.height();
    anteprima->params.format = "jpeg";
    anteprima->params.jpegComponents = 3;
  }
  if (miniatura && boxMiniatura.isValid()) {
    // From the preview's reduction when there is one: the same picture, a fraction of the work.
    const QSize m = u.scaled(boxMiniatura, Qt::KeepAspectRatio);
    const QImage da = anteprima ? anteprima->image : QImage();
    *miniatura = !da.isNull() && da.width() >= m.width() && da.height() >= m.height()
                     ? da.scaled(m, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : r.Reduced(m.width(), m.height(), o);
  }
  return EsitoFlusso::Copiata;
}

}  // namespace

bool CopiaUnaFoto(const QString& sorgente, const QString& destinazione, QString& errore,
                  QSize boxMiniatura, QImage* miniatura, imaging::Resampler* ricampionatore,
                  QSize boxAnteprima, imaging::LoadedImage* anteprima) {
  if (!FileFotoAmmesso(sorgente)) {
    errore = QStringLiteral("file non ammesso: %1").arg(sorgente);
    return false;
  }
  imaging::Resampler proprio;
  imaging::Resampler& r = ricampionatore ? *ricampionatore : proprio;
  {
    imaging::ImageParams p;
    QByteArray formatoCopia = imaging::FormatForPath(destinazione);
    if (formatoCopia.isEmpty()) formatoCopia = "jpeg";
    if (!imaging::ProbeImageFile(sorgente, p, errore)) return false;
    if (SiCopiaComeSta(p, formatoCopia)) {
      const EsitoComeSta e = CopiaComeSta(sorgente, destinazione, errore, boxMiniatura, miniatura);
      if (e != EsitoComeSta::DaScrivere) return e == EsitoComeSta::Copiata;
    }
    if (p.format == "jpeg") {
      const EsitoFlusso e = CopiaInFlusso(sorgente, destinazione, QSize(p.width, p.height), errore,
                                          boxMiniatura, miniatura, r, boxAnteprima, anteprima);
      if (e != EsitoFlusso::Altrimenti) return e == EsitoFlusso::Copiata;
      errore.clear();
    }
  }
  QImage copia;
  QByteArray formato;
  {
    imaging::LoadedImage li;
    if (!imaging::ReadImageFile(sorgente, li, errore)) return false;
    li.jpegBytes.clear();
    const QSize d = DimensioneCopia(li.image.size());
    // Resampled and turned upright in one pass, the decoded photo let go before the copy is
    // made.
    copia = r.Resample(std::move(li.image), d.width(), d.height(), li.params.exifOrientation);
  }
  if (copia.isNull()) {
    errore = QStringLiteral("memoria insufficiente per la foto: %1").arg(sorgente);
    return false;
  }
  formato = imaging::FormatForPath(destinazione);
  if (formato.isEmpty()) formato = "jpeg";
  // The resolution set here on the picture the copy owns alone, so the writer need not copy it;
  // the writer adds no EXIF.
  const int dpm = int(std::lround(DpiCopia / 0.0254));
  copia.setDotsPerMeterX(dpm);
  copia.setDotsPerMeterY(dpm);
  if (!imaging::WriteImageFileAs(destinazione, formato, copia, QualitaCopia, 0, Qt::white, errore))
    return false;
  if (miniatura && boxMiniatura.isValid())
    *miniatura = copia.scaled(boxMiniatura, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return true;
}

qint64 MemoriaCopia(QSize o, qint64 byteFile, bool jpeg) {
  const QSize d = DimensioneCopia(o);
  const qint64 file = std::max<qint64>(byteFile, 0);
  if (jpeg && d != o)
    return qint64(d.width()) * d.height() * 4 +
           qint64(std::max(o.width(), std::max(d.width(), d.height()))) * 4 * 96 + file;
  return qint64(o.width()) * o.height() * 4 + qint64(d.width()) * d.height() * 4 * 2 + file;
}

void PerOgniFoto(int n, const std::function<void(int)>& lavoro) {
  if (n <= 0) return;
  std::atomic<int> prossima{0};
  const auto giro = [&] {
    for (int i; (i = prossima++) < n;) lavoro(i);
  };
  // A header takes a fraction of a millisecond: a worker for fewer than a few of them costs
  // more than it saves.
  const int thread = std::clamp(ThreadCopiaPredefiniti(), 1, std::max(1, n / 4));
  std::vector<std::thread> altri;
  altri.reserve(size_t(thread - 1));
  // A helper the system gives no thread for leaves its share to the others and the caller.
  for (std::thread t; int(altri.size()) < thread - 1 && threads::Start(t, giro);)
    altri.push_back(std::move(t));
  giro();
  for (std::thread& t : altri) t.join();
}

std::vector<EsitoCopia> CopiaFoto(const QStringList& sorgenti, const QStringList& destinazioni,
                                  const OpzioniCopia& opzioni, StatisticheCopia* statistiche) {
  const int n = int(std::min(sorgenti.size(), destinazioni.size()));
  std::vector<EsitoCopia> esiti(size_t(std::max(n, 0)));
  if (n <= 0) return esiti;

  // What each photo will take, from its header alone.
  std::vector<qint64> memoria(static_cast<size_t>(n));
  PerOgniFoto(n, [&](int i) {
    imaging::ImageParams p;
    QString e;
    const bool letto = FileFotoAmmesso(sorgenti[i]) && imaging::ProbeImageFile(sorgenti[i], p, e);
    memoria[size_t(i)] = letto ? MemoriaCopia(QSize(p.width, p.height),
                                              QFileInfo(sorgenti[i]).size(), p.format == "jpeg")
                               : 0;
  });
  const int thread =
      std::clamp(opzioni.thread > 0 ? opzioni.thread : ThreadCopiaPredefiniti(), 1, std::max(1, n));
  const qint64 budget = opzioni.memoria > 0 ? opzioni.memoria : MemoriaCopiaPredefinita();

  std::mutex m;
  std::condition_variable cv;
  int prossima = 0, inLavoro = 0, fatte = 0, massimo = 0;
  qint64 inUso = 0;

  // The next photo copied, with the scaling filters a worker keeps from one photo to the next;
  // false when none is left.
  const auto unaFoto = [&](imaging::Resampler& ricampionatore) {
    int i;
    {
      std::unique_lock lk(m);
      cv.wait(lk, [&] {
        return prossima >= n || inLavoro == 0 || inUso + memoria[size_t(prossima)] <= budget;
      });
      if (prossima >= n) return false;
      i = prossima++;
      inUso += memoria[size_t(i)];
      massimo = std::max(massimo, ++inLavoro);
    }
    EsitoCopia esito;
    esito.ok = CopiaUnaFoto(sorgenti[i], destinazioni[i], esito.errore, opzioni.miniatura,
                            &esito.miniatura, &ricampionatore, opzioni.anteprima, &esito.anteprima);
    {
      std::lock_guard lk(m);
      esiti[size_t(i)] = std::move(esito);
      inUso -= memoria[size_t(i)];
      --inLavoro;
      ++fatte;
    }
    cv.notify_all();
    return true;
  };
  const auto lavoratore = [&] {
    imaging::Resampler ricampionatore;
    while (unaFoto(ricampionatore)) {
    }
  };

  std::vector<std::thread> lavoratori;
  lavoratori.reserve(size_t(thread));
  // A worker the system gives no thread for is not started; with none the caller copies, telling
  // the progress after each photo.
  for (std::thread t; int(lavoratori.size()) < thread && threads::Start(t, lavoratore);)
    lavoratori.push_back(std::move(t));
  if (lavoratori.empty()) {
    imaging::Resampler ricampionatore;
    while (unaFoto(ricampionatore))
      if (opzioni.progresso) opzioni.progresso(fatte);
  }

  int mostrate = lavoratori.empty() ? n : 0;
  while (mostrate < n) {
    {
      std::unique_lock lk(m);
      cv.wait(lk, [&] { return fatte > mostrate; });
      mostrate = fatte;
    }
    if (opzioni.progresso) opzioni.progresso(mostrate);
  }
  for (std::thread& t : lavoratori) t.join();
  if (statistiche) {
    statistiche->thread = std::max(1, int(lavoratori.size()));
    statistiche->massimoInLavoro = massimo;
  }
  return esiti;
}

}  // namespace q4
