// The snapshot converter: planar YUV 4:2:0 to 32-bit B, G, R, 0 pixels with
// integer tables (1.164 x (Y - 16) and the BT.601 colour terms in 1/8192),
// written bottom row first as a BMP file stores them.
#pragma once

#include <cstdint>

namespace engine {

struct BgraPixel
{
    std::uint8_t blue, green, red;
};

BgraPixel YuvToBgra(std::uint8_t y, std::uint8_t u, std::uint8_t v);

// Converts 2 x 2 blocks (an odd last column or row stays as it is) into
// destination, whose rows are destination_width x 4 bytes, then turns the
// rows upside down.
void ConvertYuv420ToBgra(std::uint8_t* destination, std::uint32_t destination_width, const std::uint8_t* y,
                         const std::uint8_t* u, const std::uint8_t* v, std::uint32_t y_stride,
                         std::uint32_t uv_stride, std::uint32_t width, std::uint32_t height);

} // namespace engine
