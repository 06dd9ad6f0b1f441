// Any source and destination size over pictures of exactly those sizes: the
// scaler and the snapshot converter must stay inside their buffers.
#include "engine/core/export/picture_scaler.h"
#include "engine/core/export/yuv_to_bgra.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The first four bytes give sizes from 0 to 79, so zero, odd and one-pixel sizes occur, and
// buffers are exactly width * height * 3 / 2 so any access past them is caught.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // At least one fill byte is needed, since the fill takes the index modulo size - 4.
    if (size < 5)
        return 0;
    const std::uint32_t source_width = data[0] % 80, source_height = data[1] % 80;
    const std::uint32_t target_width = data[2] % 80, target_height = data[3] % 80;
    std::vector<std::uint8_t> source(std::size_t(source_width) * source_height * 3 / 2);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = data[4 + i % (size - 4)];
    std::vector<std::uint8_t> target(std::size_t(target_width) * target_height * 3 / 2);
    // The result is not checked: a refusal is as valid an outcome as a scaled picture.
    engine::ScalePicture(source.data(), source_width, source_height, target.data(), target_width, target_height);

    const std::size_t luma = std::size_t(source_width) * source_height;
    std::vector<std::uint8_t> pixels(luma * 4);
    engine::ConvertYuv420ToBgra(pixels.data(), source_width, source.data(), source.data() + luma,
                                source.data() + luma * 5 / 4, source_width, source_width / 2, source_width,
                                source_height);
    return 0;
}
