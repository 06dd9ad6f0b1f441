/*
 * Scales the samples in place through scale, whose 64-bit product cannot overflow even for a
 * full-range sample at gain 100.
 */
#include "engine/core/output/wave_gain.h"

#include <algorithm>

namespace engine {
namespace {

std::int32_t scale(std::int32_t sample, std::int32_t gain, std::int32_t low, std::int32_t high)
{
    const std::int64_t product = static_cast<std::int64_t>(sample) * (100 + gain);
    // Sample 3 at gain 50 gives 450, then (450 + 50) / 100 = 5; -3 gives -5.
    const std::int64_t rounded = product >= 0 ? (product + 50) / 100 : -((-product + 50) / 100);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rounded, low, high));
}

} // namespace

void apply_wave_gain(std::uint8_t* data, std::uint32_t size, std::uint32_t bits_per_sample, std::int32_t gain)
{
    if (!data || gain == 0)
        return;
    if (bits_per_sample == 8) {
        for (std::uint32_t i = 0; i < size; ++i)
            data[i] = static_cast<std::uint8_t>(128 + scale(data[i] - 128, gain, -128, 127));
    } else if (bits_per_sample == 16) {
        for (std::uint32_t i = 0; i + 1 < size; i += 2) {
            const auto sample = static_cast<std::int16_t>(data[i] | (data[i + 1] << 8));
            // The uint16 cast keeps the two's complement bits for the two little-endian bytes.
            const auto scaled = static_cast<std::uint16_t>(scale(sample, gain, -32768, 32767));
            data[i] = static_cast<std::uint8_t>(scaled & 0xFF);
            data[i + 1] = static_cast<std::uint8_t>(scaled >> 8);
        }
    }
}

} // namespace engine
