#pragma once
// The module state of the online services: the edition name the version request sends and what
// the last version request left. One instance for the run, reached through online(); the tests
// start each case from resetOnline().
//
// The photographer's affiliation code held in memory is project storage's
// (progetto().CodiceFotografo), since the save writes it into the project file.
#include <QString>

#include "album/DatiAlbum.h"

namespace q4 {

struct StatoOnline {
  QString Edizione;  // the edition folder name sent as "cartella": "Clienti" after start-up
  // The last version request got a non-empty answer.
  Flag ServerRaggiungibile = Falso;
  QString VersioneServer;  // its "versione" field; empty when it got none
  // The last version request reached the server, whose answer could not be used.
  bool RispostaNonValida = false;
  // Why the last request gave nothing (Italian; names the host at most). Never shown as it is.
  QString MotivoUltimaRichiesta;
};

StatoOnline& online();
void resetOnline();

}  // namespace q4
