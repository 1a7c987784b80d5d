#pragma once
// The pictures of a window's photo tools for the selected photo: the locked set (the tools a
// lock stops shown light) and the unlocked set (all of them blue). The crop tool tells a photo
// with the note of a crop or a red-eye correction; the lock button and the delete button follow
// the lock of the photo itself. A photo whose slot cannot be read counts as locked.
#include <QString>

namespace ui {
class PictureBox;
}

namespace q4 {

struct FinestraFoto;

void PulsantiFotoBloccata(FinestraFoto& finestra);
void PulsantiFotoSbloccata(FinestraFoto& finestra);

// The pointer over a photo tool of a window: the window's reset of every picture first, then,
// in the photo scope, the tool's highlighted picture `giallo`, or `grigio` (its greyed look,
// when it has one) while the selected photo is locked or cannot be read.
void PassaggioStrumentoFoto(FinestraFoto& finestra, ui::PictureBox* pulsante, const QString& giallo,
                            const QString& grigio = {}, bool bis = false);

}  // namespace q4
