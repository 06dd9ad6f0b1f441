// Removes comb artefacts of interlaced pictures: in 4 x 8 blocks where the
// lines of one field match each other far better than their neighbours of
// the other field, the second field's lines become the average of the lines
// around them.
#pragma once

#include <cstdint>

namespace engine {

// Works in place on the luma plane (width bytes per line, height lines);
// chroma is never touched. The last group of lines repeats the last luma
// line where it reaches below the plane, so nothing past the plane is read.
void DecombFrame(std::uint8_t* luma, int width, int height);

} // namespace engine
