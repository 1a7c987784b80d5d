// Member names of ZIP archives: reading them in whatever encoding the packing tool used, and
// checking that a name stays inside the folder it is unpacked into.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace q4::zip {

bool Utf8Valido(std::string_view testo);

// A stored name in UTF-8. Names in UTF-8 (flagged or not) are taken as they are; any other name
// was written in a Windows code page: the OEM one of Western Europe (850, which agrees with 437
// on every accented letter) or the ANSI one (1252). The two are told apart by which reading
// gives letters where the other gives box-drawing signs, undefined codes or capitals inside a
// word; when both read equally well the name is taken as OEM, as the ZIP format prescribes.
std::string DecodificaNomeMembro(std::string_view grezzo);

// A member name split into its path parts, "/" and "\" both taken as separators.
struct NomeMembro {
  std::vector<std::string> parti;  // never empty, no "", "." or ".." among them
  bool cartella = false;           // the name ends with a separator
  std::string relativo() const;    // the parts joined by "/"
};

// Refuses absolute names, drive letters, ".." parts, control characters and empty names; "." and
// empty parts (a doubled separator) are dropped. On refusal `motivo` says why.
std::optional<NomeMembro> VerificaNomeMembro(std::string_view nome, std::string* motivo);

}  // namespace q4::zip
