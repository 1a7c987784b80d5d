#pragma once
// Removing the working folder "progetti/Temp" with everything in it: at start-up, when an album
// is closed, at exit, and before a new or opened album builds its folder tree again.
#include <QString>

#include "platform/fs/Esito.h"
#include "platform/fs/FileSystem.h"
#include "project/Avanzamento.h"
#include "project/Messaggio.h"

namespace q4 {

struct EsitoPulizia {
  bool riuscita = true;  // the working folder no longer exists (or never did)
  fs::Esito esito;       // the step that failed
  Messaggio messaggio;   // what the window shows when it failed
};

// The mark of a clean close, a hidden empty file in the working folder: nothing in the folder is
// needed any more, so the next start deletes it without keeping it aside.
inline constexpr const char* MarcaChiusuraRegolare = ".chiusura regolare";
// Writes the mark into the working folder when it exists; false when it cannot be written.
bool SegnaChiusuraRegolare(const QString& percorsoLavoro);

// Deletes the tree of a working folder (the one in use or one set aside), read-only files too:
// the records of the history steps first, as the history deletes them (a step whose record will
// not go keeps the files it tells of), the clean-close mark last. A deletion stopped halfway then
// never leaves a record that tells of files gone, nor a folder of a clean close that looks left
// by a crash. Stops at the first entry that will not go, and returns its refusal.
fs::Esito CancellaAlberoLavoro(const fs::FileSystem& fs, const QString& cartella);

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
