#pragma once
// Which copies of the project's source-photo folder can be deleted: those no page uses. A photo
// is in use when a slot of any record names it, or a preview made from it lies in the working
// folder itself, anywhere under "Storia" (every history step) or under "StoriaCopertina", so an
// undo step never loses its photo.
#include <QString>
#include <QStringList>

namespace q4 {

// The photo base a preview's file name carries: the name up to its last "_", and of that the
// part up to its last "_" ("a_b_3_2.jpg" gives "a_b"). Empty for a name with fewer than two "_".
QString BaseFotoAnteprima(const QString& nomeAnteprima);

// The files of `lavoro`/"FotoOrigine" that nothing uses (no slot of the album's records names
// it, no preview of it lies about), as full native paths, in name order.
QStringList FotoCancellabili(const QString& lavoro);

// Deletes the files; returns those that could not be deleted (a file already gone counts as
// deleted). The names deleted are kept in FotoOrigineCancellate for the save, and a deletion
// marks the album changed.
QStringList CancellaFotoProgetto(const QStringList& foto);

}  // namespace q4
