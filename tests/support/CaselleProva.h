#pragma once
// A box of a window as the user types into it.
#include <gtest/gtest.h>

#include <QString>
#include <QTest>

#include "platform/forms/controls.h"

namespace q4::prova {

// The text of `casella` after the user clicks into it, clicks again inside its text (the cursor
// there, nothing selected), presses Ctrl+A and types `testo`. A box that would not take the
// focus, or kept its text selected after the second click, fails the test.
inline QString DigitatoDopoCtrlA(ui::TextBox* casella, const QString& testo) {
  QTest::mouseClick(casella, Qt::LeftButton);
  EXPECT_TRUE(casella->hasFocus());
  QTest::mouseClick(casella, Qt::LeftButton, Qt::NoModifier, QPoint(2, casella->height() / 2));
  EXPECT_TRUE(casella->SelText().isEmpty());
  QTest::keyClick(casella, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(casella, testo);
  return casella->Text();
}

}  // namespace q4::prova
