// Recognises the stream form from the first bytes of a stream, in one pass
// over a sliding 32-bit word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/parse/frame_info.h"

namespace engine {

struct DetectedForms
{
    bool packet = false; // 00 00 01 F2
    bool asf = false;
    bool avi = false;
    bool tqav = false;
    bool new_form = false;
    bool program = false;
    bool raw = false;
    bool audio = false;
    std::uint32_t asf_packet_size = 0;
    std::uint32_t asf_video_stream = 1;
    // Bytes scanned when the scan stopped.
    std::size_t scanned = 0;
};

// Candidates found after this many bytes end the scan.
constexpr std::size_t kDetectionSpan = 51200;

DetectedForms DetectForms(const std::uint8_t* bytes, std::size_t count);

// Picture and audio fields of an AVI file from its headers, read from `from` on.
TQ_FRAME_INFO ReadAviTemplate(const std::uint8_t* bytes, std::size_t count, std::size_t from);

} // namespace engine
