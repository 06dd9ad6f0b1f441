/*
 * Tests the plain YUV to RGB conversion on studio-range vectors: Y 16 is black and Y 235 is white,
 * and values outside clamp to 0..255. The picture converters write BGR, 3 bytes per pixel for
 * 24-bit and 4 for the 32-bit forms, whose fourth byte is 0. The tests cover line order, the
 * pixels past the last group of eight, and which chroma sample each pixel uses.
 */
#include "engine/media/yuv_to_rgb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using ::testing::ElementsAreArray;

// Red comes out as 254 rather than 255; Y 0 clamps to black, and all-255 gives 255,125,255.
TEST(YuvToRgb, StudioRangeVectors)
{
    struct Case
    {
        uint8_t y, u, v, r, g, b;
    };
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0},        {235, 128, 128, 255, 255, 255}, {81, 90, 240, 254, 0, 0},
        {145, 54, 34, 0, 255, 0},       {41, 240, 110, 0, 0, 255},      {0, 128, 128, 0, 0, 0},
        {255, 255, 255, 255, 125, 255}, {126, 128, 128, 128, 128, 128},
    };
    for (const Case& c : cases) {
        const media::Rgb24 rgb = media::YuvToRgb(c.y, c.u, c.v);
        EXPECT_EQ(rgb.red, c.r) << int(c.y) << "," << int(c.u) << "," << int(c.v);
        EXPECT_EQ(rgb.green, c.g) << int(c.y) << "," << int(c.u) << "," << int(c.v);
        EXPECT_EQ(rgb.blue, c.b) << int(c.y) << "," << int(c.u) << "," << int(c.v);
    }
}

// An 8 x 2 picture, white line over black line, grey chroma.
struct TwoLinePicture
{
    // The first 8 bytes are 235 (white); the constructor appends 8 bytes of 16 (black). Four
    // chroma samples cover both lines.
    std::vector<uint8_t> y = std::vector<uint8_t>(8, 235);
    std::vector<uint8_t> u = std::vector<uint8_t>(4, 128);
    std::vector<uint8_t> v = std::vector<uint8_t>(4, 128);
    TwoLinePicture() { y.resize(16, 16); }
};

// Each line is 8 pixels * 3 bytes = 24 bytes; with height -2 the black source line lands first.
TEST(YuvToRgb, NegativeHeightWritesTheLastSourceLineFirst)
{
    TwoLinePicture picture;
    std::vector<uint8_t> top_down(48), bottom_up(48);
    media::ConvertYuv420ToBgr24(picture.y.data(), picture.u.data(), picture.v.data(), 8, 4, top_down.data(),
                                8, 2, 24);
    media::ConvertYuv420ToBgr24(picture.y.data(), picture.u.data(), picture.v.data(), 8, 4, bottom_up.data(),
                                8, -2, 24);
    EXPECT_THAT(std::vector<uint8_t>(top_down.begin(), top_down.begin() + 24), ::testing::Each(255));
    EXPECT_THAT(std::vector<uint8_t>(top_down.begin() + 24, top_down.end()), ::testing::Each(0));
    EXPECT_THAT(std::vector<uint8_t>(bottom_up.begin(), bottom_up.begin() + 24), ::testing::Each(0));
    EXPECT_THAT(std::vector<uint8_t>(bottom_up.begin() + 24, bottom_up.end()), ::testing::Each(255));
}

// Of 10 pixels only the first 8 are written: bytes 24..29 keep 0x55.
TEST(YuvToRgb, PixelsPastTheLastGroupOfEightAreLeftAlone)
{
    const std::vector<uint8_t> y(10, 235), u(5, 128), v(5, 128);
    std::vector<uint8_t> out(30, 0x55);
    media::ConvertYuv420ToBgr24(y.data(), u.data(), v.data(), 10, 5, out.data(), 10, 1, 30);
    EXPECT_THAT(std::vector<uint8_t>(out.begin(), out.begin() + 24), ::testing::Each(255));
    EXPECT_THAT(std::vector<uint8_t>(out.begin() + 24, out.end()), ::testing::Each(0x55));
}

// Output is BGR, so red is 0,0,254; pixels 0-1 take u[0] and v[0], and pixels 2-3 take u[1] and
// v[1].
TEST(YuvToRgb, NeighbouringPixelPairsUseTheirOwnChromaSample)
{
    // Pixels 0-1 red chroma, 2-3 green chroma, at the vector luma values.
    const uint8_t y[8] = {81, 81, 145, 145, 16, 16, 16, 16};
    const uint8_t u[4] = {90, 54, 128, 128};
    const uint8_t v[4] = {240, 34, 128, 128};
    std::vector<uint8_t> out(24);
    media::ConvertYuv420ToBgr24(y, u, v, 8, 4, out.data(), 8, 1, 24);
    EXPECT_THAT(std::vector<uint8_t>(out.begin(), out.begin() + 12),
                ElementsAreArray(std::vector<uint8_t>{0, 0, 254, 0, 0, 254, 0, 255, 0, 0, 255, 0}));
}

// Unlike the 24-bit picture, all 10 pixels are written (40 bytes), each with its own chroma and a
// 0 fourth byte.
TEST(YuvToRgb, ScaledLinesGiveEveryPixelItsOwnChromaSample)
{
    // Ten pixels, past a group of eight: red, green, blue, black, white and
    // again, each with its own chroma.
    const uint8_t y[10] = {81, 145, 41, 16, 235, 81, 145, 41, 16, 235};
    const uint8_t u[10] = {90, 54, 240, 128, 128, 90, 54, 240, 128, 128};
    const uint8_t v[10] = {240, 34, 110, 128, 128, 240, 34, 110, 128, 128};
    const std::vector<uint8_t> five{0, 0, 254, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0};
    std::vector<uint8_t> expected = five;
    expected.insert(expected.end(), five.begin(), five.end());
    std::vector<uint8_t> out(40, 0x55);
    media::ConvertYuv444ToBgrx32(y, u, v, out.data(), 10);
    EXPECT_THAT(out, ElementsAreArray(expected));
}

// All 10 pixels are written, in pairs sharing chroma: 40 bytes, with the 4 bytes beyond left as
// 0x55.
TEST(YuvToRgb, PictureLinesConvertedWholeKeepThePairsChroma)
{
    // Pairs red, green, blue, black, then a tenth pixel in a fifth pair.
    const uint8_t y[10] = {81, 81, 145, 145, 41, 41, 16, 16, 235, 235};
    const uint8_t u[5] = {90, 54, 240, 128, 128};
    const uint8_t v[5] = {240, 34, 110, 128, 128};
    std::vector<uint8_t> out(44, 0x55);
    media::ConvertYuv420LineToBgrx32(y, u, v, out.data(), 10);
    EXPECT_THAT(out, ElementsAreArray(std::vector<uint8_t>{
                         0, 0,   254, 0,   0,   0,   254, 0,   0,   255, 0,    0,    0,    255, 0,
                         0, 255, 0,   0,   0,   255, 0,   0,   0,   0,   0,    0,    0,    0,   0,
                         0, 0,   255, 255, 255, 0,   255, 255, 255, 0,   0x55, 0x55, 0x55, 0x55}));
}

} // namespace
