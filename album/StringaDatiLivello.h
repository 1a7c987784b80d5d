#pragma once
// The layer data string: the name text every canvas layer carries. A photo layer's string
// mirrors its photo slot; the background layer's holds the page's background descriptor and
// model number. The functions here work on plain values; the canvas routines read a layer's
// name and box, call them, and store the result.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "album/DatiAlbum.h"

namespace q4 {

// ---- StringaDatiLivello --------------------------------------------------------------------
// Exactly 15 fields joined by " [ "; a reader splits at every "[" and trims the blanks of each
// part. There is no escaping: a "[" inside a value ends its field there.
constexpr int NumeroCampiLivello = 15;
using CampiLivello = std::array<QString, NumeroCampiLivello>;

enum CampoLivello : int {
  CampoNomeFotoOrigine = 0,
  CampoNomeFotoLocale = 1,
  CampoRiflette = 2,
  CampoVariazioneColori = 3,
  CampoLumContrSatur = 4,
  CampoGrigio = 5,
  CampoBloccata = 6,
  CampoRotazione = 7,
  CampoOmbra = 8,
  CampoMaschera = 9,
  CampoCornice = 10,
  CampoOrientamento = 11,
  CampoParamRitaglio = 12,
  CampoRapportoDim = 13,
  CampoTrasparenza = 14,
  // The background layer uses the first two fields for itself.
  CampoDescrittoreSfondo = 0,
  CampoNumeroModello = 1,
};

// The fields of a new photo layer: 0 to 4 empty, "False", "False", "0", 8 to 12 empty, "0",
// "255".
const CampiLivello& CampiLivelloIniziali();
// The default string of a new photo layer (azzeraEffettiLayer writes it).
QString StringaDatiLivelloIniziale();

// The parts of a string split at "[", each trimmed of blanks. An empty string has no parts.
QStringList PartiStringaDatiLivello(const QString& stringa);
// The 15 fields of a string; a field the string lacks takes its default value, parts beyond
// the 15th are dropped.
CampiLivello CampiDaStringa(const QString& stringa);
QString UnisciCampiLivello(const CampiLivello& campi);

// One field of a photo slot as the layer string holds it: texts as they are, flags
// "True"/"False", rotation and ratio in the user's number form (decimal comma), shadow and
// opacity as decimal digits. An index outside 0..14 gives an empty text.
QString TestoCampoSlot(const DatiFoto& slot, int campo);
// The whole string of a photo layer made from its slot (AggiornaDatiStringaLayer).
QString StringaDatiLivelloDaSlot(const DatiFoto& slot);

// The single-field rewrite (aggiornaLayerStringa) on a layer's string: field `campo` becomes
// `dato` unchanged and the fields are joined again. An empty string stays empty. When field 0
// of the string is empty, fields 0 and 1 first take the slot's source and preview names, so
// the string names its photo whatever field was meant. An index outside 0..14 replaces
// nothing.
QString RiscriviCampoLivello(const QString& stringa, int campo, const QString& dato,
                             const QString& nomeFotoOrigine, const QString& nomeFotoLocale);

// The box of a canvas layer, in canvas pixels.
struct RiquadroLivello {
  int PosX = 0;
  int PosY = 0;
  int Larghezza = 0;
  int Altezza = 0;
};

// Reads a photo layer's string back into its slot: the texts trimmed; grey from a flag word
// or a number; rotation from the user's number form or, failing that, the leading number
// with "." (so "-12,5" and " -12.5" both give -12.5); shadow and opacity from the leading
// number, rounded half to even; the ratio from the user's number form. A missing or
// unreadable field, or a value outside the field's range, leaves the slot field as it was.
// The lock flag and IndiceElenco are never read back.
void LeggiStringaDatiLivello(const QString& stringa, DatiFoto& slot);
// The same with the layer's box into PosX, PosY, Larghezza, Altezza (a position beyond the
// 16-bit range leaves the field as it was).
void AggiornaSlotDaLivello(DatiFoto& slot, const QString& stringa, const RiquadroLivello& box);

// ---- DescrittoreSfondo -----------------------------------------------------------------------
// Four parts joined by " | ": the category folder with its trailing "\" ("Pittorico\"), the
// level (background opacity 0 to 255), grey and sepia ("True"/"False"). Readers split at "|"
// and trim each part.
struct DescrittoreSfondo {
  QString Categoria;
  std::optional<std::int16_t> Livello;  // nothing when the part is missing or outside 0..255
  bool Grigio = false;
  bool Seppia = false;

  bool operator==(const DescrittoreSfondo&) const = default;
};

QString TestoDescrittoreSfondo(const QString& categoria, std::int16_t livello, bool grigio,
                               bool seppia);
// The parts of a descriptor. The level is the leading number of part 1, rounded half to even,
// when it lies in 0..255; a flag is set when its part, trimmed and in lower case, is "true"; a
// missing part gives an empty category, no level, flags off.
DescrittoreSfondo LeggiDescrittoreSfondo(const QString& descrittore);
// A descriptor of fewer than three parts, trimmed and completed with " | 255 | False | False";
// any other trimmed as it is.
QString CompletaDescrittoreSfondo(const QString& descrittore);
bool DescrittoreCompleto(const QString& descrittore);

// The background layer's string: the default string with field 0 the descriptor and field 1
// the model number (in the runtime's Str form, which the leading-number reading reads back).
QString StringaDatiLivelloSfondo(const QString& sfondo, double numeroModello);
QString TestoNumeroModello(double numeroModello);

// ---- reading the whole canvas back into a record (AggiornaDati) ------------------------------
struct LivelloCanvas {
  QString Nome;  // the layer's data string
  RiquadroLivello Riquadro;
};

struct EsitoLetturaPagina {
  // The background layer's string when its descriptor had to be completed; the canvas stores
  // it as layer 0's name.
  std::optional<QString> NuovaStringaSfondo;
  // The record's descriptor as read, for the toning and the opacity bar of the canvas.
  DescrittoreSfondo Sfondo;
};

// The record from the canvas layers (index 0 the background): Sfondo and NumeroModello from
// layer 0's string (a short descriptor is completed), photo slot i from layer i for i up to
// 20, then the slots from the layer count up to 20 cleared. A background layer without a
// string leaves Sfondo and NumeroModello as they were.
EsitoLetturaPagina AggiornaPaginaDaLivelli(DatiPagina& pagina,
                                           const std::vector<LivelloCanvas>& livelli);

// ---- four edit fields kept around a re-application of a layer's effects ---------------------
struct ParametriFoto {
  QString Riflette;
  QString VariazioneColori;
  QString LumContrSatur;
  Flag Grigio = Falso;
};
ParametriFoto ParametriDelSlot(const DatiFoto& slot);  // salvaParametriFoto
// Puts the values back into the slot and into fields 2 to 5 of the layer's string, which is
// returned (ripristinaParametriFoto).
QString RipristinaParametri(DatiFoto& slot, const ParametriFoto& p, const QString& stringa);

}  // namespace q4
