// The page history against the bare canvas files it is built on.
//
// A page of 8 photos: 700-pixel screen copies as layers, four of them with processed copies
// 4606 pixels long (the most the photo intake keeps). Step: one history step recorded.
// Save: the bare save of the canvas's layers file and objects file. Restore: one step put back
// (another step in between, so each restore exchanges files). Load: the bare load of the two
// files. The closing lines give the two ratios and the history folder's size after 100 steps.
//
// The cover: one step of the cover's own history (8 photos, 4 of them with processed copies)
// with 200 processed copies of album pages' photos in "CopiaFoto" beside it, against the same
// step without them. Target: within 1.2 times.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"

using q4::imaging::ImageCanvas;

namespace {

QTemporaryDir* gDir = nullptr;
ImageCanvas* gCanvas = nullptr;
QString gLayers, gObjects;
int gStep = 0;

// The page window's view of the canvas, without a history list.
q4::FinestraPagina& Finestra() {
  static q4::FinestraPagina f;
  f.ImageEnX1 = gCanvas;
  return f;
}

// A photo-like picture: smooth shading with fine noise, so its JPEG has real detail.
QImage Photo(int w, int h, int seed) {
  QImage img(w, h, QImage::Format_RGB32);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int r = std::clamp(80 + 120 * x / w + noise(rng), 0, 255);
      const int g = std::clamp(60 + 150 * y / h + noise(rng), 0, 255);
      const int b = std::clamp(140 + seed * 10 + noise(rng), 0, 255);
      line[x] = qRgb(r, g, b);
    }
  }
  return img;
}

void MakeFixtures() {
  gDir = new QTemporaryDir();
  const QString work = gDir->filePath("Temp");
  QDir().mkpath(work + "/CopiaFoto");
  q4::fondazione().PercorsoLavoro = work;
  q4::statoCanvas().StoriaAttiva = q4::Vero;
  q4::StatoAlbum& a = q4::album();
  a.NumeroPagine = 24;
  a.Pagine.resize(25);
  a.PaginaCorrente = 5;

  gCanvas = new ImageCanvas();
  gCanvas->SetCurrentImage(Photo(692, 490, 0));
  gCanvas->LayersSetName(0, QStringLiteral("Pittorico\\ | 255 | False | False [ 3"));
  for (int i = 1; i <= 8; ++i) {
    const QString name = QStringLiteral("foto%1_5_%1.jpg").arg(i);
    const QImage preview = Photo(700, 467, i);
    preview.save(work + "/" + name, "JPEG", 90);
    if (i <= 4) Photo(4606, 3071, 10 + i).save(work + "/CopiaFoto/" + name, "JPEG", 90);
    const int l = gCanvas->LayersAdd();
    gCanvas->LoadFromFile(work + "/" + name);
    gCanvas->LayersSetWidth(l, 200);
    gCanvas->LayersSetHeight(l, 133);
    gCanvas->LayersSetPosX(l, 20 * i);
    gCanvas->LayersSetPosY(l, 15 * i);
    q4::DatiFoto d;
    d.NomeFotoOrigine = "\\" + name;
    d.NomeFotoLocale = "\\" + name;
    d.Orientamento = "O";
    d.Trasparenza = 255;
    gCanvas->LayersSetName(l, q4::StringaDatiLivelloDaSlot(d));
  }
  const int o = gCanvas->AddObject();
  gCanvas->SetObjectProperty(o, "TEXT", "buon compleanno");
  gLayers = gDir->filePath("pagina 5.lyr");
  gObjects = gDir->filePath("pagina 5.iev");
  q4::CreaCartellaSoria(Finestra());
}

void BM_Save(benchmark::State& state) {
  for (auto _ : state) {
    gCanvas->LayersSaveToFile(gLayers, 1);
    gCanvas->SaveToFileIEV(gObjects);
  }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Step(benchmark::State& state) {
  for (auto _ : state) {
    gCanvas->LayersSetPosX(1, 20 + (++gStep % 50));
    q4::SalvaPassiStoria(Finestra(), QStringLiteral("sposta FOTO"));
  }
}
BENCHMARK(BM_Step)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    gCanvas->LayersLoadFromFile(gLayers);
    gCanvas->LoadFromFileIEV(gObjects);
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_Restore(benchmark::State& state) {
  int k = 1;
  for (auto _ : state) {
    q4::RipristinaPasso(Finestra(), nullptr, k, 5);
    k = k == 1 ? 2 : 1;
  }
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// ---- the cover's history ------------------------------------------------------------------------

ImageCanvas* gCopertina = nullptr;
int gPassoCopertina = 0;
std::int16_t gNumeroPassoCopertina = 0;
int gVoceCopertina = -1;

q4::FinestraPagina& FinestraCopertina() {
  static q4::FinestraPagina f;
  f.ImageEnX1 = gCopertina;
  f.NomeStoria = QStringLiteral("StoriaCopertina");
  f.NumeroPassoStoria = &gNumeroPassoCopertina;
  f.VoceStoriaMostrata = &gVoceCopertina;
  f.RecordAccantonato = 2;
  return f;
}

void MakeCover() {
  const QString work = q4::fondazione().PercorsoLavoro;
  gCopertina = new ImageCanvas();
  gCopertina->SetCurrentImage(Photo(860, 225, 30));
  gCopertina->LayersSetName(0, QStringLiteral("copertina\\ | 255 | False | False [ 2"));
  for (int i = 1; i <= 8; ++i) {
    const QString origine = QStringLiteral("coperta%1.jpg").arg(i);
    const QString name = QStringLiteral("coperta%1_1_%2.jpg").arg(i).arg(i);
    Photo(700, 467, 40 + i).save(work + "/" + name, "JPEG", 90);
    if (i <= 4) Photo(4606, 3071, 50 + i).save(work + "/CopiaFoto/" + origine, "JPEG", 90);
    const int l = gCopertina->LayersAdd();
    gCopertina->LoadFromFile(work + "/" + name);
    gCopertina->LayersSetWidth(l, 150);
    gCopertina->LayersSetHeight(l, 100);
    gCopertina->LayersSetPosX(l, 30 + 80 * i);
    gCopertina->LayersSetPosY(l, 20 + 5 * i);
    q4::DatiFoto d;
    d.NomeFotoOrigine = "\\" + origine;
    d.NomeFotoLocale = "\\" + name;
    d.Orientamento = "O";
    d.ParamRitaglio = i <= 4 ? QStringLiteral("ritaglio|") : QString();
    d.Trasparenza = 255;
    gCopertina->LayersSetName(l, q4::StringaDatiLivelloDaSlot(d));
  }
  q4::CreaCartellaSoria(FinestraCopertina());
}

// The album pages' processed copies: 200 of them, 2000 x 1333, or none.
void CopiePagine(bool presenti) {
  const QString copie = q4::fondazione().PercorsoLavoro + "/CopiaFoto/";
  static const QImage foto = Photo(2000, 1333, 77);
  for (int i = 0; i < 200; ++i) {
    const QString f = copie + QStringLiteral("pagina%1.jpg").arg(i);
    if (presenti && !QFileInfo::exists(f)) foto.save(f, "JPEG", 90);
    if (!presenti) QFile::remove(f);
  }
}

void BM_PassoCopertina(benchmark::State& state) {
  CopiePagine(state.range(0) != 0);
  q4::album().PaginaCorrente = 1;
  for (auto _ : state) {
    gCopertina->LayersSetPosX(1, 30 + (++gPassoCopertina % 50));
    q4::SalvaPassiStoria(FinestraCopertina(), QStringLiteral("sposta FOTO"));
  }
  q4::album().PaginaCorrente = 5;
  CopiePagine(false);
}
BENCHMARK(BM_PassoCopertina)
    ->Arg(0)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// The space the folder takes on disk: a file shared by several steps counts once.
double FolderMB(const QString& folder) {
  qint64 bytes = 0;
  std::set<std::pair<dev_t, ino_t>> seen;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (stat(path.toLocal8Bit().constData(), &st) != 0) continue;
    if (seen.insert({st.st_dev, st.st_ino}).second) bytes += st.st_size;
  }
  return bytes / 1048576.0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  MakeFixtures();
  MakeCover();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto at = [&](const char* name) {
    return reporter.ms[std::string(name) + "/min_time:2.000/real_time"];
  };
  const double save = at("BM_Save"), step = at("BM_Step"), load = at("BM_Load"),
               restore = at("BM_Restore");
  if (save > 0 && step > 0)
    std::printf("step %.1f ms, bare save %.1f ms, ratio %.2f (target <= 1.5)\n", step, save,
                step / save);
  if (load > 0 && restore > 0)
    std::printf("restore %.1f ms, bare load %.1f ms, ratio %.2f (target <= 2)\n", restore, load,
                restore / load);
  const double senza = at("BM_PassoCopertina/0"), con = at("BM_PassoCopertina/200");
  if (senza > 0 && con > 0)
    std::printf(
        "cover step with 200 album copies %.1f ms, without %.1f ms, ratio %.2f (target <= 1.2)\n",
        con, senza, con / senza);
  q4::CreaCartellaSoria(Finestra());
  for (int k = 0; k < 100; ++k) {
    gCanvas->LayersSetPosX(1, 20 + k);
    q4::SalvaPassiStoria(Finestra(), QStringLiteral("sposta FOTO"));
  }
  std::printf("history folder after 100 steps: %.0f MB\n",
              FolderMB(q4::CartellaStoria(Finestra())));
  delete gCanvas;
  delete gCopertina;
  delete gDir;
  benchmark::Shutdown();
  return 0;
}
