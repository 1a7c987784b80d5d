// QUARNELO4: the photo-book designer.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("QUARNELO4");
  QWidget finestra;
  finestra.setWindowTitle("QUARNELO4");
  finestra.resize(1024, 700);
  finestra.show();
  return app.exec();
}
