#pragma once
// The texts under test: a temporary home with its working folder, the font table built, an
// open album of 20 pages in the horizontal format (records 1 to 24) on page 3, a canvas
// standing for the page editor's and one for the cover editor's, and every shared state reset.
// The modal dialogs a test does not script fail it.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/imaging/ImageCanvas.h"
#include "tests/support/TempHome.h"

class QWidget;

namespace ui {
class Form;
}

namespace q4::prova {

class AmbienteTesti : public ConTempHome {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A text object on `tela` with the given properties (key, value), in order; its index.
  static int Oggetto(imaging::ImageCanvas& tela,
                     const std::vector<std::pair<const char*, QString>>& proprieta);
  static QString P(const imaging::ImageCanvas& tela, int i, const char* chiave);
  // Every property of every object, as "key=value" lines, for comparing two states.
  static QStringList Proprieta(const imaging::ImageCanvas& tela);

  // The messages FormMsg showed (line 1, line 2, the list lines), answered with OK.
  struct MessaggioVisto {
    QString riga1, riga2;
    QStringList elenco;
  };
  std::vector<MessaggioVisto> messaggi;
  // Called for every other modal form; empty: the test fails and the form is closed.
  std::function<void(ui::Form&)> modale;

  QString lavoro;
  imaging::ImageCanvas tela;     // stands for the page canvas
  imaging::ImageCanvas coperta;  // stands for the cover canvas
};

// A left click on a control, as the user gives it.
void Clic(QWidget* w);
// Mouse events with a position in the control's pixels: a press, a move, a release (left
// button).
void Premi(QWidget* w, QPoint p);
void Muovi(QWidget* w, QPoint p, bool premuto);
void Rilascia(QWidget* w, QPoint p);

}  // namespace q4::prova
