#pragma once
// The forced rebuild of the album (the canvas menu's "controllo generale dell'album con
// ricostruzione forzata delle pagine"): the working folder's derived page files are thrown away
// and made again from the page records, then the album check runs. The previews and thumbnails,
// the layer files and, when the album has texts, the object files of the album pages go; the
// front cover's "pagina 1.lyr" and "pagina 1.iev" stay, as nothing here could make them again.
// The saved album folder is not touched.
#include <functional>
#include <vector>

#include "album/DatiAlbum.h"
#include "project/Messaggio.h"

namespace q4 {

struct ServiziControlloForzato {
  // The question with "Annulla"; true for OK. Without it the rebuild goes on.
  std::function<bool(const Messaggio&)> Conferma;
  // True: the hourglass pointer; false: the normal pointer again.
  std::function<void(bool)> Clessidra;
  // Writes the shown page's files (salvaNavigPagina), so its objects file holds the canvas's
  // texts; AlbumModificato is kept across it.
  std::function<void()> salvaNavigPagina;
  // The text slots of the album pages gathered from their current object files (a page that
  // has no object file keeps the texts of its record), and the object files written again from
  // the slots.
  std::function<void()> costruisceTesti;
  std::function<void()> ricostruisceTesti;
  // The album check; empty: the check of the page editor window (ControlloGenerale).
  std::function<bool()> ControlloGenerale;
};

// The question asked first.
Messaggio DomandaControlloForzato();

// True when a text slot (1 to 20) of any record 1 to numeroPagine holds a text, that is a
// "TEXT|KIND|ANGLE" value with at least one "|".
bool AlbumConTesti(const std::vector<DatiPagina>& pagine, int numeroPagine);

// controlloForzato: false when the user said no (nothing changed), true once the rebuild ran.
bool controlloForzato(const ServiziControlloForzato& servizi = {});

}  // namespace q4
