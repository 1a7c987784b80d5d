#pragma once
// Shared routines for photos, colours and page geometry: the stored edits of a photo slot
// applied to an image, the orientation folder of frames and masks, the row of a personal
// background, the test whether a box has left the page, colours between their number and their
// text, photos turned upright from their EXIF orientation and the turn of a picker's thumbnail.
//
// They keep no state of their own; the slot-based forms work on slot FotoCorrente of record
// PaginaCorrente (album()), the page size comes from fondazione(). Nothing here throws or shows
// a message.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "album/DatiAlbum.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
class ThumbStripModel;
struct ImageParams;
}  // namespace imaging

// The preview file in the working folder of slot FotoCorrente of record PaginaCorrente, the picture
// the message window shows with MsgMostraFoto; empty for a record or slot outside the album.
QString AnteprimaFotoCorrente();

// ---- stored photo edits -----------------------------------------------------------------------

// Applies the stored edits of the photo slot to the current picture of the imaging control, in
// the one order every caller (placed photo, preview, print, backgrounds, cover) relies on:
//   1. Grigio set: grey;
//   2. Riflette "h;v": an odd v mirrors top to bottom, then an odd h mirrors left to right;
//   3. VariazioneColori "r;g;b": white balance with the three coefficients, unless their sum
//      is 0;
//   4. LumContrSatur "b;c;s": brightness, contrast and saturation, when any of the three is not
//      0 (each held to -100..100);
// then lets pending events run. Each part is read as a leading number ("." decimal point); a
// missing part counts as 0, an empty field skips its step.
void ApplicaModificheFoto(imaging::ImageCanvas& immagine, const DatiFoto& foto);
// The same for slot FotoCorrente of record PaginaCorrente; a record or slot outside the album
// applies nothing.
void ApplicaModificheFoto(imaging::ImageCanvas& immagine);

// The orientation folder of the frames and masks for slot FotoCorrente of record
// PaginaCorrente: "/Verticali" when its Orientamento is exactly "V", "/Orizzontali" otherwise
// (also for "Q", an empty letter and a slot outside the album).
QString CartellaOrientamento();

// ---- personal backgrounds ---------------------------------------------------------------------

// The table of personal backgrounds (SfondiPersonaliAlbum, kept by the personal backgrounds):
// rows 0 to 200, used from row 1 up to the first row whose folder column is empty.
constexpr int ColonneSfondiPersonali = 7;
using RigaSfondoPersonale = std::array<QString, ColonneSfondiPersonali>;
using TabellaSfondiPersonali = std::vector<RigaSfondoPersonale>;
enum ColonnaSfondoPersonale : int {
  ColCartellaNav = 0,     // folder of the thumbnail; empty ends the table
  ColNomeFile = 1,        // the number with at least two digits, then ".jpg"
  ColOrigine = 2,         // "P" the album's copy, "G" the program's collection
  ColCancellato = 3,      // "C" for a deleted row
  ColInUso = 4,           // "U" when a page of the album uses it
  ColCartellaPagina = 5,  // folder of the page-size picture
  ColCartellaStampa = 6,  // folder of the print-size picture
};

// The first row, from 1 up, whose file name is the background number with at least two digits
// followed by ".jpg" (7 gives "07.jpg", 105 "105.jpg"); 0 when a row with an empty folder
// column comes first, no row matches, or the table is empty. 0 is never a background: look
// the row up with PercorsoSfondoPersonale, which answers empty for it.
std::int16_t CercaRigaSfondo(const QString& numero, const TabellaSfondiPersonali& tabella);
// The same in the open album's table, SfondiPersonaliAlbum of the personal backgrounds.
std::int16_t CercaRigaSfondo(const QString& numero);

// The page-size picture of row `riga`: its page folder followed by its file name. Empty for row
// 0, for a row beyond the table and for a row without a file name.
QString PercorsoSfondoPersonale(const TabellaSfondiPersonali& tabella, int riga);

// ---- page geometry and colours ------------------------------------------------------------

// True when the box (canvas pixels) lies wholly outside the page of PaginaLarghezza x
// PaginaAltezza: right edge below 0, bottom edge below 0, left beyond the width or top beyond
// the height. A box touching an edge is inside. A value that is not a number counts as outside.
bool FuoriPagina(double sinistra, double alto, double larghezza, double altezza);
// The same over an area of areaLarghezza x areaAltezza (the cover: both covers and the spine).
bool FuoriPagina(double sinistra, double alto, double larghezza, double altezza,
                 double areaLarghezza, double areaAltezza);

// The colour number (red + 256 x green + 65536 x blue) as "red;green;blue". The number is first
// taken to the nearest whole number; one beyond the 32-bit range, or not a number, gives
// "0;0;0".
QString ColoreInStringa(double colore);

// The colour number of the three parts: blue x 65536 + green x 256 + red.
float StringaInColore(std::int16_t rosso, std::int16_t verde, std::int16_t blu);

// ---- picture files ---------------------------------------------------------------------------

// What keeps a file from being read, as the user reads it: "manca" (nothing there, or no plain
// file: a folder, a link, a special file), "è vuoto", "non si legge". Empty for a plain file
// with something in it; the file is not opened.
QString DifettoFile(const QString& percorso);
// The same for a picture file that must stand for the photo or background it holds, and
// "non si legge" for a foreign or damaged picture, one cut short. Empty for a whole picture. The
// picture is decoded (a JPEG at its smallest scale) and thrown away; `parametri`, when given,
// receives what its header tells.
QString DifettoFileImmagine(const QString& percorso, imaging::ImageParams* parametri = nullptr);

// ---- turning photos -----------------------------------------------------------------------

// Turns the photo file upright in place from its EXIF orientation: 8 turns it by 90 degrees
// anticlockwise, 6 by 90 clockwise; the file is written again through the control (format by
// extension) and carries no EXIF orientation afterwards. Returns the angle applied: 90, -90, or
// 0 for any other orientation, which leaves the file untouched. A photo that cannot be loaded
// stays as it was; the result is still the angle read.
float RuotaFotoDaExif(imaging::ImageCanvas& immagine, const QString& percorso);

// Replaces thumbnail `indice` of the picker strip with a copy of its photo turned by `angolo`
// degrees (anticlockwise positive: -90 turns right, 90 left). The photo's path is the
// thumbnail's caption (slot 2), which goes into FotoInLavoro. The copy goes into the working
// folder's "FotoTemp" (created when missing) under the photo's own name, at most 150 characters
// with the extension kept; a photo of the same name from another folder gets a copy name of
// its own, and a copy that already lies there is turned again in place. The source photo is
// never changed. A strip that shows its photos upright by their EXIF orientation turns the
// photo from that upright view, as the copy carries no EXIF orientation of its own.
// The new thumbnail takes place `indice`, with the copy's path as caption, and
// is selected; what else was selected stays selected. The strip's updates are left switched
// off. When no copy could be written, or the index is outside the strip, the strip keeps its
// thumbnails.
void RuotaFotoMiniatura(std::int16_t indice, float angolo, imaging::ThumbStripModel& striscia,
                        imaging::ImageCanvas& immagine);

}  // namespace q4
