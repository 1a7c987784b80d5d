#pragma once
// A PDF made of pictures: one picture a page, each page of the given size in points, the
// picture stretched over the whole page. Pages are written as they are added, so a long album
// never sits in memory whole, and go straight on to the disk meanwhile. JPEG pictures go in as
// their own bytes (DCTDecode), without decoding and encoding; other pictures are encoded as JPEG
// first. Numbers are written with "." through std::to_chars, whatever the process locale.

#include <QByteArray>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/imaging/ImageFiles.h"

namespace q4::imaging {

class ImagePdf {
 public:
  ImagePdf();
  ~ImagePdf();
  // Starts a document (a file open under a temporary name until Close).
  bool Open(const QString& path, QString& error);
  bool IsOpen() const { return open_; }
  void SetPaperSize(double widthPt, double heightPt);
  void SetCreator(const QString& s) { creator_ = s; }
  void SetProducer(const QString& s) { producer_ = s; }
  // Adds a page from a JPEG file's bytes; false when they are not a JPEG the reader knows.
  bool AddJpeg(const QByteArray& jpeg, QString& error);
  // The same from a JPEG file held in pieces (one coded in stripes), never joined in memory.
  bool AddJpeg(const BytePieces& jpeg, QString& error);
  // Adds a page from a picture, encoded at the given quality.
  bool AddImage(const QImage& image, int quality, QString& error);
  // Writes the file (through a temporary name and a rename) and ends the document.
  bool Close(QString& error);
  int PageCount() const { return int(pageObjects_.size()); }

 private:
  void WriteObject(int number, const QByteArray& body, const BytePieces* stream = nullptr);
  void Put(const char* bytes, qint64 n);
  bool Send(qint64 n);
  bool open_ = false;
  bool failed_ = false;  // a write fell short: the document cannot be closed whole
  int failedErrno_ = 0;  // why
  std::unique_ptr<QSaveFile> file_;
  // The file's bytes go out through a buffer of whole disk blocks, past the system's page cache
  // where the file system lets them (`direct_`): an album's PDF is hundreds of megabytes written
  // once, and filling fresh cache pages with it costs the writing thread more than the disk
  // takes to store it, with the cache then holding what nobody reads again.
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  std::unique_ptr<char, Free> buffer_;
  qint64 filled_ = 0;   // bytes waiting in the buffer
  qint64 written_ = 0;  // of the document, the buffer's included
  bool direct_ = false;
  double paperW_ = 595, paperH_ = 842;
  QString creator_, producer_;
  std::vector<qint64> offsets_;  // by object number; 0 = not written yet
  std::vector<int> pageObjects_;
};

}  // namespace q4::imaging
