#include "platform/fs/CancellaDopo.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QFile>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/threads/Threads.h"

namespace q4::fs {

namespace {

namespace stdfs = std::filesystem;

stdfs::path Nativo(const QString& p) { return stdfs::path(QFile::encodeName(p).toStdString()); }

// One worker, started at the first folder handed over (with no thread to be had, the caller
// empties the queue itself); its queue holds the hidden folders whose content is to go.
class Cancellatore {
 public:
  ~Cancellatore() {
    {
      std::lock_guard lock(mutex_);
      fine_ = true;
    }
    cambio_.notify_all();
    if (lavoratore_.joinable()) lavoratore_.join();
  }

  bool Metti(const QString& cartella, const QString& cestino) {
    std::unique_lock lock(mutex_);
    const stdfs::path c = Nativo(cestino);
    std::error_code ec;
    stdfs::create_directories(c, ec);
    if (!stdfs::is_directory(stdfs::symlink_status(c, ec))) return false;
    const QByteArray da = QFile::encodeName(cartella);
    // A name free at this moment: the rename never takes the place of anything.
    for (int tentativo = 0; tentativo < 1000; ++tentativo) {
      const stdfs::path a = c / (std::to_string(::getpid()) + '-' + std::to_string(++numero_));
      if (::renameat2(AT_FDCWD, da.constData(), AT_FDCWD, a.c_str(), RENAME_NOREPLACE) == 0) {
        coda_.push_back(c);
        cambio_.notify_all();
        // With no thread to be had the caller deletes it now.
        if (!lavoratore_.joinable() && !threads::Start(lavoratore_, [this] { Lavora(); }))
          Svuota(lock, false);
        return true;
      }
      if (errno != EEXIST && errno != ENOTEMPTY) break;
    }
    // Not moved: a hidden folder made for it alone does not stay behind.
    if (coda_.empty() && occupati_ == 0) stdfs::remove(c, ec);
    return false;
  }

  void Attendi() {
    std::unique_lock lock(mutex_);
    cambio_.wait(lock, [&] { return coda_.empty() && occupati_ == 0; });
  }

 private:
  void Lavora() {
    std::unique_lock lock(mutex_);
    Svuota(lock, true);
  }

  // The hidden folders of the queue emptied, one after the other; with `attendi`, those handed
  // over later too, until the end.
  void Svuota(std::unique_lock<std::mutex>& lock, bool attendi) {
    for (;;) {
      if (attendi) cambio_.wait(lock, [&] { return fine_ || !coda_.empty(); });
      if (coda_.empty()) return;
      const stdfs::path cestino = coda_.front();
      coda_.pop_front();
      ++occupati_;
      lock.unlock();
      // Everything in the hidden folder: what was handed over, and what a stopped run left.
      std::error_code ec;
      for (stdfs::directory_iterator it(cestino, ec), fine; !ec && it != fine; it.increment(ec)) {
        std::error_code ignora;
        stdfs::remove_all(it->path(), ignora);
      }
      lock.lock();
      --occupati_;
      // The hidden folder itself, once nothing waits to go into it: a rename into it holds the
      // same lock.
      if (coda_.empty()) {
        std::error_code ignora;
        stdfs::remove(cestino, ignora);
      }
      cambio_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable cambio_;
  std::deque<stdfs::path> coda_;
  int occupati_ = 0;  // hidden folders being emptied
  bool fine_ = false;
  unsigned long numero_ = 0;
  std::thread lavoratore_;
};

Cancellatore& IlCancellatore() {
  static Cancellatore c;
  return c;
}

}  // namespace

bool CancellaDopo(const QString& cartella, const QString& cestino) {
  if (cartella.isEmpty() || cestino.isEmpty()) return false;
  return IlCancellatore().Metti(cartella, cestino);
}

void AttendiCancellazioni() { IlCancellatore().Attendi(); }

}  // namespace q4::fs
