// Two field pictures of an interlaced H.264 frame woven into one picture
// (planar 4:2:0, Y then U then V).
#pragma once

#include <cstdint>

namespace media {

// The weave buffer holds one 720 x 576 picture.
constexpr int kFieldWeaveBufferSize = 622080;

// Copies a width x fieldHeight field into frame (a width x 2 * fieldHeight
// picture) on the lines of the given parity (0 top, 1 bottom).
void weave_field(const uint8_t* field, int width, int fieldHeight, int parity, uint8_t* frame);

} // namespace media
