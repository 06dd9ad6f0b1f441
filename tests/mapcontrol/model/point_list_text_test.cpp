// The point-list texts as the host writes them and as each reader reads them.
#include "mapcontrol/model/point_list_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using quillon::LngLat;
using quillon::MinusSearch;
using quillon::ParsePointList;

struct PointListCase
{
    const wchar_t* text;
    MinusSearch search;
    std::vector<LngLat> points;
};

TEST(PointListText, ReadsItemsAsEachReaderDoes)
{
    const PointListCase cases[] = {
        {L"116.000000-39.000000,117.500000-40.250000,",
         MinusSearch::FromFirstCharacter,
         {{116, 39}, {117.5, 40.25}}},
        // A negative latitude follows the separating minus with its own.
        {L"116.000000--39.500000,", MinusSearch::FromFirstCharacter, {{116, -39.5}}},
        // Lines search the minus from the second character: a negative longitude stays.
        {L"-73.5-40.7,", MinusSearch::FromSecondCharacter, {{-73.5, 40.7}}},
        // Everything else reads it as longitude 0 and the rest's leading number.
        {L"-73.5-40.7,", MinusSearch::FromFirstCharacter, {{0, 73.5}}},
        // Without the final comma the last point is lost.
        {L"1-2,3-4", MinusSearch::FromFirstCharacter, {{1, 2}}},
        {L"1-2", MinusSearch::FromFirstCharacter, {}},
        {L"", MinusSearch::FromSecondCharacter, {}},
        // No minus: longitude 0, latitude the whole item; text that is no number reads 0.
        {L"42.5,abc-x,,", MinusSearch::FromFirstCharacter, {{0, 42.5}, {0, 0}, {0, 0}}},
        {L",-,", MinusSearch::FromSecondCharacter, {{0, 0}, {0, 0}}},
        {L" 1.5e1-2E-1x,", MinusSearch::FromFirstCharacter, {{15, 0.2}}},
        // The minus inside an exponent separates the item.
        {L"1e-5,", MinusSearch::FromFirstCharacter, {{1, 5}}},
    };
    for (const PointListCase& c : cases) {
        const std::vector<LngLat> points = ParsePointList(c.text, c.search);
        ASSERT_EQ(points.size(), c.points.size()) << testing::PrintToString(c.text);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i].longitude, c.points[i].longitude) << testing::PrintToString(c.text);
            EXPECT_DOUBLE_EQ(points[i].latitude, c.points[i].latitude) << testing::PrintToString(c.text);
        }
    }
}

TEST(PointListText, NumbersBeyondADoubleReadAsTheirLimit)
{
    EXPECT_EQ(quillon::ReadDecimal(L"1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(quillon::ReadDecimal(L"-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(quillon::ReadDecimal(L"1e-999"), 0.0);
    EXPECT_EQ(quillon::ReadDecimal(L"0.000e99999999999"), 0.0);
    EXPECT_EQ(quillon::ReadDecimal(L"inf"), 0.0);
    EXPECT_EQ(quillon::ReadDecimal(L"0x10"), 0.0);
}

} // namespace
