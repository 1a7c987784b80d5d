/*
 * Runs the asset generators one after another on a single output folder and reports success only
 * when each of them does.
 */
#include <QDir>
#include <cstdio>

#include "data/generatore.h"
#include "data/generatori.h"

namespace q4data {

bool GeneraTutto(const QString& cartella) {
  if (!QDir().mkpath(cartella)) {
    std::fprintf(stderr, "q4datagen: impossibile creare la cartella %s\n", qPrintable(cartella));
    return false;
  }
  // The first generator to return false ends the chain, so those after it do not run.
  return GeneraPulsanti(cartella) && GeneraCornici(cartella) && TogliImmaginiAvanzate(cartella) &&
         GeneraModelliPagina(cartella) && GeneraImmaginiDialoghi(cartella) &&
         GeneraEffetti(cartella) && GeneraNavigatori(cartella) &&
         GeneraImpostazioniServer(cartella);
}

// Unlike GeneraTutto, this does not create `cartella` itself.
bool GeneraStampa(const QString& cartella) {
  return GeneraModelliStampa(cartella) && GeneraEffettiStampa(cartella);
}

}  // namespace q4data
