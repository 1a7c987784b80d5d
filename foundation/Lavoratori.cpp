#include "foundation/Lavoratori.h"

#include "platform/imaging/ImageFiles.h"

namespace q4 {

qint64 MemoriaCopiaPredefinita() { return imaging::DecodeMemoryBudget(); }

int ThreadCopiaPredefiniti() { return imaging::BatchWorkers(); }

}  // namespace q4
