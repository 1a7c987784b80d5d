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

// Sets or clears the flag; false when the system does not allow it here.
inline bool Immutabile(const QString& percorso, bool si) {
  const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flag = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flag) == 0;
  if (ok) {
    flag = si ? (flag | FS_IMMUTABLE_FL) : (flag & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flag) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace q4::prova
