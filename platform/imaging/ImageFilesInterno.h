#pragma once
// What the sources of the image files share, for them alone (the rest of the program takes
// ImageFiles.h): the decoders' limits, the checks of a file and of its header, the EXIF
// reading, libjpeg's error manager and why a file could not be written.
//   ImageFilesProbe.cpp     a file's header, read before any pixel is;
//   ImageFilesRead.cpp      the decodes: whole, at a size, band by band, ahead, as thumbnails,
//                           and the read-back of a JPEG just written;
//   ImageFilesWrite.cpp     the writers by format, a JPEG from rows and in stripes;
//   ImageFilesLossless.cpp  a JPEG copied and cut as its own bytes.
#include <QByteArray>
#include <QIODevice>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

#include "platform/fs/FileAtomico.h"
#include "platform/imaging/Crc32.h"
#include "platform/imaging/ImageFiles.h"

namespace q4::imaging::interno {

// Why a file could not be written, after its path: " (disco pieno)".
using fs::Perche;
QString Perche(const fs::FileInSostituzione& out);

// Process-wide decoder limits, set once before the first file is read.
void SetUpDecoders();
bool SizeAllowed(int w, int h, QString& error, const QString& path);
// Only regular files (links followed) are opened: opening a pipe would wait for a writer, and a
// device would never end. A file larger than kMaxImageFile is refused too.
bool RegularFile(const QString& path, QString& error);
bool ReadWhole(const QString& path, QByteArray& bytes, QString& error);
// Why a picture of the file could not be made when its memory could not be had.
QString MemoryLacking(const QString& path);
inline bool IsPsd(const QByteArray& head) { return head.startsWith("8BPS"); }
// A JPEG whose entropy-coded data stop before the end marker has been cut short. Inside the
// scan data a 0xFF byte is always followed by 0x00 or a restart marker, so an FF D9 after the
// first start-of-scan can only be the end marker.
bool JpegComplete(const QByteArray& b);

// The EXIF values the program uses, read from the header by Exiv2: one reading serves the
// thumbnails, the checks and the copies. A block that cannot be parsed (cut, looping offsets,
// foreign) reads as upright and undated; an orientation outside 1..8 reads as upright.
struct ExifLetto {
  int orientation = 1;
  QString dateTimeOriginal;
};
ExifLetto LeggiExif(const QByteArray* bytes, const QString& path);
bool HasExif(const QByteArray& format);

// A PSD's flattened picture by Magick++, or with `pingOnly` its size alone.
bool ReadPsd(const QByteArray& bytes, const QString& path, bool pingOnly, LoadedImage& out,
             QString& error);
// The number of colour components in a JPEG's frame header, 0 when none is found. Walks the
// marker segments from the start of the device, seeking over their contents, so a probe reads
// a few hundred bytes however large the file; the device's position is put back.
int JpegComponents(QIODevice& d);
// The size a header claims checked against the limits and the file's length, and taken.
bool TakeHeader(QSize s, const QByteArray& format, const QString& path, qint64 fileSize,
                ImageParams& params, QString& error);
// Opens a reader on the file's bytes and checks the header against the file's length.
bool OpenReader(QImageReader& reader, const QString& path, ImageParams& params, QString& error,
                qint64 fileSize);

// ---- libjpeg straight --------------------------------------------------------------------------

struct JpegErr {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  int corrupt;  // the decoder's warnings that its data are damaged, the first one in `message`
};

void JpegErrorExit(j_common_ptr cinfo);
void JpegSilent(j_common_ptr, int);
// An error manager for decoding: errors jump back, damaged data are counted.
void SetUpJpegDecodeErrors(JpegErr& err);
// How libjpeg will read the colours of a JPEG (its J_COLOR_SPACE), and its size into w and h when
// given; -1 when the header does not read. Plain C data only between setjmp and longjmp.
int JpegHeader(const unsigned char* data, unsigned long size, int* w, int* h);

}  // namespace q4::imaging::interno
