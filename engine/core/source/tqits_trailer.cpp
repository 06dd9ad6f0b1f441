/*
 * Checks a 28-byte TQITS trailer: the magic, a 16-bit version word and a sum check over four
 * 32-bit fields. Only on success is the second field written out as the data length.
 */
#include "engine/core/source/tqits_trailer.h"

#include <cstring>

#include "engine/base/byte_order.h"

namespace engine {

TrailerResult ReadTqitsTrailer(const std::uint8_t* trailer, std::uint32_t* data_length)
{
    if (std::memcmp(trailer + 2, "TQITS", 6) != 0) // the magic's zero byte included
        return TrailerResult::kNone;
    if (ReadLe16(trailer) != 0x0101)
        return TrailerResult::kInvalid;
    const std::uint32_t a = ReadLe32(trailer + 8);
    const std::uint32_t b = ReadLe32(trailer + 12);
    const std::uint32_t c = ReadLe32(trailer + 16);
    const std::uint32_t d = ReadLe32(trailer + 20);
    // The sum wraps modulo 2^32 like any uint32_t arithmetic; on failure *data_length is left
    // unchanged.
    if (ReadLe32(trailer + 24) != a + b + c + d + 0x101)
        return TrailerResult::kInvalid;
    *data_length = b;
    return TrailerResult::kValid;
}

} // namespace engine
