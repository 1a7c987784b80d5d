#pragma once
// The page commands as rules on the album's records, without a window: the four page buttons,
// the go-to box, the page count (the template of added pages, the records removed), the
// navigator-tab rule on album pages, and the move of a page one place with its files.
//
// Records: 1 front cover, 2 inside front cover, 3 to N - 2 album pages, N - 1 inside back
// cover, N back cover (N = NumeroPagine); album page n is record n + 2; the page strip shows
// records 2 to N - 1, thumbnail k being record k + 2.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/fs/Esito.h"

namespace q4 {

// ---- page buttons and the go-to box ----------------------------------------------------------

enum class ComandoPagina { Prima, Indietro, Avanti, Ultima };

struct DestinazionePagina {
  int record = 0;
  // The DirezionePagina the command leaves: nothing when it keeps the one it found.
  std::optional<bool> direzione;
};

// Where a command goes from record `corrente`; nothing when it is refused (first and previous on
// the front cover, next on the back cover).
std::optional<DestinazionePagina> DestinazioneComando(ComandoPagina comando, int corrente,
                                                      int numeroPagine);

// The go-to box keeps digits and Backspace; every other key but Enter is dropped.
bool TastoPaginaAmmesso(int keyAscii);
// The record Enter shows for the box's text: its number + 2, at most N - 2 (an empty box or 0
// gives the inside front cover).
int RecordDellaCasella(const QString& testo, int numeroPagine);

// The caption of page strip thumbnail k (record k + 2), as the fill writes it.
QString DidascaliaPagina(int record, int numeroPagine);
// The caption the page move writes: "pagina ", the index, "(sx)" or "(dx)" with no blank.
QString DidascaliaPaginaSpostata(int indice);

// ---- navigator tabs -------------------------------------------------------------------------

// Backgrounds, masks and frames are offered on records 3 to N - 2, and on N - 1 too when the
// album has its final page.
bool PaginaConEffetti(int record, int numeroPagine, bool paginaFinale);

// ---- page count ----------------------------------------------------------------------------

// The background of pages added after `descrittore` / `modello` of the page shown: a category
// that is empty or "\" becomes "Pittorico\" (level and flags kept), a model below 1 becomes 2.
struct ModelloPagineAggiunte {
  QString sfondo;
  double numeroModello = 0;
};
ModelloPagineAggiunte ModelloPerPagineAggiunte(const QString& descrittore, double modello);

// The question before pages are removed.
QString DomandaRimozionePagine(int pagine);

// Removes records new N - 1 to old N - 2 of the album: each photo's preview deleted and its source
// photo handed to `rimessa` (the path in "FotoOrigine" and the file name), photo and text slots
// cleared, the page's three files deleted; records new N - 1 and new N get model 0 and the
// array is cut to new N.
void RimuoviUltimePagine(
    int nuovoNumeroPagine,
    const std::function<void(const QString& percorso, const QString& nome)>& rimessa);

// ---- moving a page -------------------------------------------------------------------------

// A page move needs records 3 to N - 3 forward ("A") and 4 to N - 2 back ("I").
bool SpostamentoAmmesso(int corrente, int numeroPagine, bool avanti);

// Exchanges the content of records c and d: model number, background and every field of photo
// slots 1 to 20 but IndiceElenco, and of text slots 1 to 20. Slot 0 stays with its record.
void ScambiaRecordPagina(int c, int d);

// The whole move of record c with its neighbour d: the three page files of each exchange their
// names through a temporary name ("pagina temp.lyr", "pagina temp.iev", "Nav_pagina temp.jpg"),
// then the records are exchanged. A page that has not been drawn since it was made or opened has
// no navigator thumbnail: the other page's thumbnail, if any, then takes its name alone. Refused
// before anything changes when a layers or objects file is missing or a temporary name is taken;
// a rename that fails undoes the earlier ones and leaves the records.
// `sposta` renames a file (source, new name); empty: the file-system object's MoveFile.
struct EsitoSpostamento {
  bool riuscito = false;
  QString file;  // the file that stopped the move
};
EsitoSpostamento SpostaPaginaConFile(
    int c, int d, const std::function<fs::Esito(const QString&, const QString&)>& sposta = {});
// The message of a refused move: line 1 and line 2.
QStringList MessaggioSpostamentoFallito(const QString& file);

}  // namespace q4
