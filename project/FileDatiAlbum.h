#pragma once
// The project text file "dati.txt" of a saved album: every page record field by field and the
// album-wide settings, one quoted value a line, CR LF, Windows-1252. The writer turns the album
// into the file's bytes; the reader turns bytes back into records and refuses a file that is not
// whole or names files outside the album's folders.
//
// Layout: 5 header lines, one block of 604 lines for each record 1 to NumeroPagine, 3 trailer
// lines. Values are found by the position of their line, never by the label.
//
// Values that would break a line (a line break, a double quote, a "|" inside a part) or that
// the code page cannot hold are written protected: a leading U+0001 and backslash escapes.
// Every value without such characters is written exactly as before, so files of albums without
// them are unchanged and older files read as they always did.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "album/DatiAlbum.h"
#include "foundation/ParametriStampa.h"
#include "platform/fs/Esito.h"
#include "project/Messaggio.h"
#include "project/Versione.h"

namespace q4 {

inline constexpr int RigheIntestazioneDati = 5;
inline constexpr int RigheBloccoPagina = 604;
inline constexpr int RigheCodaDati = 3;
// The records a project file may hold: the four cover records and up to 1000 album pages, far
// beyond the page-count menus and the contact sheets of the largest photo collections.
inline constexpr int RecordMinimiDati = 4;
inline constexpr int RecordMassimiDati = PagineMassimeAlbum + RecordMinimiDati;
// A file larger than this is refused before it is read (a whole 1000-page album is ~30 MB).
inline constexpr qint64 DimensioneMassimaDati = 256ll << 20;

inline constexpr int RigheDatiAlbum(int record) {
  return RigheIntestazioneDati + RigheBloccoPagina * record + RigheCodaDati;
}

// What the file holds.
struct DatiFileAlbum {
  QString Versione;  // the version text of line 1 ("4.3.8")
  QString CodiceFotografo;
  Flag AlbumProvini = Falso;
  std::int16_t NumeroPagine = 0;
  QString StileVersioni;
  std::vector<DatiPagina> Pagine = std::vector<DatiPagina>(1);  // records 0..NumeroPagine
  QString FormatoAlbum;                                         // "orizz", "vert" or "quad"
  float SpessoreCarta = 0.2f;
  Flag TipoStampante = Falso;  // True = laser

  bool operator==(const DatiFileAlbum&) const = default;
};

// ---- writing --------------------------------------------------------------------------------

// The whole file. Records 1 to NumeroPagine are written; a record the vector lacks is written
// as a fresh empty record, so the file always has its full line count.
QByteArray ScriviDatiAlbum(const DatiFileAlbum& dati);
// What the save writes for the album in memory: this program's version, the records and
// settings of album() and the project values of progetto() (StileVersioni as it stands: the
// save extends it first with EstendiStileVersioni).
DatiFileAlbum DatiFileAlbumCorrente();
// Writes the file at `percorso` through a temporary name and a rename.
fs::Esito SalvaDatiAlbum(const QString& percorso, const DatiFileAlbum& dati);

// The file's form of a rotation: the Single form when it reads back equal, otherwise enough
// digits for it to (rotations from the canvas carry any fraction of a degree).
QString TestoRotazione(float rotazione);

// A value as the file holds it (protected when it must be) and back.
QString ProteggiValore(QStringView valore);
QString RipristinaValore(QStringView valore);

// ---- reading --------------------------------------------------------------------------------

// Element 1 of a line split at "|": the text between the first and the second "|", to the end
// when there is no second one; empty when the line holds no "|".
QString splittaDati(QStringView riga);

struct ErroreDatiAlbum {
  int Riga = 0;  // 1-based line of the file, 0 for the file as a whole
  QString Motivo;
};

struct LetturaDatiAlbum {
  bool riuscita = false;
  DatiFileAlbum Dati;
  Versione VersioneAlbum;     // the version of line 1 as numbers
  QString RigaVersioneAlbum;  // line 1 as read (label, "|" and version)
  ErroreDatiAlbum Errore;     // when not riuscita
};

// The album pages (records less the four covers) an album may have. The reader's own limits are
// the file format's; the open passes its own (LimitiPagineApertura).
struct LimitiPagine {
  int Minime = RecordMinimiDati - 4;
  int Massime = RecordMassimiDati - 4;
  // An album of contact sheets has one page for every nine photos, from one page up.
  int MinimeProvini = RecordMinimiDati - 4;
  int MassimeProvini = RecordMassimiDati - 4;
};
// The page counts an album the program made may have, whatever the page-count setting is now:
// from PagineMinime (16), a contact-sheet album from 1 page, up to the file format's own limit.
// Before the page menu is loaded, the file format's limits.
LimitiPagine LimitiPagineApertura();

// Reads the file's bytes. Refused, with the line and the reason: a file with no or an unreadable
// version, a record count outside 4..1004, a line count other than 8 + 604 x records, a block not
// ending "FINE PAGINA", a photo or preview name that is not one file name, a frame or mask that is
// not one folder and a number, a background category that is not one folder name.
// Within a whole file each value is read as the program always read it: a value that does not
// convert leaves its field empty, 0 or false; the format falls back to "orizz"; the thickness to
// 0.2 when it is "false", "falso", 0 or no number; an empty crop note reads "|1"; a slot text keeps
// its first three "|"-parts and stays empty with fewer. A quoted item that older programs wrote
// over several lines (a multi-line text) is one item, its line breaks kept.
// An album whose page count lies outside `limiti` is refused too, with the count line.
LetturaDatiAlbum LeggiDatiAlbum(QByteArrayView byte, const LimitiPagine& limiti = {});
// The same from a file (refused when missing, a link, no plain file, unreadable or beyond
// DimensioneMassimaDati).
LetturaDatiAlbum CaricaDatiAlbum(const QString& percorso, const LimitiPagine& limiti = {});

// The message the open shows for a refused file.
Messaggio MessaggioDatiDanneggiati(const QString& nomeAlbum, const ErroreDatiAlbum& errore);

// The background descriptor as the reader rebuilds it from the whole background line.
QString SfondoDaRiga(QStringView riga);

}  // namespace q4
