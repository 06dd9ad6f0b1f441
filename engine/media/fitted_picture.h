// The GDI render's picture: the source area of a 4:2:0 picture scaled to
// the window's client size and converted to 32-bit pixels (blue, green, red,
// 0), so that the display copies it 1:1. Each plane is scaled to the output
// size (chroma too: every pixel gets its own chroma sample) and the lines are
// converted as they are made. Shown at its own size, the area gives the
// colour conversion's pixels exactly, and is converted without scaling.
#pragma once

#include "engine/media/render_geometry.h"
#include "engine/media/scale_filter.h"

#include <cstdint>
#include <vector>

namespace media {

class FittedPicture
{
  public:
    // Plans the scaling of `area` of a width x height picture (both at least
    // 2, so that it has chroma) to output_width x output_height (at least
    // 1 x 1); the plan of the last call is kept when nothing changed. Throws
    // std::bad_alloc.
    void Plan(int32_t width, int32_t height, const PixelRect& area, int32_t output_width,
              int32_t output_height);

    // Writes the planned output, its lines top-down and `dest_stride` bytes
    // apart. Planes as the renders get them: Y stride = width, U and V
    // stride = width / 2. Makes no allocation.
    void Draw(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int32_t dest_stride);

  private:
    // One plane's output line: its source lines blended down into line_,
    // then along it into out; the source line itself where the plane is
    // shown at its own size (the chroma of a picture shrunk to half).
    const uint8_t* ScaleLine(const uint8_t* plane, int32_t stride, const ScaleFilter& down,
                             const ScaleFilter& along, int32_t output_line, uint8_t* out);

    int32_t width_ = 0;
    int32_t height_ = 0;
    PixelRect area_{};
    int32_t output_width_ = 0;
    int32_t output_height_ = 0;
    bool own_size_ = false;
    ScaleFilter luma_down_, luma_along_, chroma_down_, chroma_along_;
    std::vector<const uint8_t*> source_lines_;
    std::vector<int16_t> line_;
    std::vector<uint8_t> y_line_, u_line_, v_line_;
};

} // namespace media
