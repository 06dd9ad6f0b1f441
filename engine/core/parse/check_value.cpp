/*
 * Builds the reflected CRC-32 lookup table once and moves the register one byte at a time through
 * it. Also adds little-endian 32-bit words, letting the sum wrap around.
 */
#include "engine/core/parse/check_value.h"

#include <array>

namespace engine {
namespace {

std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

} // namespace

std::uint32_t Crc32Update(std::uint32_t reg, const std::uint8_t* data, std::size_t size)
{
    // As a function-local static, the table is built on the first call and shared by every later
    // call.
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    for (std::size_t i = 0; i < size; ++i)
        reg = table[(reg ^ data[i]) & 0xFF] ^ (reg >> 8);
    return reg;
}

std::uint32_t WordSum32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        sum += std::uint32_t(data[i]) | (std::uint32_t(data[i + 1]) << 8) |
               (std::uint32_t(data[i + 2]) << 16) | (std::uint32_t(data[i + 3]) << 24);
    // The one to three bytes left over form one zero-extended LE word, so trailing bytes 01 02 add
    // 0x0201.
    std::uint32_t last = 0;
    for (std::size_t shift = 0; i < size; ++i, shift += 8)
        last |= std::uint32_t(data[i]) << shift;
    return sum + last;
}

} // namespace engine
