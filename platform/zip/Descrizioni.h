// Italian wording of libzip's and the system's error codes, for the texts the user or the log
// gets.
#pragma once

#include <string>

namespace q4::zip {

std::string DescrizioneErroreZip(int codiceZip);
// The same for a failure the system reported (an errno), whatever the process locale.
std::string DescrizioneErroreSistema(int err);

}  // namespace q4::zip
