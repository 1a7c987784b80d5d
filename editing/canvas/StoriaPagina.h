#pragma once
// The undo history of the page shown on a window's canvas: the window's history folder
// (NomeStoria of its view, "Storia" for the page editor) in the working folder, with one layers
// file, one objects file and one step folder per step, and the history list
// with one entry per step, the action name as given. Step k is entry k - 1 of the list.
//
// A step holds what the canvas cannot: the previews its photo layers name (field 1 of their
// strings) in "passo_k/ANTEPRIME", and the processed copies of those photos ("CopiaFoto" + the
// source file name) in "passo_k/CopiaFoto". Nothing of other pages goes into a step, and a
// restore touches only the files of the photos on the page before it or in the step. A preview
// or copy unchanged since the step before is the same file as that step's (a second hard link),
// so steps cost what they change; and each step records in "passo_k/registro.txt" the size and
// CRC-32 of every file it wrote, against which a restore checks them, and which previews and
// copies of its photos it holds none of.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/fs/Esito.h"

namespace ui {
class ListBox;
}

namespace q4 {

struct FinestraPagina;

namespace imaging {
class ImageCanvas;
class ThumbStripModel;
}  // namespace imaging

// At most this many steps a page: the next recording drops the oldest with its files.
constexpr int PassiMassimiStoria = 100;

// The window's history folder in the working folder, and the files and folder of step k in it.
// Once a full history has dropped its oldest steps, the file numbers turn round: the newest
// step's files take the number the oldest left, step k's the number k places on from there.
QString CartellaStoria(const FinestraPagina& finestra);
QString FileLivelliPasso(const FinestraPagina& finestra, int passo);
QString FileOggettiPasso(const FinestraPagina& finestra, int passo);
QString CartellaPasso(const FinestraPagina& finestra, int passo);

// Deletes a history folder where it stands, the records of its steps first: a stop halfway then
// leaves files no record tells of, never a record that tells of files gone. A step whose record
// will not go keeps its folder and its two files; everything else goes. The refusal of the first
// record that stayed, or the outcome of the deletion.
fs::Esito CancellaStoriaSulPosto(const QString& storia);

// Clears the history: the history folder deleted and made again empty with its "ANTEPRIME",
// the step counter 0, the window's history list List2 emptied. Runs whether the history is on
// or off.
void CreaCartellaSoria(FinestraPagina& finestra);

// Records one step of the window's canvas ImageEnX1, named `azione`, after the selected entry
// of its history list List2 (the entries after it go, and a step number used again starts from
// nothing): the canvas layers and objects, the previews and processed copies of the photos its
// layers name. With the list full the oldest step goes first, its files with it; the others keep
// their files, each now step one place earlier, and the new one takes the file number the oldest
// left (the ring of numbers above). Nothing while the history is off.
// Without a list the steps follow one another. A step that could not get every one of its files
// whole is not offered: its files go, no entry is added and the number is free again.
void SalvaPassiStoria(FinestraPagina& finestra, const QString& azione);

// The source and preview names ("\name", fields 0 and 1) of the photo layers of a canvas, in
// layer order; a layer without a source name gives empty texts.
struct FotoDelLivello {
  QString origine;
  QString anteprima;
  bool elaborata = false;  // its note names a processing: it shows its processed copy
};
std::vector<FotoDelLivello> FotoDeiLivelli(const imaging::ImageCanvas& canvas);

// What a restore did. When it did not restore (caricato false) nothing of the page, its files
// and the strip changed.
struct EsitoRipristino {
  bool caricato = false;       // the step is on the canvas
  bool copieScambiate = true;  // false: the processed copies could not be put in place
  QString file;                // the file that stopped the restore
  // What is wrong with it: "manca", "è vuoto", "non si legge", "è stato cambiato" (a whole file
  // other than the one the step wrote), "non corrisponde ai livelli del passo" (a record that
  // does not tell of the step's layers file, or not of every preview and copy they name),
  // "non è nel registro del passo" (a preview or copy the step holds for its photos that its
  // record tells it lacks).
  QString difetto;
};

// Puts the window's canvas back to step `passo`, all or nothing. First every file of the step is
// looked at: its record must be whole and tell of its layers file, its layers and objects files,
// every preview and processed copy it holds for its photos must hold what the record tells of
// them, every file the record tells of must be there, and a photo it shows processed must have
// its copy there; a step that fails restores nothing and names the file. The photos are
// always those its layers file names. Then the processed copies: the step's where they differ
// (by their bytes, where size and time agree), none for a photo it shows unprocessed or that
// leaves the page (unless another page shows that copy); the new "CopiaFoto" is made whole beside
// the old and takes its place in one step of the file system, so a stop at any moment leaves the
// one or the other. Then the layers and objects; the previews named before and not by the step set
// aside in the history folder's "ANTEPRIME", those the step names taken from the step (or back from
// there); the photo strip left with exactly the photos placed on no page. `pagina` is the record
// shown, whose own slots are not counted as placed. The page record is the caller's to rebuild from
// the canvas.
EsitoRipristino RipristinaPasso(FinestraPagina& finestra, imaging::ThumbStripModel* striscia,
                                int passo, int pagina);

// The two lines that tell the user why step `passo`, named `azione`, was not restored; empty
// for a restore that was carried out.
struct MessaggioRipristino {
  QString riga1, riga2;
};
MessaggioRipristino MessaggioRipristinoNonRiuscito(const FinestraPagina& finestra,
                                                   const EsitoRipristino& esito, int passo,
                                                   const QString& azione);

// Tests: called at the named moments of a recording ("livelli scritti", "file copiati") and of
// a restore ("passo controllato", "copie preparate", "copie scambiate"), where a test may stop
// the process; empty: none.
void ImpostaPuntoStoriaPerProva(std::function<void(const QString& punto)> punto);

}  // namespace q4
