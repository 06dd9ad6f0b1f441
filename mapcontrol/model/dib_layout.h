// The layout of a packed device-independent bitmap and of the BMP file the
// map export writes from it: row padding, image size, colour table and the
// 14-byte file header (little-endian).
#pragma once

#include <array>
#include <cstdint>

namespace quillon {

constexpr std::uint32_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kBmpInfoHeaderSize = 40;

// Bytes of one row, padded to 4 bytes.
std::uint32_t DibRowBytes(std::int32_t width, std::uint16_t bit_count);
// The pixel bytes; a compressed format is given half as much again.
std::uint32_t DibImageSize(std::int32_t width, std::int32_t height, std::uint16_t bit_count, bool compressed);
// 2 to the power of the bit count at 8 bits or fewer, else none.
std::uint32_t DibColourEntries(std::uint16_t bit_count);
// "BM", the file size (header + packed image), two reserved words and the
// offset of the pixels behind the info header and the colour table.
std::array<std::uint8_t, kBmpFileHeaderSize> BmpFileHeader(std::uint32_t packed_size,
                                                           std::uint32_t colour_entries);

} // namespace quillon
