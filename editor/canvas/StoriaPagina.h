#pragma once
// The undo history of the page shown on the canvas: the folder "Storia" of the working folder
// with one layers file, one objects file and one step folder per step, and the history list
// with one entry per step, the action name as given. Step k is entry k - 1 of the list.
//
// A step holds what the canvas cannot: the previews its photo layers name (field 1 of their
// strings) in "passo_k/ANTEPRIME", and the processed copies of those photos ("CopiaFoto" + the
// source file name) in "passo_k/CopiaFoto". Nothing of other pages goes into a step, and a
// restore touches only the files of the photos on the page before it or in the step.
#include <QString>
#include <QStringList>

namespace ui {
class ListBox;
}

namespace q4 {

namespace imaging {
class ImageCanvas;
class ThumbStripModel;
}  // namespace imaging

// At most this many steps a page: the next recording drops the oldest with its files.
constexpr int PassiMassimiStoria = 100;

// "Storia" of the working folder, and the files and folder of step k in it.
QString CartellaStoria();
QString FileLivelliPasso(int passo);
QString FileOggettiPasso(int passo);
QString CartellaPasso(int passo);

// Clears the history: the folder "Storia" deleted and made again empty with its "ANTEPRIME",
// the step counter 0, the list emptied. Runs whether the history is on or off.
void CreaCartellaSoria(ui::ListBox* List2);

// Records one step named `azione` after the selected entry of the list (the entries after it
// go, and a step number used again starts from nothing): the canvas layers and objects, the
// previews and processed copies of the photos its layers name. With the list full the oldest
// step goes first and the others move down one number. Nothing while the history is off.
// Without a list the steps follow one another. Failures are skipped.
void SalvaPassiStoria(imaging::ImageCanvas& canvas, ui::ListBox* List2, const QString& azione);

// The source and preview names ("\name", fields 0 and 1) of the photo layers of a canvas, in
// layer order; a layer without a source name gives empty texts.
struct FotoDelLivello {
  QString origine;
  QString anteprima;
};
std::vector<FotoDelLivello> FotoDeiLivelli(const imaging::ImageCanvas& canvas);

// What a restore did.
struct EsitoRipristino {
  bool caricato = false;       // the step's layers were loaded
  bool copieScambiate = true;  // false: the processed copies stayed as they were
};

// Puts the canvas back to step `passo`: its layers and objects; the processed copies of the
// photos on the page before or in the step exchanged for the step's (the replaced ones set
// aside and deleted only once the step's are all in place, else put back); the previews named
// before and not by the step set aside in "Storia/ANTEPRIME", those the step names taken from
// the step (or back from there); the photo strip left with exactly the photos placed on no
// page. `pagina` is the record shown, whose own slots are not counted as placed. The page
// record is the caller's to rebuild from the canvas.
EsitoRipristino RipristinaPasso(imaging::ImageCanvas& canvas, imaging::ThumbStripModel* striscia,
                                int passo, int pagina);

}  // namespace q4
