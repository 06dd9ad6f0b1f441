// The picture-quality value a port was given by PLAY_SetPicQuality.
#pragma once

#include <cstdint>

namespace engine {

uint32_t port_picture_quality(uint32_t port);

} // namespace engine
