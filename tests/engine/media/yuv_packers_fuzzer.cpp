// Packs a picture of any size into a surface of any pitch, each buffer exactly
// as large as its size says: a packer either refuses or stays inside both.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/media/yuv_packers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int width = data[0] - 8;
    const int height = data[1] - 8;
    const int pitch = data[2] * 2 + (data[3] & 1);
    const int luma = width > 0 && height > 0 ? width * height : 0;
    const int chroma = width > 0 && height > 0 ? width / 2 * (height / 2) : 0;
    std::vector<uint8_t> y(luma, 1), u(chroma, 2), v(chroma, 3);
    for (size_t i = 4; i < size && i - 4 < y.size(); ++i)
        y[i - 4] = data[i];
    const int lines = height > 0 ? height : 0;
    std::vector<uint8_t> pairs(static_cast<size_t>(pitch) * lines);
    std::vector<uint8_t> planes(static_cast<size_t>(pitch) * lines * 3 / 2);
    const bool refused_uyvy =
        !media::PackUYVY(y.data(), u.data(), v.data(), pairs.data(), pitch, width, height);
    const bool refused_yuy2 =
        !media::PackYUY2(y.data(), u.data(), v.data(), pairs.data(), pitch, width, height);
    media::PackYV12(y.data(), u.data(), v.data(), planes.data(), pitch, width, height);
    if (refused_uyvy != refused_yuy2)
        __builtin_trap();
    return 0;
}
