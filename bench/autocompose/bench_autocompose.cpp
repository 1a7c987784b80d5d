// The automatic composition of a new album against the bare decode of its photos on one core,
// and against the same copy work done bare on every core.
//
// 160 photo-like JPEGs of 24 MP (6000 x 4000 and 4000 x 6000, a quarter tagged with EXIF
// orientation 6 or 8, each with its shooting date) are made once into a cache folder of the
// build. A 40-page horizontal laser album, "fantasia" layouts, up to 6 photos a page, is then
// composed from them headless, from the picker's OK (the checks, the copy pass into
// "FotoOrigine" in date order, onto the editor's photo strip) to the last saved page:
//   on one core: the process pinned to one CPU (as taskset pins it), the copy pass on one
//           worker (QUARNELO4_THREAD_COPIA=1); against libjpeg-turbo alone decoding the same
//           160 files at full size on that CPU;
//   on every core: against the copies the picker's OK makes of the same 160 files done bare on
//           every core and followed by nothing else (bench/comune/CopiaNuda.h, as the intake
//           benchmark's reference): libjpeg-turbo decodes each photo whole, libswscale brings it
//           to a long side of 4606 with Lanczos, the EXIF turn is made while it is packed again,
//           libjpeg-turbo encodes it at quality 100, the file is written, and the copy is reduced
//           to the page preview (700 wide) and from it to the strip's thumbnail. A copy is about
//           2.2 decodes of work, so the bare decode on every core is no measure of the same work;
//           the composition against it is still printed as an old figure;
//   the old measure: the copy pass on one worker but the process free to use every core
//           (previews read ahead and Qt's pool still take other cores), against the one-core
//           decode, as the benchmark once measured.
//
// Each measure runs in a process of its own (this program started again with "--fase"), so its
// peak memory (VmHWM) and its CPU time are its own. The composition and its bare side take turns,
// on one core and on every core, three each (Q4_BENCH_GIRI: more), the order inside a turn
// changing from turn to turn; each ratio is that of their medians, and each peak the highest of
// the turns. The old measure and the every-core decode run once, for the old figures. Every
// composed album is checked on disk: 40 filled page records whose counts add up to 160, each page's
// layers and objects files and the previews of its photos, the 160 copies in "FotoOrigine" upright
// at a long side of 4606; and the runs must have written the same files byte for byte. The bare
// copies are checked too: each written upright at its size, and a fifth of them decoded whole and
// compared with the every-core composition's copies at probe points. A photo the picker's OK leaves
// out is named with its reason. Targets: on one core within 3 times the one-core decode, on every
// core within 1.5 times the bare copies on every core; peak under 1.5 GB. Ends 1 when a check
// fails, 2 when a target is missed. The disks are synced before each measure, so none pays for the
// writes of the one before.
//
// Usage: bench_autocompose [--conserva FOLDER]   (keeps the composed working folders there)
//        bench_autocompose --ripeti N            (composes on every core N times, each album
//                                                 checked; ends at the first fault)
//        bench_autocompose --ogni-core [--conserva FOLDER]
//                                                (the every-core measure alone, against the
//                                                 bare copies on every core, both checked)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/GeometriaFormato.h"
#include "autocompose/AutoComponi.h"
#include "autocompose/ConfermaSceltaAuto.h"
#include "autocompose/Distribuzione.h"
#include "autocompose/StatoComposizione.h"
#include "bench/comune/CopiaNuda.h"
#include "bench/comune/Mediana.h"
#include "bench/comune/Memoria.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/photos/FinestraFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/StatoFondazione.h"
#include "intake/CopiaFoto.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/shell/Locale.h"
#include "project/StatoProgetto.h"
#include "tests/support/ComposizioneSenzaFinestra.h"

namespace {

using memoria::Memoria;

constexpr int kFoto = 160;
constexpr int kPagine = 40;
constexpr int kPerPagina = 6;
constexpr int kLungo = 6000, kCorto = 4000;
// Changing how the photos are made changes this, so an old cache is made again.
const char* const kVersioneCache = "foto-1";

// ---- the photos ------------------------------------------------------------------------------

QString NomeFoto(int i) { return QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')); }
// Every third photo is stored portrait; every fourth carries orientation 6 or 8, so some stored
// portrait photos turn landscape and some landscape ones turn portrait.
bool VerticaleSalvata(int i) { return i % 3 == 0; }
int OrientamentoFoto(int i) { return i % 4 == 0 ? (i % 8 == 0 ? 6 : 8) : 1; }

// A camera-like picture: soft shapes of light and colour across the frame, edges, and grain, so
// the file is of a camera photo's size and its decode costs what a camera photo's does.
QImage Foto(int i) {
  const int w = VerticaleSalvata(i) ? kCorto : kLungo, h = VerticaleSalvata(i) ? kLungo : kCorto;
  QImage img(w, h, QImage::Format_RGB32);
  std::vector<int> colonna(size_t(w) * 3), riga(size_t(h) * 3);
  for (int x = 0; x < w; ++x)
    for (int c = 0; c < 3; ++c)
      colonna[size_t(x) * 3 + c] =
          int(60 * std::sin(x * (0.0011 + 0.0004 * c) + i * 0.7 + c) + 25 * std::sin(x * 0.013));
  for (int y = 0; y < h; ++y)
    for (int c = 0; c < 3; ++c)
      riga[size_t(y) * 3 + c] =
          int(55 * std::cos(y * (0.0009 + 0.0003 * c) + i * 0.3) + 20 * std::sin(y * 0.021 + c));
  std::uint32_t seme = 2654435761u * std::uint32_t(i + 1);
  for (int y = 0; y < h; ++y) {
    auto* r = reinterpret_cast<QRgb*>(img.scanLine(y));
    const int* ry = &riga[size_t(y) * 3];
    for (int x = 0; x < w; ++x) {
      seme = seme * 1664525u + 1013904223u;
      const int grana = int((seme >> 24) & 31) - 16;
      const int* cx = &colonna[size_t(x) * 3];
      const int bordo = ((x / 300 + y / 200 + i) & 3) == 0 ? 40 : 0;
      r[x] = qRgb(std::clamp(120 + cx[0] + ry[0] + grana + bordo, 0, 255),
                  std::clamp(110 + cx[1] + ry[1] + grana, 0, 255),
                  std::clamp(100 + cx[2] + ry[2] + grana - bordo, 0, 255));
    }
  }
  return img;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
bool Etichetta(const QString& p, int orientamento, int giorno) {
  try {
    auto img = Exiv2::ImageFactory::open(p.toStdString());
    img->readMetadata();
    Exiv2::ExifData& exif = img->exifData();
    if (orientamento != 1) exif["Exif.Image.Orientation"] = uint16_t(orientamento);
    char data[32];
    std::snprintf(data, sizeof data, "2019:%02d:%02d %02d:00:00", 1 + giorno % 12, 1 + giorno % 28,
                  giorno % 24);
    exif["Exif.Photo.DateTimeOriginal"] = std::string(data);
    img->setExifData(exif);
    img->writeMetadata();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(p), e.what());
    return false;
  }
}
#pragma GCC diagnostic pop

// The cache holds the photos and a note of what made them; anything else makes them again. They
// are made in a folder beside it and put in its place whole, so no run ever reads a photo that
// is still being written.
bool PreparaFoto(const QString& cache) {
  QFile nota(cache + QStringLiteral("/pronto"));
  if (nota.open(QIODevice::ReadOnly) && nota.readAll().trimmed() == kVersioneCache) {
    bool tutte = true;
    for (int i = 1; i <= kFoto && tutte; ++i) tutte = QFileInfo::exists(cache + "/" + NomeFoto(i));
    if (tutte) return true;
  }
  nota.close();
  const QString nuova = cache + QStringLiteral(".nuova");
  QDir(nuova).removeRecursively();
  QDir().mkpath(nuova);
  std::fprintf(stderr, "making %d photos of %d x %d in %s...\n", kFoto, kLungo, kCorto,
               qPrintable(cache));
  std::atomic<int> prossima{1}, fallite{0};
  std::vector<std::thread> t;
  for (int k = 0; k < 5; ++k)
    t.emplace_back([&] {
      for (int i; (i = prossima++) <= kFoto;) {
        const QString p = nuova + "/" + NomeFoto(i);
        // The dates run in another order than the names, so the date order has work to do.
        if (!Foto(i).save(p, "JPEG", 92) || !Etichetta(p, OrientamentoFoto(i), (i * 37) % 160))
          ++fallite;
      }
    });
  for (auto& x : t) x.join();
  QFile notaNuova(nuova + QStringLiteral("/pronto"));
  if (fallite > 0 || !notaNuova.open(QIODevice::WriteOnly) || notaNuova.write(kVersioneCache) < 0)
    return false;
  notaNuova.close();
  QDir(cache).removeRecursively();
  return QDir().rename(nuova, cache);
}

QStringList Elenco(const QString& cache) {
  QStringList l;
  for (int i = 1; i <= kFoto; ++i) l << cache + "/" + NomeFoto(i);
  return l;
}

// ---- the reference: libjpeg-turbo alone, one core ----------------------------------------------

bool Decodifica(const QByteArray& dati) {
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  d.err = jpeg_std_error(&e);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(dati.constData()),
               static_cast<unsigned long>(dati.size()));
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  d.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&d);
  std::vector<unsigned char> righe(size_t(d.output_width) * 4 * 16);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r[16];
    for (int i = 0; i < 16; ++i) r[i] = righe.data() + size_t(i) * d.output_width * 4;
    jpeg_read_scanlines(&d, r, 16);
  }
  const bool intera = d.output_width * d.output_height == unsigned(kLungo * kCorto);
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return intera;
}

// The CPU time of this process so far, in milliseconds.
long long TempoCpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (long long)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

int FaseDecodifica(const QString& cache, int thread) {
  const QStringList elenco = Elenco(cache);
  QElapsedTimer t;
  t.start();
  std::atomic<int> buone{0}, prossima{0};
  const auto lavoro = [&] {
    for (int i; (i = prossima++) < int(elenco.size());) {
      QFile f(elenco[i]);
      if (f.open(QIODevice::ReadOnly) && Decodifica(f.readAll())) ++buone;
    }
  };
  std::vector<std::thread> th;
  for (int k = 1; k < thread; ++k) th.emplace_back(lavoro);
  lavoro();
  for (auto& x : th) x.join();
  const qint64 ms = t.elapsed();
  if (buone != kFoto) {
    std::fprintf(stderr, "decoded %d of %d photos\n", buone.load(), kFoto);
    return 1;
  }
  std::printf("%lld %ld %lld\n", (long long)ms, Memoria("VmHWM:"), TempoCpu());
  return 0;
}

// ---- the reference: the copies done bare, every core ------------------------------------------

// What a copy makes besides itself in the picker's OK: the page preview the pages are composed
// from and the editor strip's thumbnail.
copianuda::Compiti CompitiCopia() {
  const q4::imaging::ThumbStripModel striscia;
  copianuda::Compiti c;
  c.anteprima = QSize(q4::LarghezzaAnteprima, 1);
  c.miniatura = QSize(striscia.ThumbWidth() * 2, striscia.ThumbHeight() * 2);
  return c;
}

int FaseRiferimento(const QString& cache, const QString& cartella, int thread) {
  QDir(cartella).removeRecursively();
  QDir().mkpath(cartella);
  const copianuda::Compiti compiti = CompitiCopia();
  std::vector<copianuda::Lavoratore> lavoratori(size_t(std::max(1, thread)));
  QElapsedTimer t;
  t.start();
  std::atomic<int> buone{0}, prossima{1};
  std::vector<std::thread> th;
  for (copianuda::Lavoratore& l : lavoratori)
    th.emplace_back([&, pl = &l] {
      for (int i; (i = prossima++) <= kFoto;)
        if (!copianuda::CopiaNuda(*pl, cache + "/" + NomeFoto(i), OrientamentoFoto(i), compiti,
                                  cartella + "/" + NomeFoto(i))
                 .isEmpty())
          ++buone;
    });
  for (auto& x : th) x.join();
  const qint64 ms = t.elapsed();
  if (buone != kFoto) {
    std::fprintf(stderr, "bare copies: %d of %d photos\n", buone.load(), kFoto);
    return 1;
  }
  std::printf("%lld %ld %lld\n", (long long)ms, Memoria("VmHWM:"), TempoCpu());
  return 0;
}

// The bare copies beside the composition's: every one upright at its size, a fifth of them (of
// every kind: stored portrait or not, turned either way or not) decoded whole and showing the
// same picture at probe points. Empty when all is well, else the faults.
QStringList ControllaRiferimento(const QString& nude, const QString& origine) {
  QStringList difetti;
  for (int i = 1; i <= kFoto; ++i) {
    const QSize d = QImageReader(nude + "/" + NomeFoto(i)).size();
    const bool girata = OrientamentoFoto(i) == 6 || OrientamentoFoto(i) == 8;
    const QSize attesa = copianuda::DimensioneCopia(
        VerticaleSalvata(i) != girata ? QSize(kCorto, kLungo) : QSize(kLungo, kCorto));
    if (d != attesa)
      difetti << QStringLiteral("bare copy %1 is %2 x %3")
                     .arg(NomeFoto(i))
                     .arg(d.width())
                     .arg(d.height());
  }
  if (!difetti.isEmpty()) return difetti;
  std::vector<int> scarti(size_t(kFoto) + 1, 0);
  std::atomic<int> prossima{1};
  std::vector<std::thread> th;
  for (int k = 0; k < std::max(1, QThread::idealThreadCount()); ++k)
    th.emplace_back([&] {
      for (int i; (i = prossima++) <= kFoto;)
        if (i % 5 == 0)
          scarti[size_t(i)] = copianuda::ScartoSonde(QImage(nude + "/" + NomeFoto(i)),
                                                     QImage(origine + "/" + NomeFoto(i)));
    });
  for (auto& x : th) x.join();
  for (int i = 5; i <= kFoto; i += 5)
    if (scarti[size_t(i)] < 0 || scarti[size_t(i)] > 2)
      difetti << QStringLiteral("%1: the bare copy and the composition's %2")
                     .arg(NomeFoto(i))
                     .arg(scarti[size_t(i)] < 0
                              ? QStringLiteral("are not both decodable at one size")
                              : QStringLiteral("differ by %1").arg(scarti[size_t(i)]));
  return difetti;
}

// ---- the composition -------------------------------------------------------------------------

// What the run must have left; empty when all is there, else what is missing.
QString ControllaAlbum(const QString& cache, const q4::imaging::ThumbStripModel& striscia) {
  using namespace q4;
  const StatoFondazione& f = fondazione();
  if (striscia.ThumbCount() != 0)
    return QStringLiteral("%1 photos left in the strip").arg(striscia.ThumbCount());
  // The copies: all there, upright, at a long side of 4606.
  const QDir origine(f.PercorsoFotoOrigine);
  if (origine.entryList(QDir::Files).size() != kFoto)
    return QStringLiteral("%1 copies in FotoOrigine").arg(origine.entryList(QDir::Files).size());
  for (int i = 1; i <= kFoto; ++i) {
    const QSize d = QImageReader(origine.filePath(NomeFoto(i))).size();
    const bool girata = OrientamentoFoto(i) == 6 || OrientamentoFoto(i) == 8;
    const bool verticale = VerticaleSalvata(i) != girata;
    if (std::max(d.width(), d.height()) != LatoMassimoCopia ||
        (d.height() > d.width()) != verticale)
      return QStringLiteral("copy %1 is %2 x %3").arg(NomeFoto(i)).arg(d.width()).arg(d.height());
  }
  // The 40 page records, their photos and their files.
  const StatoAlbum& a = album();
  if (a.NumeroPagine != kPagine + 4) return QStringLiteral("%1 page records").arg(a.NumeroPagine);
  std::map<QString, int> usate;
  for (int k = 1; k <= kPagine; ++k) {
    const DatiPagina& p = a.Pagine[size_t(k + 2)];
    int n = 0;
    for (int j = 1; j <= UltimoSlot; ++j) {
      const DatiFoto& s = p.Foto[size_t(j)];
      if (s.NomeFotoOrigine.isEmpty()) continue;
      ++n;
      ++usate[s.NomeFotoOrigine];
      if (!QImageReader(AnteprimaFoto(s.NomeFotoLocale)).canRead())
        return QStringLiteral("page %1: no preview %2").arg(k).arg(s.NomeFotoLocale);
    }
    if (n < 1 || n > kPerPagina) return QStringLiteral("page %1 holds %2 photos").arg(k).arg(n);
    imaging::ImageCanvas letto;
    if (!letto.LayersLoadFromFile(FileLivelliPagina(k + 2)) || letto.LayersCount() != n + 1)
      return QStringLiteral("page %1: layers file with %2 layers for %3 photos")
          .arg(k)
          .arg(letto.LayersCount())
          .arg(n);
    if (!QFileInfo(FileOggettiPagina(k + 2)).isFile())
      return QStringLiteral("page %1: no objects file").arg(k);
  }
  if (int(usate.size()) != kFoto)
    return QStringLiteral("%1 different photos on the pages").arg(usate.size());
  for (const auto& [nome, volte] : usate)
    if (volte != 1) return QStringLiteral("%1 placed %2 times").arg(nome).arg(volte);
  if (!composizione().MessaggioFine.isEmpty()) return composizione().MessaggioFine;
  (void)cache;
  return QString();
}

int FaseComposizione(const QString& cache, const QString& uscita) {
  using namespace q4;
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral(","));
  StatoFondazione& f = fondazione();
  f.PercorsoDati = uscita + QStringLiteral("/Documents/QUARNELO4");
  f.PercorsoLavoro = f.PercorsoDati + QStringLiteral("/progetti/Temp");
  f.PercorsoFotoOrigine = f.PercorsoLavoro + QStringLiteral("/FotoOrigine");
  QDir().mkpath(f.PercorsoFotoOrigine);
  QDir().mkpath(f.PercorsoLavoro + QStringLiteral("/CopiaFoto"));
  generatoreComposizione().Semina(2024);

  // The empty album as the new-album command leaves it: 40 horizontal laser pages.
  prova::AlbumAutomaticoVuoto(kPagine, kPerPagina);
  prova::ComposizioneSenzaFinestra c;
  imaging::ThumbStripModel& striscia = c.striscia;
  FinestraComposizione& fc = c.fc;
  QStringList messaggi;
  fc.MostraMessaggio = [&](const QString& m) { messaggi << m; };
  // The user answers OK to every question of the picker's OK.
  ui::testing::SetModalHook([&](ui::Form& form) {
    if (auto* m = dynamic_cast<FormMsg*>(&form)) {
      messaggi << f.MsgRiga1;
      m->PictOK_Click();
      return;
    }
    if (auto* m = dynamic_cast<FormMsgFotoMin*>(&form)) {
      messaggi << f.MsgRiga1 + QStringLiteral(" ") + f.FotoFuoriMisura.mid(1).join(u", ");
      m->PictOK_Click();
      return;
    }
    form.Unload();
  });

  SceltaAuto scelta;
  scelta.nomeAlbum = QStringLiteral("vacanze");
  scelta.scelte = Elenco(cache);
  scelta.perData = true;

  const long prima = Memoria("VmRSS:");
  QElapsedTimer t;
  t.start();
  const bool confermata = ConfermaSceltaAuto(scelta, striscia);
  const qint64 msConferma = t.elapsed();
  if (confermata) AutoComponi(fc);
  const qint64 msTotale = t.elapsed();
  const long picco = Memoria("VmHWM:");
  ui::testing::SetModalHook({});

  // Only the orientation question is expected.
  if (!confermata || messaggi.size() != 1 || !messaggi[0].startsWith(u"Hai controllato")) {
    std::fprintf(stderr, "the picker's OK: %s, messages: %s\n", confermata ? "passed" : "stopped",
                 qPrintable(messaggi.join(QStringLiteral(" / "))));
    return 1;
  }
  const QString difetto = ControllaAlbum(cache, striscia);
  if (!difetto.isEmpty()) {
    std::fprintf(stderr, "the album is not whole: %s\n", qPrintable(difetto));
    return 1;
  }
  std::printf("%lld %lld %ld %ld %d %lld\n", (long long)msConferma, (long long)msTotale, picco,
              prima, ThreadCopiaPredefiniti(), TempoCpu());
  return 0;
}

// ---- the parent ------------------------------------------------------------------------------

// One measure in a process of its own; pinned to `cpu` when it is 0 or more.
QList<long long> Fase(const QStringList& argomenti, const QProcessEnvironment& ambiente,
                      int cpu = -1) {
  ::sync();  // the writes of the measure before are not this one's
  QProcess p;
  p.setProcessEnvironment(ambiente);
  QStringList a{QStringLiteral("--fase")};
  if (cpu >= 0) a = QStringList{QStringLiteral("--cpu"), QString::number(cpu)} + a;
  p.start(QCoreApplication::applicationFilePath(), a + argomenti);
  p.waitForFinished(-1);
  std::fputs(p.readAllStandardError().constData(), stderr);
  QList<long long> valori;
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return valori;
  for (const QByteArray& v : p.readAllStandardOutput().trimmed().split(' '))
    valori << v.toLongLong();
  return valori;
}

// The last CPU this process may run on: the one-core measures are pinned there.
int UltimaCpu() {
  cpu_set_t insieme;
  CPU_ZERO(&insieme);
  if (sched_getaffinity(0, sizeof insieme, &insieme) != 0) return 0;
  int ultima = 0;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &insieme)) ultima = c;
  return ultima;
}

// Every file the run wrote, by its path inside the working folder, with its digest.
std::map<QString, QByteArray> Impronte(const QString& cartella) {
  std::map<QString, QByteArray> m;
  QDirIterator it(cartella, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) continue;
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    m[QDir(cartella).relativeFilePath(p)] = h.result();
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // A pinned measure is pinned before any thread starts, so every thread it makes stays there.
  if (argc >= 3 && std::strcmp(argv[1], "--cpu") == 0) {
    cpu_set_t una;
    CPU_ZERO(&una);
    CPU_SET(std::atoi(argv[2]), &una);
    if (sched_setaffinity(0, sizeof una, &una) != 0) {
      std::perror("sched_setaffinity");
      return 2;
    }
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QUARNELO4_PROGRAMMA"))
    qputenv("QUARNELO4_PROGRAMMA", Q4_PROGRAM_DIR);
  QApplication app(argc, argv);
  const QStringList arg = app.arguments();
  if (arg.size() >= 5 && arg[1] == u"--fase") {
    if (arg[2] == u"decodifica") return FaseDecodifica(arg[3], arg[4].toInt());
    if (arg[2] == u"riferimento" && arg.size() == 6)
      return FaseRiferimento(arg[3], arg[4], arg[5].toInt());
    if (arg[2] == u"composizione" && arg.size() == 5) return FaseComposizione(arg[3], arg[4]);
    return 2;
  }
  QString conserva;
  int ripeti = 0;
  const bool soloOgniCore = arg.size() >= 2 && arg[1] == u"--ogni-core";
  const int opzioni = soloOgniCore ? 1 : 0;
  if (arg.size() == 3 + opzioni && arg[1 + opzioni] == u"--conserva") conserva = arg[2 + opzioni];
  if (arg.size() == 3 && arg[1] == u"--ripeti") ripeti = std::max(1, arg[2].toInt());
  if (soloOgniCore && arg.size() != 2 && conserva.isEmpty()) return 2;

  const QString cache = QStringLiteral(Q4_BENCH_CACHE);
  QDir().mkpath(QFileInfo(cache).absolutePath());  // a new build has no cache folder yet
  // One run at a time on the photos: another would remake them under this one's reads when
  // they are stale, and its load would be in this one's figures.
  QLockFile turno(cache + QStringLiteral(".lock"));
  turno.setStaleLockTime(0);
  if (!turno.tryLock(0)) {
    std::fprintf(stderr, "another run of this benchmark has the photos: waiting for it\n");
    if (!turno.lock()) {
      std::fprintf(stderr, "the photos' lock %s cannot be taken\n", qPrintable(turno.fileName()));
      return 1;
    }
  }
  if (!PreparaFoto(cache)) {
    std::fprintf(stderr, "the photos could not be made in %s\n", qPrintable(cache));
    return 1;
  }
  QTemporaryDir tmp;
  const QString radice = conserva.isEmpty() ? tmp.path() : conserva;
  QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
  base.remove(QStringLiteral("QUARNELO4_THREAD_COPIA"));
  const QString lavoro = QStringLiteral("/Documents/QUARNELO4/progetti/Temp");
  // A composition in a home of its own; its figures, empty when it failed.
  const auto componi = [&](const QString& nome, bool unWorker, int cpu) {
    const QString casa = radice + "/" + nome;
    QDir(casa).removeRecursively();
    QDir().mkpath(casa);
    QProcessEnvironment e = base;
    e.insert(QStringLiteral("HOME"), casa);
    if (unWorker) e.insert(QStringLiteral("QUARNELO4_THREAD_COPIA"), QStringLiteral("1"));
    return Fase({QStringLiteral("composizione"), cache, casa}, e, cpu);
  };

  if (ripeti > 0) {
    std::map<QString, QByteArray> prime;
    for (int k = 1; k <= ripeti; ++k) {
      const QList<long long> c = componi(QStringLiteral("giro"), false, -1);
      const auto impronte = Impronte(radice + QStringLiteral("/giro") + lavoro);
      if (k == 1) prime = impronte;
      const bool uguali = impronte == prime;
      std::printf("run %d of %d: %s, %lld ms, %s\n", k, ripeti, c.size() == 6 ? "clean" : "FAILED",
                  c.size() == 6 ? c[1] : -1LL,
                  uguali ? "files as the first run's" : "FILES DIFFER");
      std::fflush(stdout);
      if (c.size() != 6 || !uguali) return 1;
    }
    std::printf("%d runs in a row clean\n", ripeti);
    return 0;
  }

  const int cpu = UltimaCpu();
  const QString uno = QString::number(1), tutti = QString::number(QThread::idealThreadCount());
  const QString nude = radice + QStringLiteral("/copie-nude");
  const QString origineOgniCore =
      radice + QStringLiteral("/ogni-core") + lavoro + QStringLiteral("/FotoOrigine");
  // The program's side and the bare side by turns, the order inside a turn changing from turn to
  // turn, `campi` figures from each; Q4_BENCH_GIRI: more turns. False when a measure failed.
  const int giri = std::max(3, qEnvironmentVariableIntValue("Q4_BENCH_GIRI"));
  using Turni = std::vector<QList<long long>>;
  const auto alTurno = [&](const std::function<QList<long long>()>& programma, int campiProgramma,
                           const std::function<QList<long long>()>& nudo, int campiNudo, Turni& p,
                           Turni& b) {
    for (int g = 0; g < giri; ++g)
      for (int k = 0; k < 2; ++k) {
        const bool diProgramma = (k == 0) == (g % 2 == 0);
        const QList<long long> v = diProgramma ? programma() : nudo();
        if (v.size() != (diProgramma ? campiProgramma : campiNudo) || v[0] < 0) return false;
        (diProgramma ? p : b).push_back(v);
      }
    return true;
  };
  // The median of field `i` over the turns; the highest for a peak.
  const auto m = [](const Turni& t, int i) {
    std::vector<double> v;
    for (const QList<long long>& x : t) v.push_back(double(x[i]));
    return turni::Mediana(v);
  };
  const auto alMassimo = [](const Turni& t, int i) {
    long long v = 0;
    for (const QList<long long>& x : t) v = std::max(v, x[i]);
    return v;
  };
  // The cores a composition kept busy: its processor time over its wall time, the median.
  const auto core = [](const Turni& t) {
    std::vector<double> v;
    for (const QList<long long>& c : t) v.push_back(double(c[5]) / double(c[1]));
    return turni::Mediana(v);
  };
  const auto riferimentoOgniCore = [&] {
    return Fase({QStringLiteral("riferimento"), cache, nude, tutti}, base);
  };
  const auto ogniCore = [&] { return componi(QStringLiteral("ogni-core"), false, -1); };
  if (soloOgniCore) {
    Fase({QStringLiteral("decodifica"), cache, tutti}, base);
    const QList<long long> d = Fase({QStringLiteral("decodifica"), cache, tutti}, base);
    Turni cN, rifN;
    if (d.size() != 3 || d[0] <= 0 || !alTurno(ogniCore, 6, riferimentoOgniCore, 3, cN, rifN)) {
      std::fprintf(stderr, "a measure failed\n");
      return 1;
    }
    const QStringList difetti = ControllaRiferimento(nude, origineOgniCore);
    const double r = m(cN, 1) / m(rifN, 0), vecchio = m(cN, 1) / double(d[0]);
    std::printf(
        "bare copies on %s cores %.0f ms, bare decode %lld ms; composition on every core %.0f ms "
        "(OK and copies %.0f, pages %.0f), %.2f cores busy = %.2f x the bare copies, medians of "
        "%d alternating turns (target <= 1.5) %s; old: %.2f x the every-core decode\n",
        qPrintable(tutti), m(rifN, 0), d[0], m(cN, 1), m(cN, 0), m(cN, 1) - m(cN, 0), core(cN), r,
        giri, r <= 1.5 ? "OK" : "OVER", vecchio);
    for (const QString& x : difetti) std::printf("check failed: %s\n", qPrintable(x));
    std::printf("bare copies checked: %s\n", difetti.isEmpty() ? "OK" : "FAILED");
    if (!difetti.isEmpty()) return 1;
    return r <= 1.5 ? 0 : 2;
  }
  // On one core: the decode once untimed, warming the file cache, then the pinned composition
  // and the pinned decode by turns.
  Fase({QStringLiteral("decodifica"), cache, uno}, base, cpu);
  Turni c1, d1;
  const bool unCore = alTurno([&] { return componi(QStringLiteral("un-core"), true, cpu); }, 6,
                              [&] {
                                return Fase({QStringLiteral("decodifica"), cache, uno}, base, cpu);
                              },
                              3, c1, d1);
  const QList<long long> cVecchio = componi(QStringLiteral("un-worker"), true, -1);
  Fase({QStringLiteral("decodifica"), cache, tutti}, base);
  const QList<long long> dN = Fase({QStringLiteral("decodifica"), cache, tutti}, base);
  Turni cN, rifN;
  const bool ogni = unCore && alTurno(ogniCore, 6, riferimentoOgniCore, 3, cN, rifN);
  if (!unCore || !ogni || cVecchio.size() != 6 || dN.size() != 3 || m(d1, 0) <= 0 || dN[0] <= 0 ||
      m(rifN, 0) <= 0) {
    std::fprintf(stderr, "a measure failed\n");
    return 1;
  }

  // Every run writes what the one-core run writes.
  const auto i1 = Impronte(radice + QStringLiteral("/un-core") + lavoro);
  int diverse = 0;
  for (const QString& altra : {QStringLiteral("/un-worker"), QStringLiteral("/ogni-core")}) {
    const auto iN = Impronte(radice + altra + lavoro);
    for (const auto& [nome, h] : i1) {
      const auto it = iN.find(nome);
      if (it == iN.end() || it->second != h) {
        if (++diverse <= 5)
          std::fprintf(stderr, "differs between the runs: %s%s\n", qPrintable(altra.mid(1)),
                       qPrintable("/" + nome));
      }
    }
    diverse += int(iN.size() > i1.size() ? iN.size() - i1.size() : 0);
  }
  const QStringList difettiNude = ControllaRiferimento(nude, origineOgniCore);

  const double r1 = m(c1, 1) / m(d1, 0), rN = m(cN, 1) / m(rifN, 0);
  const double rNDecodifica = m(cN, 1) / double(dN[0]);
  const double r1Vecchio = double(cVecchio[1]) / m(d1, 0), rNVecchio = m(cN, 1) / m(d1, 0);
  const long piccoMb = long(std::max({alMassimo(c1, 2), cVecchio[2], alMassimo(cN, 2)}) / 1024);
  const bool ok1 = r1 <= 3.0, okN = rN <= 1.5, okPicco = piccoMb < 1536, okFile = diverse == 0,
             okNude = difettiNude.isEmpty();
  std::printf(
      "photos: %d of %d x %d (a quarter turned by EXIF), album: %d pages, up to %d a page\n", kFoto,
      kLungo, kCorto, kPagine, kPerPagina);
  std::printf("cores: %d; one-core measures pinned to CPU %d; medians of %d alternating turns\n",
              QThread::idealThreadCount(), cpu, giri);
  std::printf("bare decode (libjpeg-turbo) on 1 core: %.0f ms (processor %.0f ms)\n", m(d1, 0),
              m(d1, 2));
  std::printf("bare decode (libjpeg-turbo) on %s cores: %lld ms\n", qPrintable(tutti), dN[0]);
  std::printf(
      "bare copies on %s cores (decode, Lanczos to 4606, turn, encode q100, write, preview, "
      "thumbnail): %.0f ms (processor %.0f ms), peak %lld MB\n",
      qPrintable(tutti), m(rifN, 0), m(rifN, 2), alMassimo(rifN, 1) / 1024);
  std::printf(
      "composition on 1 core (pinned, one copy worker): %.0f ms (OK and copies %.0f, pages "
      "%.0f), %.2f cores busy = %.2f x the 1-core decode (target <= 3) %s\n",
      m(c1, 1), m(c1, 0), m(c1, 1) - m(c1, 0), core(c1), r1, ok1 ? "OK" : "OVER");
  std::printf(
      "composition on every core: %.0f ms (OK and copies %.0f, pages %.0f), %.2f cores busy = "
      "%.2f x the bare copies on every core (target <= 1.5) %s\n",
      m(cN, 1), m(cN, 0), m(cN, 1) - m(cN, 0), core(cN), rN, okN ? "OK" : "OVER");
  std::printf(
      "old figures: one copy worker unpinned %lld ms, %.2f cores busy = %.2f x the 1-core decode "
      "(old target <= 3); every core = %.2f x the 1-core decode (old target <= 1); every core = "
      "%.2f x the every-core decode (old target <= 1.5)\n",
      cVecchio[1], double(cVecchio[5]) / double(cVecchio[1]), r1Vecchio, rNVecchio, rNDecodifica);
  std::printf(
      "peak resident (VmHWM), the highest of the turns: %lld MB on 1 core, %lld MB one worker "
      "unpinned, %lld MB on every core (target < 1536) %s\n",
      alMassimo(c1, 2) / 1024, cVecchio[2] / 1024, alMassimo(cN, 2) / 1024,
      okPicco ? "OK" : "OVER");
  std::printf("files of the runs: %zu each, %d differing %s\n", i1.size(), diverse,
              okFile ? "OK" : "DIFFERENT");
  for (const QString& x : difettiNude) std::printf("check failed: %s\n", qPrintable(x));
  std::printf("bare copies checked (sizes, upright, %d decoded and probed): %s\n", kFoto / 5,
              okNude ? "OK" : "FAILED");
  if (!okFile || !okNude) return 1;
  return ok1 && okN && okPicco ? 0 : 2;
}
