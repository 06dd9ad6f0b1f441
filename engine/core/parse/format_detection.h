// The front parser's detection: recognises the stream forms in the first
// bytes of a stream, in one pass over a sliding 32-bit word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/parse/frame_info.h"
#include "engine/core/parse/stream_forms.h"

namespace engine {

struct DetectedForms
{
    std::uint32_t found = 0; // one bit per StreamForm
    std::uint32_t asf_packet_size = 0;
    std::uint32_t asf_video_stream = 1;
    // Bytes scanned when the scan stopped.
    std::size_t scanned = 0;

    bool Has(StreamForm form) const { return (found >> unsigned(form)) & 1u; }
    void Add(StreamForm form) { found |= 1u << unsigned(form); }
};

// Candidates found after this many bytes end the scan.
constexpr std::size_t kDetectionSpan = 51200;

DetectedForms DetectForms(const std::uint8_t* bytes, std::size_t count);

// Picture and audio fields of an AVI file from its headers, read from `from` on.
TQ_FRAME_INFO ReadAviTemplate(const std::uint8_t* bytes, std::size_t count, std::size_t from);

} // namespace engine
