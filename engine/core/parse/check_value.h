// The two check methods of the check-value extension, also used by the raw
// MPEG-4 parser: CRC-32 of IEEE 802.3 and a wrap-around sum of LE words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

constexpr std::uint32_t kCrc32Init = 0xFFFFFFFFu;

// Feeds bytes into a running CRC register (start with kCrc32Init); the check
// value is the complemented register.
std::uint32_t Crc32Update(std::uint32_t reg, const std::uint8_t* data, std::size_t size);

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    return ~Crc32Update(kCrc32Init, data, size);
}

// A last partial word is zero-extended.
std::uint32_t WordSum32(const std::uint8_t* data, std::size_t size);

} // namespace engine
