#pragma once
// The shared state of the photo intake and the new-album dialogs, one instance for the run,
// reached through nuovoAlbum(); the tests start each case from resetNuovoAlbum().
//
// The values the dialogs write elsewhere stay where their owners keep them: the format, printer
// type, name and page count in album(), the layout suffix, print model and contact-sheet flag in
// progetto(), DialogoAnnullato, FormAttivo and the message protocol in fondazione(),
// PaginaFinale in statoPagine(), RigheInfoAlbum in progetto().
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "album/DatiAlbum.h"

namespace ui {
class ListBox;
}

namespace q4 {

namespace imaging {
class ThumbStripModel;
}

struct StatoNuovoAlbum {
  QString CartellaScelta;            // the folder last chosen in a folder tree
  QString FotoScelta;                // the photo the single photo chooser returned
  std::int16_t FotoCaricate = 0;     // set to 0 by every folder loading
  std::int16_t FotoSelezionate = 0;  // photos in the single photo chooser's strip
  std::uint8_t FotoPerPagina = 6;    // the name dialog's photo counter: photos a page
  std::int16_t PagineDialogo = 0;    // the name dialog's photo counter: pages with photos

  // Services of windows built elsewhere, reached through one entry each; empty entries are
  // skipped. The cover editor's photo strip while the cover editor is open (it receives the new
  // copies too).
  std::function<imaging::ThumbStripModel*()> StrisciaFotoCopertina;

  // ---- the new album asked for ---------------------------------------------------------------
  Flag ChiediTipoStampante = Falso;  // the new-album command asks for the printer type
  std::int16_t PagineRichieste = 0;  // album page count asked for in the page-count panel
};

StatoNuovoAlbum& nuovoAlbum();
void resetNuovoAlbum();

// Appends a line to the page editor's choice list ListaScelte, when the window is loaded; the
// list grows to show every line.
void AggiungiRigaScelte(const QString& riga);
// The choice list as high as its lines (16 pixels each, one more for the frame), 32 at least, so
// the choices made so far read without scrolling.
void AdattaAltezzaScelte(ui::ListBox& lista);

}  // namespace q4
