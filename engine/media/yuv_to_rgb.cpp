/*
 * Converts YUV to RGB pixel by pixel through YuvToRgb. Plain C++ loops handle whole 4:2:0 pictures
 * into 24-bit BGR and single lines into 32-bit BGRX. The entry points without a suffix hand all
 * their work to the SSE2 forms.
 */
#include "engine/media/yuv_to_rgb.h"

#include "engine/media/yuv_to_rgb_terms.h"

#include <algorithm>
#include <cstdlib>

namespace media {
namespace {

uint8_t Clamp(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

Rgb24 YuvToRgb(uint8_t y, uint8_t u, uint8_t v)
{
    // Luma below 16 counts as 16, and chroma is taken relative to 128. Each channel is clamped to
    // 0..255.
    const int luma = ScaledTerm(std::max(y - 16, 0), kLumaScale);
    const int cu = u - 128;
    const int cv = v - 128;
    return {Clamp(luma + ScaledTerm(cv, kRedFromV)),
            Clamp(luma + ScaledTerm(cu, kGreenFromU) + ScaledTerm(cv, kGreenFromV)),
            Clamp(luma + ScaledTerm(cu, kBlueFromU))};
}

void ConvertYuv420ToBgr24Portable(const uint8_t* y, const uint8_t* u, const uint8_t* v, int luma_stride,
                                  int chroma_stride, uint8_t* dest, int width, int height, int dest_stride)
{
    const bool bottom_up = height < 0;
    const int lines = std::abs(height);
    // The width is rounded down to a whole number of groups, so the right-edge remainder is never
    // written.
    const int converted_width = width / kGroupPixels * kGroupPixels;
    for (int out_line = 0; out_line < lines; ++out_line) {
        const int source_line = bottom_up ? lines - 1 - out_line : out_line;
        const uint8_t* luma = y + source_line * luma_stride;
        const uint8_t* cu = u + source_line / 2 * chroma_stride;
        const uint8_t* cv = v + source_line / 2 * chroma_stride;
        uint8_t* out = dest + out_line * dest_stride;
        for (int x = 0; x < converted_width; ++x, out += 3) {
            const Rgb24 rgb = YuvToRgb(luma[x], cu[x / 2], cv[x / 2]);
            out[0] = rgb.blue;
            out[1] = rgb.green;
            out[2] = rgb.red;
        }
    }
}

namespace {

// Pixel x takes chroma sample x >> chroma_shift.
template <int chroma_shift>
void ConvertLineToBgrx32(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int width)
{
    for (int x = 0; x < width; ++x, dest += 4) {
        // A shift of 0 gives each pixel its own chroma sample. A shift of 1 gives pixels 4 and 5
        // sample 2.
        const Rgb24 rgb = YuvToRgb(y[x], u[x >> chroma_shift], v[x >> chroma_shift]);
        dest[0] = rgb.blue;
        dest[1] = rgb.green;
        dest[2] = rgb.red;
        dest[3] = 0;
    }
}

} // namespace

void ConvertYuv444ToBgrx32Portable(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                                   int width)
{
    ConvertLineToBgrx32<0>(y, u, v, dest, width);
}

void ConvertYuv420LineToBgrx32Portable(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                                       int width)
{
    ConvertLineToBgrx32<1>(y, u, v, dest, width);
}

void ConvertYuv420ToBgr24(const uint8_t* y, const uint8_t* u, const uint8_t* v, int luma_stride,
                          int chroma_stride, uint8_t* dest, int width, int height, int dest_stride)
{
    ConvertYuv420ToBgr24Sse2(y, u, v, luma_stride, chroma_stride, dest, width, height, dest_stride);
}

void ConvertYuv444ToBgrx32(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int width)
{
    ConvertYuv444ToBgrx32Sse2(y, u, v, dest, width);
}

void ConvertYuv420LineToBgrx32(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int width)
{
    ConvertYuv420LineToBgrx32Sse2(y, u, v, dest, width);
}

} // namespace media
