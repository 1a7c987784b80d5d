// The page history and the save of the canvas files beside the bare work they are built on, by
// interleaved turns (bench/comune/Turni.h): each figure is the median of its turns, the process's
// processor time beside the wall time, so a run under load can be told from a slower program.
//
// Pages of 6, 10 and 20 photos (700-pixel screen copies as layers over a background, the first
// four with processed copies 4606 pixels long, the most the photo intake keeps), each in a working
// folder of its own:
//   Save:    10 saves of the unchanged canvas's layers file and objects file, each to files of its
//            own, beside 10 bare writes of the same bytes to files of their own (written under a
//            temporary name and renamed, as any careful writer does). Target: within 1.5 times,
//            wall and processor time both.
//   Step:    10 history steps of moves, the history full (each step also drops the oldest one),
//            beside 10 saves of the canvas's two files, each to files of its own, as a step
//            writes its own. Target: within 1.5 times.
//   Across the pages: the processor time of a save and of a step of the page of n photos within
//            1.3 times that of the page of 6 in proportion to the pictures their files hold
//            (n + 1 against 7): a save writes every picture of its page, but packs none that did
//            not change.
// On the page of 10 photos:
//   Restore: two steps put back in turn that differ by a move and one processed copy written
//            anew, so each restore exchanges a copy, beside the same work done bare: each step's
//            files read whole and summed (its layers and objects files, its record, previews and
//            processed copies: what a restore that trusts no file it puts back reads), the
//            working previews and processed copies it keeps read whole and summed (it checks each
//            against the step's), the step's copy that differs read and written into place under
//            a temporary name, and two bare loads of the two files. Target: within 2 times. The
//            restore beside the two bare loads alone is printed too, without a target.
//   Folder:  the history folder's size after 250 steps of moves from a cleared history, two and a
//            half times the steps it keeps, so that the 150 it dropped must be gone from it (a file
//            that several steps hold counted once), against what it should keep, from figures
//            not measured on the folder: the steps it holds times what one step's own files weigh
//            (the layers and objects files of a bare save of the page, and a record of at most
//            4 KB), plus one copy of each processed copy and preview of the page. The folder holds
//            no more step folders than the steps it keeps.
// The cover: 10 steps of the cover's own history (8 photos, 4 of them with processed copies)
// with 200 processed copies of album pages' photos in "CopiaFoto" beside it, against 10 in a
// working folder without them. Target: within 1.2 times.
//
// The oldest steps a full history drops are deleted on a worker, and the files each turn of
// saves wrote are removed: the turns wait for both after their time is taken, so that disk work
// never falls into the other side's turn. The files go to /dev/shm where there is one, so that a
// disk shared with other work does not decide the figures. Ends with 2 when a target is missed, 1
// when a step, a save or a restore did not give what it should.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/StringaDatiLivello.h"
#include "bench/comune/Turni.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/CancellaDopo.h"
#include "platform/imaging/Crc32.h"
#include "platform/imaging/ImageCanvas.h"

using q4::imaging::ImageCanvas;

namespace {

constexpr int kPassiPerTurno = 10;
constexpr int kCopieElaborate = 4;  // photos of a page with a processed copy
// The pages timed for the save and the step; the first is the one the others are held to.
constexpr int kFotoDellePagine[] = {6, 10, 20};
constexpr int kFotoRipristino = 10;  // the page of the restores and the folder
constexpr double kObiettivoSalva = 1.5, kObiettivoPasso = 1.5, kObiettivoRipristino = 2.0,
                 kObiettivoCopertina = 1.2, kObiettivoPagine = 1.3;
// The steps of moves the history folder is measured after: well beyond those it keeps, so that a
// history that leaves the steps it drops behind shows.
constexpr int kPassiCartella = 250;
static_assert(kPassiCartella >= 2 * q4::PassiMassimiStoria);
// The most a step's record takes on the page of the folder: some 60 bytes of head and check, a
// line of some 100 bytes for each of its 10 photos and one for each of its 10 previews and 10
// processed copies, held or missing; some 3 KB in all.
constexpr qint64 kRegistroMassimo = 4096;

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

QByteArray Jpeg(const QImage& img) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "JPEG", 90);
  return bytes;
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

// The bare write of a file: its bytes under a temporary name of its own, then renamed into
// place, with nothing but the system's calls.
bool WriteBare(const QByteArray& path, const QByteArray& bytes) {
  const QByteArray temp = path + ".nuovo";
  const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n <= 0) break;
    done += n;
  }
  return ::close(fd) == 0 && done == bytes.size() &&
         std::rename(temp.constData(), path.constData()) == 0;
}

// Files read whole and each summed, with nothing but the system's calls and the CRC-32 routine
// the restore sums with (libdeflate's: zlib's takes some three times as long on these
// megabytes, which would make the bare side slower than the same work); false when one would not
// read.
bool ReadAndSum(const std::vector<QByteArray>& paths) {
  static std::vector<unsigned char> piece(1 << 20);
  bool read = true;
  for (const QByteArray& path : paths) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      read = false;
      continue;
    }
    quint32 crc = 0;
    for (ssize_t n; (n = ::read(fd, piece.data(), piece.size())) > 0;)
      crc = q4::imaging::Crc32(crc, piece.data(), size_t(n));
    ::close(fd);
    read = read && crc != 1;  // a use of the sum, so that it is taken
  }
  return read;
}

// The files a restore of step `k` reads: its layers and objects files and every file of its
// folder.
std::vector<QByteArray> StepFiles(const q4::FinestraPagina& view, int k) {
  std::vector<QByteArray> files{QFile::encodeName(q4::FileLivelliPasso(view, k)),
                                QFile::encodeName(q4::FileOggettiPasso(view, k))};
  QDirIterator it(q4::CartellaPasso(view, k), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files.push_back(QFile::encodeName(it.next()));
  return files;
}

// Every file in a folder removed (the files a turn of saves wrote).
void Empty(const QString& folder) {
  for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    QFile::remove(folder + "/" + f);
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

// A canvas of `photos` photo layers over a background, the photos' previews and the processed
// copies of the first four (`copies`, JPEG bytes) in `work`. `prefix` names the photos, `record`
// the record they lie on.
void MakePage(ImageCanvas& canvas, const QString& work, const QString& prefix, int record,
              QSize background, int seed, int photos, const std::vector<QByteArray>& copies) {
  QDir().mkpath(work + "/CopiaFoto");
  canvas.SetCurrentImage(Photo(background.width(), background.height(), seed));
  canvas.LayersSetName(0, QStringLiteral("Pittorico\\ | 255 | False | False [ 3"));
  for (int i = 1; i <= photos; ++i) {
    const QString source = QStringLiteral("%1%2.jpg").arg(prefix).arg(i);
    const QString preview = QStringLiteral("%1%2_%3_%2.jpg").arg(prefix).arg(i).arg(record);
    Photo(700, 467, seed + i).save(work + "/" + preview, "JPEG", 90);
    const bool copy = i <= int(copies.size());
    if (copy) Put(work + "/CopiaFoto/" + source, copies[size_t(i - 1)]);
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
    d.ParamRitaglio = copy ? QStringLiteral("ritaglio|") : QString();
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

// The space a folder's files take: a file several steps hold counted once.
qint64 FolderBytes(const QString& folder) {
  qint64 bytes = 0;
  std::set<std::pair<dev_t, ino_t>> seen;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    struct stat st {};
    if (lstat(QFile::encodeName(it.next()).constData(), &st) != 0) continue;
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
// of the walls (and with `processorToo` of the processor times) against its target.
bool Line(const QString& what, const turni::Lato& program, const char* bare,
          const turni::Lato& reference, int units, double target, bool processorToo = false) {
  const turni::Confronto c = turni::Confronta(program, reference, processorToo);
  const bool ok = c.Entro(target);
  std::printf(
      "%s %.2f ms (processor %.2f ms), %s %.2f ms (processor %.2f ms): ratio %.2f, processor "
      "%.2f (target <= %.1f%s, median of %zu turns) %s\n",
      what.toUtf8().constData(), c.programma.parete / units, c.programma.processore / units, bare,
      c.nudo.parete / units, c.nudo.processore / units, c.Parete(), c.Processore(), target,
      processorToo ? " for both" : "", program.Turni(), ok ? "OK" : "MISSED");
  return ok;
}

// The processor time of a page's turns against the first page's, in proportion to the pictures
// their files hold.
bool AcrossPages(const char* what, int photos, const turni::Lato& page, int firstPhotos,
                 const turni::Lato& first) {
  const double pictures = double(photos + 1) / double(firstPhotos + 1);
  const double ratio = page.Processore() / first.Processore();
  const bool ok = first.Processore() > 0 && ratio <= kObiettivoPagine * pictures;
  std::printf(
      "%s, %d photos against %d: processor %.2f x (%.2f x per picture of the file; target <= "
      "%.1f x %.2f = %.2f) %s\n",
      what, photos, firstPhotos, ratio, ratio / pictures, kObiettivoPagine, pictures,
      kObiettivoPagine * pictures, ok ? "OK" : "MISSED");
  return ok;
}

// A page of the save and step figures: its canvas, its window, its working folder.
struct Page {
  int photos = 0;
  QString work;
  ImageCanvas canvas;
  Window window{&canvas, QStringLiteral("Storia")};
  turni::Lato save, write, step, saves;
};

void In(const QString& work) { q4::fondazione().PercorsoLavoro = work; }

// The save and step figures of a page; its history is cleared afterwards, so that its steps
// leave the disk before the next page's.
void TimePage(Page& p, const QString& out) {
  In(p.work);
  QDir().mkpath(out);
  ImageCanvas& canvas = p.canvas;

  // Saves of the unchanged page, beside bare writes of what they write.
  int k = 0;
  const auto name = [&](const char* side, int i, const char* ext) {
    return QStringLiteral("%1/%2 %3.%4")
        .arg(out, QLatin1String(side))
        .arg(i)
        .arg(QLatin1String(ext));
  };
  Check(canvas.LayersSaveToFile(name("pagina", 0, "lyr"), 1) &&
            canvas.SaveToFileIEV(name("pagina", 0, "iev")),
        "the page saves");
  const QByteArray layersBytes = Read(name("pagina", 0, "lyr"));
  const QByteArray objectsBytes = Read(name("pagina", 0, "iev"));
  std::vector<std::pair<QByteArray, QByteArray>> bare;
  for (int i = 0; i < kPassiPerTurno; ++i)
    bare.emplace_back(QFile::encodeName(name("nuda", i, "lyr")),
                      QFile::encodeName(name("nuda", i, "iev")));
  bool saved = true, written = true, same = true;
  std::tie(p.save, p.write) = turni::AlTurno(
      21,
      [&] {
        for (int i = 0; i < kPassiPerTurno; ++i, ++k)
          saved = canvas.LayersSaveToFile(name("salvata", k, "lyr"), 1) &&
                  canvas.SaveToFileIEV(name("salvata", k, "iev")) && saved;
      },
      [&] {
        for (const auto& [layers, objects] : bare)
          written = WriteBare(layers, layersBytes) && WriteBare(objects, objectsBytes) && written;
      },
      [&] {
        const QStringList files = QDir(out).entryList({QStringLiteral("salvata *.lyr")});
        same = same && std::all_of(files.begin(), files.end(), [&](const QString& f) {
                 return Read(out + "/" + f) == layersBytes;
               });
        Empty(out);
      });
  Check(saved && same, "each save writes the page's files, the same bytes each time");
  Check(written, "each bare write writes its file");

  // Steps: the history filled first, so that every step timed drops the oldest.
  Window& page = p.window;
  q4::CreaCartellaSoria(page.view);
  Steps(page, q4::PassiMassimiStoria);
  q4::fs::AttendiCancellazioni();
  std::tie(p.step, p.saves) = turni::AlTurno(
      21, [&] { Steps(page, kPassiPerTurno); },
      [&] {
        for (int i = 0; i < kPassiPerTurno; ++i, ++k)
          saved = canvas.LayersSaveToFile(name("salvata", k, "lyr"), 1) &&
                  canvas.SaveToFileIEV(name("salvata", k, "iev")) && saved;
      },
      [&] {
        q4::fs::AttendiCancellazioni();
        Empty(out);
      });
  Check(saved, "each bare save of the steps' figure writes its files");
  Check(page.step == q4::PassiMassimiStoria, "the full history holds its 100 steps");
  for (int i = 1; i <= kCopieElaborate; ++i)
    Check(QFileInfo::exists(q4::CartellaPasso(page.view, page.step) +
                            QStringLiteral("/CopiaFoto/foto%1.jpg").arg(i)),
          "the last step holds the processed copies");
  ImageCanvas loaded;
  Check(loaded.LayersLoadFromFile(q4::FileLivelliPasso(page.view, page.step)) &&
            loaded.LayersCount() == p.photos + 1,
        "the last step's layers read");
  const int lastX = canvas.LayersGetPosX(1);
  canvas.LayersSetPosX(1, 999);
  Check(q4::RipristinaPasso(page.view, nullptr, page.step, 5).caricato &&
            canvas.LayersGetPosX(1) == lastX,
        "the last step restores");
  q4::CreaCartellaSoria(page.view);
  q4::fs::AttendiCancellazioni();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  QTemporaryDir dir(shm.isDir() && shm.isWritable()
                        ? QStringLiteral("/dev/shm/bench_canvas-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/bench_canvas-XXXXXX"));
  q4::statoCanvas().StoriaAttiva = q4::Vero;
  q4::StatoAlbum& album = q4::album();
  album.NumeroPagine = 24;
  album.Pagine.resize(25);
  bool ok = true;

  // The processed copies, the same four on every page.
  std::vector<QByteArray> copies;
  for (int i = 1; i <= kCopieElaborate; ++i) copies.push_back(Jpeg(Photo(4606, 3071, 10 + i)));

  // ---- the pages: saves and steps -----------------------------------------------------------
  album.PaginaCorrente = 5;
  std::vector<std::unique_ptr<Page>> pages;
  for (int photos : kFotoDellePagine) {
    auto p = std::make_unique<Page>();
    p->photos = photos;
    p->work = dir.filePath(QStringLiteral("Temp %1").arg(photos));
    MakePage(p->canvas, p->work, QStringLiteral("foto"), 5, QSize(692, 490), 0, photos, copies);
    TimePage(*p, dir.filePath(QStringLiteral("Salvate %1").arg(photos)));
    pages.push_back(std::move(p));
  }

  // ---- restores and the folder, on the page of 10 -------------------------------------------
  Page& ten = **std::find_if(pages.begin(), pages.end(),
                             [](const auto& p) { return p->photos == kFotoRipristino; });
  const QString work = ten.work;
  In(work);
  ImageCanvas& canvas = ten.canvas;
  Window& page = ten.window;
  ImageCanvas loaded;
  const QString layers = dir.filePath("pagina 5.lyr"), objects = dir.filePath("pagina 5.iev");
  // Step 1 and step 2 differ by a move and the first photo's processed copy.
  const QString copy = work + "/CopiaFoto/foto1.jpg";
  const QByteArray copyA = Read(copy);
  const QByteArray copyB = Jpeg(Photo(4606, 3071, 99));
  q4::CreaCartellaSoria(page.view);
  canvas.LayersSetPosX(1, 20);
  q4::SalvaPassiStoria(page.view, QStringLiteral("apri"));
  Check(Put(copy, copyB), "the processed copy written anew");
  canvas.LayersSetPosX(1, 60);
  q4::SalvaPassiStoria(page.view, QStringLiteral("Ritaglio"));
  canvas.LayersSaveToFile(layers, 1);
  canvas.SaveToFileIEV(objects);
  const std::vector<QByteArray> filesOfSteps[] = {StepFiles(page.view, 1), StepFiles(page.view, 2)};
  // The working previews and processed copies that both steps hold as they are: a restore checks
  // each against its step's, and where their sizes and times agree (a copy keeps its source's
  // time) the working file's CRC-32 decides.
  std::vector<QByteArray> kept;
  for (const QByteArray& f : filesOfSteps[0]) {
    const QString n = QFile::decodeName(f);
    for (const QString& folder : {QStringLiteral("/ANTEPRIME/"), QStringLiteral("/CopiaFoto/")}) {
      const int at = n.lastIndexOf(folder);
      if (at < 0) continue;
      const QString name = n.mid(at + folder.size());
      const QString inWork = folder == u"/ANTEPRIME/" ? work + u'/' + name
                                                      : work + QStringLiteral("/CopiaFoto/") + name;
      if (inWork != copy) kept.push_back(QFile::encodeName(inWork));
    }
  }
  Check(kept.size() == size_t(kFotoRipristino + kCopieElaborate - 1),
        "the bare restore reads every working preview and every processed copy kept");
  // The step's processed copy that differs from the working one, put in place bare.
  const QByteArray bareCopy = QFile::encodeName(dir.filePath("foto1 ripristinata.jpg"));
  const auto putBack = [&](int k) {
    return WriteBare(bareCopy, Read(q4::CartellaPasso(page.view, k) + "/CopiaFoto/foto1.jpg"));
  };
  bool restored = true;
  turni::Lato restore, bareRestore, restoreToo, load;
  const auto restoreBoth = [&] {
    for (int k : {1, 2}) {
      const q4::EsitoRipristino e = q4::RipristinaPasso(page.view, nullptr, k, 5);
      restored = restored && e.caricato && e.copieScambiate;
    }
  };
  const auto loadBoth = [&] {
    for (int k = 0; k < 2; ++k)
      restored = loaded.LayersLoadFromFile(layers) && loaded.LoadFromFileIEV(objects) && restored;
  };
  const auto restoredAsStep2 = [&] {
    restored = restored && canvas.LayersGetPosX(1) == 60 && Read(copy) == copyB;
  };
  std::tie(restore, bareRestore) = turni::AlTurno(
      15, restoreBoth,
      [&] {
        for (int k : {1, 2})
          restored = ReadAndSum(filesOfSteps[k - 1]) && ReadAndSum(kept) && putBack(k) && restored;
        loadBoth();
      },
      restoredAsStep2);
  std::tie(restoreToo, load) = turni::AlTurno(15, restoreBoth, loadBoth, restoredAsStep2);
  Check(restored, "each restore gives its step back, each bare load reads");
  canvas.LayersSetPosX(1, 999);
  q4::RipristinaPasso(page.view, nullptr, 1, 5);
  Check(canvas.LayersGetPosX(1) == 20 && Read(copy) == copyA, "step 1 gives its copy back");

  // The folder after 250 steps of moves, and what one step's own files weigh: the page's two
  // files saved bare (a move changes neither size) and the most its record takes.
  q4::CreaCartellaSoria(page.view);
  Steps(page, kPassiCartella);
  q4::fs::AttendiCancellazioni();
  const qint64 folder = FolderBytes(q4::CartellaStoria(page.view));
  // Beside the steps' own folders the history keeps one folder of the previews they share.
  const qsizetype stepFolders =
      QDir(q4::CartellaStoria(page.view))
          .entryList({QStringLiteral("passo_*")}, QDir::Dirs | QDir::Hidden)
          .size();
  Check(canvas.LayersSaveToFile(layers, 1) && canvas.SaveToFileIEV(objects),
        "the page's files save bare");
  const qint64 layersBare = QFileInfo(layers).size(), objectsBare = QFileInfo(objects).size();
  const int stepsKept = std::min(kPassiCartella, int(q4::PassiMassimiStoria));
  Check(page.step == stepsKept, "the history holds the steps it should");
  qint64 once = 0;
  for (const q4::FotoDelLivello& f : q4::FotoDeiLivelli(canvas)) {
    once += QFileInfo(work + "/" + f.anteprima.mid(1)).size();
    once += QFileInfo(work + "/CopiaFoto/" + f.origine.mid(1)).size();
  }
  q4::CreaCartellaSoria(page.view);
  q4::fs::AttendiCancellazioni();

  // ---- the cover --------------------------------------------------------------------------
  album.PaginaCorrente = 1;
  const QString with = dir.filePath("Copertina con"), without = dir.filePath("Copertina senza");
  ImageCanvas cover;
  MakePage(cover, with, QStringLiteral("coperta"), 1, QSize(860, 225), 30, 8, copies);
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
  for (auto [w, where] : {std::pair{&coverWith, with}, std::pair{&coverWithout, without}}) {
    In(where);
    q4::CreaCartellaSoria(w->view);
    Steps(*w, q4::PassiMassimiStoria);
    q4::fs::AttendiCancellazioni();
  }
  const auto [coverStepWith, coverStepWithout] = turni::AlTurno(
      25,
      [&] {
        In(with);
        Steps(coverWith, kPassiPerTurno);
      },
      [&] {
        In(without);
        Steps(coverWithout, kPassiPerTurno);
      },
      [] { q4::fs::AttendiCancellazioni(); });
  for (auto [w, where] : {std::pair{&coverWith, with}, std::pair{&coverWithout, without}}) {
    In(where);
    Check(w->step == q4::PassiMassimiStoria &&
              QFileInfo::exists(q4::CartellaPasso(w->view, w->step) + "/CopiaFoto/coperta4.jpg"),
          "the cover's steps hold their processed copies");
  }

  // ---- the figures ------------------------------------------------------------------------
  const Page& first = *pages.front();
  for (const auto& p : pages) {
    const QString n = QStringLiteral(", %1 photos").arg(p->photos);
    ok &= Line("save" + n, p->save, "bare write", p->write, kPassiPerTurno, kObiettivoSalva, true);
    ok &= Line("step" + n, p->step, "bare save", p->saves, kPassiPerTurno, kObiettivoPasso);
  }
  for (const auto& p : pages) {
    if (p.get() == &first) continue;
    ok &= AcrossPages("save", p->photos, p->save, first.photos, first.save);
    ok &= AcrossPages("step", p->photos, p->step, first.photos, first.step);
  }
  ok &= Line(QStringLiteral("restore, %1 photos").arg(kFotoRipristino), restore,
             "bare check and load", bareRestore, 2, kObiettivoRipristino);
  const turni::Confronto alone = turni::Confronta(restoreToo, load);
  std::printf(
      "  the restore beside the bare loads alone: %.2f ms (processor %.2f ms) against %.2f ms "
      "(processor %.2f ms): ratio %.2f, processor %.2f (no target)\n",
      alone.programma.parete / 2, alone.programma.processore / 2, alone.nudo.parete / 2,
      alone.nudo.processore / 2, alone.Parete(), alone.Processore());
  ok &= Line("cover step with 200 album copies", coverStepWith, "without them", coverStepWithout,
             kPassiPerTurno, kObiettivoCopertina);
  const qint64 perStep = layersBare + objectsBare + kRegistroMassimo;
  const qint64 allowed = stepsKept * perStep + once;
  const bool folderOk = folder <= allowed && stepFolders <= stepsKept;
  std::printf(
      "history folder after %d steps of moves, %d photos: %.1f MB in %lld step folders; allowed "
      "%.1f MB in %d = %d steps x (layers file %.2f MB + objects file %lld bytes + record at most "
      "%lld bytes, as saved bare) + one copy of each processed copy and preview %.1f MB %s\n",
      kPassiCartella, kFotoRipristino, MB(folder), (long long)stepFolders, MB(allowed), stepsKept,
      stepsKept, MB(layersBare), (long long)objectsBare, (long long)kRegistroMassimo, MB(once),
      folderOk ? "OK" : "MISSED");
  ok &= folderOk;
  if (gFaults > 0) return 1;
  return ok ? 0 : 2;
}
