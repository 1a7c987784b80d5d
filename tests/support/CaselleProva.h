#pragma once
// A box of a window as the user types into it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include "platform/forms/controls.h"

namespace q4::prova {

// The window of `casella` is the one the user works in, as a click on it would make it.
inline void AttivaFinestra(ui::TextBox* casella) {
  if (casella->isActiveWindow()) return;
  casella->window()->activateWindow();
  QCoreApplication::processEvents();
}

// The text of `casella` after the user clicks into it, clicks again inside its text (the cursor
// there, nothing selected), presses Ctrl+A and types `testo`. A box that would not take the
// focus, or kept its text selected after the second click, fails the test.
inline QString DigitatoDopoCtrlA(ui::TextBox* casella, const QString& testo) {
  AttivaFinestra(casella);
  QTest::mouseClick(casella, Qt::LeftButton);
  EXPECT_TRUE(casella->hasFocus());
  QTest::mouseClick(casella, Qt::LeftButton, Qt::NoModifier, QPoint(2, casella->height() / 2));
  EXPECT_TRUE(casella->SelText().isEmpty());
  QTest::keyClick(casella, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(casella, testo);
  return casella->Text();
}

// The text of `casella` after the user, the focus elsewhere, clicks into it and types `testo`:
// what the box showed is replaced wherever the click fell.
inline QString DigitatoDopoClic(ui::TextBox* casella, const QString& testo) {
  AttivaFinestra(casella);
  casella->clearFocus();
  QTest::mouseClick(casella, Qt::LeftButton);
  EXPECT_TRUE(casella->hasFocus());
  QTest::keyClicks(casella, testo);
  return casella->Text();
}

}  // namespace q4::prova
