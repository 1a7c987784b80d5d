#pragma once
// Threads the system may refuse: out of address space for a new thread's stack, or at its limit
// of threads, it gives none. Whoever starts one here learns it and does the work another way (on
// the calling thread, or with the helpers it has); nothing throws, and nothing waits for a thread
// that never began.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace q4::threads {

// `work` started on a thread of its own, held in `t` (which must hold none); false, with `work`
// not run and `t` untouched, when the system gives no thread.
bool Start(std::thread& t, std::function<void()> work);
// The same for a thread nobody joins.
bool StartDetached(std::function<void()> work);

// Qt's shared pool (QThreadPool::globalInstance()) with its threads made now and kept to the end
// of the run. Qt's own picture routines split a large picture among that pool's threads and wait
// for them, and a pool that cannot make a thread waits for it for ever: it counts the thread as
// running, with its task, and never runs either. Kept, the pool never makes a thread again: it
// holds up to one a core and one more (a batch job's worker a core and what it runs beside
// them), its maximum then set to them, never to be raised afterwards; fewer when the system gives
// fewer, as many as it gives beyond those Qt makes itself later (some of which Qt waits for as
// for ever). Called at start-up, before anything uses the pool; returns the threads kept (0: the
// system gives too few for the pool and Qt's own, and the pool is left as it was). Later calls
// return the same.
int KeepSharedPool();
// The threads Qt makes itself that the kept pool leaves room for: the connection to the
// session's bus (made with the first window's controls, and waited for as for ever), the folder
// tree's reader of the disk, the network's thread and its lookup of a server's name.
inline constexpr int kQtsOwn = 4;
// The threads KeepSharedPool kept; 0 before it, or when it kept none.
int SharedPoolKept();
// The threads the system gave beyond those running when KeepSharedPool asked (it asks for no
// more than the pool and Qt's own need); 0 before it.
int SpareThreadsAtStart();
// `task` handed to a thread of the shared pool free now; false, with `task` not run, when none
// is. With the pool kept that thread is one of those kept, never one still to be made.
bool StartOnSharedPool(std::function<void()> task);
// Waits up to `ms` for the shared pool's tasks; false when one has not ended (or the pool waits
// for a thread that never began).
bool SharedPoolDone(int ms);

// Worker threads for tasks nobody waits on in order, as a QThreadPool, but a task is never left
// to a thread that could not be made: with no worker and none to be had it runs on the caller of
// Start, before Start returns. A worker idle for half a minute ends.
class Pool {
 public:
  explicit Pool(int maxThreads = 0);  // 0: one a core
  ~Pool();                            // waits for every task
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void SetMaxThreads(int n);
  void Start(std::function<void()> task);
  // Returns once every task started so far has ended.
  void WaitForDone();

 private:
  void Work();

  std::mutex m_;
  std::condition_variable work_, done_, gone_;
  std::deque<std::function<void()>> queue_;
  int max_;
  int alive_ = 0, idle_ = 0, running_ = 0;
  bool end_ = false;
};

namespace testing {
// A system out of threads for the tests: from now on the next `started` threads asked of Start,
// StartDetached, StartOnSharedPool, a Pool or KeepSharedPool are given and every later one is
// refused; -1 ends it.
void FailThreadsAfter(int started);
}  // namespace testing

}  // namespace q4::threads
