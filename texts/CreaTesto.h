#pragma once
// A text object of the page canvas made from a text slot of a page record: the page building of
// an album of an older version and the contact-sheet composition re-create the texts this way.
namespace q4 {

namespace imaging {
class ImageCanvas;
}

// Creates on the canvas one multi-line text object from text slot `slot` (1 to 20) of record
// `record` and makes it the current text: text, font height, box, position (the slot holds it in
// fifteenths of a pixel), alignment, colour, bold, italic. A font missing from the font table
// becomes "Arial" and adds "pag. <album page> '<font>'" to the message list MsgElenco. A record
// or slot out of range creates nothing. No file is written: the caller saves the objects.
void CreaILtesto(imaging::ImageCanvas& canvas, int record, int slot);

}  // namespace q4
