/*
 * Returns a port's picture quality from the shared port manager, or 0 for a port at or past
 * kPortCount.
 */
#include "engine/media/port_picture_quality.h"

#include "engine/core/port/library_objects.h"

namespace engine {

uint32_t port_picture_quality(uint32_t port)
{
    return port < kPortCount ? port_manager().PicQuality(port) : 0;
}

} // namespace engine
