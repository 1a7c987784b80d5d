#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace q4::imaging {

// Jobs job(0) ... job(n - 1) handed out one by one, in order, to whoever asks: the thread that
// made them and helpers passing by. Helpers hold it by a shared pointer and may come after every
// job is taken and done: they find none left and never touch `job`, which the maker keeps alive
// until Run returns.
class SharedJobs {
 public:
  SharedJobs(size_t n, const std::function<void(size_t)>& job) : job_(&job), n_(n) {}
  // Takes and runs one job; false when none was left.
  bool TakeOne();
  bool AllTaken() const { return next_.load() >= n_; }
  // The maker: takes jobs until none is left, then waits for those the helpers took.
  void Run();

 private:
  const std::function<void(size_t)>* job_;
  size_t n_;
  std::atomic<size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable done_;
  size_t finished_ = 0;
};

// Runs job(0) ... job(n - 1), each once, and returns when all are done.
using JobRunner = std::function<void(size_t n, const std::function<void(size_t)>& job)>;

// A JobRunner on the calling thread and the helpers of Qt's shared pool free at the call: a pool
// kept busy (or to one thread) leaves all the jobs to the caller, which never waits for a helper
// that has not begun. With the pool's threads kept (threads::KeepSharedPool) no helper is a
// thread still to be made, which the system might refuse.
void RunOnFreeThreads(size_t n, const std::function<void(size_t)>& job);

}  // namespace q4::imaging
