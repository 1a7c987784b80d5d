#pragma once
// What the sources of the main window's navigators and page commands share, for them alone:
//   FormAlbum_libero_Navigatori.cpp       the navigator tabs and the category menus they open, the
//                                         photo strip, the strips' fill and wiring;
//   FormAlbum_libero_Pagine.cpp           the page strip and the page change, the four page buttons
//                                         and the go-to box, the cover command, the page count and
//                                         the page move;
//   FormAlbum_libero_StrisciaSfondi.cpp   the backgrounds strip and the background's toning;
//   FormAlbum_libero_StrisciaLayout.cpp   the layouts strip and the layout a click applies;
//   FormAlbum_libero_StrisciaEffetti.cpp  the masks and frames strips and the scope of an effect.
#include <QString>

namespace ui {
class Form;
}  // namespace ui

namespace q4 {

struct FinestraPagina;

namespace interno_navigatori {

// The message dialog: true for OK.
bool ChiediMsg(ui::Form* proprietario, const QString& riga1, const QString& riga2, bool conAnnulla);

// The objects file of the current page set aside around a rebuild from the record, which
// builds no texts, and put back (and onto the canvas) afterwards. It is kept in memory, and
// written back only when the rebuild left other bytes there: the rebuild's canvas mostly takes
// the page's texts from that very file and writes them unchanged.
void RicostruisciConTesti(FinestraPagina& finestra);

}  // namespace interno_navigatori

}  // namespace q4
