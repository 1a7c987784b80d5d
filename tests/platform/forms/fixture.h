#pragma once
// Shared by the windows-layer tests: a fixture that turns a forgotten modal or menu into a
// test failure, and a picture tile drawn in code.

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include "platform/forms/forms.h"

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::SetUnhandledAction([this](const QString& what) { unhandled << what; });
  }
  void TearDown() override {
    ui::testing::SetUnhandledAction({});
    ui::testing::SetModalHook({});
    ui::testing::SetPopupHook({});
    ui::DeleteUnloadedForms();
    EXPECT_TRUE(unhandled.isEmpty()) << unhandled.join('\n').toStdString();
  }
  QStringList unhandled;
};

// A flat tile with a one-pixel darker edge and an optional caption.
inline QPixmap Tile(int w, int h, QColor fill, const QString& caption = {}) {
  QPixmap p(w, h);
  p.fill(fill);
  QPainter g(&p);
  g.setPen(fill.darker(160));
  g.drawRect(0, 0, w - 1, h - 1);
  if (!caption.isEmpty()) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(h / 2);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::black);
    g.drawText(QRect(0, 0, w, h), Qt::AlignCenter, caption);
  }
  return p;
}
