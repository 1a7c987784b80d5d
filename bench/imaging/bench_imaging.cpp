// The work a 300 dpi page needs, against libjpeg-turbo doing the same decoding and encoding bare.
//
// PageWork: a 12 MP JPEG photo goes into a layer at a third of a 3508 x 2480 page, a grey mask
// (a JPEG too) becomes its alpha, it gets a drop shadow, is merged onto the page and the page is
// saved at JPEG quality 100, as the program renders a page. BareJpeg: libjpeg-turbo alone decodes
// the same two sources at the very DCT scales the page decodes them at (the photo reduced for
// its box, the small mask whole) and encodes, at quality 100, the very page the page work
// produced, all in memory. Both sides work on one core: Qt's thread pool is held at one thread.
// The old bare side, which decoded the photo at full size, is timed beside them for its figure.
//
// The page's pixels are checked at probe points before anything is timed, and the decoded sizes
// of both sides must agree; the run prints the time of each phase on every side, the old and the
// fair ratio (wall time and processor time, the sides taken in turn), the peak memory of the
// page work and a digest of the page's pixels and file, so that a change can be shown to leave
// the page as it was. Exits non-zero when a check fails or the fair ratio misses 1.5.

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

#include "bench/comune/JpegNudo.h"
}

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
QString gPhoto, gMask, gOut;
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

void BM_BareJpegOld(benchmark::State& state) {
  for (auto _ : state) BareJpeg(nullptr, true);
}
BENCHMARK(BM_BareJpegOld)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Keeps the mean real time of each benchmark for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // One core on both sides: the bare side has no threads, the page's would otherwise run Qt's
  // scaling and conversions on every core.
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
    return 1;
  }
  BareJpeg(nullptr);
  std::printf("photo decoded at %d x %d by the page, %d x %d bare; mask %d x %d and %d x %d\n",
              gPagePhoto.width(), gPagePhoto.height(), gBarePhoto.width(), gBarePhoto.height(),
              gPageMask.width(), gPageMask.height(), gBareMask.width(), gBareMask.height());
  if (gPagePhoto != gBarePhoto || gPageMask != gBareMask) {
    std::fprintf(stderr, "the two sides do not decode at the same scale\n");
    return 1;
  }
  std::printf("page digest: %s\n", qPrintable(Digest(gPage, ReadAll(gOut))));
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double page = reporter.ms["BM_PageWork/min_time:3.000/real_time"];
  const double bare = reporter.ms["BM_BareJpeg/min_time:3.000/real_time"];
  const double old = reporter.ms["BM_BareJpegOld/min_time:3.000/real_time"];
  if (page > 0 && bare > 0 && old > 0)
    std::printf(
        "page work %.1f ms, bare libjpeg-turbo %.1f ms (old bare side %.1f ms): ratio "
        "%.2f, old ratio %.2f\n",
        page, bare, old, page / bare, page / old);
  std::printf("peak memory of the page work: %.0f MB\n", gPagePeakKiB / 1024.0);

  // The sides taken in turn, so that a machine whose load changes during the run weighs on all
  // alike: the ratio of their sums is the figure to hold against the target.
  Phases page2, bare2, old2;
  for (int round = 0; round < 12; ++round) {
    PageWork(&page2);
    ++page2.runs;
    BareJpeg(&bare2);
    ++bare2.runs;
    BareJpeg(&old2, true);
    ++old2.runs;
  }
  page2.Print("page work, in turn");
  bare2.Print("bare libjpeg-turbo, in turn");
  old2.Print("old bare side (photo at full size), in turn");
  auto sum = [](const Phases& p) {
    double t = 0;
    for (const auto& [n, v] : p.ms) t += v;
    return t / p.runs;
  };
  const double fair = sum(page2) / sum(bare2);
  const double fairCpu = page2.cpuMs / bare2.cpuMs;
  std::printf("in turn: page work %.1f ms, bare %.1f ms, old bare side %.1f ms\n", sum(page2),
              sum(bare2), sum(old2));
  std::printf("fair ratio %.2f (processor time %.2f), target <= 1.5 %s; old ratio %.2f\n", fair,
              fairCpu, fair <= 1.5 ? "OK" : "MISSED", sum(page2) / sum(old2));
  delete gDir;
  benchmark::Shutdown();
  return fair <= 1.5 ? 0 : 2;
}
