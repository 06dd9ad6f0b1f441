/*
 * Checks the rules for picture times: field ranges under either month base, conversion to time_t
 * through local time, and where a cut mark falls within a recording.
 */
#include "app/core/main_window/picture_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using kestrin::IsPlausiblePictureTime;
using kestrin::MonthBase;
using kestrin::PictureDateTime;

TEST(PictureTime, FieldsOutsideTheirRangesAreRefused)
{
    struct Case
    {
        PictureDateTime t;
        // Month 12 passes only when months count from one and month 0 only when they count from
        // zero; a year before 1900, day 0 or 32, hour 24, minute 60 and second 60 or -1 fail under
        // both.
        bool from_one, from_zero;
    } cases[] = {
        {{2024, 5, 17, 12, 30, 45}, true, true},    {{2024, 0, 17, 12, 30, 45}, false, true}, // month 0
        {{2024, 12, 17, 12, 30, 45}, true, false},                                            // month 12
        {{2024, 13, 17, 12, 30, 45}, false, false}, {{1899, 5, 17, 12, 30, 45}, false, false},
        {{1900, 5, 1, 0, 0, 0}, true, true},        {{2024, 5, 0, 12, 30, 45}, false, false},
        {{2024, 5, 32, 12, 30, 45}, false, false},  {{2024, 5, 31, 24, 30, 45}, false, false},
        {{2024, 5, 31, 23, 60, 45}, false, false},  {{2024, 5, 31, 23, 59, 60}, false, false}, // second 60
        {{2024, 5, 31, 23, 59, -1}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlausiblePictureTime(c.t, MonthBase::kFromOne), c.from_one)
            << c.t.month << " " << c.t.second;
        EXPECT_EQ(IsPlausiblePictureTime(c.t, MonthBase::kFromZero), c.from_zero) << c.t.month;
    }
}

TEST(PictureTime, ConvertsLocalTimeOfDaysThatExist)
{
    // The expected value comes from mktime on the same moment: 2024 as 124 years past 1900, May as
    // month 4, and tm_isdst -1 so mktime decides daylight saving.
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 4;
    local.tm_mday = 17;
    local.tm_hour = 12;
    local.tm_min = 30;
    local.tm_sec = 45;
    local.tm_isdst = -1;
    std::int64_t t = 0;
    ASSERT_TRUE(kestrin::PictureTimeToTimeT({2024, 5, 17, 12, 30, 45}, &t));
    EXPECT_EQ(t, static_cast<std::int64_t>(std::mktime(&local)));
    EXPECT_FALSE(kestrin::PictureTimeToTimeT({2024, 2, 30, 12, 30, 45}, &t)); // no such day
}

TEST(PictureTime, ACutMarkIsTheTruncatedShareOfTheLength)
{
    // The mark is the start plus length times share over 1000: 1000000 + 600 * 500 / 1000 =
    // 1000300.
    EXPECT_EQ(kestrin::CutMarkTime(1000000, 600, 500), 1000300);
    EXPECT_EQ(kestrin::CutMarkTime(1000000, 600, 0), 1000000);
    EXPECT_EQ(kestrin::CutMarkTime(1000000, 600, 1000), 1000600);
    EXPECT_EQ(kestrin::CutMarkTime(1000000, 7, 999), 1000006); // 6.993 s truncated
}

} // namespace
