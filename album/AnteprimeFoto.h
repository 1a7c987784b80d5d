#pragma once
// The previews of the album's photos in the working folder: where a processed copy lies, the
// file a stored name stands for, and the making of one slot's preview. Every file written lies
// directly inside the working folder: a stored name that is not one plain file name, or a
// preview name that is a link, is never written to.
#include <QString>
#include <QStringList>

#include "album/DatiAlbum.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}

// The working folder's processed-copy folder.
QString PercorsoCopiaFoto();

// The file a stored name ("\name") stands for inside `cartella`; empty when the folder is empty
// or the name is not one plain file name (a separator, ".", "..", a control character).
QString FileNellaCartella(const QString& cartella, const QString& nomeMemorizzato);

// A preview is at most this wide; a wider photo is reduced to it, its height following.
inline constexpr int LarghezzaAnteprima = 700;

enum class EsitoAnteprima {
  Scritta,          // the preview was written
  FotoNonCaricata,  // the photo (or its copy) could not be read: nothing written
  NomeNonValido,    // a name that does not stay inside its folder, or a link: nothing written
  PermessoNegato,   // the system refused the write (error 70)
  ScritturaFallita  // any other failed write
};

// Makes the preview of one slot on the scratch canvas: from the copy in "CopiaFoto" when the
// note contains "ritaglio" or "occhi rossi", from "FotoOrigine" otherwise; reduced to 700 pixels
// wide when wider; written at 300 dpi, JPEG quality 100, by the extension of its name, to the
// working folder under the slot's preview name.
EsitoAnteprima CreaAnteprimaFoto(imaging::ImageCanvas& scratch, const DatiFoto& slot);

// The previews of these photos, about to be placed from "FotoOrigine" (by their file names),
// decoded ahead on every core: CreaAnteprimaFoto of a slot holding one of them then finds its
// picture decoded. ScartaAnteprimeAnticipate forgets those that were not used.
void AnticipaAnteprimeFoto(const QStringList& foto);
void ScartaAnteprimeAnticipate();

}  // namespace q4
