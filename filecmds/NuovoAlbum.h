#pragma once
// The order of the new-album dialogs: format, printer type (not for a square album), kind of
// composition (not for contact sheets), then for a free album its name and page count; for an
// automatic one the preparation, the name, the options and the photos; for contact sheets the
// preparation and the photos. A cancel goes back one step and takes the last line off the
// choices list; a cancelled format step ends the command without an album.
#include <QString>
#include <functional>

namespace q4 {

enum class StradaNuovoAlbum { Nessuna, Libera, Automatica, Provini };

struct PassiNuovoAlbum {
  // Each dialog: true when the user made a choice.
  std::function<bool()> Formato, Stampante, Composizione, Nome, Effetti, Foto;
  // What the choices say.
  std::function<bool()> Quadrato, Provini, Automatica;
  std::function<void()> TogliUltimaRiga;
  std::function<void()> NascondiLista;
  // The step before the composition dialog, the contact-sheet preset, the editor's preparation,
  // the fixed options of contact sheets (after their photo step, whatever its result).
  std::function<void()> PrimaDellaComposizione, PresetProvini, Preparazione, OpzioniProvini;
  // The photo step cancelled: the list hidden, the command no longer running.
  std::function<void()> FotoAnnullate;
};

StradaNuovoAlbum SequenzaNuovoAlbum(const PassiNuovoAlbum& p);

}  // namespace q4
