#pragma once
// The user's special folders: documents, desktop, application data.

#include <QString>
#include <optional>

#include "platform/fs/Esito.h"

namespace q4::shell {

// Numbered as the system numbers them, so a caller may pass the number it was given.
enum class CartellaSpeciale : int { Desktop = 0, Documenti = 5, DatiApplicazione = 26 };

// The native path of the folder, without a final separator. When the system gives no path,
// or the folder does not exist, the path is EMPTY and the outcome says why (76, the folder
// named in `esito.percorso` when one was given), so no caller builds on a made-up path.
fs::Risultato<QString> LeggiCartellaSpeciale(CartellaSpeciale quale);
// The same by number; a number other than 0, 5 and 26 gives an empty path and 5.
fs::Risultato<QString> LeggiCartellaSpeciale(int numero);

// Tests: put a folder in place of what the system gives (an empty text stands for a system
// that has none); std::nullopt goes back to the system's answer.
void ImpostaCartellaSpecialePerProva(CartellaSpeciale quale, std::optional<QString> percorso);
void AzzeraCartelleSpecialiPerProva();

}  // namespace q4::shell
