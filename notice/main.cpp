// avviso: the notice shown during installation. It takes no arguments and touches no files.
#include <QApplication>

#include "notice/Form1.h"

int main() {
  // Whatever the installation passes is ignored: given the command line, Qt would take options
  // such as "-stylesheet", "-platform" or "-reverse" from it and change the window.
  static char nome[] = "avviso";
  int quanti = 1;
  char* argomenti[] = {nome, nullptr};
  QApplication app(quanti, argomenti);
  QApplication::setApplicationName("avviso");
  QApplication::setApplicationVersion("1.00");
  avviso::Form1 form;
  form.show();
  return app.exec();
}
