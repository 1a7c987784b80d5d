// Italian wording of libzip's error codes, for the texts the user or the log gets.
#pragma once

#include <string>

namespace q4::zip {

std::string DescrizioneErroreZip(int codiceZip);

}  // namespace q4::zip
