// Picture size, frame rate and group-of-VOP time from the MPEG-4 headers in
// front of a key frame, in the recorder's own reading of its VOL variants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/parse/frame_info.h"

namespace engine {

constexpr std::uint32_t kVopStart = 0x000001B6;
constexpr std::uint32_t kVolStart = 0x00000120;
constexpr std::uint32_t kVisualObjectSequenceStart = 0x000001B0;
constexpr std::uint32_t kVideoObjectStart0 = 0x00000100;
constexpr std::uint32_t kVideoObjectStart1 = 0x00000101;
constexpr std::uint32_t kUserDataStart = 0x000001B2;
constexpr std::uint32_t kGroupOfVopStart = 0x000001B3;

// Reads the headers forward from their first start code to the VOP start
// code (or the end of the bytes). A user-data frame rate above rate_limit
// becomes 1 when it is 255, else 25.
void ReadMpeg4Headers(const std::uint8_t* data, std::size_t size, std::uint32_t rate_limit,
                      TQ_FRAME_INFO& frame);

} // namespace engine
