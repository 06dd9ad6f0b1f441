// The video decoders' SetSize: a new configured size restarts the library
// instance, the current one changes nothing.
#pragma once

#include "engine/media/decode_interface.h"

namespace media {

inline int32_t set_decoder_size(IDecode& decoder, int32_t& width, int32_t& height, int32_t newWidth,
                                int32_t newHeight)
{
    if (newWidth == width && newHeight == height)
        return 0;
    width = newWidth;
    height = newHeight;
    decoder.Reset(); // its result is not the caller's concern
    return 0;
}

} // namespace media
