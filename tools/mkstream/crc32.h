// CRC-32 of IEEE 802.3, bit by bit (reflected 0xEDB88320, all ones in, complemented out).
#pragma once

#include <cstddef>
#include <cstdint>

namespace mkstream {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

} // namespace mkstream
