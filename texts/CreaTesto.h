#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "texts/ApplicaTesto.h"

// A text object of the page canvas made from a text slot of a page record: the page building of
// an album of an older version and the contact-sheet composition re-create the texts this way.
namespace q4 {

namespace imaging {
class ImageCanvas;
}

// Creates on the canvas one multi-line text object from text slot `slot` (1 to 20) of record
// `record` and makes it the current text: the text part of the slot's Testo (its kind and angle
// left out), font height, box, position (the slot holds it in fifteenths of a canvas pixel, the
// fraction of a pixel dropped), alignment, colour, bold, italic. A font missing from the font table
// becomes "Arial" and adds "pag. <album page> '<font>'" to the message list MsgElenco. A record
// or slot out of range creates nothing. The box is then fitted to the lines and the font, as
// the text dialog's opening does (run without a window; it marks the album changed and leaves
// ColoreNuovoTesto on the text's colour). No file is written: the caller saves the objects.
void CreaILtesto(imaging::ImageCanvas& canvas, int record, int slot);

// The text slots of the album pages (records 3 to NumeroPagine - 2) written again from their
// objects files in the working folder, read through the scratch canvas `appoggio`: slot k + 1
// from object k ("TEXT|KIND|FONTANGLE", font, size, box, bold, italic, colour, alignment);
// objects past the 20th have no slot; every slot without a text is cleared (numbers 0, texts
// empty, flags false). A page whose objects file is missing or cannot be read keeps the texts its
// slots hold (they were never in a file this program wrote), its free slots cleared all the same.
// The covers' slots are left as they are.
void costruisceTesti(imaging::ImageCanvas& appoggio);

// The objects file of every album page written anew from its text slots on `tela` (its text
// objects are replaced, its layers stay): one text object for each slot that holds a text,
// with the slot's text, kind, angle, colour, size, font, box, position, bold, italic and
// alignment; a page without texts gets an objects file with no objects. The covers' files are
// not written. TestoCorrente ends on the last object made. The result names the pages whose
// file could not be written.
EsitoTesti ricostruisceTesti(imaging::ImageCanvas& tela);

// The album pages whose objects file exists but cannot be read (read through `appoggio`, left
// empty), and the message that names them to the user (nothing for none).
QList<int> PagineTestiIlleggibili(imaging::ImageCanvas& appoggio);
void SegnalaTestiIlleggibili(const QList<int>& pagine);

}  // namespace q4
