/*
 * Checks that FixToMapPoint reads each 32-bit word as signed units of 1/3600000 degree, so
 * 324000000 is 90, and wraps a latitude past 90 by subtracting 180 and a longitude past 180 by
 * subtracting 360.
 */
#include "app/core/main_window/gps_fix.h"

#include <gtest/gtest.h>

namespace {

TEST(GpsFix, WordsAreSignedAndWrapPastTheirRange)
{
    struct Case
    {
        std::uint32_t longitude_word, latitude_word;
        double longitude, latitude;
    } cases[] = {
        {0, 324000000u, 0.0, 90.0},                                 // exactly 90 stays
        {0, 324000001u, 0.0, 324000001 / 3600000.0 - 180},          // just past 90 wraps
        {648000000u, 0, 180.0, 0.0},                                // exactly 180 stays
        {648000001u, 0, 648000001 / 3600000.0 - 360, 0.0},          // just past 180 wraps
        {0xFFFFFFFFu, 0xFFFFFFFFu, -1 / 3600000.0, -1 / 3600000.0}, // negative words
        {static_cast<std::uint32_t>(-410400000), static_cast<std::uint32_t>(-122400000), -114.0, -34.0},
        {410400000u, 81000000u, 114.0, 22.5},
    };
    for (const Case& c : cases) {
        const kestrin::MapPoint p = kestrin::FixToMapPoint(c.longitude_word, c.latitude_word);
        EXPECT_DOUBLE_EQ(p.longitude, c.longitude) << c.longitude_word;
        EXPECT_DOUBLE_EQ(p.latitude, c.latitude) << c.latitude_word;
    }
}

TEST(GpsFix, ALatitudeWordJustPast90ShowsMinus89Point9999997)
{
    // 324000001 / 3600000 is about 90.00000028, so subtracting 180 leaves about -89.99999972,
    // within 1e-7 of the expected value.
    EXPECT_NEAR(kestrin::FixToMapPoint(0, 324000001u).latitude, -89.9999997, 1e-7);
}

} // namespace
