/*
 * Builds a PDF by hand, object by object, and writes it through one aligned buffer straight to the
 * descriptor of a QSaveFile. Open must come first; each added picture then becomes three objects
 * numbered upwards from 4, whose byte offsets are noted as they are written. Close writes objects
 * 1 to 3, which need the finished page list, then the offset table, and commits the file. A failed
 * write sets a flag that stops further output, and Close reports it.
 */
#include "platform/imaging/ImagePdf.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace q4::imaging {

namespace {

// Rounds first, so that a value whole to 4 decimals takes the integer branch: 595.00001 gives 595.
// Otherwise 841.88976 gives 841.8898, and 12.5 is printed as 12.5000 and trimmed to 12.5.
QByteArray Num(double v) {
  char buf[64];
  // Whole values as integers, others with at most 4 decimals; always "." as decimal point.
  const double r = std::round(v * 10000.0) / 10000.0;
  auto res = (r == std::floor(r))
                 ? std::to_chars(buf, buf + sizeof buf, (long long)r)
                 : std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 4);
  QByteArray s(buf, int(res.ptr - buf));
  if (s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  return s;
}
QByteArray Num(long long v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return QByteArray(buf, int(res.ptr - buf));
}

// A PDF text string: ASCII kept, other characters as UTF-16BE in hex.
QByteArray PdfString(const QString& s) {
  bool ascii = true;
  for (QChar c : s)
    if (c.unicode() > 126 || c.unicode() < 32) ascii = false;
  if (ascii) {
    QByteArray out = "(";
    for (QChar c : s) {
      // Parentheses delimit the string and the backslash escapes, so each needs a backslash before
      // it.
      if (c == u'(' || c == u')' || c == u'\\') out += '\\';
      out += char(c.unicode());
    }
    return out + ")";
  }
  QByteArray hex = "<FEFF";
  // Setting bit 0x10000 forces five hex digits and mid(1) drops the first, so leading zeros
  // survive: 0x00E8 prints as 100e8 and becomes 00E8. Characters beyond 16 bits are already two
  // QChars, as UTF-16 wants.
  for (QChar c : s) hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
  return hex + ">";
}

struct JpegInfo {
  int width = 0, height = 0, components = 0;
  bool adobe = false;
};

// The frame header of a JPEG: size and number of colour components.
bool ParseJpeg(const QByteArray& b, JpegInfo& info) {
  const int n = int(b.size());
  const uchar* p = reinterpret_cast<const uchar*>(b.constData());
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  int i = 2;
  while (i + 3 < n) {
    if (p[i] != 0xFF) return false;
    const uchar m = p[i + 1];
    // A marker may be preceded by extra FF fill bytes; step over one and look again.
    if (m == 0xFF) {
      ++i;
      continue;
    }
    // The length counts its own two bytes but not the marker, hence the 2 + len both in the bounds
    // check and in the step to the next segment.
    const int len = (p[i + 2] << 8) | p[i + 3];
    if (len < 2 || i + 2 + len > n) return false;
    if (m == 0xEE && len >= 12 && std::memcmp(p + i + 4, "Adobe", 5) == 0) info.adobe = true;
    // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // coding conditions).
    const bool sof = (m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      // Eight bytes reach just past the component count: i + 2 + 8 <= n makes p[i + 9] readable.
      if (len < 8) return false;
      info.height = (p[i + 5] << 8) | p[i + 6];
      info.width = (p[i + 7] << 8) | p[i + 8];
      info.components = p[i + 9];
      return info.width > 0 && info.height > 0 &&
             (info.components == 1 || info.components == 3 || info.components == 4);
    }
    // Scan data starts here; without a frame header before it the size is unknown.
    if (m == 0xDA) return false;
    i += 2 + len;
  }
  return false;
}

// The buffer's size and alignment: whole blocks of any disk, so that it can go to the file past
// the page cache.
constexpr qint64 kBlock = 4096;
// 4 MiB, a multiple of kBlock as aligned_alloc requires.
constexpr qint64 kBuffer = qint64(4) << 20;

}  // namespace

ImagePdf::ImagePdf() = default;
// An unclosed document leaves no file behind.
ImagePdf::~ImagePdf() = default;

bool ImagePdf::Open(const QString& path, QString& error) {
  // Replacing the pointer drops a document still open: its QSaveFile goes uncommitted and so
  // leaves the target untouched.
  file_ = std::make_unique<QSaveFile>(path);
  open_ = false;
  if (!buffer_) buffer_.reset(static_cast<char*>(std::aligned_alloc(kBlock, kBuffer)));
  if (!buffer_ || !file_->open(QIODevice::WriteOnly)) {
    error = QStringLiteral("impossibile creare il PDF: %1").arg(path);
    file_.reset();
    return false;
  }
  // Where the file system refuses to write past its cache, the bytes go through it as usual.
  const int fd = file_->handle();
  const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
  direct_ = flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0;
  open_ = true;
  failed_ = false;
  failedErrno_ = 0;
  filled_ = 0;
  written_ = 0;
  // Slot 0 heads the free list, and 1 to 3 are held for catalog, page tree and info, so pictures
  // start at 4.
  offsets_.assign(4, 0);
  pageObjects_.clear();
  // Four bytes above 127 in a comment mark the file as binary. The header is 15 bytes long, so the
  // first object stands at offset 15.
  const QByteArray head = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  Put(head.constData(), head.size());
  return true;
}

// The first n bytes of the buffer to the file, all of them or the document fails.
bool ImagePdf::Send(qint64 n) {
  const int fd = file_->handle();
  const char* p = buffer_.get();
  while (n > 0 && !failed_) {
    const ssize_t r = ::write(fd, p, size_t(n));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno == EINVAL && direct_) {
      // Opened past the cache, but it takes no such writes after all.
      direct_ = false;
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_DIRECT) != 0) failed_ = true;
      continue;
    }
    // A write of 0 bytes is taken as a full disk, so the loop cannot spin without progress.
    if (r <= 0) {
      failed_ = true;
      failedErrno_ = r < 0 ? errno : ENOSPC;
      break;
    }
    p += r;
    n -= r;
  }
  return !failed_;
}

void ImagePdf::Put(const char* bytes, qint64 n) {
  // Counts bytes still in the buffer too, so written_ is the file offset of whatever is put next.
  written_ += n;
  while (n > 0 && !failed_) {
    const qint64 c = std::min(n, kBuffer - filled_);
    std::memcpy(buffer_.get() + filled_, bytes, size_t(c));
    filled_ += c;
    bytes += c;
    n -= c;
    // Send leaves filled_ alone; it is reset only on success, and a failure ends the loop.
    if (filled_ == kBuffer && Send(kBuffer)) filled_ = 0;
  }
}

// A side that is zero or negative keeps its earlier value. Pages already added keep their size,
// since AddJpeg writes it into each page.
void ImagePdf::SetPaperSize(double widthPt, double heightPt) {
  if (widthPt > 0) paperW_ = widthPt;
  if (heightPt > 0) paperH_ = heightPt;
}

// The caller's body must already carry /Length, counting the stream's bytes alone and not the
// newline before endstream.
void ImagePdf::WriteObject(int number, const QByteArray& body, const BytePieces* stream) {
  if (int(offsets_.size()) <= number) offsets_.resize(number + 1, 0);
  offsets_[number] = written_;
  QByteArray out = Num((long long)number) + " 0 obj\n" + body;
  if (stream) out += "\nstream\n";
  Put(out.constData(), out.size());
  if (stream) {
    for (const BytePieces::Piece& p : stream->pieces) Put(p.bytes.constData() + p.from, p.length);
    Put("\nendstream", 10);
  }
  Put("\nendobj\n", 8);
}

bool ImagePdf::AddJpeg(const QByteArray& jpeg, QString& error) {
  return AddJpeg(BytePieces{{{jpeg, 0, jpeg.size()}}}, error);
}

bool ImagePdf::AddJpeg(const BytePieces& jpeg, QString& error) {
  if (!open_) {
    error = QStringLiteral("nessun PDF aperto");
    return false;
  }
  JpegInfo info;
  // The headers, up to the frame's, stand in the first piece of a file coded in pieces.
  const QByteArray first =
      jpeg.pieces.empty()
          ? QByteArray()
          : QByteArray::fromRawData(jpeg.pieces[0].bytes.constData() + jpeg.pieces[0].from,
                                    jpeg.pieces[0].length);
  // Checked before anything is written, so a refused picture leaves the document as it was.
  if (!ParseJpeg(first, info)) {
    error = QStringLiteral("immagine JPEG non valida per il PDF");
    return false;
  }
  // The next free number: the first page takes 4, 5 and 6, the second 7, 8 and 9.
  const int base = int(std::max<size_t>(offsets_.size(), 4));
  const int img = base, content = base + 1, page = base + 2;
  QByteArray cs = info.components == 1   ? "/DeviceGray"
                  : info.components == 4 ? "/DeviceCMYK"
                                         : "/DeviceRGB";
  QByteArray dict = "<< /Type /XObject /Subtype /Image /Width " + Num((long long)info.width) +
                    " /Height " + Num((long long)info.height) + " /ColorSpace " + cs +
                    " /BitsPerComponent 8 /Filter /DCTDecode";
  // Four-component JPEGs with this marker conventionally store inverted inks; the Decode array
  // turns each channel back.
  if (info.components == 4 && info.adobe) dict += " /Decode [1 0 1 0 1 0 1 0]";
  dict += " /Length " + Num((long long)jpeg.Size()) + " >>";
  WriteObject(img, dict, &jpeg);
  // An image fills the unit square, so the matrix scales it to the page: "595 0 0 842 0 0 cm" at
  // the default size.
  const QByteArray draw = "q " + Num(paperW_) + " 0 0 " + Num(paperH_) + " 0 0 cm /Im0 Do Q";
  const BytePieces drawing{{{draw, 0, draw.size()}}};
  WriteObject(content, "<< /Length " + Num((long long)draw.size()) + " >>", &drawing);
  // The parent, object 2, is written only by Close; readers find it through the offset table.
  WriteObject(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(paperW_) + " " +
                        Num(paperH_) + "] /Resources << /XObject << /Im0 " + Num((long long)img) +
                        " 0 R >> >> /Contents " + Num((long long)content) + " 0 R >>");
  pageObjects_.push_back(page);
  return true;
}

bool ImagePdf::AddImage(const QImage& image, int quality, QString& error) {
  if (image.isNull()) {
    error = QStringLiteral("nessuna immagine da aggiungere al PDF");
    return false;
  }
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, "jpeg");
  w.setQuality(std::clamp(quality, 1, 100));
  QImage flat = image;
  // JPEG has no alpha, so transparent areas are laid on white first.
  if (flat.hasAlphaChannel()) {
    QImage o(flat.size(), QImage::Format_RGB32);
    o.fill(Qt::white);
    QPainter p(&o);
    p.drawImage(0, 0, flat);
    p.end();
    flat = o;
  }
  if (!w.write(flat)) {
    error = QStringLiteral("codifica JPEG non riuscita per il PDF");
    return false;
  }
  return AddJpeg(bytes, error);
}

bool ImagePdf::Close(QString& error) {
  if (!open_) {
    error = QStringLiteral("nessun PDF aperto");
    return false;
  }
  QByteArray kids;
  for (int p : pageObjects_) kids += Num((long long)p) + " 0 R ";
  WriteObject(2, "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " +
                     Num((long long)pageObjects_.size()) + " >>");
  WriteObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
  QByteArray info = "<<";
  if (!creator_.isEmpty()) info += " /Creator " + PdfString(creator_);
  if (!producer_.isEmpty()) info += " /Producer " + PdfString(producer_);
  WriteObject(3, info + " >>");
  // Taken after the last object and before the table, since startxref must point at the table
  // itself.
  const qint64 xref = written_;
  QByteArray x = "xref\n0 " + Num((long long)offsets_.size()) + "\n0000000000 65535 f \n";
  // Entries must be exactly 20 bytes, so offsets are padded to 10 digits: 15 becomes 0000000015.
  for (size_t i = 1; i < offsets_.size(); ++i) {
    QByteArray o = Num((long long)offsets_[i]);
    x += QByteArray(10 - o.size(), '0') + o + " 00000 n \n";
  }
  x += "trailer\n<< /Size " + Num((long long)offsets_.size()) +
       " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + Num((long long)xref) + "\n%%EOF\n";
  Put(x.constData(), x.size());
  // Cleared before the final write, so a failed Close ends the document as well.
  open_ = false;
  // The last blocks go out whole past the cache, and the file is cut back to its true end.
  const qint64 last = direct_ ? (filled_ + kBlock - 1) / kBlock * kBlock : filled_;
  std::memset(buffer_.get() + filled_, 0, size_t(last - filled_));
  // The commit, which renames the file into place, is reached only if the steps before it succeed.
  const bool ok =
      Send(last) && (!direct_ || ::ftruncate(file_->handle(), written_) == 0) && file_->commit();
  if (!ok) {
    const bool pieno = failedErrno_ == ENOSPC || failedErrno_ == EDQUOT || failedErrno_ == EFBIG;
    error = QStringLiteral("scrittura del PDF non riuscita: ") + file_->fileName() +
            (pieno ? QStringLiteral(" (disco pieno)") : QString());
  }
  file_.reset();
  return ok;
}

}  // namespace q4::imaging
