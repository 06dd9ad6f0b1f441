// Feeds a stream to a parser in chunks and keeps what each frame record said,
// copied out while the record is still valid.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/core/parse/frame_info.h"

namespace engine {

struct FrameSummary
{
    std::uint32_t type = 0;
    std::uint32_t sub_type = 0;
    std::uint32_t encode_type = 0;
    std::uint32_t frame_length = 0;
    std::vector<std::uint8_t> content;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t frame_rate = 0;
    std::uint32_t frame_number = 0;
    std::uint32_t channels = 0;
    std::uint32_t bits_per_sample = 0;
    std::uint32_t samples_per_second = 0;
    std::uint32_t interlace_mode = 0;
    std::uint32_t decode_param = 0;
    std::uint32_t verify_failed = 0;
    std::uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::uint32_t time_stamp = 0;

    bool operator==(const FrameSummary& other) const;
};

std::ostream& operator<<(std::ostream& out, const FrameSummary& frame);

FrameSummary Summarize(const TQ_FRAME_INFO& frame);

// Anything with InputData and GetNextFrame.
template <typename Parser>
std::vector<FrameSummary> FeedInChunks(Parser& parser, std::vector<std::uint8_t> stream, std::size_t chunk,
                                       bool keep_rejected = false)
{
    std::vector<FrameSummary> frames;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        const std::size_t size = std::min(chunk, stream.size() - at);
        // Each chunk in its own allocation, so that a read past it is caught.
        std::vector<std::uint8_t> piece(stream.begin() + at, stream.begin() + at + size);
        parser.InputData(piece.data(), int(piece.size()));
        while (const TQ_FRAME_INFO* frame = parser.GetNextFrame()) {
            if (keep_rejected || (frame->nContentLength > 0 && frame->pContent))
                frames.push_back(Summarize(*frame));
        }
    }
    return frames;
}

} // namespace engine
