// The date type against the system's own conversions of SYSTEMTIME and
// day numbers.
#include "platform/ui/system_time.h"

#include <windows.h>

#include <oleauto.h>

#include <gtest/gtest.h>

namespace {

TEST(DateTimeValueWin32, DayNumbersAgreeWithTheSystem)
{
    // SYSTEMTIME fields run year, month, day of week, day, hour, minute, second, milliseconds. The
    // day of week is left 0 and compared only on the way back. The rows cover day 0, the range's
    // two ends and a leap day.
    const SYSTEMTIME kTimes[] = {
        {1899, 12, 0, 30, 0, 0, 0, 0}, {1899, 12, 0, 29, 6, 0, 0, 0},  {1900, 3, 0, 1, 12, 30, 15, 0},
        {2012, 2, 0, 29, 23, 59, 59, 0}, {2013, 5, 0, 17, 10, 0, 0, 0}, {100, 1, 0, 1, 0, 0, 0, 0},
        {9999, 12, 0, 31, 23, 59, 59, 0},
    };
    for (const SYSTEMTIME& st : kTimes) {
        SCOPED_TRACE(testing::Message() << st.wYear << "-" << st.wMonth << "-" << st.wDay);
        double system_days = 0;
        // SystemTimeToVariantTime gives the system's day number, which the type's own must match
        // within 1e-9 of a day.
        ASSERT_TRUE(SystemTimeToVariantTime(const_cast<SYSTEMTIME*>(&st), &system_days));
        const ui::DateTimeValue value(ui::FromSystemTime(st));
        ASSERT_TRUE(value.IsValid());
        EXPECT_NEAR(value.GetDays(), system_days, 1e-9);

        ui::CalendarFields back;
        ASSERT_TRUE(value.GetAsCalendarFields(&back));
        SYSTEMTIME system_back{};
        // Both sides convert back to calendar time, ours through CalendarFields and ToSystemTime,
        // and are compared field by field, day of week included.
        ASSERT_TRUE(VariantTimeToSystemTime(system_days, &system_back));
        const SYSTEMTIME ours = ui::ToSystemTime(back);
        EXPECT_EQ(ours.wYear, system_back.wYear);
        EXPECT_EQ(ours.wMonth, system_back.wMonth);
        EXPECT_EQ(ours.wDay, system_back.wDay);
        EXPECT_EQ(ours.wDayOfWeek, system_back.wDayOfWeek);
        EXPECT_EQ(ours.wHour, system_back.wHour);
        EXPECT_EQ(ours.wMinute, system_back.wMinute);
        EXPECT_EQ(ours.wSecond, system_back.wSecond);
    }
}

TEST(DateTimeValueWin32, LocalTimeTRoundTrip)
{
    const std::time_t now = std::time(nullptr);
    // FromTimeT reads local time, so its year must match GetLocalTime's, and converting back must
    // give the same second.
    const ui::DateTimeValue value = ui::DateTimeValue::FromTimeT(now);
    ASSERT_TRUE(value.IsValid());
    SYSTEMTIME local;
    GetLocalTime(&local);
    EXPECT_EQ(value.GetYear(), local.wYear);
    std::time_t back = 0;
    ASSERT_TRUE(value.GetAsTimeT(&back));
    EXPECT_EQ(back, now);
}

} // namespace
