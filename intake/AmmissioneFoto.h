#pragma once
// Which entries of a user's folder are photos the intake reads: by extension, matched exactly
// (".jpg"; ".png" and ".psd" too when a marker file of the program folder asks for them), letter
// case ignored; and only regular files (links followed) of at most 256 MB, so a pipe, a device,
// a folder named "x.jpg" or a giant file can neither hang nor exhaust the program.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace q4 {

inline constexpr qint64 DimensioneMassimaFoto = 256LL * 1024 * 1024;

// True when either marker file ("ProveN.txt", "ClipArt.txt") was found at start-up.
bool FotoConMarcatori();

// True when the name's extension is one the intake takes: "jpg", or also "png" and "psd" with
// `conMarcatori`, compared without regard to case. "a.jpeg" and "a.jpg.txt" are not photos.
bool EstensioneFotoAccettata(const QString& nome, bool conMarcatori);

// True for a regular file (a link to one counts) of 1 byte up to DimensioneMassimaFoto.
bool FileFotoAmmesso(const QString& percorso);

// The folder's entries that are photos and admitted files, by name (letters compared without regard
// to case), as native paths; hidden entries are left out. `voci` receives the number of entries
// listed (files and folders alike), for the progress bar.
QStringList ElencaFotoCartella(const QString& cartella, bool conMarcatori, int* voci = nullptr);

}  // namespace q4
