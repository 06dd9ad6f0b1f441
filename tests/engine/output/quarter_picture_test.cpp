#include "engine/core/output/quarter_picture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace engine {
namespace {

TEST(QuarterPicture, TakesEverySecondSampleOfEverySecondLine)
{
    // 8 x 4 picture: Y 0..31, U 100..107 (4 x 2), V 200..207.
    std::vector<std::uint8_t> picture(8 * 4 * 3 / 2);
    std::iota(picture.begin(), picture.begin() + 32, 0);
    std::iota(picture.begin() + 32, picture.begin() + 40, 100);
    std::iota(picture.begin() + 40, picture.end(), 200);
    const std::vector<std::uint8_t> original = picture;

    QuarterPicture quarter;
    size_quarter_picture(quarter, 8, 4);
    reduce_to_quarter(picture.data(), picture.data() + 32, picture.data() + 40, 8, quarter);

    EXPECT_EQ(quarter.width, 4);
    EXPECT_EQ(quarter.height, 2);
    // Y rows 0 and 2, columns 0, 2, 4, 6; U and V row 0, columns 0 and 2.
    const std::vector<std::uint8_t> expected = {0, 2, 4, 6, 16, 18, 20, 22, 100, 102, 200, 202};
    EXPECT_EQ(quarter.planes, expected);
    EXPECT_EQ(quarter.u(), quarter.y() + 8);
    EXPECT_EQ(quarter.v(), quarter.u() + 2);
    EXPECT_EQ(picture, original);
}

TEST(QuarterPicture, CifBecomesQcif)
{
    QuarterPicture quarter;
    size_quarter_picture(quarter, 352, 288);
    EXPECT_EQ(quarter.width, 176);
    EXPECT_EQ(quarter.height, 144);
    EXPECT_EQ(quarter.planes.size(), 176u * 144 * 3 / 2);
}

TEST(QuarterPicture, NoSizeGivesAnEmptyPicture)
{
    QuarterPicture quarter;
    size_quarter_picture(quarter, -4, 0);
    EXPECT_EQ(quarter.width, 0);
    EXPECT_EQ(quarter.height, 0);
    EXPECT_TRUE(quarter.planes.empty());
}

// The kept scratch is sized again only when the source size changes: a
// stale size would read the planes at the wrong offsets.
TEST(QuarterPicture, FitsOnlyTheSizeItWasMadeFor)
{
    QuarterPicture quarter;
    EXPECT_TRUE(quarter_fits(quarter, 0, 0));
    EXPECT_FALSE(quarter_fits(quarter, 352, 288));
    size_quarter_picture(quarter, 352, 288);
    EXPECT_TRUE(quarter_fits(quarter, 352, 288));
    EXPECT_TRUE(quarter_fits(quarter, 353, 289)); // the same halves
    EXPECT_FALSE(quarter_fits(quarter, 704, 576));
    EXPECT_FALSE(quarter_fits(quarter, 352, 240));
    quarter.planes.clear();
    EXPECT_FALSE(quarter_fits(quarter, 352, 288));
}

} // namespace
} // namespace engine
