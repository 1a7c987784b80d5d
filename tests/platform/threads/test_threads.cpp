// Threads the system refuses (here the tests' stand-in for it): a thread asked for and refused
// runs nothing and throws nothing; a pool with no worker and none to be had runs its task on the
// caller, and one that has a worker leaves the task to it.
#include <gtest/gtest.h>

#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/threads/Threads.h"

namespace q4::threads {
namespace {

// The stand-in for a system out of threads, for one test.
struct ThreadNegati {
  explicit ThreadNegati(int dati) { testing::FailThreadsAfter(dati); }
  ~ThreadNegati() { testing::FailThreadsAfter(-1); }
};

// A gate the tasks wait at until the test opens it.
struct Cancello {
  std::mutex m;
  std::condition_variable cv;
  bool aperto = false;
  void Attendi() {
    std::unique_lock g(m);
    cv.wait(g, [&] { return aperto; });
  }
  void Apri() {
    {
      std::lock_guard g(m);
      aperto = true;
    }
    cv.notify_all();
  }
};

TEST(Thread, UnThreadNegatoNonFaNullaENonLanciaNiente) {
  ThreadNegati negati(2);
  std::atomic<int> fatti{0};
  std::vector<std::thread> t(3);
  EXPECT_TRUE(Start(t[0], [&] { ++fatti; }));
  EXPECT_TRUE(StartDetached([&] { ++fatti; }));
  EXPECT_FALSE(Start(t[1], [&] { ++fatti; }));
  EXPECT_FALSE(t[1].joinable());
  EXPECT_FALSE(StartDetached([&] { ++fatti; }));
  EXPECT_FALSE(StartOnSharedPool([&] { ++fatti; }));
  t[0].join();
  while (fatti.load() < 2) std::this_thread::yield();
  EXPECT_EQ(fatti.load(), 2);
  // A thread already held is not taken over.
  testing::FailThreadsAfter(-1);
  ASSERT_TRUE(Start(t[2], [] {}));
  EXPECT_FALSE(Start(t[2], [] {}));
  t[2].join();
}

// The program's start keeps the shared pool's threads: a task the pool takes runs at once, and
// the pool made no thread it could not have.
TEST(Thread, IlPoolCondivisoTieneISuoiThread) {
  const int tenuti = SharedPoolKept();
  ASSERT_GT(tenuti, 0);
  EXPECT_EQ(KeepSharedPool(), tenuti);
  EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), tenuti);
  EXPECT_EQ(QThreadPool::globalInstance()->expiryTimeout(), -1);
  Cancello c;
  std::atomic<int> partiti{0};
  int presi = 0;
  while (presi < tenuti + 1 && StartOnSharedPool([&] {
           ++partiti;
           c.Attendi();
         }))
    ++presi;
  // Every thread taken: the next task finds none and is not taken.
  EXPECT_EQ(presi, tenuti);
  while (partiti.load() < presi) std::this_thread::yield();
  c.Apri();
  EXPECT_TRUE(SharedPoolDone(30000));
}

TEST(Thread, UnPoolSenzaThreadFaIlCompitoSulChiamante) {
  ThreadNegati negati(0);
  Pool pool(4);
  std::vector<std::thread::id> dove;
  for (int i = 0; i < 3; ++i) pool.Start([&] { dove.push_back(std::this_thread::get_id()); });
  // Done before Start returned.
  ASSERT_EQ(dove.size(), 3u);
  for (const std::thread::id& d : dove) EXPECT_EQ(d, std::this_thread::get_id());
  pool.WaitForDone();
}

// A pool whose second worker is refused leaves the tasks to the first, which does them all, one
// after the other; the caller does none and waits for none it cannot have.
TEST(Thread, UnPoolConUnSoloThreadLasciaIlCompitoAlLavoratore) {
  ThreadNegati negati(1);
  Cancello c;
  std::mutex m;
  std::vector<std::thread::id> dove;
  const auto compito = [&] {
    c.Attendi();
    std::lock_guard g(m);
    dove.push_back(std::this_thread::get_id());
  };
  {
    Pool pool(4);
    for (int i = 0; i < 4; ++i) pool.Start(compito);
    {
      std::lock_guard g(m);
      EXPECT_TRUE(dove.empty());
    }
    c.Apri();
    pool.WaitForDone();
    ASSERT_EQ(dove.size(), 4u);
    for (const std::thread::id& d : dove) {
      EXPECT_NE(d, std::this_thread::get_id());
      EXPECT_EQ(d, dove[0]);
    }
    // Its end waits for the worker, however long it would stay.
  }
}

}  // namespace
}  // namespace q4::threads
