/*
 * Hands out job numbers through an atomic counter to the caller and its pool helpers, then holds
 * the caller until the count of finished jobs reaches n.
 */
#include "platform/imaging/FreeThreads.h"

#include <QThreadPool>

#include <algorithm>
#include <memory>

#include "platform/threads/Threads.h"

namespace q4::imaging {

bool SharedJobs::TakeOne() {
  const size_t i = next_.fetch_add(1);
  if (i >= n_) return false;
  (*job_)(i);
  // Counted under the mutex, so Run cannot miss the last notification.
  std::lock_guard lock(mutex_);
  if (++finished_ == n_) done_.notify_all();
  return true;
}

void SharedJobs::Run() {
  while (TakeOne()) {
  }
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished_ == n_; });
}

void RunOnFreeThreads(size_t n, const std::function<void(size_t)>& job) {
  if (n == 0) return;
  auto shared = std::make_shared<SharedJobs>(n, job);
  QThreadPool* pool = QThreadPool::globalInstance();
  // The caller works too: 4 jobs with 8 pool threads ask for min(3, 7) = 3 helpers.
  const size_t helpers = std::min(n - 1, size_t(std::max(0, pool->maxThreadCount() - 1)));
  for (size_t h = 0; h < helpers; ++h)
    if (!threads::StartOnSharedPool([shared] {
          while (shared->TakeOne()) {
          }
        }))
      break;
  shared->Run();
}

}  // namespace q4::imaging
