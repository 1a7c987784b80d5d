#pragma once
// The rules of a print job that need no window: which records a job handles, the name of a
// print copy, the bleed, the page and sheet sizes of each format and printer, the print
// background of a record, the spine, and how text objects reach print size. The renderer, the
// print copies and the dialogs all call these; none keeps a copy of its own.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "foundation/ParametriStampa.h"
#include "print/MisureStampa.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}

// ---- records of a job ---------------------------------------------------------------------
// The album records a job handles, first and last (album page p is record p + 2), for its print
// copies and its pages alike: 2 (the inside front cover) to N - 2 (the last album page); with a
// range, daPagina + 2 to aPagina + 2, held inside those.
struct RecordLavoro {
  int primo = 0;
  int ultimo = -1;
  bool vuoto() const { return ultimo < primo; }
};
RecordLavoro RecordDelLavoro(int numeroPagine, bool intervallo, int daPagina, int aPagina);

// ---- print copies -------------------------------------------------------------------------
// The extension of a print copy: the source photo's, lower-cased ("jpg", "jpeg", "tiff", "png",
// ...), without its dot. Empty for a name without extension.
QString EstensioneCopiaStampa(const QString& nomeFotoOrigine);
// The file name of a slot's print copy in "FotoStampa": the preview's base name (from its last
// "\" or "/") with the source photo's extension, lower-cased. The writer and every reader take
// the name from here. Empty for a slot without preview name.
QString NomeCopiaStampa(const DatiFoto& slot);
// The kind of a retouch note: its text before the first "|", trimmed and lower-cased.
QString TipoRitaglio(const QString& paramRitaglio);
// A stored crop rectangle ("l;t;r;b" in pixels of the 700-wide preview) in pixels of a photo
// `larghezzaFoto` wide: each value times larghezzaFoto / 700, taken down to a whole number.
// Nothing unless four numbers are there and they make a rectangle of at least one pixel.
std::optional<QRect> RettangoloRitaglio(const QString& tipo, int larghezzaFoto);

// ---- the bleed, the sizes -----------------------------------------------------------------
// The bleed of a job in print pixels: line 5 of "ParamAbb.dat" in millimetres times 12, kept
// when the printer's bleed line says "SI" (a square album: either line), else 0. Nothing when
// the bleed kept is one the print does not make (AbbondanzaMillimetri): the job is not made.
std::optional<int> AbbondanzaDelLavoro(const ParametriAbb& parametri, const QString& formato,
                                       bool laser);

// Sheets: two pages side by side, each losing its inner bleed: (2W + 2b) x (H + 2b).
QSize MisuraFoglio(const MisurePagina& m, int abbondanza);
// The pairs of a paired job over album pages 0..P (NN, NN + 1): option 2 starts at page 1, any
// other at page 0. A partner beyond P is -1: that half stays white.
std::vector<std::pair<int, int>> CoppieFogli(int pagineAlbum, int opzione);

// The PDF page of a picture: its pixels at 300 dpi in points (72 an inch).
QSizeF CartaPdf(QSize pixel);

// The creator text of the single pages' and the cover's PDF: the sheets' one ("quarnelo4")
// without its edition digit.
QString CreatorePdfSenzaEdizione(const QString& creatoreFogli);

// ---- the cover ----------------------------------------------------------------------------
// Spine in print pixels: 2 mm plus the paper thickness times the sheets (album pages / pages
// per sheet), at 11.81144 pixels a millimetre.
double LarghezzaDorso(double spessoreCarta, int numeroPagine, int paginePerFoglio);
// Back plus front cover without the spine and its height, in print pixels.
QSize MisuraCopertina(const QString& formato, bool laser, bool invertito);
// The screen width of the cover editor's canvas: 640 ("orizz", "quad") or 500 ("vert").
int LarghezzaSchermoCopertina(const QString& formato);

// ---- the print background -----------------------------------------------------------------
// The path of the print-size background of a record (sceltaModello): a personal background's
// print folder and name from its row; else the program folder's "modelli stampa", the category
// and the number with two digits at least; number 0 gives the blank "modello_0_<0|30>.jpg"
// ("modello_0.jpg" for "quad"). Native separators; empty when a personal background has no
// row or the descriptor no category.
QString sceltaModello(double numero, const DatiPagina& pagina, const QString& formato,
                      int numeroModelloStampa, const TabellaSfondiPersonali& tabella);
// Whether sceltaModello gives the record's personal background for that number.
bool SfondoStampaPersonale(double numero, const DatiPagina& pagina);

// ---- texts --------------------------------------------------------------------------------
// The texts of a page or of the cover at print size (scriveTesto): every object scaled by its
// canvas's one scale and moved by the bleed, as the photos beside it are, so its letters land
// where the editor's screen shows them. A memo box gets border style 5, its line spacing scaled,
// and is brought in by what the canvas's fixed letter margin lacks at print size; a single line
// keeps its scaled box. The font size keeps its fraction; font, style, colour, alignment, turn
// and text stay.
void scriveTesto(imaging::ImageCanvas& canvas, double scala, int abbondanza);
// The cover's texts (scriveTestoCopertina): the same, at the cover canvas's scale.
void scriveTestoCopertina(imaging::ImageCanvas& canvas, double scala, int abbondanza);
// Kept font routines that nothing calls: fixed coefficient lists by the font line's first piece,
// an empty save and a read that gives 0.
QString SelezionaCoefic(const QString& stile);
void salvaDatiFonts();
int LeggeDatiFonts();

}  // namespace q4
