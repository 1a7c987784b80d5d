#pragma once
// The process's own memory as the benchmarks read it: a line of /proc/self/status in kB, and the
// high-water mark brought down to what the process holds now, so each phase has a peak of its own.
#include <QByteArray>
#include <QFile>

namespace memoria {

// The value of a line of /proc/self/status ("VmHWM:", "VmRSS:"), in kB; 0 when unreadable.
inline long Memoria(const char* voce) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& riga : f.readAll().split('\n'))
    if (riga.startsWith(voce)) return riga.mid(int(qstrlen(voce))).trimmed().split(' ')[0].toLong();
  return 0;
}

inline void AzzeraPicco() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace memoria
