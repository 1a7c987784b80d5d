// The intake of 200 camera photos against libjpeg-turbo alone.
//
// The benchmark makes 200 photos of 6000 x 4000 (a quarter tagged with EXIF orientation 6),
// then times, in one run:
//   Intake: what the photo-folder dialog does with them: the folder's previews in its strip
//           (every picture decoded), the checks of the OK step (header, megapixels, minimum
//           size), the date order, the copy names, the copies on every core (decode, resample
//           to 4606 with the high-quality filter, turn, encode at quality 100) and the
//           thumbnails of the copies in the page editor's strip;
//   Reference: libjpeg-turbo alone decoding the same 200 files and encoding 200 pictures of
//           the copies' size at quality 100, on every core.
// It prints both times, their ratio (target: at most 2), the threads, and the peak resident
// memory of the intake with the number of photos in work at once (target: at most 300 MB plus
// 200 MB per photo in work). Usage: bench_intake [photos] [folder]
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include "editor/navigators/StrisciaFoto.h"
#include "foundation/StatoFondazione.h"
#include "intake/AmmissioneFoto.h"
#include "intake/ControlliFoto.h"
#include "intake/CopiaFoto.h"
#include "intake/DateFoto.h"
#include "platform/imaging/ThumbStrip.h"

namespace {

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

// ---- the reference: libjpeg-turbo alone -----------------------------------------------------

std::vector<unsigned char> LeggiFile(const QString& p) {
  QFile f(p);
  f.open(QIODevice::ReadOnly);
  const QByteArray b = f.readAll();
  return std::vector<unsigned char>(b.begin(), b.end());
}

void Decodifica(const std::vector<unsigned char>& dati) {
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  d.err = jpeg_std_error(&e);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, dati.data(), (unsigned long)dati.size());
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&d);
  std::vector<unsigned char> righe(size_t(d.output_width) * 4 * 16);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r[16];
    for (int i = 0; i < 16; ++i) r[i] = righe.data() + size_t(i) * d.output_width * 4;
    jpeg_read_scanlines(&d, r, 16);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

void Codifica(const QImage& img, const QString& dest) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long n = 0;
  jpeg_mem_dest(&c, &buf, &n);
  c.image_width = JDIMENSION(img.width());
  c.image_height = JDIMENSION(img.height());
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = const_cast<uchar*>(img.constScanLine(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  QFile f(dest);
  f.open(QIODevice::WriteOnly);
  f.write(reinterpret_cast<const char*>(buf), qint64(n));
  std::free(buf);
}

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
  ResetPeak();
  QElapsedTimer t;
  t.start();
  const QStringList foto = q4::ElencaFotoCartella(sorgenti, false);
  {
    q4::imaging::ThumbStripModel anteprime;  // the dialog's folder list, 108 x 110
    anteprime.ThumbWidth(108);
    anteprime.ThumbHeight(110);
    for (const QString& p : foto) anteprime.ThumbInsertFile(anteprime.ThumbCount(), p);
    for (int i = 0; i < anteprime.ThumbCount(); ++i) anteprime.ThumbPicture(i);
  }
  const qint64 msAnteprime = t.elapsed();
  QStringList buone;
  for (const QString& p : foto)
    if (q4::FotoLeggibile(p) && q4::controllaDimensioniMax(p) <= q4::LimiteMegapixel &&
        q4::controllaDimensioniMinima(p))
      buone << p;
  const QStringList ordine = q4::OrdinaPerData(buone);
  const QStringList nomi = q4::ScegliNomiCopie(ordine);
  QStringList dest;
  for (const QString& nome : nomi) dest << f.PercorsoFotoOrigine + "/" + nome;
  const qint64 msControlli = t.elapsed() - msAnteprime;
  q4::StatisticheCopia stat;
  q4::imaging::ThumbStripModel striscia;  // the page editor's photo strip
  striscia.ThumbAutoOrientation(false);
  q4::OpzioniCopia opzioni;
  opzioni.miniatura = QSize(striscia.ThumbWidth() * 2, striscia.ThumbHeight() * 2);
  const auto esiti = q4::CopiaFoto(ordine, dest, opzioni, &stat);
  const qint64 msCopie = t.elapsed() - msAnteprime - msControlli;
  for (size_t i = 0; i < esiti.size(); ++i)  // as the dialog appends them
    if (esiti[i].ok)
      striscia.ThumbInsertFile(striscia.ThumbCount(), dest[qsizetype(i)], esiti[i].miniatura);
  for (int i = 0; i < striscia.ThumbCount(); ++i) striscia.ThumbPicture(i);
  const qint64 msIntake = t.elapsed();
  const long piccoIntake = PeakKb();
  int copiate = 0;
  for (const auto& e : esiti) copiate += e.ok ? 1 : 0;

  // ---- the reference -----------------------------------------------------------------------
  // Pictures of the copies' size, made beforehand: the reference encodes, it does not resample.
  const QImage orizzontale = Foto(1).scaled(4606, 3071);
  const QImage verticale = orizzontale.transformed(QTransform().rotate(90));
  ResetPeak();
  t.restart();
  OgniCore(n, [&](int i) {
    Decodifica(LeggiFile(foto[i]));
    Codifica(i % 4 == 0 ? verticale : orizzontale,
             tmp.filePath(QStringLiteral("riferimento/%1.jpg").arg(i)));
  });
  const qint64 msRif = t.elapsed();
  const long piccoRif = PeakKb();

  const double ratio = double(msIntake) / double(std::max<qint64>(1, msRif));
  const long limite = 300 * 1024 + 200 * 1024 * stat.massimoInLavoro;
  std::printf("photos: %d of %d x %d, %d copied, threads: %d (cores %d), in work at once: %d\n", n,
              kW, kH, copiate, stat.thread, QThread::idealThreadCount(), stat.massimoInLavoro);
  std::printf(
      "intake: %lld ms (previews %lld, checks and order %lld, copies %lld, copy "
      "thumbnails %lld)\n",
      (long long)msIntake, (long long)msAnteprime, (long long)msControlli, (long long)msCopie,
      (long long)(msIntake - msAnteprime - msControlli - msCopie));
  std::printf("reference (libjpeg-turbo decode + encode q100): %lld ms\n", (long long)msRif);
  std::printf("ratio: %.2f (target <= 2.00) %s\n", ratio, ratio <= 2.0 ? "OK" : "OVER");
  std::printf("peak resident: intake %ld MB (limit %ld MB for %d in work) %s, reference %ld MB\n",
              piccoIntake / 1024, limite / 1024, stat.massimoInLavoro,
              piccoIntake <= limite ? "OK" : "OVER", piccoRif / 1024);
  return 0;
}
