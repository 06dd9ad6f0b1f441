/*
 * Checks DisplayThinning::Admit, which decides for each picture at a given rate whether it is
 * drawn. The helper records its answers as a string of x and dot. Below rate 50 every picture is
 * drawn, and from 50 on one picture in rate / 25 is drawn. Rates below 50 do not advance the
 * count, and the count restarts after ten thousand pictures.
 */
#include "engine/core/output/display_thinning.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// 'x' for a drawn picture, '.' for a skipped one.
std::string pattern(DisplayThinning& thinning, std::uint32_t rate, int pictures)
{
    std::string drawn;
    for (int i = 0; i < pictures; ++i)
        drawn += thinning.Admit(rate) ? 'x' : '.';
    return drawn;
}

TEST(DisplayThinning, DrawsEveryKthPictureAboveNormalRate)
{
    struct Case
    {
        std::uint32_t rate;
        const char* expected;
    };
    // Rate 50 gives every second picture, 100 every fourth, 150 every sixth and 200 every eighth;
    // 49 still draws all.
    const Case cases[] = {
        {1, "xxxxxxxxxxxxxxxx"},   {25, "xxxxxxxxxxxxxxxx"},  {26, "xxxxxxxxxxxxxxxx"},
        {49, "xxxxxxxxxxxxxxxx"},  {50, "x.x.x.x.x.x.x.x."},  {100, "x...x...x...x..."},
        {150, "x.....x.....x..."}, {200, "x.......x......."},
    };
    for (const Case& c : cases) {
        DisplayThinning thinning;
        EXPECT_EQ(pattern(thinning, c.rate, 16), c.expected) << "rate " << c.rate;
    }
}

TEST(DisplayThinning, CountRestartsAfterTenThousandPictures)
{
    DisplayThinning thinning;
    pattern(thinning, 150, 9999);
    // Picture 9,999 (9,999 mod 6 = 3) is skipped; then the count is back at 0.
    EXPECT_EQ(pattern(thinning, 150, 8), ".x.....x");
}

TEST(DisplayThinning, NormalRateLeavesTheCountAlone)
{
    DisplayThinning thinning;
    EXPECT_EQ(pattern(thinning, 50, 1), "x");
    pattern(thinning, 25, 3);
    // After one picture at 50 the count is 1. The three pictures at 25 leave it there, so the next
    // picture at 50 (count 1) is skipped and the one after (count 2) is drawn.
    EXPECT_EQ(pattern(thinning, 50, 2), ".x");
}

} // namespace
} // namespace engine
