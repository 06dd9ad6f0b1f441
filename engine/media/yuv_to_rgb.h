// 4:2:0 to 24-bit RGB for the GDI render: ITU-R BT.601 studio range in fixed
// point with 8192 as one.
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

} // namespace media
