#include "app/Avvio.h"

#include "app/ApritorePdf.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/Forms.h"
#include "print/FormAnteprimaVideo.h"

namespace q4 {

bool AvviaProgramma() {
  InstallaApritorePdf();
  FormAlbum_libero& finestra = forms().FormAlbum_libero();
  if (ProgrammaTerminato()) return false;
#ifdef Q4_EDIZIONE_LABORATORIO
  // What print jobs killed on an earlier run left beside the prints goes, and the prints they
  // had set aside come back.
  RipulisciStampeInterrotte();
#endif
  finestra.Show();
  return !ProgrammaTerminato();
}

}  // namespace q4
