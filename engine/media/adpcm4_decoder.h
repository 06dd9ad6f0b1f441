#pragma once
#include <cstdint>

// The recorder's own 4-bit ADPCM: a 4-byte header (predictor, step; little-endian
// signed 16-bit) and then two codes per byte, low nibble first. Every frame starts
// from its own header, so nothing runs on between frames.
namespace media {

// Returns the output byte count, 4 x (length - 4), or 0 when length is 4 or less.
int32_t adpcm4_decode_frame(const uint8_t* data, int32_t length, int16_t* out);

} // namespace media
