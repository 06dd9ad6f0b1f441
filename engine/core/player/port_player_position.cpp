/*
 * Converts ratios of the file and times into frame numbers, keeping each result within the file's
 * frames.
 */
#include "engine/core/player/port_player_position.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr std::uint32_t kDefaultFrameRate = 25;
constexpr std::uint32_t kMaxFrameRate = 100;
} // namespace

bool FrameForRatio(std::uint32_t total_frames, float ratio, std::uint32_t* frame)
{
    // A NaN ratio fails the >= test and is refused. With 250 frames, a ratio of 1 gives 250, which
    // is turned into 249.
    const double wanted = std::trunc(static_cast<double>(total_frames) * ratio);
    if (!(wanted >= 0.0) || wanted > static_cast<double>(total_frames))
        return false;
    const auto truncated = static_cast<std::uint32_t>(wanted);
    *frame = truncated == total_frames && total_frames > 0 ? total_frames - 1 : truncated;
    return true;
}

std::uint32_t FrameForTime(std::uint32_t ms, const IndexEntryTime& entry, std::uint32_t total_frames)
{
    const std::uint32_t rate =
        entry.frame_rate >= 1 && entry.frame_rate <= kMaxFrameRate ? entry.frame_rate : kDefaultFrameRate;
    const std::uint32_t since_entry = ms > entry.milliseconds ? ms - entry.milliseconds : 0;
    // Milliseconds per frame are whole: at 30 frames a second each frame counts 33 ms, so 1000 ms
    // after an entry at frame 50 gives frame 80.
    const std::uint64_t frame = std::uint64_t{since_entry} / (1000 / rate) + entry.frame_number;
    const std::uint32_t last = total_frames > 0 ? total_frames - 1 : 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(frame, last));
}

std::uint32_t FrameAtRatio(std::uint32_t total_frames, float ratio)
{
    const double frame = std::max(0.0, static_cast<double>(total_frames) * ratio);
    return static_cast<std::uint32_t>(std::min(frame, static_cast<double>(total_frames)));
}

} // namespace engine
