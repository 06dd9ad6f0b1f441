// The rate arithmetic of the play graph: display rates for a speed value,
// and the live rate control that keeps a real-time stream's picture queue
// near the depth the port's fluency asks for.
#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint32_t kNormalSpeed = 25;
constexpr std::uint32_t kDefaultFrameRate = 25;
constexpr std::uint32_t kMaxFixedRate = 250;

// A stream's own rate, or 25 when it gives 0 or more than 100.
std::uint32_t UsableFrameRate(std::uint32_t stream_rate);

// ((frame rate x speed value) - 1) / 25 + 1: pictures per second, never 0.
std::uint32_t SpeedDisplayRate(std::uint32_t frame_rate, std::uint32_t speed_value);

// Pictures per mille of the target rate to keep queued for a stored
// fluency value (8 minus the level the user chose).
std::int32_t FluencyPerMille(std::uint32_t stored_fluency);

struct LiveRate
{
    std::uint32_t speed_value;
    std::uint32_t period_ms;
};

LiveRate ControlLiveRate(std::uint32_t queued_pictures, std::uint32_t live_rate_value,
                         std::uint32_t frame_rate, std::uint32_t stored_fluency);

} // namespace engine
