// avviso: the notice shown during installation. It takes no arguments and touches no files.
#include <QApplication>

#include "notice/Form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("avviso");
  QApplication::setApplicationVersion("1.00");
  avviso::Form1 form;
  form.show();
  return app.exec();
}
