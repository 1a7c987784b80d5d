#pragma once
// The photo entries of a canvas popup (show, crop, turn, shadow, mask and frame removal, edit,
// red eyes, order, restore, lock), as the popup is opened.
namespace ui {
class MenuItem;
}

namespace q4 {

struct DatiFoto;

struct VociMenuFoto {
  ui::MenuItem *VediFoto = nullptr, *Ritaglio = nullptr, *Ruota = nullptr, *RuotaOFF = nullptr,
               *Ombra = nullptr, *ombraOFF = nullptr, *TogliMaschera = nullptr,
               *TogliCornice = nullptr, *Modifica = nullptr, *Occhi = nullptr,
               *PortaPrimo = nullptr, *PortaSu = nullptr, *PortaGIU = nullptr,
               *PortaFondo = nullptr, *Ripristina = nullptr, *blocca = nullptr, *Sblocca = nullptr;
  // The delete entry (the cover's popup has one, never shown) and the history entry.
  ui::MenuItem *Cancella = nullptr, *storia = nullptr;
};

// The photo entries of a popup found by the names both editors give them ("Mn_opzione_VediFoto"
// ... "Mn_opzione_cancella", "Mnu_storia"); an entry the popup lacks stays null.
VociMenuFoto VociMenuFotoDi(const ui::MenuItem& menu);

// Without a selected photo every entry is off. With one every entry is on, and those that
// undo something only where the photo `slot` has it: mask and frame removal, lock or unlock,
// turn or undo the turn, shadow or no shadow. A slot that cannot be read leaves them on.
void AbilitaVociFoto(const VociMenuFoto& voci, bool fotoSelezionata, const DatiFoto* slot);

// The photo entries of either editor's popup just before it opens, for the selected photo
// (`slot`, of FotoCorrente; `fotoSelezionata` false for the background or no photo): the
// entries as AbilitaVociFoto sets them, and the history entry hidden once the history is off
// (nothing shows it again while the window lives).
void ControllaOpzioniMenu(const VociMenuFoto& voci, bool fotoSelezionata, const DatiFoto* slot);

}  // namespace q4
