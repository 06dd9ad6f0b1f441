/*
 * Builds a volume word that gives the louder channel the new volume and scales the quieter one by
 * the current ratio, so the balance survives the change.
 */
#include "engine/media/wave_volume.h"

namespace media {
namespace {

uint32_t VolumeWord(uint32_t left, uint32_t right)
{
    return left | right << 16;
}

// volume x (quieter / louder), in single precision, then rounded half up.
uint32_t ScaledChannel(uint16_t volume, uint32_t quieter, uint32_t louder)
{
    const float product =
        static_cast<float>(volume) * (static_cast<float>(quieter) / static_cast<float>(louder));
    const uint32_t whole = static_cast<uint32_t>(product);
    return product - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}

} // namespace

uint32_t BalancedVolume(std::optional<uint32_t> current, uint16_t volume)
{
    // An unreadable or fully silent device gets the volume on both channels; a single silent
    // channel stays silent.
    if (!current)
        return VolumeWord(volume, volume);
    const uint32_t left = *current & 0xFFFF;
    const uint32_t right = *current >> 16;
    if (left == 0 && right == 0)
        return VolumeWord(volume, volume);
    if (right == 0)
        return VolumeWord(volume, 0);
    if (left == 0)
        return VolumeWord(0, volume);
    // Left 40000, right 20000 and volume 1000 give left 1000, right 500. A one-third ratio gives
    // 333.33, kept as 333.
    if (left >= right)
        return VolumeWord(volume, ScaledChannel(volume, right, left));
    return VolumeWord(ScaledChannel(volume, left, right), volume);
}

} // namespace media
