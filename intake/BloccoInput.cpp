/*
 * Drops user input by installing each instance as an event filter on the application object, and
 * counts the live ones for Attivo.
 */
#include "intake/BloccoInput.h"

#include <QCoreApplication>
#include <QEvent>

namespace q4 {

namespace {
// Instances may overlap; input flows again once the last one is gone.
int attivi = 0;
}

BloccoInput::BloccoInput() {
  ++attivi;
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

BloccoInput::~BloccoInput() {
  --attivi;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool BloccoInput::Attivo() { return attivi > 0; }

bool BloccoInput::eventFilter(QObject*, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    // Dropped too, so a window cannot be closed under the running step.
    case QEvent::Close:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace q4
