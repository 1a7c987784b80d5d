#include "editing/photos/MenuFoto.h"

#include "album/DatiAlbum.h"
#include "platform/forms/popupmenu.h"

namespace q4 {

namespace {

void Abilita(ui::MenuItem* voce, bool abilitata) {
  if (voce) voce->SetEnabled(abilitata);
}

}  // namespace

void AbilitaVociFoto(const VociMenuFoto& v, bool fotoSelezionata, const DatiFoto* slot) {
  for (ui::MenuItem* voce :
       {v.VediFoto, v.Ritaglio, v.Ruota, v.RuotaOFF, v.Ombra, v.ombraOFF, v.TogliMaschera,
        v.TogliCornice, v.Modifica, v.Occhi, v.PortaPrimo, v.PortaSu, v.PortaGIU, v.PortaFondo,
        v.Ripristina, v.blocca, v.Sblocca})
    Abilita(voce, fotoSelezionata);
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

}  // namespace q4
