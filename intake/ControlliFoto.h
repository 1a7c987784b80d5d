#pragma once
// The size tests of the photo intake, read from the header alone.
#include <QString>
#include <cstdint>

namespace q4 {

// Photos above this many megapixels are refused (the message quotes the number).
inline constexpr std::int32_t LimiteMegapixel = 80;

// The photo's megapixel count, width x height / 1,000,000 cut to a whole number; 0 when the
// file is not an admitted photo or its header cannot be read.
std::int32_t controllaDimensioniMax(const QString& Foto);

// True when the photo is an admitted file whose header reads (size within the platform limits).
bool FotoLeggibile(const QString& Foto);

// The refusal's first line for a photo of `megapixel`.
QString MessaggioFotoTroppoGrande(std::int32_t megapixel);

}  // namespace q4
