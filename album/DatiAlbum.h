#pragma once
// The album in memory: page records with their photo and text slots, and the module state that
// goes with them. Every editing command reads and writes these records; the canvas shows one
// page at a time.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "foundation/Flag.h"

namespace q4 {

// Photo slots 0 to 20 (0 belongs to the background layer), text slots 1 to 20 (0 never used).
constexpr int UltimoSlot = 20;
constexpr int NumeroSlot = UltimoSlot + 1;

// Values a cleared text slot takes.
constexpr float DimensioneTestoIniziale = 19;
constexpr double ColoreTestoIniziale = 4210752;        // red, green and blue 64
constexpr std::uint8_t AllineamentoTestoIniziale = 2;  // centred

// One photo slot; slot k mirrors layer k of the page canvas. A freshly made slot has every
// text empty and every number 0 (opacity too); svuotaArrayFoto gives the cleared values.
struct DatiFoto {
  QString NomeFotoOrigine;  // "\name" inside "FotoOrigine"; empty marks a free slot
  QString NomeFotoLocale;   // "\name" of the preview in the working folder
  std::int16_t PosX = 0;
  std::int16_t PosY = 0;
  float Altezza = 0;
  float Larghezza = 0;
  QString Riflette;          // "horizontal;vertical"
  QString VariazioneColori;  // "red;green;blue"
  QString LumContrSatur;     // "brightness;contrast;saturation", each -100 to 100
  Flag Grigio = Falso;
  float Rotazione = 0;            // degrees, sign opposite to the angle shown to the user
  QString Cornice;                // empty = no frame
  QString Maschera;               // empty = no mask
  std::uint8_t Ombra = 0;         // 1 = drop shadow
  QString ParamRitaglio;          // "ritaglio|…" or "occhi rossi|…"; empty = unprocessed
  QString Orientamento;           // "O", "V" or "Q"
  float RapportoDim = 0;          // width / height when placed
  std::int16_t Trasparenza = 0;   // opacity 0 to 255
  std::uint8_t IndiceElenco = 0;  // position in the album photo list; never saved
  Flag Bloccata = Falso;

  bool operator==(const DatiFoto&) const = default;
};

// The kind words of a processing note (ParamRitaglio).
inline const QString ParolaRitaglio = QStringLiteral("ritaglio");
inline const QString ParolaOcchiRossi = QStringLiteral("occhi rossi");
// A note that names a crop or a red-eye removal (letter case ignored): the slot shows its
// processed copy, "CopiaFoto" + the source name, which must then be there and whole.
bool FotoElaborata(const QString& paramRitaglio);

// One text slot.
struct DatiTesto {
  std::int16_t PosX = 0;
  std::int16_t PosY = 0;
  float Altezza = 0;
  float Larghezza = 0;
  QString Testo;  // "TEXT|KIND|FONTANGLE"; empty = free slot
  float Dimensione = 0;
  Flag Grassetto = Falso;
  Flag Italico = Falso;
  QString Font;
  double Colore = 0;              // red + 256 * green + 65536 * blue
  std::uint8_t Allineamento = 0;  // 0 left, 1 right, 2 centred

  bool operator==(const DatiTesto&) const = default;
};

// The three parts of a slot's Testo ("TEXT|KIND|FONTANGLE"), split at its last two "|": a text
// that holds "|" itself keeps it. A Testo with fewer separators gives fewer parts.
QStringList PartiSlotTesto(const QString& testo);

// One page of the album.
struct DatiPagina {
  QString CampoLibero;       // always empty; travels with a whole-record copy, never saved
  double NumeroModello = 0;  // background model number (whole numbers)
  QString Sfondo;            // the page's DescrittoreSfondo
  std::array<DatiFoto, NumeroSlot> Foto{};
  std::array<DatiTesto, NumeroSlot> Testi{};

  bool operator==(const DatiPagina&) const = default;
};

// A page file that could not be written: its name in the working folder and the writer's
// reason, as the user reads them.
struct FilePaginaNonScritto {
  QString file;
  QString motivo;
};

// The album's module state: one instance for the run, reset as a whole by the tests.
struct StatoAlbum {
  std::vector<DatiPagina> Pagine = std::vector<DatiPagina>(1);  // records 0 to NumeroPagine
  std::int16_t NumeroPagine = 0;                                // album pages + 4
  std::int16_t PaginaCorrente = 0;
  std::uint8_t FotoCorrente = 0;  // 0 = background layer, up to 20
  double ModelloCorrente = 0;
  Flag AlbumModificato = Falso;
  Flag AlbumAperto = Falso;
  float SpessoreCarta = 0;  // mm; 0.2 for a new or opened album
  Flag SpessoreConfermato = Falso;
  std::int16_t NumeroFotoInserite = 0;  // the photos waiting in the photo strip
  // The album's photos waiting in the photo strip, in strip order: element i + 1 is the full
  // path of strip item i; element 0 is not used. Rebuilt with the strip.
  QStringList FotoAlbum = QStringList(1);
  QString AmbitoTesto;   // "testo", "pagina" or "album"
  QString AmbitoFoto;    // scope of the photo tools: "foto", "pagina" or "album"
  QString FileInserito;  // the image a command has just put into a thumbnail strip
  QString NomeAlbum;
  QString FormatoAlbum;        // "orizz", "vert" or "quad"
  Flag TipoStampante = Falso;  // True = laser (A4 proportions), False = photographic 20x30

  // Shared with the navigators: the category folder the backgrounds strip offers, with its
  // trailing "\".
  QString CategoriaSfondi = QStringLiteral("Pittorico\\");
  // Options of the automatic composition: no photos on the first or on the last album page (1),
  // to leave it for a text. (The logo page option PaginaFinale is statoPagine()'s.)
  std::uint8_t TestoInizio = 0;
  std::uint8_t TestoFine = 0;
  std::uint8_t ContatoreSalvataggio = 0;  // tick counter of TimerSalvataggio
  // The album pages whose page files could not be written (a full disk) and have not been
  // written whole since, by record: their files in the working folder are missing or older than
  // what the page showed. Emptied with the album's records.
  std::map<int, FilePaginaNonScritto> PagineNonScritte;
};

StatoAlbum& album();
void resetAlbum();

// The vertical format: its strips run down the window's left side, not along its foot.
inline bool AlbumVerticale() { return album().FormatoAlbum == QLatin1String("vert"); }

// ---- record layout ------------------------------------------------------------------------
// 1 front cover, 2 inside front cover (the cover backup while the cover editor is open),
// 3 to NumeroPagine - 2 the album pages, NumeroPagine - 1 inside back cover, NumeroPagine back
// cover. Record 0 exists and is never used.
enum class TipoRecord { Nessuno, Copertina, InternoCopertina, PaginaAlbum, InternoRetro, Retro };

TipoRecord TipoDelRecord(int record, int numeroPagine);
inline bool EPaginaAlbum(int record, int numeroPagine) {
  return record >= 3 && record <= numeroPagine - 2;
}
// Album page n (counted from 1, as the user sees it) is record n + 2.
inline int RecordDellaPaginaAlbum(int n) { return n + 2; }
inline int PaginaAlbumDelRecord(int record) { return record - 2; }
inline int NumeroPagineAlbum(int numeroPagine) { return numeroPagine - 4; }

// Checked access: nullptr for a record outside 1..NumeroPagine or a slot outside its range
// (photo slots 0..20, text slots 1..20).
DatiPagina* RecordPagina(int record);
DatiPagina* RecordCorrente();
DatiFoto* SlotFoto(DatiPagina& pagina, int slot);
DatiTesto* SlotTesto(DatiPagina& pagina, int slot);
// Slot FotoCorrente of record PaginaCorrente, the slot every editing command works on.
DatiFoto* SlotFotoCorrente();

// ---- creating and clearing ----------------------------------------------------------------
void SvuotaSlotFoto(DatiFoto& foto);
void SvuotaSlotTesto(DatiTesto& testo);

// A fresh album of NumeroPagine records (set by the caller first). PaginaCorrente is left on
// the last record. The page editor window lays out its navigator strips after it.
void InizializzaReraRidad();
// The same, then the window's navigator strips laid out anew for the album's format
// (PosizionaNavigatore of the window, when it has one).
struct FinestraPagina;
void InizializzaReraRidad(FinestraPagina& finestra);
// Clears photo slot `indice` (0..20) of record PaginaCorrente; outside the ranges nothing.
void svuotaArrayFoto(int indice);
// Clears text slots 1..20 of record PaginaCorrente; outside the array nothing.
void svuotaArrayTesto();
// Copies photo slot Livello_da onto Livello_a of record PaginaCorrente (all but IndiceElenco),
// only when the source slot holds a photo.
void spostaFoto(int Livello_da, int Livello_a);
// Sets NumeroPagine and re-dimensions Pagine keeping the records that stay; records that are
// added come fresh (the page-count command clears them).
void RidimensionaPagine(std::int16_t numeroPagine);

}  // namespace q4
