// Which stream form a recording holds, from its first bytes: this chooses
// the data source's file operator (source format codes, not the front
// parser's).
#pragma once

#include <cstdint>

namespace engine {

// Bytes 128..131 hold a new-stream start code: a 128-byte head precedes it.
constexpr std::uint32_t kHeadedStreamStart = 128;
bool HasHeadedNewStream(const std::uint8_t* first132);

struct SourceDetection
{
    std::uint32_t format = 0;
    std::uint32_t data_start = 0;
    bool riff = false; // an AVI file: its index is read from the file
    std::uint32_t riff_at = 0;
};

SourceDetection DetectSourceFormat(const std::uint8_t* bytes, std::uint32_t count);

} // namespace engine
