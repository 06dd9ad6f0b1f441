// The web map reads the point text of a line as the map window writes it.
#include "platform/belvash/line_points.h"

#include <gtest/gtest.h>

namespace belvash {
namespace {

TEST(LinePointsTest, ItemsAsTheMapWindowWritesThem)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<LonLat> points;
    } cases[] = {
        {L"", {}},
        {L"113.900000-22.500000,", {{113.9, 22.5}}},
        {L"113.900000-22.500000,113.900100-22.500100,", {{113.9, 22.5}, {113.9001, 22.5001}}},
        // Southern and western halves.
        {L"151.200000--33.860000,", {{151.2, -33.86}}},
        {L"-74.000000-40.700000,", {{-74.0, 40.7}}},
        {L"-58.380000--34.600000,", {{-58.38, -34.6}}},
        // A last item without its comma still counts.
        {L"1.000000-2.000000", {{1, 2}}},
        // Broken items are skipped, the rest is read.
        {L"x-1,1.5-2.5,1.5,1.5-,-,1.5-2.5x,inf-1,1-nan,\u00e9-1,3-4,", {{1.5, 2.5}, {3, 4}}},
    };
    for (const Case& c : cases) {
        const std::vector<LonLat> points = ParseLinePoints(c.text);
        ASSERT_EQ(c.points.size(), points.size()) << c.text;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(c.points[i].longitude, points[i].longitude) << c.text;
            EXPECT_DOUBLE_EQ(c.points[i].latitude, points[i].latitude) << c.text;
        }
    }
}

TEST(LinePointsTest, FitLevelShowsTheWholeLine)
{
    const std::vector<LonLat> track = {{113.9, 22.5}, {113.91, 22.51}};
    const int level = FitLevel(track, 400, 300);
    EXPECT_LE(0.01 * PixelsPerDegree(level), 260);
    EXPECT_GT(0.01 * PixelsPerDegree(level + 1), 260);
    EXPECT_EQ(kMaxLevel, FitLevel({{113.9, 22.5}}, 400, 300));
    EXPECT_EQ(0, FitLevel({{-179, -80}, {179, 80}}, 400, 300));
    const LonLat middle = Middle(track);
    EXPECT_DOUBLE_EQ(113.905, middle.longitude);
    EXPECT_DOUBLE_EQ(22.505, middle.latitude);
}

} // namespace
} // namespace belvash
