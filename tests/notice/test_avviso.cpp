#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "notice/Form1.h"

using avviso::Form1;

TEST(Avviso, ShowsTheNoticeFromTheFirstAppearance) {
  Form1 f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "avviso");
  EXPECT_EQ(f.Label1->text(),
            QString::fromUtf8("Per evitare conflitti durante la procedura d'installazione, "
                              "disattivare temporaneamente l'antivirus prima di proseguire con "
                              "l'installazione di questo software."));
  EXPECT_TRUE(f.Label1->wordWrap());
  EXPECT_TRUE(f.Label1->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(f.Label1->palette().color(QPalette::WindowText), QColor(192, 0, 0));
  EXPECT_TRUE(f.Label1->font().bold());
  EXPECT_EQ(f.Command1->text(), "CONTINUA");
  EXPECT_EQ(f.size(), QSize(434, 185));
  EXPECT_EQ(f.Label1->geometry(), QRect(22, 20, 387, 102));
  EXPECT_EQ(f.Command1->geometry(), QRect(135, 135, 168, 40));
  // The label's wrapped text fits in the label: nothing of the notice is cut off.
  const QRect need = f.Label1->fontMetrics().boundingRect(
      QRect(0, 0, f.Label1->width(), 10000), Qt::TextWordWrap | Qt::AlignHCenter, f.Label1->text());
  EXPECT_LE(need.height(), f.Label1->height());
}

// Both ways out end the program's event loop.
TEST(Avviso, ContinuaEndsTheProgram) {
  Form1 f;
  f.show();
  QTimer::singleShot(0, [&] { QTest::mouseClick(f.Command1, Qt::LeftButton); });
  QTimer guard;
  guard.setSingleShot(true);
  bool hung = false;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    hung = true;
    QCoreApplication::exit(1);
  });
  guard.start(20000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(hung);
}

TEST(Avviso, CloseBoxEndsTheProgram) {
  Form1 f;
  f.show();
  QTimer::singleShot(0, [&] { f.close(); });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(20000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
}
