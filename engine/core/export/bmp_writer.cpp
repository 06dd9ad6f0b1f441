/*
 * Lays out a 32-bit BMP snapshot of a planar 4:2:0 picture: BmpFileSize gives the bytes to
 * allocate, PictureHoldsSize checks the source is long enough, and FillBmpFile writes the header
 * and converts the pixels into the zeroed buffer.
 */
#include "engine/core/export/bmp_writer.h"

#include "engine/base/le_write.h"
#include "engine/core/export/yuv_to_bgra.h"

namespace engine {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBitsPerPixel = 32;
constexpr std::uint64_t kLargestFile = 0xFFFFFFFFu;
// The header's width and height are signed.
constexpr std::uint32_t kLargestSide = 0x7FFFFFFFu;

} // namespace

std::uint64_t BmpFileSize(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return 0;
    // 640 x 480 needs 54 + 1228800 = 1228854 bytes; the 64-bit sum lets an oversized picture give
    // 0 instead of wrapping.
    const std::uint64_t size = kBmpHeaderSize + std::uint64_t(width) * height * 4;
    return size <= kLargestFile ? size : 0;
}

bool PictureHoldsSize(std::uint64_t size, std::uint32_t width, std::uint32_t height)
{
    // 640 x 480 needs at least 460800 bytes.
    return size >= std::uint64_t(width) * height * 3 / 2;
}

void FillBmpFile(std::uint8_t* file, const std::uint8_t* picture, std::uint32_t width, std::uint32_t height)
{
    file[0] = 'B';
    file[1] = 'M';
    // Header fields not written, such as compression, stay 0 from the zeroed buffer.
    PutLe32(file + 2, std::uint32_t(BmpFileSize(width, height)));
    PutLe32(file + 10, kBmpHeaderSize);
    PutLe32(file + 14, kInfoHeaderSize);
    PutLe32(file + 18, width);
    // A positive height stores the bottom row first.
    PutLe32(file + 22, height);
    PutLe16(file + 26, 1);
    PutLe16(file + 28, kBitsPerPixel);
    const std::size_t luma = std::size_t(width) * height;
    // The second chroma plane starts a quarter of the luma size after the first.
    ConvertYuv420ToBgra(file + kBmpHeaderSize, width, picture, picture + luma, picture + luma * 5 / 4, width,
                        width / 2, width, height);
}

} // namespace engine
