#pragma once
// The backgrounds, masks and frames of the strips as rules on the records: the strips' folders
// and items, the descriptors a click writes into a photo slot, the history step names, the
// toning written into a page's background descriptor, and which photos a page or album scope
// reaches.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace q4 {

struct DatiFoto;
struct DatiPagina;
struct FinestraFoto;

// ---- strips' items -------------------------------------------------------------------------

// The number with at least two digits ("05", "12", "100"), as the model files are named.
QString DueCifre(int n);
// Items 1 to count of a numbered folder: "01.jpg", "02.jpg", ...
QStringList FileNumerati(int quanti);
// The models of a backgrounds category folder: for every name ending in "jpg" (any case), its
// leading number with at least two digits and ".jpg", in the listing's order.
QStringList ModelliDellaCartella(const QStringList& nomi);
// The number a thumbnail's file stands for: the leading number of the name after the last
// separator ("...\07.jpg" gives 7).
double NumeroDelFile(const QString& percorso);

// The masks folder for an orientation letter (upper-cased): "pagine/verticali/",
// "pagine/orizzontali/", "pagine/quadrate/", nothing for any other letter.
QString CartellaOrientamentoMaschere(const QString& lettera);

// ---- descriptors ---------------------------------------------------------------------------

// "category" and the number without leading zero (a mask), with at least two digits (a frame).
QString DescrittoreMaschera(const QString& categoria, int numero);
QString DescrittoreCornice(const QString& categoria, int numero);
// The whole number of a frame thumbnail's caption ("05", "100").
int NumeroDidascalia(const QString& didascalia);
// History steps: "category nr. 05" and "cornice category nr. 05".
QString PassoStoriaMaschera(const QString& categoria, int numero);
QString PassoStoriaCornice(const QString& categoria, int numero);

// A slot's mask or frame set: the other one and the shadow cleared, the photo kept in its place
// (a shadow's corner moved back to the photo's own).
void ApplicaMascheraAlloSlot(DatiFoto& slot, const QString& descrittore);
void ApplicaCorniceAlloSlot(DatiFoto& slot, const QString& descrittore);

// A source photo the effects refuse: its name holds ".png" or ".psd" (any case).
bool FotoPngPsd(const QString& nomeFotoOrigine);

// What a page or album scope does to the masks and frames of its photos.
enum class OperaEffetto { Applica, Togli };
// The slots of a page that a page or album scope works on: those with a preview. Giving a mask
// or a frame passes over locked photos (a locked photo keeps its effects) and PNG or PSD ones;
// taking them away reaches every photo, locked ones too.
std::vector<int> SlotDellAmbito(const DatiPagina& pagina, OperaEffetto opera);

// ---- toning --------------------------------------------------------------------------------

struct Tonalita {
  bool grigio = false;
  bool seppia = false;
};
// The grey and sepia flags of a descriptor (parts 2 and 3, any letter case).
Tonalita TonalitaDelDescrittore(const QString& descrittore);
// The descriptor after the grey button: off gives "c | l | False | False", on
// "c | l | True | False". The sepia button: off "… | False | False", on "… | false | True".
QString DescrittoreDopoGrigio(const QString& descrittore);
QString DescrittoreDopoSeppia(const QString& descrittore);

// The grey or the sepia button of a window's background options: the tone turned on (the other
// off) or off in the descriptor of the record shown, `grigio` and `seppia` (the window's flags
// of the toning shown) and the two buttons after it, the background selected, the background
// shown toned anew: by `ricarica` when given (a window's own background), else as an album
// page's. Nothing without a record.
enum class Tono { Grigio, Seppia };
void CambiaTono(FinestraFoto& finestra, Tono tono, std::int16_t& grigio, std::int16_t& seppia,
                const std::function<void()>& ricarica = {});

}  // namespace q4
