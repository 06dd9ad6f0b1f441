/*
 * Builds repeatable filler from a seeded generator whose bytes all lie in 2..251, so no zero byte
 * and no 00 00 01 start code can appear.
 */
#include "tools/mkstream/byte_writer.h"

namespace mkstream {

Bytes Payload(std::size_t size, std::uint8_t seed)
{
    Bytes out(size);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        out[i] = std::uint8_t(2 + (state >> 16) % 250);
    }
    return out;
}

} // namespace mkstream
