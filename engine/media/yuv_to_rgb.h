// 4:2:0 and 4:4:4 to RGB for the GDI render: ITU-R BT.601 studio range in
// fixed point with 8192 as one.
#pragma once

#include <cstdint>

namespace media {

struct Rgb24
{
    uint8_t red, green, blue;
};

Rgb24 YuvToRgb(uint8_t y, uint8_t u, uint8_t v);

// Writes blue, green, red per pixel. Luma lines 2k and 2k + 1 share chroma
// line k. A negative height asks for bottom-up output (as a device-independent
// bitmap stores it): the source is read from its last line upward. Pixels are
// converted in groups of 8; a remainder of fewer than 8 at the right edge is
// left as it is.
void ConvertYuv420ToBgr24(const uint8_t* y, const uint8_t* u, const uint8_t* v, int luma_stride,
                          int chroma_stride, uint8_t* dest, int width, int height, int dest_stride);

// Two forms of ConvertYuv420ToBgr24, byte for byte the same: plain C++, and
// SSE2 (every build has it; the plain form on a compiler without it), which
// ConvertYuv420ToBgr24 uses.
void ConvertYuv420ToBgr24Portable(const uint8_t* y, const uint8_t* u, const uint8_t* v, int luma_stride,
                                  int chroma_stride, uint8_t* dest, int width, int height, int dest_stride);
void ConvertYuv420ToBgr24Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, int luma_stride,
                              int chroma_stride, uint8_t* dest, int width, int height, int dest_stride);

// One line of 4:4:4 samples (a chroma sample per pixel, as the render's
// scaled lines have them) to blue, green, red, 0 per pixel: the 32-bit pixels
// that the display takes without a conversion of its own. Every pixel is
// converted, a remainder of the groups of eight included.
void ConvertYuv444ToBgrx32(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int width);

// One line of a 4:2:0 picture (pixels 2k and 2k + 1 share chroma sample k)
// to the same 32-bit pixels, every pixel converted: a picture shown at its
// own size.
void ConvertYuv420LineToBgrx32(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                               int width);

// The plain and SSE2 forms of the two, byte for byte the same.
void ConvertYuv444ToBgrx32Portable(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                                   int width);
void ConvertYuv444ToBgrx32Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                               int width);
void ConvertYuv420LineToBgrx32Portable(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                                       int width);
void ConvertYuv420LineToBgrx32Sse2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest,
                                   int width);

} // namespace media
