#pragma once
// The installation notice: one fixed window asking the user to pause the antivirus.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace avviso {

class Form1 : public QWidget {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);

  QLabel* Label1;
  QPushButton* Command1;

  static const char* const TestoAvviso;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Form_Load();
  void Command1_Click();
};

// The program's icon, drawn here so that the notice ships no picture of anyone else's.
QIcon IconaProgramma();

}  // namespace avviso
