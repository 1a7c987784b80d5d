#pragma once
// The table of the personal backgrounds known to the open album (SfondiPersonaliAlbum): first
// the album's own copies in the working folder (origin "P"), then the program's collection
// (origin "G"). Rows 0 to 200 at least, more when the collection has more, columns 0 to 6
// (RoutineFoto.h names the columns); row 0 is never used and the first row whose folder column
// is empty ends the table. The page builders
// find a background's pictures through it, the backgrounds strip lists it, and the save keeps
// in the album the backgrounds it marks in use.
#include "album/RoutineFoto.h"

namespace q4 {

inline constexpr int RigheSfondiPersonali = 201;  // rows 0 to 200: the table's least size

struct StatoSfondiPersonali {
  TabellaSfondiPersonali SfondiPersonaliAlbum =
      TabellaSfondiPersonali(static_cast<std::size_t>(RigheSfondiPersonali));

  // The backup and restore windows: the help picture stays hidden for the rest of the run once
  // its timer hid it; the new-folder step's parent folder and the name confirmed.
  bool AiutoBackupVisto = false;
  QString PercorsoPadre;
  QString NomeNuovaCartella;
};

StatoSfondiPersonali& sfondiPersonali();
void resetSfondiPersonali();

// The rows in use: 1 up to the row before the first one whose folder column is empty (never
// beyond the table, nor beyond the rows a 16-bit row number reaches).
int NumeroRigheSfondi(const TabellaSfondiPersonali& tabella);

}  // namespace q4
