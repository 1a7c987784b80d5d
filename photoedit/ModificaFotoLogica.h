#pragma once
// The logic of the photo dialogs, apart from their windows: the hand-over values, the six
// colour and tone values and their stored text form, the adjustment rows (scale clicks, held
// steps, entry boxes), the retouch note and the processed copy in "CopiaFoto", the background
// mode's scratch file, the crop selection and the viewer's strip positions and paging.
//
// Nothing here shows a window or a message; the dialogs read their controls, call these and
// write the results back.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "album/DatiAlbum.h"
#include "platform/text/Numeri.h"

namespace q4 {

// ---- hand-over --------------------------------------------------------------------------------
// Besides PaginaCorrente and FotoCorrente (album()), a caller hands the photo dialogs
// FotoInLavoro, FotoLocaleInLavoro and ModificaSfondo and reads DialogoAnnullato (fondazione()).

inline const QString ModoSfondi = QStringLiteral("Sfondi");
// The edit dialog works on a personal background (ModificaSfondo "Sfondi").
bool InModoSfondi();

// ---- numbers ----------------------------------------------------------------------------------

// The leading number of a text, with "," or "." alike as decimal separator (the stored forms
// write ".", the user types ","): blanks around it, an optional sign, digits with at most one
// separator. "11.2" and "11,2" give 11.2, "12abc" 12. Nothing when no digit starts the text
// ("", "-", "abc").
inline std::optional<double> LeggiNumero(QStringView testo) { return text::NumeroDecimale(testo); }
inline double ValoreNumero(QStringView testo) { return LeggiNumero(testo).value_or(0); }

// ---- the colour and tone values ---------------------------------------------------------------

struct ValoriFoto {
  int Luminosita = 0, Contrasto = 0, Saturazione = 0;  // -100..100
  float Rosso = 0, Verde = 0, Blu = 0;                 // -100..100, fractions kept
  bool Grigio = false;
  std::uint8_t RiflessoOrizz = 0, RiflessoVert = 0;  // 0 or 1
  bool operator==(const ValoriFoto&) const = default;
};

// The values a slot holds (an empty field gives neutral values, a missing part 0).
ValoriFoto ValoriDaSlot(const DatiFoto& slot);
// The white-balance coefficient of a colour value: (value + 100) x 0.01 in single precision.
float CoefficienteColore(float valore);
// The four stored fields in their number text form (" 0; 1", " 1.21; 1.112; 1", "-20; 15; 0")
// and the grey flag, written into the slot.
void ScriviValoriNelloSlot(DatiFoto& slot, const ValoriFoto& v);
// A copy of the slot holding the values, as OK would store them: what the preview draws.
DatiFoto SlotConValori(const DatiFoto& slot, const ValoriFoto& v);
// Grey: every value 0, grey on (the mirrors stay). Sepia: grey, then red 21 and green 11.2.
void ValoriGrigio(ValoriFoto& v);
void ValoriSeppia(ValoriFoto& v);

// ---- the adjustment rows ----------------------------------------------------------------------

enum class Riga { Luminosita = 0, Contrasto, Saturazione, Rosso, Verde, Blu };
inline constexpr int NumeroRighe = 6;
inline bool RigaDiTono(Riga r) { return r <= Riga::Saturazione; }
// The scale picture's width: 176 for the tone rows, 184 for the colour rows.
int LarghezzaScala(Riga r);
inline constexpr int LarghezzaTacca = 2;
// The centre of the click mapping of every scale: 176 / 2 - 2 / 2.
inline constexpr int CentroBarretta = 87;
inline constexpr double ValoreMassimo = 100;

double ValoreDellaRiga(const ValoriFoto& v, Riga r);
// Sets the row's value held to -100..100; a tone value is rounded to a whole number, halves to
// even.
void ImpostaValoreRiga(ValoriFoto& v, Riga r, double valore);

// A click on column x of a scale: the value (x - 90 left of the centre, x - 88 right of it, 0
// on it, held to -100..100) and the mark's left (x - 3, x - 2, the centre).
struct ClicScala {
  double valore;
  int tacca;
};
ClicScala ClicSullaScala(int x);
// The mark's left at centring time: (W - 2) / 2.
int TaccaCentrata(Riga r);
// The mark's left for a value set by a held button or an entry box: W / 2 + the value, kept
// inside the scale.
int TaccaDelValore(Riga r, double valore);

// One step of a held minus or plus button: the new value, or nothing when the value already
// stands at the bound in that direction (the repeat then stops).
std::optional<double> PassoRiga(Riga r, double valore, int passo);
// The value as its entry box shows it: a whole number for a tone row, the value with a
// decimal comma for a colour row.
QString TestoValore(Riga r, double valore);
// The value in the stored number form without its leading blank, as the boxes show it when
// the dialog opens ("30", "11.2").
QString TestoValoreMemorizzato(Riga r, double valore);

// An entry box applied (Enter, or leaving the box). `invio`: by Enter, which first sets an
// empty tone box to "0". Above 100 the box shows "100", below -100 "-100"; the value is the
// number the box then shows; a box without a number leaves the value (no value returned).
struct EsitoCasella {
  QString testo;
  std::optional<double> valore;
};
EsitoCasella ApplicaCasella(Riga r, const QString& testo, bool invio);
// The characters an entry box takes: Backspace and ",", "-", ".", "/", "0".."9".
bool CarattereAmmesso(int keyAscii);

// ---- the retouch note and the processed copy --------------------------------------------------

// The kind word of a note: its first "|"-part, trimmed.
QString TipoNota(const QString& nota);
// The note after a processing: `tipo` & "|" & the trimmed text after the first "|" of the old
// note ("ritaglio|1,25"; "ritaglio|" when the old note has no bar).
QString NotaDopo(const QString& vecchia, const QString& tipo);

// The slot's source photo in "FotoOrigine" and its processed copy in "CopiaFoto", both named
// by the slot's NomeFotoOrigine; empty when that is not one plain file name.
QString FotoOrigineDelloSlot(const DatiFoto& slot);
QString CopiaElaborataDelloSlot(const DatiFoto& slot);
// The image the slot shows: its processed copy when the note's kind is not empty, else its
// source photo. The crop and red-eye dialogs start from it.
QString ImmagineDiPartenza(const DatiFoto& slot);
// Writes the processed copy of the slot (quality 100, 300 dpi) through a temporary name and a
// rename over the old copy. Refused, with an error text, for an empty picture and for a target
// that does not lie directly inside the working folder's "CopiaFoto".
bool ScriviCopiaElaborata(const DatiFoto& slot, const QImage& immagine, QString& errore);

// ---- the background mode ----------------------------------------------------------------------

// The scratch file of the background mode, in the data folder: "fotoTemp." followed by the
// whole extension of the image being made ("Provv.JPG" gives "fotoTemp.JPG"). The backgrounds
// dialog reads the edited image back through this same name.
QString FileFotoTemp(const QString& fotoInLavoro);

// ---- the reduced copy -------------------------------------------------------------------------

inline constexpr int LarghezzaAnteprimaModifica = 752;
inline constexpr int AltezzaAnteprimaModifica = 652;
// The size of the reduced copy of a photo: 752 wide (height by ratio) for a page or cover photo
// whose RapportoDim is 1 or more, else 652 high; for a background the album format decides
// ("orizz" 752 wide, "vert" 652 high, "quad" unreduced).
QSize DimensioneRidotta(QSize foto, bool sfondo, float rapportoDim, const QString& formato);
// The reduced copy, decoded straight at its size (a JPEG scales in the DCT) and brought to it
// exactly. A null picture with an error text when the file cannot be read.
QImage RiduciFoto(const QString& percorso, bool sfondo, float rapportoDim, const QString& formato,
                  QString& errore);

// ---- the crop selection -----------------------------------------------------------------------

inline constexpr double PixelPerMillimetro = 11.81;
// The first selection: 50 pixels inside every edge, or a quarter of a side shorter than 200.
QRect SelezioneIniziale(QSize immagine);
// The selection's width and height in whole millimetres (halves to even).
QSize MisureInMillimetri(const QRect& selezione);
// The selection from typed millimetres: the top left corner kept, width and height rounded to
// whole pixels, the rectangle held inside the picture.
QRect SelezioneDigitata(const QRect& attuale, double larghezzaMm, double altezzaMm, QSize immagine);

// ---- the viewer -------------------------------------------------------------------------------

// The strip position (from 0) of a photo slot: the number of filled slots (a preview named)
// before it; 0 for an empty slot or one outside 1..20.
int PosizioneNellaStriscia(const DatiPagina& pagina, int slot);
// The next and the previous page of the viewer; `ricarica` tells whether it changed page. The
// viewer stops at the last album page (NumeroPagine - 2) and at the first (record 3).
int PaginaSuccessiva(int vista, int numeroPagine, bool& ricarica);
int PaginaPrecedente(int vista, bool& ricarica);

}  // namespace q4
