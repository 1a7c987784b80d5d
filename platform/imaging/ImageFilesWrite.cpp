// The writers of picture files: by format (JPEG, PNG, BMP, TIFF, PSD) through a temporary file
// and a rename, a JPEG straight from rows handed over band by band, and a JPEG coded in stripes
// side by side whose file is the same whatever the threads.
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <Magick++.h>
#pragma GCC diagnostic pop
#include <zlib.h>

#include "platform/fs/FileAtomico.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageFilesInterno.h"

namespace q4::imaging {

using namespace interno;

namespace interno {

QString Perche(const fs::FileInSostituzione& out) { return fs::Perche(out.Motivo()); }

}  // namespace interno

namespace {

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
  d->crc = Crc32(quint32(d->crc), d->chunk, n);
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
      k.crc = Crc32(0, k.bytes.constData() + k.data, size_t(k.len));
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
    const uLong crc =
        crc32_combine(Crc32(0, k.bytes.constData(), size_t(k.data)), k.crc, z_off_t(k.len));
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
  uLong crc = Crc32(0, head.constData(), size_t(head.size()));
  for (const Coded& k : stripes) {
    file.pieces.push_back({k.bytes, k.data, k.len});
    crc = crc32_combine(crc, k.crc, z_off_t(k.len));
  }
  return put(file, crc);
}

}  // namespace q4::imaging
