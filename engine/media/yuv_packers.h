// Packing of a planar 4:2:0 picture (Y stride = width, U and V stride =
// width / 2) into the locked memory of a DirectDraw YUV surface.
#pragma once

#include <cstdint>

namespace media {

// Each packer refuses (false, nothing written) a size it cannot pack: a width
// or height of 0 or less, an odd width (pixel pairs share one chroma sample), a
// pitch shorter than one packed line, or (pixel-pair packers) a single line,
// which has no chroma line of its own.
using YuvPacker = bool (*)(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int pitch,
                           int width, int height);

// U, Y0, V, Y1 per pixel pair.
bool PackUYVY(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int pitch, int width,
              int height);
// Y0, U, Y1, V per pixel pair.
bool PackYUY2(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int pitch, int width,
              int height);
// Three planes: Y, then V at pitch x height, then U at pitch x height x 5 / 4,
// the chroma planes with stride pitch / 2.
bool PackYV12(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* dest, int pitch, int width,
              int height);

} // namespace media
