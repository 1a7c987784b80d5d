#include "app/Avvio.h"

#include "app/ApritorePdf.h"
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "platform/forms/outofmemory.h"
#include "print/FormAnteprimaVideo.h"

namespace q4 {

bool AvviaProgramma() {
  InstallaApritorePdf();
  // A command that runs out of memory is refused, and the user told what to do.
  ui::SetOutOfMemoryNotice(AvvisoMemoriaInsufficiente);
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
