// What automatic albums one after another leave in memory once each is composed.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/TempHome.h"

namespace {

// Three albums of 24 photos of 15 MP, each from the picker's OK (the copies of the photos on
// every core) to its last page: once one is composed, what its copies and pages took is back
// with the system, so the process stays near its size before the first and the next album
// starts from there. Run in a child built without the sanitizers (tests/figli/
// FiglioComposizione.cpp): their allocator stands in for the program's and would hide what that
// one keeps.
TEST(MemoriaComposizione, AlbumsOneAfterAnotherGiveBackWhatTheirCompositionTook) {
  q4::prova::TempHome casa;
  ASSERT_TRUE(casa.valido());
  QTemporaryDir cartella;
  ASSERT_TRUE(cartella.isValid());
  QProcess figlio;
  figlio.start(QStringLiteral(Q4_FIGLIO_COMPOSIZIONE), {cartella.path()});
  ASSERT_TRUE(figlio.waitForFinished(240000));
  const QString out = QString::fromUtf8(figlio.readAllStandardOutput());
  const std::string tutto = (out + QString::fromUtf8(figlio.readAllStandardError())).toStdString();
  ASSERT_EQ(figlio.exitStatus(), QProcess::NormalExit) << tutto;
  ASSERT_EQ(figlio.exitCode(), 0) << tutto;
  EXPECT_FALSE(out.contains(QStringLiteral("sbagliato"))) << tutto;
  const QRegularExpressionMatch p =
      QRegularExpression(QStringLiteral("^prima (\\d+)$"), QRegularExpression::MultilineOption)
          .match(out);
  ASSERT_TRUE(p.hasMatch()) << tutto;
  const qint64 kbPrima = p.captured(1).toLongLong();
  // A composed album keeps some 65 MB: the pictures decoded lately for its pages (32 MB at most),
  // its records and its last page. What its copies and pages took used to stay, 240 MB and more
  // after the first album, and an album's copies left 40 to 130 MB more when its composition
  // began at once.
  constexpr qint64 kMargineKb = 96 * 1024;
  int album = 0;
  QRegularExpressionMatchIterator dopo = QRegularExpression(QStringLiteral("^dopo (\\d+) (\\d+)$"),
                                                            QRegularExpression::MultilineOption)
                                             .globalMatch(out);
  while (dopo.hasNext()) {
    const QRegularExpressionMatch d = dopo.next();
    ++album;
    EXPECT_LE(d.captured(2).toLongLong(), kbPrima + kMargineKb)
        << "dopo l'album " << d.captured(1).toStdString() << "\n"
        << tutto;
  }
  EXPECT_EQ(album, 3) << tutto;
}

}  // namespace
