/*
 * Computes the CRC bitwise; 0u - (crc & 1u) is all ones exactly when the low bit is set, which
 * makes the polynomial XOR conditional.
 */
#include "tools/mkstream/crc32.h"

namespace mkstream {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace mkstream
