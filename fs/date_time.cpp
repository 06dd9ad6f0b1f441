/*
 * Converts between calendar fields and a count of seconds by pure day arithmetic, using only the
 * host's standard offset. Set, AddSeconds and the comparisons all pass through ToSeconds, which
 * clamps times before the epoch to 0, and FromSeconds, which rebuilds every field. MktimeSeconds
 * and LocalDateTimeOf are a separate pair that use the C library, with daylight saving applied.
 */
#include "fs/date_time.h"

#include <ctime>

namespace riri {
namespace {

// Proleptic Gregorian day count from 1970-01-01; the month may be any value.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Months outside 1..12 are folded into the year: month 14 of 2023 becomes month 2 of 2024, and
    // month 0 becomes month 12 of the year before.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (month < 1) {
        month += 12;
        year -= 1;
    }
    // January and February count as the end of the previous year, so a leap day falls last in the
    // computed year.
    year -= month <= 2;
    // Floor division, so that negative years fall into the right 400-year era of 146097 days.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 719468 is the day number of 1970-01-01 when counting from 0000-03-01.
    return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(std::int64_t days, DateTime& out)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    out.day = std::uint32_t(day_of_year - (153 * mp + 2) / 5 + 1);
    out.month = std::uint32_t(month);
    out.year = std::uint32_t(year_of_era + era * 400 + (month <= 2));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    // Rounds toward negative infinity: FloorDiv(-1, 86400) is -1, so one second before the epoch
    // lands on the previous day with 86399 seconds into it.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::int64_t LocalStandardOffset()
{
#ifdef _WIN32
    _tzset();
    const long west = _timezone;
#else
    tzset();
    const long west = timezone;
#endif
    // timezone is in seconds west of UTC, so UTC+8 gives -28800, negated here to 28800.
    return -std::int64_t(west);
}

std::int64_t MktimeSeconds(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                           std::uint32_t minute, std::uint32_t second)
{
    std::tm t{};
    t.tm_year = int(year) - 1900;
    t.tm_mon = int(month) - 1;
    t.tm_mday = int(day);
    t.tm_hour = int(hour);
    t.tm_min = int(minute);
    t.tm_sec = int(second);
    // A value of -1 lets mktime decide whether daylight saving applies.
    t.tm_isdst = -1;
    return std::int64_t(std::mktime(&t));
}

bool LocalDateTimeOf(std::int64_t seconds, LocalDateTime* out)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &t) != 0)
        return false;
#else
    if (localtime_r(&t, &local) == nullptr)
        return false;
#endif
    *out = LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
    return true;
}

DateTime& DateTime::Set(std::uint32_t y, std::uint32_t mo, std::uint32_t d, std::uint32_t h, std::uint32_t mi,
                        std::uint32_t s)
{
    year = y;
    month = mo;
    day = d;
    hour = h;
    minute = mi;
    second = s;
    // The fields make a round trip through seconds, so hour 25 or month 13 rolls over into the
    // next day or year. A date before the epoch comes back as the local time of second 0.
    FromSeconds(ToSeconds());
    return *this;
}

std::int64_t DateTime::ToSeconds() const
{
    const std::int64_t days = DaysFromCivil(year, month, day);
    const std::int64_t local = days * 86400 + std::int64_t(hour) * 3600 + std::int64_t(minute) * 60 + second;
    // The count is local time, so the standard offset is taken away to give UTC.
    const std::int64_t utc = local - LocalStandardOffset();
    return utc < 0 ? 0 : utc;
}

void DateTime::FromSeconds(std::int64_t seconds)
{
    const std::int64_t local = seconds + LocalStandardOffset();
    const std::int64_t days = FloorDiv(local, 86400);
    const std::int64_t in_day = local - days * 86400;
    CivilFromDays(days, *this);
    // Day 0 gives (0 + 11) % 7 = 4, and day -1 gives 3.
    weekday = std::uint32_t(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    hour = std::uint32_t(in_day / 3600);
    minute = std::uint32_t(in_day / 60 % 60);
    second = std::uint32_t(in_day % 60);
}

DateTime& DateTime::AddSeconds(std::int64_t seconds)
{
    // Going through ToSeconds, the result is never moved to before second 0.
    FromSeconds(ToSeconds() + seconds);
    return *this;
}

} // namespace riri
