/*
 * Tests DateTime under a daylight-saving time zone that ScopedTimeZone holds for the life of each
 * test. The tests show that Set rolls out-of-range fields over and recomputes the weekday, that
 * seconds and day arithmetic use only the zone's standard offset, and that comparisons look at the
 * date and time fields but not the weekday. Make builds each value through Set, so the tests can
 * check the rolled fields.
 */
#include "fs/date_time.h"

#include <gtest/gtest.h>

#include "tests/scoped_time_zone.h"

namespace riri {
namespace {

// A zone with daylight saving: results must follow its standard offset only.
class DateTimeTest : public ::testing::Test
{
  protected:
    // POSIX TZ string: one hour ahead of UTC in standard time, with summer-time rules from March
    // to October.
    test_support::ScopedTimeZone zone_{"CET-1CEST,M3.5.0,M10.5.0/3"};

    static DateTime Make(std::uint32_t y, std::uint32_t mo, std::uint32_t d, std::uint32_t h,
                         std::uint32_t mi, std::uint32_t s)
    {
        DateTime t;
        return t.Set(y, mo, d, h, mi, s);
    }
};

void ExpectFields(const DateTime& t, std::uint32_t y, std::uint32_t mo, std::uint32_t d, std::uint32_t wd,
                  std::uint32_t h, std::uint32_t mi, std::uint32_t s)
{
    EXPECT_EQ(t.year, y);
    EXPECT_EQ(t.month, mo);
    EXPECT_EQ(t.day, d);
    EXPECT_EQ(t.weekday, wd);
    EXPECT_EQ(t.hour, h);
    EXPECT_EQ(t.minute, mi);
    EXPECT_EQ(t.second, s);
}

TEST_F(DateTimeTest, OutOfRangeFieldsRollOver)
{
    // 29 February 2013 rolls to 1 March, a Friday (weekday 5, counting Sunday as 0). Hour 24,
    // month 13 and day 0 roll the same way. In leap-year 2012, 30 February becomes 1 March, a
    // Thursday.
    ExpectFields(Make(2013, 2, 29, 0, 0, 0), 2013, 3, 1, 5, 0, 0, 0);
    ExpectFields(Make(2012, 12, 31, 24, 0, 0), 2013, 1, 1, 2, 0, 0, 0);
    ExpectFields(Make(2012, 13, 1, 0, 0, 0), 2013, 1, 1, 2, 0, 0, 0);
    ExpectFields(Make(2013, 3, 0, 10, 0, 0), 2013, 2, 28, 4, 10, 0, 0);
    ExpectFields(Make(2012, 2, 30, 0, 0, 0), 2012, 3, 1, 4, 0, 0, 0);
}

TEST_F(DateTimeTest, SecondsAreLocalStandardTimeAllYearRound)
{
    // 12:00 CET = 11:00 UTC, in winter and in summer alike.
    EXPECT_EQ(Make(2013, 1, 15, 12, 0, 0).ToSeconds(), 1358247600);
    // July falls in summer time, yet the seconds still count 12:00 as 11:00 UTC, and the hour
    // field stays 12 rather than being shifted.
    EXPECT_EQ(Make(2013, 7, 15, 12, 0, 0).ToSeconds(), 1373886000);
    DateTime summer = Make(2013, 7, 15, 12, 0, 0);
    EXPECT_EQ(summer.hour, 12u);
}

TEST_F(DateTimeTest, AddingADayAcrossTheClockChangeKeepsTheTimeOfDay)
{
    DateTime t = Make(2013, 3, 30, 12, 0, 0);
    // Summer time begins on 31 March 2013, a Sunday (weekday 0). Adding 86400 still gives 12:00,
    // because only the standard offset is applied.
    t.AddSeconds(86400);
    ExpectFields(t, 2013, 3, 31, 0, 12, 0, 0);
    DateTime feb = Make(2013, 2, 28, 7, 8, 9);
    feb.AddSeconds(86400);
    ExpectFields(feb, 2013, 3, 1, 5, 7, 8, 9);
}

TEST_F(DateTimeTest, TimesBefore1970BecomeSecondZero)
{
    // A date before 1970 clamps to second 0. Set on such a date normalises to second 0, which
    // shows as 01:00 on Thursday 1 January 1970.
    DateTime t{1969, 12, 31, 0, 23, 0, 0};
    EXPECT_EQ(t.ToSeconds(), 0);
    t.Set(1969, 12, 31, 23, 0, 0);
    ExpectFields(t, 1970, 1, 1, 4, 1, 0, 0); // second 0 is 01:00 CET
}

TEST_F(DateTimeTest, ComparisonsIgnoreTheWeekday)
{
    DateTime a = Make(2020, 5, 5, 5, 5, 5);
    DateTime b = a;
    b.weekday = 6;
    EXPECT_FALSE(a.IsAfter(b));
    EXPECT_FALSE(a.IsBefore(b));
    EXPECT_TRUE(a.IsAfterOrEqual(b));
    EXPECT_TRUE(a.IsBeforeOrEqual(b));
    b.second = 6;
    EXPECT_TRUE(b.IsAfter(a));
    EXPECT_TRUE(a.IsBefore(b));
    // SecondsSince is signed: values one second apart give 1 one way and -1 the other.
    EXPECT_EQ(b.SecondsSince(a), 1);
    EXPECT_EQ(a.SecondsSince(b), -1);
}

} // namespace
} // namespace riri
