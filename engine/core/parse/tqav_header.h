// The 24-byte TQAV frame header as the file operators read it: magic, frame
// type, sequence number, frame length, packed time and the header checksum
// (the low byte of the sum of the first 23 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

constexpr std::uint32_t kTqavHeaderSize = 24;
constexpr std::uint32_t kTqavMinFrameLength = 5;
constexpr std::uint32_t kTqavMaxFrameLength = 512000;

enum TqavFrameType : std::uint8_t {
    kTqavKeyFrame = 0xFD,
    kTqavKeyFrameType3 = 0xFB,
    kTqavPFrame = 0xFC,
    kTqavBFrame = 0xFE,
};

inline std::uint8_t TqavHeaderChecksum(const std::uint8_t* header)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < 23; ++i)
        sum += header[i];
    return std::uint8_t(sum);
}

bool HasTqavMagic(const std::uint8_t* p);

struct TqavHeader
{
    std::uint8_t type;
    std::uint32_t sequence;
    std::uint32_t length;
    std::uint32_t time;
};

// False without the magic, with a wrong checksum or a length outside 5..512000.
bool ReadTqavHeader(const std::uint8_t* header, TqavHeader& out);

// The frame rate from the first two extension items (0x80 picture, 0x81
// codec, in either order) of a 32-byte frame start; 0 when they are absent.
std::uint32_t TqavFrameRate(const std::uint8_t* frame32);

} // namespace engine
