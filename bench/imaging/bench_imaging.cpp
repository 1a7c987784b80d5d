// The work a 300 dpi page needs, against the bare JPEG decode and encode of libjpeg-turbo.
//
// PageWork: load a 12 MP JPEG into a layer, resample it to a third of a 3508 x 2480 page,
// give it a grey mask as alpha, a drop shadow, merge it onto the page and save the page at
// JPEG quality 100. BareJpeg: libjpeg-turbo alone decodes the same 12 MP file and encodes a
// page-sized picture at quality 100. The closing lines give the ratio of the two and the
// peak memory of the page work (the process's high-water mark reset just before it).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "platform/imaging/ImageCanvas.h"

using q4::imaging::ImageCanvas;

namespace {

QTemporaryDir* gDir = nullptr;
QString gPhoto, gMask, gOut;
constexpr int kPageW = 3508, kPageH = 2480;

// A photo-like 12 MP picture: smooth shading with fine noise, so the JPEG has real detail.
void MakeFixtures() {
  gDir = new QTemporaryDir();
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

void PageWork() {
  ImageCanvas page;
  page.ImageWidth(kPageW);
  page.ImageHeight(kPageH);
  page.Clear();
  page.LayersAdd();
  page.LayersSetResampleFilter(1, 11);
  if (!page.LoadFromFile(gPhoto)) std::abort();
  page.Resample(kPageW / 3, -1);
  {
    ImageCanvas mask;
    mask.SetExternalBitmapAlpha(&page);
    mask.LoadFromFile(gMask);
    mask.Resample(page.ImageWidth(), page.ImageHeight(), 1);
    mask.BitmapPixelFormat(3);
    mask.SetExternalBitmapAlpha(nullptr);
  }
  page.LayersAddShadow(1.5 * 10.9625, 16, 16, true, "50,50,50");
  page.LayersSetPosX(1, 400);
  page.LayersSetPosY(1, 300);
  page.MergeAllLayers();
  page.SetIOProperty("JPEG_QUALITY", "100");
  page.SetDPI(300, 300);
  if (!page.SaveToFile(gOut)) std::abort();
}

void BareJpeg() {
  QFile f(gPhoto);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  std::vector<unsigned char> rgb;
  {
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d);
    rgb.resize(size_t(d.output_width) * d.output_height * 4);
    while (d.output_scanline < d.output_height) {
      JSAMPROW row = rgb.data() + size_t(d.output_scanline) * d.output_width * 4;
      jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
  }
  // Encode a page-sized picture (the decoded pixels laid on the page) at quality 100.
  std::vector<unsigned char> page(size_t(kPageW) * kPageH * 4, 255);
  for (int y = 0; y < kPageH && y < 3000; ++y)
    std::memcpy(page.data() + size_t(y) * kPageW * 4, rgb.data() + size_t(y) * 4000 * 4,
                size_t(kPageW) * 4);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&c, &out, &outSize);
  c.image_width = kPageW;
  c.image_height = kPageH;
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = page.data() + size_t(c.next_scanline) * kPageW * 4;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::FILE* fp = std::fopen(gDir->filePath("bare.jpg").toLocal8Bit().constData(), "wb");
  std::fwrite(out, 1, outSize, fp);
  std::fclose(fp);
  std::free(out);
}

long gPagePeakKiB = 0;

void BM_PageWork(benchmark::State& state) {
  ResetPeak();
  for (auto _ : state) PageWork();
  gPagePeakKiB = PeakKiB();
  state.counters["peak_MB"] = double(gPagePeakKiB) / 1024.0;
}
BENCHMARK(BM_PageWork)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_BareJpeg(benchmark::State& state) {
  for (auto _ : state) BareJpeg();
}
BENCHMARK(BM_BareJpeg)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  MakeFixtures();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double page = reporter.ms["BM_PageWork/min_time:3.000/real_time"];
  const double bare = reporter.ms["BM_BareJpeg/min_time:3.000/real_time"];
  if (page > 0 && bare > 0)
    std::printf(
        "page work %.1f ms, bare libjpeg-turbo decode+encode %.1f ms, ratio %.2f (target <= 2)\n",
        page, bare, page / bare);
  std::printf("peak memory of the page work: %.0f MB (target < 400)\n", gPagePeakKiB / 1024.0);
  delete gDir;
  benchmark::Shutdown();
  return 0;
}
