/*
 * Computes the sizes and offsets of a BMP file written from a packed DIB. Row width is rounded up
 * to whole 32-bit words, and the 14-byte file header is built byte by byte in little-endian order.
 */
#include "mapcontrol/model/dib_layout.h"

namespace quillon {
namespace {

// Writes the lowest byte first; for example, 0x0436 becomes 36 04.
void PutLe(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

std::uint32_t DibRowBytes(std::int32_t width, std::uint16_t bit_count)
{
    // A negative width counts as 0. The product is 64-bit so it cannot overflow. Example: width 10
    // at 24 bits gives 240 bits, rounded up to 256, which is 32 bytes.
    const std::uint64_t bits = static_cast<std::uint64_t>(width < 0 ? 0 : width) * bit_count;
    return static_cast<std::uint32_t>(((bits + 31) & ~std::uint64_t{31}) / 8);
}

std::uint32_t DibImageSize(std::int32_t width, std::int32_t height, std::uint16_t bit_count, bool compressed)
{
    // A negative height means a top-down bitmap, so its absolute value is the row count.
    const std::uint64_t rows =
        static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    std::uint64_t size = DibRowBytes(width, bit_count) * rows;
    if (compressed)
        size = size * 3 / 2;
    return static_cast<std::uint32_t>(size);
}

std::uint32_t DibColourEntries(std::uint16_t bit_count)
{
    // 8 bits gives 256 entries, 1 bit gives 2, and 24 bits gives none.
    return bit_count <= 8 ? std::uint32_t{1} << bit_count : 0;
}

std::array<std::uint8_t, kBmpFileHeaderSize> BmpFileHeader(std::uint32_t packed_size,
                                                           std::uint32_t colour_entries)
{
    std::array<std::uint8_t, kBmpFileHeaderSize> header{};
    header[0] = 'B';
    header[1] = 'M';
    PutLe(&header[2], kBmpFileHeaderSize + packed_size, 4);
    // 256 entries put the pixels at 14 + 40 + 1024 = 1078.
    PutLe(&header[10], kBmpFileHeaderSize + kBmpInfoHeaderSize + 4 * colour_entries, 4);
    return header;
}

} // namespace quillon
