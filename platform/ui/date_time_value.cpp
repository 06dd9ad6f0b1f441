/*
 * Converts between calendar fields, whole seconds from day 0 and the stored double day count.
 * DaysFromCivil and CivilFromDays map dates to day numbers from 1970, and kDay0From1970 moves them
 * to day 0. Seconds and FromSeconds translate the double encoding to and from a signed second
 * count. Every arithmetic, comparison and field getter goes through those seconds, and FromSeconds
 * and FromDays mark anything outside years 100 to 9999 invalid. Invalid status spreads through
 * arithmetic but is ignored by operator<.
 */
#include "platform/ui/date_time_value.h"

#include <cmath>

namespace ui {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Day 0 measured from 1970-01-01, so a 1970-based day number d becomes d - kDay0From1970 days from
// day 0; 1970-01-01 itself is day 25569.
constexpr std::int64_t kDay0From1970 = -25569; // 1899-12-30

// Rounds toward minus infinity: FloorDiv(-1, 86400) is -1, where plain division gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // January and February count as months of the previous year, so the leap day falls at the end
    // of the shifted year.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March: March gives (0 + 2) / 5 = 0, and January gives (1530 +
    // 2) / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years of 146097 days; 719468 moves the count from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int* year, int* month, int* day)
{
    z += 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Year of the era, 0 to 399, with the era's leap days taken out before dividing by 365.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp is the month from March, 0 to 11; months 10 and 11 become January and February of the
    // next year.
    const std::int64_t mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

// Seconds from 1899-12-30 00:00 of the first and the last valid second.
const std::int64_t kFirstSecond = (DaysFromCivil(100, 1, 1) - kDay0From1970) * kSecondsPerDay;
// One day past 9999-12-31 less one second gives 23:59:59 of that day.
const std::int64_t kLastSecond = (DaysFromCivil(9999, 12, 31) - kDay0From1970 + 1) * kSecondsPerDay - 1;

bool IsLeap(int year)
{
    // 1900 is not a leap year; 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

} // namespace

int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // February gets 29 days only in leap years; other months come from the table.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Rounds to whole seconds: 1.0000001 days is 86400.0086 seconds, so it becomes exactly 1.0.
DateTimeSpan::DateTimeSpan(double days) : days_(std::llround(days * kSecondsPerDay) / double(kSecondsPerDay))
{
}

DateTimeSpan::DateTimeSpan(long days, int hours, int minutes, int seconds)
    : DateTimeSpan(days + (hours * 3600.0 + minutes * 60.0 + seconds) / kSecondsPerDay)
{
}

std::int64_t DateTimeSpan::GetTotalSeconds() const
{
    return std::llround(days_ * kSecondsPerDay);
}

long DateTimeSpan::GetDays() const
{
    // Division truncates toward zero, so the parts keep the span's sign: -1.5 days gives GetDays
    // -1 and GetHours -12.
    return static_cast<long>(GetTotalSeconds() / kSecondsPerDay);
}

int DateTimeSpan::GetHours() const
{
    return static_cast<int>(GetTotalSeconds() / 3600 % 24);
}

int DateTimeSpan::GetMinutes() const
{
    return static_cast<int>(GetTotalSeconds() / 60 % 60);
}

int DateTimeSpan::GetSeconds() const
{
    return static_cast<int>(GetTotalSeconds() % 60);
}

DateTimeSpan DateTimeSpan::operator-() const
{
    DateTimeSpan span(-days_);
    // Negation keeps the status, so an invalid span stays invalid.
    span.status_ = status_;
    return span;
}

DateTimeSpan DateTimeSpan::operator+(const DateTimeSpan& other) const
{
    DateTimeSpan span(days_ + other.days_);
    // Either invalid operand makes the sum invalid, though the sum of the day counts is still
    // kept.
    if (status_ != Status::valid || other.status_ != Status::valid)
        span.status_ = Status::invalid;
    return span;
}

DateTimeSpan DateTimeSpan::operator-(const DateTimeSpan& other) const
{
    return *this + -other;
}

bool DateTimeSpan::operator==(const DateTimeSpan& other) const
{
    return status_ == other.status_ && GetTotalSeconds() == other.GetTotalSeconds();
}

bool DateTimeSpan::operator<(const DateTimeSpan& other) const
{
    // Unlike operator==, this ignores status.
    return GetTotalSeconds() < other.GetTotalSeconds();
}

DateTimeValue::DateTimeValue(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

DateTimeValue::DateTimeValue(const CalendarFields& f)
    : DateTimeValue(f.year, f.month, f.day, f.hour, f.minute, f.second)
{
}

bool DateTimeValue::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // A month outside 1 to 12 makes DaysInMonth 0, so the day check fails for it too.
    const bool valid = year >= 100 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month) &&
                       hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    if (!valid) {
        // A failed set leaves day 0 with invalid status, not the old value.
        days_ = 0;
        status_ = Status::invalid;
        return false;
    }
    const std::int64_t day_number = DaysFromCivil(year, month, day) - kDay0From1970;
    *this = FromSeconds(day_number * kSecondsPerDay + hour * 3600 + minute * 60 + second);
    return true;
}

DateTimeValue DateTimeValue::FromSeconds(std::int64_t seconds)
{
    DateTimeValue value;
    if (seconds < kFirstSecond || seconds > kLastSecond) {
        value.status_ = Status::invalid;
        return value;
    }
    const std::int64_t day = FloorDiv(seconds, kSecondsPerDay);
    // Time of day as a fraction counted forward from the start of the day, even before day 0.
    const double fraction = double(seconds - day * kSecondsPerDay) / kSecondsPerDay;
    // Before day 0 the fraction is subtracted: 1899-12-29 12:00 is -43200 seconds, which is day -1
    // and fraction 0.5, stored as -1.5.
    value.days_ = day >= 0 ? day + fraction : day - fraction;
    return value;
}

DateTimeValue DateTimeValue::FromDays(double days)
{
    DateTimeValue value;
    value.days_ = days;
    // isfinite is checked first because Seconds casts the day count to an integer, which NaN or
    // infinity cannot take.
    if (!std::isfinite(days) || value.Seconds() < kFirstSecond || value.Seconds() > kLastSecond) {
        value.days_ = 0;
        value.status_ = Status::invalid;
    }
    return value;
}

std::int64_t DateTimeValue::Seconds() const
{
    // Inverts the encoding: the integer part is the day and the absolute fraction the time from
    // its start. -1.5 gives -86400 + 43200 = -43200. Values between -1 and 0 land on day 0, so
    // -0.5 and 0.5 give the same second.
    const double whole = std::trunc(days_);
    return static_cast<std::int64_t>(whole) * kSecondsPerDay +
           std::llround(std::fabs(days_ - whole) * kSecondsPerDay);
}

bool DateTimeValue::Break(Broken* out) const
{
    if (status_ != Status::valid)
        return false;
    const std::int64_t seconds = Seconds();
    // Floor division picks the day that holds the second, so of_day is always 0 to 86399.
    const std::int64_t day = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t of_day = seconds - day * kSecondsPerDay;
    const std::int64_t from1970 = day + kDay0From1970;
    CivilFromDays(from1970, &out->year, &out->month, &out->day);
    out->hour = static_cast<int>(of_day / 3600);
    out->minute = static_cast<int>(of_day / 60 % 60);
    out->second = static_cast<int>(of_day % 60);
    // Adding 7 before the second modulo keeps the result in 0..6 when from1970 is negative: -1
    // gives 3, a Wednesday, with 0 as Sunday.
    out->day_of_week = static_cast<int>(((from1970 + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday
    return true;
}

int DateTimeValue::GetYear() const
{
    Broken b;
    // Each getter runs a full Break, so reading several fields repeats the conversion.
    return Break(&b) ? b.year : -1;
}

int DateTimeValue::GetMonth() const
{
    Broken b;
    return Break(&b) ? b.month : -1;
}

int DateTimeValue::GetDay() const
{
    Broken b;
    return Break(&b) ? b.day : -1;
}

int DateTimeValue::GetHour() const
{
    Broken b;
    return Break(&b) ? b.hour : -1;
}

int DateTimeValue::GetMinute() const
{
    Broken b;
    return Break(&b) ? b.minute : -1;
}

int DateTimeValue::GetSecond() const
{
    Broken b;
    return Break(&b) ? b.second : -1;
}

int DateTimeValue::GetDayOfWeek() const
{
    Broken b;
    // Shifts Break's 0-based Sunday to 1 so the week runs 1 to 7.
    return Break(&b) ? b.day_of_week + 1 : -1;
}

bool DateTimeValue::GetAsCalendarFields(CalendarFields* fields) const
{
    Broken b;
    if (!Break(&b))
        return false;
    fields->year = static_cast<std::uint16_t>(b.year);
    fields->month = static_cast<std::uint16_t>(b.month);
    fields->day_of_week = static_cast<std::uint16_t>(b.day_of_week);
    fields->day = static_cast<std::uint16_t>(b.day);
    fields->hour = static_cast<std::uint16_t>(b.hour);
    fields->minute = static_cast<std::uint16_t>(b.minute);
    fields->second = static_cast<std::uint16_t>(b.second);
    // Always 0, since Seconds rounds the value to whole seconds.
    fields->milliseconds = 0;
    return true;
}

DateTimeValue DateTimeValue::FromTimeT(std::time_t t)
{
    std::tm local{};
#ifdef _WIN32
    // localtime_s returns 0 on success, while localtime_r returns null on failure.
    const bool ok = localtime_s(&local, &t) == 0;
#else
    const bool ok = localtime_r(&t, &local) != nullptr;
#endif
    if (!ok) {
        DateTimeValue value;
        value.status_ = Status::invalid;
        return value;
    }
    // tm counts years from 1900 and months from 0; a tm_sec of 60 fails SetDateTime's check and
    // makes the value invalid.
    return DateTimeValue(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec);
}

DateTimeValue DateTimeValue::Now()
{
    return FromTimeT(std::time(nullptr));
}

bool DateTimeValue::GetAsTimeT(std::time_t* t) const
{
    Broken b;
    if (!Break(&b))
        return false;
    std::tm local{};
    local.tm_year = b.year - 1900;
    local.tm_mon = b.month - 1;
    local.tm_mday = b.day;
    local.tm_hour = b.hour;
    local.tm_min = b.minute;
    local.tm_sec = b.second;
    // -1 lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t made = std::mktime(&local);
    if (made == static_cast<std::time_t>(-1))
        return false;
    *t = made;
    return true;
}

DateTimeValue DateTimeValue::operator+(const DateTimeSpan& span) const
{
    if (status_ != Status::valid || span.status_ != DateTimeSpan::Status::valid) {
        DateTimeValue value;
        value.status_ = Status::invalid;
        return value;
    }
    // FromSeconds marks a sum that leaves years 100 to 9999 invalid.
    return FromSeconds(Seconds() + span.GetTotalSeconds());
}

DateTimeValue DateTimeValue::operator-(const DateTimeSpan& span) const
{
    return *this + -span;
}

DateTimeSpan DateTimeValue::operator-(const DateTimeValue& other) const
{
    // The difference is taken in whole seconds, then turned into days.
    DateTimeSpan span(double(Seconds() - other.Seconds()) / kSecondsPerDay);
    if (status_ != Status::valid || other.status_ != Status::valid)
        span.status_ = DateTimeSpan::Status::invalid;
    return span;
}

bool DateTimeValue::operator==(const DateTimeValue& other) const
{
    // Equal only when the statuses match and the values round to the same second.
    return status_ == other.status_ && Seconds() == other.Seconds();
}

bool DateTimeValue::operator<(const DateTimeValue& other) const
{
    // Like DateTimeSpan's operator<, this ignores status, so invalid values order by their stored
    // day count.
    return Seconds() < other.Seconds();
}

} // namespace ui
