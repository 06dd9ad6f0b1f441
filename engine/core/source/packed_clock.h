// PackedTime values read as local calendar times, with the same conversion
// as DateTime so that every time computation of the engine agrees.
#pragma once

#include <cstdint>

namespace engine {

// Seconds from a to b, negative when b is earlier.
std::int64_t PackedSecondsDiff(std::uint32_t a, std::uint32_t b);

// Seconds from a to b; 0 when b is earlier.
std::uint32_t PackedSecondsBetween(std::uint32_t a, std::uint32_t b);

// The packed time `seconds` later (or earlier, when negative).
std::uint32_t PackedAddSeconds(std::uint32_t time, std::int64_t seconds);

} // namespace engine
