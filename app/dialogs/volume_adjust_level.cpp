/*
 * Maps a 0..100 slider position linearly onto the engine's 16-bit volume.
 */
#include "app/dialogs/volume_adjust_level.h"

namespace kestrin {

std::uint16_t VolumeFromPosition(int position)
{
    return static_cast<std::uint16_t>(static_cast<int>(position / 100.0 * 65535.0));
}

} // namespace kestrin
