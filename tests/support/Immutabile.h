#pragma once
// The immutable flag of a file or folder, which the kernel honours even for root: the one way a
// test makes a deletion, a rename or a write fail whoever runs it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace q4::prova {

inline bool Immutabile(int fd, bool si) {
  int flag = 0;
  if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flag) != 0) return false;
  flag = si ? (flag | FS_IMMUTABLE_FL) : (flag & ~FS_IMMUTABLE_FL);
  return ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
}

// Sets or clears the flag; false when the system does not allow it here.
inline bool Immutabile(const QString& percorso, bool si) {
  const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK);
  const bool ok = Immutabile(fd, si);
  if (fd >= 0) ::close(fd);
  return ok;
}

// Sets the flag, and clears it when it goes wherever the file was moved meanwhile (it keeps the
// file open); attivo() false when the system does not allow it here.
class ImmutabileFinoAllaFine {
 public:
  explicit ImmutabileFinoAllaFine(const QString& percorso)
      : fd_(::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
        attivo_(Immutabile(fd_, true)) {}
  ~ImmutabileFinoAllaFine() {
    if (attivo_) Immutabile(fd_, false);
    if (fd_ >= 0) ::close(fd_);
  }
  ImmutabileFinoAllaFine(const ImmutabileFinoAllaFine&) = delete;
  ImmutabileFinoAllaFine& operator=(const ImmutabileFinoAllaFine&) = delete;
  bool attivo() const { return attivo_; }

 private:
  int fd_;
  bool attivo_;
};

}  // namespace q4::prova
