// Work shared out among threads when the system gives no new one: the jobs of RunOnFreeThreads
// all run on the caller, and under a real limit on threads (a child process of its own) Qt's
// scaling and conversions, which share a large picture out among the shared pool's threads, the
// files read ahead, a folder deleted later and the thumbnails decoded on workers all end, and so
// does the process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/fs/CancellaDopo.h"
#include "platform/imaging/FreeThreads.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/threads/Threads.h"
#include "tests/platform/imaging/Fixtures.h"
#include "tests/support/ThreadContati.h"

namespace q4::imaging {
namespace {

TEST(FreeThreads, WithNoHelperToBeHadTheCallerRunsEveryJob) {
  threads::testing::FailThreadsAfter(0);
  std::vector<std::atomic<int>> done(64);
  std::vector<std::thread::id> where(64);
  RunOnFreeThreads(64, [&](size_t i) {
    // Long enough for any helper to come and take some.
    const QImage scaled =
        test::ZonePlate(200, 200).scaled(150, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_FALSE(scaled.isNull());
    ++done[i];
    where[i] = std::this_thread::get_id();
  });
  threads::testing::FailThreadsAfter(-1);
  for (size_t i = 0; i < done.size(); ++i) {
    EXPECT_EQ(done[i].load(), 1) << i;
    EXPECT_EQ(where[i], std::this_thread::get_id()) << i;
  }
}

// The child's part: from the limit on, not one thread more than it runs.
TEST(FreeThreadsChild, UnderAThreadLimit) {
  if (qEnvironmentVariableIsEmpty("Q4_SENZA_THREAD"))
    GTEST_SKIP() << "run by FreeThreads.UnderALimitOnThreads...";
  test::TempFolder dir;
  const QImage big = test::ZonePlate(2400, 1600);
  QStringList files;
  for (int i = 0; i < 3; ++i) {
    files << dir.Path(QStringLiteral("f%1.jpg").arg(i));
    ASSERT_TRUE(test::SaveJpeg(big, files.back()));
  }
  ASSERT_TRUE(prova::LimitaThread());
  // The limit holds.
  std::thread one;
  ASSERT_FALSE(threads::Start(one, [] {}));
  std::printf("LIMITE %d\n", prova::ThreadDelProcesso());
  std::fflush(stdout);

  std::atomic<int> jobs{0};
  RunOnFreeThreads(40, [&](size_t) { ++jobs; });
  EXPECT_EQ(jobs.load(), 40);
  std::printf("LAVORI\n");
  std::fflush(stdout);

  const QImage scaled = big.scaled(1800, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  EXPECT_EQ(scaled.size(), QSize(1800, 1200));
  const QImage premultiplied = big.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(premultiplied.size(), big.size());
  std::printf("SCALA\n");
  std::fflush(stdout);

  ReadAhead(files, 300, 200);
  for (const QString& f : files) {
    LoadedImage read;
    QString error;
    EXPECT_TRUE(ReadImageFileForSize(f, 300, 200, read, error)) << error.toStdString();
  }
  // A folder deleted later, on a worker of its own, is deleted all the same.
  const QString gone = dir.Path(QStringLiteral("via"));
  ASSERT_TRUE(QDir().mkpath(gone + QStringLiteral("/dentro")));
  EXPECT_TRUE(fs::CancellaDopo(gone, dir.Path(QStringLiteral(".cestino"))));
  fs::AttendiCancellazioni();
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_EQ(
      QDir(dir.Path(QStringLiteral(".cestino"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
      QStringList());
  ThumbStripModel strip;
  strip.ThumbReadAhead(files);
  for (const QString& f : files) strip.ThumbInsertFile(strip.ThumbCount(), f);
  EXPECT_EQ(strip.ThumbCount(), 3);
  EXPECT_FALSE(strip.ThumbPicture(2).isNull());
  std::printf("FATTO\n");
  std::fflush(stdout);
}

TEST(FreeThreads, UnderALimitOnThreadsPaintingAndSharedWorkEndAndSoDoesTheProcess) {
  const prova::FiglioAParte f =
      prova::EseguiFiglioAParte(QStringLiteral("FreeThreadsChild.UnderAThreadLimit"),
                                {{QStringLiteral("Q4_SENZA_THREAD"), QStringLiteral("1")}}, 60000);
  const std::string racconto = f.racconto.toStdString();
  ASSERT_TRUE(f.finito) << racconto;
  ASSERT_EQ(f.stato, QProcess::NormalExit) << racconto;
  EXPECT_EQ(f.codice, 0) << racconto;
  EXPECT_TRUE(f.uscita.contains(QStringLiteral("LIMITE "))) << racconto;
  EXPECT_TRUE(f.uscita.contains(QStringLiteral("FATTO"))) << racconto;
}

}  // namespace
}  // namespace q4::imaging
