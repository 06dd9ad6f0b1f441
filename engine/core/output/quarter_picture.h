// Quarter-size display: every second sample of every second line of each
// plane of a planar YUV 4:2:0 picture, taken into a buffer of its own so
// that the decoded picture (which a snapshot may still save) stays whole.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct QuarterPicture
{
    std::int32_t width = 0; // source width / 2
    std::int32_t height = 0;
    std::vector<std::uint8_t> planes; // Y, then U, then V, 4:2:0 at width x height

    const std::uint8_t* y() const { return planes.data(); }
    const std::uint8_t* u() const { return planes.data() + luma_size(); }
    const std::uint8_t* v() const { return u() + chroma_size(); }
    std::size_t luma_size() const { return static_cast<std::size_t>(width) * height; }
    std::size_t chroma_size() const { return static_cast<std::size_t>(width / 2) * (height / 2); }
};

// Sizes the buffer; the planes are filled by reduce_to_quarter. Apart so that
// the copy, which reads memory the caller vouches for, allocates nothing.
void size_quarter_picture(QuarterPicture& quarter, std::int32_t width, std::int32_t height);

// True when the buffer is already sized for a source of width x height.
bool quarter_fits(const QuarterPicture& quarter, std::int32_t width, std::int32_t height);

// Source planes: Y of width x height, U and V of width/2 x height/2. The
// quarter must have been sized for the same width and height.
void reduce_to_quarter(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                       std::int32_t width, QuarterPicture& quarter);

} // namespace engine
