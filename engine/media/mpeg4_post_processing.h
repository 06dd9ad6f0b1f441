// Whether the MPEG-4 library is asked to post-process a picture.
#pragma once

#include <cstdint>

namespace media {

struct WindowExtent
{
    bool known;
    int32_t width;
    int32_t height;
};

// 6 (post-processing) or 0: on when the port asks for picture quality or the
// window is larger than the picture both ways; never above 704 x 576.
int32_t mpeg4_post_processing_flags(uint32_t pictureQuality, WindowExtent window, int32_t width,
                                    int32_t height);

} // namespace media
