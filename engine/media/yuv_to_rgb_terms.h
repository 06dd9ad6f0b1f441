// The fixed-point terms of the 4:2:0 to RGB conversion, shared by its plain
// and SSE2 forms.
#pragma once

#include <cstdint>

namespace media {

constexpr int kLumaScale = 9576;
constexpr int kRedFromV = 13123;
constexpr int kGreenFromU = -3218;
constexpr int kGreenFromV = -6686;
constexpr int kBlueFromU = 16591;
constexpr int kGroupPixels = 8;

// floor(8 x value x coefficient / 65536), rounding toward minus infinity as
// the high word of a 32-bit product does (an arithmetic shift).
inline int ScaledTerm(int value, int coefficient)
{
    return (8 * value * coefficient) >> 16;
}

} // namespace media
