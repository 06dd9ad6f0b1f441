// The "TQITS" trailer: the last 28 bytes of a recording may name where its
// stream data ends.
#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint32_t kTqitsTrailerSize = 28;

enum class TrailerResult {
    kNone,    // no magic: the whole file is data
    kValid,   // data_length holds the stream length
    kInvalid, // magic with a wrong version or check: the file is refused
};

TrailerResult ReadTqitsTrailer(const std::uint8_t* trailer, std::uint32_t* data_length);

} // namespace engine
