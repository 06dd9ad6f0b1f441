// Where a play graph's paced pictures and sounds go (the port player's
// sink): called as OnFrame(port, data, size, kind, a, b, check-failed byte).
// Pictures arrive on a timer worker inside its lock, which stopping the
// timer also takes: a sink must not wait for a lock that a thread stopping
// playback may hold (such as the port's lock), or the two deadlock.
#pragma once

#include <cstdint>

namespace engine {

enum FrameKind : std::uint32_t {
    FRAME_KIND_PICTURE = 1, // a = width, b = height, planar YUV 4:2:0
    FRAME_KIND_SOUND = 2,   // a = bits per sample, b = samples per second
    FRAME_KIND_REDRAW = 3,  // no new picture this period: show the last one again
};

class FrameSink
{
public:
    virtual int OnFrame(std::uint32_t port, std::uint8_t* data, std::uint32_t size, std::uint32_t kind,
                        std::uint32_t a, std::uint32_t b, std::uint8_t check_failed) = 0;

protected:
    ~FrameSink() = default;
};

} // namespace engine
