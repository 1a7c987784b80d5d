#pragma once
// A PDF made of pictures: one picture a page, each page of the given size in points, the
// picture stretched over the whole page. Pages are written as they are added, so a long album
// never sits in memory whole, and go on to the disk meanwhile. JPEG pictures go in as their own
// bytes (DCTDecode), without decoding and encoding; other pictures are encoded as JPEG first.
// Numbers are written with "." through std::to_chars, whatever the process locale.

#include <QByteArray>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
  // Adds a page from a picture, encoded at the given quality.
  bool AddImage(const QImage& image, int quality, QString& error);
  // Writes the file (through a temporary name and a rename) and ends the document.
  bool Close(QString& error);
  int PageCount() const { return int(pageObjects_.size()); }

 private:
  void WriteObject(int number, const QByteArray& body, const QByteArray* stream = nullptr);
  void StartWriteback();
  void StopWriteback();
  bool open_ = false;
  std::unique_ptr<QSaveFile> file_;
  qint64 written_ = 0;
  // The pages' way to the disk, started by a thread of its own: starting it can wait for the
  // disk's queue, and the thread that adds pages should not.
  struct Writeback {
    std::thread thread;
    std::mutex m;
    std::condition_variable cv;
    int fd = -1;
    qint64 upTo = 0;  // the bytes handed to the file, to be sent on their way
    bool stop = false;
  };
  std::unique_ptr<Writeback> writeback_;
  double paperW_ = 595, paperH_ = 842;
  QString creator_, producer_;
  std::vector<qint64> offsets_;  // by object number; 0 = not written yet
  std::vector<int> pageObjects_;
};

}  // namespace q4::imaging
