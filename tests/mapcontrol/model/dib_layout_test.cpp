// The BMP layout of the map export, against the BMP file format's table.
#include "mapcontrol/model/dib_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace quillon;

// Reads four bytes as a little-endian 32-bit value. The top byte is cast to unsigned before its
// shift by 24, so bit 31 is set on an unsigned value rather than on a promoted int.
std::uint32_t Le32(const std::uint8_t* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

TEST(DibLayout, A640By480SixteenBitImageHas480RowsOf1280BytesFromOffset54)
{
    EXPECT_EQ(DibRowBytes(640, 16), 1280u);
    EXPECT_EQ(DibImageSize(640, 480, 16, false), 1280u * 480u);
    EXPECT_EQ(DibColourEntries(16), 0u);
    // The first argument is the DIB part: a 40-byte info header plus 1280 * 480 = 614400 pixel
    // bytes. The file size adds the 14-byte file header, giving 614454.
    const auto header = BmpFileHeader(40 + 1280 * 480, 0);
    EXPECT_EQ(header[0], 'B');
    EXPECT_EQ(header[1], 'M');
    EXPECT_EQ(Le32(&header[2]), 14u + 40u + 614400u);
    EXPECT_EQ(Le32(&header[6]), 0u); // both reserved words
    // With no colour table, the pixels start right after both headers: 14 + 40 = 54.
    EXPECT_EQ(Le32(&header[10]), 54u);
}

TEST(DibLayout, RowsArePaddedToFourBytesAndSmallDepthsHaveAColourTable)
{
    struct Case
    {
        std::int32_t width;
        std::uint16_t bits;
        std::uint32_t row;
    };
    // Rows are padded up to four bytes. 1x16 is 2 bytes, padded to 4. 3x16 is 6, padded to 8. 5x24
    // is 15, padded to 16. 9x1 is 2 bytes, padded to 4. 33x1 is 5, padded to 8. Width 0 gives 0.
    const Case cases[] = {{1, 16, 4}, {3, 16, 8}, {1, 24, 4}, {5, 24, 16}, {9, 1, 4}, {33, 1, 8}, {0, 16, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DibRowBytes(c.width, c.bits), c.row) << c.width << "x" << c.bits;
    EXPECT_EQ(DibColourEntries(8), 256u);
    EXPECT_EQ(DibColourEntries(1), 2u);
    EXPECT_EQ(Le32(&BmpFileHeader(40 + 1024, 256)[10]), 14u + 40u + 1024u);
    // Uncompressed, this is two 4-byte rows, or 8 bytes, and 8 * 1.5 = 12.
    EXPECT_EQ(DibImageSize(4, 2, 8, true), 12u); // compressed: half as much again
}

} // namespace
