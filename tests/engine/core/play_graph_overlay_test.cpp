/*
 * Draws glyph rows and mask rectangles into a flat 64 x 32 4:2:0 picture and checks which samples
 * change, then checks how ApplyOverlayFrame turns data records into the GlyphRow and MaskRect
 * state those drawing calls read. Luma 100 inverts to 155, so counting 155s counts drawn samples.
 */
#include "engine/core/graph/play_graph_overlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 32;

std::vector<std::uint8_t> GreyPicture()
{
    return std::vector<std::uint8_t>(kWidth * kHeight * 3 / 2, 100);
}

// A zeroed data record; sub type 2 sets a glyph row and sub type 6 the mask below.
TQ_FRAME_INFO DataRecord(std::uint32_t sub_type)
{
    TQ_FRAME_INFO frame{};
    frame.nType = kFrameData;
    frame.nSubType = sub_type;
    return frame;
}

TEST(GlyphRow, ClearBitsInvertTheLumaOneColumnRightOfTheCell)
{
    GlyphRow row;
    row.enabled = 1;
    row.count = 1;
    row.x = 4;
    row.y = 2;
    for (int r = 0; r < 16; ++r) {
        row.glyphs[2 * r] = 0xFF;
        row.glyphs[2 * r + 1] = 0xFF;
    }
    // Row 3: bit 0 (least significant of the big-endian word) and bit 15 clear.
    row.glyphs[6] = 0x7F;
    row.glyphs[7] = 0xFE;
    std::vector<std::uint8_t> picture = GreyPicture();
    DrawGlyphRow(row, picture.data(), kWidth, kHeight);

    // Bit b of glyph line r lands at (y + r) * width + x + 16 - b: bit 0 at column 20, bit 15 at
    // column 5.
    const std::uint32_t line = (2 + 3) * kWidth;
    EXPECT_EQ(picture[line + 4 + 16 - 0], 155);  // bit 0 -> column x + 16
    EXPECT_EQ(picture[line + 4 + 16 - 15], 155); // bit 15 -> column x + 1
    int inverted = 0;
    for (std::uint8_t sample : picture)
        inverted += sample == 155;
    EXPECT_EQ(inverted, 2);
}

TEST(GlyphRow, GlyphsThatDoNotFitWhollyAreLeftOut)
{
    GlyphRow row;
    row.enabled = 1;
    row.count = 4; // all bits clear: every sample under a drawn glyph inverts
    row.x = 20;    // glyph 0 needs columns 21..36, glyph 1 37..52, glyph 2 53..68: outside
    row.y = 0;
    std::vector<std::uint8_t> picture = GreyPicture();
    DrawGlyphRow(row, picture.data(), kWidth, kHeight);
    int inverted = 0;
    for (std::uint32_t i = 0; i < kWidth * kHeight; ++i)
        inverted += picture[i] == 155;
    // Glyphs 0 and 1 fit in 64 columns, 16 x 16 samples each; glyphs 2 and 3 are dropped whole,
    // not clipped.
    EXPECT_EQ(inverted, 2 * 16 * 16);

    // Starting at row 17, sixteen rows would run past row 31, so nothing at all is drawn.
    row.y = kHeight - 15; // sixteen lines do not fit
    picture = GreyPicture();
    DrawGlyphRow(row, picture.data(), kWidth, kHeight);
    EXPECT_EQ(picture, GreyPicture());
}

TEST(Mask, FillsLumaAndHalvedChromaRectangles)
{
    // x 8, y 4, 16 wide, 6 high, filled with Y 16, U 128, V 200; chroma covers columns 4 to 11 on
    // chroma rows 2 to 4.
    MaskRect mask{1, 8, 4, 16, 6, 16, 128, 200};
    std::vector<std::uint8_t> picture = GreyPicture();
    FillMask(mask, picture.data(), kWidth, kHeight);
    const std::uint8_t* u = picture.data() + kWidth * kHeight;
    const std::uint8_t* v = u + kWidth * kHeight / 4;
    EXPECT_EQ(picture[4 * kWidth + 8], 16);
    EXPECT_EQ(picture[9 * kWidth + 23], 16);
    EXPECT_EQ(picture[10 * kWidth + 8], 100);
    EXPECT_EQ(picture[4 * kWidth + 24], 100);
    EXPECT_EQ(u[2 * (kWidth / 2) + 4], 128);
    EXPECT_EQ(v[4 * (kWidth / 2) + 11], 200);
    EXPECT_EQ(v[5 * (kWidth / 2) + 4], 100); // lines 2..4 only
    EXPECT_EQ(u[2 * (kWidth / 2) + 12], 100);
}

TEST(Mask, ARectangleReachingOutsideIsIgnored)
{
    // Starting at column 56, 16 wide would end at 72, past 64, so the rectangle is skipped whole.
    MaskRect mask{1, kWidth - 8, 0, 16, 4, 0, 0, 0};
    std::vector<std::uint8_t> picture = GreyPicture();
    FillMask(mask, picture.data(), kWidth, kHeight);
    EXPECT_EQ(picture, GreyPicture());
    mask = MaskRect{1, 0, 0xFFFFFFF0u, 8, 0x20, 0, 0, 0}; // would wrap in 32 bits
    FillMask(mask, picture.data(), kWidth, kHeight);
    EXPECT_EQ(picture, GreyPicture());
}

TEST(OverlayFrames, DataRecordsSetRowsAndMask)
{
    GlyphRow rows[2];
    MaskRect mask;
    std::uint8_t glyphs[64] = {1, 2, 3};
    TQ_FRAME_INFO row2 = DataRecord(2);
    row2.pContent = glyphs;
    row2.nContentLength = sizeof glyphs;
    // nDecodeParam becomes enabled, nInterlaceMode the count, nWidth and nHeight the position, and
    // the content fills glyphs; only rows[1] changes.
    row2.nDecodeParam = 1;
    row2.nInterlaceMode = 2;
    row2.nWidth = 40;
    row2.nHeight = 50;
    ApplyOverlayFrame(row2, rows, &mask);
    EXPECT_EQ(rows[1].enabled, 1u);
    EXPECT_EQ(rows[1].count, 2u);
    EXPECT_EQ(rows[1].x, 40u);
    EXPECT_EQ(rows[1].y, 50u);
    EXPECT_EQ(rows[1].glyphs[2], 3);
    EXPECT_EQ(rows[0].enabled, 0u);

    TQ_FRAME_INFO too_long = row2;
    // Content one byte longer than a glyph row disables the row.
    too_long.nContentLength = kGlyphRowBytes + 1;
    ApplyOverlayFrame(too_long, rows, &mask);
    EXPECT_EQ(rows[1].enabled, 0u);

    TQ_FRAME_INFO box = DataRecord(6);
    box.nDecodeParam = 1;
    box.nYear = 10;
    box.nMonth = 12;
    box.nWidth = 30;
    box.nHeight = 20;
    // Year and month give the position, hour, minute and second the Y, U and V values; hour 0x1FF
    // comes out as 0xFF.
    box.nHour = 0x1FF;
    box.nMinute = 0x80;
    box.nSecond = 0x7F;
    ApplyOverlayFrame(box, rows, &mask);
    EXPECT_EQ(mask.enabled, 1u);
    EXPECT_EQ(mask.x, 10u);
    EXPECT_EQ(mask.y, 12u);
    EXPECT_EQ(mask.width, 30u);
    EXPECT_EQ(mask.height, 20u);
    EXPECT_EQ(mask.y_value, 0xFF);
    EXPECT_EQ(mask.u_value, 0x80);
    EXPECT_EQ(mask.v_value, 0x7F);
}

} // namespace
} // namespace engine
