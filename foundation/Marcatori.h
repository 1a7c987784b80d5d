#pragma once
// The marker files of the one-time notices: an empty file "in the program folder" whose
// presence keeps a notice away in later runs. They are written to the per-user overlay of the
// program folder and read there first, then in the installation.
#include <QString>

namespace q4 {

inline constexpr const char* MarcatoreRotazione = "TestRotate.dat";
inline constexpr const char* MarcatoreTasti = "TestCtrl.dat";

// True when the marker is in the overlay or in the installation.
bool EsisteMarcatore(const QString& nome);
// Writes the empty marker into the overlay; false when it cannot be written.
bool CreaMarcatore(const QString& nome);

// What the callers test before showing a notice: its switch for this run, then its marker.
// The rotate notice (rotate command of the photo tools, page and cover).
bool AvvisoRotazioneDaMostrare();
// The key-combination notice after an album was opened or created (not from the info menu,
// which shows it always).
bool AvvisoTastiDaMostrare();

}  // namespace q4
