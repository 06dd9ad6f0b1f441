/*
 * Maps play-speed indexes 0..8 to table values, where index 4 gives 25, and steps an index without
 * leaving those bounds.
 */
#include "engine/core/player/port_player_speed.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::uint32_t kSpeedTable[kSpeedIndexFastest + 1] = {1, 3, 6, 12, 25, 50, 100, 150, 200};
}

std::uint32_t SpeedValueOf(int index)
{
    return kSpeedTable[std::clamp(index, kSpeedIndexSlowest, kSpeedIndexFastest)];
}

bool StepFaster(int* index)
{
    if (*index >= kSpeedIndexFastest)
        return false;
    ++*index;
    return true;
}

bool StepSlower(int* index)
{
    if (*index <= kSpeedIndexSlowest)
        return false;
    --*index;
    return true;
}

std::uint32_t KeyFrameSpeedValue(int index, std::uint32_t key_interval, std::uint32_t divisor)
{
    // Done in int64 so a large interval cannot wrap: index 6, interval 50, divisor 25 gives 6 - 2
    // = 4, so 25.
    const std::int64_t lowered = static_cast<std::int64_t>(index) - key_interval / divisor;
    return SpeedValueOf(static_cast<int>(std::max<std::int64_t>(lowered, kSpeedIndexSlowest)));
}

} // namespace engine
