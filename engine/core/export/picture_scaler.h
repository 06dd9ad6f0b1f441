// Resizes planar YUV 4:2:0 pictures with a separable 6-tap polyphase filter
// of 32 phases (the AVI writer's re-encoding at another size).
#pragma once

#include <cstdint>

namespace engine {

constexpr int kScalerPhases = 32;
constexpr int kScalerTaps = 6;

// The filter row for a phase, in 1/256; tap k weighs the sample k - 2 from
// the position's integer part.
const std::int16_t* ScalerCoefficients(int phase);

// Fixed-point source step per destination sample (1024 = one sample) and
// the phase of destination sample n.
std::uint32_t ScalerStep(std::uint32_t source_size, std::uint32_t destination_size);
int ScalerPhase(std::uint32_t step, std::uint32_t n);

// Scales the Y, U and V planes of source (source_width x source_height, U
// and V at half size behind Y) into destination (U at destination_width x
// destination_height, V at 5/4 of that). 0, or -1 for a size whose chroma
// plane would be empty (a side below 2), a side above 8192 or no memory.
int ScalePicture(const std::uint8_t* source, std::uint32_t source_width, std::uint32_t source_height,
                 std::uint8_t* destination, std::uint32_t destination_width,
                 std::uint32_t destination_height);

} // namespace engine
