#pragma once
// The pictures of a window's photo tools for the selected photo: the locked set (the tools a
// lock stops shown light) and the unlocked set (all of them blue). The crop tool tells a photo
// with the note of a crop or a red-eye correction; the lock button and the delete button follow
// the lock of the photo itself. A photo whose slot cannot be read counts as locked.
namespace q4 {

struct FinestraFoto;

void PulsantiFotoBloccata(FinestraFoto& finestra);
void PulsantiFotoSbloccata(FinestraFoto& finestra);

}  // namespace q4
