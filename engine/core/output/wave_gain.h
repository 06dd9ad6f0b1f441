// Software gain on decoded sound: samples scaled by (100 + gain) / 100,
// rounded half away from zero and held to their range.
#pragma once

#include <cstdint>

namespace engine {

constexpr std::int32_t kMinWaveGain = -100;
constexpr std::int32_t kMaxWaveGain = 100;

// 8-bit samples are unsigned around 128, 16-bit ones signed little-endian;
// other widths are left as they are, as is a trailing half sample.
void apply_wave_gain(std::uint8_t* data, std::uint32_t size, std::uint32_t bits_per_sample,
                     std::int32_t gain);

} // namespace engine
