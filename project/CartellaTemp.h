#pragma once
// Removing the working folder "progetti/Temp" with everything in it: at start-up, when an album
// is closed, at exit, and before a new or opened album builds its folder tree again.
#include "platform/fs/Esito.h"
#include "project/Avanzamento.h"
#include "project/Messaggio.h"

namespace q4 {

struct EsitoPulizia {
  bool riuscita = true;  // the working folder no longer exists (or never did)
  fs::Esito esito;       // the step that failed
  Messaggio messaggio;   // what the window shows when it failed
};

// Removes PercorsoLavoro: write protection is cleared throughout the tree first (links are not
// followed), then the folder goes as a whole. A folder that does not exist is no error. The
// folder must lie inside "progetti" of PercorsoDati and not be "progetti" itself; otherwise
// nothing is touched. On failure the message is the grave one the session cannot survive:
// "ATTENZIONE: si é verificato un grave errore durante la cancellazione della cartella
// temporanea!" with the error's description, and "La sessione di lavoro é stata gravemente
// compromessa, il programma verrà chiuso. ".
EsitoPulizia CancellaCartellaTemp(const Avanzamento& avanzamento = {});

// What a new or an opened album runs before it builds the working folder again: the clean-up
// above, and a stop with a clear message when anything of the old working folder is left, so
// the files of two albums never mix.
EsitoPulizia LiberaCartellaLavoro(const Avanzamento& avanzamento = {});

}  // namespace q4
