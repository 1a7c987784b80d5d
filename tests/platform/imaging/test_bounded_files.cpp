// The page files read no further than they can hold, and the layers file's packer failing as a
// save that says so: a file of gigabytes in place of a page file is refused with its reason under
// an address-space limit, and a packer without memory leaves the file that stood whole.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "tests/platform/imaging/Fixtures.h"
#include "tests/support/FileLivelliFatti.h"

namespace q4::imaging {
namespace {

using prova::CraftedLayer;
using prova::CraftedLayersFile;
using prova::PackedRows;
using test::FileBytes;
using test::Quadrants;
using test::TempFolder;
using test::WriteBytes;

constexpr qint64 kGiga = qint64(1) << 30;

// A picture of pixels no other test has, so that no packing of it is held anywhere.
QImage Noise(int w, int h, quint32 seed) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = qRgb(int(seed >> 24), int(seed >> 16) & 255, int(seed >> 8) & 255);
    }
  }
  return img;
}

QImage Premultiplied(const QImage& img) {
  return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A page of `n` layers, each with a picture of its own.
void Page(ImageCanvas& c, int n, quint32 seed) {
  c.SetCurrentImage(Noise(64, 48, seed));
  for (int i = 1; i < n; ++i) {
    c.LayersAdd();
    c.SetCurrentImage(Noise(40 + i, 30, seed + quint32(i)));
  }
  const int o = c.AddObject();
  c.SetObjectProperty(o, QStringLiteral("TEXT"), QStringLiteral("una riga"));
}

// Every entry of the folder, hidden ones too.
QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A file of `bytes` followed by zeros up to `size` bytes, holding no disk for them.
void Sparse(const QString& path, const QByteArray& bytes, qint64 size) {
  WriteBytes(path, bytes);
  QFile f(path);
  ASSERT_TRUE(f.resize(size)) << path.toStdString();
}

FileLimits PageLimits() { return {21, 20, 32767}; }

// The files of the test below, and what their refusal names: each too large for the address
// space the child reads them in.
struct BigFile {
  const char* name;
  bool pageLimits;  // read by a canvas with a page's limits, else with none
  const char* why;
};
const BigFile kBigFiles[] = {
    {"zeri.lyr", false, "il file è troppo grande"},
    {"coda.lyr", false, "dati in eccesso alla fine"},
    {"coda.lyr", true, "il file è troppo grande"},
    {"zeri.iev", false, "il file è troppo grande"},
    {"coda.iev", false, "il file è troppo grande"},
};

// A child's address space held to what it uses and `beyond` bytes more, and given back what it
// had once its reads are done (the sanitizers' own exit needs room).
class AddressSpaceLimit {
 public:
  ~AddressSpaceLimit() {
    if (held_) setrlimit(RLIMIT_AS, &before_);
  }
  void Hold(qint64 beyond);

 private:
  rlimit before_{};
  bool held_ = false;
};

void AddressSpaceLimit::Hold(qint64 beyond) {
  QFile statm(QStringLiteral("/proc/self/statm"));
  ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
  const qint64 inUse = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
  ASSERT_GT(inUse, 0);
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before_), 0);
  rlimit limit = before_;
  limit.rlim_cur = rlim_t(inUse + beyond);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  held_ = true;
  // The limit holds: a gigabyte is not to be had.
  void* gigabyte = std::malloc(size_t(kGiga));
  ASSERT_EQ(gigabyte, nullptr);
}

// This test executable run as a child on the test `filter`, with `variable` set to `value`; its
// standard output, once it ended well.
void RunChild(const char* filter, const QString& variable, const QString& value, QString& out) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(variable, value);
  // Under AddressSanitizer an allocation refused by the limit gives null, as it does without.
  env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                 QStringLiteral(":allocator_may_return_null=1"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + QLatin1String(filter)});
  ASSERT_TRUE(child.waitForFinished(120000));
  out = QString::fromUtf8(child.readAllStandardOutput());
  const QString err = QString::fromUtf8(child.readAllStandardError());
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString() << err.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << err.toStdString();
}

// The line the child printed after `head`.
QString ChildLine(const QString& out, const QString& head) {
  const qsizetype at = out.indexOf(head);
  return at < 0 ? QString() : out.mid(at, out.indexOf(u'\n', at) - at);
}

// The child's part: the address space it runs in and half a gigabyte more, then each file read
// by a canvas holding a page, which stays as it was. Each refusal is printed for the parent.
TEST(BoundedFilesChild, ReadsUnderAnAddressSpaceLimit) {
  const QString dir = qEnvironmentVariable("Q4_FILE_LIMITATI");
  if (dir.isEmpty()) GTEST_SKIP() << "run by BoundedFiles.PageFilesOfGigabytesAreRefused...";
  AddressSpaceLimit limit;
  ASSERT_NO_FATAL_FAILURE(limit.Hold(kGiga / 2));

  for (const BigFile& f : kBigFiles) {
    SCOPED_TRACE(f.name);
    const QString path = dir + u'/' + QString::fromLatin1(f.name);
    ImageCanvas c;
    if (f.pageLimits) c.SetFileLimits(PageLimits());
    c.SetCurrentImage(Quadrants(10, 10));
    const int o = c.AddObject();
    c.SetObjectProperty(o, QStringLiteral("TEXT"), QStringLiteral("resta"));
    const bool layers = path.endsWith(QStringLiteral(".lyr"));
    EXPECT_FALSE(layers ? c.LayersLoadFromFile(path) : c.LoadFromFileIEV(path));
    std::printf("ESITO %s %d: %s\n", f.name, int(f.pageLimits), qPrintable(c.LastError()));
    EXPECT_EQ(c.LayersCount(), 1);
    EXPECT_EQ(c.LayerAt(0).image.size(), QSize(10, 10));
    EXPECT_EQ(c.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("resta"));
    // The readers of the page files' bytes refuse them alike.
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(layers ? ReadLayersFile(path, bytes, error) : ReadObjectsFile(path, bytes, error));
    if (!f.pageLimits) std::printf("LETTURA %s: %s\n", f.name, qPrintable(error));
  }
  std::fflush(stdout);
}

// The bytes of a layers file read within a page's limits: one of more layers than a page holds
// is refused from its head, where read without limits it reads whole.
TEST(BoundedFiles, LayersFileBytesWithinAPagesLimits) {
  TempFolder dir;
  ImageCanvas page;
  Page(page, 22, 11);
  const QString path = dir.Path(QStringLiteral("p.lyr"));
  ASSERT_TRUE(page.LayersSaveToFile(path)) << page.LastError().toStdString();
  QByteArray bytes;
  QString error;
  EXPECT_TRUE(ReadLayersFile(path, bytes, error)) << error.toStdString();
  EXPECT_EQ(bytes, FileBytes(path));
  QByteArray limited;
  EXPECT_FALSE(ReadLayersFile(path, PageLimits(), limited, error));
  EXPECT_TRUE(error.contains(QStringLiteral("troppi livelli: 22, al massimo 21")))
      << error.toStdString();
  EXPECT_TRUE(limited.isEmpty());
}

// Files of several gigabytes in place of a page's files (no disk taken: the sparse zeros of a
// truncate), read in a process whose address space holds none of them: each is refused with its
// reason and the process goes on, where reading one whole ended it.
TEST(BoundedFiles, PageFilesOfGigabytesAreRefusedUnderAnAddressSpaceLimit) {
  TempFolder dir;
  ImageCanvas page;
  Page(page, 3, 7);
  const QString lyr = dir.Path(QStringLiteral("p.lyr")), iev = dir.Path(QStringLiteral("p.iev"));
  ASSERT_TRUE(page.LayersSaveToFile(lyr)) << page.LastError().toStdString();
  ASSERT_TRUE(page.SaveToFileIEV(iev)) << page.LastError().toStdString();
  ASSERT_NO_FATAL_FAILURE(Sparse(dir.Path(QStringLiteral("zeri.lyr")), {}, 6 * kGiga));
  ASSERT_NO_FATAL_FAILURE(Sparse(dir.Path(QStringLiteral("zeri.iev")), {}, 6 * kGiga));
  // A whole page with a gigabyte and more after it: more than its heads tell, and more than a
  // page's canvas reads at all.
  ASSERT_NO_FATAL_FAILURE(
      Sparse(dir.Path(QStringLiteral("coda.lyr")), FileBytes(lyr), kGiga * 6 / 5));
  ASSERT_NO_FATAL_FAILURE(
      Sparse(dir.Path(QStringLiteral("coda.iev")), FileBytes(iev), kGiga * 6 / 5));

  QString out;
  ASSERT_NO_FATAL_FAILURE(RunChild("BoundedFilesChild.ReadsUnderAnAddressSpaceLimit",
                                   QStringLiteral("Q4_FILE_LIMITATI"), QFileInfo(lyr).path(), out));
  for (const BigFile& f : kBigFiles) {
    SCOPED_TRACE(f.name);
    const QString line = ChildLine(
        out, QStringLiteral("ESITO %1 %2: ").arg(QLatin1String(f.name)).arg(f.pageLimits));
    ASSERT_FALSE(line.isEmpty()) << out.toStdString();
    EXPECT_TRUE(line.contains(QString::fromUtf8(f.why))) << line.toStdString();
    EXPECT_TRUE(line.contains(QLatin1String(f.name))) << line.toStdString();
  }
  EXPECT_TRUE(out.contains(QStringLiteral("LETTURA zeri.lyr: file dei livelli")))
      << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("LETTURA coda.iev: file degli oggetti")))
      << out.toStdString();
}

// The pictures of the test below: 6000 x 4000, whose decode wants some 100 MB (the pixels in 32
// bits, or a progressive JPEG's coefficients) and whose files take a few.
constexpr int kLargaW = 6000, kLargaH = 4000;
QRgb Trama(int x, int y) { return qRgb((x / 5) & 255, (y / 4) & 255, (x / 9 + y / 7) & 255); }

// A JPEG written by libjpeg a row at a time, progressive or baseline.
void LargeJpeg(const QString& path, bool progressive) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &bytes, &size);
  c.image_width = kLargaW;
  c.image_height = kLargaH;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(size_t(kLargaW) * 3);
  while (c.next_scanline < c.image_height) {
    const int y = int(c.next_scanline);
    for (int x = 0; x < kLargaW; ++x) {
      const QRgb p = Trama(x, y);
      row[size_t(x) * 3] = uchar(qRed(p));
      row[size_t(x) * 3 + 1] = uchar(qGreen(p));
      row[size_t(x) * 3 + 2] = uchar(qBlue(p));
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  WriteBytes(path, QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
  std::free(bytes);
}

// The reads of the test below: which file, and how it is read.
struct LargeRead {
  const char* name;
  const char* file;
  enum { kWhole, kRows, kReadBack, kCanvas } how;
};
const LargeRead kLargeReads[] = {
    {"progressiva intera", "progressiva.jpg", LargeRead::kWhole},
    {"progressiva a righe", "progressiva.jpg", LargeRead::kRows},
    {"progressiva riletta", "progressiva.jpg", LargeRead::kReadBack},
    {"base intera", "base.jpg", LargeRead::kWhole},
    {"base nel canvas", "base.jpg", LargeRead::kCanvas},
    {"png intera", "immagine.png", LargeRead::kWhole},
};

// The child's part: the address space it runs in and 32 MB more, then each picture read the way
// the table says; what each read said is printed for the parent.
TEST(BoundedFilesChild, DecodesUnderAnAddressSpaceLimit) {
  const QString dir = qEnvironmentVariable("Q4_IMMAGINI_GRANDI");
  if (dir.isEmpty()) GTEST_SKIP() << "run by BoundedFiles.APictureTheMemoryCannotHold...";
  AddressSpaceLimit limit;
  ASSERT_NO_FATAL_FAILURE(limit.Hold(32 << 20));
  for (const LargeRead& r : kLargeReads) {
    const QString path = dir + u'/' + QLatin1String(r.file);
    QString error;
    bool read = false;
    if (r.how == LargeRead::kWhole) {
      LoadedImage li;
      read = ReadImageFile(path, li, error);
    } else if (r.how == LargeRead::kRows) {
      ImageParams params;
      bool otherwise = false;
      read = ReadJpegRows(
          path, params, [](const uchar*, qsizetype, int) { return true; }, error, otherwise);
    } else if (r.how == LargeRead::kReadBack) {
      QSize size;
      read = ReadBackJpeg(path, nullptr, size, error);
    } else {
      // As the print job reads a photo into its layer, here for a box that takes it whole.
      ImageCanvas c;
      read = c.LoadFromFileForSize(path, kLargaW, kLargaH);
      error = c.LastError();
    }
    std::printf("ESITO %s: %d %s (%lld byte)\n", r.name, int(read), qPrintable(error),
                QFileInfo(path).size());
  }
  std::fflush(stdout);
}

// A picture whose decode the memory cannot hold is told as memory lacking, with the file, not as
// a damaged picture: a progressive JPEG whose coefficients libjpeg cannot have, a JPEG whose
// pixels cannot be had, whole, band by band, read back and into a canvas as the print job reads a
// photo, and a PNG that Qt's reader cannot make. Read in a child under an address-space limit;
// the same files read here, without it, are whole.
TEST(BoundedFiles, APictureTheMemoryCannotHoldIsToldAsMemoryLacking) {
  TempFolder dir;
  ASSERT_NO_FATAL_FAILURE(LargeJpeg(dir.Path(QStringLiteral("progressiva.jpg")), true));
  ASSERT_NO_FATAL_FAILURE(LargeJpeg(dir.Path(QStringLiteral("base.jpg")), false));
  {
    QImage png(kLargaW, kLargaH, QImage::Format_RGB32);
    ASSERT_FALSE(png.isNull());
    for (int y = 0; y < kLargaH; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(png.scanLine(y));
      for (int x = 0; x < kLargaW; ++x) row[x] = Trama(x, y);
    }
    ASSERT_TRUE(png.save(dir.Path(QStringLiteral("immagine.png")), "PNG"));
  }
  for (const char* f : {"progressiva.jpg", "base.jpg"}) {
    LoadedImage li;
    QString error;
    EXPECT_TRUE(
        ReadImageFileForSize(dir.Path(QLatin1String(f)), kLargaW / 8, kLargaH / 8, li, error))
        << error.toStdString();
    EXPECT_EQ(li.image.size(), QSize(kLargaW / 8, kLargaH / 8)) << f;
  }
  ImageParams png;
  QString error;
  EXPECT_TRUE(ProbeImageFile(dir.Path(QStringLiteral("immagine.png")), png, error))
      << error.toStdString();

  QString out;
  ASSERT_NO_FATAL_FAILURE(RunChild("BoundedFilesChild.DecodesUnderAnAddressSpaceLimit",
                                   QStringLiteral("Q4_IMMAGINI_GRANDI"),
                                   QFileInfo(dir.Path(QStringLiteral("base.jpg"))).path(), out));
  for (const LargeRead& r : kLargeReads) {
    SCOPED_TRACE(r.name);
    const QString line = ChildLine(out, QStringLiteral("ESITO %1: ").arg(QLatin1String(r.name)));
    ASSERT_FALSE(line.isEmpty()) << out.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(": 0 memoria insufficiente"))) << line.toStdString();
    EXPECT_TRUE(line.contains(dir.Path(QLatin1String(r.file)))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("danneggiat"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Insufficient"))) << line.toStdString();
  }
}

// Heads that would have the reader take more than they account for: each is refused for what
// it is, before the file is read whole.
TEST(BoundedFiles, HeadsThatAccountForLessThanTheFileAreRefused) {
  TempFolder dir;
  const auto [rows, rowsCrc] = PackedRows(QByteArray(2 * 2 * 4, '\x40'));
  // Packed rows of a 2 x 2 picture a megabyte long: no packer makes that many of its 16 bytes.
  const QByteArray padded = rows + QByteArray(1 << 20, '\0');
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* why;
  } const cases[] = {
      {"righe lunghe", CraftedLayersFile({{0, 0, 2, 2, 2, 2, &padded, rowsCrc}}),
       "dati dell'immagine più lunghi"},
      {"coda", CraftedLayersFile({{0, 0, 2, 2, 2, 2, &rows, rowsCrc}}) + QByteArray(4096, 'x'),
       "dati in eccesso alla fine (4"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QString path = dir.Path(QStringLiteral("p.lyr"));
    WriteBytes(path, k.bytes);
    ImageCanvas c;
    EXPECT_FALSE(c.LayersLoadFromFile(path));
    EXPECT_TRUE(c.LastError().contains(QString::fromUtf8(k.why))) << c.LastError().toStdString();
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(ReadLayersFile(path, bytes, error));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(error.contains(QString::fromUtf8(k.why))) << error.toStdString();
  }
  // The same picture with its rows as they are reads.
  const QString path = dir.Path(QStringLiteral("p.lyr"));
  WriteBytes(path, CraftedLayersFile({{0, 0, 2, 2, 2, 2, &rows, rowsCrc}}));
  ImageCanvas c;
  EXPECT_TRUE(c.LayersLoadFromFile(path)) << c.LastError().toStdString();
  QByteArray bytes;
  QString error;
  EXPECT_TRUE(ReadLayersFile(path, bytes, error)) << error.toStdString();
  EXPECT_EQ(bytes, FileBytes(path));
}

// A layers file that ends short of what its heads say is refused naming the layer and the field
// it ends in, by the canvas and by the plain reader alike.
TEST(BoundedFiles, AFileCutShortNamesTheLayerAndTheFieldItEndsIn) {
  TempFolder dir;
  const auto [rows, rowsCrc] = PackedRows(QByteArray(4 * 3 * 4, '\x40'));
  const QByteArray file = CraftedLayersFile(
      {{0, 0, 4, 3, 4, 3, &rows, rowsCrc}, {5, 5, 4, 3, 4, 3, &rows, rowsCrc, "nome"}});
  // The format's fields: the file's head, then each layer's box, turn, opacity, marks, filter and
  // name length, its name, its picture's head, its packed rows and their CRC.
  constexpr qsizetype kHead = 8 + 5 * 4, kBox = 4 * 4 + 8 + 4 + 1 + 4 + 4, kPicture = 1 + 3 * 4;
  const qsizetype r = rows.size();
  const qsizetype second = kHead + kBox + kPicture + r + 4;
  ASSERT_EQ(file.size(), second + kBox + 4 + kPicture + r + 4 + 4);
  struct Case {
    const char* name;
    qsizetype length;
    const char* why;
  } const cases[] = {
      {"box of the background", kHead + 10, "livello 0 incompleto"},
      {"rows of the background", kHead + kBox + kPicture + r / 2,
       "livello 0: dati dell'immagine incompleti"},
      {"box", second + 20, "livello 1 incompleto"},
      {"name", second + kBox + 2, "livello 1: nome incompleto"},
      {"picture's head", second + kBox + 4 + 6, "livello 1: immagine non valida"},
      {"rows", second + kBox + 4 + kPicture + r / 2, "livello 1: dati dell'immagine incompleti"},
      {"rows' CRC", second + kBox + 4 + kPicture + r + 2, "livello 1 incompleto"},
      {"file's CRC", file.size() - 2, "file danneggiato o incompleto (controllo non superato)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QString path = dir.Path(QStringLiteral("p.lyr"));
    WriteBytes(path, file.left(k.length));
    const QString expected = QStringLiteral("file dei livelli ") + path + QStringLiteral(": ") +
                             QString::fromUtf8(k.why);
    ImageCanvas c;
    EXPECT_FALSE(c.LayersLoadFromFile(path));
    EXPECT_EQ(c.LastError(), expected);
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(ReadLayersFile(path, bytes, error));
    EXPECT_EQ(error, expected);
  }
  // Whole, it reads.
  const QString path = dir.Path(QStringLiteral("p.lyr"));
  WriteBytes(path, file);
  ImageCanvas c;
  EXPECT_TRUE(c.LayersLoadFromFile(path)) << c.LastError().toStdString();
  EXPECT_EQ(c.LayersGetName(1), QStringLiteral("nome"));
}

// An objects file larger than its reader reads is not written either: the file that stood stays.
TEST(BoundedFiles, AnObjectsFileTooLargeToReadIsNotWritten) {
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("p.iev"));
  ImageCanvas c;
  const int o = c.AddObject();
  c.SetObjectProperty(o, QStringLiteral("TEXT"), QStringLiteral("prima"));
  ASSERT_TRUE(c.SaveToFileIEV(path));
  const QByteArray before = FileBytes(path);
  // 23 objects of a million characters of 3 bytes each: some 70 MB.
  const QString long_(1 << 20, QChar(0x20AC));
  for (int i = 0; i < 23; ++i) c.SetObjectProperty(c.AddObject(), QStringLiteral("TEXT"), long_);
  EXPECT_FALSE(c.ObjectsFileFault().isEmpty());
  EXPECT_FALSE(c.SaveToFileIEV(path));
  EXPECT_TRUE(c.LastError().contains(QStringLiteral("troppo grande")))
      << c.LastError().toStdString();
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(Entries(QFileInfo(path).path()), QStringList({"p.iev"}));
}

// What the packer's faults make happen, asked from any thread.
std::atomic<int> asked{0};

class PackerFault : public ::testing::Test {
 protected:
  void TearDown() override { ImpostaGuastoPackerPerProva({}); }
};

// The memory for a picture's packed rows lacking, on whichever thread packs it (the pool's
// among them): the save fails saying so, the file that stood is left whole with nothing beside
// it, and the next save packs again.
TEST_F(PackerFault, MemoryLackingForPackedRowsFailsTheSave) {
  for (const int failing : {1, 3}) {
    SCOPED_TRACE(failing);
    TempFolder dir;
    const QString path = dir.Path(QStringLiteral("p.lyr"));
    ImageCanvas c;
    Page(c, 6, 100 + quint32(failing));
    ASSERT_TRUE(c.LayersSaveToFile(path)) << c.LastError().toStdString();
    const QByteArray before = FileBytes(path);
    for (int i = 0; i < c.LayersCount(); ++i) {
      c.LayersCurrent(i);
      c.SetCurrentImage(Noise(50, 40, 200 + quint32(10 * failing + i)));
    }
    asked = 0;
    ImpostaGuastoPackerPerProva(
        [failing](GuastoPacker g) { return g == GuastoPacker::Memoria && ++asked == failing; });
    EXPECT_FALSE(c.LayersSaveToFile(path));
    EXPECT_TRUE(c.LastError().contains(QStringLiteral("memoria insufficiente")))
        << c.LastError().toStdString();
    EXPECT_GE(asked.load(), failing);
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(Entries(QFileInfo(path).path()), QStringList({"p.lyr"}));

    ImpostaGuastoPackerPerProva({});
    ASSERT_TRUE(c.LayersSaveToFile(path)) << c.LastError().toStdString();
    ImageCanvas back;
    ASSERT_TRUE(back.LayersLoadFromFile(path)) << back.LastError().toStdString();
    ASSERT_EQ(back.LayersCount(), c.LayersCount());
    for (int i = 0; i < c.LayersCount(); ++i)
      EXPECT_EQ(back.LayerAt(i).image, Premultiplied(c.LayerAt(i).image)) << i;
  }
}

// A compressor that could not be made: the save on that thread fails saying so and leaves the
// file as it was; the thread's next save makes one and packs.
TEST_F(PackerFault, ACompressorNotMadeIsMadeAtTheNextSave) {
  TempFolder dir;
  const QString path = dir.Path(QStringLiteral("p.lyr"));
  ImageCanvas c;
  Page(c, 1, 300);
  ASSERT_TRUE(c.LayersSaveToFile(path)) << c.LastError().toStdString();
  const QByteArray before = FileBytes(path);
  c.SetCurrentImage(Noise(64, 48, 301));
  // A thread of its own, which has made no compressor yet; one picture, packed on it alone.
  bool first = true, second = false;
  QString firstError, secondError;
  QByteArray afterFirst;
  std::thread saver([&] {
    ImpostaGuastoPackerPerProva([](GuastoPacker g) { return g == GuastoPacker::Compressore; });
    first = c.LayersSaveToFile(path);
    firstError = c.LastError();
    afterFirst = FileBytes(path);
    ImpostaGuastoPackerPerProva({});
    second = c.LayersSaveToFile(path);
    secondError = c.LastError();
  });
  saver.join();
  EXPECT_FALSE(first);
  EXPECT_TRUE(firstError.contains(QStringLiteral("memoria insufficiente")))
      << firstError.toStdString();
  EXPECT_EQ(afterFirst, before);
  EXPECT_TRUE(second) << secondError.toStdString();
  EXPECT_NE(FileBytes(path), before);
  ImageCanvas back;
  ASSERT_TRUE(back.LayersLoadFromFile(path)) << back.LastError().toStdString();
  EXPECT_EQ(back.LayerAt(0).image, Premultiplied(c.LayerAt(0).image));
  EXPECT_EQ(Entries(QFileInfo(path).path()), QStringList({"p.lyr"}));
}

}  // namespace
}  // namespace q4::imaging
