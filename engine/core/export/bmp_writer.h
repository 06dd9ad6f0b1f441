// The engine's BMP snapshot layout: a 54-byte header, then 32-bit B, G, R, 0
// pixels with the bottom row first.
#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint32_t kBmpHeaderSize = 54;

// Bytes of the whole file, or 0 for an empty picture or one whose file
// would not fit the header's 32-bit size field.
std::uint64_t BmpFileSize(std::uint32_t width, std::uint32_t height);

// Whether a planar 4:2:0 picture of size bytes holds width x height pixels.
bool PictureHoldsSize(std::uint64_t size, std::uint32_t width, std::uint32_t height);

// Fills file (BmpFileSize bytes, zeroed) with the header and the picture's
// pixels.
void FillBmpFile(std::uint8_t* file, const std::uint8_t* picture, std::uint32_t width, std::uint32_t height);

} // namespace engine
