/*
 * Steps and orders plain year-month-day dates by the Gregorian leap rule, and turns a local date
 * and time into seconds through riri::MktimeSeconds, taking -1 from it as failure.
 */
#include "diskaccess/calendar_day.h"

#include "fs/date_time.h"

namespace dornick {
namespace {

bool LeapYear(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, while 1900 and 2023 are not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kDays[(month - 1) % 12];
}

} // namespace

CalendarDay CalendarDay::Next() const
{
    // Rolls over by the month's length: 2024-02-28 goes to 02-29, 2023-02-28 to 03-01, and 12-31
    // to January 1 of the next year.
    if (day < DaysInMonth(year, month))
        return {year, month, day + 1};
    if (month < 12)
        return {year, month + 1, 1};
    return {year + 1, 1, 1};
}

bool CalendarDay::operator<(const CalendarDay& o) const
{
    if (year != o.year)
        return year < o.year;
    if (month != o.month)
        return month < o.month;
    return day < o.day;
}

bool PlausibleDay(int year, int month, int day)
{
    return year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool LocalTime(int year, int month, int day, int hour, int minute, int second, std::int64_t* time)
{
    const std::int64_t t = riri::MktimeSeconds(static_cast<std::uint32_t>(year), static_cast<std::uint32_t>(month),
                                               static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(hour),
                                               static_cast<std::uint32_t>(minute), static_cast<std::uint32_t>(second));
    if (t == -1)
        return false;
    *time = t;
    return true;
}

} // namespace dornick
