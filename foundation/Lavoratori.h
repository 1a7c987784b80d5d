#pragma once
// How many workers and how much memory a batch job of pictures takes: the photo intake's copies
// and the lab render share the rule.
#include <QtGlobal>

namespace q4 {

// The default budget for the pictures in work at once, the one the strips' thumbnails take too
// (imaging::DecodeMemoryBudget).
qint64 MemoriaCopiaPredefinita();

// The workers of a job that names none: one per core, or as many as the environment setting
// QUARNELO4_THREAD_COPIA gives (1 forces the one-thread run, whose files every run matches).
int ThreadCopiaPredefiniti();

}  // namespace q4
