// Italian wording of libzip's and the system's error codes, for the texts the user or the log
// gets.
#pragma once

#include <string>

#include "platform/zip/Zip.h"

namespace q4::zip {

std::string DescrizioneErroreZip(int codiceZip);
// The same for a failure the system reported (an errno), whatever the process locale.
std::string DescrizioneErroreSistema(int err);
// A system failure that means there is no room left: a full disk, a quota, a file-size limit.
bool DiscoPienoDiSistema(int err);
// A write of `cosa` (a quoted path, or "l'archivio" and a quoted path) that the system refused
// with `err`: a full disk is said to be one, any other cause by its Italian name.
Risultato ErroreScrittura(const std::string& cosa, int err);

}  // namespace q4::zip
