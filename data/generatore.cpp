// Generates the installation data of QUARNELO4 into the program folder given as argument.
#include <QGuiApplication>
#include <cstdio>

#include "data/generatore.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "uso: q4datagen <cartella programma>\n");
    return 2;
  }
  const QString cartella = QString::fromLocal8Bit(argv[1]);
  return q4data::GeneraTutto(cartella) && q4data::GeneraStampa(cartella) ? 0 : 1;
}
