#pragma once
// Image files: reading, header-only probing, writing by extension, and the lossless JPEG cut.
//
// Every image from outside is decoded by Qt's readers and libjpeg (PSD through Magick++), never
// by code of ours. Before any pixel is decoded the header is checked: a file that claims more
// pixels than the limits below is refused without allocating them, and a decoder that fails, a
// JPEG cut short or one whose data libjpeg finds corrupt (a scrambled scan, a cut photo with an
// end marker added) is reported with an error text instead of handing back a damaged picture.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/imaging/FreeThreads.h"

namespace q4::imaging {

// Upper bounds for one decoded picture: 30000 pixels a side and 160 million pixels in all
// (a 12 MP photo is 12 million; the 300 dpi cover is 26 million).
inline constexpr int kMaxSide = 30000;
inline constexpr qint64 kMaxPixels = 160'000'000;
// The largest file a picture within those bounds is read from: 16 bytes a pixel, the four
// 32-bit channels an uncompressed TIFF may hold, beyond the worst a JPEG's coding spends (some
// 14 a pixel in CMYK) or 16-bit PNG rows, with room for what rides along (EXIF, a colour
// profile, a phone's second picture). A larger file is damaged input: every reader here refuses
// it unread, so it is no picture worth a copy either.
inline constexpr qint64 kMaxImageFile = 16 * kMaxPixels;

// Why a file of `size` bytes is refused by a reader that takes `largest` at most: "il file è
// troppo grande (N byte, al massimo M)".
QString FileTooLarge(qint64 size, qint64 largest);

// What a file's header tells without decoding its pixels.
struct ImageParams {
  int width = 0;
  int height = 0;
  int exifOrientation = 1;       // 1 upright … 8, as EXIF numbers them
  QString exifDateTimeOriginal;  // "YYYY:MM:DD HH:MM:SS" as stored, empty when absent
  QByteArray format;             // "jpeg", "png", "bmp", "tiff", "psd"
  int jpegComponents = 0;        // colour components of a JPEG's frame (1 grey, 3, 4 CMYK)
};

struct LoadedImage {
  QImage image;  // Format_RGB32 for opaque pictures, Format_ARGB32_Premultiplied otherwise
  ImageParams params;
  QByteArray jpegBytes;  // the whole file when it is a JPEG (for embedding it as it is)
};

// The format the system names by extension: "jpeg", "png", "bmp", "tiff", "psd", or empty.
QByteArray FormatForPath(const QString& path);

// Reads the header only (size; EXIF orientation and date, by Exiv2, for JPEG and TIFF). False with
// an error text when the file is missing, empty, foreign, larger than kMaxImageFile or claims a
// size beyond the limits.
bool ProbeImageFile(const QString& path, ImageParams& out, QString& error);

// The bytes that the decodes in work at once may take together, for the intake's copies and the
// strips' thumbnails alike: a quarter of the machine's memory, held to 512 MB..3 GB.
qint64 DecodeMemoryBudget();

// Decodes the whole picture, as stored (no EXIF turn). The same refusals as the probe, plus a
// decoder failure and a JPEG whose data stop before its end marker.
bool ReadImageFile(const QString& path, LoadedImage& out, QString& error);
// The same for a picture that will be shown at minW x minH or less: a JPEG is decoded at the
// smallest libjpeg DCT scale (M/8) whose picture still covers that box, and is then no longer
// the file's own (no jpegBytes). Other formats, and a box of 0, decode whole. The params stay
// the file's.
bool ReadImageFileForSize(const QString& path, int minW, int minH, LoadedImage& out,
                          QString& error);
// Decodes a grey or colour JPEG at full size band by band, handing its rows (Format_RGB32, the
// pixels ReadImageFile gives) to `rows` top to bottom as they come: a caller that resamples the
// photo never holds it whole. `params` are the file's (size, EXIF orientation and date). The
// refusals are those of ReadImageFile; damaged data are told only once the whole scan is read,
// so the caller drops what it made of the rows when this is false. False too when `rows`
// returns false. A file of another format or colour model (CMYK) is left to ReadImageFile:
// false with `otherwise` set.
using JpegRows = std::function<bool(const uchar* rows, qsizetype bytesPerLine, int n)>;
bool ReadJpegRows(const QString& path, ImageParams& params, const JpegRows& rows, QString& error,
                  bool& otherwise);
// What a JPEG writer sent to its file, counted as the bytes went out: how many, and their CRC-32.
struct WrittenBytes {
  bool known = false;  // false when the writer did not count them
  qint64 size = 0;
  quint32 crc = 0;
};

// Reads a JPEG just written back whole, as its check: its bytes into `bytes` when given and the
// size its header gives into `size`. False with an error text when the file is missing, no JPEG,
// cut short before its end marker, or its entropy-coded data are damaged. With what the writer
// counted, the file must be those very bytes (the encoder's own output, so nothing is decoded);
// otherwise all of its entropy-coded data are decoded, at the smallest DCT scale, no picture kept.
bool ReadBackJpeg(const QString& path, QByteArray* bytes, QSize& size, QString& error,
                  const WrittenBytes* written = nullptr);
// Reads the files ahead, on worker threads (every core at once), as ReadImageFileForSize would
// for that box: a later ReadImageFileForSize of one of them for the same box takes that
// result, waiting for its worker when need be, instead of decoding the file again; a file
// written again since is read anew. Each result is taken once; those nobody takes are kept
// until DiscardReadAhead.
void ReadAhead(const QStringList& paths, int minW, int minH);
void DiscardReadAhead();
// Hands the read-ahead a picture made of the file's own pixels by a caller that has them in hand
// (the copies' pass, which has just written the file), at least covering the box, with the
// file's params: the next ReadImageFileForSize of that file for that box takes it as read ahead,
// unless the file changed since.
void OfferReadAhead(const QString& path, int minW, int minH, LoadedImage image);
// The size libjpeg decodes a picture stored at `stored` to for that box.
QSize JpegScaleFor(QSize stored, int minW, int minH);
// The same, decoded straight to at most maxW x maxH (aspect kept) and turned upright by its EXIF
// orientation when autoOrient is set: for thumbnails, which may be decoded on every core at once.
// Before decoding, each takes its share of DecodeMemoryBudget from its header: a JPEG decodes at
// the reduced DCT scale that covers the box and claims that size; a picture of another format
// decodes whole and claims it all, and one holding more pixels than the box needs waits until no
// other such decode is under way. The refusals are those of ReadImageFile.
bool ReadThumbnail(const QString& path, int maxW, int maxH, bool autoOrient, QImage& out,
                   QString& error);
// What the thumbnail decodes held at once, at most, since the last call (which starts the count
// again): how many, how many of them whole pictures beyond their box, and their claimed bytes.
struct ThumbnailDecodePeak {
  int atOnce = 0;
  int wholeAtOnce = 0;
  qint64 bytes = 0;
};
ThumbnailDecodePeak TakeThumbnailDecodePeak();

// Writes by extension (jpg/jpeg, png, bmp, tif/tiff, psd) through a temporary file and a rename.
// A picture with transparency written to a format without it is laid over `matte` first.
// dpi <= 0 leaves the resolution unset.
// An opaque JPEG's bytes are counted into `written` when one is given.
bool WriteImageFile(const QString& path, const QImage& image, int jpegQuality, int dpi,
                    QColor matte, QString& error, WrittenBytes* written = nullptr);
// The same in the format named ("jpeg", "png", "bmp", "tiff", "psd"), whatever the file's
// extension says.
bool WriteImageFileAs(const QString& path, const QByteArray& format, const QImage& image,
                      int jpegQuality, int dpi, QColor matte, QString& error,
                      WrittenBytes* written = nullptr);

// Writes a JPEG of w x h as WriteImageFile writes an opaque picture (baseline, the quality, a JFIF
// resolution of dpi), byte for byte the same file, from rows that `source` hands to its sink top
// to bottom (Format_RGB32), so the picture is never held whole. Through a temporary file and a
// rename; false, with no file written, when `source` gives up or hands fewer rows. The bytes
// written are counted into `written` when one is given.
bool WriteJpegRows(const QString& path, int w, int h, int jpegQuality, int dpi,
                   const std::function<bool(const JpegRows& sink)>& source, QString& error,
                   WrittenBytes* written = nullptr);

// A file's bytes in the pieces they were made in (a JPEG coded in stripes), in their order, never
// joined in memory: piece i is bytes [from, from + length) of its own array.
struct BytePieces {
  struct Piece {
    QByteArray bytes;
    qsizetype from = 0, length = 0;
  };
  std::vector<Piece> pieces;
  qint64 Size() const {
    qint64 n = 0;
    for (const Piece& p : pieces) n += p.length;
    return n;
  }
};

// Writes the JPEG WriteJpegRows writes, coded in stripes of rows side by side on this thread and
// the free ones of Qt's pool: the same pixels decoded, in a file whose stripes stand apart behind
// restart markers. The stripes depend on the picture's size alone, so the file is the same
// whatever the threads. `stripe` hands rows [y0, y0 + n) to its sink top to bottom, and is called
// for several stripes at once; false, with no file written, when it gives up or falls short.
// `run` codes the stripes (by default on this thread and the free ones of Qt's pool). `coded`,
// when given, has the file's bytes once they are all coded, before they go to the file: another
// thread may take them on (the pieces share their arrays) while this one writes.
using JpegStripe = std::function<bool(int y0, int n, const JpegRows& sink)>;
bool WriteJpegStripes(const QString& path, int w, int h, int jpegQuality, int dpi,
                      const JpegStripe& stripe, QString& error, WrittenBytes* written = nullptr,
                      const JobRunner& run = {},
                      const std::function<void(const BytePieces&)>& coded = {});

// Copies a JPEG's picture to another file as its own bytes, neither decoded nor encoded: the
// tables, the frame, the scans and a colour profile as they stand, up to the picture's end marker
// (data appended after it, such as a phone's second picture, stays behind); its EXIF, XMP,
// comments and other application blocks are left out, and a JFIF header carries the resolution
// in dpi. False with an error text, and no file written, when the file is no whole JPEG or the new
// header would change how its colours are read.
bool JpegCopyAsItIs(const QString& source, const QString& dest, int dpi, QString& error);

// Cuts the rectangle [left, right) x [top, bottom) out of a JPEG file into another JPEG file.
// When left and top fall on the file's block grid the DCT data are copied as they are (no
// decoding and encoding); otherwise the rectangle is decoded, cut and written at quality 100.
bool JpegLosslessCut(const QString& source, const QString& dest, int left, int top, int right,
                     int bottom, QString& error);

// The EXIF orientation number (1..8) as the turn that makes the picture upright.
QImage ApplyExifOrientation(const QImage& img, int orientation);

}  // namespace q4::imaging
