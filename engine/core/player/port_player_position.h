// Position arithmetic of the port player: the frame for a ratio of the
// file or for a time.
#pragma once

#include <cstdint>

namespace engine {

// The frame to seek to for a ratio of the file; false when the ratio lies
// outside the file. A ratio of exactly 1 means the last frame.
bool FrameForRatio(std::uint32_t total_frames, float ratio, std::uint32_t* frame);

struct IndexEntryTime
{
    std::uint32_t frame_number;
    std::uint32_t milliseconds;
    std::uint32_t frame_rate;
};

// The frame shown at `ms`, counted on from the index entry at or before
// it at the entry's frame rate (25 when the rate is not 1..100); at most
// the last frame.
std::uint32_t FrameForTime(std::uint32_t ms, const IndexEntryTime& entry, std::uint32_t total_frames);

// The frame at a ratio of the file, at most total_frames.
std::uint32_t FrameAtRatio(std::uint32_t total_frames, float ratio);

} // namespace engine
