#include "platform/threads/Threads.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

namespace q4::threads {

namespace {

using namespace std::chrono_literals;

// The threads a test lets be made before the rest are refused; -1: no test's limit.
std::atomic<int> gAllowed{-1};

bool TestAllows() {
  int left = gAllowed.load();
  while (left >= 0) {
    if (left == 0) return false;
    if (gAllowed.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}

// How many threads of its own the system gives now, up to `want`: each made waits for the last,
// then all end.
int ThreadsToBeHad(int want) {
  std::mutex m;
  std::condition_variable cv;
  bool end = false;
  std::vector<std::thread> made;
  try {
    made.reserve(size_t(want));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int i = 0; i < want; ++i) {
    std::thread t;
    if (!Start(t, [&] {
          std::unique_lock g(m);
          cv.wait(g, [&] { return end; });
        }))
      break;
    made.push_back(std::move(t));
  }
  {
    std::lock_guard g(m);
    end = true;
  }
  cv.notify_all();
  for (std::thread& t : made) t.join();
  return int(made.size());
}

struct Kept {
  std::mutex m;
  bool tried = false;
  std::atomic<int> threads{0};
  std::atomic<int> spare{0};
};

Kept& TheKept() {
  static Kept k;
  return k;
}

// The tasks that hold the shared pool's threads until every one has begun.
struct Roll {
  std::mutex m;
  std::condition_variable cv;
  int begun = 0;
  bool off = false;
};

}  // namespace

bool Start(std::thread& t, std::function<void()> work) {
  if (t.joinable() || !work || !TestAllows()) return false;
  try {
    t = std::thread(std::move(work));
    return true;
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

bool StartDetached(std::function<void()> work) {
  std::thread t;
  if (!Start(t, std::move(work))) return false;
  t.detach();
  return true;
}

int KeepSharedPool() {
  Kept& k = TheKept();
  std::lock_guard g(k.m);
  if (k.tried) return k.threads;
  k.tried = true;
  QThreadPool* pool = QThreadPool::globalInstance();
  // Threads the pool made before would expire, and might not be made again: the pool starts
  // afresh (it ends its idle threads once it has nothing to run).
  if (!pool->waitForDone(10000)) return 0;
  // The pool cannot tell a thread the system refused: threads of our own tell how many it
  // gives, and the pool asks for no more. One a core, and one more for what a batch job runs
  // beside its workers (the print reads its frames and masks there while a worker a core draws);
  // fewer when the system gives fewer, so that Qt's own threads are still had after them.
  const int wanted = std::max(1, pool->maxThreadCount()) + 1;
  const int spare = ThreadsToBeHad(wanted + kQtsOwn);
  k.spare = spare;
  if (spare < 1 + kQtsOwn) return 0;
  const int can = std::min(wanted, spare - kQtsOwn);
  pool->setExpiryTimeout(-1);
  pool->setMaxThreadCount(can);
  // Each task holds its thread until every one has begun, so the pool makes a thread for each.
  auto roll = std::make_shared<Roll>();
  for (int i = 0; i < can; ++i)
    pool->start([roll, can] {
      std::unique_lock r(roll->m);
      ++roll->begun;
      roll->cv.notify_all();
      roll->cv.wait(r, [&] { return roll->begun == can || roll->off; });
    });
  int begun;
  {
    std::unique_lock r(roll->m);
    roll->cv.wait_for(r, 10s, [&] { return roll->begun == can; });
    roll->off = true;
    begun = roll->begun;
  }
  roll->cv.notify_all();
  // Once every task has ended every thread waits for work: the pool then takes as many tasks at
  // once as it kept threads. A thread refused meanwhile stays counted as running for ever; the
  // others do the pool's work.
  const auto fine = std::chrono::steady_clock::now() + 10s;
  while (begun == can && pool->activeThreadCount() > 0 && std::chrono::steady_clock::now() < fine)
    std::this_thread::sleep_for(1ms);
  k.threads = begun;
  return begun;
}

int SharedPoolKept() { return TheKept().threads.load(); }

int SpareThreadsAtStart() { return TheKept().spare.load(); }

bool StartOnSharedPool(std::function<void()> task) {
  return task && TestAllows() && QThreadPool::globalInstance()->tryStart(std::move(task));
}

bool SharedPoolDone(int ms) { return QThreadPool::globalInstance()->waitForDone(ms); }

Pool::Pool(int maxThreads) : max_(maxThreads > 0 ? maxThreads : QThread::idealThreadCount()) {
  max_ = std::max(1, max_);
}

Pool::~Pool() {
  std::unique_lock g(m_);
  end_ = true;
  work_.notify_all();
  gone_.wait(g, [&] { return alive_ == 0; });
}

void Pool::SetMaxThreads(int n) {
  std::lock_guard g(m_);
  max_ = std::max(1, n);
}

void Pool::Start(std::function<void()> task) {
  {
    std::lock_guard g(m_);
    queue_.push_back(std::move(task));
    if (int(queue_.size()) <= idle_) {
      work_.notify_one();
      return;
    }
    if (alive_ < max_ && StartDetached([this] { Work(); })) {
      ++alive_;
      return;
    }
    // A worker there takes it in its turn.
    if (alive_ > 0) return;
    task = std::move(queue_.back());
    queue_.pop_back();
    ++running_;
  }
  // No worker, and none to be had: the caller does it.
  task();
  task = nullptr;
  std::lock_guard g(m_);
  if (--running_ == 0 && queue_.empty()) done_.notify_all();
}

void Pool::WaitForDone() {
  std::unique_lock g(m_);
  done_.wait(g, [&] { return queue_.empty() && running_ == 0; });
}

void Pool::Work() {
  std::unique_lock g(m_);
  for (;;) {
    if (queue_.empty()) {
      if (end_) break;
      ++idle_;
      const bool woken = work_.wait_for(g, 30s, [&] { return end_ || !queue_.empty(); });
      --idle_;
      if (!woken) break;
      continue;
    }
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    g.unlock();
    task();
    task = nullptr;
    g.lock();
    if (--running_ == 0 && queue_.empty()) done_.notify_all();
  }
  // Under the lock: the pool may be gone as soon as it is let go.
  if (--alive_ == 0) gone_.notify_all();
}

namespace testing {
void FailThreadsAfter(int started) { gAllowed.store(started < 0 ? -1 : started); }
}  // namespace testing

}  // namespace q4::threads
