/*
 * Holds the program's single set of windows. forms() builds the set at its first call and hands
 * out the same object from then on. resetForms() empties its members and then has the unloaded
 * forms deleted, while the set itself stays in place.
 */
#include "foundation/Forms.h"

#include "autocompose/FormEffetti.h"
#include "autocompose/FormNuovoAutoComponi.h"
#include "backgrounds/FormSalvaPersonal.h"
#include "backgrounds/FormSfondiPersonali.h"
#include "cover/FormCopertina.h"
#include "editor/FormAlbum_libero.h"
#include "editor/FormParametriStoria.h"
#include "filecmds/FinestreFile.h"
#include "filecmds/FormParametri.h"
#include "foundation/FormCRTLavviso.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/FormMsgInput.h"
#include "foundation/FormMsgRotate.h"
#include "intake/FormCancellaFotoNavig.h"
#include "intake/FormCartelle.h"
#include "intake/FormNuovoAlbum.h"
#include "intake/FormSceltaFoto.h"
#include "intake/FormSceltaNuovoAlbum.h"
#include "online/FormAperturaAffilia.h"
#include "photoedit/FormIngrandisciFoto.h"
#include "photoedit/FormModifica_OcchiRossi.h"
#include "photoedit/FormModifica_foto.h"
#include "photoedit/FormRitaglio.h"
#include "print/FormAnteprimaVideo.h"
#include "print/FormPagineAccoppiate.h"
#include "print/FormStampa.h"
#include "project/Form1Diagnostica.h"
#include "project/FormMsgError.h"
#include "texts/FormSceltaColori.h"
#include "texts/FormTesti.h"

namespace q4 {

// Defaulted here, where the window headers above give the complete types the members may need to
// be built and destroyed.
Forms::Forms() = default;
Forms::~Forms() = default;

// The main window goes last, so its member is still in place while the others are released. A
// window added to Forms needs its line here too, or resetForms() passes it over.
void Forms::reset() {
  FormAperturaAffilia.reset();
  FormCopertina.reset();
  FormCartelle.reset();
  FormSceltaFoto.reset();
  FormCancellaFotoNavig.reset();
  FormFormatoPagina.reset();
  FormTipoStampante.reset();
  FormTipoComposizione.reset();
  FormNuovoAlbum.reset();
  FormSceltaColori.reset();
  FormTestiCopertina.reset();
  FormTesti.reset();
  FormIngrandisciFoto.reset();
  FormModifica_OcchiRossi.reset();
  FormRitaglio.reset();
  FormModifica_foto.reset();
  FormMsg.reset();
  FormMsgFotoMin.reset();
  FormMsgRotate.reset();
  FormCRTLavviso.reset();
  FormMsgInput.reset();
  FormAnteprimaVideo.reset();
  FormStampa.reset();
  FormPagineAccoppiate.reset();
  FormMsgError.reset();
  Form1.reset();
  FormParametriStoria.reset();
  FormSalvaNomeCartella.reset();
  FormSalvaPersonal.reset();
  FormSalvaPersonalRestore.reset();
  FormSfondiPersonali.reset();
  FormParametri.reset();
  FormEffetti.reset();
  FormNuovoAutoComponi.reset();
  FormApri.reset();
  FormSalva.reset();
  FormPercorso.reset();
  FormScegliAlbum.reset();
  FormAlbum_libero.reset();
}

// Hands the pointer on as it comes, null included, and keeps the need for the cover window's
// header in this file.
void MostraFormCopertina(const imaging::ThumbStripModel* strisciaFotoEditore) {
  MostraCopertina(strisciaFotoEditore);
}

Forms& forms() {
  // Never destroyed: windows must not be deleted after the application object has gone.
  static auto* f = new Forms;
  return *f;
}

// The members are emptied before the deletion, so none of them still holds its form when the
// unloaded ones go. References to the set stay valid, but a reference to a window taken earlier
// must not be used afterwards.
void resetForms() {
  forms().reset();
  ui::DeleteUnloadedForms();
}

}  // namespace q4
