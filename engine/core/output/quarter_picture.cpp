/*
 * Halves a planar YUV 4:2:0 picture in each direction by taking every second sample of every
 * second line. size_quarter_picture allocates the planes once for a source size, and quarter_fits
 * tells whether a buffer already matches that size. reduce_to_quarter then fills Y, U and V back
 * to back in the one vector without allocating.
 */
#include "engine/core/output/quarter_picture.h"

namespace engine {
namespace {

// Every second sample of every second line of a plane `stride` wide.
void take_every_second(const std::uint8_t* source, std::int32_t stride, std::uint8_t* target,
                       std::int32_t width, std::int32_t height)
{
    for (std::int32_t row = 0; row < height; ++row) {
        // 2 * row skips the odd source lines; the offset is computed in size_t, so a tall plane
        // cannot overflow int.
        const std::uint8_t* line = source + static_cast<std::size_t>(2 * row) * stride;
        for (std::int32_t column = 0; column < width; ++column)
            *target++ = line[2 * column];
    }
}

// The half sizes and plane bytes a source of width x height asks for.
QuarterPicture quarter_shape(std::int32_t width, std::int32_t height)
{
    QuarterPicture shape;
    // Odd sizes round down, so a 721 x 577 source gives 360 x 288; a zero or negative size gives
    // an empty picture.
    shape.width = width > 0 ? width / 2 : 0;
    shape.height = height > 0 ? height / 2 : 0;
    return shape;
}

std::size_t plane_bytes(const QuarterPicture& quarter)
{
    return quarter.luma_size() + 2 * quarter.chroma_size();
}

} // namespace

void size_quarter_picture(QuarterPicture& quarter, std::int32_t width, std::int32_t height)
{
    const QuarterPicture shape = quarter_shape(width, height);
    quarter.width = shape.width;
    quarter.height = shape.height;
    quarter.planes.assign(plane_bytes(shape), 0);
}

bool quarter_fits(const QuarterPicture& quarter, std::int32_t width, std::int32_t height)
{
    const QuarterPicture shape = quarter_shape(width, height);
    return quarter.width == shape.width && quarter.height == shape.height &&
           quarter.planes.size() == plane_bytes(shape);
}

void reduce_to_quarter(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                       std::int32_t width, QuarterPicture& quarter)
{
    std::uint8_t* target = quarter.planes.data();
    // The quarter's chroma is halved again, so 360 x 288 gives 180 x 144 U and V, the same as
    // chroma_size.
    const std::int32_t chroma_width = quarter.width / 2;
    const std::int32_t chroma_height = quarter.height / 2;
    take_every_second(y, width, target, quarter.width, quarter.height);
    // The source chroma lines are width / 2 samples apart.
    take_every_second(u, width / 2, target + quarter.luma_size(), chroma_width, chroma_height);
    take_every_second(v, width / 2, target + quarter.luma_size() + quarter.chroma_size(), chroma_width,
                      chroma_height);
}

} // namespace engine
