#pragma once
// Shared by the tests of the common dialogs: a fixture with a temporary home, the shared state
// and the window registry reset around each case, a forgotten modal turned into a failure,
// and small helpers to drive a window as the user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QTest>

#include "album/DatiAlbum.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/forms.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

class ConDialoghi : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    resetFondazione();
    resetAlbum();
    resetForms();
    AzzeraImmaginiMancanti();
    ui::testing::SetUnhandledAction([this](const QString& what) { nonGestiti << what; });
  }
  void TearDown() override {
    ui::testing::SetModalHook({});
    resetForms();
    ui::testing::SetUnhandledAction({});
    resetFondazione();
    resetAlbum();
    EXPECT_TRUE(nonGestiti.isEmpty()) << nonGestiti.join('\n').toStdString();
    ConTempHome::TearDown();
  }
  QStringList nonGestiti;
};

// The same picture as the store gives it, pixel for pixel.
inline bool StessaImmagine(const QPixmap& a, const QPixmap& b) {
  return !a.isNull() && a.toImage() == b.toImage();
}

// Mouse events as the window system delivers them: position in the widget's pixels, the button
// that changed and the buttons held.
inline void Premi(QWidget* w, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), b, held,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Muovi(QWidget* w, QPoint p, Qt::MouseButtons held) {
  QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, held,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Rilascia(QWidget* w, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
  QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), b, held,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Clic(QWidget* w, QPoint p = QPoint(5, 5)) {
  QTest::mouseClick(w, Qt::LeftButton, {}, p);
}

// A small JPEG of one colour.
inline bool ScriviJpeg(const QString& percorso, int l, int a, QColor colore) {
  QImage img(l, a, QImage::Format_RGB32);
  img.fill(colore);
  return img.save(percorso, "JPG", 95);
}

}  // namespace q4::prova
