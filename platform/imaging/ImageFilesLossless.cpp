// A JPEG's picture copied to another file as its own bytes, and a rectangle cut out of one: on
// the file's block grid by copying its DCT data, elsewhere by decoding and writing it anew.
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fs/FileAtomico.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageFilesInterno.h"

namespace q4::imaging {

using namespace interno;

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
