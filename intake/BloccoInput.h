#pragma once
// While a long step of a dialog runs and lets window events through, the user's input must not
// start a second step: for the life of a BloccoInput every mouse, key and wheel event of the
// application is dropped, while paints, timers and posted work go on, so the bar and its label
// keep moving.
#include <QObject>

namespace q4 {

class BloccoInput : public QObject {
 public:
  BloccoInput();
  ~BloccoInput() override;
  BloccoInput(const BloccoInput&) = delete;
  BloccoInput& operator=(const BloccoInput&) = delete;

  // True while one is alive.
  static bool Attivo();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace q4
