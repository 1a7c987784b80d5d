#pragma once
// The program folder: the installation data, and the per-user overlay that takes what the
// program writes "in the program folder" (marker files, settings files such as "ParamAbb.dat"
// and "StoriaSiNo.dat", personal backgrounds). An installed program folder is read-only for the
// user, so every such write goes to the overlay, and every read looks there first, then in the
// installation.
//
// Relative paths may be given in the stored form ("\modelli pagina\personalizzati") or native;
// a ".." component is refused. Names are matched without regard to letter case, as the system
// spells some folders in several cases.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <filesystem>

namespace q4 {

// The folder of the installation data: where QUARNELO4_PROGRAMMA points, else the folder of
// the running executable.
std::filesystem::path CartellaInstallazione();

// The overlay: "QUARNELO4/programma" in the user's application-data folder. Empty when the user
// has no application-data folder. The folder itself is made only by PercorsoProgrammaScrittura.
QString CartellaSovrapposta();

// The file or folder to read: the overlay's when it exists there, else the installation's
// (also when it exists in neither, so an existence test fails in the right place). Empty only
// for a refused path.
QString PercorsoProgrammaLettura(QStringView relativo);

// The file to write, in the overlay, with its folders created. A file already in the overlay in
// another letter case is that file. Empty when there is no overlay, its folders cannot be made
// or the path is refused: the caller then writes nothing.
QString PercorsoProgrammaScrittura(QStringView relativo);

// The folders that hold the relative folder, overlay first, then installation; only those that
// exist. A listing of the program folder's files reads them in this order.
QStringList CartelleProgrammaLettura(QStringView relativo);

}  // namespace q4
