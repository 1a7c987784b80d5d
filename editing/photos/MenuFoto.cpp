/*
 * Looks up the photo entries of a popup by name, then sets which are enabled from the selected
 * photo's slot. The lookup result is a plain set of pointers that the two later functions take,
 * and any of them may be null.
 */
#include "editing/photos/MenuFoto.h"

#include "album/DatiAlbum.h"
#include "editing/canvas/StatoCanvas.h"
#include "platform/forms/popupmenu.h"

namespace q4 {

namespace {

// Accepts null because the two editors' popups need not have the same entries.
void Abilita(ui::MenuItem* voce, bool abilitata) {
  if (voce) voce->SetEnabled(abilitata);
}

}  // namespace

VociMenuFoto VociMenuFotoDi(const ui::MenuItem& m) {
  const auto voce = [&m](const char* nome) { return m.Find(QString::fromLatin1(nome)); };
  VociMenuFoto v;
  v.VediFoto = voce("Mn_opzione_VediFoto");
  v.Ritaglio = voce("Mn_opzione_Ritaglio");
  v.Ruota = voce("Mn_opzione_Ruota");
  v.RuotaOFF = voce("Mn_opzione_RuotaOFF");
  v.Ombra = voce("Mn_opzione_Ombra");
  v.ombraOFF = voce("Mn_opzione_ombraOFF");
  v.TogliMaschera = voce("Mn_opzione_TogliMaschera");
  v.TogliCornice = voce("Mn_opzione_TogliCornice");
  v.Modifica = voce("Mn_opzione_Modifica");
  v.Occhi = voce("Mn_opzione_Occhi");
  v.PortaPrimo = voce("Mn_opzione_PortaPrimo");
  v.PortaSu = voce("Mn_opzione_PortaSu");
  v.PortaGIU = voce("Mn_opzione_PortaGIU");
  v.PortaFondo = voce("Mn_opzione_PortaFondo");
  v.Ripristina = voce("Mn_opzione_Ripristina");
  v.blocca = voce("Mn_opzione_blocca");
  v.Sblocca = voce("Mn_opzione_Sblocca");
  v.Cancella = voce("Mn_opzione_cancella");
  v.storia = voce("Mnu_storia");
  return v;
}

// Works in two passes: all the entries first follow the selection, then the slot narrows those
// that depend on its state. For a locked photo turned by 90 with Ombra 0, Sblocca, RuotaOFF and
// Ombra stay on while blocca, Ruota and ombraOFF go off. The history entry is not touched here.
void AbilitaVociFoto(const VociMenuFoto& v, bool fotoSelezionata, const DatiFoto* slot) {
  for (ui::MenuItem* voce :
       {v.VediFoto, v.Ritaglio, v.Ruota, v.RuotaOFF, v.Ombra, v.ombraOFF, v.TogliMaschera,
        v.TogliCornice, v.Modifica, v.Occhi, v.PortaPrimo, v.PortaSu, v.PortaGIU, v.PortaFondo,
        v.Ripristina, v.blocca, v.Sblocca, v.Cancella})
    Abilita(voce, fotoSelezionata);
  // Stopping here on a null slot leaves the first pass as the result.
  if (!fotoSelezionata || !slot) return;
  Abilita(v.TogliMaschera, !slot->Maschera.isEmpty());
  Abilita(v.TogliCornice, !slot->Cornice.isEmpty());
  Abilita(v.blocca, slot->Bloccata == Falso);
  Abilita(v.Sblocca, slot->Bloccata != Falso);
  Abilita(v.Ruota, slot->Rotazione == 0);
  Abilita(v.RuotaOFF, slot->Rotazione != 0);
  Abilita(v.Ombra, slot->Ombra != 1);
  Abilita(v.ombraOFF, slot->Ombra == 1);
}

void ControllaOpzioniMenu(const VociMenuFoto& v, bool fotoSelezionata, const DatiFoto* slot) {
  AbilitaVociFoto(v, fotoSelezionata, slot);
  if (v.storia && statoCanvas().StoriaAttiva == Falso) v.storia->SetVisible(false);
}

}  // namespace q4
