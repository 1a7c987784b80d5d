#include "platform/imaging/ImagePdf.h"

#include <fcntl.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace q4::imaging {

namespace {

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
      if (c == u'(' || c == u')' || c == u'\\') out += '\\';
      out += char(c.unicode());
    }
    return out + ")";
  }
  QByteArray hex = "<FEFF";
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
    if (m == 0xFF) {
      ++i;
      continue;
    }
    const int len = (p[i + 2] << 8) | p[i + 3];
    if (len < 2 || i + 2 + len > n) return false;
    if (m == 0xEE && len >= 12 && std::memcmp(p + i + 4, "Adobe", 5) == 0) info.adobe = true;
    const bool sof = (m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (len < 8) return false;
      info.height = (p[i + 5] << 8) | p[i + 6];
      info.width = (p[i + 7] << 8) | p[i + 8];
      info.components = p[i + 9];
      return info.width > 0 && info.height > 0 &&
             (info.components == 1 || info.components == 3 || info.components == 4);
    }
    if (m == 0xDA) return false;
    i += 2 + len;
  }
  return false;
}

}  // namespace

ImagePdf::ImagePdf() = default;
// An unclosed document leaves no file behind.
ImagePdf::~ImagePdf() { StopWriteback(); }

bool ImagePdf::Open(const QString& path, QString& error) {
  StopWriteback();  // of a document left unclosed, before its file goes
  file_ = std::make_unique<QSaveFile>(path);
  if (!file_->open(QIODevice::WriteOnly)) {
    error = QStringLiteral("impossibile creare il PDF: %1").arg(path);
    file_.reset();
    open_ = false;
    return false;
  }
  open_ = true;
  written_ = 0;
  offsets_.assign(4, 0);
  pageObjects_.clear();
  const QByteArray head = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  file_->write(head);
  written_ = head.size();
  return true;
}

void ImagePdf::SetPaperSize(double widthPt, double heightPt) {
  if (widthPt > 0) paperW_ = widthPt;
  if (heightPt > 0) paperH_ = heightPt;
}

void ImagePdf::WriteObject(int number, const QByteArray& body, const QByteArray* stream) {
  if (int(offsets_.size()) <= number) offsets_.resize(number + 1, 0);
  offsets_[number] = written_;
  QByteArray out = Num((long long)number) + " 0 obj\n" + body;
  if (stream) out += "\nstream\n";
  file_->write(out);
  written_ += out.size();
  if (stream) {
    file_->write(*stream);
    written_ += stream->size();
    file_->write("\nendstream");
    written_ += 10;
  }
  const QByteArray end = "\nendobj\n";
  file_->write(end);
  written_ += end.size();
}

bool ImagePdf::AddJpeg(const QByteArray& jpeg, QString& error) {
  if (!open_) {
    error = QStringLiteral("nessun PDF aperto");
    return false;
  }
  JpegInfo info;
  if (!ParseJpeg(jpeg, info)) {
    error = QStringLiteral("immagine JPEG non valida per il PDF");
    return false;
  }
  const int base = int(std::max<size_t>(offsets_.size(), 4));
  const int img = base, content = base + 1, page = base + 2;
  QByteArray cs = info.components == 1   ? "/DeviceGray"
                  : info.components == 4 ? "/DeviceCMYK"
                                         : "/DeviceRGB";
  QByteArray dict = "<< /Type /XObject /Subtype /Image /Width " + Num((long long)info.width) +
                    " /Height " + Num((long long)info.height) + " /ColorSpace " + cs +
                    " /BitsPerComponent 8 /Filter /DCTDecode";
  if (info.components == 4 && info.adobe) dict += " /Decode [1 0 1 0 1 0 1 0]";
  dict += " /Length " + Num((long long)jpeg.size()) + " >>";
  WriteObject(img, dict, &jpeg);
  const QByteArray draw = "q " + Num(paperW_) + " 0 0 " + Num(paperH_) + " 0 0 cm /Im0 Do Q";
  WriteObject(content, "<< /Length " + Num((long long)draw.size()) + " >>", &draw);
  WriteObject(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(paperW_) + " " +
                        Num(paperH_) + "] /Resources << /XObject << /Im0 " + Num((long long)img) +
                        " 0 R >> >> /Contents " + Num((long long)content) + " 0 R >>");
  pageObjects_.push_back(page);
  StartWriteback();
  return true;
}

void ImagePdf::StartWriteback() {
  // The file is synced to the disk when it is closed: its pages start on their way to the disk
  // as they are added, so the close waits for the last of them only, not for the whole album.
  if (!file_->flush()) return;
  const int fd = file_->handle();
  if (fd < 0) return;
  if (!writeback_) {
    auto w = std::make_unique<Writeback>();
    w->fd = fd;
    Writeback* p = w.get();
    try {
      w->thread = std::thread([p] {
        qint64 sent = 0;
        std::unique_lock<std::mutex> g(p->m);
        for (;;) {
          p->cv.wait(g, [&] { return p->stop || p->upTo > sent; });
          if (p->upTo <= sent) return;
          const qint64 from = sent, to = p->upTo;
          g.unlock();
          ::sync_file_range(p->fd, from, to - from, SYNC_FILE_RANGE_WRITE);
          g.lock();
          sent = to;
        }
      });
    } catch (const std::system_error&) {
      return;  // no thread: the close syncs the whole file
    }
    writeback_ = std::move(w);
  }
  {
    std::lock_guard<std::mutex> g(writeback_->m);
    writeback_->upTo = written_;
  }
  writeback_->cv.notify_one();
}

// Waits for the pages handed to the write-back thread to be on their way, and ends it.
void ImagePdf::StopWriteback() {
  if (!writeback_) return;
  {
    std::lock_guard<std::mutex> g(writeback_->m);
    writeback_->stop = true;
  }
  writeback_->cv.notify_one();
  writeback_->thread.join();
  writeback_.reset();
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
  const qint64 xref = written_;
  QByteArray x = "xref\n0 " + Num((long long)offsets_.size()) + "\n0000000000 65535 f \n";
  for (size_t i = 1; i < offsets_.size(); ++i) {
    QByteArray o = Num((long long)offsets_[i]);
    x += QByteArray(10 - o.size(), '0') + o + " 00000 n \n";
  }
  x += "trailer\n<< /Size " + Num((long long)offsets_.size()) +
       " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + Num((long long)xref) + "\n%%EOF\n";
  file_->write(x);
  open_ = false;
  StopWriteback();
  const bool ok = file_->commit();
  file_.reset();
  if (!ok) error = QStringLiteral("scrittura del PDF non riuscita");
  return ok;
}

}  // namespace q4::imaging
