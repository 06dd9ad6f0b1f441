// Test streams split into the units a parser would hand to the decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace decoder_test {

using Bytes = std::vector<uint8_t>;

Bytes read_file(const std::string& path);

// H.264 Annex B: a unit starts at each access-unit delimiter.
std::vector<Bytes> h264_access_units(const Bytes& stream);

// MPEG-4 Part 2: a unit runs from the first header to the end of a VOP.
std::vector<Bytes> mpeg4_units(const Bytes& stream);

// The decoded pictures in one file, each width * height * 3 / 2 bytes.
std::vector<Bytes> read_pictures(const std::string& path, int width, int height);

} // namespace decoder_test
