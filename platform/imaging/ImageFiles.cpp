#include "platform/imaging/ImageFiles.h"

#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <tuple>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <Magick++.h>
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop
#include <zlib.h>

extern "C" {
#include <jpeglib.h>
// The warning codes depend on the library's version, which jpeglib.h sets.
#include <jerror.h>
}

#include "platform/fs/FileAtomico.h"
#include "platform/imaging/ImageOps.h"

namespace q4::imaging {

namespace {

// Why a file could not be written, after its path: " (disco pieno)".
QString Perche(const fs::Esito& e) {
  return e.fallito() ? QStringLiteral(" (") + e.descrizione().toLower() + u')' : QString();
}
QString Perche(const fs::FileInSostituzione& out) { return Perche(out.Motivo()); }

// Process-wide decoder limits, set once before the first file is read.
void SetUpDecoders() {
  static std::once_flag once;
  std::call_once(once, [] {
    QImageReader::setAllocationLimit(int((kMaxPixels * 4) / (1024 * 1024)) + 1);
    Magick::InitializeMagick(nullptr);
    Magick::ResourceLimits::width(kMaxSide);
    Magick::ResourceLimits::height(kMaxSide);
    Magick::ResourceLimits::area(MagickCore::MagickSizeType(kMaxPixels));
    Magick::ResourceLimits::memory(MagickCore::MagickSizeType(768) * 1024 * 1024);
    Magick::ResourceLimits::map(MagickCore::MagickSizeType(768) * 1024 * 1024);
    Magick::ResourceLimits::disk(0);  // never spill a picture to temporary files
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // Exiv2's XMP parser must be set up once before files are read on several threads.
    Exiv2::XmpParser::initialize();
  });
}

bool SizeAllowed(int w, int h, QString& error, const QString& path) {
  if (w <= 0 || h <= 0) {
    error = QStringLiteral("immagine senza dimensioni valide: %1").arg(path);
    return false;
  }
  if (w > kMaxSide || h > kMaxSide || qint64(w) * h > kMaxPixels) {
    error = QStringLiteral("immagine troppo grande (%1 x %2 pixel): %3").arg(w).arg(h).arg(path);
    return false;
  }
  return true;
}

// Only regular files (links followed) are opened: opening a pipe would wait for a writer, and a
// device would never end.
bool RegularFile(const QString& path, QString& error) {
  std::error_code ec;
  const auto st = std::filesystem::status(std::filesystem::path(path.toStdString()), ec);
  if (ec || !std::filesystem::exists(st)) {
    error = QStringLiteral("file inesistente: %1").arg(path);
    return false;
  }
  if (!std::filesystem::is_regular_file(st)) {
    error = QStringLiteral("non è un file di immagine: %1").arg(path);
    return false;
  }
  return true;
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
  if (bytes.isEmpty()) {
    error = QStringLiteral("file vuoto: %1").arg(path);
    return false;
  }
  return true;
}

bool IsPsd(const QByteArray& head) { return head.startsWith("8BPS"); }

// A JPEG whose entropy-coded data stop before the end marker has been cut short. Inside the
// scan data a 0xFF byte is always followed by 0x00 or a restart marker, so an FF D9 after the
// first start-of-scan can only be the end marker.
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

int ExifFromTransform(QImageIOHandler::Transformations t) {
  switch (int(t)) {
    case QImageIOHandler::TransformationMirror:
      return 2;
    case QImageIOHandler::TransformationRotate180:
      return 3;
    case QImageIOHandler::TransformationFlip:
      return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
      return 5;
    case QImageIOHandler::TransformationRotate90:
      return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
      return 7;
    case QImageIOHandler::TransformationRotate270:
      return 8;
    default:
      return 1;
  }
}

// The EXIF values the program uses, read from the header by Exiv2: one reading serves the
// thumbnails, the checks and the copies. A block that cannot be parsed (cut, looping offsets,
// foreign) reads as upright and undated; an orientation outside 1..8 reads as upright.
struct ExifLetto {
  int orientation = 1;
  QString dateTimeOriginal;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
ExifLetto LeggiExif(const QByteArray* bytes, const QString& path) {
  ExifLetto r;
  try {
    auto img =
        bytes ? Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes->constData()),
                                          long(bytes->size()))
              : Exiv2::ImageFactory::open(path.toStdString());
    if (!img.get()) return r;
    img->readMetadata();
    Exiv2::ExifData& exif = img->exifData();
    auto o = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (o != exif.end() && o->count() > 0) {
      const long v = o->toLong();
      if (v >= 1 && v <= 8) r.orientation = int(v);
    }
    auto d = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (d != exif.end()) r.dateTimeOriginal = QString::fromStdString(d->toString()).trimmed();
  } catch (...) {
    return ExifLetto{};
  }
  return r;
}
#pragma GCC diagnostic pop

bool HasExif(const QByteArray& format) { return format == "jpeg" || format == "tiff"; }

QImage NormalFormat(QImage img) {
  if (img.hasAlphaChannel()) {
    if (img.format() != QImage::Format_ARGB32_Premultiplied)
      img.convertTo(QImage::Format_ARGB32_Premultiplied);
  } else if (img.format() != QImage::Format_RGB32) {
    img.convertTo(QImage::Format_RGB32);
  }
  return img;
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
      error = QStringLiteral("memoria insufficiente per l'immagine: %1").arg(path);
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

// The number of colour components in a JPEG's frame header, 0 when none is found. Walks the
// marker segments from the start of the device, seeking over their contents, so a probe reads
// a few hundred bytes however large the file; the device's position is put back.
int JpegComponents(QIODevice& d) {
  const qint64 start = d.pos();
  int result = 0;
  if (d.seek(0)) {
    QByteArray soi = d.read(2);
    for (int guard = 0; soi == "\xFF\xD8" && guard < 1000; ++guard) {
      const QByteArray m = d.read(4);
      if (m.size() < 4 || uchar(m[0]) != 0xFF) break;
      const uchar code = uchar(m[1]);
      if (code == 0xFF) {  // fill byte: step one byte on
        d.seek(d.pos() - 3);
        continue;
      }
      const int len = (uchar(m[2]) << 8) | uchar(m[3]);
      if (len < 2) break;
      const bool sof = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
      if (sof) {
        const QByteArray f = d.read(6);
        if (f.size() == 6) result = uchar(f[5]);
        break;
      }
      if (code == 0xDA || code == 0xD9 || !d.seek(d.pos() + len - 2)) break;
    }
  }
  d.seek(start);
  return result;
}

// Whether a file of `bytes` can hold the pixels its header claims. A JPEG spends at least one
// bit on every block of 8 x 8 pixels; deflate packs at most 1032 bytes into one, and a PNG pixel
// takes at least one bit; TIFF's codings vary, so it gets a looser bound. Real photos stay far
// below each (a few pixels a byte): a header claiming more is a crafted or damaged file, refused
// before the decoder reserves the picture.
bool ClaimFitsFile(const QByteArray& format, QSize s, qint64 bytes) {
  qint64 perByte = 1 << 16;
  if (format == "jpeg") perByte = 512;
  if (format == "png") perByte = 1032 * 8;
  return qint64(s.width()) * s.height() <= std::max<qint64>(bytes, 1) * perByte;
}

// The size a header claims checked against the limits and the file's length, and taken.
bool TakeHeader(QSize s, const QByteArray& format, const QString& path, qint64 fileSize,
                ImageParams& params, QString& error) {
  if (!SizeAllowed(s.width(), s.height(), error, path)) return false;
  if (!ClaimFitsFile(format, s, fileSize)) {
    error = QStringLiteral("immagine danneggiata: %1 x %2 pixel in un file di %3 byte: %4")
                .arg(s.width())
                .arg(s.height())
                .arg(fileSize)
                .arg(path);
    return false;
  }
  params.width = s.width();
  params.height = s.height();
  params.format = format;
  return true;
}

// Opens a reader on the file's bytes and checks the header against the file's length.
bool OpenReader(QImageReader& reader, const QString& path, ImageParams& params, QString& error,
                qint64 fileSize) {
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead()) {
    error = QStringLiteral("formato di immagine non riconosciuto: %1").arg(path);
    return false;
  }
  if (!TakeHeader(reader.size(), reader.format(), path, fileSize, params, error)) return false;
  params.exifOrientation = ExifFromTransform(reader.transformation());
  return true;
}

// ---- libjpeg straight --------------------------------------------------------------------------

struct JpegErr {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  int corrupt;  // the decoder's warnings that its data are damaged, the first one in `message`
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErr*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}
void JpegSilent(j_common_ptr, int) {}

// libjpeg goes on past damaged data with a warning, filling what it lost with grey: those
// warnings are counted, so such a picture is refused rather than taken as a good one. Warnings
// that say nothing of the picture's data (an unknown JFIF revision or Adobe transform, a bad
// colour profile) are not.
void JpegCountCorrupt(j_common_ptr cinfo, int level) {
  if (level != -1) return;
  switch (cinfo->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      break;
    default:
      return;
  }
  auto* e = reinterpret_cast<JpegErr*>(cinfo->err);
  if (e->corrupt++ == 0) (*cinfo->err->format_message)(cinfo, e->message);
}

// An error manager for decoding: errors jump back, damaged data are counted.
void SetUpJpegDecodeErrors(JpegErr& err) {
  err.message[0] = 0;
  err.corrupt = 0;
  jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.emit_message = JpegCountCorrupt;
}

// Rows handed out as they are decoded: `rows` gets `n` of them, `stride` bytes apart; it returns
// false to stop the decode.
struct JpegRowSink {
  bool (*rows)(void* context, const unsigned char* rows, size_t stride, int n);
  void* context;
};
constexpr int kSinkBand = 32;

// Decodes a grey or colour JPEG at the DCT scale m/8 straight into 32-bit rows (B, G, R, 255 in
// memory: Format_RGB32), in a buffer of malloc; with a sink instead, band by band into a buffer
// of a few rows that the sink reads. 0 done; 1 a colour model left to Qt (CMYK); -1 error,
// damaged data or the sink stopped (message set). With neither outBuf nor sink the data of any
// colour model are only run through, one row kept: how damage is told for the models left to
// Qt's reader, which decodes past it with a warning only. Plain C data only between setjmp and
// longjmp.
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
    return -1;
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
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", "memoria insufficiente");
    jpeg_destroy_decompress(&d);
    return -1;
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

// How libjpeg will read the colours of a JPEG (its J_COLOR_SPACE), and its size into w and h when
// given; -1 when the header does not read. Plain C data only between setjmp and longjmp.
int JpegHeader(const unsigned char* data, unsigned long size, int* w, int* h) {
  jpeg_decompress_struct d;
  JpegErr err;
  std::memset(&d, 0, sizeof d);
  SetUpJpegDecodeErrors(err);
  d.err = &err.pub;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return -1;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data, size);
  jpeg_read_header(&d, TRUE);
  const int model = int(d.jpeg_color_space);
  if (w) *w = int(d.image_width);
  if (h) *h = int(d.image_height);
  jpeg_destroy_decompress(&d);
  return model;
}

// An encode in steps, each a C function of its own with its own setjmp, so an error of libjpeg
// jumps back only into the step under way, never across the caller's frames. The file goes out
// in chunks through `out`.
struct JpegFileDest {
  jpeg_destination_mgr pub;
  fs::FileInSostituzione* out = nullptr;  // or, with none, into `bytes`
  QByteArray* bytes = nullptr;
  qint64 size = 0;  // what went out, and for a file its CRC-32 (of no bytes: 0)
  uLong crc = 0;
  unsigned char chunk[1 << 16];
};

void DestInit(j_compress_ptr c) {
  auto* d = reinterpret_cast<JpegFileDest*>(c->dest);
  d->pub.next_output_byte = d->chunk;
  d->pub.free_in_buffer = sizeof d->chunk;
}
void DestWrite(JpegFileDest* d, size_t n) {
  d->size += qint64(n);
  if (!d->out) {
    d->bytes->append(reinterpret_cast<const char*>(d->chunk), qsizetype(n));
    return;
  }
  d->out->Scrivi(reinterpret_cast<const char*>(d->chunk), qint64(n));
  d->crc = crc32_z(d->crc, d->chunk, n);
}
boolean DestEmpty(j_compress_ptr c) {
  DestWrite(reinterpret_cast<JpegFileDest*>(c->dest), sizeof(JpegFileDest::chunk));
  DestInit(c);
  return TRUE;
}
void DestTerm(j_compress_ptr c) {
  auto* d = reinterpret_cast<JpegFileDest*>(c->dest);
  DestWrite(d, sizeof d->chunk - d->pub.free_in_buffer);
}

struct JpegStepEncoder {
  jpeg_compress_struct c;
  JpegErr err;
  JpegFileDest dest;
};

int EncoderStart(JpegStepEncoder* e, int w, int h, int quality, int dpi) {
  std::memset(&e->c, 0, sizeof e->c);
  e->err.message[0] = 0;
  e->c.err = jpeg_std_error(&e->err.pub);
  e->err.pub.error_exit = JpegErrorExit;
  e->err.pub.emit_message = JpegSilent;
  if (setjmp(e->err.jump)) return -1;
  jpeg_create_compress(&e->c);
  e->dest.pub.init_destination = DestInit;
  e->dest.pub.empty_output_buffer = DestEmpty;
  e->dest.pub.term_destination = DestTerm;
  e->c.dest = &e->dest.pub;
  e->c.image_width = JDIMENSION(w);
  e->c.image_height = JDIMENSION(h);
  e->c.input_components = 4;
  e->c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&e->c);
  jpeg_set_quality(&e->c, quality, TRUE);
  e->c.density_unit = 1;
  e->c.X_density = UINT16(std::clamp(dpi, 1, 65535));
  e->c.Y_density = e->c.X_density;
  jpeg_start_compress(&e->c, TRUE);
  return 0;
}

int EncoderRows(JpegStepEncoder* e, const unsigned char* rows, size_t stride, int n) {
  if (setjmp(e->err.jump)) return -1;
  for (int i = 0; i < n && e->c.next_scanline < e->c.image_height; ++i) {
    JSAMPROW row = const_cast<unsigned char*>(rows) + stride * size_t(i);
    jpeg_write_scanlines(&e->c, &row, 1);
  }
  return 0;
}

int EncoderFinish(JpegStepEncoder* e) {
  if (setjmp(e->err.jump)) return -1;
  if (e->c.next_scanline < e->c.image_height) return -1;
  jpeg_finish_compress(&e->c);
  return 0;
}

}  // namespace

QByteArray FormatForPath(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe") return "jpeg";
  if (ext == u"png") return "png";
  if (ext == u"bmp") return "bmp";
  if (ext == u"tif" || ext == u"tiff") return "tiff";
  if (ext == u"psd") return "psd";
  return {};
}

bool ProbeImageFile(const QString& path, ImageParams& out, QString& error) {
  SetUpDecoders();
  out = ImageParams{};
  if (!RegularFile(path, error)) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = (f.exists() ? QStringLiteral("file non leggibile: %1")
                        : QStringLiteral("file inesistente: %1"))
                .arg(path);
    return false;
  }
  if (f.size() == 0) {
    error = QStringLiteral("file vuoto: %1").arg(path);
    return false;
  }
  if (IsPsd(f.peek(4))) {
    LoadedImage li;
    if (!ReadPsd(f.readAll(), path, true, li, error)) return false;
    out = li.params;
    return true;
  }
  QImageReader reader(&f);
  if (!OpenReader(reader, path, out, error, f.size())) return false;
  if (out.format == "jpeg") out.jpegComponents = JpegComponents(f);
  if (HasExif(out.format)) {
    const ExifLetto e = LeggiExif(nullptr, path);
    out.exifOrientation = e.orientation;
    out.exifDateTimeOriginal = e.dateTimeOriginal;
  }
  return true;
}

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
      error = QStringLiteral("immagine danneggiata: %1 (%2)").arg(path, QString::fromUtf8(message));
      return false;
    }
    if (rc == 0) {
      img = QImage(pixel, w, h, w * 4, QImage::Format_RGB32, LiberaBuffer, pixel);
    } else {
      // CMYK: Qt's reader converts it, but decodes past damaged data; libjpeg tells them first.
      if (DecodeJpegScaled(reinterpret_cast<const unsigned char*>(bytes.constData()),
                           (unsigned long)bytes.size(), 1, nullptr, nullptr, nullptr,
                           message) != 0) {
        error =
            QStringLiteral("immagine danneggiata: %1 (%2)").arg(path, QString::fromUtf8(message));
        return false;
      }
      if (m < 8) reader.setScaledSize(JpegScaleFor(stored, minW, minH));
    }
    reduced = m < 8;
  }
  if (img.isNull() && (!reader.read(&img) || img.isNull())) {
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
    error = QStringLiteral("immagine danneggiata: %1 (%2)").arg(path, QString::fromUtf8(message));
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
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(piece.data()), size_t(n));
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
    if (bytes.size() != written->size ||
        quint32(crc32_z(0, data, size_t(bytes.size()))) != written->crc) {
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
  if (DecodeJpegScaled(reinterpret_cast<const unsigned char*>(bytes.constData()),
                       (unsigned long)bytes.size(), 1, nullptr, nullptr, nullptr, message, nullptr,
                       &w, &h) != 0) {
    error = QStringLiteral("immagine danneggiata: %1 (%2)").arg(path, QString::fromUtf8(message));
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

QThreadPool& AheadPool() {
  static QThreadPool pool;
  static std::once_flag once;
  std::call_once(once, [] { pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount())); });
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
    AheadPool().start([promise, path, minW, minH] {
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

bool WriteImageFile(const QString& path, const QImage& image, int jpegQuality, int dpi,
                    QColor matte, QString& error, WrittenBytes* written) {
  const QByteArray format = FormatForPath(path);
  if (format.isEmpty()) {
    error = QStringLiteral("estensione di immagine non gestita: %1").arg(path);
    return false;
  }
  return WriteImageFileAs(path, format, image, jpegQuality, dpi, matte, error, written);
}

bool WriteImageFileAs(const QString& path, const QByteArray& format, const QImage& image,
                      int jpegQuality, int dpi, QColor matte, QString& error,
                      WrittenBytes* written) {
  SetUpDecoders();
  if (written) *written = WrittenBytes{};
  if (format != "jpeg" && format != "png" && format != "bmp" && format != "tiff" &&
      format != "psd") {
    error = QStringLiteral("formato di immagine non gestito: %1").arg(path);
    return false;
  }
  if (image.isNull()) {
    error = QStringLiteral("nessuna immagine da salvare: %1").arg(path);
    return false;
  }
  QImage img = image;
  const bool keepsAlpha = format == "png" || format == "tiff" || format == "psd";
  if (img.hasAlphaChannel() && !keepsAlpha) {
    QImage flat(img.size(), QImage::Format_RGB32);
    flat.fill(matte);
    QPainter p(&flat);
    p.drawImage(0, 0, img);
    p.end();
    img = flat;
  } else if (img.format() == QImage::Format_ARGB32_Premultiplied) {
    img = img.convertToFormat(QImage::Format_ARGB32);
  }
  if (format == "jpeg" && img.format() == QImage::Format_RGB32) {
    // An opaque picture goes to libjpeg as its rows are, with no converted copy of the page,
    // and to the file as it is coded, with no buffer of the whole file.
    const int density = dpi > 0 ? dpi : int(std::lround(img.dotsPerMeterX() * 0.0254));
    return WriteJpegRows(
        path, img.width(), img.height(), jpegQuality, density,
        [&img](const JpegRows& rows) {
          return rows(img.constBits(), img.bytesPerLine(), img.height());
        },
        error, written);
  }
  fs::FileInSostituzione out(path);
  if (!out.Apri()) {
    error = QStringLiteral("impossibile scrivere il file: %1").arg(path) + Perche(out);
    return false;
  }
  if (format == "psd") {
    try {
      QImage argb = img.convertToFormat(QImage::Format_ARGB32);
      Magick::Image m(size_t(argb.width()), size_t(argb.height()), "BGRA", Magick::CharPixel,
                      argb.constBits());
      m.magick("PSD");
      Magick::Blob blob;
      m.write(&blob);
      out.Scrivi(static_cast<const char*>(blob.data()), qint64(blob.length()));
    } catch (const std::exception& e) {
      error = QStringLiteral("scrittura PSD non riuscita: %1 (%2)")
                  .arg(path, QString::fromUtf8(e.what()));
      return false;
    }
  } else {
    if (dpi > 0) {
      const int dpm = int(std::lround(dpi / 0.0254));
      img.setDotsPerMeterX(dpm);
      img.setDotsPerMeterY(dpm);
    }
    QImageWriter writer(&out.Dispositivo(), format);
    if (format == "jpeg") writer.setQuality(std::clamp(jpegQuality, 1, 100));
    if (!writer.write(img)) {
      error = QStringLiteral("scrittura non riuscita: %1 (%2)").arg(path, writer.errorString());
      return false;
    }
  }
  if (!out.Conferma()) {
    error = QStringLiteral("impossibile completare il file: %1").arg(path) + Perche(out);
    return false;
  }
  return true;
}

bool WriteJpegRows(const QString& path, int w, int h, int jpegQuality, int dpi,
                   const std::function<bool(const JpegRows& sink)>& source, QString& error,
                   WrittenBytes* written) {
  if (written) *written = WrittenBytes{};
  if (w <= 0 || h <= 0) {
    error = QStringLiteral("nessuna immagine da salvare: %1").arg(path);
    return false;
  }
  fs::FileInSostituzione out(path);
  if (!out.Apri()) {
    error = QStringLiteral("impossibile scrivere il file: %1").arg(path) + Perche(out);
    return false;
  }
  auto e = std::make_unique<JpegStepEncoder>();
  e->dest.out = &out;
  bool ok = EncoderStart(e.get(), w, h, std::clamp(jpegQuality, 1, 100), dpi) == 0;
  ok = ok && source([&](const uchar* rows, qsizetype bpl, int n) {
         return EncoderRows(e.get(), rows, size_t(bpl), n) == 0;
       });
  ok = ok && EncoderFinish(e.get()) == 0;
  jpeg_destroy_compress(&e->c);
  if (!ok) {
    error = QStringLiteral("scrittura non riuscita: %1 (%2)")
                .arg(path, e->err.message[0] ? QString::fromUtf8(e->err.message)
                                             : QStringLiteral("righe mancanti"));
    return false;
  }
  if (!out.Conferma()) {
    error = QStringLiteral("impossibile completare il file: %1").arg(path) + Perche(out);
    return false;
  }
  if (written) *written = {true, e->dest.size, quint32(e->dest.crc)};
  return true;
}

// ---- a JPEG coded in stripes ------------------------------------------------------------

namespace {

constexpr int kMcu = 16;          // libjpeg's default colour sampling, 2 x 2: MCUs of 16 x 16
constexpr int kStripeRows = 128;  // rows of a stripe, whatever the threads

// Where the frame header (SOF0) and the start of scan of a file the encoder has just made stand,
// and where the scan's data begin; false when its headers are not those expected.
bool EncodedParts(const QByteArray& b, int& sof, int& sos, int& data) {
  const auto* p = reinterpret_cast<const uchar*>(b.constData());
  const int n = int(b.size());
  sof = sos = data = -1;
  for (int i = 2; i + 3 < n && p[i] == 0xFF;) {
    const uchar code = p[i + 1];
    const int len = (p[i + 2] << 8) | p[i + 3];
    if (code == 0xC0 || code == 0xC1) sof = i;  // baseline or extended sequential
    if (code == 0xDA) {
      sos = i;
      data = i + 2 + len;
      return sof >= 0 && data <= n - 2 && uchar(p[n - 2]) == 0xFF && uchar(p[n - 1]) == 0xD9;
    }
    i += 2 + len;
  }
  return false;
}

}  // namespace

bool WriteJpegStripes(const QString& path, int w, int h, int jpegQuality, int dpi,
                      const JpegStripe& stripe, QString& error, WrittenBytes* written,
                      const JobRunner& run, const std::function<void(const BytePieces&)>& coded) {
  if (written) *written = WrittenBytes{};
  const int mcusPerRow = (w + kMcu - 1) / kMcu;
  const int rows =
      std::max(1, std::min(kStripeRows / kMcu, 65535 / std::max(1, mcusPerRow))) * kMcu;
  const int n = w > 0 && h > 0 ? (h + rows - 1) / rows : 0;

  // Each stripe coded on its own, as a picture of its rows: its DC predictions start from zero as
  // they do after a restart marker, and its data end padded to a whole byte as before one.
  struct Coded {
    QByteArray bytes;
    bool ok = false;
    bool sampled = true;  // the sampling expected, so the stripes join
    bool parts = false;   // its headers those expected: sof, sos and data found
    int sof = -1, sos = -1, data = -1;
    qsizetype len = 0;  // its scan's data, from `data` to the end, its closing marker included
    uLong crc = 0;      // of those bytes, summed on its own thread
    QString error;
  };
  // Rows [y0, y0 + m) coded into k; `marker` closes its data in place of the end of picture. A
  // stripe stops at once when its sampling would not join the others.
  const auto code = [&](Coded& k, int y0, int m, char marker, bool joined) {
    auto e = std::make_unique<JpegStepEncoder>();
    e->dest.bytes = &k.bytes;
    k.bytes.reserve(qsizetype(w) * m / 2);
    bool ok = EncoderStart(e.get(), w, m, std::clamp(jpegQuality, 1, 100), dpi) == 0;
    if (ok &&
        (e->c.max_h_samp_factor * DCTSIZE != kMcu || e->c.max_v_samp_factor * DCTSIZE != kMcu)) {
      k.sampled = false;
      ok = !joined;
    }
    ok = ok && stripe(y0, m, [&](const uchar* r, qsizetype bpl, int count) {
           return EncoderRows(e.get(), r, size_t(bpl), count) == 0;
         });
    ok = ok && EncoderFinish(e.get()) == 0;
    jpeg_destroy_compress(&e->c);
    if (!ok && k.sampled)
      k.error =
          e->err.message[0] ? QString::fromUtf8(e->err.message) : QStringLiteral("righe mancanti");
    k.ok = ok;
    // The stripe's share of the file's CRC-32 is summed here, beside the other stripes, rather
    // than over the whole file on one thread as it is written.
    k.parts = ok && EncodedParts(k.bytes, k.sof, k.sos, k.data);
    if (k.parts) {
      k.bytes[k.bytes.size() - 1] = marker;
      k.len = k.bytes.size() - k.data;
      k.crc =
          crc32_z(0, reinterpret_cast<const Bytef*>(k.bytes.constData()) + k.data, size_t(k.len));
    }
  };
  const auto put = [&](const BytePieces& file, uLong crc) {
    if (coded) coded(file);
    fs::FileInSostituzione out(path);
    if (!out.Apri()) {
      error = QStringLiteral("impossibile scrivere il file: %1").arg(path) + Perche(out);
      return false;
    }
    for (const BytePieces::Piece& p : file.pieces)
      out.Scrivi(p.bytes.constData() + p.from, p.length);
    if (!out.Conferma()) {
      error = QStringLiteral("impossibile completare il file: %1").arg(path) + Perche(out);
      return false;
    }
    if (written) *written = {true, file.Size(), quint32(crc)};
    return true;
  };
  // The picture as one piece, the file WriteJpegRows writes; through memory only when its bytes
  // are wanted before they go to the file.
  const auto whole = [&] {
    if (!coded)
      return WriteJpegRows(
          path, w, h, jpegQuality, dpi, [&](const JpegRows& sink) { return stripe(0, h, sink); },
          error, written);
    if (w <= 0 || h <= 0) {
      error = QStringLiteral("nessuna immagine da salvare: %1").arg(path);
      return false;
    }
    Coded k;
    code(k, 0, h, char(0xD9), false);
    if (!k.ok || !k.parts) {
      error = QStringLiteral("scrittura non riuscita: %1 (%2)")
                  .arg(path, k.ok ? QStringLiteral("intestazioni inattese") : k.error);
      return false;
    }
    const uLong crc = crc32_combine(
        crc32_z(0, reinterpret_cast<const Bytef*>(k.bytes.constData()), size_t(k.data)), k.crc,
        z_off_t(k.len));
    return put(BytePieces{{{k.bytes, 0, k.bytes.size()}}}, crc);
  };
  if (n < 2 || mcusPerRow > 65535) return whole();

  std::vector<Coded> stripes{size_t(n)};
  (run ? run : JobRunner(RunOnFreeThreads))(size_t(n), [&](size_t i) {
    const int y0 = int(i) * rows;
    code(stripes[i], y0, std::min(rows, h - y0), char(i + 1 < size_t(n) ? 0xD0 + i % 8 : 0xD9),
         true);
  });
  for (const Coded& k : stripes) {
    if (!k.sampled) return whole();
    if (!k.ok) {
      error = QStringLiteral("scrittura non riuscita: %1 (%2)").arg(path, k.error);
      return false;
    }
  }
  for (const Coded& k : stripes) {
    if (!k.parts) {
      error = QStringLiteral("scrittura non riuscita: %1 (intestazioni inattese)").arg(path);
      return false;
    }
  }
  // The first stripe's headers with the whole height and a restart interval of a stripe, then
  // each stripe's data, a restart marker between two.
  const int sof = stripes[0].sof, sos = stripes[0].sos;
  QByteArray head = stripes[0].bytes.left(stripes[0].data);
  head[sof + 5] = char(h >> 8);
  head[sof + 6] = char(h & 0xFF);
  const int interval = rows / kMcu * mcusPerRow;
  const char dri[6] = {'\xFF', '\xDD', 0, 4, char(interval >> 8), char(interval & 0xFF)};
  head.insert(sos, dri, 6);
  BytePieces file;
  file.pieces.push_back({head, 0, head.size()});
  uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(head.constData()), size_t(head.size()));
  for (const Coded& k : stripes) {
    file.pieces.push_back({k.bytes, k.data, k.len});
    crc = crc32_combine(crc, k.crc, z_off_t(k.len));
  }
  return put(file, crc);
}

// ---- lossless cut ------------------------------------------------------------------------

namespace {

// 0 done; 1 not on the block grid (the caller cuts by decoding); -1 error (message set).
// Plain C data only between setjmp and longjmp.
int CutCoefficients(const unsigned char* data, unsigned long size, int left, int top, int w, int h,
                    unsigned char** outBuf, unsigned long* outSize, char* message) {
  jpeg_decompress_struct src;
  jpeg_compress_struct dst;
  JpegErr err;
  std::memset(&src, 0, sizeof src);
  std::memset(&dst, 0, sizeof dst);
  SetUpJpegDecodeErrors(err);
  src.err = &err.pub;
  dst.err = &err.pub;  // one error manager for both ends: one place to jump back to
  volatile bool dstMade = false;
  if (setjmp(err.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    if (dstMade) jpeg_destroy_compress(&dst);
    jpeg_destroy_decompress(&src);
    return -1;
  }
  jpeg_create_decompress(&src);
  jpeg_mem_src(&src, data, size);
  jpeg_read_header(&src, TRUE);
  const int mcuW = src.max_h_samp_factor * DCTSIZE, mcuH = src.max_v_samp_factor * DCTSIZE;
  if (left % mcuW != 0 || top % mcuH != 0) {
    jpeg_destroy_decompress(&src);
    return 1;
  }
  const int cw = std::min(w, int(src.image_width) - left);
  const int ch = std::min(h, int(src.image_height) - top);
  if (cw <= 0 || ch <= 0) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", "rettangolo fuori dall'immagine");
    jpeg_destroy_decompress(&src);
    return -1;
  }
  jvirt_barray_ptr dstArrays[MAX_COMPONENTS];
  const int imcuCols = (cw + mcuW - 1) / mcuW, imcuRows = (ch + mcuH - 1) / mcuH;
  for (int ci = 0; ci < src.num_components; ++ci) {
    jpeg_component_info* c = src.comp_info + ci;
    dstArrays[ci] = (*src.mem->request_virt_barray)(
        reinterpret_cast<j_common_ptr>(&src), JPOOL_IMAGE, FALSE,
        JDIMENSION(imcuCols * c->h_samp_factor), JDIMENSION(imcuRows * c->v_samp_factor),
        JDIMENSION(c->v_samp_factor));
  }
  jvirt_barray_ptr* srcArrays = jpeg_read_coefficients(&src);  // the whole file, to its end
  if (err.corrupt > 0) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    jpeg_destroy_decompress(&src);
    return -1;
  }
  jpeg_create_compress(&dst);
  dstMade = true;
  jpeg_copy_critical_parameters(&src, &dst);
  dst.image_width = JDIMENSION(cw);
  dst.image_height = JDIMENSION(ch);
  jpeg_mem_dest(&dst, outBuf, outSize);
  jpeg_write_coefficients(&dst, dstArrays);
  for (int ci = 0; ci < dst.num_components; ++ci) {
    jpeg_component_info* c = dst.comp_info + ci;
    const int xBlocks = (left / mcuW) * c->h_samp_factor;
    const int yBlocks = (top / mcuH) * c->v_samp_factor;
    for (JDIMENSION by = 0; by < c->height_in_blocks; by += JDIMENSION(c->v_samp_factor)) {
      JBLOCKARRAY d =
          (*src.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&src), dstArrays[ci], by,
                                         JDIMENSION(c->v_samp_factor), TRUE);
      JBLOCKARRAY s = (*src.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&src),
                                                     srcArrays[ci], by + JDIMENSION(yBlocks),
                                                     JDIMENSION(c->v_samp_factor), FALSE);
      for (int r = 0; r < c->v_samp_factor; ++r)
        std::memcpy(d[r], s[r] + xBlocks, sizeof(JBLOCK) * c->width_in_blocks);
    }
  }
  jpeg_finish_compress(&dst);
  jpeg_destroy_compress(&dst);
  jpeg_finish_decompress(&src);
  jpeg_destroy_decompress(&src);
  return 0;
}

}  // namespace

namespace {

// One marker of a JPEG and where its segment ends; a start of scan's segment runs on over its
// entropy-coded data to the next marker.
struct JpegSegment {
  int at = 0;
  uchar code = 0;
  int end = 0;
};

// The segments of a JPEG from its start to its first end marker; false when the bytes are no
// whole picture (a length beyond the file, a scan that never ends).
bool JpegSegments(const QByteArray& b, std::vector<JpegSegment>& out) {
  const int n = int(b.size());
  const auto* p = reinterpret_cast<const uchar*>(b.constData());
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  out.push_back({0, 0xD8, 2});
  int i = 2;
  while (i + 1 < n) {
    if (p[i] != 0xFF) return false;
    const uchar code = p[i + 1];
    if (code == 0xFF) {  // fill byte before a marker
      ++i;
      continue;
    }
    if (code == 0xD9) {
      out.push_back({i, code, i + 2});
      return true;
    }
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {  // markers without a segment
      out.push_back({i, code, i + 2});
      i += 2;
      continue;
    }
    if (i + 3 >= n) return false;
    const int len = (p[i + 2] << 8) | p[i + 3];
    if (len < 2 || i + 2 + len > n) return false;
    int end = i + 2 + len;
    if (code == 0xDA) {
      // Inside the scan a 0xFF is followed by a stuffed 0x00 or a restart marker.
      while (end + 1 < n) {
        if (p[end] == 0xFF) {
          const uchar c = p[end + 1];
          if (c == 0x00 || (c >= 0xD0 && c <= 0xD7)) {
            end += 2;
            continue;
          }
          if (c != 0xFF) break;
        }
        ++end;
      }
      if (end + 1 >= n) return false;
    }
    out.push_back({i, code, end});
    i = end;
  }
  return false;
}

int JpegColourModel(const QByteArray& b) {
  return JpegHeader(reinterpret_cast<const unsigned char*>(b.constData()), (unsigned long)b.size(),
                    nullptr, nullptr);
}

}  // namespace

bool JpegCopyAsItIs(const QString& source, const QString& dest, int dpi, QString& error) {
  QByteArray bytes;
  if (!ReadWhole(source, bytes, error)) return false;
  std::vector<JpegSegment> segments;
  if (!JpegSegments(bytes, segments)) {
    error = QStringLiteral("file JPEG incompleto o danneggiato: %1").arg(source);
    return false;
  }
  const quint16 density = quint16(std::clamp(dpi, 1, 65535));
  QByteArray copy;
  copy.reserve(bytes.size() + 18);
  copy.append("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x02\x01", 14);
  for (int k = 0; k < 2; ++k) {  // the same density across and down
    copy.append(char(density >> 8));
    copy.append(char(density & 0xFF));
  }
  copy.append("\x00\x00", 2);  // no thumbnail
  for (size_t k = 1; k < segments.size(); ++k) {
    const JpegSegment& g = segments[k];
    const QByteArray segment = bytes.mid(g.at, g.end - g.at);
    if (g.code == 0xFE) continue;  // a comment
    if (g.code >= 0xE0 && g.code <= 0xEF) {
      // Of the application blocks only the colour profile and Adobe's colour transform speak of
      // the pixels; EXIF, XMP, the old JFIF header and the rest go.
      const QByteArray head = segment.mid(4, 12);
      const bool profile = g.code == 0xE2 && head.startsWith(QByteArray("ICC_PROFILE\0", 12));
      const bool adobe = g.code == 0xEE && head.startsWith("Adobe");
      if (!profile && !adobe) continue;
    }
    copy.append(segment);
  }
  const int model = JpegColourModel(bytes);
  if (model < 0 || JpegColourModel(copy) != model) {
    error =
        QStringLiteral("i colori del file JPEG non si possono copiare come sono: %1").arg(source);
    return false;
  }
  if (const fs::Esito e = fs::ScriviFileAtomico(dest, copy); e.fallito()) {
    error = QStringLiteral("impossibile scrivere il file: %1").arg(dest) + Perche(e);
    return false;
  }
  return true;
}

bool JpegLosslessCut(const QString& source, const QString& dest, int left, int top, int right,
                     int bottom, QString& error) {
  QByteArray bytes;
  if (!ReadWhole(source, bytes, error)) return false;
  left = std::max(left, 0);
  top = std::max(top, 0);
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) {
    error = QStringLiteral("rettangolo di taglio vuoto: %1").arg(source);
    return false;
  }
  if (!JpegComplete(bytes)) {
    error = QStringLiteral("file JPEG incompleto o danneggiato: %1").arg(source);
    return false;
  }
  {
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "jpeg");
    ImageParams params;
    if (!OpenReader(reader, source, params, error, bytes.size())) return false;
  }
  unsigned char* outBuf = nullptr;
  unsigned long outSize = 0;
  char message[JMSG_LENGTH_MAX] = {0};
  const int rc =
      CutCoefficients(reinterpret_cast<const unsigned char*>(bytes.constData()),
                      (unsigned long)bytes.size(), left, top, w, h, &outBuf, &outSize, message);
  if (rc < 0) {
    std::free(outBuf);
    error =
        QStringLiteral("taglio JPEG non riuscito: %1 (%2)").arg(source, QString::fromUtf8(message));
    return false;
  }
  if (rc == 1) {
    LoadedImage li;
    if (!ReadImageFile(source, li, error)) return false;
    const QImage cut = li.image.copy(left, top, w, h);
    return WriteImageFile(dest, cut, 100, 0, Qt::white, error);
  }
  const fs::Esito e = fs::ScriviFileAtomico(
      dest, QByteArray::fromRawData(reinterpret_cast<const char*>(outBuf), qsizetype(outSize)));
  std::free(outBuf);
  if (e.fallito()) error = QStringLiteral("impossibile scrivere il file: %1").arg(dest) + Perche(e);
  return e.riuscito();
}

}  // namespace q4::imaging
