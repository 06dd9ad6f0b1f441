// The date type against known day numbers, the calendar's edges, span
// rounding and local time in a fixed zone and in one with daylight saving.
#include "platform/ui/date_time_value.h"
#include "tests/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace {

using ui::DateTimeSpan;
using ui::DateTimeValue;

// One calendar input, whether the constructor must accept it, and for accepted ones the expected
// day number with the time of day as a fraction.
struct DayCase
{
    int year, month, day, hour, minute, second;
    bool valid;
    double days; // when valid
};

// The first row is day 0, so the row two calendar days later is day 2. The valid rows reach both
// ends of the accepted range, and the invalid rows probe each field one step past its limit.
const DayCase kDays[] = {
    {1899, 12, 30, 0, 0, 0, true, 0.0},
    {1899, 12, 29, 6, 0, 0, true, -1.25}, // before day 0 the fraction still counts forward
    {1900, 1, 1, 0, 0, 0, true, 2.0},
    {2000, 1, 1, 12, 0, 0, true, 36526.5},
    {2012, 2, 29, 0, 0, 0, true, 40968.0},
    {100, 1, 1, 0, 0, 0, true, -657434.0},
    {9999, 12, 31, 0, 0, 0, true, 2958465.0},
    {2013, 2, 29, 0, 0, 0, false, 0},
    {1900, 2, 29, 0, 0, 0, false, 0}, // not a leap year
    {99, 12, 31, 0, 0, 0, false, 0},
    {10000, 1, 1, 0, 0, 0, false, 0},
    {2013, 13, 1, 0, 0, 0, false, 0},
    {2013, 0, 1, 0, 0, 0, false, 0},
    {2013, 4, 31, 0, 0, 0, false, 0},
    {2013, 5, 17, 24, 0, 0, false, 0},
    {2013, 5, 17, 23, 60, 0, false, 0},
    {2013, 5, 17, 23, 59, 60, false, 0},
};

TEST(DateTimeValue, DayNumbersAndValidity)
{
    for (const DayCase& c : kDays) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                        << c.minute << ":" << c.second);
        const DateTimeValue value(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(value.IsValid(), c.valid);
        if (!c.valid) {
            // An invalid value reports year -1 rather than the fields it was given.
            EXPECT_EQ(value.GetYear(), -1);
            continue;
        }
        EXPECT_DOUBLE_EQ(value.GetDays(), c.days);
        // Each valid day number is also converted back, field by field, so both directions must
        // agree.
        const DateTimeValue back = DateTimeValue::FromDays(c.days);
        EXPECT_EQ(back.GetYear(), c.year);
        EXPECT_EQ(back.GetMonth(), c.month);
        EXPECT_EQ(back.GetDay(), c.day);
        EXPECT_EQ(back.GetHour(), c.hour);
        EXPECT_EQ(back.GetMinute(), c.minute);
        EXPECT_EQ(back.GetSecond(), c.second);
    }
}

TEST(DateTimeValue, DefaultIsDayZeroAndOutOfRangeDaysAreInvalid)
{
    EXPECT_TRUE(DateTimeValue().IsValid());
    EXPECT_EQ(DateTimeValue().GetDays(), 0.0);
    // One day past the last valid day (2958465) and one before the first (-657434) are rejected.
    EXPECT_FALSE(DateTimeValue::FromDays(2958466.0).IsValid());
    EXPECT_FALSE(DateTimeValue::FromDays(-657435.0).IsValid());
}

TEST(DateTimeValue, DayOfWeekStartsOnSunday)
{
    // GetDayOfWeek counts Sunday as 1, so Friday is 6. This holds even for an evening whose day
    // number is negative.
    EXPECT_EQ(DateTimeValue(2013, 5, 17, 0, 0, 0).GetDayOfWeek(), 6); // a Friday
    EXPECT_EQ(DateTimeValue(1899, 12, 31, 0, 0, 0).GetDayOfWeek(), 1);
    EXPECT_EQ(DateTimeValue(1899, 12, 29, 23, 0, 0).GetDayOfWeek(), 6);
}

TEST(DateTimeValue, FractionsRoundToTheNearestSecond)
{
    // 43199.6 seconds is 0.4 s short of noon. Rounding to the nearest second carries through
    // seconds, minutes and hours to exactly 12:00:00.
    const DateTimeValue almost = DateTimeValue::FromDays(41411.0 + 43199.6 / 86400); // 2013-05-17 11:59:59.6
    EXPECT_EQ(almost.GetHour(), 12);
    EXPECT_EQ(almost.GetMinute(), 0);
    EXPECT_EQ(almost.GetSecond(), 0);
    // 0.2 s before midnight rounds forward onto day 17 at hour 0, not back to the previous day.
    const DateTimeValue midnight = DateTimeValue::FromDays(41411.0 - 0.2 / 86400);
    EXPECT_EQ(midnight.GetDay(), 17);
    EXPECT_EQ(midnight.GetHour(), 0);
}

TEST(DateTimeSpan, SpansAreWholeSeconds)
{
    // Spans round to whole seconds: 1.4 s gives 1 and 1.6 s gives 2.
    EXPECT_EQ(DateTimeSpan(1.4 / 86400).GetTotalSeconds(), 1);
    EXPECT_EQ(DateTimeSpan(1.6 / 86400).GetTotalSeconds(), 2);
    EXPECT_EQ((DateTimeValue(2013, 5, 17, 10, 0, 0) - DateTimeValue(2013, 5, 17, 9, 59, 59)).GetTotalSeconds(), 1);
    // A negative difference keeps its sign: one day and one second back gives -86401.
    EXPECT_EQ((DateTimeValue(2013, 5, 17, 9, 0, 0) - DateTimeValue(2013, 5, 18, 9, 0, 1)).GetTotalSeconds(),
              -86401);
    // Overflowing parts are normalised: 86400+90000+3660+61 = 180121 s, which is 2 days, 2 hours,
    // 2 minutes and 1 second.
    const DateTimeSpan span(1, 25, 61, 61);
    EXPECT_EQ(span.GetTotalSeconds(), 86400 + 25 * 3600 + 61 * 60 + 61);
    EXPECT_EQ(span.GetDays(), 2);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 2);
    EXPECT_EQ(span.GetSeconds(), 1);
    // 3 seconds out of 86400 per day is 1/28800 of a day.
    EXPECT_EQ(DateTimeSpan(0, 0, 0, 3).GetTotalDays(), 1.0 / 28800);
}

TEST(DateTimeSpan, ArithmeticCrossesDaysAndTheLeapDay)
{
    const DateTimeValue later = DateTimeValue(2012, 2, 28, 23, 59, 30) + DateTimeSpan(0, 0, 0, 45);
    EXPECT_EQ(later, DateTimeValue(2012, 2, 29, 0, 0, 15));
    // Going 2.75 days back from day 2 lands 0.75 days before day 0, and that equals the table's
    // -1.25 row. So arithmetic works on elapsed time, not on the stored number.
    EXPECT_EQ(DateTimeValue(1900, 1, 1, 0, 0, 0) - DateTimeSpan(2, 18, 0, 0), DateTimeValue(1899, 12, 29, 6, 0, 0));
    // Passing the last valid second gives an invalid value, as does arithmetic that starts from an
    // invalid value.
    EXPECT_FALSE((DateTimeValue(9999, 12, 31, 23, 59, 59) + DateTimeSpan(0, 0, 0, 1)).IsValid());
    EXPECT_FALSE((DateTimeValue(2013, 2, 29, 0, 0, 0) + DateTimeSpan(1.0)).IsValid());
    EXPECT_TRUE(DateTimeValue(2013, 5, 17, 0, 0, 0) < DateTimeValue(2013, 5, 17, 0, 0, 1));
}

TEST(DateTimeValue, CalendarFieldsRoundTrip)
{
    ui::CalendarFields fields;
    // The fields count the day of week from 0 for Sunday, one less than GetDayOfWeek: 5 here
    // against 6 for the same Friday.
    ASSERT_TRUE(DateTimeValue(2013, 5, 17, 23, 58, 7).GetAsCalendarFields(&fields));
    EXPECT_EQ(fields.year, 2013);
    EXPECT_EQ(fields.month, 5);
    EXPECT_EQ(fields.day, 17);
    EXPECT_EQ(fields.day_of_week, 5);
    EXPECT_EQ(fields.hour, 23);
    EXPECT_EQ(fields.minute, 58);
    EXPECT_EQ(fields.second, 7);
    EXPECT_EQ(DateTimeValue(fields), DateTimeValue(2013, 5, 17, 23, 58, 7));
    // An invalid value fills in no fields and answers false.
    EXPECT_FALSE(DateTimeValue(2013, 2, 29, 0, 0, 0).GetAsCalendarFields(&fields));
}

struct LocalCase
{
    const char* zone;
    std::time_t t;
    int year, month, day, hour, minute, second;
};

// Zones in the POSIX spelling, which the Windows C runtime reads too; its
// runtime knows no rules for daylight saving, so those cases run natively.
constexpr const char* kChina = "CST-8";
// POSIX rule: daylight time runs from the second Sunday of March to the first Sunday of November,
// five hours behind UTC in standard time.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

const LocalCase kLocal[] = {
    {kChina, 1368756000, 2013, 5, 17, 10, 0, 0},
    {kChina, 1358251200, 2013, 1, 15, 20, 0, 0},
#ifndef _WIN32
    {kNewYork, 1368756000, 2013, 5, 16, 22, 0, 0}, // daylight saving time
    {kNewYork, 1358251200, 2013, 1, 15, 7, 0, 0},  // standard time
    {kNewYork, 1362898800, 2013, 3, 10, 3, 0, 0},  // the first hour of summer time
#endif
};

TEST(DateTimeValue, TimeTConversionsUseLocalTime)
{
    for (const LocalCase& c : kLocal) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.t);
        // Scoped to one row, so each conversion sees only that row's zone.
        test_support::ScopedTimeZone zone(c.zone);
        const DateTimeValue value = DateTimeValue::FromTimeT(c.t);
        EXPECT_EQ(value, DateTimeValue(c.year, c.month, c.day, c.hour, c.minute, c.second));
        std::time_t back = 0;
        // Converting back must give the same instant, including in the first hour after the clocks
        // jump.
        ASSERT_TRUE(value.GetAsTimeT(&back));
        EXPECT_EQ(back, c.t);
    }
    std::time_t unchanged = 5;
    // A failed conversion leaves its output untouched.
    EXPECT_FALSE(DateTimeValue(2013, 2, 29, 0, 0, 0).GetAsTimeT(&unchanged));
    EXPECT_EQ(unchanged, 5);
}

} // namespace
