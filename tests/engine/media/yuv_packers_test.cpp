/*
 * Tests the YUV packers, which take planar Y, U and V of a picture with one chroma sample per 2 x
 * 2 block. They write a surface line by line at a given pitch and return false, before any write,
 * for sizes they cannot pack. UYVY and YUY2 interleave a pixel pair with its shared U and V. YV12
 * copies whole planes.
 */
#include "engine/media/yuv_packers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using ::testing::ElementsAreArray;

// A 4 x 2 picture: luma 0x10..0x17, one chroma line of two samples.
const uint8_t kLuma[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
const uint8_t kU[] = {0xA0, 0xA1};
const uint8_t kV[] = {0xB0, 0xB1};

// Pitch 10 leaves two bytes of padding per line that no packer may touch.
constexpr int kPitch = 10;
// Filler placed before packing; any byte still equal to it was not written.
constexpr uint8_t kPad = 0xEE;

// Pixels 2x and 2x+1 share U[x] and V[x]; each line is 8 bytes, with 2 bytes of pitch padding left
// as they were.
TEST(YuvPackers, UyvyAndYuy2PackPixelPairsInTheirByteOrder)
{
    struct Case
    {
        const char* name;
        media::YuvPacker pack;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"UYVY", media::PackUYVY, {0xA0, 0x10, 0xB0, 0x11, 0xA1, 0x12, 0xB1, 0x13, kPad, kPad,
                                   0xA0, 0x14, 0xB0, 0x15, 0xA1, 0x16, 0xB1, 0x17, kPad, kPad}},
        {"YUY2", media::PackYUY2, {0x10, 0xA0, 0x11, 0xB0, 0x12, 0xA1, 0x13, 0xB1, kPad, kPad,
                                   0x14, 0xA0, 0x15, 0xB0, 0x16, 0xA1, 0x17, 0xB1, kPad, kPad}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> surface(kPitch * 2, kPad);
        ASSERT_TRUE(c.pack(kLuma, kU, kV, surface.data(), kPitch, 4, 2)) << c.name;
        EXPECT_THAT(surface, ElementsAreArray(c.expected)) << c.name;
    }
}

TEST(YuvPackers, OddLineCountPutsTheFirstLineAloneOnChromaLineZero)
{
    // 2 x 3 picture with one chroma line (3 / 2): lines 1 and 2 pair on it too,
    // never reaching a chroma line 1 that does not exist.
    const uint8_t luma[] = {1, 2, 3, 4, 5, 6};
    const uint8_t u[] = {0x80};
    const uint8_t v[] = {0x90};
    std::vector<uint8_t> surface(4 * 3);
    // Pitch 4 is exactly 2 pixels times 2 bytes.
    ASSERT_TRUE(media::PackYUY2(luma, u, v, surface.data(), 4, 2, 3));
    EXPECT_THAT(surface,
                ElementsAreArray(std::vector<uint8_t>{1, 0x80, 2, 0x90, 3, 0x80, 4, 0x90, 5, 0x80, 6, 0x90}));
}

// The V plane starts at pitch * height = 12 and U at 12 + 3 * 1 = 15, with chroma stride pitch / 2
// = 3.
TEST(YuvPackers, Yv12CopiesLumaThenVThenUAtTheirPlaneOffsets)
{
    // Pitch 6, height 2: V plane at 12, U plane at 15, chroma stride 3.
    std::vector<uint8_t> surface(18, kPad);
    ASSERT_TRUE(media::PackYV12(kLuma, kU, kV, surface.data(), 6, 4, 2));
    EXPECT_THAT(surface,
                ElementsAreArray(std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, kPad, kPad, 0x14, 0x15, 0x16,
                                                      0x17, kPad, kPad, 0xB0, 0xB1, kPad, 0xA0, 0xA1, kPad}));
}

TEST(YuvPackers, SizesThatCannotBePackedAreRefusedBeforeAnyWrite)
{
    struct Case
    {
        int pitch, width, height;
    };
    // Zero, negative or odd width, pitch 7 below the 8 bytes that 4 pixels need, and height 1
    // (while height 3 is packed) are all refused.
    const Case pair_cases[] = {{8, 0, 2}, {8, 4, 0}, {8, -4, 2}, {8, 3, 2}, {7, 4, 2}, {8, 4, 1}};
    for (const media::YuvPacker pack : {media::PackUYVY, media::PackYUY2}) {
        for (const Case& c : pair_cases) {
            std::vector<uint8_t> surface(32, kPad);
            EXPECT_FALSE(pack(kLuma, kU, kV, surface.data(), c.pitch, c.width, c.height))
                << c.pitch << c.width;
            EXPECT_THAT(surface, ::testing::Each(kPad));
        }
    }
    std::vector<uint8_t> surface(32, kPad);
    // YV12 refuses a pitch narrower than the width and an odd width.
    EXPECT_FALSE(media::PackYV12(kLuma, kU, kV, surface.data(), 3, 4, 2));
    EXPECT_FALSE(media::PackYV12(kLuma, kU, kV, surface.data(), 4, 3, 2));
    EXPECT_THAT(surface, ::testing::Each(kPad));
}

} // namespace
