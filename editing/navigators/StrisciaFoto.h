#pragma once
// The photo strip: the album's photos (the copies in the working folder's "FotoOrigine") that
// no page holds yet, and the minimum-size test of a photo file. Logic without a window: the strip
// is handed in as its model.
//
// The strip, FotoAlbum and NumeroFotoInserite always tell the same: item i of the strip is
// FotoAlbum(i + 1), and NumeroFotoInserite is the number of items. Every routine that changes
// the strip (filling, placing, pages removed, photos brought in) ends with AllineaFotoAlbum.
#include <QString>
#include <QStringList>

namespace q4 {

namespace imaging {
class ThumbStripModel;
}

// A photo (its file name in "FotoOrigine", no folder) is placed when a photo slot of any record
// of the album, covers included, names it ("\" and the name, letters compared exactly).
bool FotoCollocata(const QString& nomeFile);

// The names of "FotoOrigine" that no record places, in the listing's order.
QStringList FotoNonCollocate();

// Rebuilds the strip from the disk: one thumbnail per photo not placed, captioned with its file
// name, shown as stored (no EXIF turning; the copies are stored upright), the first selected.
// FotoAlbum and NumeroFotoInserite follow it.
void riempiListaFoto(imaging::ThumbStripModel& striscia);

// FotoAlbum rebuilt from the strip's files (element i + 1 = item i), NumeroFotoInserite = the
// strip's count.
void AllineaFotoAlbum(const imaging::ThumbStripModel& striscia);

// Appends a photo file to the strip, captioned with its file name, and keeps FotoAlbum and
// NumeroFotoInserite matching it. Gives the index of the new item.
int AggiungiFotoStriscia(imaging::ThumbStripModel& striscia, const QString& percorso);

// The size test of a photo file against MinimoFoto (width, height of the page canvas): a square
// photo must reach MinimoFoto(0) on both sides; any other fails only when both its width is
// below MinimoFoto(0) and its height below MinimoFoto(1). A missing or unreadable file fails.
bool controllaDimensioniMinima(const QString& foto);

}  // namespace q4
