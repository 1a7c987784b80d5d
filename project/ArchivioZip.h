#pragma once
// Packing a saved album folder into one ZIP archive beside it and unpacking an archive into a
// folder, over the ZIP layer: one progress step and the file's name on the detail line for
// every member, and the replace question answered by the window.
#include <QString>
#include <functional>
#include <optional>

#include "platform/zip/Zip.h"
#include "project/Avanzamento.h"

namespace q4 {

// The steps of the bar: one per library message, over these many.
inline constexpr int PassiCompressione = 3000;
inline constexpr int PassiEstrazione = 1000;

// The detail line for a library message: for a message naming a packed ("adding") or unpacked
// ("inflating") file, the part after its last "/", at most 50 characters, blanks trimmed.
std::optional<QString> EtichettaMessaggioZip(const QString& messaggio);

// The replace question as the platform's question box asks it (Yes, No, Cancel).
QString DomandaSostituzione(const QString& file);
QString TitoloDomandaSostituzione();

// Packs `percorsoAlbum` with all its subfolders into `percorsoAlbum` + ".zip", names relative to
// the folder ("dati.txt" and "FotoOrigine" at the top). An archive already there is replaced
// only by a whole new one. The progress panel stays shown; the caller hides it.
zip::Risultato ZIP_cartella(const QString& percorsoAlbum, const Avanzamento& avanzamento = {});

// Unpacks the whole archive into `cartella` (created when missing), recreating its folders and
// asking `chiediSostituzione` before overwriting a file (without it an existing file is kept).
zip::Risultato Unzip_Cartella(
    const QString& archivio, const QString& cartella, const Avanzamento& avanzamento = {},
    const std::function<zip::Sostituzione(const QString& file)>& chiediSostituzione = {});

}  // namespace q4
