#include "foundation/CartellaProgramma.h"

#include <QCoreApplication>
#include <QDir>

namespace q4 {
std::filesystem::path CartellaInstallazione() {
  const QByteArray env = qgetenv("QUARNELO4_PROGRAMMA");
  if (!env.isEmpty()) return std::filesystem::path(env.toStdString());
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}
}  // namespace q4
