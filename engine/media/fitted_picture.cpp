/*
 * Plan builds per-plane scale filters and line buffers for one picture size, area and output size,
 * and Draw must come after it. Draw walks the output lines, either converting the area's lines
 * directly as 4:2:0 or taking each plane's line from ScaleLine, which blends source lines down and
 * then along, before a 4:4:4 conversion to 32-bit pixels.
 */
#include "engine/media/fitted_picture.h"

#include "engine/media/scale_passes.h"
#include "engine/media/yuv_to_rgb.h"

#include <algorithm>

namespace media {

void FittedPicture::Plan(int32_t width, int32_t height, const PixelRect& area, int32_t output_width,
                         int32_t output_height)
{
    if (width == width_ && height == height_ && area.left == area_.left && area.top == area_.top &&
        area.right == area_.right && area.bottom == area_.bottom && output_width == output_width_ &&
        output_height == output_height_)
        return;
    // Forgotten first: a plan that fails half made is made anew next time.
    width_ = 0;
    luma_down_ = PlanScaleFilter(area.top, area.bottom, 1, output_height, height);
    luma_along_ = PlanScaleFilter(area.left, area.right, 1, output_width, width);
    // Chroma planes are half the picture in each direction, so 641 columns give 320 chroma
    // columns.
    chroma_down_ = PlanChromaFilter(area.top, area.bottom, output_height, height / 2);
    chroma_along_ = PlanChromaFilter(area.left, area.right, output_width, width / 2);
    // One pointer array serves both planes, so it is sized for whichever down filter has more
    // taps.
    source_lines_.assign(std::max(luma_down_.taps, chroma_down_.taps), nullptr);
    // Room for the last output sample's whole block of weights.
    const int32_t read = std::max(luma_along_.read_end - luma_along_.read_begin + luma_along_.stride,
                                  chroma_along_.read_end - chroma_along_.read_begin + chroma_along_.stride);
    line_.assign(read, 0);
    y_line_.assign(output_width, 0);
    u_line_.assign(output_width, 0);
    v_line_.assign(output_width, 0);
    // At its own size from a chroma pair's first pixel, the area's lines are
    // converted as they stand, unless its last column or line has no chroma
    // sample of its own (an odd picture size).
    own_size_ = luma_down_.copies && luma_along_.copies && area.left % 2 == 0 &&
                (area.right < width || width % 2 == 0) && (area.bottom < height || height % 2 == 0);
    // For the own-size test above: a 640 x 480 area from column 2, shown unscaled, is converted
    // directly, while an area starting at column 3, or a 641-wide picture shown to its right edge,
    // is scaled.
    height_ = height;
    area_ = area;
    output_width_ = output_width;
    output_height_ = output_height;
    // width_ is set last, so the comparison at the top matches only a plan that finished.
    width_ = width;
}

const uint8_t* FittedPicture::ScaleLine(const uint8_t* plane, int32_t stride, const ScaleFilter& down,
                                        const ScaleFilter& along, int32_t output_line, uint8_t* out)
{
    const int32_t first = down.first[output_line];
    const uint8_t* first_line = plane + static_cast<size_t>(first) * stride + along.read_begin;
    // Nothing to blend: the caller converts straight from the source line, starting at read_begin.
    if (down.copies && along.copies)
        return first_line;
    for (int32_t t = 0; t < down.taps; ++t)
        source_lines_[t] = first_line + static_cast<size_t>(t) * stride;
    // Blends the down filter's taps source lines over the read span into line_, then
    // BlendAlongLine reduces that to output_width_ samples in out.
    BlendLines(source_lines_.data(), &down.weights[static_cast<size_t>(output_line) * down.stride], down.taps,
               along.read_end - along.read_begin, line_.data());
    BlendAlongLine(line_.data(), along.read_begin, along.first.data(), along.weights.data(), along.stride,
                   output_width_, out);
    return out;
}

void FittedPicture::Draw(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                         int32_t dest_stride)
{
    const int32_t chroma_stride = width_ / 2;
    for (int32_t line = 0; line < output_height_; ++line, dest += dest_stride) {
        if (own_size_) {
            const size_t chroma =
                static_cast<size_t>((area_.top + line) / 2) * chroma_stride + area_.left / 2;
            ConvertYuv420LineToBgrx32(y + static_cast<size_t>(area_.top + line) * width_ + area_.left,
                                      u + chroma, v + chroma, dest, output_width_);
            continue;
        }
        // Each plane is scaled into its own line buffer, so all three lines are ready before the
        // conversion reads them.
        ConvertYuv444ToBgrx32(ScaleLine(y, width_, luma_down_, luma_along_, line, y_line_.data()),
                              ScaleLine(u, chroma_stride, chroma_down_, chroma_along_, line, u_line_.data()),
                              ScaleLine(v, chroma_stride, chroma_down_, chroma_along_, line, v_line_.data()),
                              dest, output_width_);
    }
}

} // namespace media
