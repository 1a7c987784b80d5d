// The progress panel of the window's long steps, as its users see it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <cmath>
#include <initializer_list>

#include "editor/FormAlbum_libero.h"
#include "platform/forms/controls.h"
#include "project/Avanzamento.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class Avanzamento : public ProvaFinestra {};

// The paints the panel and its bar receive.
class Dipinti : public QObject {
 public:
  explicit Dipinti(std::initializer_list<QWidget*> w) {
    for (QWidget* x : w) x->installEventFilter(this);
  }
  int n = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++n;
    return false;
  }
};

void Eventi() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A step over in a moment (a few pages added) never paints its panel, which would only flash;
// a step still running after a fifth of a second shows the panel and its bar from its next step
// on, the bar where the step has got to.
TEST_F(Avanzamento, IlPannelloDiUnPassoBreveNonLampeggiaQuelloDiUnPassoLungoSiVede) {
  FormAlbum_libero& f = Carica();
  f.Show();
  Eventi();
  Dipinti dipinti{f.Picture5, f.PictBarrettaEsterna, f.PictBarrettaInterna};
  const q4::Avanzamento a = f.AvanzamentoFinestra();

  a.pannello(true);
  a.didascalia(QStringLiteral("aggiorna le pagine..."));
  for (int i = 1; i <= 12; ++i) {
    a.barra(i, 12);
    a.eventi();
  }
  a.pannello(false);
  Eventi();
  EXPECT_EQ(dipinti.n, 0) << "un passo breve non mostra il pannello";
  EXPECT_FALSE(f.Picture5->isVisible());

  a.pannello(true);
  a.barra(1, 4);
  a.eventi();
  QThread::msleep(250);
  a.barra(2, 4);
  a.eventi();
  Eventi();
  EXPECT_GT(dipinti.n, 0) << "un passo lungo mostra il pannello";
  EXPECT_TRUE(f.Picture5->isVisible());
  const int larghezza = f.PictBarrettaInterna->ScaleWidth();
  EXPECT_EQ(f.PictBarrettaInterna->Left(), int(std::lround(-larghezza + larghezza * 2 / 4.0)));

  // Put up again, the panel is held again for its own first moments.
  a.pannello(false);
  Eventi();
  const int prima = dipinti.n;
  a.pannello(true);
  a.barra(1, 2);
  a.eventi();
  a.pannello(false);
  Eventi();
  EXPECT_EQ(dipinti.n, prima);
}

}  // namespace
}  // namespace q4::prova
