// The intake of 200 camera photos against the same work done bare.
//
// The benchmark makes 200 photos of 6000 x 4000 (a quarter tagged with EXIF orientation 6),
// then times:
//   Intake: what the photo-folder dialog does with them: the folder's previews in its strip
//           (every picture decoded), the checks of the OK step (header, megapixels, minimum
//           size), the date order, the copy names, the copies on every core (decode, resample
//           to 4606 with Lanczos, turn, encode at quality 100, write) and the thumbnails of the
//           copies in the page editor's strip;
//   Reference: the same work bare, on every core: libjpeg-turbo decodes each file at the DCT
//           scale of the folder strip's preview and reduces it into the preview's box, decodes
//           it whole, libswscale resamples it to 4606 with Lanczos, the turn is made while the
//           planes are packed, libjpeg-turbo encodes it at quality 100 and the file is written,
//           and the copy is reduced into the editor strip's thumbnail box (bench/comune/
//           CopiaNuda.h, the routine the composition benchmark sets its copies beside too);
//   Old reference: libjpeg-turbo decoding the 200 files and encoding 200 pictures of the
//           copies' size made beforehand (no resample, no previews, no turn), as the benchmark
//           once measured.
// The intake and the reference take turns, the order inside a turn changing from turn to turn,
// three turns each (Q4_BENCH_GIRI: more), each side's folder emptied and the disks synced before
// its turn; each figure is the median of its turns, processor time beside wall time, and the old
// reference runs once. Both sides are checked on their last turn: every copy written at its
// size, upright, the strips full, and the intake's copies the reference's pixels at probe points
// (the mean of a few pixels around each). It prints the times, the fair ratio (target: at most
// 1.3) and the old one, the threads, and the peak resident memory of the intake, the highest of
// its turns, with the number of photos in work at once (target: at most 300 MB plus 200 MB per
// photo in work). Ends 1 when a check fails, 2 when a target is missed.
// Usage: bench_intake [photos] [folder]
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include "bench/comune/CopiaNuda.h"
#include "bench/comune/Turni.h"
#include "editing/navigators/StrisciaFoto.h"
#include "foundation/StatoFondazione.h"
#include "intake/AmmissioneFoto.h"
#include "intake/ControlliFoto.h"
#include "intake/CopiaFoto.h"
#include "intake/DateFoto.h"
#include "platform/imaging/ThumbStrip.h"

namespace {

using copianuda::Codifica;
using copianuda::Decodifica;
using copianuda::LeggiFile;
using copianuda::Pixel;

constexpr int kW = 6000, kH = 4000;

long PeakKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}
void ResetPeak() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

template <class F>
void OgniCore(int n, F lavoro) {
  std::atomic<int> prossimo{0};
  std::vector<std::thread> t;
  for (int k = 0; k < std::max(1, QThread::idealThreadCount()); ++k)
    t.emplace_back([&] {
      for (int i; (i = prossimo++) < n;) lavoro(i);
    });
  for (auto& x : t) x.join();
}

// A camera-like picture: smooth gradients with fine detail, so it compresses like a photo.
QImage Foto(int seme) {
  QImage img(kW, kH, QImage::Format_RGB32);
  for (int y = 0; y < kH; ++y) {
    auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < kW; ++x) {
      const int r = (x * 255 / kW + seme * 17) & 0xFF;
      const int g = (y * 255 / kH + ((x ^ y) & 15)) & 0xFF;
      const int b = ((x + y) / 40 + seme * 5 + ((x * 7 + y * 13) & 7)) & 0xFF;
      riga[x] = qRgb(r, g, b);
    }
  }
  return img;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void Etichetta(const QString& p, int orientamento, int giorno) {
  auto img = Exiv2::ImageFactory::open(p.toStdString());
  img->readMetadata();
  Exiv2::ExifData& exif = img->exifData();
  if (orientamento) exif["Exif.Image.Orientation"] = uint16_t(orientamento);
  char data[32];
  std::snprintf(data, sizeof data, "2019:%02d:%02d 10:00:00", 1 + giorno % 12, 1 + giorno % 28);
  exif["Exif.Photo.DateTimeOriginal"] = std::string(data);
  img->setExifData(exif);
  img->writeMetadata();
}
#pragma GCC diagnostic pop

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  QTemporaryDir tmp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + "/intake-XXXXXX" : QString());
  const QString sorgenti = tmp.filePath("DCIM"), lavoro = tmp.filePath("progetti/Temp");
  QDir().mkpath(sorgenti);
  QDir().mkpath(lavoro + "/FotoOrigine");
  QDir().mkpath(tmp.filePath("riferimento"));
  q4::StatoFondazione& f = q4::fondazione();
  f.PercorsoDati = tmp.path();
  f.PercorsoLavoro = lavoro;
  f.PercorsoFotoOrigine = lavoro + "/FotoOrigine";
  f.MinimoFoto = {692, 490};

  std::fprintf(stderr, "making %d photos of %d x %d...\n", n, kW, kH);
  OgniCore(n, [&](int i) {
    const QString p = sorgenti + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QChar('0'));
    Foto(i).save(p, "JPG", 92);
    Etichetta(p, i % 4 == 0 ? 6 : 1, (i * 37) % 200);
  });

  // ---- the intake ------------------------------------------------------------------------
  // One turn: what the dialog does, from the folder's list to the editor strip's thumbnails.
  const QStringList foto = q4::ElencaFotoCartella(sorgenti, false);
  struct Intake {
    qint64 anteprime = 0, controlli = 0, copie = 0;  // ms, each step's
    int contaAnteprime = 0, contaStriscia = 0, copiate = 0;
    QStringList ordine, dest;
    q4::StatisticheCopia stat;
  } in;
  const auto intake = [&] {
    in = Intake{};
    QElapsedTimer t;
    t.start();
    {
      q4::imaging::ThumbStripModel anteprime;  // the dialog's folder list, 108 x 110
      anteprime.ThumbWidth(108);
      anteprime.ThumbHeight(110);
      // As the dialog fills it: decoded on every core while they are inserted in order. Without
      // this each insert decodes on the window thread, one photo after the other.
      anteprime.ThumbReadAhead(foto);
      for (const QString& p : foto) anteprime.ThumbInsertFile(anteprime.ThumbCount(), p);
      for (int i = 0; i < anteprime.ThumbCount(); ++i)
        if (!anteprime.ThumbPicture(i).isNull()) ++in.contaAnteprime;
    }
    in.anteprime = t.elapsed();
    QStringList buone;
    for (const QString& p : foto)
      if (q4::FotoLeggibile(p) && q4::controllaDimensioniMax(p) <= q4::LimiteMegapixel &&
          q4::controllaDimensioniMinima(p))
        buone << p;
    in.ordine = q4::OrdinaPerData(buone);
    const QStringList nomi = q4::ScegliNomiCopie(in.ordine);
    for (const QString& nome : nomi) in.dest << f.PercorsoFotoOrigine + "/" + nome;
    in.controlli = t.elapsed() - in.anteprime;
    q4::imaging::ThumbStripModel striscia;  // the page editor's photo strip
    striscia.ThumbAutoOrientation(false);
    q4::OpzioniCopia opzioni;
    opzioni.miniatura = QSize(striscia.ThumbWidth() * 2, striscia.ThumbHeight() * 2);
    const auto esiti = q4::CopiaFoto(in.ordine, in.dest, opzioni, &in.stat);
    in.copie = t.elapsed() - in.anteprime - in.controlli;
    for (size_t i = 0; i < esiti.size(); ++i)  // as the dialog appends them
      if (esiti[i].ok)
        striscia.ThumbInsertFile(striscia.ThumbCount(), in.dest[qsizetype(i)], esiti[i].miniatura);
    for (int i = 0; i < striscia.ThumbCount(); ++i)
      if (!striscia.ThumbPicture(i).isNull()) ++in.contaStriscia;
    for (const auto& e : esiti) in.copiate += e.ok ? 1 : 0;
  };

  // ---- the reference: the same work bare -------------------------------------------------
  const QSize boxAnteprima(108, 110);
  const QSize miniatura = [] {
    const q4::imaging::ThumbStripModel striscia;
    return QSize(striscia.ThumbWidth() * 2, striscia.ThumbHeight() * 2);
  }();
  const auto riferimento = [&] {
    std::vector<copianuda::Lavoratore> lavoratori(size_t(std::max(1, QThread::idealThreadCount())));
    copianuda::Compiti compiti;
    compiti.cartella = boxAnteprima;
    compiti.miniatura = miniatura;
    std::atomic<int> prossimo{0};
    std::vector<std::thread> th;
    for (copianuda::Lavoratore& l : lavoratori)
      th.emplace_back([&, pl = &l] {
        for (int i; (i = prossimo++) < n;)
          copianuda::CopiaNuda(
              *pl, sorgenti + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QChar('0')),
              i % 4 == 0 ? 6 : 1, compiti, tmp.filePath(QStringLiteral("nuda/%1.jpg").arg(i)));
      });
    for (auto& x : th) x.join();
  };

  // The two by turns, the order inside a turn changing from turn to turn, each figure the median
  // of its turns. Before each turn, untimed: the side's folder emptied, as the dialog finds an
  // empty "FotoOrigine" and picks its copies' names by what is there; the disks synced, so no
  // turn pays for the writes of the one before; the memory the last turn freed handed back, so
  // the intake's peak is its own. Q4_BENCH_GIRI: more turns.
  const int giri = std::max(3, qEnvironmentVariableIntValue("Q4_BENCH_GIRI"));
  const auto prepara = [&](const QString& cartella) {
    QDir(cartella).removeRecursively();
    QDir().mkpath(cartella);
    ::sync();
    malloc_trim(0);
  };
  turni::Lato lIntake, lRif;
  long piccoIntake = 0, piccoRif = 0;
  int inLavoro = 0;  // the most photos in work at once, over the turns
  for (int g = 0; g < giri; ++g)
    for (int k = 0; k < 2; ++k) {
      if ((k == 0) == (g % 2 == 0)) {
        prepara(f.PercorsoFotoOrigine);
        ResetPeak();
        lIntake.Aggiungi(turni::Misura(intake));
        piccoIntake = std::max(piccoIntake, PeakKb());
        inLavoro = std::max(inLavoro, in.stat.massimoInLavoro);
      } else {
        prepara(tmp.filePath(QStringLiteral("nuda")));
        ResetPeak();
        lRif.Aggiungi(turni::Misura(riferimento));
        piccoRif = std::max(piccoRif, PeakKb());
      }
    }
  const turni::Confronto c = turni::Confronta(lIntake, lRif);
  const q4::StatisticheCopia& stat = in.stat;
  const int copiate = in.copiate;

  // ---- the old reference: decode and encode only ----------------------------------------------
  // Pictures of the copies' size, made beforehand: it neither resamples nor turns.
  Pixel orizzontale, verticale;
  {
    const QImage o = Foto(1).scaled(4606, 3071);
    const QImage v = o.transformed(QTransform().rotate(90));
    for (auto [img, px] : {std::pair{&o, &orizzontale}, std::pair{&v, &verticale}}) {
      px->w = img->width();
      px->h = img->height();
      px->bgrx.assign(img->constBits(), img->constBits() + img->sizeInBytes());
    }
  }
  ::sync();
  QElapsedTimer t;
  t.start();
  OgniCore(n, [&](int i) {
    Pixel p;
    Decodifica(LeggiFile(foto[i]), 8, p);
    const Pixel& c = i % 4 == 0 ? verticale : orizzontale;
    std::vector<unsigned char> spazio;
    Codifica(c.bgrx.data(), c.w, c.h, tmp.filePath(QStringLiteral("riferimento/%1.jpg").arg(i)),
             spazio);
  });
  const qint64 msVecchio = t.elapsed();

  // ---- checks ----------------------------------------------------------------------------------
  QStringList difetti;
  if (copiate != n) difetti << QStringLiteral("%1 of %2 photos copied").arg(copiate).arg(n);
  if (in.contaAnteprime != n || in.contaStriscia != copiate)
    difetti << QStringLiteral("strips of %1 and %2 thumbnails")
                   .arg(in.contaAnteprime)
                   .arg(in.contaStriscia);
  // The copies of both sides: at their size and upright; their pixels alike at probe points.
  for (int i = 0; i < n && difetti.size() < 5; ++i) {
    const QString nuda = tmp.filePath(QStringLiteral("nuda/%1.jpg").arg(i));
    const QSize attesa = i % 4 == 0 ? QSize(3071, 4606) : QSize(4606, 3071);
    const qsizetype k = in.ordine.indexOf(foto[i]);
    const QString copia = k >= 0 ? in.dest[k] : QString();
    if (QImageReader(nuda).size() != attesa || QImageReader(copia).size() != attesa) {
      difetti << QStringLiteral("photo %1: copy %2 x %3, reference %4 x %5")
                     .arg(i)
                     .arg(QImageReader(copia).size().width())
                     .arg(QImageReader(copia).size().height())
                     .arg(QImageReader(nuda).size().width())
                     .arg(QImageReader(nuda).size().height());
      continue;
    }
    if (i % 37 != 0 && i % 4 != 1) continue;  // a few photos of each kind read whole
    const QImage a(copia), b(nuda);
    // Two makings of one Lanczos kernel (the intake's within one level of the exact filter, the
    // library's up to five from it where the picture steps) stay within a level or two.
    const int scarto = copianuda::ScartoSonde(a, b);
    if (scarto < 0 || scarto > 2)
      difetti << QStringLiteral("photo %1: copy and reference differ by %2").arg(i).arg(scarto);
  }

  const double ratio = c.Parete();
  const double vecchio = c.programma.parete / double(std::max<qint64>(1, msVecchio));
  const long limite = 300 * 1024 + 200 * 1024 * inLavoro;
  const bool okRatio = c.Entro(1.3), okPicco = piccoIntake <= limite;
  std::printf("photos: %d of %d x %d, %d copied, threads: %d (cores %d), in work at once: %d\n", n,
              kW, kH, copiate, stat.thread, QThread::idealThreadCount(), inLavoro);
  std::printf(
      "intake: %.0f ms (processor %.0f ms); its last turn: previews %lld ms, checks and "
      "order %lld, copies %lld, copy thumbnails %lld\n",
      c.programma.parete, c.programma.processore, (long long)in.anteprime, (long long)in.controlli,
      (long long)in.copie,
      (long long)(lIntake.parete.back() - double(in.anteprime + in.controlli + in.copie)));
  std::printf(
      "reference (previews, decode, Lanczos to 4606, turn, encode q100, write, thumbnails): "
      "%.0f ms (processor %.0f ms)\n",
      c.nudo.parete, c.nudo.processore);
  std::printf("old reference (decode + encode q100 of ready pictures): %lld ms\n",
              (long long)msVecchio);
  std::printf(
      "ratio: %.2f (processor %.2f), medians of %d alternating turns (target <= 1.30) %s; old "
      "ratio %.2f (old target <= 2.00)\n",
      ratio, c.Processore(), giri, okRatio ? "OK" : "OVER", vecchio);
  std::printf(
      "peak resident, the highest of the turns: intake %ld MB (limit %ld MB for %d in work) %s, "
      "reference %ld MB\n",
      piccoIntake / 1024, limite / 1024, inLavoro, okPicco ? "OK" : "OVER", piccoRif / 1024);
  for (const QString& d : difetti) std::printf("check failed: %s\n", qPrintable(d));
  std::printf("checks: %s\n", difetti.isEmpty() ? "OK" : "FAILED");
  if (!difetti.isEmpty()) return 1;
  return okRatio && okPicco ? 0 : 2;
}
