#pragma once
// The application's windows, one instance each, loaded on first use and gone once unloaded:
//   forms().FormMsg().ShowModal();
// A subsystem adds its windows here (a forward declaration and a member); the member bears
// the window's name, so the type is named qualified. Include the window's own header where
// it is shown. The registry itself is built in app/Forms.cpp, the one file that includes
// every window.
#include "platform/forms/form.h"

namespace q4 {

class FormMsg;
class FormMsgFotoMin;
class FormMsgRotate;
class FormCRTLavviso;
class FormMsgInput;
class FormAlbum_libero;
class FormParametriStoria;
class FormMsgError;
class FormCartelle;
class FormSceltaFoto;
class FormCancellaFotoNavig;
class FormFormatoPagina;
class FormTipoStampante;
class FormTipoComposizione;
class FormNuovoAlbum;
class FormTesti;
class FormTestiCopertina;
class FormSceltaColori;
class FormSfondiPersonali;
class FormSalvaPersonal;
class FormSalvaPersonalRestore;
class FormSalvaNomeCartella;
class FormParametri;
class FormEffetti;
class FormNuovoAutoComponi;
class FormApri;
class FormSalva;
class FormPercorso;
class FormScegliAlbum;
class FormModifica_foto;
class FormRitaglio;
class FormModifica_OcchiRossi;
class FormIngrandisciFoto;
class FormAperturaAffilia;
class FormCopertina;
namespace imaging {
class ThumbStripModel;
}
class FormPagineAccoppiate;
class FormStampa;
class FormAnteprimaVideo;
namespace diagnostica {
class Form1;
}

struct Forms {
  Forms();
  ~Forms();
  Forms(const Forms&) = delete;
  Forms& operator=(const Forms&) = delete;

  // Destroys every loaded window at once, without its events (tests, between cases).
  void reset();

  // ---- foundation: common dialogs and notices ---------------------------------------------
  ui::FormSlot<q4::FormMsg> FormMsg;
  ui::FormSlot<q4::FormMsgFotoMin> FormMsgFotoMin;
  ui::FormSlot<q4::FormMsgRotate> FormMsgRotate;
  ui::FormSlot<q4::FormCRTLavviso> FormCRTLavviso;
  ui::FormSlot<q4::FormMsgInput> FormMsgInput;

  // ---- page editor: the main window and its settings dialog -------------------------------
  ui::FormSlot<q4::FormAlbum_libero> FormAlbum_libero;
  ui::FormSlot<q4::FormParametriStoria> FormParametriStoria;

  // ---- project storage: the album check's error window and the layer diagnostic window ----
  // ---- print rendering: the print dialogs and the render window ------------------------------
  ui::FormSlot<q4::FormPagineAccoppiate> FormPagineAccoppiate;
  ui::FormSlot<q4::FormStampa> FormStampa;
  ui::FormSlot<q4::FormAnteprimaVideo> FormAnteprimaVideo;

  ui::FormSlot<q4::FormMsgError> FormMsgError;
  ui::FormSlot<q4::diagnostica::Form1> Form1;

  // ---- photo intake and new album -----------------------------------------------------------
  ui::FormSlot<q4::FormCartelle> FormCartelle;
  ui::FormSlot<q4::FormSceltaFoto> FormSceltaFoto;
  ui::FormSlot<q4::FormCancellaFotoNavig> FormCancellaFotoNavig;
  ui::FormSlot<q4::FormFormatoPagina> FormFormatoPagina;
  ui::FormSlot<q4::FormTipoStampante> FormTipoStampante;
  ui::FormSlot<q4::FormTipoComposizione> FormTipoComposizione;
  ui::FormSlot<q4::FormNuovoAlbum> FormNuovoAlbum;
  // ---- personal backgrounds: the collection's window, its backup and restore ------------------
  ui::FormSlot<q4::FormSfondiPersonali> FormSfondiPersonali;
  ui::FormSlot<q4::FormSalvaPersonal> FormSalvaPersonal;
  ui::FormSlot<q4::FormSalvaPersonalRestore> FormSalvaPersonalRestore;
  ui::FormSlot<q4::FormSalvaNomeCartella> FormSalvaNomeCartella;

  // ---- file commands: the album list, the name, folder and archive windows, the parameters ----
  ui::FormSlot<q4::FormParametri> FormParametri;

  // ---- automatic composition: the options dialog and the photo picker ----------------------
  ui::FormSlot<q4::FormEffetti> FormEffetti;
  ui::FormSlot<q4::FormNuovoAutoComponi> FormNuovoAutoComponi;
  ui::FormSlot<q4::FormApri> FormApri;
  ui::FormSlot<q4::FormSalva> FormSalva;
  ui::FormSlot<q4::FormPercorso> FormPercorso;
  ui::FormSlot<q4::FormScegliAlbum> FormScegliAlbum;
  // ---- texts: the text dialogs of the pages and of the cover, the colour picker ------------
  ui::FormSlot<q4::FormTesti> FormTesti;
  ui::FormSlot<q4::FormTestiCopertina> FormTestiCopertina;
  ui::FormSlot<q4::FormSceltaColori> FormSceltaColori;
  // ---- photo editing: colour and tone, crop, red eyes, the enlarged view ------------------
  ui::FormSlot<q4::FormModifica_foto> FormModifica_foto;
  ui::FormSlot<q4::FormRitaglio> FormRitaglio;
  ui::FormSlot<q4::FormModifica_OcchiRossi> FormModifica_OcchiRossi;
  ui::FormSlot<q4::FormIngrandisciFoto> FormIngrandisciFoto;
  // ---- online services: the affiliation dialog ----------------------------------------------
  ui::FormSlot<q4::FormAperturaAffilia> FormAperturaAffilia;
  // ---- cover editor --------------------------------------------------------------------------
  ui::FormSlot<q4::FormCopertina> FormCopertina;
};

// The cover editor shown modally over the page editor, its photo strip copied from the page
// editor's; DialogoAnnullato is left false only by its OK.
void MostraFormCopertina(const imaging::ThumbStripModel* strisciaFotoEditore);

Forms& forms();
// reset() of the registry and the deletion of the windows already unloaded (top level only).
void resetForms();

}  // namespace q4
