#include "diskaccess/calendar_day.h"

#include <ctime>

namespace dornick {
namespace {

bool LeapYear(int year)
{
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
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    const std::time_t t = std::mktime(&fields);
    if (t == static_cast<std::time_t>(-1))
        return false;
    *time = static_cast<std::int64_t>(t);
    return true;
}

bool LocalFields(std::int64_t time, int fields[6])
{
    const std::time_t t = static_cast<std::time_t>(time);
    const std::tm* local = std::localtime(&t);
    if (local == nullptr)
        return false;
    const int values[6] = {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                           local->tm_hour,        local->tm_min,     local->tm_sec};
    for (int i = 0; i < 6; ++i)
        fields[i] = values[i];
    return true;
}

} // namespace dornick
