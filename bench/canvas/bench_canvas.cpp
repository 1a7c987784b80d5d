// The page history beside the bare canvas files it is built on, by interleaved turns
// (bench/comune/Turni.h): each figure is the median of its turns, the process's processor time
// beside the wall time, so a run under load can be told from a slower program.
//
// The page: 8 photos, 700-pixel screen copies as layers, four of them with processed copies 4606
// pixels long (the most the photo intake keeps).
//   Step:    10 history steps of moves, the history full (each step also drops the oldest one),
//            beside 10 bare saves of the canvas's layers file and objects file. Target: within
//            1.5 times.
//   Restore: two steps put back in turn that differ by a move and one processed copy written
//            anew, so each restore exchanges a copy, beside two bare loads of the two files.
//            Target: within 2 times.
//   Folder:  the history folder's size after 100 steps of moves from a cleared history (a file
//            that several steps hold counted once), against the steps' own layers, objects and
//            record files plus one copy of each processed copy and preview of the page.
// The cover: 10 steps of the cover's own history (8 photos, 4 of them with processed copies)
// with 200 processed copies of album pages' photos in "CopiaFoto" beside it, against 10 in a
// working folder without them. Target: within 1.2 times.
//
// The oldest steps a full history drops are deleted on a worker: the turns wait for it after
// their time is taken, so its disk work never falls into the other side's turn. Ends with 2 when
// a target is missed, 1 when a step or a restore did not give what it should.

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <utility>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/StringaDatiLivello.h"
#include "bench/comune/Turni.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/CancellaDopo.h"
#include "platform/imaging/ImageCanvas.h"

using q4::imaging::ImageCanvas;

namespace {

constexpr int kPassiPerTurno = 10;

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

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file put in place as the program's writers put a processed copy: written beside it, renamed.
bool Put(const QString& path, const QByteArray& bytes) {
  const QString temp = path + QStringLiteral(".nuova");
  QFile f(temp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    return false;
  f.close();
  return std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
}

// A window's view of a canvas with a history of its own (without a history list).
struct Window {
  q4::FinestraPagina view;
  std::int16_t step = 0;
  int entry = -1;
  Window(ImageCanvas* canvas, const QString& history) {
    view.ImageEnX1 = canvas;
    view.NomeStoria = history;
    view.NumeroPassoStoria = &step;
    view.VoceStoriaMostrata = &entry;
  }
};

// A canvas of 8 photo layers over a background, the photos' previews and the processed copies
// of the first four in `work`. `prefix` names the photos, `record` the record they lie on.
void MakePage(ImageCanvas& canvas, const QString& work, const QString& prefix, int record,
              QSize background, int seed) {
  QDir().mkpath(work + "/CopiaFoto");
  canvas.SetCurrentImage(Photo(background.width(), background.height(), seed));
  canvas.LayersSetName(0, QStringLiteral("Pittorico\\ | 255 | False | False [ 3"));
  for (int i = 1; i <= 8; ++i) {
    const QString source = QStringLiteral("%1%2.jpg").arg(prefix).arg(i);
    const QString preview = QStringLiteral("%1%2_%3_%2.jpg").arg(prefix).arg(i).arg(record);
    Photo(700, 467, seed + i).save(work + "/" + preview, "JPEG", 90);
    if (i <= 4) Photo(4606, 3071, seed + 10 + i).save(work + "/CopiaFoto/" + source, "JPEG", 90);
    const int l = canvas.LayersAdd();
    canvas.LoadFromFile(work + "/" + preview);
    canvas.LayersSetWidth(l, 200);
    canvas.LayersSetHeight(l, 133);
    canvas.LayersSetPosX(l, 20 * i);
    canvas.LayersSetPosY(l, 15 * i);
    q4::DatiFoto d;
    d.NomeFotoOrigine = "\\" + source;
    d.NomeFotoLocale = "\\" + preview;
    d.Orientamento = "O";
    d.ParamRitaglio = i <= 4 ? QStringLiteral("ritaglio|") : QString();
    d.Trasparenza = 255;
    canvas.LayersSetName(l, q4::StringaDatiLivelloDaSlot(d));
  }
  const int o = canvas.AddObject();
  canvas.SetObjectProperty(o, "TEXT", "buon compleanno");
}

// Steps of moves of the first photo.
int gMove = 0;
void Steps(Window& w, int n) {
  for (int i = 0; i < n; ++i) {
    w.view.ImageEnX1->LayersSetPosX(1, 20 + (++gMove % 50));
    q4::SalvaPassiStoria(w.view, QStringLiteral("sposta FOTO"));
  }
}

// The space a folder's files take: a file several steps hold counted once. `stepFiles` receives
// the bytes of the steps' own layers, objects and record files.
qint64 FolderBytes(const QString& folder, qint64& stepFiles) {
  qint64 bytes = 0;
  stepFiles = 0;
  std::set<std::pair<dev_t, ino_t>> seen;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    const QString name = QFileInfo(path).fileName();
    if (name.endsWith(".lyr") || name.endsWith(".iev") || name == "registro.txt")
      stepFiles += st.st_size;
    if (seen.insert({st.st_dev, st.st_ino}).second) bytes += st.st_size;
  }
  return bytes;
}

double MB(qint64 bytes) { return double(bytes) / 1048576.0; }

int gFaults = 0;
void Check(bool ok, const char* what) {
  if (ok) return;
  std::printf("WRONG: %s\n", what);
  ++gFaults;
}

// One line of figures: both sides' medians per unit of work, wall and processor time, the ratio
// of the walls against its target.
bool Line(const char* what, const turni::Lato& program, const char* bare,
          const turni::Lato& reference, int units, double target) {
  const double ratio = program.Parete() / reference.Parete();
  const bool ok = ratio <= target;
  std::printf(
      "%s %.1f ms (processor %.1f ms), %s %.1f ms (processor %.1f ms): ratio %.2f, processor "
      "%.2f (target <= %.1f, median of %zu turns) %s\n",
      what, program.Parete() / units, program.Processore() / units, bare,
      reference.Parete() / units, reference.Processore() / units, ratio,
      program.Processore() / reference.Processore(), target, program.parete.size(),
      ok ? "OK" : "MISSED");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  q4::statoCanvas().StoriaAttiva = q4::Vero;
  q4::StatoAlbum& album = q4::album();
  album.NumeroPagine = 24;
  album.Pagine.resize(25);
  bool ok = true;

  // ---- the page ---------------------------------------------------------------------------
  const QString work = dir.filePath("Temp");
  q4::fondazione().PercorsoLavoro = work;
  album.PaginaCorrente = 5;
  ImageCanvas canvas, loaded;
  MakePage(canvas, work, QStringLiteral("foto"), 5, QSize(692, 490), 0);
  Window page(&canvas, QStringLiteral("Storia"));
  const QString layers = dir.filePath("pagina 5.lyr"), objects = dir.filePath("pagina 5.iev");

  // Steps: the history filled first, so that every step timed drops the oldest.
  q4::CreaCartellaSoria(page.view);
  Steps(page, q4::PassiMassimiStoria);
  q4::fs::AttendiCancellazioni();
  const auto [step, save] = turni::AlTurno(
      21, [&] { Steps(page, kPassiPerTurno); },
      [&] {
        for (int i = 0; i < kPassiPerTurno; ++i) {
          canvas.LayersSaveToFile(layers, 1);
          canvas.SaveToFileIEV(objects);
        }
      },
      [] { q4::fs::AttendiCancellazioni(); });
  Check(page.step == q4::PassiMassimiStoria, "the full history holds its 100 steps");
  for (int i = 1; i <= 4; ++i)
    Check(QFileInfo::exists(q4::CartellaPasso(page.view, page.step) +
                            QStringLiteral("/CopiaFoto/foto%1.jpg").arg(i)),
          "the last step holds the processed copies");
  Check(loaded.LayersLoadFromFile(layers) && loaded.LayersCount() == 9, "the bare save reads");
  const int lastX = canvas.LayersGetPosX(1);
  canvas.LayersSetPosX(1, 999);
  Check(q4::RipristinaPasso(page.view, nullptr, page.step, 5).caricato &&
            canvas.LayersGetPosX(1) == lastX,
        "the last step restores");

  // Restores: step 1 and step 2 differ by a move and the first photo's processed copy.
  const QString copy = work + "/CopiaFoto/foto1.jpg";
  const QByteArray copyA = Read(copy);
  QByteArray copyB;
  {
    QImage b = Photo(4606, 3071, 99);
    QFile f(dir.filePath("foto1 B.jpg"));
    b.save(&f, "JPEG", 90);
    f.close();
    copyB = Read(dir.filePath("foto1 B.jpg"));
  }
  q4::CreaCartellaSoria(page.view);
  canvas.LayersSetPosX(1, 20);
  q4::SalvaPassiStoria(page.view, QStringLiteral("apri"));
  Check(Put(copy, copyB), "the processed copy written anew");
  canvas.LayersSetPosX(1, 60);
  q4::SalvaPassiStoria(page.view, QStringLiteral("Ritaglio"));
  canvas.LayersSaveToFile(layers, 1);
  canvas.SaveToFileIEV(objects);
  bool restored = true;
  const auto [restore, load] = turni::AlTurno(
      15,
      [&] {
        for (int k : {1, 2}) {
          const q4::EsitoRipristino e = q4::RipristinaPasso(page.view, nullptr, k, 5);
          restored = restored && e.caricato && e.copieScambiate;
        }
      },
      [&] {
        for (int k = 0; k < 2; ++k)
          restored =
              loaded.LayersLoadFromFile(layers) && loaded.LoadFromFileIEV(objects) && restored;
      },
      [&] { restored = restored && canvas.LayersGetPosX(1) == 60 && Read(copy) == copyB; });
  Check(restored, "each restore gives its step back, each bare load reads");
  canvas.LayersSetPosX(1, 999);
  q4::RipristinaPasso(page.view, nullptr, 1, 5);
  Check(canvas.LayersGetPosX(1) == 20 && Read(copy) == copyA, "step 1 gives its copy back");

  // The folder after 100 steps of moves.
  q4::CreaCartellaSoria(page.view);
  Steps(page, 100);
  q4::fs::AttendiCancellazioni();
  qint64 stepFiles = 0;
  const qint64 folder = FolderBytes(q4::CartellaStoria(page.view), stepFiles);
  qint64 once = 0;
  for (const q4::FotoDelLivello& f : q4::FotoDeiLivelli(canvas)) {
    once += QFileInfo(work + "/" + f.anteprima.mid(1)).size();
    once += QFileInfo(work + "/CopiaFoto/" + f.origine.mid(1)).size();
  }

  // ---- the cover --------------------------------------------------------------------------
  album.PaginaCorrente = 1;
  const QString with = dir.filePath("Copertina con"), without = dir.filePath("Copertina senza");
  ImageCanvas cover;
  MakePage(cover, with, QStringLiteral("coperta"), 1, QSize(860, 225), 30);
  QDirIterator files(with, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString f = files.next();
    const QString to = without + "/" + QDir(with).relativeFilePath(f);
    QDir().mkpath(QFileInfo(to).path());
    QFile::copy(f, to);
  }
  Photo(2000, 1333, 77).save(with + "/CopiaFoto/pagina0.jpg", "JPEG", 90);
  for (int i = 1; i < 200; ++i)
    QFile::copy(with + "/CopiaFoto/pagina0.jpg",
                with + QStringLiteral("/CopiaFoto/pagina%1.jpg").arg(i));
  Window coverWith(&cover, QStringLiteral("StoriaCopertina"));
  Window coverWithout(&cover, QStringLiteral("StoriaCopertina"));
  coverWith.view.RecordAccantonato = coverWithout.view.RecordAccantonato = 2;
  const auto in = [](const QString& w) { q4::fondazione().PercorsoLavoro = w; };
  for (auto [w, where] : {std::pair{&coverWith, with}, std::pair{&coverWithout, without}}) {
    in(where);
    q4::CreaCartellaSoria(w->view);
    Steps(*w, q4::PassiMassimiStoria);
    q4::fs::AttendiCancellazioni();
  }
  const auto [coverStepWith, coverStepWithout] = turni::AlTurno(
      25,
      [&] {
        in(with);
        Steps(coverWith, kPassiPerTurno);
      },
      [&] {
        in(without);
        Steps(coverWithout, kPassiPerTurno);
      },
      [] { q4::fs::AttendiCancellazioni(); });
  for (auto [w, where] : {std::pair{&coverWith, with}, std::pair{&coverWithout, without}}) {
    in(where);
    Check(w->step == q4::PassiMassimiStoria &&
              QFileInfo::exists(q4::CartellaPasso(w->view, w->step) + "/CopiaFoto/coperta4.jpg"),
          "the cover's steps hold their processed copies");
  }

  // ---- the figures ------------------------------------------------------------------------
  ok &= Line("step", step, "bare save", save, kPassiPerTurno, 1.5);
  ok &= Line("restore", restore, "bare load", load, 2, 2.0);
  ok &= Line("cover step with 200 album copies", coverStepWith, "without them", coverStepWithout,
             kPassiPerTurno, 1.2);
  const qint64 allowed = stepFiles + once;
  std::printf(
      "history folder after 100 steps of moves: %.1f MB; allowed %.1f MB = the steps' layers, "
      "objects and record files %.1f MB + one copy of each processed copy and preview %.1f MB "
      "%s\n",
      MB(folder), MB(allowed), MB(stepFiles), MB(once), folder <= allowed ? "OK" : "MISSED");
  ok &= folder <= allowed;
  if (gFaults > 0) return 1;
  return ok ? 0 : 2;
}
