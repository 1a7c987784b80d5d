// The work a 300 dpi page needs, against libjpeg-turbo doing the same decoding and encoding bare
// and against the same work done plainly.
//
// PageWork: a 12 MP JPEG photo goes into a layer at a third of a 3508 x 2480 page, a grey mask
// (a JPEG too) becomes its alpha, it gets a drop shadow, is merged onto the page and the page is
// saved at JPEG quality 100, as the program renders a page. BareJpeg: libjpeg-turbo alone decodes
// the same two sources at the very DCT scales the page decodes them at (the photo reduced for
// its box, the small mask whole) and encodes, at quality 100, the very page the page work
// produced, all in memory: the floor no render can pass. PlainRender: the same work as the page
// written plainly (bench/comune/RenderNudo.h): those decodes, the photo reduced into its box and
// the mask stretched to it by libswscale, the mask made the photo's alpha, the shadow blurred,
// the layer painted onto a white page by QPainter, the page encoded and its file written. All
// sides work on one core: Qt's thread pool is held at one thread. The old bare side, which
// decoded the photo at full size, is timed beside them for its figure.
//
// The page's pixels are checked at probe points before anything is timed, the plain render's
// page against it at probe points over the whole page, and the decoded sizes of the page and the
// bare side must agree. The sides then take turns of four pages each, a round one turn of each
// in an order that changes from round to round, over fifteen rounds; each ratio is the median of
// the rounds' ratios (wall time, with processor time beside), and the run prints the time of each
// phase on every side, the peak memory of the page work and a digest of the page's pixels and file,
// so that a change can be shown to leave the page as it was. Exits 1 when a check fails, 2 when the
// page work takes more than 1.5 times the bare side or more than the plain render.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "bench/comune/JpegNudo.h"
#include "bench/comune/RenderNudo.h"
#include "bench/comune/Turni.h"

#include "platform/imaging/ImageCanvas.h"

using q4::imaging::ImageCanvas;

// The processor time of the whole process (every thread), in ms.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

namespace {

QTemporaryDir* gDir = nullptr;
QString gPhoto, gMask, gOut, gPlainOut;
QByteArray gPhotoBytes, gMaskBytes;
QImage gPage;                 // the page the page work produced, as the bare side encodes it
QSize gPagePhoto, gPageMask;  // the sizes the page work decoded its two sources at
QSize gBarePhoto, gBareMask;  // and the bare side
constexpr int kPageW = 3508, kPageH = 2480;
constexpr int kPhotoX = 400, kPhotoY = 300, kPhotoW = kPageW / 3;
constexpr double kShadowRadius = 1.5 * 10.9625;

// The time spent in each phase, summed over the timed runs of each side.
struct Phases {
  std::vector<std::pair<std::string, double>> ms;
  double cpuMs = 0;
  int runs = 0;
  void Add(const char* name, double v) {
    for (auto& [n, t] : ms)
      if (n == name) {
        t += v;
        return;
      }
    ms.emplace_back(name, v);
  }
  void Print(const char* side) const {
    if (runs == 0) return;
    std::printf("%s:", side);
    for (const auto& [n, t] : ms) std::printf("  %s %.1f ms", n.c_str(), t / runs);
    std::printf("\n");
  }
};
Phases gPagePhases, gBarePhases;

class Clock {
 public:
  explicit Clock(Phases* p)
      : phases_(p), last_(std::chrono::steady_clock::now()), cpuStart_(CpuMs()) {}
  ~Clock() {
    if (phases_) phases_->cpuMs += CpuMs() - cpuStart_;
  }
  void Lap(const char* name) {
    const auto now = std::chrono::steady_clock::now();
    if (phases_) phases_->Add(name, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
  }

 private:
  Phases* phases_;
  std::chrono::steady_clock::time_point last_;
  double cpuStart_;
};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// A photo-like 12 MP picture: smooth shading with fine noise, so the JPEG has real detail.
void MakeFixtures() {
  // In memory where the system has such a folder: the page's file is written and synced as the
  // program writes it, and a disk shared with other work would decide the figure otherwise.
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  gDir = shm.isDir() && shm.isWritable()
             ? new QTemporaryDir(QStringLiteral("/dev/shm/bench_imaging-XXXXXX"))
             : new QTemporaryDir();
  if (!gDir->isValid()) {
    delete gDir;
    gDir = new QTemporaryDir();
  }
  gPhoto = gDir->filePath("foto_12mp.jpg");
  gMask = gDir->filePath("maschera.jpg");
  gOut = gDir->filePath("pagina_01.jpg");
  gPlainOut = gDir->filePath("pagina_01_nuda.jpg");
  QImage img(4000, 3000, QImage::Format_RGB32);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int n = noise(rng);
      line[x] = qRgb(std::clamp(x * 255 / 4000 + n, 0, 255), std::clamp(y * 255 / 3000 + n, 0, 255),
                     std::clamp(128 + ((x / 40 + y / 40) % 2) * 60 + n, 0, 255));
    }
  }
  QImageWriter w(gPhoto, "jpeg");
  w.setQuality(92);
  w.write(img);
  QImage mask(700, 525, QImage::Format_Grayscale8);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) {
      const double dx = (x - 350) / 330.0, dy = (y - 262) / 245.0;
      mask.scanLine(y)[x] = dx * dx + dy * dy < 1 ? 255 : 0;
    }
  mask.save(gMask, "jpeg", 95);
  gPhotoBytes = ReadAll(gPhoto);
  gMaskBytes = ReadAll(gMask);
}

long PeakKiB() {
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

void PageWork(Phases* phases) {
  Clock clock(phases);
  ImageCanvas page;
  page.ImageWidth(kPageW);
  page.ImageHeight(kPageH);
  page.Clear();
  page.LayersAdd();
  page.LayersSetResampleFilter(1, 11);
  clock.Lap("pagina");
  // The photo is decoded for the box it takes on the page.
  const int photoH = kPhotoW * 3000 / 4000;
  if (!page.LoadFromFileForSize(gPhoto, kPhotoW, photoH)) std::abort();
  if (!phases) gPagePhoto = QSize(page.ImageWidth(), page.ImageHeight());
  clock.Lap("foto");
  page.Resample(kPhotoW, -1);
  clock.Lap("ricampiona");
  {
    ImageCanvas mask;
    mask.SetExternalBitmapAlpha(&page);
    if (!mask.LoadFromFileForSize(gMask, page.ImageWidth(), page.ImageHeight())) std::abort();
    if (!phases) gPageMask = QSize(mask.ImageWidth(), mask.ImageHeight());
    mask.Resample(page.ImageWidth(), page.ImageHeight(), 1);
    mask.BitmapPixelFormat(3);
    mask.SetExternalBitmapAlpha(nullptr);
  }
  clock.Lap("maschera");
  page.LayersAddShadow(kShadowRadius, 16, 16, true, "50,50,50");
  page.LayersSetPosX(1, kPhotoX);
  page.LayersSetPosY(1, kPhotoY);
  clock.Lap("ombra");
  page.MergeAllLayers();
  clock.Lap("unisci");
  page.SetIOProperty("JPEG_QUALITY", "100");
  page.SetDPI(300, 300);
  if (!page.SaveToFile(gOut)) std::abort();
  clock.Lap("salva");
}

// The bare decode, shared with the other benchmarks.
using jpegnudo::Decode;

// The bare side; `old` decodes the photo at full size, as the old comparison did.
void BareJpeg(Phases* phases, bool old = false) {
  Clock clock(phases);
  std::vector<unsigned char> photo, mask;
  const int photoH = kPhotoW * 3000 / 4000;
  const QSize p = old ? Decode(gPhotoBytes, JCS_EXT_BGRX, 4, photo)
                      : Decode(gPhotoBytes, JCS_EXT_BGRX, 4, photo, kPhotoW, photoH);
  clock.Lap("foto");
  // The page asks for the mask at the photo's box; the mask is smaller, so it decodes whole.
  const QSize m = Decode(gMaskBytes, JCS_GRAYSCALE, 1, mask, kPhotoW, photoH);
  clock.Lap("maschera");
  if (!phases && !old) {
    gBarePhoto = p;
    gBareMask = m;
  }
  benchmark::DoNotOptimize(photo.data());
  benchmark::DoNotOptimize(mask.data());
  benchmark::DoNotOptimize(jpegnudo::Encode(gPage));
  clock.Lap("codifica pagina");
}

// The plain render's page, kept from one page to the next as the program keeps its page-sized
// buffers: a fresh 35 MB picture for every page would be mapped and faulted in page by page
// again, work the program does not do. Each page clears it to white, as the program's does.
QImage gPlainPage;

// The same work as the page, written plainly.
void PlainRender(Phases* phases) {
  Clock clock(phases);
  if (gPlainPage.size() != QSize(kPageW, kPageH))
    gPlainPage = QImage(kPageW, kPageH, QImage::Format_RGB32);
  QImage& page = gPlainPage;
  page.fill(Qt::white);
  clock.Lap("pagina");
  const int photoH = kPhotoW * 3000 / 4000;
  QImage photo = rendernudo::Decodifica(rendernudo::Leggi(gPhoto), QSize(kPhotoW, photoH));
  if (photo.isNull()) std::abort();
  clock.Lap("foto");
  // To the box's width, the height in proportion.
  photo = rendernudo::Scala(
      photo, QSize(kPhotoW, int(std::lround(double(photo.height()) * kPhotoW / photo.width()))),
      SWS_AREA);
  clock.Lap("ricampiona");
  QImage mask = rendernudo::Decodifica(rendernudo::Leggi(gMask), photo.size(), true);
  if (mask.isNull()) std::abort();
  QImage layer =
      rendernudo::ConMaschera(photo, rendernudo::Scala(mask, photo.size(), SWS_BILINEAR));
  clock.Lap("maschera");
  layer = rendernudo::ConOmbra(layer, kShadowRadius, 16, 16, qRgb(50, 50, 50));
  clock.Lap("ombra");
  QPainter p(&page);
  p.drawImage(kPhotoX, kPhotoY, layer);
  p.end();
  clock.Lap("unisci");
  if (!rendernudo::Scrivi(gPlainOut, rendernudo::Codifica(page, 300), false)) std::abort();
  clock.Lap("salva");
}

// The page as it must come out: white paper, the photo's colours where the ellipse lets it
// show, paper where the mask cuts it away, the shadow beside the ellipse's right edge.
bool PageLooksRight(const QImage& page) {
  if (page.size() != QSize(kPageW, kPageH)) {
    std::fprintf(stderr, "page of %d x %d\n", page.width(), page.height());
    return false;
  }
  struct Probe {
    const char* what;
    int x, y;
    int r0, r1, g0, g1, b0, b1;
  };
  // The shadow grows the layer by 3.4 radii on each side: the photo lies that far inside it.
  const int m = int(std::lround(3.4 * kShadowRadius));
  const int left = kPhotoX + m, top = kPhotoY + m;
  const int photoH = kPhotoW * 3000 / 4000;
  const int cx = left + kPhotoW / 2, cy = top + photoH / 2;
  // The ellipse of the mask reaches 330 / 350 of the half width from the middle.
  const int ellipseRight = cx + kPhotoW * 330 / 700;
  const Probe probes[] = {
      {"paper, top left", 20, 20, 250, 255, 250, 255, 250, 255},
      {"paper, bottom right", kPageW - 20, kPageH - 20, 250, 255, 250, 255, 250, 255},
      // The photo's shading at its middle: about half red, half green.
      {"photo, middle", cx, cy, 100, 155, 100, 155, 100, 220},
      // Left of the middle the red falls off, lower down the green rises.
      {"photo, left", left + kPhotoW / 5, cy, 30, 85, 100, 155, 100, 220},
      {"photo, low", cx, top + photoH * 4 / 5, 100, 155, 175, 235, 100, 230},
      {"cut away by the mask", left + 8, top + 8, 245, 255, 245, 255, 245, 255},
      {"shadow right of the ellipse", ellipseRight + 10, cy + 16, 40, 215, 40, 215, 40, 215},
  };
  bool ok = true;
  for (const Probe& p : probes) {
    const QRgb c = page.pixel(p.x, p.y);
    const bool in = qRed(c) >= p.r0 && qRed(c) <= p.r1 && qGreen(c) >= p.g0 && qGreen(c) <= p.g1 &&
                    qBlue(c) >= p.b0 && qBlue(c) <= p.b1;
    if (!in) {
      std::fprintf(stderr, "probe \"%s\" at %d,%d: %d,%d,%d\n", p.what, p.x, p.y, qRed(c),
                   qGreen(c), qBlue(c));
      ok = false;
    }
  }
  return ok;
}

long gPagePeakKiB = 0;

void BM_PageWork(benchmark::State& state) {
  gPagePhases = {};
  ResetPeak();
  for (auto _ : state) {
    PageWork(&gPagePhases);
    ++gPagePhases.runs;
  }
  gPagePeakKiB = PeakKiB();
  state.counters["peak_MB"] = double(gPagePeakKiB) / 1024.0;
}
BENCHMARK(BM_PageWork)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_BareJpeg(benchmark::State& state) {
  gBarePhases = {};
  for (auto _ : state) {
    BareJpeg(&gBarePhases);
    ++gBarePhases.runs;
  }
}
BENCHMARK(BM_BareJpeg)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_PlainRender(benchmark::State& state) {
  for (auto _ : state) PlainRender(nullptr);
}
BENCHMARK(BM_PlainRender)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_BareJpegOld(benchmark::State& state) {
  for (auto _ : state) BareJpeg(nullptr, true);
}
BENCHMARK(BM_BareJpegOld)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Keeps the mean real time of each benchmark for the closing ratio, by its function's name: the
// full name carries its minimum time as the locale writes it ("min_time:3,000" in Italian).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// A digest of what the page work leaves: its pixels and its file's bytes.
QString Digest(const QImage& page, const QByteArray& file) {
  QCryptographicHash h(QCryptographicHash::Md5);
  for (int y = 0; y < page.height(); ++y)
    h.addData(
        QByteArrayView(reinterpret_cast<const char*>(page.constScanLine(y)), page.width() * 4));
  return QString::fromLatin1(h.result().toHex().left(16)) + QStringLiteral(" / file ") +
         QString::fromLatin1(
             QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex().left(16));
}

}  // namespace

int main(int argc, char** argv) {
  // Each line as it comes, for a run written to a file and looked at while it runs.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // One core on every side: the bare side and the plain render have no threads, the page's
  // would otherwise run Qt's scaling and conversions on every core.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  benchmark::Initialize(&argc, argv);
  MakeFixtures();
  // One untimed page: its pixels are checked, and it is the page the bare side encodes.
  PageWork(nullptr);
  gPage = QImage(gOut).convertToFormat(QImage::Format_RGB32);
  if (qEnvironmentVariableIsSet("Q4_BENCH_PAGE"))
    QFile::copy(gOut, qEnvironmentVariable("Q4_BENCH_PAGE"));
  if (!PageLooksRight(gPage)) {
    std::fprintf(stderr, "the page work did not produce the page it should\n");
    delete gDir;
    return 1;
  }
  BareJpeg(nullptr);
  std::printf("photo decoded at %d x %d by the page, %d x %d bare; mask %d x %d and %d x %d\n",
              gPagePhoto.width(), gPagePhoto.height(), gBarePhoto.width(), gBarePhoto.height(),
              gPageMask.width(), gPageMask.height(), gBareMask.width(), gBareMask.height());
  if (gPagePhoto != gBarePhoto || gPageMask != gBareMask) {
    std::fprintf(stderr, "the two sides do not decode at the same scale\n");
    delete gDir;
    return 1;
  }
  // The plain render draws the page the page work drew. The bound of a probe: the two sample
  // with other kernels (the program's resamplers against libswscale's) and encode apart, which
  // moves a flat area's 5 x 5 mean by a few levels and an edge by a pixel or two; a photo not
  // masked, without its shadow or in another place moves whole areas by tens of levels.
  PlainRender(nullptr);
  const QImage plain = QImage(gPlainOut).convertToFormat(QImage::Format_RGB32);
  const rendernudo::EsitoSonde probes = rendernudo::ConfrontaSonde(gPage, plain, 8, 8, 2.5);
  std::printf("plain render against the page: %d of %d probes beyond their bound", probes.fuori,
              probes.sonde);
  if (probes.fuori > 0)
    std::printf(", the worst %.0f levels beyond at %d,%d", probes.peggiore, probes.dove.x(),
                probes.dove.y());
  std::printf("\n");
  if (plain.size() != gPage.size() || probes.fuori > 0) {
    std::fprintf(stderr, "the plain render did not draw the page the page work drew\n");
    delete gDir;
    return 1;
  }
  std::printf("page digest: %s\n", qPrintable(Digest(gPage, ReadAll(gOut))));
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double page = reporter.ms["BM_PageWork"];
  const double bare = reporter.ms["BM_BareJpeg"];
  const double plainMs = reporter.ms["BM_PlainRender"];
  const double old = reporter.ms["BM_BareJpegOld"];
  if (page > 0 && bare > 0 && plainMs > 0 && old > 0)
    std::printf(
        "page work %.1f ms, bare libjpeg-turbo %.1f ms, plain render %.1f ms (old bare side %.1f "
        "ms): ratios %.2f, %.2f, old %.2f\n",
        page, bare, plainMs, old, page / bare, page / plainMs, page / old);
  std::printf("peak memory of the page work: %.0f MB\n", gPagePeakKiB / 1024.0);

  // The sides taken in turn, kPages pages a turn, in an order that changes from round to round,
  // so that a machine whose load changes during the run weighs on all alike: the medians of the
  // turns are the figures to hold against the targets.
  constexpr int kRounds = 15, kPages = 4;
  const char* const names[] = {"page work", "plain render", "bare libjpeg-turbo",
                               "old bare side (photo at full size)"};
  Phases phases[4];
  turni::Serie turns[4];
  for (int round = 0; round < kRounds; ++round)
    for (int k = 0; k < 4; ++k) {
      const int side = (round + k) % 4;
      turni::Cronometro t;
      t.Via();
      for (int i = 0; i < kPages; ++i) {
        if (side == 0) PageWork(&phases[0]);
        if (side == 1) PlainRender(&phases[1]);
        if (side == 2) BareJpeg(&phases[2]);
        if (side == 3) BareJpeg(&phases[3], true);
        ++phases[side].runs;
      }
      t.Alt();
      t.Chiudi(turns[side]);
    }
  std::printf("in turn, %d rounds of %d pages a side (ms a page, the mean of each phase):\n",
              kRounds, kPages);
  for (int side = 0; side < 4; ++side) phases[side].Print(names[side]);
  std::printf("turns of %d pages (wall / processor time, s):\n", kPages);
  for (int side = 0; side < 4; ++side) turns[side].Stampa(names[side]);
  const auto ms = [&](int side) { return turns[side].Parete() * 1000 / kPages; };
  std::printf(
      "medians a page: page work %.1f ms, plain render %.1f ms, bare %.1f ms, old bare "
      "side %.1f ms\n",
      ms(0), ms(1), ms(2), ms(3));
  // Each ratio is the median of the rounds' ratios: a round's turns meet the same load.
  const double fair = turni::RapportoMediano(turns[0], turns[2]);
  const double same = turni::RapportoMediano(turns[0], turns[1]);
  std::printf("fair ratio %.2f (processor time %.2f), target <= 1.5 %s; old ratio %.2f\n", fair,
              turni::RapportoMediano(turns[0], turns[2], true), fair <= 1.5 ? "OK" : "MISSED",
              turni::RapportoMediano(turns[0], turns[3]));
  std::printf("same-work ratio %.2f (processor time %.2f), target <= 1.0 %s\n", same,
              turni::RapportoMediano(turns[0], turns[1], true), same <= 1.0 ? "OK" : "MISSED");
  delete gDir;
  benchmark::Shutdown();
  return fair <= 1.5 && same <= 1.0 ? 0 : 2;
}
