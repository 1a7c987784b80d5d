#pragma once
// Input as a fast typist gives it: key presses and releases (and clicks) put in the window
// system's queue all at once, behind each other, before the program handles the first of them,
// the way a keyboard fills the queue while a handler still runs. The window system then hands
// them to the program in the next pass of the event loop, through the same path as real input
// (QTest's keys, by contrast, are delivered at once, one by one).
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <QWindow>

// Qt's own entry into that queue, from its platform interface (the private headers).
#include <qpa/qwindowsysteminterface.h>

namespace q4::prova {

// The Qt key of a character the boxes take (digits, letters, "," "-" "." "/", "\r" Enter, "\b"
// Backspace).
inline int TastoDelCarattere(QChar c) {
  if (c == u'\r' || c == u'\n') return Qt::Key_Return;
  if (c == u'\b') return Qt::Key_Backspace;
  if (c.isLetter()) return Qt::Key_A + (c.toUpper().unicode() - 'A');
  return c.unicode();  // digits and punctuation: Qt's key is the character's code
}

// One press and release of `tasto` queued for the window of `w`.
inline void AccodaTasto(QWidget* w, int tasto, const QString& testo = {},
                        Qt::KeyboardModifiers mod = Qt::NoModifier) {
  QWindow* finestra = w->window()->windowHandle();
  using Coda = QWindowSystemInterface;
  Coda::handleKeyEvent<Coda::AsynchronousDelivery>(finestra, QEvent::KeyPress, tasto, mod, testo,
                                                   false, 1);
  Coda::handleKeyEvent<Coda::AsynchronousDelivery>(finestra, QEvent::KeyRelease, tasto, mod, testo,
                                                   false, 1);
}

// Every character of `testo` typed, press and release, queued for the window of `w`.
inline void AccodaTesto(QWidget* w, const QString& testo) {
  for (const QChar c : testo)
    AccodaTasto(w, TastoDelCarattere(c), c == u'\n' ? QStringLiteral("\r") : QString(c));
}

// A click of the left button queued at `punto` of the control `w` (press and release).
inline void AccodaClic(QWidget* w, QPoint punto) {
  QWidget* finestra = w->window();
  const QPointF locale = w->mapTo(finestra, punto);
  const QPointF globale = finestra->mapToGlobal(locale);
  using Coda = QWindowSystemInterface;
  Coda::handleMouseEvent<Coda::AsynchronousDelivery>(
      finestra->windowHandle(), locale, globale, Qt::LeftButton, Qt::LeftButton,
      QEvent::MouseButtonPress, Qt::NoModifier, Qt::MouseEventNotSynthesized);
  Coda::handleMouseEvent<Coda::AsynchronousDelivery>(
      finestra->windowHandle(), locale, globale, Qt::NoButton, Qt::LeftButton,
      QEvent::MouseButtonRelease, Qt::NoModifier, Qt::MouseEventNotSynthesized);
}

// The same characters posted to the window one behind the other (Qt's posted events), the
// other way events can wait behind the one being handled.
inline void PostaTesto(QWidget* w, const QString& testo) {
  QWindow* finestra = w->window()->windowHandle();
  for (const QChar c : testo) {
    const int tasto = TastoDelCarattere(c);
    const QString t = c == u'\n' ? QStringLiteral("\r") : QString(c);
    QCoreApplication::postEvent(finestra, new QKeyEvent(QEvent::KeyPress, tasto, {}, t));
    QCoreApplication::postEvent(finestra, new QKeyEvent(QEvent::KeyRelease, tasto, {}, t));
  }
}

// The program takes what waits: the window system's queue and the posted events are handed out
// one after the other, as a pass of the event loop does (from outside the loop's own dispatch,
// so that a handler that lets events run meets the input still waiting), then the event loop
// runs until both are through.
inline void LasciaArrivare() {
  QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
  for (int i = 0; i < 50; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    if (QWindowSystemInterface::windowSystemEventsQueued() == 0) break;
  }
  QCoreApplication::processEvents();
}

}  // namespace q4::prova
