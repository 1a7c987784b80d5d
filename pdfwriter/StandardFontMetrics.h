// Advance widths of the standard PDF fonts, generated from the URW metric clones' AFM files.
#pragma once

#include <cstdint>

namespace q4pdf {

// Styles: 0 regular, 1 bold, 2 italic, 3 bold italic; codes in WinAnsiEncoding order.
extern const std::int16_t kArialWidths[4][256];
extern const std::int16_t kTimesWidths[4][256];
// Built-in encodings of the two symbol fonts.
extern const std::int16_t kSymbolWidths[256];
extern const std::int16_t kZapfDingbatsWidths[256];
// Courier is monospaced: every code and style.
inline constexpr std::int16_t kCourierWidth = 600;

}  // namespace q4pdf
