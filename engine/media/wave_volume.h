// The wave-out volume word (left in the low 16 bits, right in the high 16
// bits) that sets a new volume while keeping the current balance.
#pragma once

#include <cstdint>
#include <optional>

namespace media {

// current: the device's volume word, or nothing when it could not be read.
uint32_t BalancedVolume(std::optional<uint32_t> current, uint16_t volume);

} // namespace media
