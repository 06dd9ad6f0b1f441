/*
 * Chooses the MPEG-4 post-processing flag: picture quality or a window larger than the picture
 * turns it on.
 */
#include "engine/media/mpeg4_post_processing.h"

#include "platform/ostrel/ostrel.h"

namespace media {

int32_t mpeg4_post_processing_flags(uint32_t pictureQuality, WindowExtent window, int32_t width,
                                    int32_t height)
{
    int32_t flags = pictureQuality != 0 ? kMpeg4PostProcessing : 0;
    if (window.known && window.width > width && window.height > height)
        flags = kMpeg4PostProcessing;
    // Both dimensions must exceed the limit: a 720 x 480 picture keeps its flag.
    if (width > 704 && height > 576)
        flags = 0;
    return flags;
}

} // namespace media
