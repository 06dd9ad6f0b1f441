// Play speeds of a port: an index into a table of frames per 25 of the
// stream's own rate. Index 4 is normal speed.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kSpeedIndexSlowest = 0;
constexpr int kSpeedIndexNormal = 4;
constexpr int kSpeedIndexFastest = 8;
constexpr std::uint32_t kSpeedValueNormal = 25;

// Divisors of the key-frame interval in key-frame-only play: each shown
// picture stands for a group of pictures.
constexpr std::uint32_t kKeyIntervalPerStep = 25;
constexpr std::uint32_t kKeyIntervalPerSwitch = 100;

// The table value of an index (clamped into 0..8).
std::uint32_t SpeedValueOf(int index);

// One step faster or slower; false (index unchanged) at the end of the table.
bool StepFaster(int* index);
bool StepSlower(int* index);

// The speed value in key-frame-only play: the index lowered by
// key_interval / divisor, at least 0.
std::uint32_t KeyFrameSpeedValue(int index, std::uint32_t key_interval, std::uint32_t divisor);

// Sound is played at normal speed only.
constexpr bool SoundAtSpeed(int index)
{
    return index == kSpeedIndexNormal;
}

} // namespace engine
