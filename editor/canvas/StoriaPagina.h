#pragma once
// The undo history of the page shown on the canvas: the folder "Storia" of the working folder
// with one layers file, one objects file and one step folder per step, and the history list
// with one entry per step, the action name as given.
#include <QString>

namespace ui {
class ListBox;
}

namespace q4 {

namespace imaging {
class ImageCanvas;
}

// "Storia" of the working folder, and the files of step k in it.
QString CartellaStoria();
QString FileLivelliPasso(int passo);
QString FileOggettiPasso(int passo);

// Clears the history: the folder "Storia" deleted and made again empty with its "ANTEPRIME",
// the step counter 0, the list emptied. Runs whether the history is on or off.
void CreaCartellaSoria(ui::ListBox* List2);

// Records one step named `azione` after the selected entry of the list (the entries after it
// go): the canvas layers and objects, the processed copies of "CopiaFoto" and the previews of
// the current page. Nothing while the history is off. Without a list the steps follow one
// another. Failures are skipped.
void SalvaPassiStoria(imaging::ImageCanvas& canvas, ui::ListBox* List2, const QString& azione);

}  // namespace q4
