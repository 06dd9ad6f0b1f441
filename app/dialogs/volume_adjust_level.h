// The volume pop-up's slider position (0..100) as the engine's volume.
#pragma once

#include <cstdint>

namespace kestrin {

// Truncated, so 1 % is 655 and 50 % is 32767.
std::uint16_t VolumeFromPosition(int position);

} // namespace kestrin
