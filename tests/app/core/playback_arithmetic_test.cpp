// Seek targets, thumbnail seconds and zoom rectangles.
#include "app/core/gps_record.h"
#include "app/core/playback_arithmetic.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using kestrin::ZoomRect;

// The first argument is a share in thousandths of the length in seconds: 500 of 600 s gives 300 s,
// which is 300000 ms.
TEST(PlaybackArithmetic, SeekTargetsInFloatingPoint)
{
    EXPECT_EQ(kestrin::SeekTargetMs(500, 600), 300000u);
    EXPECT_EQ(kestrin::SeekTargetMs(1, 600), 600u);              // 0 in integer permille arithmetic
    // 3,996,000,000 still fits in an unsigned 32-bit result.
    EXPECT_EQ(kestrin::SeekTargetMs(999, 4000000), 3996000000u); // beyond 32 bits as a product
    EXPECT_EQ(kestrin::SeekTargetMs(0, 600), 0u);
}

TEST(PlaybackArithmetic, ThumbnailsSpreadOverTheWindow)
{
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(kestrin::ThumbnailSecond(k, 4, 0, 100, 400), std::uint32_t(k * 100)) << k;
    EXPECT_EQ(kestrin::ThumbnailSecond(1, 2, 50, 100, 400), 300u);
    // A count of 0 gives second 0 instead of dividing by it.
    EXPECT_EQ(kestrin::ThumbnailSecond(1, 0, 0, 100, 400), 0u);
}

TEST(PlaybackArithmetic, ZoomRectanglesAreOrderedThenScaled)
{
    // The rectangle is reordered to (100,50)-(300,200) and then scaled from 400 x 300 to 704 x
    // 576: 100*704/400 = 176 and 50*576/300 = 96.
    ZoomRect rect{300, 200, 100, 50}; // dragged from bottom right to top left
    ASSERT_TRUE(kestrin::ScaleZoomRect(&rect, 400, 300, 704, 576));
    EXPECT_EQ(rect.left, 176);
    EXPECT_EQ(rect.top, 96);
    EXPECT_EQ(rect.right, 528);
    EXPECT_EQ(rect.bottom, 384);

    ZoomRect unsized{10, 10, 20, 20};
    // A zero source width fails and leaves the rectangle as it was.
    EXPECT_FALSE(kestrin::ScaleZoomRect(&unsized, 0, 300, 704, 576));
    EXPECT_EQ(unsized.right, 20);
}

TEST(GpsRecord, ShortPayloadsAreZeroFilled)
{
    std::uint8_t payload[200];
    std::memset(payload, 0xAB, sizeof payload);
    // Only 6 bytes are copied and the rest is zero, so there is no fix.
    const auto short_copy = kestrin::CopyGpsRecord(payload, 6);
    EXPECT_EQ(short_copy->bytes[5], 0xAB);
    EXPECT_EQ(short_copy->bytes[6], 0);
    EXPECT_EQ(short_copy->bytes[127], 0);
    EXPECT_FALSE(kestrin::HasGpsFix(*short_copy));
    const auto long_copy = kestrin::CopyGpsRecord(payload, sizeof payload);
    EXPECT_EQ(long_copy->bytes[127], 0xAB);
    EXPECT_TRUE(kestrin::HasGpsFix(*long_copy));
    // The latitude is read from four 0xAB bytes, which gives 0xABABABAB.
    EXPECT_EQ(kestrin::GpsLatitude(*long_copy), 0xABABABABu);
}

} // namespace
