/*
 * Turns stream rates, speed values and the stored fluency into display rates and a live pacing
 * rate. ControlLiveRate builds on SpeedDisplayRate and FluencyPerMille.
 */
#include "engine/core/graph/play_graph_rates.h"

namespace engine {
namespace {

constexpr std::uint32_t kMaxStreamRate = 100;
// Indexed by stored fluency minus 1, so values 1..7 map to 0..240 per mille and anything else
// takes 120.
constexpr std::int32_t kFluencyPerMille[] = {0, 40, 80, 120, 160, 200, 240};
constexpr std::int32_t kDefaultFluencyPerMille = 120;

} // namespace

std::uint32_t UsableFrameRate(std::uint32_t stream_rate)
{
    return stream_rate == 0 || stream_rate > kMaxStreamRate ? kDefaultFrameRate : stream_rate;
}

std::uint32_t SpeedDisplayRate(std::uint32_t frame_rate, std::uint32_t speed_value)
{
    const std::int64_t product = std::int64_t(frame_rate) * speed_value;
    // Ceiling division by 25 in 64 bits: rate 30 at speed 1 gives 29/25+1 = 2, and a product of 0
    // gives -1/25+1 = 1 because division truncates toward zero.
    return static_cast<std::uint32_t>((product - 1) / kNormalSpeed + 1);
}

std::int32_t FluencyPerMille(std::uint32_t stored_fluency)
{
    if (stored_fluency >= 1 && stored_fluency <= 7)
        return kFluencyPerMille[stored_fluency - 1];
    return kDefaultFluencyPerMille;
}

LiveRate ControlLiveRate(std::uint32_t queued_pictures, std::uint32_t live_rate_value,
                         std::uint32_t frame_rate, std::uint32_t stored_fluency)
{
    const std::int64_t n = queued_pictures;
    const std::int64_t f = SpeedDisplayRate(frame_rate, live_rate_value);
    const std::int64_t m = FluencyPerMille(stored_fluency);
    // Target queue depth in pictures: f = 25 and m = 120 give t = 3.
    std::int64_t t = m * f / 1000;
    // A short queue at normal speed is not pushed to catch up.
    if (m <= kDefaultFluencyPerMille && n < t && f == frame_rate)
        t = n;
    // c is twice the new speed value, raised by a queue above t: f = 25, t = 3, n = 7 give c = 54,
    // speed 27 and period 37 ms; the floor of 2 keeps the divisor positive.
    std::int64_t c = 2 * f - t + n;
    if (c < 2)
        c = 2;
    return LiveRate{static_cast<std::uint32_t>(c / 2), static_cast<std::uint32_t>(2000 / c)};
}

} // namespace engine
