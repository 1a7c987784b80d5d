// The decodes of picture files: whole or at the smallest JPEG scale that covers a box, a JPEG
// band by band, the files read ahead on every core, the thumbnails under one memory budget, and
// the read-back of a JPEG just written. Every decode is checked first: the file whole, its
// header within the limits, its data not cut short.
#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <tuple>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <Magick++.h>
#pragma GCC diagnostic pop
#include <zlib.h>

extern "C" {
#include <jpeglib.h>
// The error codes depend on the library's version, which jpeglib.h sets.
#include <jerror.h>
}

#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageFilesInterno.h"
#include "platform/imaging/ImageOps.h"
#include "platform/threads/Threads.h"

namespace q4::imaging {

using namespace interno;

namespace {

// An uncompressed BMP whose file ends before its last row: Qt's reader would hand back the
// rows it lacks as black, so the file is measured against what its header promises. RLE and
// other compressed BMPs cannot be measured this way and are left to the reader.
bool BmpComplete(const QByteArray& b) {
  if (b.size() < 26 || !b.startsWith("BM")) return true;
  auto u16 = [&](int at) { return quint32(uchar(b[at])) | (quint32(uchar(b[at + 1])) << 8); };
  auto u32 = [&](int at) { return u16(at) | (u16(at + 2) << 16); };
  const quint32 offBits = u32(10), dib = u32(14);
  qint64 w = 0, h = 0, bpp = 0, compression = 0;
  if (dib == 12) {
    w = u16(18), h = u16(20), bpp = u16(24);
  } else if (dib >= 40 && b.size() >= 34) {
    w = qint32(u32(18)), h = qint32(u32(22)), bpp = u16(28), compression = u32(30);
  } else {
    return true;
  }
  if (compression != 0 && compression != 3 && compression != 6) return true;
  if (w <= 0 || bpp <= 0) return true;
  const qint64 stride = ((w * bpp + 31) / 32) * 4;
  return qint64(b.size()) >= qint64(offBits) + stride * std::abs(h);
}

// A GIF whose first picture's data stop before their end: Qt's reader hands back the rows it
// lacks as blank and reports success, so the blocks are walked to the end of the first
// picture's data. What follows that picture (the frames of an animation) is not shown.
bool GifComplete(const QByteArray& b) {
  const int n = int(b.size());
  if (n < 13 || !(b.startsWith("GIF87a") || b.startsWith("GIF89a"))) return true;
  const auto table = [](uchar flags) { return (flags & 0x80) ? 3 * (1 << ((flags & 7) + 1)) : 0; };
  const auto subBlocks = [&](int& i) {
    while (i < n) {
      const int len = uchar(b[i++]);
      if (len == 0) return true;
      i += len;
    }
    return false;
  };
  int i = 13 + table(uchar(b[10]));
  while (i < n) {
    const uchar block = uchar(b[i]);
    if (block == 0x21) {  // extension: its label, then sub-blocks
      i += 2;
      if (!subBlocks(i)) return false;
    } else if (block == 0x2C) {  // a picture: descriptor, colour table, code size, data
      if (i + 10 > n) return false;
      i += 10 + table(uchar(b[i + 9])) + 1;
      return subBlocks(i);
    } else {
      return true;  // the trailer, or bytes the reader judges
    }
  }
  return false;
}

QImage NormalFormat(QImage img) {
  if (img.hasAlphaChannel()) {
    if (img.format() != QImage::Format_ARGB32_Premultiplied)
      img.convertTo(QImage::Format_ARGB32_Premultiplied);
  } else if (img.format() != QImage::Format_RGB32) {
    img.convertTo(QImage::Format_RGB32);
  }
  return img;
}

// Rows handed out as they are decoded: `rows` gets `n` of them, `stride` bytes apart; it returns
// false to stop the decode.
struct JpegRowSink {
  bool (*rows)(void* context, const unsigned char* rows, size_t stride, int n);
  void* context;
};
constexpr int kSinkBand = 32;

// What DecodeJpegScaled returns when the memory for the decode could not be had, its own or
// libjpeg's.
constexpr int kNoMemory = -2;

// Decodes a grey or colour JPEG at the DCT scale m/8 straight into 32-bit rows (B, G, R, 255 in
// memory: Format_RGB32), in a buffer of malloc; with a sink instead, band by band into a buffer
// of a few rows that the sink reads. 0 done; 1 a colour model left to Qt (CMYK); -1 error,
// damaged data or the sink stopped (message set); kNoMemory no memory for it. With neither outBuf
// nor sink the data of any colour model are only run through, one row kept: how damage is told for
// the models left to Qt's reader, which decodes past it with a warning only. Plain C data only
// between setjmp and longjmp.
int DecodeJpegScaled(const unsigned char* data, unsigned long size, int m, unsigned char** outBuf,
                     int* outW, int* outH, char* message, const JpegRowSink* sink = nullptr,
                     int* storedW = nullptr, int* storedH = nullptr) {
  jpeg_decompress_struct d;
  JpegErr err;
  std::memset(&d, 0, sizeof d);
  SetUpJpegDecodeErrors(err);
  d.err = &err.pub;
  unsigned char* volatile buf = nullptr;
  if (setjmp(err.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    GiveBackLargeBuffer(buf);
    jpeg_destroy_decompress(&d);
    return err.pub.msg_code == JERR_OUT_OF_MEMORY ? kNoMemory : -1;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data, size);
  jpeg_read_header(&d, TRUE);
  if (storedW) *storedW = int(d.image_width);
  if (storedH) *storedH = int(d.image_height);
  const bool pixels = outBuf || sink;
  if (pixels && d.num_components != 1 && d.num_components != 3) {
    jpeg_destroy_decompress(&d);
    return 1;
  }
  if (pixels) d.out_color_space = JCS_EXT_BGRX;
  d.scale_num = unsigned(m);
  d.scale_denom = 8;
  jpeg_start_decompress(&d);
  const size_t stride = size_t(d.output_width) * size_t(std::max(d.output_components, 1));
  buf = static_cast<unsigned char*>(outBuf ? TakeLargeBuffer(stride * d.output_height)
                                    : sink ? std::malloc(stride * kSinkBand)
                                           : std::malloc(stride));
  if (!buf) {
    jpeg_destroy_decompress(&d);
    return kNoMemory;
  }
  while (d.output_scanline < d.output_height) {
    if (sink) {
      int n = 0;
      while (n < kSinkBand && d.output_scanline < d.output_height) {
        JSAMPROW row[kSinkBand];
        for (int i = n; i < kSinkBand; ++i) row[i - n] = buf + stride * size_t(i);
        n += int(jpeg_read_scanlines(&d, row, JDIMENSION(kSinkBand - n)));
      }
      if (!sink->rows(sink->context, buf, stride, n)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "decodifica interrotta");
        std::free(buf);
        jpeg_destroy_decompress(&d);
        return -1;
      }
      continue;
    }
    JSAMPROW row = outBuf ? buf + stride * d.output_scanline : buf;
    jpeg_read_scanlines(&d, &row, 1);
  }
  if (outW) *outW = int(d.output_width);
  if (outH) *outH = int(d.output_height);
  jpeg_finish_decompress(&d);  // reads on to the end marker: data left over are told here
  jpeg_destroy_decompress(&d);
  if (err.corrupt > 0 || !outBuf) {
    if (err.corrupt > 0) std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    GiveBackLargeBuffer(buf);
    return err.corrupt > 0 ? -1 : 0;
  }
  *outBuf = buf;
  return 0;
}

void LiberaBuffer(void* p) { GiveBackLargeBuffer(p); }

// Why a decode of the file failed, from DecodeJpegScaled's result: memory lacking, or the data.
QString DecodeError(const QString& path, int rc, const char* message) {
  if (rc == kNoMemory) return MemoryLacking(path);
  return QStringLiteral("immagine danneggiata: %1 (%2)").arg(path, QString::fromUtf8(message));
}

}  // namespace

namespace interno {

QString MemoryLacking(const QString& path) {
  return QStringLiteral("memoria insufficiente per l'immagine: %1").arg(path);
}

bool ReadWhole(const QString& path, QByteArray& bytes, QString& error) {
  if (!RegularFile(path, error)) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("file non leggibile: %1").arg(path);
    return false;
  }
  // The buffer's pages are touched here before the kernel copies into them: a page first
  // touched inside read() is faulted in under the process's address-space lock, and on many
  // workers reading their photos at once, beside others growing their heaps, those faults queue
  // on it one by one; touched here, each worker faults its own pages in alone.
  const qint64 size = f.size();
  try {
    if (size > 0 && size < std::numeric_limits<int>::max()) {
      bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
      char* p = bytes.data();
      for (qint64 i = 0; i < size; i += 4096) p[i] = 0;
      const qint64 n = f.read(p, size);
      if (n < 0) {
        error = QStringLiteral("file non leggibile: %1").arg(path);
        return false;
      }
      bytes.resize(qsizetype(n));
      bytes += f.readAll();  // what the file grew by meanwhile
    } else {
      bytes = f.readAll();
    }
  } catch (const std::bad_alloc&) {
    bytes.clear();
    error = QStringLiteral("memoria insufficiente per leggere il file %1").arg(path);
    return false;
  }
  if (bytes.isEmpty()) {
    error = QStringLiteral("file vuoto: %1").arg(path);
    return false;
  }
  return true;
}

bool JpegComplete(const QByteArray& b) {
  const int n = int(b.size());
  const char* p = b.constData();
  int i = 2;
  int sos = -1;
  while (i + 3 < n) {
    if (uchar(p[i]) != 0xFF) return false;
    const uchar m = uchar(p[i + 1]);
    if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01 || m == 0xFF) {
      i += (m == 0xFF) ? 1 : 2;
      continue;
    }
    const int len = (uchar(p[i + 2]) << 8) | uchar(p[i + 3]);
    if (m == 0xDA) {
      sos = i + 2 + len;
      break;
    }
    i += 2 + len;
  }
  if (sos < 0 || sos >= n) return false;
  for (int k = n - 2; k >= sos; --k)
    if (uchar(p[k]) == 0xFF && uchar(p[k + 1]) == 0xD9) return true;
  return false;
}

bool ReadPsd(const QByteArray& bytes, const QString& path, bool pingOnly, LoadedImage& out,
             QString& error) {
  try {
    Magick::Blob blob(bytes.constData(), size_t(bytes.size()));
    Magick::Image ping;
    ping.quiet(true);  // a warning about an unknown layer block is no reason to refuse the picture
    ping.ping(blob);
    const int w = int(ping.columns()), h = int(ping.rows());
    if (!SizeAllowed(w, h, error, path)) return false;
    out.params.width = w;
    out.params.height = h;
    out.params.format = "psd";
    if (pingOnly) return true;
    Magick::Image img;
    img.subImage(0);  // the flattened picture the file carries first
    img.subRange(1);
    try {
      img.read(blob);
    } catch (const Magick::Warning& w) {
      // The picture is read all the same; a warning that its data could not be (all) decoded
      // means a damaged picture, others (an unknown block of a newer program) do not.
      const std::string what = w.what();
      for (const char* damage :
           {"CorruptImage", "CompressionNotSupported", "UnableToDecompressImage",
            "UnexpectedEndOfFile", "InsufficientImageDataInFile", "ImproperImageHeader",
            "InvalidLength", "MissingImageChannel"})
        if (what.find(damage) != std::string::npos) throw;
    }
    QImage q(int(img.columns()), int(img.rows()), QImage::Format_ARGB32);
    if (q.isNull()) {
      error = MemoryLacking(path);
      return false;
    }
    // On a little-endian machine the bytes of Format_ARGB32 are B, G, R, A.
    img.write(0, 0, img.columns(), img.rows(), "BGRA", Magick::CharPixel, q.bits());
    out.image = NormalFormat(img.matte() ? q.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                         : q.convertToFormat(QImage::Format_RGB32));
    return true;
  } catch (const std::exception& e) {
    error =
        QStringLiteral("file PSD non leggibile: %1 (%2)").arg(path, QString::fromUtf8(e.what()));
    return false;
  }
}

}  // namespace interno

qint64 DecodeMemoryBudget() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  const qint64 total = (pages > 0 && pageSize > 0) ? qint64(pages) * pageSize : 0;
  return std::clamp<qint64>(total / 4, 512LL << 20, 3072LL << 20);
}

bool ReadImageFile(const QString& path, LoadedImage& out, QString& error) {
  return ReadImageFileForSize(path, 0, 0, out, error);
}

namespace {
// libjpeg scales by M/8 in the DCT: the smallest M whose picture still covers the box.
int JpegScaleNum(QSize stored, int minW, int minH) {
  if (stored.isEmpty() || minW <= 0 || minH <= 0) return 8;
  for (int m = 1; m < 8; ++m)
    if ((stored.width() * m + 7) / 8 >= minW && (stored.height() * m + 7) / 8 >= minH) return m;
  return 8;
}
}  // namespace

QSize JpegScaleFor(QSize stored, int minW, int minH) {
  const int m = JpegScaleNum(stored, minW, minH);
  return QSize((stored.width() * m + 7) / 8, (stored.height() * m + 7) / 8);
}

namespace {

// A file read whole for a decode, with a reader on its bytes.
struct OpenedFile {
  QByteArray bytes;
  QBuffer buffer;
  QImageReader reader;
  bool psd = false;  // a PSD, left to Magick++: no reader
};

// How every decode begins: the file read whole (a regular file only), its header checked against
// the limits and its length, and a JPEG, BMP or GIF whose data stop short refused.
bool OpenForDecode(const QString& path, OpenedFile& f, ImageParams& params, QString& error) {
  SetUpDecoders();
  if (!ReadWhole(path, f.bytes, error)) return false;
  if (IsPsd(f.bytes)) {
    f.psd = true;
    return true;
  }
  f.buffer.setBuffer(&f.bytes);
  f.buffer.open(QIODevice::ReadOnly);
  f.reader.setDevice(&f.buffer);
  f.reader.setAutoTransform(false);
  f.reader.setDecideFormatFromContent(true);
  // A JPEG is known by its first marker and its header read by libjpeg, not by Qt's reader,
  // whose probe of the content runs under one lock for the whole process: every worker that
  // opens a photo at once would wait on it. Its orientation, as every JPEG's, comes from the
  // EXIF reader once it is decoded.
  int w = 0, h = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(f.bytes.constData());
  const bool jpeg = f.bytes.startsWith(QByteArrayLiteral("\xFF\xD8\xFF")) &&
                    JpegHeader(data, (unsigned long)f.bytes.size(), &w, &h) >= 0;
  if (jpeg) {
    if (!TakeHeader(QSize(w, h), QByteArrayLiteral("jpeg"), path, f.bytes.size(), params, error))
      return false;
    params.exifOrientation = 1;
  } else if (!OpenReader(f.reader, path, params, error, f.bytes.size())) {
    return false;
  }
  if (params.format == "jpeg" && !JpegComplete(f.bytes)) {
    error = QStringLiteral("file JPEG incompleto o danneggiato: %1").arg(path);
    return false;
  }
  if (params.format == "bmp" && !BmpComplete(f.bytes)) {
    error = QStringLiteral("file BMP incompleto: %1").arg(path);
    return false;
  }
  if (params.format == "gif" && !GifComplete(f.bytes)) {
    error = QStringLiteral("file GIF incompleto: %1").arg(path);
    return false;
  }
  return true;
}

// What the header tells beyond the size, once the picture is decoded: a JPEG's components, the
// EXIF orientation and date.
void HeaderValues(const QString& path, OpenedFile& f, ImageParams& params) {
  if (params.format == "jpeg") {
    f.buffer.seek(0);
    params.jpegComponents = JpegComponents(f.buffer);
  }
  if (HasExif(params.format)) {
    const ExifLetto e = LeggiExif(&f.bytes, path);
    params.exifOrientation = e.orientation;
    params.exifDateTimeOriginal = e.dateTimeOriginal;
  }
}

// For a thumbnail, `thumbBox` is its box: a picture that came out of its decoder in a format of
// fewer or more bits than the 32 the pictures are kept in, and far larger than the box, is first
// reduced by sampling to four times the box, so its 32-bit copy is made of the few pixels the
// thumbnail needs rather than of the whole picture (a 12000 x 12000 bilevel picture would take
// 576 MB and most of a second).
bool ReadNow(const QString& path, int minW, int minH, LoadedImage& out, QString& error,
             QSize thumbBox = {}) {
  out = LoadedImage{};
  OpenedFile f;
  if (!OpenForDecode(path, f, out.params, error)) return false;
  if (f.psd) return ReadPsd(f.bytes, path, false, out, error);
  const QByteArray& bytes = f.bytes;
  QImageReader& reader = f.reader;
  bool reduced = false;
  QImage img;
  if (out.params.format == "jpeg") {
    const QSize stored(out.params.width, out.params.height);
    const int m = JpegScaleNum(stored, minW, minH);
    // Straight through libjpeg, at that scale, into the 32-bit rows the pictures are kept in:
    // Qt's reader decodes 24-bit rows and widens them in a second pass over the picture, and
    // picks a reduced scale by a division that can land one step too large, then smooths the
    // picture down. Its full-size pixels are these, to the byte.
    unsigned char* pixel = nullptr;
    int w = 0, h = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    const int rc = DecodeJpegScaled(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                    (unsigned long)bytes.size(), m, &pixel, &w, &h, message);
    if (rc < 0) {
      error = DecodeError(path, rc, message);
      return false;
    }
    if (rc == 0) {
      img = QImage(pixel, w, h, w * 4, QImage::Format_RGB32, LiberaBuffer, pixel);
    } else {
      // CMYK: Qt's reader converts it, but decodes past damaged data; libjpeg tells them first.
      if (const int data =
              DecodeJpegScaled(reinterpret_cast<const unsigned char*>(bytes.constData()),
                               (unsigned long)bytes.size(), 1, nullptr, nullptr, nullptr, message);
          data != 0) {
        error = DecodeError(path, data, message);
        return false;
      }
      if (m < 8) reader.setScaledSize(JpegScaleFor(stored, minW, minH));
    }
    reduced = m < 8;
  }
  if (img.isNull() && (!reader.read(&img) || img.isNull())) {
    // Qt's reader tells no lack of memory from damage: a picture of the size it was to make that
    // cannot be had now is told as memory.
    const QSize size = reader.scaledSize().isValid() ? reader.scaledSize()
                                                     : QSize(out.params.width, out.params.height);
    if (!size.isEmpty() && QImage(size, QImage::Format_ARGB32).isNull())
      error = MemoryLacking(path);
    else
      error = QStringLiteral("immagine danneggiata: %1 (%2)").arg(path, reader.errorString());
    return false;
  }
  if (thumbBox.isValid() && img.format() != QImage::Format_RGB32 &&
      img.format() != QImage::Format_ARGB32_Premultiplied &&
      (img.width() > 4 * thumbBox.width() || img.height() > 4 * thumbBox.height()))
    img = img.scaled(4 * thumbBox.width(), 4 * thumbBox.height(), Qt::KeepAspectRatio,
                     Qt::FastTransformation);
  out.image = NormalFormat(std::move(img));
  HeaderValues(path, f, out.params);
  // A picture decoded smaller is no longer the file's own: nothing may embed the file for it.
  if (out.params.format == "jpeg" && !reduced) out.jpegBytes = bytes;
  return true;
}

}  // namespace

bool ReadJpegRows(const QString& path, ImageParams& params, const JpegRows& rows, QString& error,
                  bool& otherwise) {
  otherwise = false;
  params = ImageParams{};
  OpenedFile f;
  if (!OpenForDecode(path, f, params, error)) return false;
  if (f.psd || params.format != "jpeg") {
    otherwise = true;
    return false;
  }
  struct Context {
    const JpegRows* rows;
  } context{&rows};
  const JpegRowSink sink{[](void* c, const unsigned char* r, size_t stride, int n) {
                           return (*static_cast<Context*>(c)->rows)(r, qsizetype(stride), n);
                         },
                         &context};
  char message[JMSG_LENGTH_MAX] = {0};
  const int rc =
      DecodeJpegScaled(reinterpret_cast<const unsigned char*>(f.bytes.constData()),
                       (unsigned long)f.bytes.size(), 8, nullptr, nullptr, nullptr, message, &sink);
  if (rc == 1) {
    otherwise = true;
    return false;
  }
  if (rc < 0) {
    error = DecodeError(path, rc, message);
    return false;
  }
  HeaderValues(path, f, params);
  return true;
}

namespace {

// The file holds exactly the bytes counted, read by pieces into one buffer a thread keeps (no
// buffer of the whole file, whose fresh pages would cost more than the reading), with its size
// from its header; false on any doubt, for the whole reading to tell why.
bool MatchesWritten(const QString& path, const WrittenBytes& written, QSize& size) {
  constexpr qint64 kPiece = qint64(1) << 20;
  thread_local std::vector<char> piece(kPiece);
  QString error;
  if (!RegularFile(path, error)) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || f.size() != written.size)
    return false;
  uLong crc = 0;
  qint64 total = 0;
  int w = 0, h = 0;
  for (qint64 n; (n = f.read(piece.data(), kPiece)) > 0; total += n) {
    crc = Crc32(quint32(crc), piece.data(), size_t(n));
    // The headers of a file the program wrote stand well within its first piece.
    if (total == 0 && JpegHeader(reinterpret_cast<const unsigned char*>(piece.data()),
                                 (unsigned long)n, &w, &h) < 0)
      return false;
  }
  if (total != written.size || quint32(crc) != written.crc || w <= 0 || h <= 0) return false;
  size = QSize(w, h);
  return true;
}

}  // namespace

bool ReadBackJpeg(const QString& path, QByteArray* kept, QSize& size, QString& error,
                  const WrittenBytes* written) {
  SetUpDecoders();
  if (!kept && written && written->known && MatchesWritten(path, *written, size)) return true;
  QByteArray read;
  QByteArray& bytes = kept ? *kept : read;
  if (!ReadWhole(path, bytes, error)) return false;
  if (!JpegComplete(bytes)) {
    error = QStringLiteral("file JPEG incompleto o danneggiato: %1").arg(path);
    return false;
  }
  if (written && written->known) {
    const auto* data = reinterpret_cast<const Bytef*>(bytes.constData());
    if (bytes.size() != written->size || Crc32(0, data, size_t(bytes.size())) != written->crc) {
      error = QStringLiteral("il file non contiene i dati scritti: %1").arg(path);
      return false;
    }
    int w = 0, h = 0;
    if (JpegHeader(data, (unsigned long)bytes.size(), &w, &h) < 0) {
      error = QStringLiteral("file JPEG incompleto o danneggiato: %1").arg(path);
      return false;
    }
    size = QSize(w, h);
    return true;
  }
  char message[JMSG_LENGTH_MAX] = {0};
  int w = 0, h = 0;
  if (const int rc = DecodeJpegScaled(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                      (unsigned long)bytes.size(), 1, nullptr, nullptr, nullptr,
                                      message, nullptr, &w, &h);
      rc != 0) {
    error = DecodeError(path, rc, message);
    return false;
  }
  size = QSize(w, h);
  return true;
}

namespace {

// ---- reading ahead -----------------------------------------------------------------------------

// What tells one state of a file from another: a file written again after it was read ahead
// differs in its time or its size, and is read anew.
struct FileStamp {
  bool exists = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path) {
  FileStamp s;
  std::error_code ec;
  const std::filesystem::path p(QFile::encodeName(path).toStdString());
  const auto st = std::filesystem::status(p, ec);
  if (ec || !std::filesystem::is_regular_file(st)) return s;
  s.size = std::filesystem::file_size(p, ec);
  if (ec) return s;
  s.modified = std::filesystem::last_write_time(p, ec);
  s.exists = !ec;
  return s;
}

struct AheadRead {
  FileStamp stamp;  // taken before the read began
  bool ok = false;
  LoadedImage image;
  QString error;
};

using AheadKey = std::tuple<QString, int, int>;  // absolute path, box

std::mutex aheadMutex;
std::map<AheadKey, std::future<AheadRead>> aheadReads;

threads::Pool& AheadPool() {
  static threads::Pool pool;
  return pool;
}

AheadKey KeyOf(const QString& path, int minW, int minH) {
  return {QDir::cleanPath(QFileInfo(path).absoluteFilePath()), minW, minH};
}

// The read made ahead for that file and box, when there is one and the file is as it was then
// (waiting for its worker); false when the file must be read now.
bool TakeAhead(const QString& path, int minW, int minH, LoadedImage& out, QString& error,
               bool& ok) {
  std::future<AheadRead> pending;
  {
    std::lock_guard lock(aheadMutex);
    if (aheadReads.empty()) return false;
    const auto it = aheadReads.find(KeyOf(path, minW, minH));
    if (it == aheadReads.end()) return false;
    pending = std::move(it->second);
    aheadReads.erase(it);
  }
  AheadRead r = pending.get();
  if (!(r.stamp == StampOf(path))) return false;
  out = std::move(r.image);
  error = r.error;
  ok = r.ok;
  return true;
}

}  // namespace

bool ReadImageFileForSize(const QString& path, int minW, int minH, LoadedImage& out,
                          QString& error) {
  bool ok = false;
  if (TakeAhead(path, minW, minH, out, error, ok)) return ok;
  return ReadNow(path, minW, minH, out, error);
}

void ReadAhead(const QStringList& paths, int minW, int minH) {
  for (const QString& path : paths) {
    const AheadKey key = KeyOf(path, minW, minH);
    auto promise = std::make_shared<std::promise<AheadRead>>();
    {
      std::lock_guard lock(aheadMutex);
      if (aheadReads.count(key)) continue;
      aheadReads.emplace(key, promise->get_future());
    }
    AheadPool().Start([promise, path, minW, minH] {
      AheadRead r;
      r.stamp = StampOf(path);
      r.ok = ReadNow(path, minW, minH, r.image, r.error);
      promise->set_value(std::move(r));
    });
  }
}

void OfferReadAhead(const QString& path, int minW, int minH, LoadedImage image) {
  std::promise<AheadRead> promise;
  AheadRead r;
  r.stamp = StampOf(path);
  r.ok = r.stamp.exists && !image.image.isNull();
  r.image = std::move(image);
  promise.set_value(std::move(r));
  std::lock_guard lock(aheadMutex);
  aheadReads[KeyOf(path, minW, minH)] = promise.get_future();
}

void DiscardReadAhead() {
  std::map<AheadKey, std::future<AheadRead>> dropped;
  {
    std::lock_guard lock(aheadMutex);
    dropped.swap(aheadReads);
  }
}

namespace {

// What one thumbnail decode will hold, told by its header before any pixel is decoded.
struct DecodeClaim {
  qint64 bytes = 0;
  bool whole = false;  // the whole picture decoded, though the box needs fewer pixels
};

DecodeClaim ThumbnailClaim(const ImageParams& p, QSize target, qint64 fileBytes) {
  const QSize stored(p.width, p.height);
  DecodeClaim c;
  if (p.format == "jpeg") {
    // Decoded at the DCT scale that covers the box; the rows, then the picture scaled down.
    const QSize s = JpegScaleFor(stored, target.width(), target.height());
    c.bytes = qint64(s.width()) * s.height() * 4 * 2 + fileBytes;
    return c;
  }
  // The decoder's own picture (up to 8 bytes a pixel), then its 32-bit copy.
  c.bytes = qint64(stored.width()) * stored.height() * (p.format == "psd" ? 16 : 12) + fileBytes;
  c.whole = qint64(stored.width()) * stored.height() > qint64(target.width()) * target.height();
  return c;
}

// The decodes in work on every thread take their claims out of one budget: one waits while the
// others already hold it (one always runs), and a whole picture beyond its box waits for the
// one before it.
class DecodeGate {
 public:
  void Enter(const DecodeClaim& c) {
    std::unique_lock lk(m_);
    cv_.wait(lk, [&] {
      return (running_ == 0 || inUse_ + c.bytes <= budget_) && !(c.whole && wholeRunning_);
    });
    inUse_ += c.bytes;
    ++running_;
    if (c.whole) wholeRunning_ = true;
    peak_.atOnce = std::max(peak_.atOnce, running_);
    peak_.bytes = std::max(peak_.bytes, inUse_);
    wholes_ += c.whole ? 1 : 0;
    peak_.wholeAtOnce = std::max(peak_.wholeAtOnce, wholes_);
  }
  void Leave(const DecodeClaim& c) {
    {
      std::lock_guard lk(m_);
      inUse_ -= c.bytes;
      --running_;
      if (c.whole) {
        wholeRunning_ = false;
        --wholes_;
      }
    }
    cv_.notify_all();
  }
  ThumbnailDecodePeak TakePeak() {
    std::lock_guard lk(m_);
    ThumbnailDecodePeak p = peak_;
    peak_ = ThumbnailDecodePeak{running_, wholes_, inUse_};
    return p;
  }

 private:
  const qint64 budget_ = DecodeMemoryBudget();
  std::mutex m_;
  std::condition_variable cv_;
  qint64 inUse_ = 0;
  int running_ = 0, wholes_ = 0;
  bool wholeRunning_ = false;
  ThumbnailDecodePeak peak_;
};

DecodeGate& ThumbnailGate() {
  static DecodeGate gate;
  return gate;
}

class InGate {
 public:
  explicit InGate(const DecodeClaim& c) : claim_(c) { ThumbnailGate().Enter(claim_); }
  ~InGate() { ThumbnailGate().Leave(claim_); }
  InGate(const InGate&) = delete;
  InGate& operator=(const InGate&) = delete;

 private:
  DecodeClaim claim_;
};

}  // namespace

ThumbnailDecodePeak TakeThumbnailDecodePeak() { return ThumbnailGate().TakePeak(); }

bool ReadThumbnail(const QString& path, int maxW, int maxH, bool autoOrient, QImage& out,
                   QString& error) {
  maxW = std::max(1, maxW);
  maxH = std::max(1, maxH);
  ImageParams params;
  if (!ProbeImageFile(path, params, error)) return false;
  const int orientation = params.exifOrientation;
  const bool turned = autoOrient && orientation >= 5;
  const int boxW = turned ? maxH : maxW, boxH = turned ? maxW : maxH;
  const QSize stored(params.width, params.height);
  const QSize target =
      stored.scaled(boxW, boxH, Qt::KeepAspectRatio).boundedTo(stored).expandedTo(QSize(1, 1));
  // Scaled down before it is turned, and both before the claim is given back.
  InGate gate(ThumbnailClaim(params, target, QFileInfo(path).size()));
  LoadedImage li;
  if (!ReadNow(path, target.width(), target.height(), li, error, QSize(boxW, boxH))) return false;
  QImage img = std::move(li.image);
  li = LoadedImage{};
  if (img.width() > boxW || img.height() > boxH)
    img = img.scaled(boxW, boxH, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (autoOrient) img = ApplyExifOrientation(img, orientation);
  out = img;
  return true;
}

QImage ApplyExifOrientation(const QImage& img, int o) {
  QTransform t;
  switch (o) {
    case 2:
      return img.mirrored(true, false);
    case 3:
      return img.transformed(t.rotate(180));
    case 4:
      return img.mirrored(false, true);
    case 5:
      return img.mirrored(true, false).transformed(t.rotate(270));
    case 6:
      return img.transformed(t.rotate(90));
    case 7:
      return img.mirrored(true, false).transformed(t.rotate(90));
    case 8:
      return img.transformed(t.rotate(270));
    default:
      return img;
  }
}

}  // namespace q4::imaging
