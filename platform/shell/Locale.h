#pragma once
// The decimal separator of the user's locale, which the program requires to be a comma.

#include <QString>
#include <optional>

namespace q4::shell {

// The decimal separator of the user's number format (QLocale::system()), as text.
QString SeparatoreDecimale();
// True when that separator is exactly ","; false for "." and for any longer separator.
bool SeparatoreDecimaleVirgola();

// Tests: answer with this separator instead of the system's; std::nullopt goes back.
void ImpostaSeparatoreDecimalePerProva(std::optional<QString> separatore);

}  // namespace q4::shell
