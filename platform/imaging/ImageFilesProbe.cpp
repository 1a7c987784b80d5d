// What a picture file tells before any pixel is decoded: its format by extension, its header
// (size, EXIF orientation and date, a JPEG's components) checked against the limits and the
// file's length; and the ground every decode here starts from: the decoders' limits, the checks
// of a file, libjpeg's error manager and its reading of a JPEG's header.
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <Magick++.h>
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

extern "C" {
#include <jpeglib.h>
// The warning codes depend on the library's version, which jpeglib.h sets.
#include <jerror.h>
}

#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageFilesInterno.h"

namespace q4::imaging {

using namespace interno;

namespace {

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

}  // namespace

namespace interno {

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
  // Larger than any picture within the limits: damaged input, refused before a byte is read.
  if (const auto size = std::filesystem::file_size(std::filesystem::path(path.toStdString()), ec);
      !ec && qint64(size) > kMaxImageFile) {
    error = QStringLiteral("%1: %2").arg(FileTooLarge(qint64(size), kMaxImageFile), path);
    return false;
  }
  return true;
}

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

void JpegErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErr*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}
void JpegSilent(j_common_ptr, int) {}

void SetUpJpegDecodeErrors(JpegErr& err) {
  err.message[0] = 0;
  err.corrupt = 0;
  jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.emit_message = JpegCountCorrupt;
}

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

}  // namespace interno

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

}  // namespace q4::imaging
