/*
 * Sets the default memory budget and worker count for batch picture jobs.
 */
#include "foundation/Lavoratori.h"

#include <QThread>

#include "platform/imaging/ImageFiles.h"

namespace q4 {

qint64 MemoriaCopiaPredefinita() { return imaging::DecodeMemoryBudget(); }

int ThreadCopiaPredefiniti() {
  bool letto = false;
  const int n = qEnvironmentVariableIntValue("QUARNELO4_THREAD_COPIA", &letto);
  // An unset, non-numeric, zero or negative setting falls back here.
  return letto && n > 0 ? n : QThread::idealThreadCount();
}

}  // namespace q4
