/*
 * Checks and reads the 24-byte TQAV frame header and takes the frame rate from the extension items
 * after it; ReadTqavHeader checks the magic first.
 */
#include "engine/core/parse/tqav_header.h"

#include "engine/base/byte_order.h"
#include "engine/core/parse/tq_std_stream.h"

namespace engine {

bool HasTqavMagic(const std::uint8_t* p)
{
    return ReadBe32(p) == kTqavMagic;
}

bool ReadTqavHeader(const std::uint8_t* header, TqavHeader& out)
{
    // The checksum byte at offset 23 follows the 23 summed bytes.
    if (!HasTqavMagic(header) || TqavHeaderChecksum(header) != header[23])
        return false;
    out.type = header[4];
    out.sequence = ReadLe32(header + 8);
    out.length = ReadLe32(header + 12);
    out.time = ReadLe32(header + 16);
    return out.length >= kTqavMinFrameLength && out.length <= kTqavMaxFrameLength;
}

std::uint32_t TqavFrameRate(const std::uint8_t* frame32)
{
    // Each item is four bytes, and the rate is the last byte of the 0x81 item: byte 27 when that
    // item is first, byte 31 when it is second.
    if (frame32[24] == 0x81 && frame32[28] == 0x80)
        return frame32[27];
    if (frame32[24] == 0x80 && frame32[28] == 0x81)
        return frame32[31];
    return 0;
}

} // namespace engine
