#pragma once
// The selected photo's box in millimetres and its angle, as the measure boxes of the photo
// tool panel show and read them. Millimetres are canvas pixels times MmPerPixel of the album
// format; whole numbers round a half to the even neighbour.
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace ui {
class TextBox;
}

namespace q4 {

struct FinestraFoto;

// The millimetres a measure box shows for `pixel` canvas pixels: whole, plain digits.
QString TestoMillimetri(double pixel, double mmPerPixel);

// A typed position: the millimetres of the box (decimal comma) divided by MmPerPixel and
// rounded. Nothing for an empty or non-numeric text (the value stays as it was).
std::optional<int> PixelPosizione(const QString& testo, double mmPerPixel);
// A typed size: the millimetres divided by MmPerPixel, cut to the whole number below, or one pixel
// more where that would show back less than the millimetres typed (rounded), so a size typed in
// whole millimetres shows as typed whatever the millimetres a pixel. Nothing for an empty or
// non-numeric text, or a size that would not be above 0 pixels.
std::optional<int> PixelDimensione(const QString& testo, double mmPerPixel);
// True for a typed size of more pixels than a photo's box counts (16 bits): larger than any page
// holds, where PixelDimensione gives nothing.
bool DimensioneOltreIlLimite(const QString& testo, double mmPerPixel);
// The other side of a photo from the typed one and its width-to-height ratio, rounded:
// the height from a width (divided by the ratio) or the width from a height (times it).
// Nothing for a ratio that is not above 0.
std::optional<int> AltezzaDaLarghezza(int larghezza, double rapporto);
std::optional<int> LarghezzaDaAltezza(int altezza, double rapporto);

// Why a photo may not be as large as asked, the second line of the message: the largest it may
// be on its page with the other photos, `larghezzaMassima` canvas pixels wide
// (LarghezzaMassimaFoto) and as tall as `rapporto` makes it, in the whole millimetres a size box
// takes for it; or, at 0, that the other photos leave it no room.
QString MotivoMisuraMassima(int larghezzaMassima, double rapporto, double mmPerPixel);

// The angle box: degrees with either a comma or a period as decimal point ("12,5" and
// "12.5" alike), blanks around ignored. Nothing for an empty or non-numeric text.
std::optional<double> LeggiGradi(const QString& testo);
// What the angle box shows for a stored rotation: its negation (the slot keeps the sign
// opposite to the angle shown), to two decimals at most, written with the decimal comma.
QString TestoGradi(float rotazione);

// The characters a measure or angle box lets through: Backspace and the codes from 44 to 57
// (the comma, the minus sign, the period, the slash and the digits). Enter is the box's apply.
bool CarattereMisura(int codice);

// Ctrl+A in a number box selects its whole text, as in every text box of the desktop; the box's
// character filter would drop it otherwise. A key handler the box had goes on with every other
// key.
void CtrlASelezionaTutto(ui::TextBox* casella);

// The numbers a box takes: digits alone (a page number), or a number with a sign and decimals
// ('-' only first, one decimal comma, or period, as the boxes read both).
enum class TipoNumero { Naturale, Decimale };
// True when a box of the kind may hold `testo` while a number is typed into it: nothing, or the
// start of a number of the kind ("-" and "12," included).
bool TestoDelNumero(QStringView testo, TipoNumero tipo);
// A number box of a dialog: its whole text selected when it takes the focus (by a click too) and
// on Ctrl+A, so what is typed replaces it; a character typed, or a text pasted, that would leave
// it no number of its kind is refused. The handlers the box had run as before.
void CollegaCasellaNumero(ui::TextBox* casella, TipoNumero tipo);

// A measure or angle box of a window: its whole text selected when it takes the focus or on
// Ctrl+A, Enter running `invio`, any other character but those of CarattereMisura dropped.
// Leaving the box applies nothing.
void CollegaCasellaMisura(ui::TextBox* casella, std::function<void()> invio);

// ---- the boxes of a window ------------------------------------------------------------------
// The routines of the measure boxes on a window's view: its page canvas, the boxes Text_X,
// Text_Y, Text_L, Text_A and TextGradi, the info line, the history list. The selected photo is
// FotoCorrente of the record shown; with no photo of it selected the boxes read empty and an
// apply does nothing.

// The position boxes, the size boxes from the selected photo.
void MisureXY_legge(FinestraFoto& finestra);
void MisureWH_legge(FinestraFoto& finestra);
// The slot's position onto its layer (a step "sposta FOTO" when it moved more than 2 pixels),
// the slot's size onto its layer, the layer dressed again and a step "ridimensiona +" or
// "ridimensiona -"; the album changed either way.
void MisureXY_Applica(FinestraFoto& finestra);
void MisureWH_Applica(FinestraFoto& finestra);
// The info line after the selected photo changed size: its name and its new size.
void EtichettaFotoSelezionata(FinestraFoto& finestra);
// Enter in a position box: the typed value into PosX (or PosY); a place off the page takes the
// photo away without a question. Enter in a size box: the typed side and the other from the
// photo's ratio. What is no value, or any value for a locked photo, shows the photo's own again.
// A size, or a place, that the page's files could not hold with the other photos (MisuraFoto.h)
// is refused with a message saying why, for a size the largest the photo may have.
void ApplicaPosizioneDigitata(FinestraFoto& finestra, ui::TextBox* casella, bool orizzontale);
void ApplicaDimensioneDigitata(FinestraFoto& finestra, ui::TextBox* casella, bool larghezza);
// Enter in the angle box: the photo turned to the typed angle, its box and data string after it;
// a locked photo keeps its angle, which the box shows again.
void TextGradi_Invio(FinestraFoto& finestra);

}  // namespace q4
