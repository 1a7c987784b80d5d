#pragma once
// A true/false value held as a 16-bit integer: -1 true, 0 false ("True"/"False" as text).
#include <cstdint>

namespace q4 {

using Flag = std::int16_t;
constexpr Flag Vero = -1;
constexpr Flag Falso = 0;
constexpr Flag ComeFlag(bool b) { return b ? Vero : Falso; }

}  // namespace q4
