#pragma once
#include <filesystem>

namespace q4 {
// The folder of the installation data: where QUARNELO4_PROGRAMMA points, else the folder of
// the running executable.
std::filesystem::path CartellaInstallazione();
}  // namespace q4
