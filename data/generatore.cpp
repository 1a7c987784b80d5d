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
  return q4data::GeneraTutto(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
