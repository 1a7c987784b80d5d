#pragma once
// The application's windows, one instance each, loaded on first use and gone once unloaded:
//   forms().FormMsg().ShowModal();
// A subsystem adds its windows here (a forward declaration and a member); the member bears
// the window's name, so the type is named qualified. Include the window's own header where
// it is shown.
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
class FormModifica_foto;
class FormRitaglio;
class FormModifica_OcchiRossi;
class FormIngrandisciFoto;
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
  ui::FormSlot<q4::FormMsgError> FormMsgError;
  ui::FormSlot<q4::diagnostica::Form1> Form1;

  // ---- photo editing: colour and tone, crop, red eyes, the enlarged view ------------------
  ui::FormSlot<q4::FormModifica_foto> FormModifica_foto;
  ui::FormSlot<q4::FormRitaglio> FormRitaglio;
  ui::FormSlot<q4::FormModifica_OcchiRossi> FormModifica_OcchiRossi;
  ui::FormSlot<q4::FormIngrandisciFoto> FormIngrandisciFoto;
};

Forms& forms();
// reset() of the registry and the deletion of the windows already unloaded (top level only).
void resetForms();

}  // namespace q4
