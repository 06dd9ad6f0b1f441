/*
 * Checks the 32-bit packed timestamp: its bit layout, day numbers counted from 2000-01-01,
 * chronological comparison, signed second differences and additions, and a round trip through
 * plain seconds. Every case is built through at().
 */
#include "fs/packed_time.h"

#include <gtest/gtest.h>

namespace riri {
namespace {

// Hour, minute and second default to zero, so at(y, mo, d) is midnight of that day.
PackedTime at(unsigned y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0)
{
    return packed_time_make(PackedFields{y, mo, d, h, mi, s});
}

TEST(PackedTime, FieldLayoutGoldenWord)
{
    // 2013-05-17 12:34:56: year 13 << 26, month 5 << 22, day 17 << 17, 12 << 12, 34 << 6, 56.
    EXPECT_EQ(at(2013, 5, 17, 12, 34, 56), 0x3562C8B8u);
    const PackedFields f = packed_time_fields(0x3562C8B8u);
    EXPECT_EQ(f.year, 2013u);
    EXPECT_EQ(f.month, 5u);
    EXPECT_EQ(f.day, 17u);
    EXPECT_EQ(f.hour, 12u);
    EXPECT_EQ(f.minute, 34u);
    EXPECT_EQ(f.second, 56u);
}

TEST(PackedTime, DayNumbers)
{
    // Day numbers count from 2000-01-01 and include leap days: 2000-03-01 is 31 + 29 = 60, and
    // 2004-03-01 is 366 + 3 × 365 + 60 = 1521.
    struct Case
    {
        PackedTime t;
        std::uint32_t day;
    } cases[] = {
        {at(2000, 1, 1), 0},    {at(2000, 2, 29), 59},
        {at(2000, 3, 1), 60},   {at(2000, 0, 1), 0}, // month 0 reads as January
        {at(2000, 15, 1), 335},                      // above 12 reads as December
        {at(2000, 1, 0), 0},                         // day 0 reads as 1
        {at(2001, 1, 1), 366},  {at(2004, 3, 1), 1521},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packed_time_day_number(c.t), c.day) << std::hex << c.t;
}

TEST(PackedTime, CompareIsChronological)
{
    EXPECT_EQ(packed_time_compare(at(2012, 12, 31, 23, 59, 59), at(2013, 1, 1)), -1);
    EXPECT_EQ(packed_time_compare(at(2013, 1, 1), at(2013, 1, 1)), 0);
    EXPECT_EQ(packed_time_compare(at(2013, 1, 2), at(2013, 1, 1, 23)), 1);
}

TEST(PackedTime, DiffAndAddAcrossDayMonthYearAndLeapDay)
{
    // The result is the first time minus the second in seconds, so swapping the arguments flips
    // the sign; 2012's leap day makes Feb 28 to Mar 1 two days.
    EXPECT_EQ(packed_time_diff(at(2013, 1, 1), at(2012, 12, 31, 23, 59, 59)), 1);
    EXPECT_EQ(packed_time_diff(at(2012, 3, 1), at(2012, 2, 28)), 2 * 86400);
    EXPECT_EQ(packed_time_diff(at(2012, 2, 28), at(2012, 3, 1)), -2 * 86400);
    EXPECT_EQ(packed_time_add(at(2012, 2, 28, 23, 59, 30), 30), at(2012, 2, 29));
    EXPECT_EQ(packed_time_add(at(2012, 12, 31, 23, 59, 59), 1), at(2013, 1, 1));
    EXPECT_EQ(packed_time_add(at(2013, 3, 1), -1), at(2013, 2, 28, 23, 59, 59));
    EXPECT_EQ(packed_time_add(at(2000, 1, 1), 0), at(2000, 1, 1));
}

TEST(PackedTime, SecondsRoundTripOverEveryDayOfTheRange)
{
    // 63 years of 365 days stay within the year field's six bits above bit 26. The extra 3723
    // seconds (1 h 2 min 3 s) make every time field nonzero.
    for (std::int64_t day = 0; day < 365 * 63; day += 1) {
        const std::int64_t s = day * 86400 + 3723;
        ASSERT_EQ(packed_time_seconds(packed_time_from_seconds(s)), s) << day;
    }
}

} // namespace
} // namespace riri
